#include "app/keyboard/keyboard_reach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/keyboard/focus_ring.h"
#include "app/widgets/app_wide_filter.h"

namespace keyboard_reach {

namespace {

bool isReturn(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Moves along a list of options on the arrows.
class Keys : public QObject {
  public:
    Keys(QAbstractButton* button, QList<QPointer<QAbstractButton>> list)
        : QObject(button), button_(button), list_(std::move(list)) {
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::NoModifier) return false;
        int step = 0;
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
        if (step == 0) return false;
        const qsizetype at = list_.indexOf(button_);
        for (qsizetype i = at + step; i >= 0 && i < list_.size(); i += step) {
            QAbstractButton* next = list_[i];
            if (!next || !next->isVisible() || !next->isEnabled()) continue;
            // As Tab would: the style then draws the focus mark.
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            scrollIntoView(next);
            break;
        }
        // At either end the focus stays: a list does not scroll the page around it on.
        return true;
    }

  private:
    QAbstractButton* button_;
    QList<QPointer<QAbstractButton>> list_;
};

// The keys that act on the control that has the focus: held, each is one press of that control.
bool actsOnTheFocus(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Where `window` hands a key on to, as the toolkit's window does: the widget that grabbed the
// keyboard, else the open popup's focus, else the window's focus.
QObject* keyTarget(QWindow* window) {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    return window->focusObject();
}

// The program's keyboard rules that hold for every control: a held key is one press, Return and
// Enter press a focused button as Space does, and a control the focus moves to is scrolled whole
// into view.
class Everywhere : public QObject {
  public:
    explicit Everywhere(QObject* parent) : QObject(parent) {
        // A key let go while another program had the keyboard sends its release there: the next
        // press of it here is a press again, not a repeat.
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive) down_.clear();
                });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // A key from the window system comes to its window first, before any widget.
                if (watched->isWindowType()) {
                    return holdKey(static_cast<QWindow*>(watched), static_cast<QKeyEvent*>(event));
                }
                return pressAsSpace(watched, static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
                if (watched->isWidgetType()) {
                    bringIntoView(static_cast<QWidget*>(watched),
                                  static_cast<QFocusEvent*>(event)->reason());
                }
                return false;
            default:
                return false;
        }
    }

  private:
    // A key held down and the control its press went to.
    struct Down {
        QPointer<QWindow> window;
        QPointer<QObject> target;
        int key = 0;
    };

    // Follows a key from its press to its release as it comes to `window`. A press of a key that
    // is down already is one of its repeats, also one the window system sends unmarked (the X
    // server's keyboard extension, see x11_held_keys.h): it goes on marked as a repeat, so that a
    // button takes it as one and a text field still types a held letter again. The repeats of a
    // key that acts on the focus reach only the control its press went to: where the press moved
    // the focus (a dialog it opened, a button it hid, a list it made anew), the control that has
    // it now would take them for presses of its own, or hand them to its dialog's default button.
    bool holdKey(QWindow* window, QKeyEvent* key) {
        // The platform's own name of the key; the toolkit's where it gives none.
        const qint64 id = key->nativeScanCode() != 0 ? qint64(key->nativeScanCode())
                                                     : (qint64(1) << 32) | qint64(key->key());
        const auto down = down_.find(id);
        const bool repeat =
            key->isAutoRepeat() || (key->type() == QEvent::KeyPress && down != down_.end());
        if (key->type() == QEvent::KeyRelease && !repeat) {
            if (down != down_.end()) down_.erase(down);
            return false;
        }
        if (down == down_.end()) {
            // A key that was down before the program had the keyboard is left as it comes.
            if (!repeat) down_.insert(id, {window, keyTarget(window), key->key()});
            return false;
        }
        if (actsOnTheFocus(down->key) &&
            (window != down->window || keyTarget(window) != down->target)) {
            key->accept();
            return true;
        }
        if (key->isAutoRepeat()) return false;
        QKeyEvent marked(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                         key->nativeVirtualKey(), key->nativeModifiers(), key->text(), true,
                         ushort(key->count()), key->device());
        marked.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(window, &marked);
        key->setAccepted(marked.isAccepted());
        return true;
    }

