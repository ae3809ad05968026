// The row interpreter on hand-made row descriptions, against a build of its own: values from the
// damage formula, texts, colours, bar widths, variants, conditions and keys.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/components/skill_damage/interpreter.h"
#include "core/formula/damage_formula.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"

namespace {

using namespace skill_damage;
using helper::AttackKind;
using helper::BaseSectionItem;
using V = Variables;

// Checks that row descriptions are evaluated into the right labels, damage values, colours, bars
// and keys. The fixture holds one build; each test describes rows, evaluates them through
// context(), and compares the outcome with fixed texts or with formula(), which calls the damage
// formula directly. Conditions, variants and elements are settled when a row is evaluated, so
// several tests change the build or a captured flag and evaluate the same description again. The
// order of kModes matters: index m here must name the same mode as index m in the evaluated
// values, texts and bar widths.
constexpr std::array<std::string_view, 3> kModes{"nc", "exp", "c"};

// A build with round numbers: ATK 2000, HP 30000, DEF 800, EM 100, crit 60 / 120, resistance
// multipliers 0.9, a cryo and a normal-attack bonus, character and enemy level 90.
class RowInterpreter : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture object for each test and calls this first, so a test may
    // change v or gs freely without affecting the next one.
    void SetUp() override {
        v.totalatk = 2000;
        v.totalhp = 30000;
        v.totaldef = 800;
        v.totalEM = 100;
        v.totalCRpercent = 60;
        v.totalCDpercent = 120;
        v.cryoDMGpercent = 46.6;
        v.normalatkDMGpercent = 20;
        // Gives electro hits a flat addition. The summed-row test needs it above zero, because it
        // expects a hit that ignores reactions to come out lower than the same hit with them.
        v.aggravateflatDMG = 1500;
        // Walks over pointers to members, so one assignment covers all eight resistance fields; a
        // new element's field has to be added to this list to get the same 0.9.
        for (double V::*res :
             {&V::pyroresmultiplier, &V::hydroresmultiplier, &V::electroresmultiplier,
              &V::cryoresmultiplier, &V::anemoresmultiplier, &V::georesmultiplier,
              &V::dendroresmultiplier, &V::physicalresmultiplier}) {
            v.*res = 0.9;
        }
        // Reaction multipliers are percentages: a variant's own factor multiplies them and the
        // result is divided by 100, so Melt with factor 2 scales damage by 200 x 2 / 100 = 4.
        v.meltmultiplier = 200;
        v.vaporizemultiplier = 120;
        gs.setLevel(90);
        gs.setEnemyLevel(90);
    }

    // Made anew for every evaluation, so a test that has just changed v or gs passes on the
    // current state.
    EvalContext context() const { return {v, gs}; }

    // The formula on this build, computed here without the interpreter.
    double formula(const std::vector<BaseSectionItem>& sections, const std::vector<double>& bonuses,
                   std::string_view element, std::string_view kind, std::size_t mode,
                   const helper::DamageOptions& options = {}) const {
        // Words are turned into the formula's enums here, so tests can name elements and attacks
        // as text. As expected values come from the same calcDMG, these tests check the arguments
        // passed to it and the scaling afterwards, not the formula's own arithmetic. mode must be
        // 0 to 2, since kModes[mode] is not range-checked.
        return helper::calcDMG(v, gs, sections, bonuses, helper::damageElementFromWord(element),
                               helper::attackKindFromWord(kind),
                               helper::damageModeFromWord(kModes[mode]), options);
    }

    // A bad index or an entry that is a gap or tile throws, which fails the test instead of
    // reading the wrong type. The reference points into entries, so that vector has to outlive it.
    const EvaluatedRow& onlyRow(const std::vector<EvaluatedEntry>& entries, std::size_t i) const {
        return std::get<EvaluatedRow>(entries.at(i));
    }

    Variables v{};
    // The constructor wants a callable; the tests have no use for it and pass one that does
    // nothing.
    GlobalState gs{[] {}};
};

