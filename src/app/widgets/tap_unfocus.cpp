#include "app/widgets/tap_unfocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include "app/widgets/app_wide_filter.h"

namespace {

bool isTextFieldItself(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

// Watches every press of the program and acts on those inside its page. The application sees a
// press before any widget, also one a scroll area's drag-scrolling takes for itself.
class TapUnfocus : public QObject {
  public:
    explicit TapUnfocus(QWidget* page) : QObject(page), page_(page) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::TouchBegin) return false;
        if (!watched->isWidgetType()) return false;
        auto* target = static_cast<QWidget*>(watched);
        if (!inPage(target) || isTextField(target)) return false;
        QWidget* focused = QApplication::focusWidget();
        if (focused && inPage(focused) && isTextField(focused)) focused->clearFocus();
        return false;
    }

  private:
    // Dialogs are windows of their own and are left alone.
    bool inPage(const QWidget* widget) const {
        return page_ && (widget == page_ || page_->isAncestorOf(widget));
    }

    QPointer<QWidget> page_;
};

}  // namespace

bool isTextField(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (isTextFieldItself(widget)) return true;
        if (widget->isWindow()) break;
    }
    return false;
}

void releaseTextFocusOnTap(QWidget* page) {
    if (!page || !qApp) return;
    AppWideFilters::install(new TapUnfocus(page));
}
