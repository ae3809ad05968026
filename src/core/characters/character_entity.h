// The data of one character as stored in its asset file: names, images, level rows, talents and
// constellations. Plain records; the character wrapper gives them meaning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/generated/json/base/json_convert_content.h"

// Stats of one character level row. Percentages are fractions (0.05 for 5 %).
struct CharacterLeveldata {
    static constexpr std::string_view kTypeName = "CharacterLeveldata";
    // A row read from its JSON object; values that do not convert stay unset.
    static CharacterLeveldata fromJson(const nlohmann::json& json);
    // The row's JSON object in key order.
    nlohmann::ordered_json toJson() const;

    Late<std::string> level{"level"};  // the level as decimal text, "80"
    Late<double> baseHp{"baseHp"};
    Late<double> baseAttack{"baseAttack"};
    Late<double> baseDefense{"baseDefense"};
    Late<double> chargeEfficiency{"chargeEfficiency"};
    Late<double> elementMastery{"elementMastery"};
    Late<double> healAdd{"healAdd"};
    Late<double> criticalHurt{"criticalHurt"};
    Late<double> defensePercent{"defensePercent"};
    Late<double> critical{"critical"};
    Late<double> attackPercent{"attackPercent"};
    Late<double> physicalAddHurt{"physicalAddHurt"};
    Late<double> rockAddHurt{"rockAddHurt"};
    Late<double> fireAddHurt{"fireAddHurt"};
    Late<double> windAddHurt{"windAddHurt"};
    Late<double> grassAddHurt{"grassAddHurt"};
    Late<double> waterAddHurt{"waterAddHurt"};
    Late<double> iceAddHurt{"iceAddHurt"};
    Late<double> elecAddHurt{"elecAddHurt"};
    Late<double> hpPercent{"hpPercent"};
};

// One level row of a talent: description lines in three languages and the numbers they use.
struct CharacterTalentdataLevelmultiplier {
    static constexpr std::string_view kTypeName = "CharacterTalentdataLevelmultiplier";
    // A row read from its JSON object; values that do not convert stay unset.
    static CharacterTalentdataLevelmultiplier fromJson(const nlohmann::json& json);
    // The row's JSON object in key order; throws NotInitializedError for an unset list.
    nlohmann::ordered_json toJson() const;

    Late<std::int64_t> level{"level"};
    LateRequired<std::vector<std::string>> descriptionEN{"descriptionEN"};
    LateRequired<std::vector<std::string>> descriptionCN{"descriptionCN"};
    LateRequired<std::vector<std::string>> descriptionJP{"descriptionJP"};
    LateRequired<std::vector<double>> params{"params"};
};

// One talent of a character.
struct CharacterTalentdata {
    static constexpr std::string_view kTypeName = "CharacterTalentdata";
    // A talent read from its JSON object; values that do not convert stay unset.
    static CharacterTalentdata fromJson(const nlohmann::json& json);
    // The talent's JSON object in key order; throws NotInitializedError for unset level rows.
    nlohmann::ordered_json toJson() const;

    Late<std::string> id{"id"};
    Late<std::string> eNname{"eNname"};
    Late<std::string> cNname{"cNname"};
    Late<std::string> jAname{"jAname"};
    Late<std::string> imageurl{"imageurl"};
    Late<std::string> descriptionEN{"descriptionEN"};
    Late<std::string> descriptionCN{"descriptionCN"};
    Late<std::string> descriptionJP{"descriptionJP"};
    Late<std::int64_t> cooldown{"cooldown"};
    Late<std::int64_t> cost{"cost"};
    Late<std::string> type{"type"};
    Late<std::string> ttype{"ttype"};
    Late<std::int64_t> maxlevel{"maxlevel"};
    LateRequired<std::vector<CharacterTalentdataLevelmultiplier>> levelmultiplier{
        "levelmultiplier"};
};

// One constellation of a character.
struct CharacterConstellation {
    static constexpr std::string_view kTypeName = "CharacterConstellation";
    // A constellation read from its JSON object; values that do not convert stay unset.
    static CharacterConstellation fromJson(const nlohmann::json& json);
    // The constellation's JSON object in key order.
    nlohmann::ordered_json toJson() const;

    Late<std::int64_t> level{"level"};
    Late<std::string> eNname{"eNname"};
    Late<std::string> cNname{"cNname"};
    Late<std::string> jAname{"jAname"};
    Late<std::string> imageurl{"imageurl"};
    Late<std::string> descriptionEN{"descriptionEN"};
    Late<std::string> descriptionCN{"descriptionCN"};
    Late<std::string> descriptionJP{"descriptionJP"};
};

// One character: the whole content of "assets/character/<id>.json".
struct CharacterEntity {
    static constexpr std::string_view kTypeName = "CharacterEntity";
    // A character read from its JSON object; extra keys are ignored, missing ones stay unset.
    static CharacterEntity fromJson(const nlohmann::json& json);
    // The character's JSON object in key order; throws NotInitializedError for an unset birthday
    // or an unset list inside a talent.
    nlohmann::ordered_json toJson() const;

    Late<std::string> id{"id"};  // avatar id, "10000037"
    Late<std::string> eNname{"eNname"};
    Late<std::string> cNname{"cNname"};
    Late<std::string> jAname{"jAname"};
    Late<std::string> imageurl{"imageurl"};            // asset path or web address
    Late<std::string> imagelargeurl{"imagelargeurl"};  // splash image, same forms
    Late<std::string> element{"element"};              // an ElementType name, "ice"
    Late<std::string> weapon{"weapon"};                // a WeaponType name, "bow"
    Late<std::int64_t> rarity{"rarity"};
    LateRequired<std::vector<std::int64_t>> birthday{"birthday"};
    Late<std::int64_t> release{"release"};
    Late<std::vector<CharacterLeveldata>> leveldata{"leveldata"};
    Late<std::vector<CharacterTalentdata>> talentdata{"talentdata"};
    Late<std::vector<CharacterConstellation>> constellation{"constellation"};
};
