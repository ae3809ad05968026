// Cyno ("10000071"): under Wolf's Swiftness his attacks turn electro and his string gains a 5-Hit,
// each hit adding a share of Elemental Mastery while Nine Bows is on; his skill card shows the rite
// of his current form and the Duststalker Bolt under Featherfall. He has no burst card, and no
// row has a variant: every elemental hit is electro.
#include "core/components/skill_damage/character_rows.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kCyno = "10000071";

bool swiftness(const V& v) {
    return v.cynowolfswiftnessOn;
}
bool plainForm(const V& v) {
    return !v.cynowolfswiftnessOn;
}
bool swiftnessAndNineBows(const V& v) {
    return v.cynowolfswiftnessOn && v.cynoninebowsOn;
}
bool never(const V&) {
    return false;
}

// A hit of his string: the talent's % of ATK, and 150 % of EM only while both Wolf's Swiftness
// and Nine Bows are on (left out otherwise, not passed as 0).
std::vector<Section> stringHit(double V::*talent) {
    return {atk(talent), em(150, swiftnessAndNineBows)};
}

// One loop in each form. The electro form strikes six times (the 4-Hit twice) and only its 1st
// and 4th strikes take the reaction's bonus; the physical form strikes five times (the 3-Hit
// twice) and none of them does. Each form's hits are present only in that form.
SummedRow loopRow(ElementChoice element) {
    SummedRow row{.label = summedLabel({"Normal Attack Damage", "per loop"}),
                  .element = std::move(element),
                  .attack = AttackKind::normal};
    const std::vector<std::pair<double V::*, bool>> electroForm{
        {&V::natk1hitDMG, false}, {&V::natk2hitDMG, true}, {&V::natk3hitDMG, true},
        {&V::natk4hitDMG, false}, {&V::natk4hitDMG, true}, {&V::natk5hitDMG, true}};
    for (const auto& [talent, ignoresReaction] : electroForm) {
        row.hits.push_back(Hit{.sections = stringHit(talent),
                               .ignoreReaction = ignoresReaction,
                               .present = swiftness});
    }
    for (double V::*talent :
         {&V::natk1hitDMG, &V::natk2hitDMG, &V::natk3hitDMG, &V::natk3hitDMG, &V::natk4hitDMG}) {
        row.hits.push_back(
            Hit{.sections = {atk(talent)}, .ignoreReaction = true, .present = plainForm});
    }
    return row;
}

// "n-Hit Damage" of the string; " ×2" stands in the label while `twice` holds.
SingleHitRow stringRow(std::string translationKey, double V::*talent, ElementChoice element,
                       Condition twice = never) {
    SingleHitRow row;
    row.label = {key(std::move(translationKey)),           text(":("), number(talent), text("%"),
                 onlyWhile(text(" ×2"), std::move(twice)), text(")")};
    row.sections = stringHit(talent);
    row.element = std::move(element);
    row.attack = AttackKind::normal;
    return row;
}

}  // namespace

std::vector<CharacterBlock> cynoBlocks() {
    const ElementChoice form = elementWhile(&V::cynowolfswiftnessOn, "electro", "physical");

    SingleHitRow fiveHit = stringRow("5-Hit Damage", &V::natk5hitDMG, form);
    fiveHit.when = swiftness;
    // The charged attack and the first plunge keep their "Physical" prefix in either form.
    SingleHitRow charged = chargedAttackRow(form);
    charged.label = roundedLabel("Charged Attack Damage", &V::natkChargedAttackDMG);
    charged.label.insert(charged.label.begin(), key("Physical"));
    SingleHitRow plunge = atkHit("Plunge Damage", &V::natkPlungeDMG, form, AttackKind::plunge);
    plunge.label.insert(plunge.label.begin(), key("Physical"));

    Tile normal{.title = {loopRow(form)},
                .children = {
                    stringRow("1-Hit Damage", &V::natk1hitDMG, form),
                    stringRow("2-Hit Damage", &V::natk2hitDMG, form),
                    stringRow("3-Hit Damage", &V::natk3hitDMG, form, plainForm),
                    stringRow("4-Hit Damage", &V::natk4hitDMG, form, swiftness),
                    fiveHit,
                    charged,
                    plunge,
                    atkHit("Low Plunge Damage", &V::natkLPlungeDMG, form, AttackKind::plunge),
                    atkHit("High Plunge Damage", &V::natkHPlungeDMG, form, AttackKind::plunge),
                }};

    SingleHitRow soulfarer = atkHit("Secret Rite: Chasmic Soulfarer DMG",
                                    &V::cynoChasmicSoulfarerDMG, "electro", AttackKind::skill);
    soulfarer.when = plainForm;
    SingleHitRow mortuary =
        atkHit("Mortuary Rite DMG", &V::cynoMortuaryRiteDMG, "electro", AttackKind::skill);
    mortuary.bonuses = {Bonus{valueWhile(&V::cynofeatherfallOn, 35)}};
    mortuary.when = swiftness;
    SingleHitRow bolt = fixedAtkHit("Duststalker Bolt DMG", 100, "electro", AttackKind::skill);
    bolt.sections.push_back(em(250, &V::cynoninebowsOn));
    bolt.when = &V::cynofeatherfallOn;

    return {
        {kCyno, CardSlot::normalAttack, {normal}},
        {kCyno, CardSlot::skill, {soulfarer, mortuary, bolt}},
    };
}

}  // namespace skill_damage
