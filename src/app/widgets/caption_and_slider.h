// A caption and its slider on one line, the slider taking the rest of it, or the slider under the
// caption across the whole width where the line is too short for the slider's least width; so a
// narrow column never draws the caption smaller or cuts it.
#pragma once

#include <QLayout>
#include <vector>

class CaptionAndSlider : public QLayout {
  public:
    // Lays out `caption` and `slider` in `parent`, `gap` pixels apart on one line.
    CaptionAndSlider(QWidget* parent, QWidget* caption, QWidget* slider, int gap = 0);
    ~CaptionAndSlider() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    // One line high: a narrow row's second line comes from its height for its width.
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

  private:
    QLayoutItem* caption() const { return items_[0]; }
    QLayoutItem* slider() const { return items_[1]; }
    int captionWidth() const;
    // The least width that holds both on one line.
    int oneLine() const;

    int gap_;
    std::vector<QLayoutItem*> items_;
};