TEST_F(RowInterpreter, SingleHitRowShowsTheFormulaInEachModeWithItsElementsShades) {
    struct Case {
        const char* element;
        // Every case has to fill this in, because the colour check at the end of the loop
        // dereferences it without asking.
        std::optional<Shades> shades;
    };
    const std::vector<Case> cases = {
        {"cryo", Shades{0xFF03A9F4, 0xFF0288D1, 0xFF01579B}},
        {"pyro", Shades{0xFFF44336, 0xFFD32F2F, 0xFFB71C1C}},
        {"electro", Shades{0xFF9C27B0, 0xFF7B1FA2, 0xFF4A148C}},
        {"geo", Shades{0xFFFFEB3B, 0xFFFBC02D, 0xFFF57F17}},
        {"anemo", Shades{0xFF4CAF50, 0xFF388E3C, 0xFF1B5E20}},
        {"hydro", Shades{0xFF2196F3, 0xFF1976D2, 0xFF0D47A1}},
        {"dendro", Shades{0xFF8BC34A, 0xFF689F38, 0xFF33691E}},
        {"physical", Shades{0xFF9E9E9E, 0xFF616161, 0xFF212121}},
    };
    for (const Case& c : cases) {
        // Adds the element to any failure message in this pass, as all eight cases share the same
        // assertions.
        SCOPED_TRACE(c.element);
        // Uses two sections, a bonus and a factor together, so leaving any one of them out changes
        // the result. The factor is applied to the finished damage, which is why the expected
        // value is the formula's result times 1.25.
        const SingleHitRow row{.label = ratioLabel("1-Hit Damage", 150.5),
                               .sections = {atk(150.5), hp(2)},
                               .bonuses = {12.5},
                               .element = c.element,
                               .attack = AttackKind::normal,
                               .factor = 1.25};
        const EvaluatedRow shown = evaluateRow(row, "k", context());
        EXPECT_EQ(shown.kind, RowKind::single);
        EXPECT_EQ(shown.element, c.element);
        EXPECT_EQ(labelString(shown.label), "1-Hit Damage:(150.5%)");
        EXPECT_EQ(shown.labelColour, colours::black);
        // Stops the test here if there is no damage, since the lines below dereference the
        // optional.
        ASSERT_TRUE(shown.damage.has_value());
        for (std::size_t m = 0; m < 3; ++m) {
            const double expected =
                formula({BaseSectionItem(150.5, "allatk"), BaseSectionItem(2, "allHP")}, {12.5},
                        c.element, "normal", m) *
                1.25;
            // Without this, an element or attack word that yields zero damage on both sides would
            // pass the equality checks.
            EXPECT_GT(expected, 0);
            EXPECT_DOUBLE_EQ(shown.damage->values[m], expected);
            EXPECT_EQ(shown.damage->texts[m], util::oneDecimalText(expected));
            // At the scale the state starts with, a bar is the value divided by 50, so 10000
            // damage gives a width of 200.
            EXPECT_DOUBLE_EQ(shown.damage->barWidths[m], expected / 50);
        }
        ASSERT_TRUE(shown.damage->colours.has_value());
        EXPECT_EQ(*shown.damage->colours, c.shades->asArray());
    }
}

// An unknown element word does not drop the row or throw: the damage is present with three zeros,
// texts of "0.0" and empty bars, and only the colours are missing.
TEST_F(RowInterpreter, AnElementOutsideTheTableDealsNothingAndHasNoColour) {
    const SingleHitRow row{.label = ratioLabel("Hit", 100.0),
                           .sections = {atk(100.0)},
                           .element = "ice",
                           .attack = AttackKind::skill};
    const EvaluatedRow shown = evaluateRow(row, "k", context());
    ASSERT_TRUE(shown.damage.has_value());
    EXPECT_EQ(shown.damage->values, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(shown.damage->texts, (std::array<std::string, 3>{"0.0", "0.0", "0.0"}));
    EXPECT_EQ(shown.damage->barWidths, (std::array<double, 3>{0, 0, 0}));
    EXPECT_FALSE(shown.damage->colours.has_value());
}

TEST_F(RowInterpreter, FormulaArgumentsReachTheFormula) {
    const SingleHitRow row{.label = ratioLabel("Burst", 300.0),
                           .sections = {atk(300.0)},
                           .element = "electro",
                           .attack = AttackKind::burst,
                           .options = {.alonebonusCD = 70, .alonebonusCR = 15, .ignoreDef = 60}};
    const EvaluatedRow shown = evaluateRow(row, "k", context());
    // The same three arguments are written out a second time for the direct call, so the
    // comparison fails if the row loses or swaps one of them.
    const helper::DamageOptions options{.alonebonusCD = 70, .alonebonusCR = 15, .ignoreDef = 60};
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_DOUBLE_EQ(shown.damage->values[m], formula({BaseSectionItem(300, "allatk")}, {},
                                                          "electro", "burst", m, options));
    }
    // Without the arguments the crit and DEF terms differ.
    EXPECT_NE(shown.damage->values[2],
              formula({BaseSectionItem(300, "allatk")}, {}, "electro", "burst", 2));
}

