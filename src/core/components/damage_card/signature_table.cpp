// The signature rows of the 29 supported characters, in the order the card tests them. Values
// are read from the results and flags when the card is built; the card computes no totals.
#include <algorithm>

#include "core/components/damage_card/signature_lines.h"
#include "core/components/skill_damage/rows_common.h"
#include "core/state/variables.h"

namespace damage_card {

namespace {

using namespace skill_damage;
using helper::AttackKind;
using V = Variables;

// The result is a percentage for labels. The hit factors use the same product divided by 100, so a
// multiplier of 120 with k = 1.5 reads 180.0% and scales the hit by 1.8.
double vaporizeTimes(const V& v, double k) {
    return k * v.vaporizemultiplier;
}

// "<key>:(<ratio>%) " or "<key>:(<ratio>%)" followed by "Vaporize:(<k x V>%)".
Label vaporizeLabel(std::string translationKey, Value ratio, double k, std::string afterRatio) {
    // `afterRatio` has to close the bracket opened after the key, and it also decides whether a
    // space stands before "Vaporize".
    return {key(std::move(translationKey)),
            text(":("),
            number(std::move(ratio)),
            text(std::move(afterRatio)),
            key("Vaporize"),
            text(":("),
            number([k](const V& v) { return vaporizeTimes(v, k); }, NumberForm::oneDecimal),
            text("%)")};
}

// A label with the ratios of two sections: "<key>:(<m1>%ATK + <m2><end>".
Label twoRatioLabel(std::string translationKey, Value first, Value second, std::string end) {
    // Only the unit of the first ratio is built in. `end` supplies the second one's percent sign,
    // its unit if wanted, and the closing bracket.
    return {key(std::move(translationKey)), text(":("),
            number(std::move(first)),       text("%ATK + "),
            number(std::move(second)),      text(std::move(end))};
}

// Wraps a row with the default layout: no space before the values and 10 below the row. Rows that
// need other spacing build their SignatureRow directly.
SignatureRow line(Row row) {
    return SignatureRow{.row = std::move(row)};
}

// Works on its own copy of the row and appends, so bonuses the row already has are kept.
SingleHitRow withBonus(SingleHitRow row, Bonus bonus) {
    row.bonuses.push_back(std::move(bonus));
    return row;
}

// One hit of a summed row with a single ATK section. `factor` scales this hit alone, which lets
// one string mix amplified and plain hits; `ignoreReaction` keeps the flat reaction addition off
// it.
Hit atkHitOf(Value ratio, std::vector<Bonus> bonuses = {}, bool ignoreReaction = false,
             Value factor = 1.0) {
    return Hit{.sections = {atk(std::move(ratio))},
               .bonuses = std::move(bonuses),
               .ignoreReaction = ignoreReaction,
               .factor = std::move(factor)};
}

std::vector<SignatureBlock> ganyu() {
    // Both lines sum the same two hits, the arrow and its bloom, and differ only in the factor.
    // The bonus from `amosDMGpercent` is attached to the bloom hit alone.
    const auto hits = [](Value factor) {
        return std::vector<Hit>{
            atkHitOf(&V::ganyuFrostflakeArrowDMG, {}, false, factor),
            atkHitOf(&V::ganyuFrostflakeArrowBloomDMG, {&V::amosDMGpercent}, false, factor)};
    };
    // Must stay in step with the percentage in the label below: a melt multiplier of 120 gives a
    // factor of 1.8 here and "180.0" there.
    const Value meltFactor = [](const V& v) { return 1.5 * v.meltmultiplier / 100; };
    Label meltLabel = {
        key("Frostflake Arrow All"), key("Melt"), text(":("),
        number([](const V& v) { return 1.5 * v.meltmultiplier; }, NumberForm::oneDecimal),
        text("%)")};
    return {{"10000037",
             {line(SummedRow{.label = {key("Frostflake Arrow All"), text(":")},
                             .hits = hits(1.0),
                             .element = "cryo",
                             .attack = AttackKind::charged}),
              line(SummedRow{.label = std::move(meltLabel),
                             .hits = hits(meltFactor),
                             .element = "cryo",
                             .attack = AttackKind::charged})}}};
}

std::vector<SignatureBlock> yoimiya() {
    // One loop of the string: the 1-Hit and 4-Hit strike twice, each under Niwabi Fire-Dance.
    const auto hits = [](bool vaporized) {
        // Seven strikes from five ratios. The positions matter, because the reaction test below
        // goes by index and not by ratio.
        const std::array<double V::*, 7> ratios{&V::natk1hitDMG, &V::natk1hitDMG, &V::natk2hitDMG,
                                                &V::natk3hitDMG, &V::natk4hitDMG, &V::natk4hitDMG,
                                                &V::natk5hitDMG};
        std::vector<Hit> list;
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            // The pointer to member is copied into the lambda below, which outlives this function;
            // a reference to the local array would dangle by the time the card is evaluated.
            const double V::*ratio = ratios[i];
            // Pyro application falls on the first, fourth and seventh hit of a loop.
            const bool applies = i == 0 || i == 3 || i == 6;
            // With `vaporized` set, only the first 1-Hit strike, the 3-Hit and the 5-Hit are
            // amplified; the other four keep a factor of 1. These positions are the 1, 4 and 7 of
            // the "147Type" label.
            const Value factor =
                vaporized && applies
                    ? Value([](const V& v) { return 1.5 * v.vaporizemultiplier / 100; })
                    : Value(1.0);
            // The fire dance bonus multiplies the ratio itself and is not a DMG bonus: a ratio of
            // 60 with a bonus of 150 makes a 90% ATK hit.
            list.push_back(atkHitOf(
                [ratio](const V& v) { return v.*ratio * v.yoimiyaTeikaFireDanceBonus / 100; }, {},
                false, factor));
        }
        return list;
    };
    return {{"10000049",
             {line(SummedRow{.label = summedLabel({"Teika Fire Dance", "per loop"}),
                             .hits = hits(false),
                             .element = "pyro",
                             .attack = AttackKind::normal}),
              line(SummedRow{.label = {key("Teika Fire Dance"), text("/"), key("per loop"),
                                       key("Vaporize"), text(":147Type")},
                             .hits = hits(true),
                             .element = "pyro",
                             .attack = AttackKind::normal})}}};
}

std::vector<SignatureBlock> ayakaToHuTao() {
    SingleHitRow raiden;
    // The total over all stacks, used for the label only: 7 per stack at 60 stacks shows as
    // 420.00%.
    const Value resolve = [](const V& v) {
        return v.raidenResolveBonusInit * static_cast<double>(v.raidenresolvestack);
    };
    raiden.label = {
        key("Musounohitotachi"), text(":("), number(&V::raidenMusounohitotachiDMG), text("%) + "),
        key("Resolve Bonus"),    text(":("), number(resolve, NumberForm::fixedTwo), text("%)")};
    // The label shows two percentages, but the hit uses their sum as one ATK ratio: 700 plus 7 ×
    // 60 is 1120%. The stack term repeats `resolve`, so a change to one must be made in both.
    raiden.sections = {atk([](const V& v) {
        return v.raidenMusounohitotachiDMG +
               v.raidenResolveBonusInit * static_cast<double>(v.raidenresolvestack);
    })};
    raiden.element = "electro";
    raiden.attack = AttackKind::burst;
    // Set on this row's own options, and tied to the flag because the row is built once while the
    // flag can change between cards.
    raiden.options.ignoreDef = valueWhile(&V::raidenc2On, 60);

    // Base ratio plus a share for each stack: 600 with 13 stacks of 120 gives 2160%. The label and
    // the section share this value, so the shown ratio is the one calculated with.
    const Value lightfall = [](const V& v) {
        return v.eulaLightfallSwordBaseDMG +
               v.eulaLightfallSwordPerStackDMG * static_cast<double>(v.eulaglacialstack);
    };
    SingleHitRow eula{.label = roundedLabel("Lightfall Sword", lightfall),
                      .sections = {atk(lightfall)},
                      .bonuses = {valueWhile(&V::eulac4On, 25)},
                      .element = "physical",
                      .attack = AttackKind::burst};

    // The 1.5 must equal the k passed to both labels below, or the shown Vaporize percentage would
    // no longer match the damage.
    const Value vaporize15 = [](const V& v) { return 1.5 * v.vaporizemultiplier / 100; };
    SingleHitRow huTaoCharged{
        .label = vaporizeLabel("Charged Attack Damage", &V::natkChargedAttackDMG, 1.5, "%) "),
        .sections = {atk(&V::natkChargedAttackDMG)},
        .element = "pyro",
        .attack = AttackKind::charged,
        .factor = vaporize15};
    // The choice between the two ratios is made whenever the value is read, so the label and the
    // damage switch together when `lowhpOn` changes.
    const Value soother = [](const V& v) {
        return v.lowhpOn ? v.hutaoSpiritSootherLowHPDMG : v.hutaoSpiritSootherDMG;
    };
    SingleHitRow huTaoBurst{.label = vaporizeLabel("Spirit Soother DMG", soother, 1.5, "%)"),
                            .sections = {atk(soother)},
                            .element = "pyro",
                            .attack = AttackKind::burst,
                            .factor = vaporize15};

    // The first block's charged attack takes its element from the infusion flag at evaluation. Its
    // "×3" is part of the label text, and the row is given no factor of three.
    return {
        {"10000002",
         {line(atkHit("Charged Attack Damage", &V::natkChargedAttackDMG,
                      elementWhile(&V::ayakacryoinfusionOn, "cryo", "physical"),
                      AttackKind::charged, "% ×3)")),
          line(atkHit("Soumetsu(Cutting)", &V::ayakaSoumetsuCuttingDMG, "cryo",
                      AttackKind::burst))}},
        {"10000052", {line(raiden)}},
        {"10000051", {line(eula)}},
        {"10000046", {line(huTaoCharged), line(huTaoBurst)}},
    };
}

std::vector<SignatureBlock> ittoToTartaglia() {
    // The DEF section adds 35% of DEF while its flag is on. The label names the ATK ratio alone,
    // so the damage can exceed what the shown percentage suggests.
    SingleHitRow itto{
        .label = ratioLabel("Arataki Kesagiri Combo Slash", &V::ittoAratakiKesagiriComboSlashDMG),
        .sections = {atk(&V::ittoAratakiKesagiriComboSlashDMG),
                     def(valueWhile(&V::ittobloodlineOn, 35))},
        .element = elementWhile(&V::ittoroyaldescentOn, "geo", "physical"),
        .attack = AttackKind::charged};

    // The 33% HP part is a constant section added to the ATK part, and the label does not mention
    // it.
    SingleHitRow zhongli{.label = ratioLabel("Planet Befall DMG", &V::zhongliPlanetBefallDMG),
                         .sections = {atk(&V::zhongliPlanetBefallDMG), hp(33)},
                         .element = "geo",
                         .attack = AttackKind::burst};

    SingleHitRow sakura = atkHit("Yakan Evocation: Sesshou Sakura DMG", &V::yaeSesshouSakuraDMG,
                                 "electro", AttackKind::skill);
    // Options are set after the row is made, since atkHit is given only the label, ratio, element
    // and attack kind.
    sakura.options.ignoreDef = valueWhile(&V::yaec6On, 60);

    // Two sections add up: the ATK ratio and an HP ratio that grows with the stacks. With 0.5 per
    // stack, four stacks add 2% of HP and zero stacks add nothing.
    SingleHitRow ayato{.label = ratioLabel("Shunsuiken 1-Hit Damage", &V::ayatoShunsuiken1hitDMG),
                       .sections = {atk(&V::ayatoShunsuiken1hitDMG), hp([](const V& v) {
                                        return v.ayatoNamisenDMGBonus *
                                               static_cast<double>(v.ayatonamisenstack);
                                    })},
                       .bonuses = {valueWhile(&V::ayatoc1On, 40)},
                       .element = "hydro",
                       .attack = AttackKind::normal};

    // Builds a vaporized single hit. One `k` feeds both label and factor, so they cannot drift
    // apart. `onHp` picks the scaling stat and the element together: HP means hydro, ATK means
    // pyro. The callers pass 2 for hydro hits and 1.5 for the pyro one.
    const auto vaporized = [](std::string labelKey, double V::*ratio, double k,
                              std::string afterRatio, bool onHp, AttackKind attack) {
        return SingleHitRow{
            .label = vaporizeLabel(std::move(labelKey), ratio, k, std::move(afterRatio)),
            .sections = {onHp ? hp(ratio) : atk(ratio)},
            .element = onHp ? "hydro" : "pyro",
            .attack = attack,
            .factor = Value([k](const V& v) { return k * v.vaporizemultiplier / 100; })};
    };
    // `onHp` is false because this hit scales with ATK, which leaves it marked pyro until the next
    // statement.
    SingleHitRow tartaglia =
        vaporized("Havoc:Obliteration Melee Damage", &V::tartagliaHavocObliterationMeleeDMG, 2,
                  "%) ", false, AttackKind::burst);
    // Needed because the helper ties ATK scaling to pyro. Without this line the hit would be
    // evaluated with the wrong element and its strip would take that element's colours.
    tartaglia.element = "hydro";

    // Where a label here ends in "× 3", as for Exquisite Throw, the row still has one section and
    // no factor, so the values are those of one hit.
    return {
        {"10000057", {line(itto)}},
        {"10000026",
         {line(atkHit("High Plunge Damage", &V::natkHPlungeDMG,
                      elementWhile(&V::xiaobaneofallevilOn, "anemo", "physical"),
                      AttackKind::plunge)),
          line(SingleHitRow{.label = roundedLabel("Lemniscatic Wind Cycling DMG",
                                                  &V::xiaoLemniscaticWindCyclingDMG),
                            .sections = {atk(&V::xiaoLemniscaticWindCyclingDMG)},
                            .element = "anemo",
                            .attack = AttackKind::skill})}},
        {"10000030", {line(zhongli)}},
        {"10000058",
         {line(sakura), line(atkHit("Tenko Thunderbolt DMG", &V::yaeTenkoThunderboltDMG, "electro",
                                    AttackKind::burst))}},
        {"10000066", {line(ayato)}},
        {"10000025",
         {line(atkHit("Guhua Sword:Raincutter rain sword Damage", &V::xingqiuRaincutterDMG, "hydro",
                      AttackKind::burst))}},
        {"10000023",
         {line(vaporized("Pyronado Damage", &V::xianglingPyronadoDMG, 1.5, "%) ", false,
                         AttackKind::burst))}},
        {"10000060",
         {line(vaporized("Lingering Lifeline Damage", &V::yelanLingeringLifelineDMG, 2, "%)", true,
                         AttackKind::skill)),
          line(SingleHitRow{
              .label = ratioLabel("Exquisite Throw Damage", &V::yelanExquisiteThrowDMG, "% × 3)"),
              .sections = {hp(&V::yelanExquisiteThrowDMG)},
              .element = "hydro",
              .attack = AttackKind::burst})}},
        {"10000033", {line(tartaglia)}},
    };
}

std::vector<SignatureBlock> kokomiToNahida() {
    // The HP section counts only while the ascension flag is on, and healing bonus feeds into it
    // at 0.15 per point: a base of 12 with 60 healing bonus gives 12 + 9 = 21% of HP. With the
    // flag off the section is 0.
    SingleHitRow kokomi{
        .label = ratioLabel("Charged Attack Damage", &V::natkChargedAttackDMG),
        .sections = {atk(&V::natkChargedAttackDMG), hp([](const V& v) {
                         return v.kokominereidsascensionOn
                                    ? v.kokomiNereidsAscensionChargedAttackDMGBonus +
                                          0.15 * v.healingbonuspercent
                                    : 0.0;
                     })},
        .element = "hydro",
        .attack = AttackKind::charged};
    // The bar has the width of a non-crit box whatever the healing is; the amount itself is
    // readable only in the label.
    SignatureRow kurage{
        .row =
            StatBarRow{.label = {key("Bake Kurage Regeneration"), text(":("),
                                 number(&V::kokomiKurageHealing, NumberForm::fixedOne), text(")")},
                       .value = kStripBaseWidth,
                       .colour = colours::greenAccent400},
        .barHeight = 10};

    SingleHitRow tighnari = atkHit("Clusterbloom Arrow DMG", &V::tighnariClusterbloomArrowDMG,
                                   "dendro", AttackKind::charged, "%) ×4");
    // Extra crit rate for this row alone, counted while the flag is on.
    tighnari.options.alonebonusCR = valueWhile(&V::tighnaric1On, 15);

    // Cyno's string: six hits in Pactsworn Pathclearer, five outside it; the flat Aggravate
    // addition falls on the hits that apply electro.
    const ElementChoice cynoElement = elementWhile(&V::cynowolfswiftnessOn, "electro", "physical");
    // The two conditions are exact opposites, so one string's hits are present and the other's are
    // not. Both strings sit in one list because the table is built once, while the flag may change
    // afterwards.
    const Condition wolf = &V::cynowolfswiftnessOn;
    const Condition human = [](const V& v) { return !v.cynowolfswiftnessOn; };
    std::vector<Hit> cynoHits;
    // Each pair is a ratio and its `ignoreReaction` value. The false entries, the 1-Hit and the
    // first of the two 4-Hit strikes, are the ones that take the flat addition.
    const std::array<std::pair<double V::*, bool>, 6> wolfHits{{{&V::natk1hitDMG, false},
                                                                {&V::natk2hitDMG, true},
                                                                {&V::natk3hitDMG, true},
                                                                {&V::natk4hitDMG, false},
                                                                {&V::natk4hitDMG, true},
                                                                {&V::natk5hitDMG, true}}};
    // Each hit of this form also carries an Elemental Mastery section of 150, tied to
    // `cynoninebowsOn`.
    for (const auto& [ratio, ignore] : wolfHits) {
        cynoHits.push_back(Hit{.sections = {atk(ratio), em(150, &V::cynoninebowsOn)},
                               .ignoreReaction = ignore,
                               .present = wolf});
    }
    // The 3-Hit strikes twice here, which makes five hits from four ratios. The row is physical in
    // this form, so all five ignore the reaction.
    for (double V::*ratio :
         {&V::natk1hitDMG, &V::natk2hitDMG, &V::natk3hitDMG, &V::natk3hitDMG, &V::natk4hitDMG}) {
        cynoHits.push_back(Hit{.sections = {atk(ratio)}, .ignoreReaction = true, .present = human});
    }

    // A finished result read from the variables. The rows below only display it and derive the
    // crit figures from it.
    const Value bloom = &V::bountifulcoreDMG;
    // Both blocks of this character copy this label, so it must not be moved into the first. The
    // shown percentage is four times the multiplier: 2 reads as "8.0%".
    const Label nilouLabel = {
        key("Bountiful Cores Bloom"),
        text(":("),
        number([](const V& v) { return 4 * v.bountifulcoremultiplier; }, NumberForm::fixedOne),
        text("%) "),
        key("DMG"),
        text(":"),
        number(bloom, NumberForm::oneDecimal)};
    // Opposite conditions on the same flag, so the card shows one of the two bloom blocks and
    // never both.
    const Condition c2Bloom = [](const V& v) { return v.nahidaconstellation2On2; };
    const Condition noC2Bloom = [](const V& v) { return !v.nahidaconstellation2On2; };

    // Above 200 Elemental Mastery, Awakening Elucidated raises the DMG bonus and crit rate.
    SingleHitRow nahida{
        .label = {key("Tri-Karma Purification DMG")},
        .sections = {atk(&V::nahidaTriKarmaPurificationATKDMG),
                     em(&V::nahidaTriKarmaPurificationEMDMG)},
        .bonuses = {Bonus(
                        [](const V& v) {
                            // The else branch stands for a count of 2, since the condition below
                            // lets only 1 and 2 through.
                            return v.nahidapyronum == 1 ? v.nahidaIllusoryHeart1PyroDMGBonus
                                                        : v.nahidaIllusoryHeart2PyroDMGBonus;
                        },
                        [](const V& v) {
                            // A count of 0, or one above 2, gives no bonus even with the passive
                            // on.
                            return v.nahidaillusoryheartOn &&
                                   (v.nahidapyronum == 1 || v.nahidapyronum == 2);
                        }),
                    Bonus(
                        [](const V& v) {
                            // 0.1 per point above 200, capped at 80: 800 Elemental Mastery gives
                            // 60, and the cap is reached at 1000. The condition that follows keeps
                            // the term from turning negative below 200.
                            return std::min((static_cast<double>(v.totalEM) - 200) * 0.1, 80.0);
                        },
                        [](const V& v) { return v.totalEM > 200; })},
        .element = "dendro",
        .attack = AttackKind::skill};
    // 0.03 per point above 200, capped at 24: 800 Elemental Mastery gives 18, and the cap is
    // reached at 1000. This option has no separate condition, so the function returns 0 itself at
    // 200 or less.
    nahida.options.alonebonusCR = [](const V& v) {
        return v.totalEM > 200 ? std::min((static_cast<double>(v.totalEM) - 200) * 0.03, 24.0)
                               : 0.0;
    };

    // The plain bloom bar is 800 wide, the same as the crit box of the critting variant, whose B,
    // 1.2 B and 2 B become 400, 480 and 800. The dereferenced `elementShades` result requires
    // "dendro" to stay in the colour table.
    return {
        {"10000054", {line(kokomi), kurage}},
        {"10000069", {line(tighnari)}},
        {"10000071",
         {line(SummedRow{.label = summedLabel({"Normal Attack Damage", "per loop"}),
                         .hits = std::move(cynoHits),
                         .element = cynoElement,
                         .attack = AttackKind::normal})}},
        {"10000070",
         {SignatureRow{.row = StatBarRow{.label = nilouLabel,
                                         .value = 2 * kStripBaseWidth,
                                         .colour = colours::green500},
                       .barHeight = 10}},
         noC2Bloom},
        // With the bloom cores critting, the bloom damage B shows as B, 1.2 B and 2 B.
        {"10000070",
         {SignatureRow{
             .row = PrecomputedRow{.label = nilouLabel,
                                   .values = {bloom,
                                              [](const V& v) { return 1.2 * v.bountifulcoreDMG; },
                                              [](const V& v) { return 2 * v.bountifulcoreDMG; }},
                                   .shades = *elementShades("dendro")},
             .gapBeforeValues = 10,
             .gapAfter = 0}},
         c2Bloom},
        {"10000073", {line(nahida)}},
    };
}

std::vector<SignatureBlock> keqingToNoelle() {
    // The opening hit, and the closing one added after the loop, keep the default `ignoreReaction`
    // of false, so the reaction falls on hits 1, 4, 7 and 10.
    std::vector<Hit> starward{atkHitOf(&V::keqingStarwardSwordFirstAttackDMG)};
    // `i` counts from 0, so the indices 2 and 5 in the test are slashes 3 and 6.
    for (int i = 0; i < 8; ++i) {
        // Electro lands on the consecutive slashes 3 and 6 (hits 4 and 7 of the ten).
        starward.push_back(
            atkHitOf(&V::keqingStarwardSwordConsecutiveSlashDMG, {}, i != 2 && i != 5));
    }
    starward.push_back(atkHitOf(&V::keqingStarwardSwordLastAttackDMG));

    // The skill's figure multiplies the normal attack ratio: 70 with 150 gives a 105% ATK hit. The
    // label shows only the multiplier, followed by the name of the hit it applies to.
    SingleHitRow kuugo{
        .label = {key("Kuugo: Fushoudan 1-Hit DMG"), text(":("),
                  number(&V::wandererKuugoFushoudanDMG), text("%"), key("1-Hit Damage"), text(")")},
        .sections = {atk(
            [](const V& v) { return v.natk1hitDMG * v.wandererKuugoFushoudanDMG / 100; })},
        .element = "anemo",
        .attack = AttackKind::normal};

    // The label and the sections read the same two variables, so the ATK and Elemental Mastery
    // ratios shown are those summed in the damage.
    SingleHitRow rush{
        .label = twoRatioLabel("Universality: An Elaboration on Form Rush DMG",
                               &V::alhaithamRushATKDMG, &V::alhaithamRushEMDMG, "%EM)"),
        .sections = {atk(&V::alhaithamRushATKDMG), em(&V::alhaithamRushEMDMG)},
        .element = "dendro",
        .attack = AttackKind::skill};
    // The DMG bonus is 0.1 per point of Elemental Mastery, counted from zero and capped at 100:
    // 600 gives 60, and the cap is reached at 1000. It has no condition, as it can never be
    // negative for a mastery of zero or more.
    SingleHitRow particular{
        .label = twoRatioLabel("Particular Field: Fetters of Phenomena Single Instance DMG",
                               &V::alhaithamParticularFieldATKDMG,
                               &V::alhaithamParticularFieldEMDMG, "%)"),
        .sections = {atk(&V::alhaithamParticularFieldATKDMG),
                     em(&V::alhaithamParticularFieldEMDMG)},
        .bonuses = {Bonus(
            [](const V& v) { return std::min(static_cast<double>(v.totalEM) * 0.1, 100.0); })},
        .element = "dendro",
        .attack = AttackKind::burst};

    SingleHitRow kyougen =
        atkHit("Kyougen: Five Ceremonial Plays DMG", &V::wandererKyougenFiveCeremonialPlaysDMG,
               "anemo", AttackKind::burst, "% ×5)");
    // Assigning replaces the whole bonus list, which holds just this entry afterwards. Each stack
    // is worth 4, so three stacks give 12 while the flag is on.
    kyougen.bonuses = {Bonus([](const V& v) { return 4 * static_cast<double>(v.wandererc2stack); },
                             &V::wandererc2On)};

    // The constellation's 3.6% HP is a section of its own, added to the skill's HP ratio: 1.5
    // becomes 5.1 in total. The label keeps showing the 1.5.
    SingleHitRow field{.label = twoRatioLabel("Molten Inferno:Field DMG", &V::dehyaFieldATKDMG,
                                              &V::dehyaFieldHPBonus, "%HP)"),
                       .sections = {atk(&V::dehyaFieldATKDMG), hp(&V::dehyaFieldHPBonus),
                                    hp(valueWhile(&V::dehyac1On, 3.6))},
                       .bonuses = {valueWhile(&V::dehyac2On, 50)},
                       .element = "pyro",
                       .attack = AttackKind::skill};
    // Same layout as the field row, with 6% HP as the extra section and no DMG bonus.
    SingleHitRow fist{
        .label =
            twoRatioLabel("The Lioness' Bite: Flame-Mane's Fist DMG", &V::dehyaFlameManesFistATKDMG,
                          &V::dehyaFlameManesFistHPBonus, "%HP)"),
        .sections = {atk(&V::dehyaFlameManesFistATKDMG), hp(&V::dehyaFlameManesFistHPBonus),
                     hp(valueWhile(&V::dehyac1On, 6))},
        .element = "pyro",
        .attack = AttackKind::burst};
    fist.options.alonebonusCR = valueWhile(&V::dehyac6On, 10);
    // Crit damage grows by 15 per stack, so four stacks give 60. With the flag off it is 0 even if
    // a stack count is still set.
    fist.options.alonebonusCD = [](const V& v) {
        return v.dehyac6On ? 15 * static_cast<double>(v.dehyac6stack) : 0.0;
    };

    // The "+8%HP" text and the 8% HP section hang on the same flag, so they appear together; a
    // change to the number has to be made in both.
    SingleHitRow spiritvein{
        .label = {key("Spiritvein DMG"), text(":("), number(&V::baizhuSpiritveinDMG), text("%"),
                  onlyWhile(text("+8%HP"), &V::baizhuc6On), text(")")},
        .sections = {atk(&V::baizhuSpiritveinDMG), hp(valueWhile(&V::baizhuc6On, 8))},
        .element = "dendro",
        .attack = AttackKind::burst};
    // The flat part is added before the bonuses apply, and the two healing bonuses are summed, not
    // multiplied: 2% of 40000 HP plus 200 is 1000, and bonuses of 20 and 10 raise it to 1300.
    const Value shieldHealing = [](const V& v) {
        return (v.baizhuSeamlessShieldHealing * v.totalhp / 100 +
                v.baizhuSeamlessShieldHealingFix) *
               (1 + v.healingbonuspercent / 100 + v.incominghealingpercent / 100);
    };
    // As with the other healing bar, the width is constant and only the label carries the amount.
    // This bar is 20 high and leaves no space below it.
    SignatureRow seamless{
        .row = StatBarRow{.label = {key("Seamless Shield Healing"), text(":"),
                                    number(shieldHealing, NumberForm::fixedTwo), text("("),
                                    number(&V::baizhuSeamlessShieldHealing), text("%HP+"),
                                    number(&V::baizhuSeamlessShieldHealingFix), text(")")},
                          .value = kStripBaseWidth,
                          .colour = colours::greenAccent400},
        .barHeight = 20,
        .gapAfter = 0};

    // 60 plus 20 for each counted pyro character: two give 100. The flag is tested inside, so both
    // rows that use it can take it as a plain value.
    const Value ovation = [](const V& v) {
        return v.lyneyconclusiveovationOn ? 60 + 20 * static_cast<double>(v.lyneypyronum) : 0.0;
    };

    // Shared by the 4-Hit row and the loop row, so both change element with the same flag.
    const ElementChoice sweeping = elementWhile(&V::noellesweepingtimeOn, "geo", "physical");
    SummedRow noelleLoop{.label = summedLabel({"Normal Attack Damage", "per loop"}),
                         .hits = {atkHitOf(&V::natk1hitDMG), atkHitOf(&V::natk2hitDMG),
                                  atkHitOf(&V::natk3hitDMG), atkHitOf(&V::natk4hitDMG)},
                         .element = sweeping,
                         .attack = AttackKind::normal};

    // The id 10000075 has two blocks here, and its two lines appear in this order although another
    // character's block lies between them. Each Gap adds its own height to the space the row above
    // already leaves. Of the two rows of 10000003, only Gale Blade receives the constellation
    // bonus.
    return {
        {"10000042",
         {line(atkHit("Stellar Restoration Slashing DMG", &V::keqingStellarRestorationSlashingDMG,
                      "electro", AttackKind::skill)),
          line(SummedRow{.label = {key("Starward Sword whole DMG"), text(":")},
                         .hits = std::move(starward),
                         .element = "electro",
                         .attack = AttackKind::burst})}},
        {"10000031",
         {line(atkHit("Oz’s ATK DMG", &V::fischlOzATKDMG, "electro", AttackKind::skill))}},
        {"10000075", {line(kuugo)}},
        {"10000078", {line(rush), Gap{}, line(particular)}},
        {"10000075", {line(kyougen)}},
        {"10000079", {line(field), Gap{}, line(fist)}},
        {"10000082", {line(spiritvein), seamless}},
        {"10000003",
         {line(withBonus(atkHit("Gale Blade DMG", &V::jeanGaleBladeDMG, "anemo", AttackKind::skill),
                         valueWhile(&V::jeanc1On, 40))),
          line(atkHit("Dandelion Breeze Burst DMG", &V::jeanDandelionBreezeBurstDMG, "anemo",
                      AttackKind::burst))}},
        {"10000084",
         {line(withBonus(
              atkHit("Prop Arrow DMG", &V::lyneyPropArrowDMG, "pyro", AttackKind::charged),
              ovation)),
          line(withBonus(atkHit("Explosive Firework DMG", &V::lyneyExplosiveFireworkDMG, "pyro",
                                AttackKind::burst),
                         ovation))}},
        {"10000034",
         {line(atkHit("4-Hit Damage", &V::natk4hitDMG, sweeping, AttackKind::normal)),
          line(noelleLoop)}},
    };
}

std::vector<SignatureBlock> allBlocks() {
    std::vector<SignatureBlock> blocks;
    // The order of this list sets the order of the table. A new group function needs the same
    // signature to fit in it, and has no effect until it is listed here.
    for (auto part :
         {ganyu, yoimiya, ayakaToHuTao, ittoToTartaglia, kokomiToNahida, keqingToNoelle}) {
        // The vector returned by `part()` lives until the loop ends, so its blocks can be moved
        // out instead of copied.
        for (SignatureBlock& block : part()) blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace

const std::vector<SignatureBlock>& signatureBlocks() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. For that reason the entries must hold pointers to members or functions of the
    // variables: a number read while building would stay frozen at its first value.
    static const std::vector<SignatureBlock> blocks = allBlocks();
    return blocks;
}

}  // namespace damage_card
