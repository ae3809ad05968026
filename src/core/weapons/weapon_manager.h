// The weapon catalog: every weapon the program knows, by id, in a fixed order, filled at start-up
// from the packaged list; each weapon's full record is then read in the background.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/game/weapon_type.h"
#include "core/util/alias_table.h"
#include "core/util/ordered_map.h"
#include "core/weapons/weapon.h"

// Catalog weapons are shared and never change; a replaced entry leaves the old object alive for
// whoever still holds it.
using WeaponPtr = std::shared_ptr<const Weapon>;
// Id to weapon in catalog order.
using WeaponMap = util::OrderedMap<WeaponPtr>;

// Short names of weapons that build records may carry, in table order.
inline constexpr std::array<util::AliasRow, 76> weaponAliases{{
    {"amos", "15502"},
    {"skywardharp", "15501"},
    {"alleyhunter", "15410"},
    {"blackcliffwarbow", "15408"},
    {"compoundbow", "15407"},
    {"elegyfortheend", "15503"},
    {"favoniuswarbow", "15401"},
    {"prototypecrescent", "15406"},
    {"rust", "15405"},
    {"sacrificialbow", "15403"},
    {"thestringless", "15402"},
    {"theviridescenthunt", "15409"},
    {"windblumeode", "15413"},
    {"slingshot", "15304"},
    {"sharpshooteroath", "15302"},
    {"recurvebow", "15303"},
    {"messenger", "15305"},
    {"thunderingpulse", "15509"},
    {"mistsplitterreforged", "11509"},
    {"skywardblade", "11502"},
    {"amenomakageuchi", "11414"},
    {"blackclifflongsword", "11408"},
    {"theblacksword", "11409"},
    {"jadecutter", "11505"},
    {"engulfinglightning", "13509"},
    {"skywardspine", "13502"},
    {"catch", "13415"},
    {"homa", "13501"},
    {"deathmatch", "13405"},
    {"primordialjadewingedspear", "13505"},
    {"dragonsbane", "13401"},
    {"brokenpines", "12503"},
    {"redhorn", "12510"},
    {"wolf", "12502"},
    {"sealord", "12412"},
    {"whiteblind", "12407"},
    {"serpent", "12409"},
    {"snowtomb", "12411"},
    {"unforged", "12504"},
    {"skywardpride", "12501"},
    {"polarstar", "15507"},
    {"hamayumi", "15414"},
    {"blacktassel", "13303"},
    {"favoniuslance", "13407"},
    {"vortex", "13504"},
    {"kagura", "14509"},
    {"whitetassel", "13301"},
    {"dragonspine", "13409"},
    {"crescentpike", "13403"},
    {"memoryofdust", "14504"},
    {"lostprayer", "14502"},
    {"skywardatlas", "14501"},
    {"widsith", "14402"},
    {"haran", "11510"},
    {"sacrificial", "11403"},
    {"aqua", "15508"},
    {"ttds", "14302"},
    {"moonglow", "14506"},
    {"amber", "14406"},
    {"hunter", "15511"},
    {"khaj", "11511"},
    {"scarletsand", "13511"},
    {"harbinger", "11302"},
    {"freedomsworn", "11503"},
    {"ironsting", "11407"},
    {"atfd", "14511"},
    {"magicguide", "14301"},
    {"sacrificialfragments", "14403"},
    {"wanderingevenstar", "14416"},
    {"lionroar", "11405"},
    {"tulaytullah", "14512"},
    {"foliar", "11512"},
    {"reedsea", "12511"},
    {"favoniussword", "11401"},
    {"jadefall", "14505"},
    {"thefirstgreatmagic", "15512"},
}};

// A weapon lookup key that is no alias, no weapon-type key and no catalog id (or an alias whose
// id the catalog does not hold).
class UnknownWeaponError : public std::out_of_range {
  public:
    explicit UnknownWeaponError(std::string key, const std::string& detail);
    // The key that was looked up.
    const std::string& key() const noexcept { return key_; }

  private:
    std::string key_;
};

class WeaponManager {
  public:
    WeaponManager() = delete;

    // Start-up load: the full default weapon of "10000037", then every entry of
    // "assets/weaponlist.json" in list order, each followed by a posted (util::postTask) read of
    // its full record. Never throws: the first failure is logged as "load weapons exception:
    // <error>" and ends the load. A posted read that fails logs "load weapon exception: <error>"
    // and leaves the list entry in place.
    static void init();
    // The error that ended the last start-up load early, or nothing when it read everything; the
    // program tells the user instead of starting with a silently short catalog.
    static const std::optional<std::string>& initError();

    // The full version of a catalog weapon: the same object when it is loaded, else a new loaded
    // weapon read from "assets/weapon/<id>.json" with the given one's spoiler flag, stored in its
    // place. Throws on a missing or malformed file, leaving the catalog as it was.
    static WeaponPtr loadFromRemote(const WeaponPtr& weapon);

    // The weapon for an alias, a weapon-type key (a new custom weapon of that type each call) or
    // a catalog id ("diy" included); throws UnknownWeaponError for anything else.
    static WeaponPtr getWeapon(std::string_view key);
    // As getWeapon, but nullptr where getWeapon throws.
    static WeaponPtr findWeapon(std::string_view key);
    // As getWeapon, but a weapon-type key answers one custom weapon of that type shared by the
    // calls on this thread; for callers that only read it.
    static WeaponPtr getSharedWeapon(std::string_view key);

    // A copy of the catalog in catalog order; the weapons are the catalog's own.
    static WeaponMap getWeapons();

    // A new custom weapon of `type`: id "diy", the type's icon as image, the type's key as type,
    // rarity 0, no level rows, no names, loaded.
    static WeaponPtr getDiyWeapon(WeaponType type);

    // Empties the catalog so each test starts from nothing.
    static void resetForTests();
};
