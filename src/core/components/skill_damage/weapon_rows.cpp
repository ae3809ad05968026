// The extra hits of weapon passives, closing the first card: the three values the calculation
// stored for the hit, in grey, labelled with the passive's percentage at the refinement.
#include <cstdint>

#include "core/components/skill_damage/character_rows.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using V = Variables;

// One table entry per hit. It holds no damage values itself, only pointers to the Variables fields
// where they are stored, so the table reads the same for any build.
struct WeaponHit {
    // Used twice in weaponRows: it decides whether the row shows, and also whether the gap after
    // it does.
    Condition shown;
    std::vector<std::string> labelKeys;  // translated one by one, joined with nothing between
    // With 5 and a base of 15 the label reads 20 at refinement 1 and 40 at refinement 5.
    std::int64_t perRefinement;          // the percentage is perRefinement x r + base
    std::int64_t base;
    double V::*nonCrit;
    double V::*expectation;
    double V::*crit;
    double gapAfter;  // 0 for none
};

// The three pointers must stay in the order non-crit, expectation, crit, because that is the order
// of kDamageCaptionKeys under which a damage row's values are captioned.
PrecomputedRow weaponRow(const WeaponHit& hit, Label label) {
    return PrecomputedRow{.label = std::move(label),
                          .values = {hit.nonCrit, hit.expectation, hit.crit},
                          .shades = colours::greyShades,
                          .when = hit.shown};
}

// Joins the translated name pieces, then ":(", the percentage and "%)". With 40 per refinement and
// a base of 120, the number is 160 at refinement 1 and 320 at refinement 5.
Label percentageLabel(const WeaponHit& hit) {
    Label label;
    for (const std::string& labelKey : hit.labelKeys) label.push_back(key(labelKey));
    label.push_back(text(":("));
    // The two numbers are captured by copy because `hit` refers to a table local to weaponRows,
    // which is gone by the time the label is evaluated; capturing the reference would leave it
    // dangling.
    label.push_back(number(
        [per = hit.perRefinement, base = hit.base](const EvalContext& c) {
            return static_cast<double>(per * c.state.weaponRef() + base);
        },
        NumberForm::whole));
    label.push_back(text("%)"));
    return label;
}

}  // namespace

// Puts the harp's row first and then the table's rows in table order, so moving a table entry
// moves its row on screen.
std::vector<Item> weaponRows() {
    // Each row tests its own condition, so the two hits of one weapon show together.
    const std::vector<WeaponHit> hits = {
        {&V::skywardblade2On,
         {"Sky-Piercing Fang additional ATK"},
         5,
         15,
         &V::skywardbladedmgnc,
         &V::skywardbladedmgexp,
         &V::skywardbladedmgc,
         0},
        {&V::skywardspine2On,
         {"Black Wing Vacuum Blade AoE"},
         15,
         25,
         &V::skywardspinedmgnc,
         &V::skywardspinedmgexp,
         &V::skywardspinedmgc,
         0},
        {whenWeapon("12501"),
         {"Vacuum Blade"},
         20,
         60,
         &V::skywardpridedmgnc,
         &V::skywardpridedmgexp,
         &V::skywardpridedmgc,
         0},
        {whenWeapon("14501"),
         {"Skyward Atlas", "Physical DMG"},
         40,
         120,
         &V::skywardatlasdmgnc,
         &V::skywardatlasdmgexp,
         &V::skywardatlasdmgc,
         0},
        {whenWeapon("12411"),
         {"Everfrost Icicle"},
         15,
         65,
         &V::snowtombdmgnc,
         &V::snowtombdmgexp,
         &V::snowtombdmgc,
         5},
        {whenWeapon("12411"),
         {"Everfrost Icicle(Affected by Cryo)"},
         40,
         160,
         &V::snowtombcryodmgnc,
         &V::snowtombcryodmgexp,
         &V::snowtombcryodmgc,
         0},
        {whenWeapon("12412"),
         {"a huge onrush of tuna"},
         25,
         75,
         &V::sealorddmgnc,
         &V::sealorddmgexp,
         &V::sealorddmgc,
         0},
        {whenWeapon("15409"),
         {"The Viridescent Hunt", "DMG"},
         10,
         30,
         &V::theviridescenthuntdmgnc,
         &V::theviridescenthuntdmgexp,
         &V::theviridescenthuntdmgc,
         0},
        {whenWeapon("13409"),
         {"Dragon Spine"},
         15,
         65,
         &V::dragonspinedmgnc,
         &V::dragonspinedmgexp,
         &V::dragonspinedmgc,
         10},
        {whenWeapon("13409"),
         {"Dragon Spine", "Cryo"},
         40,
         160,
         &V::dragonspinecryodmgnc,
         &V::dragonspinecryodmgexp,
         &V::dragonspinecryodmgc,
         0},
        {whenWeapon("13403"),
         {"Crescent Pike"},
         5,
         15,
         &V::crescentpikedmgnc,
         &V::crescentpikedmgexp,
         &V::crescentpikedmgc,
         0},
    };

    // The harp's hit has a fixed percentage.
    const WeaponHit harp{&V::skywardharpOn,   {}, 0, 0, &V::skywardharpdmgnc, &V::skywardharpdmgexp,
                         &V::skywardharpdmgc, 0};
    // The harp's label is passed in ready-made, so its empty labelKeys and its zero perRefinement
    // and base are not read.
    std::vector<Item> items{weaponRow(harp, {key("Echoing Ballad Physical AoE"), text(":(125%)")})};
    for (const WeaponHit& hit : hits) {
        items.emplace_back(std::in_place_type<Row>, (weaponRow(hit, percentageLabel(hit))));
        // The gap takes the row's own condition, so it does not remain when the row is hidden.
        if (hit.gapAfter > 0)
            items.emplace_back(std::in_place_type<Gap>, Gap{hit.gapAfter, hit.shown});
    }
    return items;
}

}  // namespace skill_damage
