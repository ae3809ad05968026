/*
 * Computes the damage of one hit as a flat sum multiplied by a bonus factor, the DEF and
 * resistance factors and a crit factor. The word lookups turn text into enums, and the text
 * overload of calcDMG runs through them into the enum overload, which does the arithmetic.
 * Element, attack kind and weapon passives add to the flat sum or to the crit terms before the
 * stat sections are added. A comparison word raises one input on the way, so that a caller can
 * compare two results. The inputs are results already stored in Variables, so the calculation pass
 * must have run before.
 */
#include "core/formula/damage_formula.h"

#include <algorithm>
#include <type_traits>

#include "core/formula/enemy_factors.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace helper {

namespace {

// Must stay in the order of SectionStat, since both lookups convert between index and enum value
// by a cast. `other` comes last in the enum and has no entry here.
constexpr std::array<std::string_view, 5> kSectionKeys{"allatk", "alldef", "allHP", "allEM", "fix"};

// Weapons whose passive the formula applies itself, by catalog id.
constexpr std::string_view kRedhorn = "12510";
constexpr std::string_view kMoonglow = "14506";
constexpr std::string_view kFoliar = "11512";
constexpr std::string_view kHunter = "15511";
constexpr std::string_view kCatch = "13415";

// The two numbers differ in kind: dmgPercent is in percent and still gets divided by 100, while
// resMultiplier is used as a factor as it is.
struct ElementTerms {
    double dmgPercent;
    double resMultiplier;
};

ElementTerms elementTerms(const Variables& v, ElementType element) {
    switch (element) {
        case ElementType::fire:
            return {v.pyroDMGpercent, v.pyroresmultiplier};
        case ElementType::water:
            return {v.hydroDMGpercent, v.hydroresmultiplier};
        case ElementType::electric:
            return {v.electroDMGpercent, v.electroresmultiplier};
        case ElementType::ice:
            return {v.cryoDMGpercent, v.cryoresmultiplier};
        case ElementType::wind:
            return {v.anemoDMGpercent, v.anemoresmultiplier};
        case ElementType::rock:
            return {v.geoDMGpercent, v.georesmultiplier};
        case ElementType::grass:
            return {v.dendroDMGpercent, v.dendroresmultiplier};
        case ElementType::physical:
            return {v.physicalDMGpercent, v.physicalresmultiplier};
        case ElementType::diy:
            break;
    }
    // Reached for diy. The zero multiplier makes the whole product in calcDMG zero, whatever the
    // flat sum is.
    return {0.0, 0.0};
}

double kindDmgPercent(const Variables& v, AttackKind kind) {
    switch (kind) {
        case AttackKind::normal:
            return v.normalatkDMGpercent;
        case AttackKind::charged:
            return v.chargedatkDMGpercent;
        case AttackKind::plunge:
            return v.plungeatkDMGpercent;
        case AttackKind::skill:
            return v.elementalskillDMGpercent;
        case AttackKind::burst:
            return v.elementalburstDMGpercent;
        case AttackKind::other:
            break;
    }
    return 0.0;
}

// The reaction's flat damage at the Elemental Mastery the comparison word asks for.
double reactionFlat(BonusWord word, double plain, double em100, double em23) {
    // The reaction damage for the raised Elemental Mastery is stored beforehand, so this only
    // picks a value and does not use emPrime.
    if (word == BonusWord::em100) return em100;
    if (word == BonusWord::em23) return em23;
    return plain;
}

}  // namespace

std::string_view sectionStatKey(SectionStat stat) {
    const auto index = static_cast<std::size_t>(stat);
    // The index of `other` is 5, one past the last key, so the bounds check turns it into an empty
    // view.
    return index < kSectionKeys.size() ? kSectionKeys[index] : std::string_view{};
}

SectionStat sectionStatFromKey(std::string_view key) {
    for (std::size_t i = 0; i < kSectionKeys.size(); ++i) {
        if (kSectionKeys[i] == key) return static_cast<SectionStat>(i);
    }
    return SectionStat::other;
}

ElementType damageElementFromWord(std::string_view word) {
    // The key must match exactly, and the first matching row of the table wins.
    for (const ElementTypeInfo& row : kElementTypeInfos) {
        if (row.key == word) return row.value;
    }
    return ElementType::diy;
}

AttackKind attackKindFromWord(std::string_view word) {
    if (word == "normal") return AttackKind::normal;
    if (word == "charged") return AttackKind::charged;
    if (word == "plunge") return AttackKind::plunge;
    if (word == "skill") return AttackKind::skill;
    if (word == "burst") return AttackKind::burst;
    return AttackKind::other;
}

