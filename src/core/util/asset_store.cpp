/*
 * Reads packaged texts from a folder or a map, and keeps one process-wide store that setAssetStore
 * swaps and assetStore lends out.
 */
#include "core/util/asset_store.h"

#include <fstream>
#include <sstream>

namespace util {

namespace {
std::shared_ptr<AssetStore>& installedStore() {
    static std::shared_ptr<AssetStore> store;
    return store;
}
}  // namespace

std::optional<std::string> FolderAssetStore::read(std::string_view path) const {
    // Packaged paths never climb out of the package.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    std::ifstream in(root_ + "/" + std::string(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets failbit on `text`, yet str() still gives an empty string rather than
    // nothing.
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> MemoryAssetStore::read(std::string_view path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<AssetStore> setAssetStore(std::shared_ptr<AssetStore> store) {
    // Leaves the previous store, null at first, in `store`; installing null makes assetStore throw
    // again.
    std::swap(installedStore(), store);
    return store;
}

const AssetStore& assetStore() {
    if (!installedStore()) throw std::logic_error("no asset store installed");
    // The reference shares no ownership, so it lasts only while some shared_ptr holds this store.
    return *installedStore();
}

}  // namespace util