    // Hands Return and Enter on a button to it as Space, press and release alike, so the two
    // keys do the same on every button: a dialog's button, a chip, a picture or a tile that
    // opens a dialog, a check box. In a dialog the focused button acts, not the default one.
    // A button that took the press owns the key until its release, whatever the modifiers by
    // then, as it owns Space: it ignores the repeats, which passed on would reach the dialog as
    // Return and press its default button; and a release with Shift pressed meanwhile is still
    // its release, or the button would be left down.
    bool pressAsSpace(QObject* watched, QKeyEvent* key) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) return false;
        const bool press = key->type() == QEvent::KeyPress;
        if (press && !key->isAutoRepeat()) held_ = nullptr;
        const bool held = button == held_ && key->key() == heldKey_;
        if (!held && (!isReturn(key) || !button->isEnabled())) return false;
        // Over before the release acts, which may open a dialog that takes a press of its own.
        if (held && !press && !key->isAutoRepeat()) held_ = nullptr;
        QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier,
                        QStringLiteral(" "), key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(button, &space);
        if (held) {
            key->accept();
        } else {
            key->setAccepted(space.isAccepted());
            if (press && button->isDown()) {
                held_ = button;
                heldKey_ = key->key();
            }
        }
        return true;
    }

    // Where the keyboard or the program moved the focus, the control is shown whole, with the
    // ring around it. Not after a click, which lands on what is in view already, nor as the
    // focus comes back with its window or from a popup: the player may have scrolled away.
    static void bringIntoView(QWidget* widget, Qt::FocusReason reason) {
        if (widget->isWindow() || reason == Qt::MouseFocusReason ||
            reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            return;
        }
        // A widget Tab never stops on holds the focus only for a moment, while the control that
        // had it goes (a list's section as a row is taken away): nothing the player acts on is
        // there to be shown.
        if (!(widget->focusPolicy() & Qt::TabFocus)) return;
        scrollIntoView(widget);
        // Again once the layouts this turn brought are through: a control just shown or moved
        // takes its place only then.
        QTimer::singleShot(0, widget, [w = QPointer<QWidget>(widget)] {
            if (w && w->hasFocus()) scrollIntoView(w);
        });
    }

    // The keys down now, by holdKey's names for them.
    QHash<qint64, Down> down_;
    // The button that took the press of Return or Enter (heldKey_) and has not had its release.
    QPointer<QAbstractButton> held_;
    int heldKey_ = 0;
};

// Gives `widget` the focus whenever its window shows.
class StartFocus : public QObject {
  public:
    explicit StartFocus(QWidget* widget) : QObject(widget), widget_(widget) {
        widget->window()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_->window() && event->type() == QEvent::Show) {
            // Whether it is marked is the focus ring's to say: opened from the keyboard, it is.
            widget_->setFocus(Qt::OtherFocusReason);
            scrollIntoView(widget_);
        }
        return false;
    }

  private:
    QWidget* widget_;
};

// A widget that floats over the pages under it (see floatsOverPages), known while it lives.
class Floating : public QObject {
  public:
    explicit Floating(QWidget* floating) : QObject(floating), floating_(floating) {
        all().append(this);
        floating->installEventFilter(this);
    }
    ~Floating() override { all().removeOne(this); }

    static QList<Floating*>& all() {
        static QList<Floating*> floating;
        return floating;
    }
    QWidget* widget() const { return floating_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == floating_ && !pending_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            // Once the layouts this turn brought are through: a message takes its strip of the
            // window as it comes, and the view under it is smaller only then.
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                keepFocusClear();
            });
        }
        return false;
    }

  private:
    // A focus the keyboard brought, which the player follows, stays clear of the widget as it
    // comes or moves; one a click put stays where the player's pointer left it.
    void keepFocusClear() const {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !floating_->isVisible() || focus->window() != floating_->window() ||
            floating_->isAncestorOf(focus) || !focus_ring::keyboardBroughtFocus(focus)) {
            return;
        }
        scrollIntoView(focus);
    }

    QWidget* floating_;
    bool pending_ = false;
};

// The widgets floating over `area`'s view that its scrolling can move `widget` clear of, each
// where it stands in the view: those shown over the view, outside the content it scrolls, and
// carried by no scroll area `around` it, which scrolls the view under them instead.
QList<QRect> floatingOver(const QScrollArea* area, const QScrollArea* around,
                          const QWidget* widget) {
    const QWidget* view = area->viewport();
    const QWidget* window = widget->window();
    const QRect shown(QPoint(0, 0), view->size());
    QList<QRect> over;
    for (const Floating* floating : Floating::all()) {
        const QWidget* floater = floating->widget();
        if (!floater->isVisible() || floater->window() != window || floater == widget ||
            floater->isAncestorOf(widget) || widget->isAncestorOf(floater) ||
            area->widget()->isAncestorOf(floater) ||
            (around != nullptr && !around->widget()->isAncestorOf(floater))) {
            continue;
        }
        const QRect place(floater->mapTo(window, QPoint(0, 0)) - view->mapTo(window, QPoint(0, 0)),
                          floater->size());
        if (place.intersects(shown)) over << place;
    }
    return over;
}

// A part of a view along one direction, from its start.
struct Stretch {
    int from;
    int length;
};

