#include "app/keyboard/tab_loop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tab_loop {

QList<QWidget*> tabStopsIn(const QWidget* container) {
    QList<QWidget*> stops;
    // The focus chain runs through the whole window and back; the container's part is picked out.
    for (QWidget* w = container->nextInFocusChain(); w != nullptr && w != container;
         w = w->nextInFocusChain()) {
        if (container->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(container) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            stops.append(w);
        }
    }
    return stops;
}

std::optional<bool> tabDirection(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
    if (key->key() == Qt::Key_Backtab) return false;
    if (key->key() == Qt::Key_Tab) return !(key->modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

qsizetype stepRound(qsizetype at, qsizetype count, bool forward) {
    if (at < 0) return forward ? 0 : count - 1;
    return (at + (forward ? 1 : count - 1)) % count;
}

bool stepRound(const QList<QWidget*>& stops, bool forward) {
    if (stops.isEmpty()) return false;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype to = stepRound(at, stops.size(), forward);
    stops[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QShortcut* closeOnEscape(QWidget* owner, Qt::ShortcutContext context, QObject* closer,
                         std::function<void()> close) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), owner);
    escape->setContext(context);
    QObject::connect(escape, &QShortcut::activated, closer, std::move(close));
    return escape;
}

}  // namespace tab_loop
