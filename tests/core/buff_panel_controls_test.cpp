// The control kinds of the option and buff panels, run through the one interpreter: what each
// shows, what each handler stores and that every handler ends with exactly one buff update.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "buff_panel_test_panel.h"
#include "core/components/buff_panel/option_control.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/text_controller.h"
#include "core/state/variables.h"

namespace {

using namespace buff_panel;

// Every build-record input, so a test can tell whether a handler wrote anything.
std::vector<std::variant<bool, std::int64_t, double>> recordInputs() {
    // The three alternatives are the types an input field can have. Comparing two snapshots
    // compares both type and value, so one changed flag or number anywhere in the record makes
    // them unequal.
    std::vector<std::variant<bool, std::int64_t, double>> values;
    for (const VariableField& field : teamAndManualInputs()) {
        // The field holds a pointer to a member of one of several types. The generic lambda reads
        // through whichever it is from the global variables, so a new input joins the check as
        // soon as teamAndManualInputs() lists it.
        std::visit([&](auto member) { values.emplace_back(variables.*member); }, field.member);
    }
    return values;
}

// The base fixture supplies the state gs, the panel and the counter passes. The two helpers here
// build on them: act() checks the update rule around a single action, and selection() reads back
// what the chips show.
class BuffPanelControls : public BuffPanelFixture {
  protected:
    // Runs the action as the user's and checks that it ran one buff update and one calculation.
    void act(const Control& control, const UserAction& action) {
        // Both counters are compared with their values before the action, so act() can run many
        // times in one test, and a handler that updates twice or not at all fails at that very
        // action.
        const std::int64_t updates = gs.buffUpdates();
        const int passesBefore = passes;
        // Use act() only for actions that change something. An edit that the field's filter drops
        // makes apply() return false and runs no update, so tests of dropped edits call apply()
        // directly.
        EXPECT_TRUE(apply(control, action, panel));
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
        EXPECT_EQ(passes, passesBefore + 1);
    }

