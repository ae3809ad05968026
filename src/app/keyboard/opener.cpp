#include "app/keyboard/opener.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "app/widgets/app_wide_filter.h"

namespace opener {

namespace {

// Whether `widget` can take the focus back now.
bool canTakeFocus(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

// The Tab stop at or around `pressed` in its window: what a press there acts on.
QWidget* stopAt(QWidget* pressed) {
    for (QWidget* w = pressed; w != nullptr; w = w->parentWidget()) {
        if (w->isWindow()) break;
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
    }
    return nullptr;
}

// Follows the player's inputs, and gives the focus back to their opener as pickers close.
class Follower : public QObject {
  public:
    explicit Follower(QObject* parent) : QObject(parent) {}

    // The control pressed last, while the last input was a press; null after a key.
    QWidget* pressed() const { return pressed_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                if (watched->isWidgetType()) press(static_cast<QWidget*>(watched), event);
                return false;
            case QEvent::KeyPress:
                // A key acts where the focus is, wherever that is when the key is done.
                pressed_ = nullptr;
                return false;
            case QEvent::FocusIn:
                // The program moved the focus in the window of the control pressed: what opens
                // next opens from there.
                if (pressed_ && watched->isWidgetType() &&
                    static_cast<QWidget*>(watched)->window() == pressed_->window() &&
                    movedByProgram(static_cast<QFocusEvent*>(event)->reason())) {
                    pressed_ = nullptr;
                }
                return false;
            case QEvent::Show:
                if (isPicker(watched)) {
                    auto* picker = static_cast<QWidget*>(watched);
                    openers_.insert(picker, of(picker->parentWidget()->window()));
                }
                return false;
            case QEvent::Hide:
                if (isPicker(watched)) giveBack(static_cast<QWidget*>(watched));
                return false;
            default:
                return false;
        }
    }

  private:
    static bool movedByProgram(Qt::FocusReason reason) {
        return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
               reason != Qt::ActiveWindowFocusReason;
    }

    // A press seen first by the widget under the pointer: one it ignores goes on to its parents,
    // which are not what it pressed.
    void press(QWidget* receiver, const QEvent* event) {
        const quint64 time = static_cast<const QInputEvent*>(event)->timestamp();
        const bool passedOn = receiver_ && time == time_ && event->type() == type_ &&
                              receiver->isAncestorOf(receiver_);
        if (passedOn) return;
        receiver_ = receiver;
        time_ = time;
        type_ = event->type();
        pressed_ = stopAt(receiver);
    }

    // A window of its own that pops up over another window's control, as a list to pick from.
    static bool isPicker(const QObject* watched) {
        if (!watched->isWidgetType()) return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        return widget->isWindow() && widget->windowType() == Qt::Popup &&
               widget->parentWidget() != nullptr;
    }

    // Qt gives the focus back to where it was in the window under the picker; the control that
    // opened it, which a click may have left without the focus, takes it instead. As Qt does,
    // the focus comes back from a popup: where the keyboard marked it, it is marked again.
    void giveBack(QWidget* picker) {
        const QPointer<QWidget> opener = openers_.take(picker);
        if (!canTakeFocus(opener) || opener->hasFocus()) return;
        opener->setFocus(Qt::PopupFocusReason);
    }

    QPointer<QWidget> pressed_;
    // The press seen last, to know it again as it passes on.
    QPointer<QWidget> receiver_;
    quint64 time_ = 0;
    QEvent::Type type_ = QEvent::None;
    QHash<QObject*, QPointer<QWidget>> openers_;
};

}  // namespace

void installEverywhere() {
    AppWideFilter<Follower>::install();
}

void removeEverywhere() {
    AppWideFilter<Follower>::remove();
}

bool installed() {
    return AppWideFilter<Follower>::current() != nullptr;
}

QWidget* of(const QWidget* window) {
    if (window == nullptr) return nullptr;
    const Follower* follower = AppWideFilter<Follower>::current();
    QWidget* pressed = follower ? follower->pressed() : nullptr;
    if (canTakeFocus(pressed) && pressed->window() == window) return pressed;
    return window->focusWidget();
}

}  // namespace opener
