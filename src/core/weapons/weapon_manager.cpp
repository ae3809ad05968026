#include "core/weapons/weapon_manager.h"

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "core/catalog/catalog.h"
#include "core/catalog/catalog_files.h"
#include "core/characters/character.h"
#include "core/logging.h"
#include "core/util/deferred.h"

namespace {

constexpr std::string_view kDefaultCharacterId = "10000037";
constexpr std::string_view kListPath = "assets/weaponlist.json";

Catalog<Weapon>& catalog() {
    static Catalog<Weapon> weapons("weapon", "weapon", weaponAliases);
    return weapons;
}

// A new custom weapon for a weapon-type key; null for every other key ("diy" included, which is
// a catalog id).
WeaponPtr customWeapon(std::string_view key) {
    const WeaponType type = weaponTypeFromKey(key);
    return type == WeaponType::diy ? nullptr : WeaponManager::getDiyWeapon(type);
}

// As customWeapon, but one weapon a type and thread: it depends on nothing but its type.
WeaponPtr sharedCustomWeapon(std::string_view key) {
    const WeaponType type = weaponTypeFromKey(key);
    if (type == WeaponType::diy) return nullptr;
    thread_local std::array<WeaponPtr, std::size_t(WeaponType::diy)> shared;
    WeaponPtr& weapon = shared[std::size_t(type)];
    if (weapon == nullptr) weapon = WeaponManager::getDiyWeapon(type);
    return weapon;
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

// Reads the full record of `id` through a placeholder entry.
void loadFromRemoteById(const std::string& id) {
    WeaponEntity record;
    record.id = id;
    WeaponManager::loadFromRemote(std::make_shared<const Weapon>(std::move(record), "", false));
}

}  // namespace

UnknownWeaponError::UnknownWeaponError(std::string key, const std::string& detail)
    : std::out_of_range("no weapon \"" + key + "\"" + detail), key_(std::move(key)) {}

const std::optional<std::string>& WeaponManager::initError() {
    return catalog().initError();
}

void WeaponManager::init() {
    catalog().init([] {
        loadFromRemoteById(Character::getDefaultWeapon(kDefaultCharacterId));
        catalog().storeList(
            kListPath,
            [](const nlohmann::json& entry) -> WeaponPtr {
                return std::make_shared<const Weapon>(
                    Weapon::fromJson(entry, "", catalog_files::member(entry, "spoiler")));
            },
            // Each entry's full record is read later, off the start-up path.
            [](const WeaponPtr& weapon) {
                util::postTask([weapon] { loadInBackground(weapon); });
            });
    });
}

WeaponPtr WeaponManager::loadFromRemote(const WeaponPtr& weapon) {
    return catalog().loadFull(weapon, [](const nlohmann::json& object, const Weapon& entry) {
        return std::make_shared<Weapon>(WeaponEntity::fromJson(object), "", entry.spoiler);
    });
}

WeaponPtr WeaponManager::getWeapon(std::string_view key) {
    auto found = catalog().lookup(key, customWeapon);
    if (!found.entry) throw UnknownWeaponError(std::string(key), found.missing);
    return std::move(found.entry);
}

WeaponPtr WeaponManager::findWeapon(std::string_view key) {
    return catalog().lookup(key, customWeapon).entry;
}

WeaponPtr WeaponManager::getSharedWeapon(std::string_view key) {
    auto found = catalog().lookup(key, sharedCustomWeapon);
    if (!found.entry) throw UnknownWeaponError(std::string(key), found.missing);
    return std::move(found.entry);
}

WeaponMap WeaponManager::getWeapons() {
    return catalog().entries();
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
    catalog().reset();
}
