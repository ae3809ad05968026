/*
 * Watches show events through an application-wide filter and moves a combo box's popup list inside
 * the combo's window. A popup is recognised by its parent, so other widgets pass untouched, and
 * the filter never consumes an event.
 */
#include "app/widgets/popup_fit.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "app/widgets/app_wide_filter.h"

namespace {

// The drop-down whose open list `widget` is, or null.
QComboBox* comboOfList(const QWidget* widget) {
    // The popup is a window of its own; the combo's embedded children are not.
    if (!widget->isWindow()) return nullptr;
    return qobject_cast<QComboBox*>(widget->parentWidget());
}

class PopupFit : public QObject {
  public:
    explicit PopupFit(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (comboOfList(widget)) fitPopupIntoWindow(widget);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void fitPopupIntoWindow(QWidget* list) {
    const QComboBox* combo = comboOfList(list);
    if (!combo) return;
    const QWidget* window = combo->window();
    const QRect room(window->mapToGlobal(QPoint(0, 0)), window->size());
    QRect place = list->geometry();
    // The size is cut first, so that the moves after it can satisfy both edges. With room from x
    // 100 to 499, a list 300 wide at 300 ends at 599; it moves to end at 499 and so starts at 200.
    if (place.width() > room.width()) place.setWidth(room.width());
    if (place.height() > room.height()) place.setHeight(room.height());
    if (place.right() > room.right()) place.moveRight(room.right());
    if (place.left() < room.left()) place.moveLeft(room.left());
    if (place.bottom() > room.bottom()) place.moveBottom(room.bottom());
    if (place.top() < room.top()) place.moveTop(room.top());
    if (place != list->geometry()) list->setGeometry(place);
}

void installPopupFitEverywhere() {
    AppWideFilter<PopupFit>::install();
}

void removePopupFitEverywhere() {
    AppWideFilter<PopupFit>::remove();
}
