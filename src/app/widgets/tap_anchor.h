// Keeps what the user tapped where it was: a tap that changes the build can make a panel above
// it in the same scrolling column taller or shorter, which would move the tapped control away
// from under the pointer.
#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

class TapAnchor : public QObject {
    Q_OBJECT
  public:
    // Watches `area` (which owns the anchor): after each press inside its content, every change
    // of the content's layout scrolls the area so the pressed widget keeps its place in the view,
    // until the user scrolls, presses elsewhere or the widget is gone.
    explicit TapAnchor(QScrollArea* area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The pressed widget's top in the view's coordinates.
    int shownTop() const;
    void holdInPlace();

    QScrollArea* area_;
    QPointer<QWidget> pressed_;
    int top_ = 0;
    quint64 pressTime_ = 0;
    bool adjusting_ = false;
    bool queued_ = false;
};
