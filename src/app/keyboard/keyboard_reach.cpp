#include "app/keyboard/keyboard_reach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <utility>

#include "app/keyboard/in_view.h"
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
            in_view::scrollIntoView(next);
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

// Whether `target` takes text of several lines, where Return makes a new line.
bool takesLines(const QObject* target) {
    const auto* widget = qobject_cast<const QWidget*>(target);
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled) &&
           (widget->inputMethodHints() & Qt::ImhMultiLine);
}

// Whether a press of `key` that went to `target` is one action, which its repeats must not do
// again: Return and Enter, which confirm (a dialog's default button, a field's own Return: a
// picture saved, a request sent), except in a field of several lines, where each makes a line
// as a held letter types again; and Esc, which closes one thing, where its repeats would close
// what lay under it next. The keys that step (Tab, the arrows, Ctrl+Tab turning the toolbox's
// tabs, Backspace) and the letters go on acting while held, as the control they reach makes them.
bool actsOnce(int key, const QObject* target) {
    if (key == Qt::Key_Escape) return true;
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !takesLines(target);
}

// The platform's own name of the key; the toolkit's where it gives none.
qint64 keyId(const QKeyEvent* key) {
    return key->nativeScanCode() != 0 ? qint64(key->nativeScanCode())
                                      : (qint64(1) << 32) | qint64(key->key());
}

// Whether `key` is a repeat of a held key, given whether its key is `down` already: a press of a
// key down already is, also where the window system does not mark it so (the X server's keyboard
// extension, see x11_held_keys.h). A key the program or a test makes up has no name of the
// platform's and marks its own repeats: a press of it again is a press, its release perhaps never
// sent (to a window that went with the press).
bool repeats(const QKeyEvent* key, bool down) {
    return key->isAutoRepeat() || (down && key->nativeScanCode() != 0);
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

// The program's keyboard rules that hold for every control: a held key is one press, a press
// that is one action acts once a hold, and Return and Enter press a focused button as Space
// does.
class Everywhere : public QObject {
  public:
    explicit Everywhere(QObject* parent) : QObject(parent) {
        // A key let go while another program had the keyboard sends its release there: the next
        // press of it here is a press again, not a repeat.
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive) {
                        down_.clear();
                        toShortcuts_.reset();
                    }
                });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // A press comes to the shortcuts before its window, asking its focus first.
                toShortcuts(static_cast<QKeyEvent*>(event));
                return false;
            case QEvent::Shortcut:
                return takeShortcut(event);
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // Past the shortcuts, if it came by them.
                toShortcuts_.reset();
                // A key from the window system comes to its window first, before any widget.
                if (watched->isWindowType()) {
                    return holdKey(static_cast<QWindow*>(watched), static_cast<QKeyEvent*>(event));
                }
                return pressAsSpace(watched, static_cast<QKeyEvent*>(event));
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
        // Its press was one action: its repeats act nowhere.
        bool once = false;
    };

    // A press on its way to the shortcuts, which may take it before its window has it.
    struct ToShortcuts {
        qint64 id = 0;
        int key = 0;
        bool repeat = false;
    };

    // Notes a press as it comes to the shortcuts: whether it repeats a key down already.
    void toShortcuts(const QKeyEvent* key) {
        const qint64 id = keyId(key);
        toShortcuts_ = ToShortcuts{id, key->key(), repeats(key, down_.contains(id))};
    }

    // A shortcut acts once a hold, whatever its key: none of the program's shortcuts steps
    // through anything (Alt+Left goes back, Esc closes), and what steps while held (Tab, Ctrl+Tab
    // turning the toolbox's tabs, the arrows) is a key the focused control or page takes, not a
    // shortcut. Qt would let a shortcut repeat (a button's always), and under the X keyboard
    // extension it cannot tell a repeat anyway. A press a shortcut took is one action: its
    // repeats act nowhere, a shortcut's or not, or a held Alt+Left would close a page and then
    // step the slider that has the focus on the page under it.
    bool takeShortcut(QEvent* event) {
        if (!toShortcuts_) return false;
        const ToShortcuts press = *std::exchange(toShortcuts_, std::nullopt);
        if (press.repeat) {
            event->accept();
            return true;
        }
        QWindow* window = QGuiApplication::focusWindow();
        down_.insert(press.id, {window, window ? keyTarget(window) : nullptr, press.key, true});
        return false;
    }

    // Follows a key from its press to its release as it comes to `window`. A repeat (see repeats)
    // goes on marked as one, so that a button takes it as one and a text field still types a held
    // letter again. The repeats of a press that was one action (actsOnce) act nowhere. The
    // repeats of a key that acts on the focus reach only the control its press went to: where
    // the press moved the focus (a dialog it opened, a button it hid, a list it made anew), the
    // control that has it now would take them for presses of its own, or type them.
    bool holdKey(QWindow* window, QKeyEvent* key) {
        const qint64 id = keyId(key);
        const auto down = down_.find(id);
        const bool press = key->type() == QEvent::KeyPress;
        if (!repeats(key, press && down != down_.end())) {
            if (press) {
                QObject* target = keyTarget(window);
                down_.insert(id, {window, target, key->key(), actsOnce(key->key(), target)});
            } else if (down != down_.end()) {
                down_.erase(down);
            }
            return false;
        }
        // A key that was down before the program had the keyboard is left as it comes.
        if (down == down_.end()) return false;
        if (down->once || (actsOnTheFocus(down->key) &&
                           (window != down->window || keyTarget(window) != down->target))) {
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

    // The keys down now, by their keyId.
    QHash<qint64, Down> down_;
    // The press the shortcuts have now, until its window or a shortcut has it.
    std::optional<ToShortcuts> toShortcuts_;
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
            in_view::scrollIntoView(widget_);
        }
        return false;
    }

  private:
    QWidget* widget_;
};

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

void holdFocus(QWidget* holder, const QWidget* leaving) {
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && leaving != nullptr &&
        (focus == leaving || leaving->isAncestorOf(focus))) {
        holder->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace keyboard_reach
