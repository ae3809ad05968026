// Readers and writers of the character records: one key table per class, in JSON order.
#include "core/characters/character_entity.h"

namespace {

using json_fields::field;

// Each entry ties a JSON key to a pointer to a member, and fromJson and toJson both go through
// this one table, so changing a key changes reading and writing together. The compiler checks the
// member but not the key: a misspelt string still builds. A member added to the class needs an
// entry here too, or neither direction knows about it.
constexpr auto kCharacterLeveldataFields = std::make_tuple(
    field("level", &CharacterLeveldata::level), field("base_hp", &CharacterLeveldata::baseHp),
    field("base_attack", &CharacterLeveldata::baseAttack),
    field("base_defense", &CharacterLeveldata::baseDefense),
    field("charge_efficiency", &CharacterLeveldata::chargeEfficiency),
    field("element_mastery", &CharacterLeveldata::elementMastery),
    field("heal_add", &CharacterLeveldata::healAdd),
    field("critical_hurt", &CharacterLeveldata::criticalHurt),
    field("defense_percent", &CharacterLeveldata::defensePercent),
    field("critical", &CharacterLeveldata::critical),
    field("attack_percent", &CharacterLeveldata::attackPercent),
    field("physical_add_hurt", &CharacterLeveldata::physicalAddHurt),
    field("rock_add_hurt", &CharacterLeveldata::rockAddHurt),
    field("fire_add_hurt", &CharacterLeveldata::fireAddHurt),
    field("wind_add_hurt", &CharacterLeveldata::windAddHurt),
    field("grass_add_hurt", &CharacterLeveldata::grassAddHurt),
    field("water_add_hurt", &CharacterLeveldata::waterAddHurt),
    field("ice_add_hurt", &CharacterLeveldata::iceAddHurt),
    field("elec_add_hurt", &CharacterLeveldata::elecAddHurt),
    field("hp_percent", &CharacterLeveldata::hpPercent));

// JSON keys are case-sensitive, and this record mixes two styles: level and params are lower case,
// while the descriptions start with a capital. Take a new key from the data as it stands rather
// than from the member, whose first letter can differ (DescriptionEN goes to descriptionEN).
constexpr auto kCharacterTalentdataLevelmultiplierFields =
    std::make_tuple(field("level", &CharacterTalentdataLevelmultiplier::level),
                    field("DescriptionEN", &CharacterTalentdataLevelmultiplier::descriptionEN),
                    field("DescriptionCN", &CharacterTalentdataLevelmultiplier::descriptionCN),
                    field("DescriptionJP", &CharacterTalentdataLevelmultiplier::descriptionJP),
                    field("params", &CharacterTalentdataLevelmultiplier::params));

// The language tags differ between the two groups of keys: the Japanese name is under JAname, the
// Japanese text under DescriptionJP. The keys type and ttype are separate too, each with a member
// of its own, so neither can stand in for the other.
constexpr auto kCharacterTalentdataFields = std::make_tuple(
    field("id", &CharacterTalentdata::id), field("ENname", &CharacterTalentdata::eNname),
    field("CNname", &CharacterTalentdata::cNname), field("JAname", &CharacterTalentdata::jAname),
    field("imageurl", &CharacterTalentdata::imageurl),
    field("DescriptionEN", &CharacterTalentdata::descriptionEN),
    field("DescriptionCN", &CharacterTalentdata::descriptionCN),
    field("DescriptionJP", &CharacterTalentdata::descriptionJP),
    field("cooldown", &CharacterTalentdata::cooldown), field("cost", &CharacterTalentdata::cost),
    field("type", &CharacterTalentdata::type), field("ttype", &CharacterTalentdata::ttype),
    field("maxlevel", &CharacterTalentdata::maxlevel),
    field("levelmultiplier", &CharacterTalentdata::levelmultiplier));

// There is no id entry here, unlike in the talent and character tables, so a constellation is read
// and written without one.
constexpr auto kCharacterConstellationFields =
    std::make_tuple(field("level", &CharacterConstellation::level),
                    field("ENname", &CharacterConstellation::eNname),
                    field("CNname", &CharacterConstellation::cNname),
                    field("JAname", &CharacterConstellation::jAname),
                    field("imageurl", &CharacterConstellation::imageurl),
                    field("DescriptionEN", &CharacterConstellation::descriptionEN),
                    field("DescriptionCN", &CharacterConstellation::descriptionCN),
                    field("DescriptionJP", &CharacterConstellation::descriptionJP));

// A new entry belongs where its key stands in the data, not simply at the end, because the order
// of the table is meant to match the JSON. The keys imageurl and imagelargeurl differ by one word
// in the middle and are easily swapped; the compiler would not notice if both members have the
// same type.
constexpr auto kCharacterEntityFields = std::make_tuple(
    field("id", &CharacterEntity::id), field("ENname", &CharacterEntity::eNname),
    field("CNname", &CharacterEntity::cNname), field("JAname", &CharacterEntity::jAname),
    field("imageurl", &CharacterEntity::imageurl),
    field("imagelargeurl", &CharacterEntity::imagelargeurl),
    field("element", &CharacterEntity::element), field("weapon", &CharacterEntity::weapon),
    field("rarity", &CharacterEntity::rarity), field("birthday", &CharacterEntity::birthday),
    field("release", &CharacterEntity::release), field("leveldata", &CharacterEntity::leveldata),
    field("talentdata", &CharacterEntity::talentdata),
    field("constellation", &CharacterEntity::constellation));

}  // namespace

// Nothing in the call names the class to build. That follows from the member pointers in the
// table, so it has to be this class's own table.
CharacterLeveldata CharacterLeveldata::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kCharacterLeveldataFields);
}
// ordered_json keeps keys in the order they are inserted, while plain nlohmann::json sorts them,
// which would put attack_percent before level. Copying the result into a plain json loses the
// order.
nlohmann::ordered_json CharacterLeveldata::toJson() const {
    return json_fields::writeRecord(*this, kCharacterLeveldataFields);
}

CharacterTalentdataLevelmultiplier CharacterTalentdataLevelmultiplier::fromJson(
    const nlohmann::json& json) {
    return json_fields::readRecord(json, kCharacterTalentdataLevelmultiplierFields);
}
nlohmann::ordered_json CharacterTalentdataLevelmultiplier::toJson() const {
    return json_fields::writeRecord(*this, kCharacterTalentdataLevelmultiplierFields);
}

CharacterTalentdata CharacterTalentdata::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kCharacterTalentdataFields);
}
nlohmann::ordered_json CharacterTalentdata::toJson() const {
    return json_fields::writeRecord(*this, kCharacterTalentdataFields);
}

CharacterConstellation CharacterConstellation::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kCharacterConstellationFields);
}
nlohmann::ordered_json CharacterConstellation::toJson() const {
    return json_fields::writeRecord(*this, kCharacterConstellationFields);
}

// The input is a plain nlohmann::json, whose object keys are held sorted, so the order of the
// source text is already gone here. The order on writing cannot come from what was read.
CharacterEntity CharacterEntity::fromJson(const nlohmann::json& json) {
    return json_fields::readRecord(json, kCharacterEntityFields);
}
nlohmann::ordered_json CharacterEntity::toJson() const {
    return json_fields::writeRecord(*this, kCharacterEntityFields);
}
