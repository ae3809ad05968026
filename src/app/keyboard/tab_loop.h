// A cover: a part of a window that lies over the rest of it while it is open, as a drawer, an
// open speed dial or a dialog's dimmed backdrop does. While it is open it keeps the window's
// keyboard: Tab and Shift+Tab go round its own stops only, the focus never lands under it and
// no control under it takes a key, whatever shows, goes or changes meanwhile.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QKeyEvent;
class QShortcut;
class QWidget;

namespace tab_loop {

// One cover's hold on its window's keyboard: it holds while it lives and `area` shows. Made as
// the cover opens; as it closes, deleted or `area` hidden before the focus goes back to its
// opener; it goes with `area` at the latest. Of the covers shown over one window, the one made
// last holds.
class Cover : public QObject {
    Q_OBJECT
  public:
    // `area` is the cover itself; `stops` gives the controls Tab goes round, in order, which may
    // lie outside `area` (the speed dial's button, raised above its cover); without it, the Tab
    // stops inside `area`. A focus taken back comes with `reason`.
    explicit Cover(QWidget* area, std::function<QList<QWidget*>()> stops = {},
                   Qt::FocusReason reason = Qt::OtherFocusReason);
    ~Cover() override;

    // The cover itself.
    QWidget* area() const { return area_; }
    // The controls Tab goes round now, in order.
    QList<QWidget*> stops() const;
    // Whether `widget` is the cover's own: the cover, a stop, or inside either.
    bool owns(const QWidget* widget) const;
    // Where the focus goes when it must come back: the control of the cover that had it last,
    // while it shows and is enabled; else the first stop; else the cover itself.
    QWidget* home() const;
    // The reason a focus taken back comes with.
    Qt::FocusReason reason() const { return reason_; }
    // Records that `widget`, one of the cover's own, has the focus.
    void hadFocus(QWidget* widget) { last_ = widget; }

  signals:
    // A focus set on `under`, a control the cover lies over, was taken back to the cover.
    void tookFocusFrom(QWidget* under);

  private:
    QPointer<QWidget> area_;
    std::function<QList<QWidget*>()> stops_;
    Qt::FocusReason reason_;
    QPointer<QWidget> last_;
};

// The cover that holds `window`'s keyboard now, or null.
Cover* coverOver(const QWidget* window);

// From then on, every cover keeps its window's keyboard by the rule above, in two parts that go
// in at two places among the program's rules (keyboard.cpp): the keys' part before every other
// rule, so that it has a key after them as the control it goes to would (a Tab still marks the
// focus as the keyboard's), and the focus part after every other, so that a focus under a cover
// is taken back before another rule acts on it (brings it into view, say).
void installCoverKeys();
void installCoverFocus();
// Ends what the two began.
void removeCovers();
// Whether both parts are in place.
bool coversInstalled();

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
