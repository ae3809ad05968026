#include "app/keyboard/tab_stops.h"

#include <QApplication>
#include <QWidget>

#include "app/keyboard/focus_ring.h"

namespace tab_stops {

namespace {

// Whether Tab stops on `widget`, shown within `shownIn`: as Qt's own Tab walk tests it.
bool isStop(const QWidget* widget, const QWidget* shownIn) {
    return !widget->isWindow() && (widget->focusPolicy() & Qt::TabFocus) &&
           widget->focusProxy() == nullptr && widget->isEnabled() && widget->isVisibleTo(shownIn);
}

QWidget* along(const QWidget* widget, bool forward) {
    return forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
}

// The reason a focus handed on from the focus now takes: the keyboard's where it brought that
// one, whose mark and place in view follow; a click's otherwise, which scrolls nothing.
Qt::FocusReason reasonHandedOn() {
    return focus_ring::keyboardBroughtFocus(QApplication::focusWidget()) ? Qt::OtherFocusReason
                                                                         : Qt::MouseFocusReason;
}

bool holdsFocus(const QWidget* leaving) {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && leaving != nullptr &&
           (focus == leaving || leaving->isAncestorOf(focus));
}

// From the focus inside `leaving`, the first stop Tab (`forward`) or Shift+Tab reaches outside
// it that shows; null where that one lies outside `within`, or there is none.
QWidget* besideAlong(const QWidget* leaving, const QWidget* within, bool forward) {
    QWidget* from = QApplication::focusWidget();
    for (QWidget* w = next(from, forward); w != nullptr && w != from; w = next(w, forward)) {
        if (w == leaving || leaving->isAncestorOf(w) || w->size().isEmpty()) continue;
        return within->isAncestorOf(w) ? w : nullptr;
    }
    return nullptr;
}

// The stop before `stop` along its window's focus chain, the stops of `part` counted as shown
// within it, which itself may still be hidden.
const QWidget* stopBefore(const QWidget* stop, const QWidget* part) {
    const QWidget* window = part->window();
    for (const QWidget* w = stop->previousInFocusChain(); w != nullptr && w != stop;
         w = w->previousInFocusChain()) {
        if (w->window() == window && isStop(w, part->isAncestorOf(w) ? part : window)) return w;
    }
    return nullptr;
}

}  // namespace

QWidget* next(const QWidget* from, bool forward) {
    const QWidget* window = from->window();
    for (QWidget* w = along(from, forward); w != nullptr && w != from; w = along(w, forward)) {
        if (w->window() == window && isStop(w, window)) return w;
    }
    return nullptr;
}

QWidget* firstIn(const QWidget* part) {
    const QWidget* window = part->window();
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window;
         w = w->nextInFocusChain()) {
        if (!part->isAncestorOf(w) || !isStop(w, part)) continue;
        // The chain is a ring through the window: the part's stops begin where the stop before
        // one of them lies outside it, wherever the window itself stands among them.
        const QWidget* before = stopBefore(w, part);
        if (before == nullptr || !part->isAncestorOf(before)) return w;
        if (first == nullptr) first = w;
    }
    return first;
}

void handTo(QWidget* taker, const QWidget* leaving) {
    if (holdsFocus(leaving)) taker->setFocus(reasonHandedOn());
}

void handOn(const QWidget* leaving, const QWidget* within) {
    if (!holdsFocus(leaving)) return;
    QWidget* beside = besideAlong(leaving, within, true);
    if (beside == nullptr) beside = besideAlong(leaving, within, false);
    if (beside != nullptr) beside->setFocus(reasonHandedOn());
}

}  // namespace tab_stops