DamageMode damageModeFromWord(std::string_view word) {
    if (word == "exp") return DamageMode::expectation;
    if (word == "c") return DamageMode::crit;
    // "nc" is not tested for; it arrives here like any unknown word.
    return DamageMode::nonCrit;
}

BonusWord bonusWordFromText(std::string_view text) {
    for (std::size_t i = 0; i < kComparisonWords.size(); ++i) {
        // The added 1 skips `none`, which is value 0 of the enum: "atk10" at index 0 becomes 1 and
        // "em23" at index 8 becomes 9.
        if (kComparisonWords[i] == text) return static_cast<BonusWord>(i + 1);
    }
    return BonusWord::none;
}

double calcDMG(const Variables& v, const GlobalState& gs, std::span<const BaseSectionItem> sections,
               std::span<const double> bonuses, ElementType element, AttackKind kind,
               DamageMode mode, const DamageOptions& options) {
    const BonusWord word = bonusWordFromText(options.bonusstring);
    const std::int64_t r = gs.weaponRef();
    const std::string& weapon = gs.weaponSelect();

    // Raised mastery reaches the allEM sections and the Foliar and Hunter passives through this
    // copy; the Variables stay unchanged.
    std::int64_t emPrime = v.totalEM;
    if (word == BonusWord::em100) emPrime += 100;
    if (word == BonusWord::em23) emPrime += 23;

    // Collects everything the later factors multiply, so an amount added here also gains from
    // damage bonuses and crit.
    double flat = 0.0;
    // extraCD counts in both the crit and the expectation value, extraCR only in the expectation.
    double extraCD = options.alonebonusCD;
    double extraCR = options.alonebonusCR;

    // Element extras.
    const ElementTerms terms = elementTerms(v, element);
    switch (element) {
        case ElementType::electric:
            if (!options.ignorereaction) {
                flat += reactionFlat(word, v.aggravateflatDMG, v.aggravateflatDMGem100,
                                     v.aggravateflatDMGem23);
            }
            break;
        case ElementType::grass:
            if (!options.ignorereaction) {
                flat +=
                    reactionFlat(word, v.spreadflatDMG, v.spreadflatDMGem100, v.spreadflatDMGem23);
            }
            break;
        case ElementType::ice:
            // Either flag is enough, and the amount is added once even when both are set.
            if (v.shenheepressOn || v.shenheeholdOn) {
                flat += static_cast<double>(v.shenheatk) *
                        nearestValue(Variables::shenheelvtoratio, v.shenheelv) / 100;
            }
            break;
        case ElementType::wind:
            // 32 percent of the entered attack: 600 gives 192.
            if (v.faruzantalentOn) flat += static_cast<double>(v.faruzanbasicatk * 32) / 100;
            break;
        case ElementType::physical:
            if (v.mikac6On) extraCD += 60;
            break;
        default:
            break;
    }

    // Attack-kind extras.
    const double foliarFlat =
        weapon == kFoliar && v.foliarOn
            ? static_cast<double>(30 * r + 90) / 100 * static_cast<double>(emPrime)
            : 0.0;
    // foliarFlat is worked out ahead of the switch because normal attacks and skills both add it.
    // At refinement 1 it is 120 percent of the mastery, so 200 mastery gives 240.
    switch (kind) {
        case AttackKind::normal:
            // The level's and the party's percentages are added together first and then applied to
            // the defence.
            if (v.yunjinqOn) {
                flat += static_cast<double>(v.yunjindef) *
                        (nearestValue(Variables::yunjinqlvtoratio, v.yunjinqlv) +
                         nearestValue(Variables::yunjinpartynumtoratio, v.yunjinpartynum)) /
                        100;
            }
            // 40 percent of DEF at refinement 1 and 80 at refinement 5; the charged case repeats
            // the same term.
            if (weapon == kRedhorn) flat += v.totaldef * static_cast<double>(10 * r + 30) / 100;
            // The share is 1 percent of HP at refinement 1 and 3 at refinement 5, so 30000 HP adds
            // 300 to 900.
            if (weapon == kMoonglow) flat += v.totalhp * (0.5 + 0.5 * static_cast<double>(r)) / 100;
            if (v.echo4On) {
                // The set's bonus does not land on every hit, so the expectation takes its average
                // share.
                if (mode == DamageMode::crit) flat += v.totalatk * 70 / 100;
                // 35.28 is 50.4 percent of the full 70. With 2000 attack the expectation gains
                // 705.6 and the crit value 1400, while the non-crit value gains nothing.
                if (mode == DamageMode::expectation) flat += v.totalatk * 35.28 / 100;
            }
            flat += foliarFlat;
            break;
        case AttackKind::charged:
            if (weapon == kRedhorn) flat += v.totaldef * static_cast<double>(10 * r + 30) / 100;
            // The passive counts only while its switch is on. At refinement 1 it adds 160 percent
            // of the mastery.
            if (weapon == kHunter && v.hunterOn) {
                flat += static_cast<double>(emPrime * (40 * r + 120)) / 100;
            }
            break;
        case AttackKind::skill:
            flat += foliarFlat;
            break;
        case AttackKind::burst:
            // Adds 6 points of crit rate at refinement 1 and 12 at refinement 5, with no switch to
            // test.
            if (weapon == kCatch) extraCR += 4.5 + 1.5 * static_cast<double>(r);
            break;
        default:
            break;
    }

    // Crit factor.
    double critFactor = 1.0;
    // A crit DMG total of 150 gives a factor of 2.5; non-crit keeps 1.
    if (mode == DamageMode::crit) {
        critFactor = 1 + (v.totalCDpercent + extraCD) / 100;
    } else if (mode == DamageMode::expectation) {
        // The four crit comparison words are applied in this branch alone, so they change the
        // expectation and leave the crit value as it is.
        double cd = v.totalCDpercent + extraCD;
        if (word == BonusWord::cd10) cd += 10;
        if (word == BonusWord::cd78) cd += 7.8;
        double cr = v.totalCRpercent + extraCR;
        if (word == BonusWord::cr10) cr += 10;
        if (word == BonusWord::cr39) cr += 3.9;
        critFactor = buildcalc::expectationFactor(cd, cr);
    }

    // Sections.
    double atkBoost = 0.0;
    // The boost is a share of the base attack, not of the total: 800 base gives 80. It reaches
    // only the allatk sections, not the passives above.
    if (word == BonusWord::atk10) atkBoost = static_cast<double>(v.basicatk * 10) / 100;
    if (word == BonusWord::atk58) atkBoost = static_cast<double>(v.basicatk) * 5.8 / 100;
    // Sections add up, so one hit may scale with several stats. A ratio of 150 on 2000 attack
    // contributes 3000, and an `other` section contributes nothing.
    for (const BaseSectionItem& section : sections) {
        switch (section.stat()) {
            case SectionStat::allatk:
                flat += section.ratio() / 100 * (v.totalatk + atkBoost);
                break;
            case SectionStat::alldef:
                flat += section.ratio() / 100 * v.totaldef;
                break;
            case SectionStat::allHP:
                flat += section.ratio() / 100 * v.totalhp;
                break;
            case SectionStat::allEM:
                flat += section.ratio() / 100 * static_cast<double>(emPrime);
                break;
            case SectionStat::fix:
                // A fixed amount is no percentage, so it is not divided by 100.
                flat += section.ratio();
                break;
            case SectionStat::other:
                break;
        }
    }

    // Damage bonuses add to each other inside one factor instead of multiplying: 40 for the
    // element, 20 for the kind and 10 for all damage give 1.7, and dmg10 makes that 1.8.
    double bonusFactor =
        1 + terms.dmgPercent / 100 + kindDmgPercent(v, kind) / 100 + v.allDMGpercent / 100;
    if (word == BonusWord::dmg10) bonusFactor += 0.1;
    for (const double bonus : bonuses) bonusFactor += bonus / 100;

    const double def = buildcalc::defFactor(
        gs.level(), gs.enemyLevel(), static_cast<double>(v.enemydefreduction), options.ignoreDef);

    // A flat sum of 3000, a bonus factor of 1.7, DEF 0.5, resistance 0.9 and crit 2.5 give 5737.5.
    // The result is not rounded here.
    return flat * bonusFactor * (def * terms.resMultiplier) * critFactor;
}

double calcDMG(const Variables& vars, const GlobalState& gs,
               std::span<const BaseSectionItem> sections, std::span<const double> bonuses,
               std::string_view element, std::string_view kind, std::string_view mode,
               const DamageOptions& options) {
    // The converted enum arguments select the overload above, so this call does not recurse.
    return calcDMG(vars, gs, sections, bonuses, damageElementFromWord(element),
                   attackKindFromWord(kind), damageModeFromWord(mode), options);
}

// A value of 10000 is 200 wide at scale 10 and 100 wide at scale 5.
double barWidth(double value, std::int64_t scale) {
    const double width = value / 50 * static_cast<double>(scale) / 10;
    // NaN and negative values give no bar rather than an invalid width.
    return width > 0 ? width : 0.0;
}

}  // namespace helper
