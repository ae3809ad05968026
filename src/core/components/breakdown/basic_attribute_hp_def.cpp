// The HP and DEF sections of the "Basic Panel": base, weapon and ascension shares, the five
// artifact pieces and every bonus the pass adds; HP on HP-scale bars, DEF on plain bars.
#include "core/components/breakdown/basic_attribute_rows.h"
#include "core/game/material_palette.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace breakdown::basic_attribute {

namespace {

using row_values::key;
using row_values::number;
using row_values::text;
using V = Variables;
using C = const EvalContext&;
using enum ArtifactSource;

const BarSpec kHp{.kind = BarKind::hp};
const BarSpec kPoints{.kind = BarKind::stat};

// "<key>%(<percent>)": a share of the base the percentage names.
Label sharedOf(std::string labelKey, double V::*percent) {
    return {key(std::move(labelKey)), text("%("), number(percent), text(")")};
}

// The ascension share: `percent` of `base`, shown while the character's level row has one.
Row ascensionRow(double V::*percent, std::int64_t V::*base, BarSpec bar) {
    return ownRow(
        "levelpct", sharedOf("level", percent), material::red.primary,
        [percent](const V& v) { return v.*percent != 0; },
        [percent, base](const V& v) { return v.*percent * static_cast<double>(v.*base) / 100; },
        NumberForm::oneDecimal, bar);
}

void append(std::vector<Row>& rows, std::vector<Row> more) {
    for (Row& row : more) rows.push_back(std::move(row));
}

}  // namespace

Section hpSection() {
    Section section;
    section.id = "hp";
    section.header = sumHeader("HP", &V::basichp, &V::bonushp, &V::totalhp);
    auto& rows = section.rows;
    rows.push_back(ownRow("level", {key("level")}, material::red.primary, {}, &V::basichp,
                          NumberForm::whole, kHp));
    // The bar follows the weapon's HP %, the item the HP it gives.
    Row weapon = ownRow(
        "weaponpct", sharedOf("weapon", &V::weaponhppercent), material::blue.primary,
        [](const V& v) { return v.weaponpercenthp > 0; }, &V::weaponpercenthp,
        NumberForm::oneDecimal, kHp);
    weapon.bar.when = [](const V& v) { return v.weaponhppercent != 0; };
    rows.push_back(std::move(weapon));
    rows.push_back(ascensionRow(&V::clevelhppercent, &V::basichp, kHp));
    const ArtifactStat hp{
        .value = ArtifactAttr::hp,
        .percent = ArtifactAttr::hpPercent,
        .liveBase = [](C c) { return static_cast<double>(c.state.getCharacterBaseHp()); },
        .bar = kHp};
    append(rows, artifactRows(hp, {{ArtifactType::flower, sub},
                                   {ArtifactType::flower, subPercent, 700},
                                   {ArtifactType::flower, mainAlways},
                                   {ArtifactType::plume, sub},
                                   {ArtifactType::plume, subPercent, 700},
                                   {ArtifactType::sands, mainPercent},
                                   {ArtifactType::sands, subPercent},
                                   {ArtifactType::sands, sub, 700},
                                   {ArtifactType::goblet, mainPercent},
                                   {ArtifactType::goblet, subPercent},
                                   {ArtifactType::goblet, sub, 700},
                                   {ArtifactType::circlet, mainPercent},
                                   {ArtifactType::circlet, subPercent},
                                   {ArtifactType::circlet, sub, 700}}));
    appendTerms(
        rows, stat_terms::hpTerms(),
        {"jadecutter", "homa", "tenacity2", "glow2", "ayatoc2", "aquasimulacra", "yelanpartynum",
         "yelanfourtypes", "yelanc4", "hydro2", "khaj", "reedsea3", "dehyac1", "manualhppercent"},
        kHp);
    return section;
}

Section defSection() {
    Section section;
    section.id = "def";
    section.header = sumHeader("DEF", &V::basicdef, &V::bonusdef, &V::totaldef);
    auto& rows = section.rows;
    rows.push_back(ownRow("level", {key("level")}, material::red.primary, {}, &V::basicdef,
                          NumberForm::whole, kPoints));
    rows.push_back(ascensionRow(&V::cleveldefpercent, &V::basicdef, kPoints));
    rows.push_back(ownRow(
        "weaponpct", sharedOf("weapon", &V::weapondefpercent), material::blue.primary,
        [](const V& v) { return v.weaponpercentdef != 0; }, &V::weaponpercentdef,
        NumberForm::oneDecimal, kPoints));
    // No piece has flat DEF as its main stat.
    const ArtifactStat def{
        .value = ArtifactAttr::def,
        .percent = ArtifactAttr::defPercent,
        .liveBase = [](C c) { return static_cast<double>(c.state.getCharacterBaseDef()); },
        .bar = kPoints};
    append(rows, artifactRows(def, {{ArtifactType::flower, sub},
                                    {ArtifactType::flower, subPercent, 700},
                                    {ArtifactType::plume, sub},
                                    {ArtifactType::plume, subPercent, 700},
                                    {ArtifactType::sands, mainPercent},
                                    {ArtifactType::sands, subPercent},
                                    {ArtifactType::sands, sub, 700},
                                    {ArtifactType::goblet, mainPercent},
                                    {ArtifactType::goblet, subPercent},
                                    {ArtifactType::goblet, sub, 700},
                                    {ArtifactType::circlet, mainPercent},
                                    {ArtifactType::circlet, subPercent},
                                    {ArtifactType::circlet, sub, 700}}));
    appendTerms(rows, stat_terms::defTerms(),
                {"deathmatch1", "redhorn", "whiteblind", "husk2", "husk4", "grimheart", "goroue1",
                 "goroutalent", "manualdefpercent"},
                kPoints);
    return section;
}

}  // namespace breakdown::basic_attribute
