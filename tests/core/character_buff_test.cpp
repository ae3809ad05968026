// The control kinds of the buff tiles (stack slider, level drop-down, check box, pool-buff chip,
// text and gap items) and the frame of the Character tile: its reaction chips, its sections and
// its pool-buff chips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "buff_panel_test_panel.h"
#include "core/components/buff_panel/option_control.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/components/character_buff/character_buff_model.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"

namespace {

using namespace buff_panel;

// Adds no behaviour of its own. The inherited constructors let a test build the tile state
// straight from a GlobalState, as the fixture below and the tile tests do.
class TestCharacterBuff : public CharacterBuffState {
  public:
    using CharacterBuffState::CharacterBuffState;
};

// Gives each test a tile state bound to the fixture's own `gs`. Because the two share that state,
// whatever apply does through `tile` shows up in gs.buffUpdates() and in the `passes` counter.
class CharacterBuffControls : public BuffPanelFixture {
  protected:
    TestCharacterBuff tile{gs};

    // Runs the action through the tile's state and checks one buff update and one calculation.
    void act(const Control& control, const UserAction& action) {
        // Both counters are read before the action and compared as differences, so a test may call
        // act several times in a row without resetting anything.
        const std::int64_t updates = gs.buffUpdates();
        const int passesBefore = passes;
        // A true result is expected even when the action leaves the stored value unchanged, as
        // when the same drop-down item is chosen twice.
        EXPECT_TRUE(apply(control, action, tile));
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
        EXPECT_EQ(passes, passesBefore + 1);
    }
};

// `stop` is the index of a division and not the number it stands for; `stored` is the whole number
// the variable must hold afterwards. The range reads as lowest number, highest number, count of
// divisions.
struct SlideCase {
    const char* name;
    editor::SliderRange range;
    int stop;
    std::int64_t stored;
};

// The number at a stop is min + stop * (max - min) / divisions, cut down to a whole number. On 1
// to 5 in 30 divisions, stop 29 gives 1 + 116/30 = 4.87 and stores 4, so the top number is reached
// only at the last stop. Rounding to nearest would break that case and the one for stop 7, where
// 1.93 must store 1.
TEST_F(CharacterBuffControls, StackSliderStoresTheStopsNumberTruncated) {
    const std::vector<SlideCase> cases = {
        {"one division per number: stop 29 of 50", {0, 50, 50}, 29, 29},
        {"the right end", {0, 50, 50}, 50, 50},
        {"1 to 5 in 30 divisions, first stop", {1, 5, 30}, 0, 1},
        {"1 to 5 in 30 divisions, last stop below 2 (1 + 28/30)", {1, 5, 30}, 7, 1},
        {"1 to 5 in 30 divisions, stop at 2 (1 + 32/30 ... 8 stops)", {1, 5, 30}, 8, 2},
        {"1 to 5 in 30 divisions, just below the end", {1, 5, 30}, 29, 4},
        {"1 to 2 in 30 divisions, anywhere short of the end", {1, 2, 30}, 29, 1},
        {"a stop beyond the end rests at the end", {0, 4, 4}, 9, 4},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -7, so a slider that stores nothing cannot pass by finding a value left
        // behind by the case before it.
        variables.wandererc2stack = -7;
        const Control slider =
            stackSlider({key("Stack"), joiner(": ")}, &Variables::wandererc2stack, c.range);
        act(slider, Slide{c.stop});
        EXPECT_EQ(variables.wandererc2stack, c.stored);
        // The thumb rests on the stored number at the next build.
        const SliderView view = evaluate(slider, gs).slider.value();
        // The view is computed from the variable and not from the stop last dragged to: after stop
        // 7 of 1 to 5 in 30 divisions the thumb stands at 1, not at 1.93.
        EXPECT_EQ(view.value, static_cast<double>(c.stored));
        EXPECT_EQ(view.range, c.range);
        EXPECT_EQ(view.valueLabel, (LabelText{{std::to_string(c.stored), false}}));
    }
}

// Covers the two ways a slider can depend on other state: a range given as a function, and a
// second variable that is written along with the stack.
TEST_F(CharacterBuffControls, StackSliderReadsItsRangeAtEachBuildAndCanStoreADerivedNumber) {
    // A range that widens while a flag is on, as a constellation does.
    const Control slider = stackSlider(
        {key("Sesshou Sakura LV"), joiner(": "),
         computed([](const GlobalState&) { return std::to_string(variables.yaesesshousakuralv); })},
        &Variables::yaesesshousakuralv, [](const GlobalState&) {
            // The same stop means different numbers under the two ranges. Stop 2 is 1 + 2 * 2/2 =
            // 3 while the flag is off and 2 + 2 * 2/2 = 4 while it is on.
            return variables.yaec4On ? editor::SliderRange{2, 4, 2} : editor::SliderRange{1, 3, 2};
        });
    act(slider, Slide{2});
    EXPECT_EQ(variables.yaesesshousakuralv, 3);
    variables.yaec4On = true;
    // The control is const and is not built again after the flag changes, so the new range can
    // only come from calling the range function during evaluate.
    EXPECT_EQ(evaluate(slider, gs).slider->range, (editor::SliderRange{2, 4, 2}));
    // Handling a slide must use the current range as well. With the range from before the flag,
    // stop 2 would store 3 again.
    act(slider, Slide{2});
    EXPECT_EQ(variables.yaesesshousakuralv, 4);
    // The flag beside each piece separates translation keys (true) from literal text (false). The
    // computed level is literal and follows the variable, so it now reads 4.
    EXPECT_EQ(evaluate(slider, gs).slider->caption,
              (LabelText{{"Sesshou Sakura LV", true}, {": ", false}, {"4", false}}));

    // A second variable worked out from the stored stack, and the thumb's own text.
    const Control derived =
        stackSlider({key("DMG Bonus")}, &Variables::wandererc2stack, editor::SliderRange{0, 14, 14})
            .also({alsoDerive(&Variables::yelanadaptDMGpercent,
                              [](std::int64_t k) { return 1.0 + 3.5 * static_cast<double>(k); })})
            .withValueLabel({computed([](const GlobalState&) {
                // The label is taken from the derived variable, so it is right only if the
                // derivation has run before the view is built. Multiplying by ten turns 4.5 into
                // 45, which keeps the half visible in a whole number.
                return std::to_string(static_cast<int>(variables.yelanadaptDMGpercent * 10));
            })})
            .inWrap();
    // Stop 14 stores 14 and derives 1 + 3.5 * 14 = 50.
    act(derived, Slide{14});
    EXPECT_EQ(variables.wandererc2stack, 14);
    EXPECT_EQ(variables.yelanadaptDMGpercent, 50.0);
    // Sliding back must derive again from the new stack: 1 + 3.5 * 1 = 4.5, with nothing carried
    // over from the 50 before.
    act(derived, Slide{1});
    EXPECT_EQ(variables.yelanadaptDMGpercent, 4.5);
    const SliderView view = evaluate(derived, gs).slider.value();
    // The custom label replaces the default one, which would show the stored stack, 1.
    EXPECT_EQ(view.valueLabel, (LabelText{{"45", false}}));
    EXPECT_TRUE(view.inWrap);
}

// The two bounds given to levelDropdown are both offered as items, so 1 to 13 makes thirteen
// entries. The first view reads 8, the value the variable holds before any action.
TEST_F(CharacterBuffControls, LevelDropdownStoresTheChosenItemAndShowsAnyNumber) {
    const Control dropdown =
        levelDropdown({key("Bennet Burst lv"), joiner(":")}, &Variables::bennetqlv, 1, 13);
    DropdownView view = evaluate(dropdown, gs).dropdown.value();
    EXPECT_EQ(view.items.size(), 13u);
    EXPECT_EQ(view.items.front(), 1);
    EXPECT_EQ(view.items.back(), 13);
    EXPECT_EQ(view.value, 8);

    act(dropdown, Choose{13});
    EXPECT_EQ(variables.bennetqlv, 13);
    // Choosing the item that is already selected is not skipped: act still expects one buff update
    // and one calculation.
    act(dropdown, Choose{13});
    EXPECT_EQ(variables.bennetqlv, 13);

    // A build record may hold a level no item offers: the drop-down shows it as it is.
    variables.bennetqlv = 40;
    EXPECT_EQ(evaluate(dropdown, gs).dropdown->value, 40);
    // The handler takes only numbers of its items.
    const std::int64_t updates = gs.buffUpdates();
    // 14 and 0 lie just outside the two ends. The check has to come before the store, because the
    // variable must still hold 40 and the update count must not move after the throws.
    EXPECT_THROW(apply(dropdown, Choose{14}, tile), std::out_of_range);
    EXPECT_THROW(apply(dropdown, Choose{0}, tile), std::out_of_range);
    EXPECT_EQ(gs.buffUpdates(), updates);
    EXPECT_EQ(variables.bennetqlv, 40);
}

// The flag starts as true, so the box is switched off first. Check carries the wanted value itself
// instead of flipping the old one, which is why both directions are tried.
TEST_F(CharacterBuffControls, CheckBoxStoresItsNewValue) {
    const Control box =
        checkBox({key("use Nahida's EM as Highest")}, &Variables::nahidaEMhighestOn);
    EXPECT_TRUE(evaluate(box, gs).check->checked);
    act(box, Check{false});
    EXPECT_FALSE(variables.nahidaEMhighestOn);
    EXPECT_FALSE(evaluate(box, gs).check->checked);
    act(box, Check{true});
    EXPECT_TRUE(variables.nahidaEMhighestOn);
}

TEST_F(CharacterBuffControls, NewKindsRefuseActionsOfOtherKinds) {
    // A control reaches its buff through a pointer-like member, so the buff is declared ahead of
    // the list and outlives the chip made from it.
    const Buff buff("40001");
    const std::vector<std::pair<const char*, Control>> controls = {
        {"slider", stackSlider({key("S")}, &Variables::wandererc2stack, {0, 5, 5})},
        {"drop-down", levelDropdown({key("D")}, &Variables::bennetqlv, 1, 13)},
        {"check box", checkBox({key("C")}, &Variables::nahidaEMhighestOn)},
        {"pool-buff chip", poolBuffChip(buff)},
        {"text", selectableText({key("Talents")})},
        {"spacer", spacer(10)},
    };
    // The pool-buff chip refuses even Tap here, although it is a chip: it is switched through
    // tapPoolBuff and not through a tile's apply.
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(apply(control, Tap{}, tile), std::invalid_argument);
        EXPECT_THROW(apply(control, Pick{0}, tile), std::invalid_argument);
    }
    // The indexes follow the list above: 0 is the slider, 1 the drop-down and 2 the check box.
    // Slide and Choose both carry a plain number, so the kind of the action has to be checked and
    // not just its payload.
    EXPECT_THROW(apply(controls[0].second, Choose{1}, tile), std::invalid_argument);
    EXPECT_THROW(apply(controls[1].second, Slide{1}, tile), std::invalid_argument);
    EXPECT_THROW(apply(controls[2].second, Slide{1}, tile), std::invalid_argument);
    EXPECT_THROW(tapPoolBuff(controls[0].second, gs), std::invalid_argument);
    // A refused action must throw before it counts an update or starts a calculation, so both
    // counters are still at zero after all the attempts.
    EXPECT_EQ(gs.buffUpdates(), 0);
    EXPECT_EQ(passes, 0);
}