TEST_F(RowInterpreter, SummedRowAddsItsHitsAndPassesEachHitsReactionFlag) {
    // Each hit differs in one respect: the first is plain, the second has its own bonus and
    // ignores reactions, the third counts twice. Element and attack are given once, on the row,
    // and apply to all three.
    const SummedRow row{
        .label = summedLabel({"Normal Attack Damage", "per loop"}),
        .hits = {Hit{.sections = {atk(80)}},
                 Hit{.sections = {atk(90)}, .bonuses = {10}, .ignoreReaction = true},
                 Hit{.sections = {atk(100)}, .factor = 2}},
        .element = "electro",
        .attack = AttackKind::normal};
    const EvaluatedRow shown = evaluateRow(row, "k", context());
    EXPECT_EQ(shown.kind, RowKind::summed);
    EXPECT_EQ(labelString(shown.label), "Normal Attack Damage/per loop:");
    for (std::size_t m = 0; m < 3; ++m) {
        const double first = formula({BaseSectionItem(80, "allatk")}, {}, "electro", "normal", m);
        const double second = formula({BaseSectionItem(90, "allatk")}, {10}, "electro", "normal", m,
                                      {.ignorereaction = true});
        // Computed at its plain value and doubled in the sum below, because a hit's factor scales
        // only that hit and not the total.
        const double third = formula({BaseSectionItem(100, "allatk")}, {}, "electro", "normal", m);
        EXPECT_DOUBLE_EQ(shown.damage->values[m], first + second + third * 2);
        // The second hit really left out the Aggravate addition.
        EXPECT_LT(second, formula({BaseSectionItem(90, "allatk")}, {10}, "electro", "normal", m));
    }
}

// With no hits the sum stays at zero, and the row is still shown with its label instead of being
// left out.
TEST_F(RowInterpreter, AnEmptySummedRowShowsZero) {
    const SummedRow row{.label = summedLabel({"Empty"}), .element = "pyro"};
    const EvaluatedRow shown = evaluateRow(row, "k", context());
    EXPECT_EQ(shown.damage->texts, (std::array<std::string, 3>{"0.0", "0.0", "0.0"}));
    EXPECT_EQ(shown.damage->barWidths, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(labelString(shown.label), "Empty:");
}

TEST_F(RowInterpreter, VariantsScaleTheirParentAndFollowIt) {
    SingleHitRow row{.label = ratioLabel("Charged", 200.0),
                     .sections = {atk(200.0)},
                     .bonuses = {20},
                     .element = "pyro",
                     .attack = AttackKind::charged,
                     .variants = {vaporize(1.5), melt(2)}};
    Variant withoutBonus = vaporize(1.5);
    // An empty list is not the same as no list: set but empty means the variant has no bonuses at
    // all, while an unset one keeps the parent's 20.
    withoutBonus.bonuses = std::vector<Bonus>{};
    row.variants.push_back(withoutBonus);
    Variant hidden = melt(2);
    // A variant whose condition fails gives no entry, which is why four variants and their parent
    // make only four entries.
    hidden.when = [](const V&) { return false; };
    row.variants.push_back(hidden);

    // Variants come straight after their parent in the same flat list. Keys are built from the
    // prefix, the item's index and the variant's index, so the second variant of item 0 is
    // "b/0/v1".
    const std::vector<EvaluatedEntry> entries = evaluateItems({Row(row)}, "b", context());
    ASSERT_EQ(entries.size(), 4U);
    const EvaluatedRow& parent = onlyRow(entries, 0);
    const EvaluatedRow& vaporized = onlyRow(entries, 1);
    const EvaluatedRow& melted = onlyRow(entries, 2);
    const EvaluatedRow& bare = onlyRow(entries, 3);
    EXPECT_EQ(parent.key, "b/0");
    EXPECT_EQ(vaporized.key, "b/0/v0");
    EXPECT_EQ(melted.key, "b/0/v1");
    EXPECT_EQ(bare.key, "b/0/v2");

    // Vaporize 120 x 1.5 = 180, Melt 200 x 2 = 400.
    EXPECT_EQ(labelString(vaporized.label), "Vaporize:(180.0%)");
    EXPECT_EQ(labelString(melted.label), "Melt:(400.0%)");
    EXPECT_EQ(vaporized.labelColour, colours::red500);
    EXPECT_EQ(vaporized.element, "pyro");
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_DOUBLE_EQ(vaporized.damage->values[m], parent.damage->values[m] * 1.8);
        EXPECT_DOUBLE_EQ(melted.damage->values[m], parent.damage->values[m] * 4);
        // Cannot be derived from the parent's value, which includes the bonus of 20, so it is
        // calculated afresh without bonuses and then scaled by 1.8.
        EXPECT_DOUBLE_EQ(bare.damage->values[m],
                         formula({BaseSectionItem(200, "allatk")}, {}, "pyro", "charged", m) * 1.8);
    }
}

