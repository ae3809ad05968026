#include "core/characters/character_manager.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "core/catalog/catalog_files.h"
#include "core/generated/json/base/json_convert_content.h"
#include "core/logging.h"

namespace {

constexpr std::string_view kDefaultCharacterId = "10000037";
constexpr std::string_view kListPath = "assets/characterlist.json";

CharacterMap& catalog() {
    static CharacterMap characters;
    return characters;
}

// Stores the list entries in order; the first bad entry throws and leaves the rest unread.
void storeListEntries() {
    const nlohmann::ordered_json decoded = catalog_files::read(std::string(kListPath));
    const nlohmann::ordered_json& data = catalog_files::dataList(decoded, kListPath);
    for (std::size_t index = 0; index < data.size(); ++index) {
        const nlohmann::json entry = catalog_files::entryObject(data, index, kListPath);
        std::shared_ptr<Character> character;
        try {
            character = std::make_shared<Character>(
                Character::fromJson(entry, "", catalog_files::member(entry, "order"),
                                    catalog_files::member(entry, "spoiler"),
                                    catalog_files::member(entry, "supported")));
        } catch (const JsonTypeError& error) {
            throw JsonTypeError(catalog_files::entryPlace(kListPath, index) + ": " + error.what());
        }
        catalog().insertOrAssign(catalog_files::entryId(entry, index, kListPath),
                                 std::move(character));
    }
}

// Reads the full record of `id` through a placeholder entry with the default character's flags.
void loadFromRemoteById(std::string_view id) {
    CharacterEntity record;
    record.id = std::string(id);
    auto placeholder = std::make_shared<const Character>(std::move(record), "", 0, false, true);
    CharacterManager::loadFromRemote(placeholder);
}

}  // namespace

UnknownCharacterError::UnknownCharacterError(std::string key, const std::string& detail)
    : std::out_of_range("no character \"" + key + "\"" + detail), key_(std::move(key)) {}

namespace {

std::optional<std::string>& lastInitError() {
    static std::optional<std::string> error;
    return error;
}

}  // namespace

const std::optional<std::string>& CharacterManager::initError() {
    return lastInitError();
}

void CharacterManager::init() {
    lastInitError().reset();
    try {
        loadFromRemoteById(kDefaultCharacterId);
        storeListEntries();
    } catch (const std::exception& error) {
        logging::logger().error(std::string("load characters exception: ") + error.what());
        lastInitError() = error.what();
    } catch (...) {
        logging::logger().error("load characters exception: unknown error");
        lastInitError() = "unknown error";
    }
}

CharacterPtr CharacterManager::loadFromRemote(const CharacterPtr& character) {
    if (!character) throw std::invalid_argument("CharacterManager::loadFromRemote: no character");
    if (character->loaded) return character;
    const std::string id = character->entity.id.get();
    const nlohmann::json object = catalog_files::readObject("assets/character/" + id + ".json");
    auto full = std::make_shared<Character>(CharacterEntity::fromJson(object), "", character->order,
                                            character->spoiler, character->supported);
    full->loaded = true;
    catalog().insertOrAssign(id, full);
    logging::logger().info("loaded character: " + full->entity.id.get());
    return full;
}

CharacterPtr CharacterManager::getCharacter(std::string_view key) {
    if (std::optional<std::string_view> id = util::resolveAlias(characterAliases, key)) {
        if (const CharacterPtr* found = catalog().find(*id)) return *found;
        throw UnknownCharacterError(
            std::string(key), " (alias of \"" + std::string(*id) + "\") in the character catalog");
    }
    if (key == "diy") return emptyDiyCharacter();
    if (const CharacterPtr* found = catalog().find(key)) return *found;
    throw UnknownCharacterError(std::string(key), " in the character catalog");
}

CharacterPtr CharacterManager::findCharacter(std::string_view key) {
    if (std::optional<std::string_view> id = util::resolveAlias(characterAliases, key)) {
        const CharacterPtr* found = catalog().find(*id);
        return found ? *found : nullptr;
    }
    if (key == "diy") return emptyDiyCharacter();
    const CharacterPtr* found = catalog().find(key);
    return found ? *found : nullptr;
}

CharacterMap CharacterManager::getCharacters(bool withDiy) {
    CharacterMap characters = catalog();
    if (withDiy) characters.insertOrAssign("diy", emptyDiyCharacter());
    return characters;
}

CharacterMap CharacterManager::getSortedCharacters() {
    const CharacterMap all = getCharacters(true);
    std::vector<CharacterPtr> sorted;
    sorted.reserve(all.size());
    for (const auto& [id, character] : all) sorted.push_back(character);
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const CharacterPtr& a, const CharacterPtr& b) { return a->order < b->order; });
    CharacterMap result;
    for (const CharacterPtr& character : sorted) {
        if (character->supported) result.insertOrAssign(character->entity.id.get(), character);
    }
    return result;
}

ThemeCollection CharacterManager::getCharacterThemeCollection() {
    ThemeCollection themes;
    for (const auto& [id, character] : catalog()) themes.set(character->order, character->theme);
    return themes;
}

CharacterPtr CharacterManager::emptyDiyCharacter() {
    auto character = std::make_shared<Character>(Character::getEmptyDiyCharacter());
    if (catalog().empty()) return character;
    std::vector<CharacterLeveldata>& rows = character->entity.leveldata.get();
    for (const CharacterLeveldata& source : catalog().front().second->entity.leveldata.get()) {
        CharacterLeveldata row;
        row.level = source.level.get();
        row.baseHp = 0.0;
        row.baseAttack = 0.0;
        row.baseDefense = 0.0;
        rows.push_back(std::move(row));
    }
    return character;
}

void CharacterManager::resetForTests() {
    catalog().clear();
}