// The chip acts on the global state directly, with no tile in between. Each tap adds or removes
// the buff by its id and runs one calculation, so `passes` climbs to 2 while the buff update count
// stays at 0.
TEST_F(CharacterBuffControls, PoolBuffChipSwitchesTheBuffWithoutABuffUpdate) {
    Buff buff("40001");
    buff.displayParams["message"] = "Constellation1: Cryo RES - 15%";
    const Control chip = poolBuffChip(buff);
    ChipView view = evaluate(chip, gs).chips.at(0);
    EXPECT_EQ(view.label, (LabelText{{"Constellation1: Cryo RES - 15%", true}}));
    EXPECT_EQ(view.tooltip, view.label);
    EXPECT_FALSE(view.selected);

    tapPoolBuff(chip, gs);
    EXPECT_TRUE(gs.hasBuffById("40001"));
    EXPECT_TRUE(evaluate(chip, gs).chips.at(0).selected);
    EXPECT_EQ(passes, 1);
    tapPoolBuff(chip, gs);
    EXPECT_FALSE(gs.hasBuffById("40001"));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(gs.buffUpdates(), 0);

    // A buff without a message shows the translation of "null".
    const Buff bare("40002");
    // The missing message becomes the text "null" and is still marked as a translation key, so an
    // absent entry neither throws nor leaves the chip without a label.
    EXPECT_EQ(evaluate(poolBuffChip(bare), gs).chips.at(0).label, (LabelText{{"null", true}}));
}

