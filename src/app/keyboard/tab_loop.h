// A part of a window that keeps the keyboard while it is open, as a drawer or an open speed dial
// does: Tab and Shift+Tab go round its own stops only, and Esc closes it.
#pragma once

#include <QList>
#include <functional>
#include <optional>

class QKeyEvent;
class QObject;
class QShortcut;
class QWidget;

namespace tab_loop {

// The controls inside `container` that Tab stops on, in the window's focus order: enabled,
// shown within `container` (which itself may still be hidden), and taking Tab focus.
QList<QWidget*> tabStopsIn(const QWidget* container);

// Which way a plain Tab (true) or Shift+Tab (false) moves; nothing for any other key, and for
// Tab with Ctrl or Alt, which belong to the window system and to tab bars.
std::optional<bool> tabDirection(const QKeyEvent* key);

// The place one step round `count` places (at least one) from `at`, forward or back, past the
// last to the first and back; from none (`at` below 0), the first (forward) or the last.
qsizetype stepRound(qsizetype at, qsizetype count, bool forward);

// Moves the focus one stop round `stops`, forward or back from the one that has it, past the
// last to the first and back; with none of them focused, to the first (forward) or the last.
// Returns false, moving nothing, when there are no stops.
bool stepRound(const QList<QWidget*>& stops, bool forward);

// Esc where `context` reaches from `owner` (Qt::WidgetWithChildrenShortcut: in it and its
// children; Qt::WindowShortcut: anywhere in its window) calls `close` while the shortcut is
// enabled and `closer` lives; the shortcut, owned by `owner`, is returned to be switched.
QShortcut* closeOnEscape(QWidget* owner, Qt::ShortcutContext context, QObject* closer,
                         std::function<void()> close);

}  // namespace tab_loop
