// A layout that lays its items out in a line and continues on the next line when too narrow.
#pragma once

#include <QLayout>
#include <vector>

// A line of items that continues on the next line when too narrow: each line's items are
// centred on the line's height, and the lines start at the left, are centred or end at the right.
class FlowLayout : public QLayout {
  public:
    // Items `spacing` apart, within and between lines; `lineAlignment` Qt::AlignHCenter centres
    // each line, Qt::AlignRight ends it at the right, anything else starts it at the left.
    FlowLayout(QWidget* parent, int spacing, Qt::Alignment lineAlignment);
    // Items `spacing` apart within a line and lines `runSpacing` apart.
    FlowLayout(QWidget* parent, int spacing, int runSpacing, Qt::Alignment lineAlignment);
    ~FlowLayout() override;

    // Starts, centres or ends the lines from now on, as the constructor's `lineAlignment`.
    void setLineAlignment(Qt::Alignment lineAlignment);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
    int spacing_;
    int runSpacing_;
    Qt::Alignment lineAlignment_;
};
