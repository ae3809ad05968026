#include "app/widgets/hover_follows_scroll.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace {

// Tells `area`'s window that the pointer is where it rests, as a move to the same place would:
// the window then sends Leave to the widget it had under the pointer and Enter to the one there
// now.
void notePointer(QAbstractScrollArea* area) {
    // A pressed button carries a drag or a selection, whose widget keeps the pointer.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    QWidget* viewport = area->viewport();
    if (!viewport->isVisible()) return;
    const QPoint global = QCursor::pos();
    if (!viewport->rect().contains(viewport->mapFromGlobal(global))) return;
    QWindow* window = area->window()->windowHandle();
    if (!window) return;
    const QPointF local = window->mapFromGlobal(QPointF(global));
    QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                     QGuiApplication::keyboardModifiers(), Qt::MouseEventSynthesizedByApplication);
    QCoreApplication::sendEvent(window, &move);
}

}  // namespace

void hoverFollowsScroll(QAbstractScrollArea* area) {
    // Once the scroll is over: the content has moved and a wheel turn has been handled, and a
    // run of steps in one turn asks once.
    auto pending = std::make_shared<bool>(false);
    const auto scrolled = [area, pending] {
        if (*pending) return;
        *pending = true;
        QTimer::singleShot(0, area, [area, pending] {
            *pending = false;
            notePointer(area);
        });
    };
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        QObject::connect(bar, &QScrollBar::valueChanged, area, scrolled);
    }
}
