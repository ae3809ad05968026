// The ATK section of the "Basic Panel": the base of character and weapon, the ascension and weapon
// shares, the five artifact pieces and every bonus the pass adds, on plain bars.
#include "core/components/breakdown/basic_attribute_rows.h"
#include "core/game/material_palette.h"
#include "core/state/global_state.h"

namespace breakdown::basic_attribute {

namespace {

BarSpec pointsOf(Value value) {
    return {.kind = BarKind::stat, .value = std::move(value)};
}

}  // namespace

Section atkSection() {
    Section section = sumSection("atk", "ATK", &V::basicatk, &V::bonusatk, &V::totalatk);
    auto& rows = section.rows;
    // The items read the live build, the bars the base the pass set from it.
    rows.push_back(ownRow(
        "level", {key("level")}, material::red.primary, {},
        [](C c) { return static_cast<double>(c.state.getCharacterBaseAtk()); }, NumberForm::whole,
        pointsOf(&V::charbasicatk)));
    rows.push_back(ownRow(
        "weapon", {key("weapon")}, material::blue.primary, {},
        [](C c) { return static_cast<double>(c.state.getWeaponAtk()); }, NumberForm::whole,
        pointsOf(&V::weaponbasicatk)));
    rows.push_back(ownRow(
        "levelpct", {key("level"), text("%("), number(&V::clevelatkpercent), text(")")},
        material::red.primary, [](const V& v) { return v.clevelatkpercent != 0; },
        [](const V& v) { return static_cast<double>(v.basicatk) * v.clevelatkpercent / 100; },
        NumberForm::oneDecimal, kPoints));
    appendTerms(rows, stat_terms::baseAtkTerms(), {"manualbasicatk"}, kPoints);
    // Its bar is drawn in every build, 0 wide for a weapon without ATK %, after the artifact
    // pieces' bars.
    Row weaponPercent = ownRow(
        "weaponpct",
        {key("weapon"), text("%("), number(&V::weaponatkpercent, NumberForm::oneDecimal),
         text(")")},
        material::green.primary, [](const V& v) { return v.weaponatkpercent != 0; },
        &V::weaponpercentatk, NumberForm::oneDecimal, kPoints);
    weaponPercent.bar.when = Condition{};
    weaponPercent.bar.place = BarSpec::Place::after;
    weaponPercent.bar.after = "a5sub";
    rows.push_back(std::move(weaponPercent));

    // Percentages of the live base of character and weapon, without manual base ATK.
    const ArtifactStat atk{
        .value = ArtifactAttr::atk,
        .percent = ArtifactAttr::atkPercent,
        .liveBase =
            [](C c) {
                return static_cast<double>(c.state.getCharacterBaseAtk() + c.state.getWeaponAtk());
            },
        .bar = kPoints};
    appendArtifactRows(rows, atk,
                       {{ArtifactType::flower, sub},
                        {ArtifactType::flower, subPercent, 700},
                        {ArtifactType::plume, mainAlways},
                        {ArtifactType::plume, subPercent, 700}});
    appendArtifactRows(rows, atk, kPercentMainPieces);

    appendTerms(rows, stat_terms::atkTerms(),
                {"pyro2",
                 "tena4p",
                 "nob4p",
                 "gladiator2",
                 "echo2",
                 "vermillion2",
                 "vermillion4",
                 "reminiscence2",
                 "royal4",
                 "prototypecrescent",
                 "deathmatch1",
                 "deathmatch2",
                 "primordialjadewingedspear",
                 "dragonslayer",
                 "bennet",
                 "kujo",
                 "manualatk",
                 "manualatkpercent",
                 "thunderingpulse1",
                 "blackcliff",
                 "jadecutter",
                 "engulfinglightning1",
                 "homa1",
                 "homa2",
                 "paramita",
                 "brokenpines1",
                 "brokenpines2",
                 "pale4",
                 "wolf1",
                 "wolf2",
                 "whiteblind",
                 "unforged",
                 "vortex",
                 "polarstar",
                 "itto",
                 "widsith",
                 "xiangling",
                 "millennialmovement",
                 "glided4",
                 "scarletsands",
                 "evenstar",
                 "keqingc4",
                 "wandererpyro",
                 "reedsea1",
                 "reedsea2",
                 "nymph4",
                 "noelle",
                 "thefirstgreatmagic"},
                kPoints);
    return section;
}

}  // namespace breakdown::basic_attribute
