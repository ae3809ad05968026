#include "app/widgets/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A scroll bar is the page's own control, not a value of the build.
bool isValueControl(const QObject* object) {
    if (qobject_cast<const QScrollBar*>(object) != nullptr) return false;
    return qobject_cast<const QAbstractSlider*>(object) != nullptr ||
           qobject_cast<const QComboBox*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

// Hands the wheel to the control's ancestors, nearest first, until one takes it: what the event
// loop does with a wheel a widget ignores, here also for wheels that tests and tools send.
void passToPage(QWidget* control, const QWheelEvent* wheel) {
    for (QWidget* widget = control->parentWidget(); widget; widget = widget->parentWidget()) {
        const QPointF global = wheel->globalPosition();
        QWheelEvent handedOn(widget->mapFromGlobal(global), global, wheel->pixelDelta(),
                             wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                             wheel->phase(), wheel->inverted(), wheel->source());
        QApplication::sendEvent(widget, &handedOn);
        if (handedOn.isAccepted()) return;
    }
}

class WheelGuard : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && isValueControl(watched)) {
            // A wheel would otherwise hand the control the focus, and with it the next turn.
            auto* control = static_cast<QWidget*>(watched);
            if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (!wheelBelongsToPage(watched, event)) return false;
        passToPage(static_cast<QWidget*>(watched), static_cast<QWheelEvent*>(event));
        return true;
    }
};

}  // namespace

bool wheelBelongsToPage(const QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::Wheel || !isValueControl(receiver)) return false;
    return !static_cast<const QWidget*>(receiver)->hasFocus();
}

void installWheelGuardEverywhere() {
    static QPointer<WheelGuard> guard;
    if (guard || !qApp) return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
}