    // Which chips of the control show selected.
    std::vector<bool> selection(const Control& control) const {
        std::vector<bool> selected;
        // The control is evaluated anew on each call, so the result shows the variables as they
        // are now. A field has no chips and gives an empty vector.
        for (const ChipView& chip : evaluate(control, gs).chips) selected.push_back(chip.selected);
        return selected;
    }
};

TEST_F(BuffPanelControls, InfoChipShowsSelectedAndItsTapOnlyRecalculates) {
    const Control plain = infoChip({key("DMG"), joiner(" + 12%")});
    const Control mirror = infoChip({key("Protector's Virtue")}, flagOn(&Variables::jadecutterOn));
    // The snapshot is taken before either tap, so one comparison afterwards covers both chips and
    // catches a write to an input that has nothing to do with them.
    const auto before = recordInputs();

    // An info chip built without a condition shows selected from the start, while one with a
    // condition shows what the condition says, here a flag that starts off.
    EXPECT_EQ(selection(plain), std::vector<bool>{true});
    EXPECT_EQ(selection(mirror), std::vector<bool>{false});
    act(plain, Tap{});
    act(mirror, Tap{});
    EXPECT_EQ(recordInputs(), before);
    EXPECT_FALSE(variables.jadecutterOn);
    EXPECT_EQ(selection(plain), std::vector<bool>{true});

    // The mirror follows its flag, which other code sets.
    variables.jadecutterOn = true;
    EXPECT_EQ(selection(mirror), std::vector<bool>{true});
    // This tap comes while the flag is on, the earlier one while it was off. A handler that
    // cleared its flag would pass the first check and fail here.
    act(mirror, Tap{});
    EXPECT_TRUE(variables.jadecutterOn);
}

// Which chips a tap can change the build through: the one answer the panels' Tab stops follow.
TEST_F(BuffPanelControls, ATapChangesTheBuildThroughEveryChipButAnUncoupledInfoOrOptionChip) {
    const Buff buff("40001");
    // Each entry holds a name, a control and the expected answer. The two option chips share label
    // and condition and differ only in their stores: an empty list gives false, one alsoCopy gives
    // true. So the kind alone does not decide the answer for an option chip. The check box is
    // bound to a flag and still answers false.
    const std::vector<std::pair<const char*, std::pair<Control, bool>>> cases = {
        {"info chip", {infoChip({key("DMG")}), false}},
        {"mirroring info chip", {infoChip({key("P")}, flagOn(&Variables::jadecutterOn)), false}},
        {"option chip without stores",
         {optionChip({key("W")}, flagOn(&Variables::wolfOn), {}), false}},
        {"option chip",
         {optionChip({key("W")}, flagOn(&Variables::wolfOn), {alsoCopy(&Variables::wolfOn)}),
          true}},
        {"toggle chip", {toggleChip({key("ATK")}, &Variables::manualatkOn), true}},
        {"stack chips", {stackChips(&Variables::amosstack, counts({1, 2})), true}},
        {"toggle-off stack chips",
         {toggleOffStackChips(&Variables::amosstack, counts({1, 2})), true}},
        {"pool-buff chip", {poolBuffChip(buff), true}},
        {"check box", {checkBox({key("C")}, &Variables::nahidaEMhighestOn), false}},
    };
    for (const auto& [name, c] : cases) {
        EXPECT_EQ(tapChangesBuild(c.first), c.second) << name;
    }
}

TEST_F(BuffPanelControls, ToggleChipFlipsItsFlagAndTwoTapsRestoreIt) {
    const Control chip = toggleChip({key("ATK")}, &Variables::manualatkOn);
    // The whole view is kept, not just the selection, so the comparison at the end also covers
    // label, tooltip and colours.
    const ControlView initial = evaluate(chip, gs);
    // The expectations below count on the flag starting off; from an on flag each of them would be
    // reversed, so the test stops here instead.
    ASSERT_FALSE(initial.chips.at(0).selected);

    act(chip, Tap{});
    EXPECT_TRUE(variables.manualatkOn);
    EXPECT_EQ(selection(chip), std::vector<bool>{true});
    act(chip, Tap{});
    EXPECT_FALSE(variables.manualatkOn);
    EXPECT_EQ(evaluate(chip, gs), initial);
}

TEST_F(BuffPanelControls, OptionChipHandsTheOppositeOfItsSelectionToItsStores) {
    // An option chip has no variable of its own: the condition reads wolfOn and the first store
    // writes it. Tapped while off, the chip hands over true, so wolfOn becomes true and rustOn
    // false. Without the copy into wolfOn the selection would never move, and the second tap would
    // hand over true again.
    const Control chip =
        optionChip({key("Wolf")}, flagOn(&Variables::wolfOn),
                   {alsoCopy(&Variables::wolfOn), alsoOpposite(&Variables::rustOn)});
    act(chip, Tap{});
    EXPECT_TRUE(variables.wolfOn);
    EXPECT_FALSE(variables.rustOn);
    act(chip, Tap{});
    EXPECT_FALSE(variables.wolfOn);
    EXPECT_TRUE(variables.rustOn);
}

// One pick on a row of five chips: amosstack is set to start, the chip at index pick is picked,
// and stored is what amosstack must hold afterwards.
struct StackCase {
    const char* name;
    bool toggleOff;
    std::int64_t start;
    std::size_t pick;  // index of the picked chip; chip i stands for i + 1
    std::int64_t stored;
};

TEST_F(BuffPanelControls, StackChipsStoreThePickedCountAndToggleOffOnesClearTheSelectedOne) {
    // Index 2 is the chip for count 3, so with start 3 it is the selected one: the plain row
    // stores 3 again, the toggle-off row stores 0. Index 4 is the chip for 5, which both kinds
    // store as it is.
    const std::vector<StackCase> cases = {
        {"picking the selected chip stores it again", false, 3, 2, 3},
        {"picking another chip stores its count", false, 3, 4, 5},
        {"toggle-off: picking the selected chip stores 0", true, 3, 2, 0},
        {"toggle-off: picking another chip stores its count", true, 3, 4, 5},
        {"toggle-off: from 0 the chip stores its count", true, 0, 4, 5},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<StackOption> options = counts({1, 2, 3, 4, 5});
        const Control row = c.toggleOff ? toggleOffStackChips(&Variables::amosstack, options)
                                        : stackChips(&Variables::amosstack, options);
        // The start count is written directly rather than by a pick, so the only buff update in
        // the case is the one act() checks.
        variables.amosstack = c.start;
        act(row, Pick{c.pick});
        EXPECT_EQ(variables.amosstack, c.stored);
        std::vector<bool> expected(5, false);
        // A stored 0 matches no chip, so all five stay unselected. The test for 0 also keeps the
        // index from becoming -1, which would turn into a huge std::size_t. A stored 5 marks index
        // 4.
        if (c.stored != 0) expected[static_cast<std::size_t>(c.stored - 1)] = true;
        EXPECT_EQ(selection(row), expected);
    }
}

TEST_F(BuffPanelControls, StackChipsShowTheirLabelsAsWrittenWithoutTooltip) {
    const Control row =
        stackChips(&Variables::amosstack, {{{joiner("0.1s")}, 1}, {{joiner("0.2s")}, 2}});
    const ControlView view = evaluate(row, gs);
    // The lines below index the second chip without a bounds check, so a wrong count has to end
    // the test here.
    ASSERT_EQ(view.chips.size(), 2u);
    EXPECT_EQ(view.chips[1].label, (LabelText{{"0.2s", false}}));
    EXPECT_TRUE(view.chips[1].tooltip.empty());

    // Chips with option-chip labels carry them as tooltips too.
    const Control labelled =
        toggleOffStackChips(&Variables::widsithsong, {{{key("ATK"), joiner(" + 60%")}, 1, true}});
    EXPECT_EQ(evaluate(labelled, gs).chips.at(0).tooltip,
              (LabelText{{"ATK", true}, {" + 60%", false}}));
}

TEST_F(BuffPanelControls, CouplingsStoreFurtherVariablesAfterTheOwnOne) {
    // Two chips of which a tap leaves exactly one on.
    const Control first = toggleChip({key("Gladiator1")}, &Variables::deathmatch1On)
                              .also({alsoOpposite(&Variables::deathmatch2On)});
    const Control second = toggleChip({key("Gladiator2")}, &Variables::deathmatch2On)
                               .also({alsoOpposite(&Variables::deathmatch1On)});
    // Each chip first flips its own flag and then stores the opposite of the new value in the
    // other one. This tap gives true and false, and the next, on the second chip, swaps them.
    act(first, Tap{});
    EXPECT_TRUE(variables.deathmatch1On);
    EXPECT_FALSE(variables.deathmatch2On);
    act(second, Tap{});
    EXPECT_FALSE(variables.deathmatch1On);
    EXPECT_TRUE(variables.deathmatch2On);
    // Tapping the chip that is already on stores false in its own flag and therefore true in the
    // other, so the selection moves to the other chip instead of disappearing.
    act(second, Tap{});
    EXPECT_TRUE(variables.deathmatch1On);
    EXPECT_FALSE(variables.deathmatch2On);

    // A flag that says whether the stored count is the full one.
    const Control stacks = toggleOffStackChips(&Variables::khajstack, counts({1, 2, 3}))
                               .also({alsoWhetherStored(&Variables::khajOn, 3)});
    variables.khajstack = 3;
    variables.khajOn = true;
    // Index 2 is the chip for 3, which is the selected count, so the row stores 0. The coupled
    // flag must be judged by that stored 0 and not by the picked 3; otherwise khajOn would stay on
    // here.
    act(stacks, Pick{2});
    EXPECT_EQ(variables.khajstack, 0);
    EXPECT_FALSE(variables.khajOn);
    // From 0, index 1 stores 2, which is not 3, so the flag stays off. Only the next pick, which
    // stores 3, switches it on.
    act(stacks, Pick{1});
    EXPECT_EQ(variables.khajstack, 2);
    EXPECT_FALSE(variables.khajOn);
    act(stacks, Pick{2});
    EXPECT_EQ(variables.khajstack, 3);
    EXPECT_TRUE(variables.khajOn);

    // Stores made only when switching on, or only when switching off.
    const Control main =
        toggleChip({key("2 Dendro")}, &Variables::dendro2On)
            .also({alsoSet(&Variables::dendro2p1On, false, Coupling::When::switchedOff),
                   alsoSet(&Variables::dendro2p2On, false, Coupling::When::switchedOff)});
    const Control part =
        toggleChip({key("2 Dendro")}, &Variables::dendro2p2On)
            .also({alsoSet(&Variables::dendro2On, true, Coupling::When::switchedOn)});
    // Switching the part on also switches the main flag on, through the store limited to
    // switchedOn.
    act(part, Tap{});
    EXPECT_TRUE(variables.dendro2p2On);
    EXPECT_TRUE(variables.dendro2On);
    // The other part is set directly, so that both parts are on when the main chip is switched off
    // and each of its two stores has something to clear.
    variables.dendro2p1On = true;
    act(main, Tap{});
    EXPECT_FALSE(variables.dendro2On);
    EXPECT_FALSE(variables.dendro2p1On);
    EXPECT_FALSE(variables.dendro2p2On);
    // Switching the main chip on again skips its switchedOff stores and does not bring the parts
    // back: they keep the false stored by the tap before.
    act(main, Tap{});
    EXPECT_TRUE(variables.dendro2On);
    EXPECT_FALSE(variables.dendro2p1On);
    EXPECT_FALSE(variables.dendro2p2On);

    // A count set to a fixed value on both switching on and off, and a copied selection.
    const Control constellation = toggleChip({key("Constellation2")}, &Variables::ayatoc2On)
                                      .also({alsoSet(&Variables::ayatonamisenstack, 4)});
    // The first round switches the chip on from a count of 0, the second switches it off from 5. A
    // store without a When runs both ways and ends at 4 each time.
    for (std::int64_t stack : {0, 5}) {
        variables.ayatonamisenstack = stack;
        act(constellation, Tap{});
        EXPECT_EQ(variables.ayatonamisenstack, 4);
    }
    const Control burst = toggleChip({key("Faruzan(burst)")}, &Variables::faruzanqOn)
                              .also({alsoCopy(&Variables::faruzantalentOn)});
    // The copied flag starts out of step with the chip, which is off. Two taps store true and then
    // false in both. A coupling that flipped the flag instead of copying the selection would end
    // at true.
    variables.faruzantalentOn = true;
    act(burst, Tap{});
    act(burst, Tap{});
    EXPECT_FALSE(variables.faruzanqOn);
    EXPECT_FALSE(variables.faruzantalentOn);
}

TEST_F(BuffPanelControls, LabelsKeepTranslationApartAndComputeTheirNumbersAtEachEvaluation) {
    const Control chip = infoChip({key("Strong-Willed1: Normal and Charged Attack DMG + "),
                                   computed([](const GlobalState& build) {
                                       // The function gets the build at each evaluation. With the
                                       // starting refinement of 1 it gives 3 * 1 + 9 = 12, and
                                       // with 3 it gives 3 * 3 + 9 = 18.
                                       return std::to_string(3 * build.weaponRef() + 9);
                                   }),
                                   joiner("%")});
    EXPECT_EQ(evaluate(chip, gs).chips.at(0).label,
              (LabelText{{"Strong-Willed1: Normal and Charged Attack DMG + ", true},
                         {"12", false},
                         {"%", false}}));
    // The chip is not rebuilt after this change, so a number fixed when the chip was made would
    // still read 12 below.
    gs.setWeaponRef(3);
    const ChipView chipView = evaluate(chip, gs).chips.at(0);
    EXPECT_EQ(chipView.label.at(1).text, "18");
    // Without a tooltip of its own a chip repeats its label.
    EXPECT_EQ(chipView.tooltip, chipView.label);

    // The entry for the percent sign is there to be ignored: that part of the label is a joiner,
    // marked as not translated, and must come out as "%" even though a translation exists.
    const std::map<std::string, std::string> german = {
        {"Strong-Willed1: Normal and Charged Attack DMG + ", "Willensstark1: "}, {"%", "Prozent"}};
    const auto translate = [&german](const std::string& text) {
        const auto found = german.find(text);
        // A text without an entry comes back unchanged.
        return found == german.end() ? text : found->second;
    };
    EXPECT_EQ(joinLabel(chipView.label, translate), "Willensstark1: 18%");

    const Control own =
        toggleChip({key("Grimheart2: Increase resistance & DEF + "), joiner("30"), joiner("%")},
                   &Variables::eulagrimheart2On)
            .withTooltip({key("Grimheart2: Increase resistance & DEF + ")});
    // The chip's own tooltip replaces the repeated label, so the number and percent sign that
    // follow in the label are missing from it.
    EXPECT_EQ(evaluate(own, gs).chips.at(0).tooltip,
              (LabelText{{"Grimheart2: Increase resistance & DEF + ", true}}));
}

TEST_F(BuffPanelControls, ChipColoursPassToTheView) {
    const Control chip =
        toggleChip({key("ATK")}, &Variables::manualatkOn).withColors(0xFFE57373, 0xFFEF9A9A);
    EXPECT_EQ(evaluate(chip, gs).chips.at(0).colors, (ChipColors{0xFFE57373, 0xFFEF9A9A}));
    // A chip that was given no colours passes on the default ChipColors, which a view can tell
    // from a chosen pair.
    EXPECT_EQ(evaluate(toggleChip({key("ATK")}, &Variables::manualatkOn), gs).chips.at(0).colors,
              ChipColors{});
}

TEST_F(BuffPanelControls, FieldEditStoresWhatTheFilterKeepsBeforeTheCalculationRuns) {
    TextController text{"0"};
    // The field edits the controller passed here rather than a text of its own, so the test can
    // watch the controller. The last two arguments are the limit of four digits and the width.
    const Control field =
        wholeNumberField({key("Bonus atk"), joiner(":")}, &Variables::manualatk, text, 4, 100);
    std::vector<std::string> shownTexts;
    text.addListener([&](const std::string& now) { shownTexts.push_back(now); });
    // The field stores no negative number, so -1 means that the listener has not run yet.
    std::int64_t seenByCalculation = -1;
    // The listener copies the amount at the moment the update reaches it. If the handler updated
    // first and stored afterwards, the second edit would leave 1 here instead of 12.
    gs.addListener([&] { seenByCalculation = variables.manualatk; });

    act(field, Edit{"01"});
    act(field, Edit{"012"});
    EXPECT_EQ(variables.manualatk, 12);
    EXPECT_EQ(seenByCalculation, 12);
    EXPECT_EQ(text.text(), "012");
    // The controller announces each kept text exactly once, so the handler must not set the same
    // text a second time.
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"01", "012"}));
    const FieldView view = evaluate(field, gs).field.value();
    EXPECT_EQ(view.text, "012");
    EXPECT_EQ(view.label, (LabelText{{"Bonus atk", true}, {":", false}}));
    EXPECT_FALSE(view.decimal);
    EXPECT_EQ(view.width, 100);
    EXPECT_TRUE(evaluate(field, gs).chips.empty());

    // A keystroke the filter drops is no change: nothing is stored and nothing recalculates.
    std::int64_t updates = gs.buffUpdates();
    // The filter turns "012a" back into "012", which the field already holds. That equality is
    // what makes apply() return false.
    EXPECT_FALSE(apply(field, Edit{"012a"}, panel));
    EXPECT_EQ(gs.buffUpdates(), updates);
    // The leading zero counts towards the four digits, so "0123" fills the field although it
    // stores only 123, and the next digit is refused.
    act(field, Edit{"0123"});
    updates = gs.buffUpdates();
    EXPECT_FALSE(apply(field, Edit{"01234"}, panel));
    EXPECT_EQ(gs.buffUpdates(), updates);
    EXPECT_EQ(text.text(), "0123");
    EXPECT_EQ(variables.manualatk, 123);

    // An emptied field stores 0 but stays empty; the text is not replaced by "0".
    act(field, Edit{""});
    EXPECT_EQ(variables.manualatk, 0);
    EXPECT_EQ(text.text(), "");
}

