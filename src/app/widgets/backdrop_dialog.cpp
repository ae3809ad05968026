#include "app/widgets/backdrop_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "app/keyboard/opener.h"
#include "app/keyboard/tab_loop.h"
#include "app/platform/x11_focus.h"
#include "app/widgets/snack_bar_host.h"

namespace {

// Covers its window from edge to edge, following its size; a press on it closes the dialog.
// While it is up it also holds the window's keyboard: it takes the window's focus and swallows
// every key, so neither a control nor a shortcut of the window acts under the question, even
// when the window system hands the window the keys. The dialog is a window of its own, where
// the keys work as usual; Esc handed to the covered window closes the top dialog as the
// dialog's own Esc does, and the window activated again hands its activation on to the dialog.
class Backdrop : public QWidget {
  public:
    Backdrop(QWidget* window, QDialog* dialog) : QWidget(window), dialog_(dialog) {
        setObjectName(QStringLiteral("dialogBackdrop"));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        window->installEventFilter(this);
        // The keys the window system hands the window pass its native window before any of its
        // widgets, whichever of them holds the focus.
        windowHandle_ = window->windowHandle();
        if (windowHandle_) windowHandle_->installEventFilter(this);
    }

    // Takes the window's focus, keeping the control that opened the dialog to give it back to:
    // the one clicked, also where a click gives no focus, or where the focus was. Taken as a
    // popup takes it: the focus is only borrowed, and a mark the keyboard gave it comes back
    // with it. While the dialog is open the cover keeps the focus as every cover does; a focus
    // the program sets under it meanwhile is where the focus goes back to.
    void holdKeyboard() {
        QWidget* held = opener::of(window());
        if (held != this) held_ = held;
        holding_ = true;
        cover_ = new tab_loop::Cover(
            this, [] { return QList<QWidget*>{}; }, Qt::PopupFocusReason);
        connect(cover_, &tab_loop::Cover::tookFocusFrom, this,
                [this](QWidget* under) { held_ = under; });
        setFocus(Qt::PopupFocusReason);
    }

    // Gives the focus back to the dialog's opener, before the cover goes: a focused widget that
    // hides passes the focus on to the next control, which the window would then show as focused.
    void releaseKeyboard() {
        holding_ = false;
        delete cover_;
        if (window()->focusWidget() != this) return;
        if (held_ && held_->isVisible() && held_->isEnabled()) {
            held_->setFocus(Qt::PopupFocusReason);
        } else {
            clearFocus();
        }
    }

  protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // Taken here, so that no shortcut of the window acts on the key: the window is
                // active for a moment when the player clicks it, before the dialog takes the
                // activation back.
            case QEvent::KeyRelease:
                // Tab included, which would otherwise walk the window's controls.
                event->accept();
                return true;
            case QEvent::KeyPress:
                takeKey(static_cast<QKeyEvent*>(event));
                return true;
            default:
                return QWidget::event(event);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == windowHandle_ && holding_ &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            if (event->type() == QEvent::KeyPress) takeKey(static_cast<QKeyEvent*>(event));
            event->accept();
            return true;
        }
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        if (watched == parent() && event->type() == QEvent::WindowActivate && holding_) {
            // Given back its window (another window was used meanwhile), the player is back at
            // the question: the dialog takes the activation and with it its own focus. Later:
            // the activation under way would end on the window.
            QMetaObject::invokeMethod(
                this, [this] { activateTopDialog(); }, Qt::QueuedConnection);
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), BackdropDialog::backdropColor());
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // Closing on the press, not the release, so that the release cannot reach the page.
        if (dialog_) dialog_->reject();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

  private:
    // Swallows a key that reached the covered window; Esc goes on to the top dialog instead.
    void takeKey(QKeyEvent* key) {
        key->accept();
        if (key->key() != Qt::Key_Escape) return;
        QDialog* top = topDialog();
        if (!top || !top->isVisible()) return;
        // To the dialog's focus, as if the dialog had been given the key: what the dialog does
        // with Esc, closing as a rule, it does now.
        QKeyEvent escape(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                         key->isAutoRepeat(), ushort(key->count()));
        QWidget* focus = top->focusWidget();
        QCoreApplication::sendEvent(focus ? focus : top, &escape);
    }

    void activateTopDialog() {
        QDialog* top = topDialog();
        if (!holding_ || !top || !top->isVisible()) return;
        top->raise();
        top->activateWindow();
    }

    // The dialog over all others opened from this one: a dialog that opened another is covered
    // by that one's cover.
    QDialog* topDialog() const {
        QDialog* top = dialog_;
        while (top) {
            const Backdrop* over = nullptr;
            for (QObject* child : top->children()) {
                const auto* cover = dynamic_cast<const Backdrop*>(child);
                if (cover && cover->holding_ && cover->dialog_) over = cover;
            }
            if (!over) break;
            top = over->dialog_;
        }
        return top;
    }

    QPointer<QDialog> dialog_;
    QPointer<QWidget> held_;
    QPointer<tab_loop::Cover> cover_;
    QPointer<QWindow> windowHandle_;
    bool holding_ = false;
};

