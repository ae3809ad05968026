// A vertical scroll area that asks for its whole content's height.
#pragma once

#include <QScrollArea>

// Scrolls its content up and down only. Its preferred height is the content's full height, so
// a layout that has the room shows everything without scrolling; one that gives it less (a fixed
// panel height) gets a scrolling view. The content always takes the view's width.
class ContentScrollArea : public QScrollArea {
  public:
    // Takes ownership of `content`.
    explicit ContentScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // The content's full height at `width`.
    int heightForWidth(int width) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateBars();
};

// Shows `area`'s vertical bar exactly when its content, at the area's full width, is taller than
// the area. Left to itself, a bar shown only as needed can make content whose height follows its
// width flip between fitting and not fitting, and the two re-layouts call each other forever.
void chooseVerticalBar(QScrollArea* area);