TEST_F(BuffPanelControls, DecimalFieldStoresADouble) {
    TextController text{"100"};
    const Control field = decimalField({key("Normal Attack DMG"), joiner("%")},
                                       &Variables::manualnormalatk, text, 100);
    EXPECT_TRUE(evaluate(field, gs).field->decimal);
    act(field, Edit{"150"});
    // The trailing point leaves the number at 150 but changes the text, and a changed text is
    // enough to store and recalculate.
    act(field, Edit{"150."});
    EXPECT_EQ(variables.manualnormalatk, 150.0);
    act(field, Edit{"150.2"});
    act(field, Edit{"150.25"});
    EXPECT_EQ(variables.manualnormalatk, 150.25);
    // Cutting the third decimal gives back "150.25", the text already there, so this counts as no
    // change.
    EXPECT_FALSE(apply(field, Edit{"150.256"}, panel));
    EXPECT_EQ(variables.manualnormalatk, 150.25);
    // A text that begins with the point keeps nothing. The field goes from "150.25" to empty,
    // which is a change, so it updates and stores 0.0.
    act(field, Edit{".25"});
    EXPECT_EQ(variables.manualnormalatk, 0.0);
    EXPECT_EQ(text.text(), "");
}

TEST_F(BuffPanelControls, ActionsAKindDoesNotTakeFailWithoutAnUpdate) {
    TextController text{"0"};
    const Control chip = toggleChip({key("ATK")}, &Variables::manualatkOn);
    const Control row = stackChips(&Variables::amosstack, counts({1, 2}));
    const Control field = wholeNumberField({key("Bonus atk")}, &Variables::manualatk, text, 4, 100);
    EXPECT_THROW(apply(chip, Pick{0}, panel), std::invalid_argument);
    EXPECT_THROW(apply(chip, Edit{"1"}, panel), std::invalid_argument);
    EXPECT_THROW(apply(row, Tap{}, panel), std::invalid_argument);
    // Pick is the right action for a row, but two chips have only the indexes 0 and 1. A bad index
    // therefore fails with out_of_range, while a wrong kind of action fails with invalid_argument.
    EXPECT_THROW(apply(row, Pick{2}, panel), std::out_of_range);
    EXPECT_THROW(apply(field, Tap{}, panel), std::invalid_argument);
    // No action succeeded in this test, so the count is still 0, and the variables below still
    // have their starting values: the failure comes before anything is stored.
    EXPECT_EQ(gs.buffUpdates(), 0);
    EXPECT_EQ(variables.amosstack, 1);
    EXPECT_FALSE(variables.manualatkOn);
}

