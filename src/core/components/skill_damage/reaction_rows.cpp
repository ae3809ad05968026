// The fourth card: the transformative reactions of the build. Each shows as a label, a coloured
// value line and a bar; the reactions that can crit while Nahida's second constellation counts
// show as damage rows instead.
#include <optional>
#include <tuple>

#include "core/components/skill_damage/character_rows.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using V = Variables;

constexpr const char* kNilou = "10000070";

// One line of the reaction table, filled by position, so the order of the fields matters. Values
// are named by pointers to members and read when the row is evaluated, which lets the descriptions
// be built without any Variables.
struct Reaction {
    const char* labelKey;
    double V::*multiplier;
    // Scales the multiplier in the label only; the damage member is shown without it.
    double coefficient;
    double V::*damage;
    Colour colour;
    std::optional<Shades> critShades;  // set when the reaction can crit
    double gapAfter;                   // 0 for none
    Condition shown;
    // Closes the bracket that reactionLabel opens, so a replacement must bring its own ")".
    std::string labelEnd = "%)";
    std::string valueSuffix{};
};

// The label shows multiplier times coefficient: 150 with a coefficient of 4 reads as 600 percent.
// The lambda copies both, because the label outlives the Reaction it is made from.
Label reactionLabel(const Reaction& reaction) {
    return {
        key(reaction.labelKey), text(":("),
        number([m = reaction.multiplier, c = reaction.coefficient](const V& v) { return v.*m * c; },
               NumberForm::fixedOne),
        text(reaction.labelEnd)};
}

// Label, "DMG:" and the value, and a bar of damage / 50 regardless of the display scale.
ValueLineRow plainRow(Label label, Label caption, double V::*damage, Colour colour,
                      std::string suffix, Condition shown) {
    return ValueLineRow{
        .label = std::move(label),
        .valueText = ValueText{std::move(caption), damage, colour, std::move(suffix)},
        .bar = Bar{damage, BarRule::perFifty, colour},
        .when = std::move(shown),
    };
}

Label dmgCaption() {
    return {key("DMG"), text(":")};
}

// Adds one reaction. One that can crit gets two rows with opposite conditions, a plain one and a
// damage one, so at most one of them shows. Both stay in the list, and switching between them
// leaves the item indexes, and with them the keys, unchanged.
void appendReaction(std::vector<Item>& items, const Reaction& reaction) {
    // A copy for the lambdas to capture: the items are returned from reactionRows, while the
    // Reaction is gone by then.
    const Condition shown = reaction.shown;
    if (reaction.critShades) {
        double V::*const damage = reaction.damage;
        items.emplace_back(
            std::in_place_type<Row>,
            (plainRow(reactionLabel(reaction), dmgCaption(), reaction.damage, reaction.colour,
                      reaction.valueSuffix, [shown](const EvalContext& c) {
                          return !c.vars.nahidaconstellation2On2 && shown(c);
                      })));
        // Non-crit, expectation and crit are 1, 1.2 and 2 times the damage: 1000 shows as 1000,
        // 1200 and 2000. These bars follow the display scale, unlike the fixed damage / 50 of the
        // plain row. The reaction's colour and valueSuffix are not used in this form.
        items.emplace_back(
            std::in_place_type<Row>,
            (PrecomputedRow{.label = reactionLabel(reaction),
                            .values = {damage, [damage](const V& v) { return 1.2 * (v.*damage); },
                                       [damage](const V& v) { return 2 * (v.*damage); }},
                            .shades = *reaction.critShades,
                            .when = [shown](const EvalContext& c) {
                                return c.vars.nahidaconstellation2On2 && shown(c);
                            }}));
    } else {
        items.emplace_back(std::in_place_type<Row>,
                           (plainRow(reactionLabel(reaction), dmgCaption(), reaction.damage,
                                     reaction.colour, reaction.valueSuffix, shown)));
    }
    // The gap shares the reaction's condition but not the crit switch, so it follows whichever of
    // the two rows shows and vanishes with the reaction.
    if (reaction.gapAfter > 0)
        items.emplace_back(std::in_place_type<Gap>, Gap{reaction.gapAfter, shown});
}

}  // namespace