// The longest part of a view `length` long along `direction` that none of `floating` covers
// where it crosses `ringed` (the control with its margin, across that direction).
Stretch clearStretch(int length, const QList<QRect>& floating, Qt::Orientation direction,
                     const QRect& ringed) {
    QList<std::pair<int, int>> covered;
    for (const QRect& place : floating) {
        const bool vertical = direction == Qt::Vertical;
        const bool crosses = vertical
                                 ? place.left() <= ringed.right() && place.right() >= ringed.left()
                                 : place.top() <= ringed.bottom() && place.bottom() >= ringed.top();
        if (!crosses) continue;
        const int from = vertical ? place.top() : place.left();
        const int to = vertical ? place.bottom() + 1 : place.right() + 1;
        covered.append({std::clamp(from, 0, length), std::clamp(to, 0, length)});
    }
    std::sort(covered.begin(), covered.end());
    Stretch longest{0, 0};
    int at = 0;
    for (const auto& [from, to] : covered) {
        if (from - at > longest.length) longest = {at, from - at};
        at = std::max(at, to);
    }
    if (length - at > longest.length) longest = {at, length - at};
    return longest;
}

}  // namespace

void walkWithArrows(const QList<QAbstractButton*>& options) {
    QList<QPointer<QAbstractButton>> list;
    for (QAbstractButton* option : options) list.append(option);
    for (QAbstractButton* option : options) new Keys(option, list);
}

void pickFrom(const QList<QAbstractButton*>& options, QAbstractButton* inForce) {
    walkWithArrows(options);
    if (inForce == nullptr && !options.isEmpty()) inForce = options.first();
    if (inForce != nullptr) startFocusOn(inForce);
}

void startFocusOn(QWidget* widget) {
    new StartFocus(widget);
}

void installEverywhere() {
    // On the whole application: a key or a focus anywhere follows the same rules.
    AppWideFilter<Everywhere>::install();
}

void removeEverywhere() {
    AppWideFilter<Everywhere>::remove();
}

bool installed() {
    return AppWideFilter<Everywhere>::current() != nullptr;
}

void scrollIntoView(QWidget* widget) {
    // The ring reaches this far outside the control, and a margin as wide again keeps it off
    // the view's edge. QScrollArea::ensureWidgetVisible keeps a margin only once it scrolls:
    // a control in view to its edge, its ring cut, it leaves as it is.
    constexpr int kMargin = 2 * (focus_ring::kWidth + focus_ring::kLining);
    QList<QScrollArea*> areas;
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area && area->widget() && area->widget()->isAncestorOf(widget)) areas << area;
    }
    for (qsizetype i = 0; i < areas.size(); ++i) {
        QScrollArea* area = areas[i];
        QScrollArea* around = i + 1 < areas.size() ? areas[i + 1] : nullptr;
        const QList<QRect> floating = floatingOver(area, around, widget);
        const QRect control(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
        const QSize view = area->viewport()->size();
        // Along each direction: the control with its margin where it fits, else its start, in the
        // part of the view that nothing floating over it covers across the control's breadth.
        const auto bring = [](QScrollBar* bar, int start, int length, Stretch clear) {
            const int from = start - kMargin;
            const int to = start + length + kMargin;
            const int shownFrom = bar->value() + clear.from;
            if (to - from <= clear.length) {
                if (from < shownFrom) {
                    bar->setValue(from - clear.from);
                } else if (to > shownFrom + clear.length) {
                    bar->setValue(to - clear.from - clear.length);
                }
            } else if (start < shownFrom || start + kMargin > shownFrom + clear.length) {
                bar->setValue(from - clear.from);
            }
        };
        // Down first: a control brought below a floating button is then clear of it along its
        // row too.
        const QRect before(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        bring(area->verticalScrollBar(), control.y(), control.height(),
              clearStretch(view.height(), floating, Qt::Vertical,
                           before.adjusted(-kMargin, -kMargin, kMargin, kMargin)));
        const QRect after(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        bring(area->horizontalScrollBar(), control.x(), control.width(),
              clearStretch(view.width(), floating, Qt::Horizontal,
                           after.adjusted(-kMargin, -kMargin, kMargin, kMargin)));
    }
}

void floatsOverPages(QWidget* floating) {
    const QList<Floating*>& known = Floating::all();
    const bool already = std::any_of(known.begin(), known.end(), [floating](const Floating* f) {
        return f->widget() == floating;
    });
    if (!already) new Floating(floating);
}

void holdFocus(QWidget* holder, const QWidget* leaving) {
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && leaving != nullptr &&
        (focus == leaving || leaving->isAncestorOf(focus))) {
        holder->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace keyboard_reach
