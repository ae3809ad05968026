/*
 * Looks a UTF-8 path up among the Qt resources; a failed open gives nullopt, while an empty file
 * gives an empty string.
 */
#include "app/platform/resource_asset_store.h"

#include <QFile>

std::optional<std::string> ResourceAssetStore::read(std::string_view path) const {
    QFile file(QStringLiteral(":/") + QString::fromUtf8(path.data(), qsizetype(path.size())));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