TEST_F(RowInterpreter, SummedVariantScalesTheHitsItsPatternNames) {
    Variant pattern = vaporize(1.5);
    // A label set on the variant replaces the usual one, so the text reads "Vaporize:147Type" with
    // no percentage, although the hits are still scaled by 1.8.
    pattern.label = Label{key("Vaporize"), text(":147Type")};
    pattern.labelColour = colours::red900;
    // One flag per hit, in hit order: the first and third are scaled and the second is added as it
    // is. The Melt variant below sets no pattern and scales all three hits.
    pattern.scaledHits = {true, false, true};
    const SummedRow row{.label = summedLabel({"Loop"}),
                        .hits = {Hit{.sections = {atk(100)}}, Hit{.sections = {atk(110)}},
                                 Hit{.sections = {atk(120)}}},
                        .element = "pyro",
                        .attack = AttackKind::normal,
                        .variants = {pattern, melt(2)}};
    // Returns the variants alone, without their parent row, so index 0 is the first variant.
    const auto variants = evaluateVariants(row, "r", context());
    ASSERT_EQ(variants.size(), 2U);
    EXPECT_EQ(labelString(variants[0].label), "Vaporize:147Type");
    EXPECT_EQ(variants[0].labelColour, colours::red900);
    for (std::size_t m = 0; m < 3; ++m) {
        const double a = formula({BaseSectionItem(100, "allatk")}, {}, "pyro", "normal", m);
        const double b = formula({BaseSectionItem(110, "allatk")}, {}, "pyro", "normal", m);
        const double c = formula({BaseSectionItem(120, "allatk")}, {}, "pyro", "normal", m);
        EXPECT_DOUBLE_EQ(variants[0].damage->values[m], a * 1.8 + b + c * 1.8);
        EXPECT_DOUBLE_EQ(variants[1].damage->values[m], a * 4 + b * 4 + c * 4);
    }
}

TEST_F(RowInterpreter, ConditionsLeaveOutSectionsBonusesPiecesAndRows) {
    bool on = false;
    // Captures the flag by reference, so the items are built once and evaluated under both states.
    // The variable has to live as long as anything that holds this condition.
    const Condition flag = [&on](const V&) { return on; };
    const SingleHitRow row{.label = {key("Blood Blossom DMG"), text(":("), number(64.0),
                                     onlyWhile(text(" ×2"), flag), text("%)")},
                           .sections = {atk(64.0), hp(10, flag)},
                           .bonuses = {Bonus(35, flag)},
                           .element = "pyro",
                           .attack = AttackKind::skill};
    // Only the first and last items are unconditional. With the flag off, items 1 and 2 vanish and
    // two entries remain; with it on, all four appear in this order.
    const std::vector<Item> items = {Row(row), Gap{5, flag},
                                     Row(ValueLineRow{.label = {text("x")}, .when = flag}),
                                     Row(ValueLineRow{.label = {text("last")}})};

    const auto off = evaluateItems(items, "b", context());
    ASSERT_EQ(off.size(), 2U);
    const EvaluatedRow& plain = onlyRow(off, 0);
    EXPECT_EQ(labelString(plain.label), "Blood Blossom DMG:(64.0%)");
    EXPECT_DOUBLE_EQ(plain.damage->values[0],
                     formula({BaseSectionItem(64, "allatk")}, {}, "pyro", "skill", 0));
    // The last row keeps its key while the rows before it come and go.
    EXPECT_EQ(onlyRow(off, 1).key, "b/3");

    on = true;
    const auto onEntries = evaluateItems(items, "b", context());
    ASSERT_EQ(onEntries.size(), 4U);
    const EvaluatedRow& full = onlyRow(onEntries, 0);
    EXPECT_EQ(labelString(full.label), "Blood Blossom DMG:(64.0 ×2%)");
    // The same row now counts the HP section and the 35 bonus as well; both were left out of the
    // formula's arguments while the flag was off.
    EXPECT_DOUBLE_EQ(full.damage->values[0],
                     formula({BaseSectionItem(64, "allatk"), BaseSectionItem(10, "allHP")}, {35},
                             "pyro", "skill", 0));
    EXPECT_EQ(std::get<EvaluatedGap>(onEntries[1]).height, 5);
    EXPECT_EQ(std::get<EvaluatedGap>(onEntries[1]).key, "b/1");
    EXPECT_EQ(onlyRow(onEntries, 3).key, "b/3");
}