TEST_F(CharacterBuffControls, TextsAndGapsAreShownAsGiven) {
    const ControlView heading = evaluate(selectableText({key("Talents")}, 15, 1.1), gs);
    ASSERT_TRUE(heading.text.has_value());
    EXPECT_EQ(heading.text->text, (LabelText{{"Talents", true}}));
    EXPECT_EQ(heading.text->lineHeight, 1.1);
    // spacer and gap are not interchangeable: given the same 10, one has height 0 and the other
    // -1. gapRow holds no control at all and carries its distance in gapAfter.
    const Control wide = spacer(10);
    EXPECT_EQ(wide.width, 10);
    EXPECT_EQ(wide.height, 0);
    EXPECT_EQ(gap(10).height, -1);
    const Row gapItem = gapRow(10);
    EXPECT_TRUE(gapItem.controls.empty());
    EXPECT_EQ(gapItem.gapAfter, 10);
}

// ---------------------------------------------------------------------------------------------
// The Character tile on the packaged catalogs and buff list

class CharacterTileFrame : public PackagedCatalogsSuite {
  protected:
    // Runs once for the whole suite, catalogs first. The pool is reset before init so that buffs
    // registered by earlier suites do not mix with the list loaded here.
    static void SetUpTestSuite() {
        PackagedCatalogsSuite::SetUpTestSuite();
        BuffPool::resetForTests();
        BuffPool::init();
    }
    // Undoes the setup in reverse order. Buffs that a test registers itself also stay in the pool
    // until this point.
    static void TearDownTestSuite() {
        BuffPool::resetForTests();
        PackagedCatalogsSuite::TearDownTestSuite();
    }

