// Readers and writers of the weapon records: one key table per class, in JSON order.
#include "core/weapons/weapon_entity.h"

namespace {

using json_fields::field;

// These are the character level keys without base_hp and base_defense: 18 entries instead of 20.
// The order differs as well, with critical third here but tenth for a character, so sharing one
// table between the two would change the order of one of them.
constexpr auto kWeaponLeveldataFields = std::make_tuple(
    field("level", &WeaponLeveldata::level), field("base_attack", &WeaponLeveldata::baseAttack),
    field("critical", &WeaponLeveldata::critical),
    field("charge_efficiency", &WeaponLeveldata::chargeEfficiency),
    field("element_mastery", &WeaponLeveldata::elementMastery),
    field("heal_add", &WeaponLeveldata::healAdd),
    field("critical_hurt", &WeaponLeveldata::criticalHurt),
    field("defense_percent", &WeaponLeveldata::defensePercent),
    field("attack_percent", &WeaponLeveldata::attackPercent),
    field("physical_add_hurt", &WeaponLeveldata::physicalAddHurt),
    field("rock_add_hurt", &WeaponLeveldata::rockAddHurt),
    field("fire_add_hurt", &WeaponLeveldata::fireAddHurt),
    field("wind_add_hurt", &WeaponLeveldata::windAddHurt),
    field("grass_add_hurt", &WeaponLeveldata::grassAddHurt),
    field("water_add_hurt", &WeaponLeveldata::waterAddHurt),
    field("ice_add_hurt", &WeaponLeveldata::iceAddHurt),
    field("elec_add_hurt", &WeaponLeveldata::elecAddHurt),
    field("hp_percent", &WeaponLeveldata::hpPercent));

// The three languages share one shape, so one table serves each family.
template <class Upgrade>
constexpr auto kUpgradeFields = std::make_tuple(field("0", &Upgrade::x0), field("1", &Upgrade::x1),
                                                field("2", &Upgrade::x2), field("3", &Upgrade::x3),
                                                field("4", &Upgrade::x4));

// Each use, such as kLanguageFields<WeaponRefinementEn>, makes a table of its own, since a pointer
// to member belongs to one class. The type of upgrade is taken from that class too, so each
// language can hold a different upgrade type. The member names must be the same in all three
// classes; a class that lacks one stops compiling where its table is used.
template <class Language>
constexpr auto kLanguageFields = std::make_tuple(field("id", &Language::id),
                                                 field("name", &Language::name),
                                                 field("upgrade", &Language::upgrade));

// The languages are en, chs and jp here, while the name keys of the weapon itself use EN, CN and
// JA. Neither set can be derived from the other, so adding a language means looking up both
// spellings in the data.
constexpr auto kWeaponRefinementFields =
    std::make_tuple(field("en", &WeaponRefinement::en), field("chs", &WeaponRefinement::chs),
                    field("jp", &WeaponRefinement::jp));

constexpr auto kWeaponEntityFields = std::make_tuple(
    field("id", &WeaponEntity::id), field("ENname", &WeaponEntity::eNname),
    field("CNname", &WeaponEntity::cNname), field("JAname", &WeaponEntity::jAname),
    field("imageurl", &WeaponEntity::imageurl), field("type", &WeaponEntity::type),
    field("rarity", &WeaponEntity::rarity), field("leveldata", &WeaponEntity::leveldata),
    field("refinement", &WeaponEntity::refinement));

}  // namespace

WeaponLeveldata WeaponLeveldata::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kWeaponLeveldataFields);
}
nlohmann::ordered_json WeaponLeveldata::toJson() const {
    return json_fields::writeRecord(*this, kWeaponLeveldataFields);
}

// The keys "0" to "4" are strings naming members of a JSON object, not positions in an array. The
// members are called x0 to x4 because a C++ name cannot start with a digit.
WeaponRefinementEnUpgrade WeaponRefinementEnUpgrade::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kUpgradeFields<WeaponRefinementEnUpgrade>);
}
nlohmann::ordered_json WeaponRefinementEnUpgrade::toJson() const {
    return json_fields::writeRecord(*this, kUpgradeFields<WeaponRefinementEnUpgrade>);
}

// The class in angle brackets has to be the one the method belongs to. The upgrade classes share
// their member names, so naming another one still gives a valid table, but with pointers into the
// wrong class.
WeaponRefinementChsUpgrade WeaponRefinementChsUpgrade::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kUpgradeFields<WeaponRefinementChsUpgrade>);
}
nlohmann::ordered_json WeaponRefinementChsUpgrade::toJson() const {
    return json_fields::writeRecord(*this, kUpgradeFields<WeaponRefinementChsUpgrade>);
}

WeaponRefinementJpUpgrade WeaponRefinementJpUpgrade::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kUpgradeFields<WeaponRefinementJpUpgrade>);
}
nlohmann::ordered_json WeaponRefinementJpUpgrade::toJson() const {
    return json_fields::writeRecord(*this, kUpgradeFields<WeaponRefinementJpUpgrade>);
}

WeaponRefinementEn WeaponRefinementEn::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kLanguageFields<WeaponRefinementEn>);
}
nlohmann::ordered_json WeaponRefinementEn::toJson() const {
    return json_fields::writeRecord(*this, kLanguageFields<WeaponRefinementEn>);
}

WeaponRefinementChs WeaponRefinementChs::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kLanguageFields<WeaponRefinementChs>);
}
nlohmann::ordered_json WeaponRefinementChs::toJson() const {
    return json_fields::writeRecord(*this, kLanguageFields<WeaponRefinementChs>);
}

WeaponRefinementJp WeaponRefinementJp::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kLanguageFields<WeaponRefinementJp>);
}
nlohmann::ordered_json WeaponRefinementJp::toJson() const {
    return json_fields::writeRecord(*this, kLanguageFields<WeaponRefinementJp>);
}

WeaponRefinement WeaponRefinement::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kWeaponRefinementFields);
}
// Sorted keys would come out as chs, en, jp; the table has en first, and ordered_json can keep it
// there. One level down, id, name and upgrade are already alphabetical, so a test of the key order
// shows nothing there and has to look at this level or at the weapon.
nlohmann::ordered_json WeaponRefinement::toJson() const {
    return json_fields::writeRecord(*this, kWeaponRefinementFields);
}

WeaponEntity WeaponEntity::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kWeaponEntityFields);
}
// In a sorted json CNname would lead, since capitals sort before small letters, whereas the table
// starts with id.
nlohmann::ordered_json WeaponEntity::toJson() const {
    return json_fields::writeRecord(*this, kWeaponEntityFields);
}