TEST_F(RowInterpreter, TilesPutTitleVariantsFirstAndAGapAfterEveryChild) {
    SingleHitRow title = atkHit("Title", 100.0, "cryo", AttackKind::charged);
    title.variants = {melt(1.5)};
    SingleHitRow child = atkHit("Child", 50.0, "hydro", AttackKind::normal);
    child.variants = {vaporize(2)};
    SingleHitRow hidden = atkHit("Hidden", 1.0, "geo", AttackKind::normal);
    // A hidden child leaves neither a row nor the gap that would follow it, so nothing with "c2"
    // in its key appears in the expected list.
    hidden.when = [](const V&) { return false; };
    bool shown = true;
    // Title rows are kept apart from the children, but a title row's variants are listed among the
    // children, ahead of the tile's own.
    const Tile tile{.title = {title, atkHit("Second title", 40.0, "geo", AttackKind::charged)},
                    .children = {child, Gap{3}, hidden},
                    .startsOpen = true,
                    .when = [&shown](const V&) { return shown; }};

    const auto entries = evaluateItems({tile}, "b", context());
    ASSERT_EQ(entries.size(), 1U);
    const auto& evaluated = std::get<EvaluatedTile>(entries[0]);
    EXPECT_EQ(evaluated.key, "b/0");
    EXPECT_TRUE(evaluated.startsOpen);
    ASSERT_EQ(evaluated.title.size(), 2U);
    EXPECT_EQ(evaluated.title[0].key, "b/0/t0");
    EXPECT_EQ(evaluated.title[1].key, "b/0/t1");

    // Flattens rows and gaps into one list of strings, so a single comparison covers their order,
    // keys, labels and heights.
    std::vector<std::string> children;
    for (const EvaluatedTileChild& c : evaluated.children) {
        if (const auto* row = std::get_if<EvaluatedRow>(&c)) {
            children.push_back(row->key + " " + labelString(row->label));
        } else {
            const auto& gap = std::get<EvaluatedGap>(c);
            children.push_back(gap.key + " gap " + util::shortestText(gap.height));
        }
    }
    // Melt reads 200 x 1.5 = 300 and Vaporize 120 x 2 = 240. Each row, variants included, is
    // followed by a gap of 10 with "/gap" added to its key, while the tile's own Gap of 3 gets no
    // further gap after it.
    EXPECT_EQ(children,
              (std::vector<std::string>{"b/0/t0/v0 Melt:(300.0%)", "b/0/t0/v0/gap gap 10.0",
                                        "b/0/c0 Child:(50.0%)", "b/0/c0/gap gap 10.0",
                                        "b/0/c0/v0 Vaporize:(240.0%)", "b/0/c0/v0/gap gap 10.0",
                                        "b/0/c1 gap 3.0"}));

    // When the tile's condition fails, the whole tile goes, title and children included, rather
    // than leaving an empty one.
    shown = false;
    EXPECT_TRUE(evaluateItems({tile}, "b", context()).empty());
}

