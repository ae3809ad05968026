#include "app/widgets/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

#include "app/widgets/app_wide_filter.h"

namespace {

// A scroll bar is the page's own control, not a value of the build.
bool isValueControl(const QObject* object) {
    if (qobject_cast<const QScrollBar*>(object) != nullptr) return false;
    return qobject_cast<const QAbstractSlider*>(object) != nullptr ||
           qobject_cast<const QComboBox*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

// Hands the wheel to the control's ancestors, nearest first, until one takes it: what the event
// loop does with a wheel a widget ignores, here also for wheels that tests and tools send.
void passToPage(QWidget* control, const QWheelEvent* wheel) {
    for (QWidget* widget = control->parentWidget(); widget; widget = widget->parentWidget()) {
        const QPointF global = wheel->globalPosition();
        QWheelEvent handedOn(widget->mapFromGlobal(global), global, wheel->pixelDelta(),
                             wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                             wheel->phase(), wheel->inverted(), wheel->source());
        // As the event loop does: taken only when handled and accepted (a scroll area itself
        // leaves its wheel to its viewport).
        handedOn.setAccepted(true);
        if (QApplication::sendEvent(widget, &handedOn) && handedOn.isAccepted()) return;
    }
}

bool canScroll(const QScrollBar* bar) {
    return bar->maximum() > bar->minimum();
}

// The scroll area `receiver` scrolls when that area is a sideways strip (there is something to
// scroll sideways and nothing up or down): the area itself, its viewport or its horizontal bar.
QAbstractScrollArea* sidewaysStripOf(const QObject* receiver) {
    QObject* parent = receiver->parent();
    QAbstractScrollArea* area = nullptr;
    if (auto* bar = qobject_cast<const QScrollBar*>(receiver)) {
        if (bar->orientation() != Qt::Horizontal) return nullptr;
        // A scroll area's bar sits in a container widget of the area's.
        area = parent ? qobject_cast<QAbstractScrollArea*>(parent->parent()) : nullptr;
        if (area && area->horizontalScrollBar() != bar) area = nullptr;
    } else if (auto* self = qobject_cast<QAbstractScrollArea*>(const_cast<QObject*>(receiver))) {
        area = self;
    } else if (auto* owner = qobject_cast<QAbstractScrollArea*>(parent)) {
        if (owner->viewport() == receiver) area = owner;
    }
    if (!area || !canScroll(area->horizontalScrollBar())) return nullptr;
    const bool upAndDown = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                           canScroll(area->verticalScrollBar());
    return upAndDown ? nullptr : area;
}

// Whether a scroll area around `strip` can scroll up or down: then an up-or-down turn over the
// strip is the page's; where none can, the strip takes it sideways. An area scrolls whenever its
// content is taller than its view, also with its bar hidden: a page's area that asks for its
// content's whole height hides the bar, yet a window shorter than that still scrolls it.
bool pageScrollsUpAndDown(const QWidget* strip) {
    for (const QWidget* w = strip->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            if (canScroll(area->verticalScrollBar())) return true;
        }
        if (w->isWindow()) break;
    }
    return false;
}

// Whether the wheel turns up or down rather than sideways.
bool turnsVertically(const QWheelEvent* wheel) {
    const QPoint delta = wheel->angleDelta();
    return std::abs(delta.y()) > std::abs(delta.x());
}

// Scrolls `area` sideways by a vertical turn, as shift+wheel asks: one step per notch, where
// the bar on its own would take shift for a page.
void scrollSideways(QAbstractScrollArea* area, const QWheelEvent* wheel) {
    QScrollBar* bar = area->horizontalScrollBar();
    const QPointF local = bar->mapFromGlobal(wheel->globalPosition());
    QWheelEvent sideways(local, wheel->globalPosition(), wheel->pixelDelta().transposed(),
                         wheel->angleDelta().transposed(), wheel->buttons(), Qt::NoModifier,
                         wheel->phase(), wheel->inverted(), wheel->source());
    QApplication::sendEvent(bar, &sideways);
}

class WheelGuard : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && isValueControl(watched)) {
            // A wheel would otherwise hand the control the focus, and with it the next turn.
            auto* control = static_cast<QWidget*>(watched);
            if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        QAbstractScrollArea* strip = sidewaysStripOf(watched);
        if (strip && turnsVertically(wheel) &&
            ((wheel->modifiers() & Qt::ShiftModifier) || !pageScrollsUpAndDown(strip))) {
            scrollSideways(strip, wheel);
            return true;
        }
        if (!wheelBelongsToPage(watched, event)) return false;
        passToPage(strip ? strip : static_cast<QWidget*>(watched), wheel);
        return true;
    }
};

}  // namespace

bool wheelBelongsToPage(const QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    if (isValueControl(receiver)) return !static_cast<const QWidget*>(receiver)->hasFocus();
    // Only a turn sideways (or shift with it) moves a strip that scrolls sideways only.
    const auto* wheel = static_cast<const QWheelEvent*>(event);
    const QAbstractScrollArea* strip = sidewaysStripOf(receiver);
    return strip != nullptr && turnsVertically(wheel) &&
           !(wheel->modifiers() & Qt::ShiftModifier) && pageScrollsUpAndDown(strip);
}

void installWheelGuardEverywhere() {
    AppWideFilter<WheelGuard>::install();
}

void removeWheelGuardEverywhere() {
    AppWideFilter<WheelGuard>::remove();
}
