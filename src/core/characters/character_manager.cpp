/*
 * Serves character lookups, lists and loads from one process-wide catalog. Start-up loads the
 * default character in full, then stores the list entries; loading a full record later puts a new
 * object in an entry's place. The key "diy" is answered by a function handed to the lookup, which
 * either builds a custom character or reuses the thread's last one. Custom characters copy their
 * levels from the first catalog entry, so they depend on what the catalog holds when they are
 * made.
 */
#include "core/characters/character_manager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/catalog/catalog.h"
#include "core/catalog/catalog_files.h"

namespace {

constexpr std::string_view kDefaultCharacterId = "10000037";
constexpr std::string_view kListPath = "assets/characterlist.json";

Catalog<Character>& catalog() {
    static Catalog<Character> characters("character", "character", characterAliases);
    return characters;
}

// A new custom character for the key "diy"; null for every other key.
CharacterPtr customCharacter(std::string_view key) {
    return key == "diy" ? CharacterManager::emptyDiyCharacter() : nullptr;
}

// The custom character for the key "diy", made anew only when the catalog's first character (whose
// level rows it copies) is another object than the last time; null for every other key. A pass
// asks for the current character every time, and building the rows cost more than the pass.
CharacterPtr sharedCustomCharacter(std::string_view key) {
    if (key != "diy") return nullptr;
    // Each thread has its own pair, so the two need no lock. madeFrom keeps its character alive,
    // so a replacement can never get the same address and pass for it in the comparison below.
    thread_local CharacterPtr shared;
    thread_local CharacterPtr madeFrom;
    const CharacterMap& entries = catalog().entries();
    CharacterPtr first = entries.empty() ? nullptr : entries.front().second;
    // The null test covers a thread's first call with an empty catalog, where first and madeFrom
    // are both null and compare equal.
    if (shared == nullptr || first != madeFrom) {
        shared = CharacterManager::emptyDiyCharacter();
        madeFrom = std::move(first);
    }
    return shared;
}

// Reads the full record of `id` through a placeholder entry with the default character's flags.
void loadFromRemoteById(std::string_view id) {
    CharacterEntity record;
    record.id = std::string(id);
    // Order 0, spoiler false, supported true: loadFromRemote copies these three onto the full
    // character.
    auto placeholder = std::make_shared<const Character>(std::move(record), "", 0, false, true);
    CharacterManager::loadFromRemote(placeholder);
}

}  // namespace

// The base is initialised before key_, so the message is built while key still holds its text.
UnknownCharacterError::UnknownCharacterError(std::string key, const std::string& detail)
    : std::out_of_range("no character \"" + key + "\"" + detail), key_(std::move(key)) {}

const std::optional<std::string>& CharacterManager::initError() {
    return catalog().initError();
}

void CharacterManager::init() {
    catalog().init([] {
        // Comes before the list, so a list that fails to load still leaves this character in the
        // catalog.
        loadFromRemoteById(kDefaultCharacterId);
        catalog().storeList(kListPath, [](const nlohmann::json& entry) -> CharacterPtr {
            return std::make_shared<Character>(
                Character::fromJson(entry, "", catalog_files::member(entry, "order"),
                                    catalog_files::member(entry, "spoiler"),
                                    catalog_files::member(entry, "supported")));
        });
    });
}

CharacterPtr CharacterManager::loadFromRemote(const CharacterPtr& character) {
    return catalog().loadFull(character, [](const nlohmann::json& object, const Character& entry) {
        // CharacterEntity has no order or flags, so they are carried over from the entry being
        // replaced.
        return std::make_shared<Character>(CharacterEntity::fromJson(object), "", entry.order,
                                           entry.spoiler, entry.supported);
    });
}

CharacterPtr CharacterManager::getCharacter(std::string_view key) {
    auto found = catalog().lookup(key, customCharacter);
    if (!found.entry) throw UnknownCharacterError(std::string(key), found.missing);
    return std::move(found.entry);
}

CharacterPtr CharacterManager::findCharacter(std::string_view key) {
    return catalog().lookup(key, customCharacter).entry;
}

CharacterPtr CharacterManager::getSharedCharacter(std::string_view key) {
    auto found = catalog().lookup(key, sharedCustomCharacter);
    if (!found.entry) throw UnknownCharacterError(std::string(key), found.missing);
    return std::move(found.entry);
}

CharacterMap CharacterManager::getCharacters(bool withDiy) {
    CharacterMap characters = catalog().entries();
    if (withDiy) characters.insertOrAssign("diy", emptyDiyCharacter());
    return characters;
}

CharacterMap CharacterManager::getSortedCharacters() {
    const CharacterMap all = getCharacters(true);
    std::vector<CharacterPtr> sorted;
    sorted.reserve(all.size());
    for (const auto& [id, character] : all) sorted.push_back(character);
    // Orders 3, 1, 1 for A, B, C give B, C, A; an unstable sort could swap B and C.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const CharacterPtr& a, const CharacterPtr& b) { return a->order < b->order; });
    CharacterMap result;
    for (const CharacterPtr& character : sorted) {
        // The custom character passes through this filter too, and is keyed by its record id
        // rather than by "diy".
        if (character->supported) result.insertOrAssign(character->entity.id.get(), character);
    }
    return result;
}

ThemeCollection CharacterManager::getCharacterThemeCollection() {
    ThemeCollection themes;
    for (const auto& [id, character] : catalog().entries()) {
        themes.set(character->order, character->theme);
    }
    return themes;
}

CharacterPtr CharacterManager::emptyDiyCharacter() {
    auto character = std::make_shared<Character>(Character::getEmptyDiyCharacter());
    const CharacterMap& entries = catalog().entries();
    if (entries.empty()) return character;
    std::vector<CharacterLeveldata>& rows = character->entity.leveldata.get();
    for (const CharacterLeveldata& source : entries.front().second->entity.leveldata.get()) {
        CharacterLeveldata row;
        row.level = source.level.get();
        // Only the level text and these three stats are set; the row's other stats stay unset.
        row.baseHp = 0.0;
        row.baseAttack = 0.0;
        row.baseDefense = 0.0;
        rows.push_back(std::move(row));
    }
    return character;
}

// The custom characters kept per thread survive this, but the next shared lookup sees another
// first entry, or none, and rebuilds.
void CharacterManager::resetForTests() {
    catalog().reset();
}