// Whether `window` has the keyboard as the window system sees it now. On X11 the toolkit hears
// of the keyboard going to another program's window only a moment after the server moved it
// (it waits for a focus of its own that might follow), so the server is asked too; where it
// names no window of another program, the toolkit's answer holds. A server that could not be
// asked leaves the keyboard where it is.
bool hasKeyboardNow(const QWidget* window) {
    if (!window->isActiveWindow()) return false;
    return x11_focus::holderNow() == x11_focus::Holder::notAnotherProgram;
}

}  // namespace

BackdropDialog::BackdropDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

BackdropDialog::~BackdropDialog() {
    liftBackdrop();
}

void BackdropDialog::liftBackdrop() {
    if (!backdrop_) return;
    static_cast<Backdrop*>(backdrop_.data())->releaseKeyboard();
    backdrop_->hide();
    // Later: the press on the cover that closes the dialog is still being handled.
    backdrop_->deleteLater();
    backdrop_ = nullptr;
}

QColor BackdropDialog::backdropColor() {
    return QColor(0, 0, 0, 138);
}

QSize BackdropDialog::roomIn(const QWidget* window) {
    // Below this a dialog could show nothing at all; a window that small is cut anyway.
    constexpr int kSmallest = 120;
    const QSize size = window->size();
    return {std::max(kSmallest, size.width() - 2 * kWindowInsetX),
            std::max(kSmallest, size.height() - 2 * kWindowInsetY)};
}

void BackdropDialog::fitInto(QSize room) {
    // The layout's minimum wins over the room: a dialog cut by its own window is better than
    // one whose controls overlap.
    if (layout()) layout()->activate();
    setMaximumSize(room.expandedTo(minimumSize()));
}

void BackdropDialog::fitToWindow() {
    if (!parentWidget()) return;
    QWidget* window = parentWidget()->window();
    if (watchedWindow_ != window) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window;
        window->installEventFilter(this);
    }
    fitInto(roomIn(window));
}

bool BackdropDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize && isVisible()) {
        fitToWindow();
    }
    return QDialog::eventFilter(watched, event);
}

void BackdropDialog::setVisible(bool visible) {
    if (visible && !isVisible() && parentWidget()) {
        // Under the cover the page may move: the strip a message gone left goes now rather than
        // stand over the page after the dialog.
        if (SnackBarHost* host = SnackBarHost::find(parentWidget())) host->releaseRoom();
        fitToWindow();
        // A modal dialog would block the window, and with it the clicks beside the dialog that
        // close it; the cover holds the window's mouse and keyboard instead.
        setWindowModality(Qt::NonModal);
        liftBackdrop();
        auto* cover = new Backdrop(parentWidget()->window(), this);
        cover->show();
        cover->raise();
        cover->holdKeyboard();
        backdrop_ = cover;
    } else if (!visible && isVisible()) {
        // The keyboard the dialog had goes back to its window and to where the focus was before
        // it opened, whatever window the window system would activate instead: after a switch
        // to another program and back, the next key still belongs to this one. The activation is
        // asked for while the dialog still has the keyboard: a window manager hands the keyboard
        // of a window that goes to the window it had before (maybe another program's) and then
        // refuses a later request as one stealing it. The cover is lifted first, so that the
        // window's activation is not handed back to the dialog going.
        QPointer<QWidget> window = parentWidget() ? parentWidget()->window() : nullptr;
        const bool hadKeyboard = window && hasKeyboardNow(this);
        liftBackdrop();
        if (hadKeyboard && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
        QDialog::setVisible(false);
        return;
    } else if (!visible) {
        liftBackdrop();
    }
    QDialog::setVisible(visible);
}