// arrange prepares a fresh build, and the condition is then asked about it. The condition itself
// is made beforehand, so it cannot have read any state while being built.
struct ConditionCase {
    const char* name;
    Condition condition;
    std::function<void(GlobalState&)> arrange;
    bool holds;
};

TEST_F(BuffPanelControls, ConditionsReadTheCharacterWeaponSetsAndVariables) {
    const auto character = [](std::string id) {
        // The id is captured by value because the inner function runs later, from the table, when
        // the parameter of the outer one is gone.
        return [id](GlobalState&) { variables.currentcharacter = id; };
    };
    const auto sets = [](std::string a, std::string b) {
        return [a, b](GlobalState& build) {
            build.setArtifactSetA(a);
            build.setArtifactSetB(b);
        };
    };
    // Cases with this step test the default values, for example amos1On being on and kagurastack
    // being 3.
    const auto nothing = [](GlobalState&) {};
    // With "blizzard" and "witch" worn, a two-piece condition on "witch" holds from one slot, but
    // the four-piece one needs "witch" in both. The custom character has "diy" as its element, so
    // a list must name it. An empty anyOf holds for nothing.
    const std::vector<ConditionCase> cases = {
        {"always", always(), nothing, true},
        {"never", never(), nothing, false},
        {"character listed", characterIs({"10000052", "diy"}), character("diy"), true},
        {"character not listed", characterIs({"10000052"}), character("10000082"), false},
        {"row hidden for its own character", characterIsNot({"10000082"}), character("10000082"),
         false},
        {"row shown for another character", characterIsNot({"10000082"}), character("10000052"),
         true},
        {"custom character's element", elementIs({"electro", "diy"}), character("diy"), true},
        {"custom character is no electro one", elementIs({"electro"}), character("diy"), false},
        {"custom character wields neither bow nor catalyst",
         negation(weaponTypeIs({"bow", "catalyst"})), character("diy"), true},
        {"selected weapon", weaponIs({"12504", "14504"}),
         [](GlobalState& build) { build.setWeaponSelect("14504"); }, true},
        {"another weapon", weaponIs({"12504"}), nothing, false},
        {"two pieces in slot B", setWorn("witch", 2), sets("blizzard", "witch"), true},
        {"four pieces need both slots", setWorn("witch", 4), sets("blizzard", "witch"), false},
        {"four pieces", setWorn("witch", 4), sets("witch", "witch"), true},
        {"flag on", flagOn(&Variables::amos1On), nothing, true},
        {"flag off", flagOn(&Variables::skywardharpOn), nothing, false},
        {"count at its value", countIs(&Variables::kagurastack, 3), nothing, true},
        {"count elsewhere", countIs(&Variables::kagurastack, 2), nothing, false},
        {"any of", anyOf({weaponIs({"15502"}), flagOn(&Variables::skywardharpOn)}), nothing, true},
        {"any of none", anyOf({}), nothing, false},
        {"all of", allOf({setWorn("gladiator", 2), negation(weaponTypeIs({"bow"}))}),
         [](GlobalState& build) {
             variables.currentcharacter = "diy";
             build.setArtifactSetA("gladiator");
         },
         true},
        {"all of, one fails", allOf({weaponIs({"15502"}), flagOn(&Variables::skywardharpOn)}),
         nothing, false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The variables are global, so without this reset a case would inherit the character set
        // by an earlier one. Weapon and sets start anew with the build made next, whose
        // calculation does nothing.
        variables = Variables{};
        GlobalState build([] {});
        c.arrange(build);
        EXPECT_EQ(holds(c.condition, build), c.holds);
    }
    // The piece count is checked when the condition is made, so a wrong one fails at once and not
    // at the first evaluation.
    EXPECT_THROW(setWorn("witch", 3), std::invalid_argument);
}

TEST_F(BuffPanelControls, ControlsAndBlocksShowOnlyWhileTheirConditionHolds) {
    const Control aggravate =
        toggleChip({key("Aggravate On")}, &Variables::aggravateOn)
            .shownOnlyWhen(anyOf({elementIs({"electro"}), characterIs({"diy"})}));
    EXPECT_FALSE(
        isShown(toggleChip({key("ATK")}, &Variables::manualatkOn).shownOnlyWhen(never()), gs));
    // The element condition alone would not hold for this character, so the chip appears through
    // the second branch of anyOf.
    variables.currentcharacter = "diy";
    EXPECT_TRUE(isShown(aggravate, gs));

    const std::vector<Block> blocks = {
        {"amos", flagOn(&Variables::amos1On), {}},
        {"skywardharp", flagOn(&Variables::skywardharpOn), {}},
        {"unforged", weaponIs({"12504", "14504"}), {}},
        {"prototypecrescent", weaponIs({"15406"}), {}},
    };
    // The list is worked out anew at each call. shownBlocks() returns pointers into blocks, so the
    // vector has to outlive them; the names are copied out at once.
    const auto names = [&] {
        std::vector<std::string> shownNames;
        for (const Block* block : shownBlocks(blocks, gs)) shownNames.push_back(block->name);
        return shownNames;
    };
    EXPECT_EQ(names(), std::vector<std::string>{"amos"});
    gs.setWeaponSelect("14504");
    variables.skywardharpOn = true;
    // The blocks keep the order of the table. The first one stays although the weapon changed,
    // because its condition reads a flag and not the weapon.
    EXPECT_EQ(names(), (std::vector<std::string>{"amos", "skywardharp", "unforged"}));
}

}  // namespace
