#include "app/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/platform/service_slot.h"

std::optional<QString> SystemClipboard::text() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // An image or a file list on the clipboard is "no text", not an empty text.
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return data->text();
}

bool SystemClipboard::setText(const QString& text) {
    QClipboard* board = QGuiApplication::clipboard();
    board->setText(text, QClipboard::Clipboard);
    // The window system may refuse ownership; reading back is the only way to know.
    return board->text(QClipboard::Clipboard) == text;
}

Clipboard& clipboard() {
    return platform_detail::serviceIn<Clipboard>(
        [] { return std::make_shared<SystemClipboard>(); });
}

std::shared_ptr<Clipboard> setClipboard(std::shared_ptr<Clipboard> replacement) {
    return platform_detail::replaceService<Clipboard>(std::move(replacement));
}
