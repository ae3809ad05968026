// The HP and DEF sections of the "Basic Panel": base, weapon and ascension shares, the five
// artifact pieces and every bonus the pass adds; HP on HP-scale bars, DEF on plain bars. Both come
// from one generator; what tells them apart is data.
#include <array>

#include "core/components/breakdown/basic_attribute_rows.h"
#include "core/game/material_palette.h"
#include "core/state/global_state.h"

namespace breakdown::basic_attribute {

namespace {

// What one base-stat section is made of, in the order its rows stand.
struct BaseStat {
    std::string id;
    std::string headerKey;
    std::int64_t V::*base;  // the base of character and weapon, also the ascension share's base
    double V::*bonus;
    double V::*total;
    BarSpec bar;
    double V::*ascensionPercent;
    double V::*weaponPercent;  // shown in the weapon row's label
    double V::*weaponShare;    // the weapon row's value
    Condition weaponShown;
    BarSpec weaponBar;
    bool weaponBeforeAscension;
    ArtifactStat artifacts;
    std::span<const PieceRow> flowerPlume;  // before the sands, goblet and circlet rows
    stat_terms::Table terms;
    std::span<const std::string_view> termIds;
};

// "<key>%(<percent>)": a share of the base the percentage names.
Label sharedOf(std::string labelKey, double V::*percent) {
    return {key(std::move(labelKey)), text("%("), number(percent), text(")")};
}

Section baseStatSection(const BaseStat& stat) {
    Section section = sumSection(stat.id, stat.headerKey, stat.base, stat.bonus, stat.total);
    auto& rows = section.rows;
    rows.push_back(ownRow("level", {key("level")}, material::red.primary, {}, stat.base,
                          NumberForm::whole, stat.bar));
    // The ascension share: its percentage of the base, shown while the character's level row
    // has one.
    Row ascension = ownRow(
        "levelpct", sharedOf("level", stat.ascensionPercent), material::red.primary,
        [percent = stat.ascensionPercent](const V& v) { return v.*percent != 0; },
        [percent = stat.ascensionPercent, base = stat.base](const V& v) {
            return v.*percent * static_cast<double>(v.*base) / 100;
        },
        NumberForm::oneDecimal, stat.bar);
    Row weapon = ownRow("weaponpct", sharedOf("weapon", stat.weaponPercent), material::blue.primary,
                        stat.weaponShown, stat.weaponShare, NumberForm::oneDecimal, stat.weaponBar);
    if (stat.weaponBeforeAscension) {
        rows.push_back(std::move(weapon));
        rows.push_back(std::move(ascension));
    } else {
        rows.push_back(std::move(ascension));
        rows.push_back(std::move(weapon));
    }
    appendArtifactRows(rows, stat.artifacts, stat.flowerPlume);
    appendArtifactRows(rows, stat.artifacts, kPercentMainPieces);
    appendTerms(rows, stat.terms, stat.termIds, stat.bar);
    return section;
}

// The flower and plume rows; the sands, goblet and circlet ones are the same for both. The HP of
// a flower's main stat is always there; no piece has flat DEF as its main stat.
constexpr std::array<PieceRow, 5> kHpFlowerPlume{{{ArtifactType::flower, sub},
                                                  {ArtifactType::flower, subPercent, 700},
                                                  {ArtifactType::flower, mainAlways},
                                                  {ArtifactType::plume, sub},
                                                  {ArtifactType::plume, subPercent, 700}}};
constexpr std::array<PieceRow, 4> kDefFlowerPlume{{{ArtifactType::flower, sub},
                                                   {ArtifactType::flower, subPercent, 700},
                                                   {ArtifactType::plume, sub},
                                                   {ArtifactType::plume, subPercent, 700}}};

constexpr std::array<std::string_view, 14> kHpTerms{
    "jadecutter",    "homa",          "tenacity2",      "glow2",          "ayatoc2",
    "aquasimulacra", "yelanpartynum", "yelanfourtypes", "yelanc4",        "hydro2",
    "khaj",          "reedsea3",      "dehyac1",        "manualhppercent"};
constexpr std::array<std::string_view, 9> kDefTerms{
    "deathmatch1", "redhorn", "whiteblind",  "husk2",           "husk4",
    "grimheart",   "goroue1", "goroutalent", "manualdefpercent"};

}  // namespace

Section hpSection() {
    // The weapon's bar follows its HP %, the item the HP it gives.
    BarSpec weaponBar = kHp;
    weaponBar.when = [](const V& v) { return v.weaponhppercent != 0; };
    return baseStatSection(
        {.id = "hp",
         .headerKey = "HP",
         .base = &V::basichp,
         .bonus = &V::bonushp,
         .total = &V::totalhp,
         .bar = kHp,
         .ascensionPercent = &V::clevelhppercent,
         .weaponPercent = &V::weaponhppercent,
         .weaponShare = &V::weaponpercenthp,
         .weaponShown = [](const V& v) { return v.weaponpercenthp > 0; },
         .weaponBar = std::move(weaponBar),
         .weaponBeforeAscension = true,
         .artifacts = {.value = ArtifactAttr::hp,
                       .percent = ArtifactAttr::hpPercent,
                       .liveBase =
                           [](C c) { return static_cast<double>(c.state.getCharacterBaseHp()); },
                       .bar = kHp},
         .flowerPlume = kHpFlowerPlume,
         .terms = stat_terms::hpTerms(),
         .termIds = kHpTerms});
}

Section defSection() {
    return baseStatSection(
        {.id = "def",
         .headerKey = "DEF",
         .base = &V::basicdef,
         .bonus = &V::bonusdef,
         .total = &V::totaldef,
         .bar = kPoints,
         .ascensionPercent = &V::cleveldefpercent,
         .weaponPercent = &V::weapondefpercent,
         .weaponShare = &V::weaponpercentdef,
         .weaponShown = [](const V& v) { return v.weaponpercentdef != 0; },
         .weaponBar = kPoints,
         .weaponBeforeAscension = false,
         .artifacts = {.value = ArtifactAttr::def,
                       .percent = ArtifactAttr::defPercent,
                       .liveBase =
                           [](C c) { return static_cast<double>(c.state.getCharacterBaseDef()); },
                       .bar = kPoints},
         .flowerPlume = kDefFlowerPlume,
         .terms = stat_terms::defTerms(),
         .termIds = kDefTerms});
}

}  // namespace breakdown::basic_attribute
