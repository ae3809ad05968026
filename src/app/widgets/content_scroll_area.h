// A vertical scroll area that asks for its whole content's height.
#pragma once

#include <QScrollArea>

// Scrolls its content up and down only. Its preferred height is the content's full height, so
// a layout that has the room shows everything without scrolling; one that gives it less (a fixed
// height of its own or around it, or a window with nothing around the area that scrolls) gets a
// scrolling view with a vertical bar. The content always takes the view's width.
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
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows the vertical bar exactly when the area is held to a height its content exceeds.
    void updateBars();
};

// Shows `area`'s vertical bar exactly when its content, at the area's full width, is taller than
// the area. Left to itself, a bar shown only as needed can make content whose height follows its
// width flip between fitting and not fitting, and the two re-layouts call each other forever.
void chooseVerticalBar(QScrollArea* area);