// Builds the card from top to bottom. Foam and Swirl are written out by hand because their labels
// do not fit reactionLabel; the rest goes through appendReaction.
std::vector<Item> reactionRows() {
    std::vector<Item> items;

    // The foam's label names the set's HP cap instead of a multiplier.
    items.emplace_back(std::in_place_type<Row>,
                       (plainRow({key("Sea-Dyed Foam"), text(":(30000HP)")}, dmgCaption(),
                                 &V::seadyedfoamDMG, colours::grey400, "", &V::oceanhued4On)));
    items.emplace_back(std::in_place_type<Gap>, Gap{10, &V::oceanhued4On});

    // Display order. A reaction with shades can turn into a damage row; one with std::nullopt
    // stays a plain line whatever the crit switch says.
    const std::vector<Reaction> beforeSwirl = {
        {"Superconduct",
         &V::superconductmultiplier,
         1,
         &V::superconductDMG,
         colours::lightBlue400,
         std::nullopt,
         10,
         {}},
        {"Overloaded",
         &V::overloadedmultiplier,
         4,
         &V::overloadedDMG,
         colours::red400,
         std::nullopt,
         10,
         {}},
        {"Bloom",
         &V::bloommultiplier,
         4,
         &V::bloomDMG,
         colours::green500,
         colours::greenShades,
         10,
         {}},
        {"Bountiful Cores Bloom", &V::bountifulcoremultiplier, 4, &V::bountifulcoreDMG,
         colours::green500, colours::greenShades, 10, whenCharacter(kNilou)},
        {"Hyperbloom",
         &V::hyperbloommultiplier,
         6,
         &V::hyperbloomDMG,
         colours::green500,
         colours::greenShades,
         10,
         {}},
        {"Burgeon",
         &V::burgeonmultiplier,
         6,
         &V::burgeonDMG,
         colours::green500,
         colours::greenShades,
         10,
         {}},
        // Electro-Charged strikes twice; the value and bar show one strike.
        {"Electro-Charged",
         &V::electrochargedmultiplier,
         2.4,
         &V::electrochargedDMG,
         colours::purple400,
         std::nullopt,
         10,
         {},
         "% × 2)",
         " × 2"},
        {"Shattered",
         &V::shatteredmultiplier,
         1,
         &V::shatteredDMG,
         colours::grey400,
         std::nullopt,
         10,
         {}},
    };
    for (const Reaction& reaction : beforeSwirl) appendReaction(items, reaction);

    // Swirl: the multiplier alone, then one value line per element it spreads.
    items.emplace_back(
        std::in_place_type<Row>,
        (ValueLineRow{.label = {key("Swirl"), text(":("),
                                number(&V::swirlmultiplier, NumberForm::fixedOne), text("%)")}}));
    // The last number is the gap below the line: 5 keeps the four elements together, 10 sets the
    // group off from Burning.
    const std::vector<std::tuple<const char*, double V::*, Colour, double>> swirls = {
        {"DMG on Cryo", &V::swirlcryoDMG, colours::lightBlue400, 5},
        {"DMG on Pyro", &V::swirlpyroDMG, colours::red400, 5},
        {"DMG on Hydro", &V::swirlhydroDMG, colours::blue400, 5},
        {"DMG on Electro", &V::swirlelectroDMG, colours::purple400, 10},
    };
    // These lines have an empty label and no condition, since the Swirl line above serves as their
    // heading.
    for (const auto& [labelKey, damage, colour, gap] : swirls) {
        items.emplace_back(std::in_place_type<Row>,
                           (plainRow({}, {key(labelKey), text(":")}, damage, colour, "", {})));
        items.emplace_back(std::in_place_type<Gap>, Gap{gap});
    }

    // Last on the card, hence a gap of 0, which adds no Gap item. With a coefficient of 0.5, a
    // multiplier of 150 is labelled as 75 percent.
    appendReaction(items, {"Burning",
                           &V::burningmultiplier,
                           0.5,
                           &V::burningDMG,
                           colours::red500,
                           colours::redShades,
                           0,
                           {}});
    return items;
}

}  // namespace skill_damage