    void SetUp() override { variables = Variables{}; }
    // program::state() is shared by the whole process, so a buff left on would change the numbers
    // of later tests. The loop walks the pool and not the state's own buffs, so nothing is removed
    // from a list while it is being walked.
    void TearDown() override {
        GlobalState& state = program::state();
        for (const Buff* buff : BuffPool::all()) {
            if (state.hasBuff(*buff)) state.removeBuff(*buff);
        }
        variables = Variables{};
        state.setCurrentCharacter("10000037");
    }

    // The current character is kept both in `variables` and in the global state. The two are set
    // together so that code reading either one sees the same character.
    static void useCharacter(const std::string& id) {
        variables.currentcharacter = id;
        program::state().setCurrentCharacter(id);
    }

    // The reaction chips shown now, by label.
    static std::vector<std::string> reactionChips(const Block& reactions) {
        // Only the first row is read, since both reaction chips sit there. Hidden chips are left
        // out and the others keep their order, so the result can be compared with a plain list.
        std::vector<std::string> shown;
        for (const Control& control : reactions.rows.at(0).controls) {
            if (isShown(control, program::state())) shown.push_back(control.label.at(0).text);
        }
        return shown;
    }

    static std::vector<std::string> names(const std::vector<const Block*>& blocks) {
        std::vector<std::string> result;
        for (const Block* block : blocks) result.push_back(block->name);
        return result;
    }
};

TEST_F(CharacterTileFrame, ReactionChipsFollowTheElementAndKeepTheirValues) {
    // The block is built once, before any character is chosen, and reused for every case. Which
    // chips are visible is therefore decided when isShown is asked and not when the block is made.
    const Block reactions = character_buff::reactionBlock();
    struct Case {
        const char* id;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"diy", {"Aggravate On", "Spread On"}},
        {"10000052", {"Aggravate On"}},  // electro
        {"10000073", {"Spread On"}},     // dendro
        {"10000037", {}},                // cryo
        {"10000046", {}},                // pyro
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        useCharacter(c.id);
        EXPECT_EQ(reactionChips(reactions), c.shown);
        // The wrap stays, empty or not.
        EXPECT_TRUE(holds(reactions.shownWhen, program::state()));
    }

    // Aggravate switched on for an electro character stays on while a pyro one is current.
    GlobalState& state = program::state();
    TestCharacterBuff tile{state};
    useCharacter("10000052");
    const Control& aggravate = reactions.rows.at(0).controls.at(0);
    apply(aggravate, Tap{}, tile);
    EXPECT_TRUE(variables.aggravateOn);
    // Changing the character hides the chip but must not clear its variable. Otherwise the chip
    // would come back unselected when the electro character returns below.
    useCharacter("10000046");
    EXPECT_FALSE(isShown(aggravate, state));
    EXPECT_TRUE(variables.aggravateOn);
    useCharacter("10000052");
    EXPECT_TRUE(evaluate(aggravate, state).chips.at(0).selected);

    // The two chips wear their elements' colours.
    EXPECT_EQ(aggravate.colors, (ChipColors{0xFF9C27B0, 0xFFCE93D8}));
    EXPECT_EQ(reactions.rows.at(0).controls.at(1).colors, (ChipColors{0xFF689F38, 0xFF8BC34A}));
}

