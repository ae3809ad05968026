// A catalog of shared entries (characters, weapons): filled at start-up from a packaged list in a
// fixed order, looked up by id or short alias, and completed one full record at a time.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/catalog/catalog_files.h"
#include "core/generated/json/base/json_convert_content.h"
#include "core/logging.h"
#include "core/util/alias_table.h"
#include "core/util/ordered_map.h"

// `T` has a record `entity` with an `id`, and a `loaded` flag that is set once the full record of
// the entry has been read. Entries are shared and never change: a replaced entry stays alive for
// whoever still holds it.
template <typename T>
class Catalog {
  public:
    using Ptr = std::shared_ptr<const T>;
    using Map = util::OrderedMap<Ptr>;

    // `noun` names an entry in messages ("character"); the full record of entry `id` is the file
    // "assets/<folder>/<id>.json"; `aliases` are the short names records may carry.
    Catalog(std::string_view noun, std::string_view folder, std::span<const util::AliasRow> aliases)
        : noun_(noun), folder_(folder), aliases_(aliases) {}
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // Runs the start-up load `load`, never throwing: its first failure is logged as
    // "load <noun>s exception: <error>" and kept as initError(); what was stored before it stays.
    void init(const std::function<void()>& load) {
        initError_.reset();
        try {
            load();
        } catch (const std::exception& error) {
            failInit(error.what());
        } catch (...) {
            failInit("unknown error");
        }
    }
    // The error that ended the last start-up load early, or nothing when it read everything.
    const std::optional<std::string>& initError() const { return initError_; }

    // The full version of `entry`: the same object when it is loaded, else `makeFull(object,
    // entry)` of its record file, marked loaded and stored in its place. Throws on a missing or
    // malformed file (or a throwing `makeFull`), leaving the catalog as it was.
    template <typename MakeFull>
    Ptr loadFull(const Ptr& entry, MakeFull&& makeFull) {
        if (!entry) throw std::invalid_argument("no " + noun_ + " to load");
        if (entry->loaded) return entry;
        const std::string id = entry->entity.id.get();
        const nlohmann::json object =
            catalog_files::readObject("assets/" + folder_ + "/" + id + ".json");
        std::shared_ptr<T> full = makeFull(object, *entry);
        full->loaded = true;
        entries_.insertOrAssign(id, full);
        logging::logger().info("loaded " + noun_ + ": " + full->entity.id.get());
        return full;
    }

    // Stores the entries of the packaged list file at `listPath` in list order, each made by
    // `makeEntry(entryObject)` and handed to `afterStore` once stored; the first bad entry throws,
    // naming its place in the list, and leaves the rest unread.
    template <typename MakeEntry>
    void storeList(std::string_view listPath, MakeEntry&& makeEntry,
                   const std::function<void(const Ptr&)>& afterStore = {}) {
        const nlohmann::ordered_json decoded = catalog_files::read(std::string(listPath));
        const nlohmann::ordered_json& data = catalog_files::dataList(decoded, listPath);
        for (std::size_t index = 0; index < data.size(); ++index) {
            const nlohmann::json entry = catalog_files::entryObject(data, index, listPath);
            Ptr made;
            try {
                made = makeEntry(entry);
            } catch (const JsonTypeError& error) {
                throw JsonTypeError(catalog_files::entryPlace(listPath, index) + ": " +
                                    error.what());
            }
            entries_.insertOrAssign(catalog_files::entryId(entry, index, listPath), made);
            if (afterStore) afterStore(made);
        }
    }

    // Stores `entry` under `id`, replacing any entry of that id in its place.
    void store(std::string id, Ptr entry) {
        entries_.insertOrAssign(std::move(id), std::move(entry));
    }

    // What a lookup key names: the entry, or why there is none.
    struct Lookup {
        Ptr entry;
        std::string
            missing;  // " (alias of "<id>") in the <noun> catalog" or " in the <noun> catalog"
    };
    // The entry of an alias or of an id; `special` answers the keys that name no stored entry
    // (custom entries) before the id is looked up and returns null for every other key.
    Lookup lookup(std::string_view key, Ptr (*special)(std::string_view)) const {
        if (std::optional<std::string_view> id = util::resolveAlias(aliases_, key)) {
            if (const Ptr* found = entries_.find(*id)) return {*found, {}};
            return {nullptr,
                    " (alias of \"" + std::string(*id) + "\") in the " + noun_ + " catalog"};
        }
        if (special) {
            if (Ptr custom = special(key)) return {std::move(custom), {}};
        }
        if (const Ptr* found = entries_.find(key)) return {*found, {}};
        return {nullptr, " in the " + noun_ + " catalog"};
    }

    // Every entry in catalog order.
    const Map& entries() const { return entries_; }
    // Empties the catalog and forgets the start-up error, so each test starts from nothing.
    void reset() {
        entries_.clear();
        initError_.reset();
    }

  private:
    void failInit(const std::string& error) {
        logging::logger().error("load " + noun_ + "s exception: " + error);
        initError_ = error;
    }

    std::string noun_;
    std::string folder_;
    std::span<const util::AliasRow> aliases_;
    Map entries_;
    std::optional<std::string> initError_;
};
