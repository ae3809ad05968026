// Pages side by side of which one fills the view; a sideways drag anywhere on a page, or
// setCurrentIndex(), slides to a neighbour. A tab bar and a tab view are usually linked with
// link(). A focus on the page that slides away goes along to the page that comes in.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;
class TabBar;

class TabView : public QWidget {
    Q_OBJECT
  public:
    explicit TabView(QWidget* parent = nullptr);

    // Adds a page at the end (the view owns it); returns its index.
    int addPage(QWidget* page);
    int count() const { return int(pages_.size()); }
    QWidget* page(int index) const;
    QWidget* currentPage() const { return page(current_); }

    int currentIndex() const { return current_; }
    // Slides to page `index` (at once when `animated` is false or the view is hidden);
    // out-of-range indexes are ignored.
    void setCurrentIndex(int index, bool animated = true);
    // Ends a running slide where it is heading.
    void finishAnimation();

    // Keeps `bar` and this view on the same index, each following the other.
    void link(TabBar* bar);

    // How far a drag must travel sideways, in pixels, before it moves the pages rather than
    // reaching the page as a press.
    static constexpr int kDragSlop = 12;

  signals:
    void currentChanged(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void watch(QObject* object);
    void place();
    void settle(int index);
    void takeFocusAlong(QWidget* leaving);

    QList<QWidget*> pages_;
    int current_ = -1;
    // Offset of the pages in page widths: page i stands at (i - position_) * width.
    double position_ = 0;
    QVariantAnimation* slide_;
    // The drag in progress: where the press was, whether it became a sideways drag, and the
    // position the pages had when it started.
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressAt_;
    double pressPosition_ = 0;
    qint64 pressTime_ = 0;
};
