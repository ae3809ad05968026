/*
 * Changes the stored list of builds through Preferences::updateStringList. Both operations pass a
 * callback that receives the list as stored and returns its replacement, or nullopt to leave it
 * alone. A nullopt carries no reason, so the callback notes one in a captured local that is read
 * after the call.
 */
#include "app/platform/saved_builds_store.h"

#include <vector>

#include "core/components/community/saved_builds.h"
#include "core/components/footer/footer_model.h"

namespace saved_builds {

namespace {

QString key() {
    return QString::fromLatin1(footer::kSavedBuildsKey);
}

std::vector<std::string> toStd(const QStringList& list) {
    std::vector<std::string> items;
    items.reserve(std::size_t(list.size()));
    for (const QString& item : list) items.push_back(item.toStdString());
    return items;
}

QStringList toQt(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(qsizetype(items.size()));
    for (const std::string& item : items) list.append(QString::fromStdString(item));
    return list;
}

}  // namespace

SaveResult save(Preferences& store, const std::string& record) {
    bool unreadable = false;
    const UpdateResult result = store.updateStringList(
        key(),
        [&](const std::optional<QStringList>& stored, bool present) -> std::optional<QStringList> {
            // No list although `present` is set means the entry holds something else; with
            // neither, nothing is stored yet and the first save starts from an empty list.
            if (!stored && present) {
                // Something the player may want back is stored there; a new list would replace it.
                unreadable = true;
                return std::nullopt;
            }
            return toQt(footer::appendSavedBuild(toStd(stored.value_or(QStringList{})), record));
        });
    // Comes before the look at `result`, which alone would report this refusal as failed.
    if (unreadable) return SaveResult::unreadable;
    return result == UpdateResult::written ? SaveResult::saved : SaveResult::failed;
}

DeleteResult remove(Preferences& store, std::size_t index, const QString& text) {
    // The initial value is a placeholder: both paths on which the callback declines overwrite it.
    DeleteResult declined = DeleteResult::deleted;
    const UpdateResult result = store.updateStringList(
        key(), [&](const std::optional<QStringList>& stored, bool) -> std::optional<QStringList> {
            if (!stored) {
                declined = DeleteResult::absent;
                return std::nullopt;
            }
            // When two copies delete the same build, the second finds its text gone and ends as
            // alreadyDeleted.
            const auto remaining =
                community::removeSavedBuild(toStd(*stored), index, text.toStdString());
            if (!remaining) {
                declined = DeleteResult::alreadyDeleted;
                return std::nullopt;
            }
            return toQt(*remaining);
        });
    switch (result) {
        case UpdateResult::written:
            return DeleteResult::deleted;
        case UpdateResult::declined:
            return declined;
        case UpdateResult::failed:
            break;
    }
    return DeleteResult::failed;
}

}  // namespace saved_builds
