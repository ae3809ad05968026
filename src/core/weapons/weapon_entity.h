// The data of one weapon as stored in its asset file: names, image, level rows and refinement
// texts in three languages. Plain records; the weapon wrapper gives them meaning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/generated/json/base/json_convert_content.h"

// Stats of one weapon level row. Percentages are fractions (0.108 for 10.8 %).
struct WeaponLeveldata {
    static constexpr std::string_view kTypeName = "WeaponLeveldata";
    // A row read from its JSON object; values that do not convert stay unset.
    static WeaponLeveldata fromJson(const nlohmann::json& json);
    // The row's JSON object in key order.
    nlohmann::ordered_json toJson() const;

    Late<std::string> level{"level"};  // the level as decimal text, "90"
    Late<double> baseAttack{"baseAttack"};
    Late<double> critical{"critical"};
    Late<double> chargeEfficiency{"chargeEfficiency"};
    Late<double> elementMastery{"elementMastery"};
    Late<double> healAdd{"healAdd"};
    Late<double> criticalHurt{"criticalHurt"};
    Late<double> defensePercent{"defensePercent"};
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

// The passive's text at refinements 1 to 5 (keys "0" to "4"), English.
struct WeaponRefinementEnUpgrade {
    static constexpr std::string_view kTypeName = "WeaponRefinementEnUpgrade";
    // The texts read from their JSON object; values that do not convert stay unset.
    static WeaponRefinementEnUpgrade fromJson(const nlohmann::json& json);
    // The texts' JSON object in key order.
    nlohmann::ordered_json toJson() const;

    Late<std::string> x0{"x0"};
    Late<std::string> x1{"x1"};
    Late<std::string> x2{"x2"};
    Late<std::string> x3{"x3"};
    Late<std::string> x4{"x4"};
};

// The passive's text at refinements 1 to 5, Chinese.
struct WeaponRefinementChsUpgrade {
    static constexpr std::string_view kTypeName = "WeaponRefinementChsUpgrade";
    // The texts read from their JSON object; values that do not convert stay unset.
    static WeaponRefinementChsUpgrade fromJson(const nlohmann::json& json);
    // The texts' JSON object in key order.
    nlohmann::ordered_json toJson() const;

    Late<std::string> x0{"x0"};
    Late<std::string> x1{"x1"};
    Late<std::string> x2{"x2"};
    Late<std::string> x3{"x3"};
    Late<std::string> x4{"x4"};
};

// The passive's text at refinements 1 to 5, Japanese.
struct WeaponRefinementJpUpgrade {
    static constexpr std::string_view kTypeName = "WeaponRefinementJpUpgrade";
    // The texts read from their JSON object; values that do not convert stay unset.
    static WeaponRefinementJpUpgrade fromJson(const nlohmann::json& json);
    // The texts' JSON object in key order.
    nlohmann::ordered_json toJson() const;
    // The compact JSON text of toJson().
    std::string toString() const;

    Late<std::string> x0{"x0"};
    Late<std::string> x1{"x1"};
    Late<std::string> x2{"x2"};
    Late<std::string> x3{"x3"};
    Late<std::string> x4{"x4"};
};

// The passive's name and texts, English.
struct WeaponRefinementEn {
    static constexpr std::string_view kTypeName = "WeaponRefinementEn";
    // Read from its JSON object; values that do not convert stay unset.
    static WeaponRefinementEn fromJson(const nlohmann::json& json);
    // The JSON object in key order; throws NotInitializedError for an unset upgrade.
    nlohmann::ordered_json toJson() const;

    Late<std::string> id{"id"};
    Late<std::string> name{"name"};
    LateRequired<WeaponRefinementEnUpgrade> upgrade{"upgrade"};
};

// The passive's name and texts, Chinese.
struct WeaponRefinementChs {
    static constexpr std::string_view kTypeName = "WeaponRefinementChs";
    // Read from its JSON object; values that do not convert stay unset.
    static WeaponRefinementChs fromJson(const nlohmann::json& json);
    // The JSON object in key order; throws NotInitializedError for an unset upgrade.
    nlohmann::ordered_json toJson() const;

    Late<std::string> id{"id"};
    Late<std::string> name{"name"};
    LateRequired<WeaponRefinementChsUpgrade> upgrade{"upgrade"};
};

// The passive's name and texts, Japanese.
struct WeaponRefinementJp {
    static constexpr std::string_view kTypeName = "WeaponRefinementJp";
    // Read from its JSON object; values that do not convert stay unset.
    static WeaponRefinementJp fromJson(const nlohmann::json& json);
    // The JSON object in key order; throws NotInitializedError for an unset upgrade.
    nlohmann::ordered_json toJson() const;

    Late<std::string> id{"id"};
    Late<std::string> name{"name"};
    LateRequired<WeaponRefinementJpUpgrade> upgrade{"upgrade"};
};

// The passive in all three languages.
struct WeaponRefinement {
    static constexpr std::string_view kTypeName = "WeaponRefinement";
    // Read from its JSON object; values that do not convert stay unset.
    static WeaponRefinement fromJson(const nlohmann::json& json);
    // The JSON object in key order; throws NotInitializedError for an unset language or upgrade.
    nlohmann::ordered_json toJson() const;

    LateRequired<WeaponRefinementEn> en{"en"};
    LateRequired<WeaponRefinementChs> chs{"chs"};
    LateRequired<WeaponRefinementJp> jp{"jp"};
};

// One weapon: the whole content of "assets/weapon/<id>.json".
struct WeaponEntity {
    static constexpr std::string_view kTypeName = "WeaponEntity";
    // A weapon read from its JSON object; extra keys are ignored, missing ones stay unset.
    static WeaponEntity fromJson(const nlohmann::json& json);
    // The weapon's JSON object in key order; throws NotInitializedError for an unset refinement
    // or a refinement missing a language or its texts.
    nlohmann::ordered_json toJson() const;

    Late<std::string> id{"id"};  // weapon id, "15502"
    Late<std::string> eNname{"eNname"};
    Late<std::string> cNname{"cNname"};
    Late<std::string> jAname{"jAname"};
    Late<std::string> imageurl{"imageurl"};
    Late<std::string> type{"type"};  // a WeaponType name, "bow"
    Late<std::int64_t> rarity{"rarity"};
    Late<std::vector<WeaponLeveldata>> leveldata{"leveldata"};
    LateRequired<WeaponRefinement> refinement{"refinement"};
};