TEST_F(CharacterTileFrame, SectionsAndPoolChipsStandInTheirOrder) {
    GlobalState& state = program::state();
    TestCharacterBuff tileState{state};
    // The tile is built once and serves all three characters below. Only the pool block is made
    // anew for each id and handed in beside it.
    const character_buff::CharacterTile tile = character_buff::characterTile(tileState);

    // Ganyu has one registered constellation buff: its chip stands under "Constellation".
    useCharacter("10000037");
    const Block ganyuPool = character_buff::poolBuffBlock("10000037");
    const std::vector<std::string> shown =
        names(character_buff::shownTileBlocks(tile, ganyuPool, state));
    // These checks are ASSERTs because the lines after them index the list or step past the found
    // entry, which would be invalid if the check had failed.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0], "reactions");
    EXPECT_EQ(shown[1], "Talents");
    const auto constellation = std::find(shown.begin(), shown.end(), "Constellation");
    ASSERT_NE(constellation, shown.end());
    ASSERT_NE(constellation + 1, shown.end());
    EXPECT_EQ(*(constellation + 1), "poolBuffs");
    ASSERT_EQ(ganyuPool.rows.size(), 1u);
    ASSERT_EQ(ganyuPool.rows[0].controls.size(), 1u);
    EXPECT_EQ(ganyuPool.rows[0].controls[0].buff->id, "40001");

    // A character without registered buffs has no pool row at all.
    const Block none = character_buff::poolBuffBlock("10000046");
    EXPECT_TRUE(none.rows.empty());
    useCharacter("10000046");
    const std::vector<std::string> hutao =
        names(character_buff::shownTileBlocks(tile, none, state));
    // Counting instead of searching also catches a heading that appears twice.
    EXPECT_EQ(std::count(hutao.begin(), hutao.end(), "poolBuffs"), 0);
    EXPECT_EQ(std::count(hutao.begin(), hutao.end(), "Talents"), 1);
    EXPECT_EQ(std::count(hutao.begin(), hutao.end(), "Constellation"), 1);

    // The custom character: no character block, so no heading either; the constant gap stays.
    useCharacter("diy");
    const Block diyPool = character_buff::poolBuffBlock("diy");
    // The whole list is compared here, so any block that wrongly shows for the custom character
    // fails the test, not just the headings.
    EXPECT_EQ(names(character_buff::shownTileBlocks(tile, diyPool, state)),
              (std::vector<std::string>{"reactions", "nahidaKeqingGap"}));
}

TEST_F(CharacterTileFrame, GanyuPoolChipLowersCryoResistanceWithoutCountingABuffUpdate) {
    GlobalState& state = program::state();
    useCharacter("10000037");
    // The buffs are brought up to date for Ganyu before the two starting values are read, so the
    // comparisons below cover the taps alone.
    state.updateBuff();
    const Block pool = character_buff::poolBuffBlock("10000037");
    const Control& chip = pool.rows.at(0).controls.at(0);
    const std::int64_t resistance = state.getEnemyResistance(ElementType::ice);
    const std::int64_t updates = state.buffUpdates();

    tapPoolBuff(chip, state);
    // The drop of 15 is measured against the value read before the tap, so the test does not
    // depend on the enemy's actual resistance.
    EXPECT_EQ(state.getEnemyResistance(ElementType::ice), resistance - 15);
    EXPECT_EQ(state.buffUpdates(), updates);
    EXPECT_TRUE(evaluate(chip, state).chips.at(0).selected);
    // At constellation level 0 as much as at any other.
    EXPECT_EQ(state.cons(), 0);

    // The second tap must give back exactly the starting resistance, which shows that the buff is
    // taken out again and not offset or applied twice.
    tapPoolBuff(chip, state);
    EXPECT_EQ(state.getEnemyResistance(ElementType::ice), resistance);
    EXPECT_EQ(state.buffUpdates(), updates);
}

TEST_F(CharacterTileFrame, PoolChipsFollowAscendingOrder) {
    Buff late("90002");
    late.belongTo = "character-under-test";
    late.source = BuffSource::selfConstellation;
    late.display = BuffDisplay::staticFilterChip;
    late.displayParams["message"] = "late";
    late.order = 5;
    // Copying keeps the owner, source and display kind equal, so both chips land in the same
    // block. Only id, message and order differ.
    Buff early = late;
    early.id = "90001";
    early.displayParams["message"] = "early";
    early.order = 1;
    // The buff with order 5 is registered before the one with order 1, so chips listed in order of
    // registration would fail. The invented owner keeps both out of the blocks of real characters.
    BuffPool::registerBuff(late);
    BuffPool::registerBuff(early);
    const Block pool = character_buff::poolBuffBlock("character-under-test");
    ASSERT_EQ(pool.rows.at(0).controls.size(), 2u);
    EXPECT_EQ(pool.rows[0].controls[0].label.at(0).text, "early");
    EXPECT_EQ(pool.rows[0].controls[1].label.at(0).text, "late");
}

}  // namespace
