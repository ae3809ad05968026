#include "app/widgets/backdrop_dialog.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/widgets/snack_bar_host.h"

namespace {

// Covers its window from edge to edge, following its size; a press on it closes the dialog.
// While it is up it also holds the window's keyboard: it takes the window's focus and swallows
// every key, so neither a control nor a shortcut of the window acts under the question, even
// when the window system hands the window the keys. The dialog is a window of its own, where
// the keys work as usual.
class Backdrop : public QWidget {
  public:
    Backdrop(QWidget* window, QDialog* dialog) : QWidget(window), dialog_(dialog) {
        setObjectName(QStringLiteral("dialogBackdrop"));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

    // Takes the window's focus, keeping where it was to give it back. Taken as a popup takes it:
    // the focus is only borrowed, and a mark the keyboard gave it comes back with it.
    void holdKeyboard() {
        QWidget* held = window()->focusWidget();
        if (held != this) held_ = held;
        setFocus(Qt::PopupFocusReason);
    }

    // Gives the focus back to where it was, before the cover goes: a focused widget that hides
    // passes the focus on to the next control, which the window would then show as focused.
    void releaseKeyboard() {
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
                // Taken here, so that no shortcut of the window acts on the key.
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // Tab included, which would otherwise walk the window's controls.
                event->accept();
                return true;
            default:
                return QWidget::event(event);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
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
    QPointer<QDialog> dialog_;
    QPointer<QWidget> held_;
};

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
    } else if (!visible) {
        liftBackdrop();
    }
    QDialog::setVisible(visible);
}