TEST_F(RowInterpreter, PrecomputedRowShowsItsValuesScaledBars) {
    // The values are given ready-made and skip the damage formula; only their texts and bar widths
    // are worked out.
    const PrecomputedRow row{.label = {key("Dragon Spine"), text(":(80%)")},
                             .values = {10000.0, 12000.0, 20000.0},
                             .shades = colours::greyShades};
    const EvaluatedRow at10 = evaluateRow(row, "k", context());
    EXPECT_EQ(at10.kind, RowKind::precomputed);
    EXPECT_EQ(at10.labelColour, colours::black);
    EXPECT_EQ(at10.damage->texts, (std::array<std::string, 3>{"10000.0", "12000.0", "20000.0"}));
    EXPECT_EQ(at10.damage->barWidths, (std::array<double, 3>{200, 240, 400}));
    EXPECT_EQ(*at10.damage->colours, (std::array<Colour, 3>{0xFF9E9E9E, 0xFF616161, 0xFF212121}));

    // Bar width is value x scale / 500, so at scale 1 the first bar shrinks from 200 to 10000 /
    // 500 = 20. The texts do not depend on the scale.
    gs.setDmgScale(1);
    const EvaluatedRow at1 = evaluateRow(row, "k", context());
    EXPECT_EQ(at1.damage->barWidths, (std::array<double, 3>{20, 24, 40}));
}

