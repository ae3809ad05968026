/*
 * Draws a toast as a child label centred over a window, with a timer that deletes it. current_
 * links one call to the next, so a new toast takes the place of the one still showing.
 */
#include "app/platform/toast.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "app/platform/service_slot.h"

void WidgetToast::show(const QString& message, const ToastStyle& style) {
    // host_ turns null once its widget is destroyed; toasts then go over the active window.
    QWidget* window = host_ ? host_->window() : QApplication::activeWindow();
    if (current_) current_->deleteLater();
    if (window != nullptr) {
        auto* label = new QLabel(message, window);
        label->setObjectName(QStringLiteral("toast"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(
            QStringLiteral("QLabel#toast { background: %1; color: %2; "
                           "font-size: %3px; border-radius: 12px; "
                           "padding: 8px 16px; }")
                .arg(style.background.name(QColor::HexArgb), style.textColor.name(QColor::HexArgb))
                .arg(style.fontPixelSize));
        // Four fifths of the window, but at least 120: a width of 1000 gives 800, one of 100 gives
        // 120.
        label->setMaximumWidth(qMax(120, window->width() * 4 / 5));
        // Centring uses the label's final size, so this must come before move().
        label->adjustSize();
        label->move((window->width() - label->width()) / 2,
                    (window->height() - label->height()) / 2);
        label->raise();
        label->show();
        // With the label as context, one deleted early takes its timer with it.
        QTimer::singleShot(style.durationMs, label, &QObject::deleteLater);
        current_ = label;
    }
    emit shown(message);
}

Toast& toast() {
    return platform_detail::serviceIn<Toast>([] { return std::make_shared<WidgetToast>(); });
}

std::shared_ptr<Toast> setToast(std::shared_ptr<Toast> replacement) {
    return platform_detail::replaceService<Toast>(std::move(replacement));
}
