#include "app/keyboard/keyboard_reach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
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

// Where `window` hands a key on to, as the toolkit's window does: the widget that grabbed the
// keyboard, else the open popup's focus, else the window's focus.
QObject* keyTarget(QWindow* window) {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    return window->focusObject();
}

// The program's keyboard rules that hold for every control: a held key is one press, and Return
// and Enter press a focused button as Space does.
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