TEST_F(RowInterpreter, BarsFollowTheirRules) {
    struct Case {
        const char* name;
        Row row;
        double widthAtScale10;
        double widthAtScale5;
    };
    // The first two rules follow the damage scale: 5000 x 10 / 500 = 100, and half that at scale
    // 5. The next two divide by a fixed 50 or 500 and ignore the scale, as in 950.25 / 500 =
    // 1.9005. A negative value gives a width of 0, not a negative one.
    const std::vector<Case> cases = {
        {"stat bar", StatBarRow{.label = {text("heal")}, .value = 5000.0}, 100, 50},
        {"scaled line", ValueLineRow{.bar = Bar{2000.0, BarRule::damageScaled}}, 40, 20},
        {"per fifty", ValueLineRow{.bar = Bar{1000.0, BarRule::perFifty}}, 20, 20},
        {"per five hundred", ValueLineRow{.bar = Bar{950.25, BarRule::perFiveHundred}}, 1.9005,
         1.9005},
        {"negative", ValueLineRow{.bar = Bar{-50.0, BarRule::perFifty}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs.setDmgScale(10);
        EXPECT_DOUBLE_EQ(evaluateRow(c.row, "k", context()).bar->width, c.widthAtScale10);
        gs.setDmgScale(5);
        EXPECT_DOUBLE_EQ(evaluateRow(c.row, "k", context()).bar->width, c.widthAtScale5);
    }
}

TEST_F(RowInterpreter, ValueLineShowsCaptionOneDecimalValueAndSuffix) {
    v.electrochargedDMG = 1234.25;
    // The value is named by a pointer to a member and read from the build during evaluation,
    // whereas the number in the label is fixed when the row is made: 120.5 x 2.4 = 289.2.
    const ValueLineRow row{
        .label = {key("Electro-Charged"), text(":("), number(120.5 * 2.4, NumberForm::fixedOne),
                  text("% × 2)")},
        .valueText =
            ValueText{{key("DMG"), text(":")}, &V::electrochargedDMG, colours::purple400, " × 2"}};
    const EvaluatedRow shown = evaluateRow(row, "k", context());
    EXPECT_EQ(shown.kind, RowKind::valueLine);
    EXPECT_EQ(labelString(shown.label), "Electro-Charged:(289.2% × 2)");
    ASSERT_TRUE(shown.valueText.has_value());
    EXPECT_EQ(labelString(shown.valueText->caption), "DMG:");
    // 1234.25 lies exactly between two one-decimal texts and is rounded up. The suffix stays in a
    // field of its own and is not part of this text.
    EXPECT_EQ(shown.valueText->text, "1234.3");
    EXPECT_EQ(shown.valueText->suffix, " × 2");
    EXPECT_EQ(shown.valueText->colour, colours::purple400);
    EXPECT_FALSE(shown.bar.has_value());
}

TEST_F(RowInterpreter, LabelNumbersTakeTheirForms) {
    struct Case {
        double value;
        NumberForm form;
        const char* expected;
    };
    // 0.25 and 950.25 are exact ties in binary and pin down rounding away from zero; rounding to
    // even would give 0.2 and 950.2. The rounded two-decimal form trims trailing zeros but keeps
    // one decimal, so 100 reads "100.0", while the fixed form pads to "0.00".
    const std::vector<Case> cases = {
        {100.0, NumberForm::shortest, "100.0"},
        {62.72, NumberForm::shortest, "62.72"},
        {163.5, NumberForm::oneDecimal, "163.5"},
        {0.25, NumberForm::oneDecimal, "0.3"},
        {123.456, NumberForm::twoDecimalRounded, "123.46"},
        {100.0, NumberForm::twoDecimalRounded, "100.0"},
        {950.25, NumberForm::fixedOne, "950.3"},
        {0.0, NumberForm::fixedTwo, "0.00"},
        {80.0, NumberForm::whole, "80"},
        {-5.0, NumberForm::whole, "-5"},
    };
    for (const Case& c : cases) {
        const auto label = evaluateLabel({key("K"), number(c.value, c.form)}, context());
        ASSERT_EQ(label.size(), 2U);
        // The flag marks a piece as a translation key. labelString passes only such pieces to the
        // translator, which the brackets in the last check make visible.
        EXPECT_EQ(label[0], (LabelText{"K", true}));
        EXPECT_EQ(label[1], (LabelText{c.expected, false}));
    }
    // Keys are translated one by one; texts and numbers are shown as they are.
    const auto label =
        evaluateLabel({key("Physical"), key("Plunge Damage"), text(":(")}, context());
    EXPECT_EQ(labelString(label, [](const std::string& k) { return "[" + k + "]"; }),
              "[Physical][Plunge Damage]:(");
}

// A variant's own bonuses replace each hit's bonuses on a summed row; without them every hit
// keeps its own.
TEST_F(RowInterpreter, SummedVariantPassesItsOwnBonusesToEveryHit) {
    Variant own = vaporize(1.5);
    // This single list stands in for both hits' bonuses, so 30 on the first hit and 40 with 10 on
    // the second all give way to 5.
    own.bonuses = std::vector<Bonus>{Bonus{5}};
    Variant none = vaporize(1.5);
    none.bonuses = std::vector<Bonus>{};
    const SummedRow row{.label = summedLabel({"Loop"}),
                        .hits = {Hit{.sections = {atk(100)}, .bonuses = {30}},
                                 Hit{.sections = {atk(120)}, .bonuses = {40, 10}}},
                        .element = "pyro",
                        .attack = AttackKind::charged,
                        .variants = {vaporize(1.5), own, none}};
    const auto variants = evaluateVariants(row, "r", context());
    ASSERT_EQ(variants.size(), 3U);
    for (std::size_t m = 0; m < 3; ++m) {
        // Takes one bonus list per hit and scales the sum by 120 x 1.5 / 100 = 1.8, so the three
        // variants differ only in the lists passed in.
        const auto sum = [&](std::vector<double> first, std::vector<double> second) {
            return (formula({BaseSectionItem(100, "allatk")}, first, "pyro", "charged", m) +
                    formula({BaseSectionItem(120, "allatk")}, second, "pyro", "charged", m)) *
                   1.8;
        };
        EXPECT_DOUBLE_EQ(variants[0].damage->values[m], sum({30}, {40, 10}));
        EXPECT_DOUBLE_EQ(variants[1].damage->values[m], sum({5}, {5}));
        EXPECT_DOUBLE_EQ(variants[2].damage->values[m], sum({}, {}));
    }
}

// An element that follows a condition of any kind, such as a count above 0.
TEST_F(RowInterpreter, ElementWhenFollowsItsCondition) {
    // The first word is used while the condition holds and the second otherwise. The comparison is
    // strict, so exactly 100 still gives physical.
    const ElementChoice mirrors =
        elementWhen([](const V& v) { return v.totalEM > 100; }, "dendro", "physical");
    // No attack is named here, yet the expected value is calculated as a normal attack, so the
    // check also relies on that being the row's default.
    const SingleHitRow row{.label = {key("Hit")}, .sections = {atk(100)}, .element = mirrors};
    struct Case {
        std::int64_t em;
        const char* element;
    };
    // The two cases sit on either side of the threshold. The row is not rebuilt between them,
    // which shows that the element is chosen at each evaluation.
    for (const Case& c : {Case{100, "physical"}, Case{101, "dendro"}}) {
        v.totalEM = c.em;
        const EvaluatedRow shown = evaluateRow(row, "k", context());
        EXPECT_EQ(shown.element, c.element);
        EXPECT_DOUBLE_EQ(shown.damage->values[1],
                         formula({BaseSectionItem(100, "allatk")}, {}, c.element, "normal", 1));
    }
}

}  // namespace
