#include "core/weapons/weapon_manager.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "core/catalog/catalog_files.h"
#include "core/characters/character.h"
#include "core/generated/json/base/json_convert_content.h"
#include "core/logging.h"
#include "core/util/deferred.h"

namespace {

constexpr std::string_view kDefaultCharacterId = "10000037";
constexpr std::string_view kListPath = "assets/weaponlist.json";

WeaponMap& catalog() {
    static WeaponMap weapons;
    return weapons;
}

// A background read must not escape into whoever runs posted tasks: it is reported and the list
// entry stays as it was.
void loadInBackground(const WeaponPtr& weapon) {
    try {
        WeaponManager::loadFromRemote(weapon);
    } catch (const std::exception& error) {
        logging::logger().error(std::string("load weapon exception: ") + error.what());
    } catch (...) {
        logging::logger().error("load weapon exception: unknown error");
    }
}

// Stores the list entries in order, posting each one's full read; the first bad entry throws
// and leaves the rest unread.
void storeListEntries() {
    const nlohmann::ordered_json decoded = catalog_files::read(std::string(kListPath));
    const nlohmann::ordered_json& data = catalog_files::dataList(decoded, kListPath);
    for (std::size_t index = 0; index < data.size(); ++index) {
        const nlohmann::json entry = catalog_files::entryObject(data, index, kListPath);
        WeaponPtr weapon;
        try {
            weapon = std::make_shared<const Weapon>(
                Weapon::fromJson(entry, "", catalog_files::member(entry, "spoiler")));
        } catch (const JsonTypeError& error) {
            throw JsonTypeError(catalog_files::entryPlace(kListPath, index) + ": " + error.what());
        }
        catalog().insertOrAssign(catalog_files::entryId(entry, index, kListPath), weapon);
        util::postTask([weapon] { loadInBackground(weapon); });
    }
}

// Reads the full record of `id` through a placeholder entry.
void loadFromRemoteById(const std::string& id) {
    WeaponEntity record;
    record.id = id;
    WeaponManager::loadFromRemote(std::make_shared<const Weapon>(std::move(record), "", false));
}

}  // namespace

UnknownWeaponError::UnknownWeaponError(std::string key, const std::string& detail)
    : std::out_of_range("no weapon \"" + key + "\"" + detail), key_(std::move(key)) {}

namespace {

std::optional<std::string>& lastInitError() {
    static std::optional<std::string> error;
    return error;
}

}  // namespace

const std::optional<std::string>& WeaponManager::initError() {
    return lastInitError();
}

void WeaponManager::init() {
    lastInitError().reset();
    try {
        loadFromRemoteById(Character::getDefaultWeapon(kDefaultCharacterId));
        storeListEntries();
    } catch (const std::exception& error) {
        logging::logger().error(std::string("load weapons exception: ") + error.what());
        lastInitError() = error.what();
    } catch (...) {
        logging::logger().error("load weapons exception: unknown error");
        lastInitError() = "unknown error";
    }
}

WeaponPtr WeaponManager::loadFromRemote(const WeaponPtr& weapon) {
    if (!weapon) throw std::invalid_argument("WeaponManager::loadFromRemote: no weapon");
    if (weapon->loaded) return weapon;
    const std::string id = weapon->entity.id.get();
    const nlohmann::json object = catalog_files::readObject("assets/weapon/" + id + ".json");
    auto full = std::make_shared<Weapon>(WeaponEntity::fromJson(object), "", weapon->spoiler);
    full->loaded = true;
    catalog().insertOrAssign(id, full);
    logging::logger().info("loaded weapon: " + full->entity.id.get());
    return full;
}

WeaponPtr WeaponManager::getWeapon(std::string_view key) {
    if (std::optional<std::string_view> id = util::resolveAlias(weaponAliases, key)) {
        if (const WeaponPtr* found = catalog().find(*id)) return *found;
        throw UnknownWeaponError(std::string(key),
                                 " (alias of \"" + std::string(*id) + "\") in the weapon catalog");
    }
    if (const WeaponType type = weaponTypeFromKey(key); type != WeaponType::diy) {
        return getDiyWeapon(type);
    }
    if (const WeaponPtr* found = catalog().find(key)) return *found;
    throw UnknownWeaponError(std::string(key), " in the weapon catalog");
}

WeaponPtr WeaponManager::findWeapon(std::string_view key) {
    if (std::optional<std::string_view> id = util::resolveAlias(weaponAliases, key)) {
        const WeaponPtr* found = catalog().find(*id);
        return found ? *found : nullptr;
    }
    if (const WeaponType type = weaponTypeFromKey(key); type != WeaponType::diy) {
        return getDiyWeapon(type);
    }
    const WeaponPtr* found = catalog().find(key);
    return found ? *found : nullptr;
}

WeaponMap WeaponManager::getWeapons() {
    return catalog();
}

WeaponPtr WeaponManager::getDiyWeapon(WeaponType type) {
    const WeaponTypeInfo& typeInfo = info(type);
    WeaponEntity record;
    record.id = "diy";
    record.imageurl = std::string(typeInfo.icon);
    record.type = std::string(typeInfo.key);
    record.rarity = 0;
    record.leveldata = std::vector<WeaponLeveldata>{};
    auto weapon = std::make_shared<Weapon>(std::move(record), "", false);
    weapon->loaded = true;
    return weapon;
}

void WeaponManager::resetForTests() {
    catalog().clear();
}
