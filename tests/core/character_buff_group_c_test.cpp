// The own talent and constellation blocks of Fischl, the Wanderer, Alhaitham, Dehya, Noelle, Jean,
// Baizhu and Lyney in the Character tile: which blocks each character shows and how they are laid
// out, what their labels read as the build changes, and what every control stores and moves in
// the calculation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "buff_panel_test_panel.h"
#include "core/components/buff_panel/label_numbers.h"
#include "core/components/buff_panel/option_control.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/components/character_buff/character_buff_model.h"
#include "core/components/skill_damage/skill_damage_model.h"
#include "core/formula/damage_formula.h"
#include "core/formula/helper.h"
#include "core/game/material_palette.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "support/character_block_lookup.h"

namespace {

using namespace buff_panel;
using helper::AttackKind;
using helper::BaseSectionItem;
using V = Variables;
using namespace character_block_lookup;

// A free function also because the fixtures further down have a member called `tile`, which hides
// the function `tile()` inside their tests; the lists stay reachable through here and
// `constellations`.
const std::vector<Block>& talents() {
    return tile().talents;
}
const std::vector<Block>& constellations() {
    return tile().constellation;
}

// A chip's label, or a slider's caption, as English shows it.
std::string shownLabel(std::string_view block, std::size_t control, const GlobalState& state) {
    // Evaluated at the call, so the label reflects whatever the variables hold at that moment,
    // with no calculation in between.
    const ControlView view = evaluate(controlOf(block, control), state);
    if (view.slider) return untranslated(view.slider->caption);
    // Only the first chip is read, which suits the single-chip controls. A control without chips
    // makes `at` throw.
    return untranslated(view.chips.at(0).label);
}

// The characters of these blocks, with the blocks each shows.
struct Owner {
    // `blocks` lists the talent block before the constellation block, since the test below
    // compares it with the shown blocks in exactly that order.
    const char* id;
    std::vector<std::string> blocks;
};
// The loops below take their blocks from this table, so a block left out here misses the checks of
// layout, translation and case coverage. Dehya has only a constellation block.
const std::vector<Owner> kOwners = {
    {"10000031", {"fischlTalents", "fischlConstellation"}},
    {"10000075", {"wandererTalents", "wandererConstellation"}},
    {"10000078", {"alhaithamTalents", "alhaithamConstellation"}},
    {"10000079", {"dehyaConstellation"}},
    {"10000034", {"noelleTalents", "noelleConstellation"}},
    {"10000003", {"jeanTalents", "jeanConstellation"}},
    {"10000082", {"baizhuTalents", "baizhuConstellation"}},
    {"10000084", {"lyneyTalents", "lyneyConstellation"}},
};

// A plain search through the table; names such as the gap shown for all characters are not in it
// and give false.
bool ownBlock(const std::string& name) {
    for (const Owner& owner : kOwners) {
        for (const std::string& block : owner.blocks) {
            if (block == name) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Which blocks show, in which order, laid out how

using GroupCBlocks = BuffPanelFixture;

// Checks first the order in which the lists hold the blocks, then what each character gets to see.
// The first part needs no current character; the second depends on nothing else but it.
TEST_F(GroupCBlocks, EachCharacterShowsItsOwnBlocksInTheTilesOrder) {
    // The blocks stand last in their lists, in the order the tile tests them; Dehya's
    // constellation block between Alhaitham's and Noelle's.
    const auto ownNames = [](const std::vector<Block>& list) {
        // Filters without sorting, so the result keeps the order of the list and a swapped pair of
        // blocks is noticed.
        std::vector<std::string> names;
        for (const Block& block : list) {
            if (ownBlock(block.name)) names.push_back(block.name);
        }
        return names;
    };
    EXPECT_EQ(ownNames(talents()),
              (std::vector<std::string>{"fischlTalents", "wandererTalents", "alhaithamTalents",
                                        "noelleTalents", "jeanTalents", "baizhuTalents",
                                        "lyneyTalents"}));
    EXPECT_EQ(ownNames(constellations()),
              (std::vector<std::string>{"fischlConstellation", "wandererConstellation",
                                        "alhaithamConstellation", "dehyaConstellation",
                                        "noelleConstellation", "jeanConstellation",
                                        "baizhuConstellation", "lyneyConstellation"}));
    // The filtered names alone would not notice a foreign block placed after these; looking at the
    // end of the whole list does.
    EXPECT_EQ(talents().back().name, "lyneyTalents");
    EXPECT_EQ(constellations().back().name, "lyneyConstellation");

    // Reads the current character at each call, so one lambda serves all the loops below.
    const auto shown = [this] {
        std::vector<std::string> names;
        for (const auto* list : {&talents(), &constellations()}) {
            for (const Block* block : shownBlocks(*list, gs)) {
                // The gap belongs to every character, so it is left out to keep the expected lists
                // down to the owner's blocks.
                if (block->name != "nahidaKeqingGap") names.push_back(block->name);
            }
        }
        return names;
    };
    for (const Owner& owner : kOwners) {
        SCOPED_TRACE(owner.id);
        // The variable alone decides which blocks show, so no setter and no calculation are needed
        // here.
        variables.currentcharacter = owner.id;
        EXPECT_EQ(shown(), owner.blocks);
    }
    // No constellation level is asked for, and no other character shows these blocks.
    EXPECT_EQ(gs.cons(), 0);
    // Covers an id that is not a number as well as two characters whose blocks belong elsewhere;
    // none of them may bring up a block from the table.
    for (const char* other : {"diy", "10000037", "10000073"}) {
        SCOPED_TRACE(other);
        variables.currentcharacter = other;
        for (const std::string& name : shown()) EXPECT_FALSE(ownBlock(name)) << name;
    }
}

// Goes over every row of every block in the table, and expects one control to a row. The layout
// depends on two things only: whether the row holds a slider, and whether it is one of the two
// tight rows.
TEST_F(GroupCBlocks, RowsStandInWrapsWithAGapOfTenSaveTwo) {
    for (const Owner& owner : kOwners) {
        for (const std::string& name : owner.blocks) {
            const Block& block = blockNamed(name);
            for (std::size_t i = 0; i < block.rows.size(); ++i) {
                SCOPED_TRACE(name + " row " + std::to_string(i));
                const Row& row = block.rows[i];
                // Has to stop the test when it fails, because the next lines read `controls[0]`.
                ASSERT_EQ(row.controls.size(), 1u);
                const bool slider = row.controls[0].kind == ControlKind::stackSlider;
                // Alhaitham's passive chip stands right under his slider, and the Constellation
                // heading right under Baizhu's last chip.
                const bool tight = (name == "alhaithamTalents" && i == 0) ||
                                   (name == "baizhuTalents" && i + 1 == block.rows.size());
                // The tight rows are the first of Alhaitham's talents and the last of Baizhu's,
                // the latter found by its position from the end, so it moves along if rows are
                // added before it.
                EXPECT_EQ(row.gapAfter, tight ? 0 : 10);
                // A row with a slider is centred and scaled to fit, while a row of chips starts at
                // the left edge of its wrap and keeps its size.
                EXPECT_EQ(row.align, slider ? RowAlign::center : RowAlign::start);
                EXPECT_EQ(row.scaleToFit, slider);
                EXPECT_EQ(row.spacing, 10);
                EXPECT_EQ(row.runSpacing, 10);
                if (slider) {
                    EXPECT_FALSE(row.controls[0].sliderInWrap);
                }
            }
        }
    }
}

// One colour for each block, checked on all its controls. The Wanderer's talents are not in the
// table because their chips differ from each other; they are checked one by one at the end.
TEST_F(GroupCBlocks, ChipsWearTheirBlocksColourAndChoiceChipsTheDefault) {
    struct Tint {
        const char* block;
        std::uint32_t colour;
    };
    const Tint tints[] = {
        {"fischlTalents", material::purple[300]},
        {"fischlConstellation", material::purple[300]},
        {"wandererConstellation", material::tealAccent[400]},
        {"alhaithamTalents", material::green[500]},
        {"alhaithamConstellation", material::green[500]},
        {"dehyaConstellation", material::red[500]},
        {"noelleTalents", material::yellow[500]},
        {"noelleConstellation", material::yellow[500]},
        {"jeanTalents", material::green[300]},
        {"jeanConstellation", material::green[300]},
        {"baizhuTalents", material::green[500]},
        {"baizhuConstellation", material::green[500]},
        {"lyneyTalents", material::red[700]},
        {"lyneyConstellation", material::red[700]},
    };
    for (const Tint& tint : tints) {
        for (const Control* control : controlsOf(blockNamed(tint.block))) {
            SCOPED_TRACE(tint.block);
            // Toggle chips carry the tint and no second colour; stack chips and sliders have to
            // keep the default colours. Giving a choice row the tint of its block would fail here.
            const ChipColors expected = control->kind == ControlKind::toggleChip
                                            ? ChipColors{tint.colour, std::nullopt}
                                            : ChipColors{};
            EXPECT_EQ(control->colors, expected);
        }
    }
    // The Wanderer's Pyro and Cryo chips wear their elements' shades.
    EXPECT_EQ(controlOf("wandererTalents", 0).colors.selected, material::red[300]);
    EXPECT_EQ(controlOf("wandererTalents", 1).colors.selected, material::blue[300]);
    EXPECT_EQ(controlOf("wandererTalents", 2).colors.selected, material::tealAccent[400]);
}

// Collects the keys by evaluating the real controls, so a new or changed label is checked without
// touching this test.
TEST_F(GroupCBlocks, EveryTranslatedPieceHasATextInEachLanguage) {
    std::vector<nlohmann::json> languages;
    for (const char* code : {"en", "zh", "ja"}) {
        std::ifstream file(std::string(SULDANE_SOURCE_DIR) + "/langs/" + code + ".json");
        // A file that could not be opened leaves an empty stream, for which the parser throws, so
        // a wrong source path fails loudly.
        languages.push_back(nlohmann::json::parse(file));
    }
    // A set, since blocks share pieces; each key is then looked up once in each language.
    std::set<std::string> keys;
    for (const Owner& owner : kOwners) {
        for (const std::string& name : owner.blocks) {
            for (const Control* control : controlsOf(blockNamed(name))) {
                // Evaluated on the variables of the fixture as they are: the keys are gathered for
                // that one state of the build.
                const ControlView view = evaluate(*control, gs);
                std::vector<LabelText> labels;
                for (const ChipView& chip : view.chips) labels.push_back(chip.label);
                if (view.slider) labels.push_back(view.slider->caption);
                for (const LabelText& label : labels) {
                    for (const TextPiece& piece : label) {
                        // Pieces without the flag, such as worked-out numbers and the percent
                        // sign, are shown as written and need no entry in the language files.
                        if (piece.translate) keys.insert(piece.text);
                    }
                }
            }
        }
    }
    // Guards against a loop over nothing: without a lower bound, the test would also pass if no
    // key were found.
    EXPECT_GT(keys.size(), 40u);
    for (const std::string& key : keys) {
        for (const nlohmann::json& language : languages) {
            EXPECT_TRUE(language.contains(key)) << key;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Labels

// One label at one state of the build: the block's control, what the build holds, and the label.
struct LabelCase {
    // `control` counts through the controls of the whole block, across its rows. `arrange` writes
    // the variables that the label reads.
    const char* block;
    std::size_t control;
    std::function<void()> arrange;
    std::string shown;
};

// The totals are written straight into the variables and no calculation follows, so each label can
// be tested at its exact edge.
TEST_F(GroupCBlocks, LabelsFollowTheBuildInTheirNumberForms) {
    // These three helpers return a function that writes later: the writes have to come after the
    // reset in the loop, not while the table is being built.
    const auto hp = [](double value) { return [value] { variables.totalhp = value; }; };
    const auto em = [](std::int64_t value) { return [value] { variables.totalEM = value; }; };
    const auto set = [](std::int64_t V::*count, std::int64_t value) {
        return [count, value] { variables.*count = value; };
    };
    // The common beginnings of the long labels. They keep the joins exactly as shown, as in
    // "BurgeonDMG", where no space stands.
    const std::string burning =
        "All Things Are of the Earth1: Burning,Bloom,Hyperbloom,BurgeonDMG +";
    const std::string catalyze = "All Things Are of the Earth2: Aggravate,SpreadDMG +";
    const std::string ovation = "Conclusive Ovation: DMG to Enemy affected by Pyro +";
    const std::string mysteries =
        "Mysteries Laid Bare: Mirror Projection/Particular Field: Fetters of Phenomena DMG +";
    const std::string kyougen = "Constellation2: Kyougen: Five Ceremonial Plays DMG +";
    // Baizhu's first bonus is 2% for each 1000 HP up to 100, the second 0.8% up to 40: 12345.6 HP
    // give 24.6912 and 9.87648, shown as 24.69 and 9.88. At 49999 HP the full 100.00 comes from
    // rounding 99.998 and not yet from the cap. The Wanderer's count is worth 4% a point, so 29
    // reads 116%.
    const std::vector<LabelCase> cases = {
        // Baizhu's HP bonuses in two decimals, capped from 50000 HP on.
        {"baizhuTalents", 2, hp(0), burning + "0.00%"},
        {"baizhuTalents", 3, hp(0), catalyze + "0.00%"},
        {"baizhuTalents", 2, hp(30000), burning + "60.00%"},
        {"baizhuTalents", 3, hp(30000), catalyze + "24.00%"},
        {"baizhuTalents", 2, hp(12345.6), burning + "24.69%"},
        {"baizhuTalents", 3, hp(12345.6), catalyze + "9.88%"},
        {"baizhuTalents", 2, hp(49999), burning + "100.00%"},
        {"baizhuTalents", 3, hp(49999), catalyze + "40.00%"},
        {"baizhuTalents", 2, hp(50000), burning + "100.00%"},
        {"baizhuTalents", 3, hp(50000), catalyze + "40.00%"},
        {"baizhuTalents", 2, hp(80000), burning + "100.00%"},
        {"baizhuTalents", 3, hp(80000), catalyze + "40.00%"},
        {"baizhuTalents", 0, [] {}, "Five Fortunes Forever1: Healing Bonus+20%"},
        {"baizhuTalents", 1, [] {}, "Five Fortunes Forever2: Dendro DMG+25%"},
        // Lyney's ovation: 60 + 20 per Pyro member, in two decimals.
        {"lyneyTalents", 1, set(&V::lyneypyronum, 0), ovation + "60.00%"},
        {"lyneyTalents", 1, set(&V::lyneypyronum, 1), ovation + "80.00%"},
        {"lyneyTalents", 1, set(&V::lyneypyronum, 2), ovation + "100.00%"},
        {"lyneyTalents", 3, set(&V::lyneypropsurplusstack, 4), "Prop Surplus Stack: 4"},
        // Alhaitham's m: a tenth of the EM in one decimal, at most 100.
        {"alhaithamTalents", 1, em(0), mysteries + "0.0%"},
        {"alhaithamTalents", 1, em(456), mysteries + "45.6%"},
        {"alhaithamTalents", 1, em(999), mysteries + "99.9%"},
        {"alhaithamTalents", 1, em(1000), mysteries + "100.0%"},
        {"alhaithamTalents", 1, em(1234), mysteries + "100.0%"},
        {"alhaithamTalents", 0, set(&V::alhaithammirrornum, 2), "Chisel-Light Mirror Number: 2"},
        // The counts of the constellation chips.
        {"wandererConstellation", 1, set(&V::wandererc2stack, 0), kyougen + "0%"},
        {"wandererConstellation", 1, set(&V::wandererc2stack, 29), kyougen + "116%"},
        {"wandererConstellation", 1, set(&V::wandererc2stack, 50), kyougen + "200%"},
        {"wandererConstellation", 2, set(&V::wandererc2stack, 29), "Stack: 29"},
        {"alhaithamConstellation", 0, set(&V::alhaithamc2stack, 1), "Constellation2: EM+50"},
        {"alhaithamConstellation", 0, set(&V::alhaithamc2stack, 4), "Constellation2: EM+200"},
        {"alhaithamConstellation", 2, set(&V::alhaithamc4stack, 1),
         "Constellation4: Dendro DMG+10%"},
        {"alhaithamConstellation", 2, set(&V::alhaithamc4stack, 3),
         "Constellation4: Dendro DMG+30%"},
        {"alhaithamConstellation", 4, [] {}, "Constellation6: Crit Rate +10% & Crit Damage +70%"},
        {"dehyaConstellation", 2, set(&V::dehyac6stack, 1),
         "Constellation6: The Lioness' BiteCrit Rate +10% & Crit Damage +15%"},
        {"dehyaConstellation", 2, set(&V::dehyac6stack, 4),
         "Constellation6: The Lioness' BiteCrit Rate +10% & Crit Damage +60%"},
        {"dehyaConstellation", 0, [] {},
         "Constellation1: HP +20% & Molten Inferno DMG +3.6% of Max HP & The Lioness' Bite DMG "
         "+6% of Max HP"},
        {"lyneyConstellation", 0, set(&V::lyneyc2stack, 1), "Constellation2: Crit Damage +20%"},
        {"lyneyConstellation", 0, set(&V::lyneyc2stack, 3), "Constellation2: Crit Damage +60%"},
        {"lyneyConstellation", 3, [] {},
         "Constellation6: Prop Arrow cause Pyrotechnic Strike: Reprised(80%DMG)"},
        {"baizhuConstellation", 2, [] {}, "Constellation6: Spiritvein DMG +8%HP"},
        {"wandererTalents", 0, [] {}, "Jade-Claimed Flower: Pyro-ATK +30%"},
        {"wandererTalents", 1, [] {}, "Jade-Claimed Flower: Cryo-Crit Rate +20%"},
        {"jeanConstellation", 1, [] {}, "Constellation4: Enemies Anemo RES -40%"},
        {"noelleConstellation", 0, [] {}, "Constellation2: Charged Attack DMG +15%"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " control " + std::to_string(c.control));
        // Reset for each case, so one case cannot lean on a total or count set by another; cases
        // with an empty `arrange` show the label of the initial build.
        variables = Variables{};
        c.arrange();
        EXPECT_EQ(shownLabel(c.block, c.control, gs), c.shown);
    }
    // Chips repeat their label as their tooltip, whatever the label reads.
    variables.totalhp = 30000;
    const ChipView chip = evaluate(controlOf("baizhuTalents", 2), gs).chips.at(0);
    EXPECT_EQ(chip.tooltip, chip.label);
    // The sign is a piece of its own, separate from the number before it, and is not translated
    // either.
    EXPECT_EQ(chip.label.back(), (TextPiece{"%", false}));
    // The label's number is shown as written, not looked up.
    EXPECT_EQ(chip.label.at(chip.label.size() - 2), (TextPiece{"60.00", false}));
}

// Rounding acts on the value the double really holds. 0.125 is exact, a true half, and goes to
// 0.13, with -0.125 going to -0.13. 2.675 and 1.005 are stored slightly below what is written, so
// they come out as 2.67 and 1.00.
TEST(LabelNumbers, TwoDecimalsRoundHalvesAwayFromZeroOnTheExactDouble) {
    struct Case {
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {0.0, "0.00"},   {60.0, "60.00"},   {0.125, "0.13"},    {-0.125, "-0.13"},
        {2.675, "2.67"}, {9.87648, "9.88"}, {24.6912, "24.69"}, {99.999, "100.00"},
        {1.005, "1.00"}, {100.0, "100.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimalText(c.value, DecimalForm::twoDecimals), c.shown) << c.value;
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

class GroupCHandlers : public BuffPanelFixture {
  protected:
    // The state that the actions run on. The controls come from the lookup by block name and are
    // handed this object, so only its handlers and the global variables take part.
    TestCharacterBuff tile{gs};

    // Runs the action through the tile's state; one buff update and one calculation each.
    void act(std::string_view block, std::size_t control, const UserAction& action) {
        // Both counters are read just before the action, because earlier actions in the same test
        // have already moved them.
        const std::int64_t updates = gs.buffUpdates();
        const int passesBefore = passes;
        EXPECT_TRUE(apply(controlOf(block, control), action, tile));
        // The difference has to be exactly one, also for a handler that writes two flags; one
        // update for each flag would fail here.
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
        EXPECT_EQ(passes, passesBefore + 1);
    }
    // Gives one entry for each chip of the control, in their order, so a toggle chip yields a list
    // of one and a choice row the whole row.
    std::vector<bool> selection(std::string_view block, std::size_t control) {
        std::vector<bool> selected;
        for (const ChipView& chip : evaluate(controlOf(block, control), gs).chips) {
            selected.push_back(chip.selected);
        }
        return selected;
    }
};

// Taps each of the two chips both while it is on and while it is off. Whatever is tapped, the two
// flags swap, so there is no state with both or neither on.
TEST_F(GroupCHandlers, FiveFortunesKeepsExactlyOneOfItsChipsOn) {
    variables.currentcharacter = "10000082";
    const auto pair = [this] {
        return std::pair<bool, bool>(selection("baizhuTalents", 0).at(0),
                                     selection("baizhuTalents", 1).at(0));
    };
    // The initial build has the second chip on, which is where the pair starts.
    EXPECT_EQ(pair(), std::pair(false, true));
    // Tapping the chip that is off turns it on and takes the other one with it.
    act("baizhuTalents", 0, Tap{});
    EXPECT_TRUE(variables.baizhufivefortunes1On);
    EXPECT_FALSE(variables.baizhufivefortunes2On);
    EXPECT_EQ(pair(), std::pair(true, false));
    // Tapping the selected chip does not leave both off: the other one takes over.
    act("baizhuTalents", 0, Tap{});
    EXPECT_EQ(pair(), std::pair(false, true));
    // The selected chip 2 tapped: it goes off and 1 comes on.
    act("baizhuTalents", 1, Tap{});
    EXPECT_TRUE(variables.baizhufivefortunes1On);
    EXPECT_FALSE(variables.baizhufivefortunes2On);
    act("baizhuTalents", 1, Tap{});
    EXPECT_EQ(pair(), std::pair(false, true));
}

// Two chips with different labels share a single flag, so a tap on either changes how both look.
TEST_F(GroupCHandlers, BothEarthChipsShowTheOneFlag) {
    variables.currentcharacter = "10000082";
    act("baizhuTalents", 2, Tap{});
    EXPECT_TRUE(variables.allthingsareoftheearthOn);
    EXPECT_TRUE(selection("baizhuTalents", 2).at(0));
    EXPECT_TRUE(selection("baizhuTalents", 3).at(0));
    // Tapped on the other chip than before, and yet it switches the flag off, since both toggle
    // the same variable.
    act("baizhuTalents", 3, Tap{});
    EXPECT_FALSE(variables.allthingsareoftheearthOn);
    EXPECT_FALSE(selection("baizhuTalents", 2).at(0));
    // Hidden with another character current, the flag keeps its value.
    act("baizhuTalents", 2, Tap{});
    variables.currentcharacter = "10000037";
    EXPECT_TRUE(variables.allthingsareoftheearthOn);
}

TEST_F(GroupCHandlers, SlidersStoreTheWholeNumberBelowTheirStop) {
    // Lyney's six divisions over 0 to 5: stops k × 5/6.
    const std::int64_t lyney[] = {0, 0, 1, 2, 3, 4, 5};
    // Six divisions over a width of 5 do not fall on whole numbers: stops 1 to 5 lie at about
    // 0.83, 1.67, 2.5, 3.33 and 4.17, and the part after the point is dropped. So stops 0 and 1
    // both store 0, and only stop 6 reaches 5.
    for (int stop = 0; stop <= 6; ++stop) {
        SCOPED_TRACE(stop);
        // 9 is a number no stop can store, so a handler that left the variable alone would be
        // noticed at every stop, including those that store 0.
        variables.lyneypropsurplusstack = 9;
        act("lyneyTalents", 3, Slide{stop});
        EXPECT_EQ(variables.lyneypropsurplusstack, lyney[stop]);
        const SliderView view = evaluate(controlOf("lyneyTalents", 3), gs).slider.value();
        // The thumb goes back to the stored number at the next build.
        EXPECT_EQ(view.value, static_cast<double>(lyney[stop]));
        // The range keeps its six divisions although only six whole numbers, 0 to 5, can be
        // stored; seven stops share them.
        EXPECT_EQ(view.range, (editor::SliderRange{0, 5, 6}));
        EXPECT_EQ(untranslated(view.valueLabel), std::to_string(lyney[stop]));
    }
    struct Step {
        const char* block;
        std::size_t control;
        std::int64_t V::*count;
        editor::SliderRange range;
        int stop;
        std::int64_t stored;
    };
    // Here the divisions match the width, 50 over 0 to 50 and 3 over 0 to 3, so each stop is a
    // whole number and is stored unchanged.
    const Step steps[] = {
        {"wandererConstellation", 2, &V::wandererc2stack, {0, 50, 50}, 29, 29},
        {"wandererConstellation", 2, &V::wandererc2stack, {0, 50, 50}, 50, 50},
        {"alhaithamTalents", 0, &V::alhaithammirrornum, {0, 3, 3}, 3, 3},
        {"alhaithamTalents", 0, &V::alhaithammirrornum, {0, 3, 3}, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.block) + " stop " + std::to_string(step.stop));
        act(step.block, step.control, Slide{step.stop});
        EXPECT_EQ(variables.*step.count, step.stored);
        const SliderView view = evaluate(controlOf(step.block, step.control), gs).slider.value();
        EXPECT_EQ(view.range, step.range);
        // The thumb reads the stored count back, which for these sliders is the stop it was moved
        // to.
        EXPECT_EQ(view.value, static_cast<double>(step.stored));
    }
}

// Choice chips do not toggle. Picking the same chip twice keeps the number, yet `act` still
// demands an update and a calculation for the second tap.
TEST_F(GroupCHandlers, ChoiceChipsKeepTheirPickedNumberSelected) {
    act("lyneyTalents", 2, Pick{1});
    EXPECT_EQ(variables.lyneypyronum, 1);
    act("lyneyTalents", 2, Pick{1});
    EXPECT_EQ(variables.lyneypyronum, 1);
    // Exactly the chip of the stored number is selected, here the middle one for 1.
    EXPECT_EQ(selection("lyneyTalents", 2), (std::vector<bool>{false, true, false}));
    // The ovation chip's own selection does not follow the choice.
    EXPECT_FALSE(selection("lyneyTalents", 1).at(0));

    struct Row {
        const char* block;
        std::size_t control;
        std::vector<std::int64_t> numbers;
    };
    // Lyney's Pyro count starts at 0 and the stack rows at 1, so for the latter the index in a
    // Pick is one less than the number it stores.
    const Row rows[] = {
        {"lyneyTalents", 2, {0, 1, 2}},           {"alhaithamConstellation", 1, {1, 2, 3, 4}},
        {"alhaithamConstellation", 3, {1, 2, 3}}, {"dehyaConstellation", 3, {1, 2, 3, 4}},
        {"lyneyConstellation", 1, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.block);
        const Control& control = controlOf(row.block, row.control);
        EXPECT_EQ(control.kind, ControlKind::stackChips);
        const std::vector<ChipView> chips = evaluate(control, gs).chips;
        // Ends the test on a mismatch, because the loop uses one index for the chips, the numbers
        // and the options.
        ASSERT_EQ(chips.size(), row.numbers.size());
        for (std::size_t i = 0; i < chips.size(); ++i) {
            // Label and stored value have to agree: a chip that shows 3 but stores another number
            // would pass one of these checks and fail the other.
            EXPECT_EQ(chips[i].label, (LabelText{{std::to_string(row.numbers[i]), false}}));
            EXPECT_TRUE(chips[i].tooltip.empty());
            EXPECT_EQ(control.options[i].value, row.numbers[i]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Every control with the real calculation

// What a case reads of the build after the calculation.
struct Result {
    // `name` goes into the trace of a failing case; `read` is called twice, once before the action
    // and once after.
    const char* name;
    std::function<double()> read;
};

// Keeps the pointer to member, so the number is fetched at the time of the call and follows the
// calculation.
Result total(const char* name, double V::*field) {
    return {name, [field] { return variables.*field; }};
}

// Counts and whole-number totals are converted to double, so that all results fit the one
// signature and the one tolerance.
Result count(const char* name, std::int64_t V::*field) {
    return {name, [field] { return static_cast<double>(variables.*field); }};
}

Result resistance(const char* name, ElementType element) {
    return {name, [element] {
                return static_cast<double>(program::state().getEnemyResistance(element));
            }};
}

// The skill damage panel's row whose label starts with `key`, if it shows.
std::optional<skill_damage::EvaluatedRow> panelRow(std::string_view key) {
    // Built afresh at each call, since the rows and their values are worked out from the variables
    // as they stand.
    const skill_damage::SkillDamageModel model =
        skill_damage::buildSkillDamageModel({variables, program::state()});
    // Holds a copy of the row: the model is local, so a pointer into it would dangle after the
    // return.
    std::optional<skill_damage::EvaluatedRow> found;
    const auto check = [&](const skill_damage::EvaluatedRow& row) {
        // The first piece has to equal the key in full, and the first such row is kept. An empty
        // label is tested for before `front`, which needs at least one piece.
        if (!found && !row.label.empty() && row.label.front().text == key) found = row;
    };
    for (const skill_damage::Card& card : model.cards) {
        for (const skill_damage::EvaluatedEntry& entry : card.entries) {
            // An entry is one alternative at a time, so at most one of the two branches runs;
            // other kinds of entry are passed over.
            if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&entry)) check(*row);
            if (const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry)) {
                // Title rows come before the children, so the search follows the order in which
                // the tile is laid out.
                for (const skill_damage::EvaluatedRow& row : tile->title) check(row);
                for (const skill_damage::EvaluatedTileChild& child : tile->children) {
                    if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&child)) {
                        check(*row);
                    }
                }
            }
        }
    }
    return found;
}

// The expectation value of the damage row `key`; 0 while the row is not shown.
Result damageRow(const char* key) {
    return {key, [key] {
                // The middle one of the row's values is the expectation. A hidden row, or one
                // without damage, reads 0, which lets a case measure a row that the action makes
                // appear.
                const auto row = panelRow(key);
                return row && row->damage ? row->damage->values[1] : 0.0;
            }};
}

// 1 while the row `key` shows, else 0.
Result rowShown(const char* key) {
    // For rows that have no damage to compare, such as healing: showing up is then a step from 0
    // to 1, written as `by(1)`.
    return {key, [key] { return panelRow(key) ? 1.0 : 0.0; }};
}

// What the result must read after the action, given what it read before.
using Expected = std::function<double(double before)>;

// For changes known beforehand, like +50 EM for one stack.
Expected by(double amount) {
    return [amount](double before) { return before + amount; };
}
// For changes that depend on the build. The amount is worked out when the expectation is checked,
// which is after the action, so it reads the talent values and totals of the new calculation.
Expected by(std::function<double()> amount) {
    return [amount = std::move(amount)](double before) { return before + amount(); };
}
// Belongs together with `moves = false`; otherwise the check that the result differs would
// contradict it.
const Expected kUnchanged = [](double before) { return before; };

// The expectation of one hit from the damage formula on the build after the action; its
// sections read the talent values that the calculation worked out.
Expected hit(std::function<std::vector<BaseSectionItem>()> sections, std::vector<double> bonuses,
             ElementType element, AttackKind kind, helper::DamageOptions options = {}) {
    // Ignores the value read before and works the hit out anew after the action. It uses the same
    // damage function as the build, so it pins down which ratios, bonuses, element and kind a row
    // is made of, and not the formula itself.
    return [=](double) {
        // Kept in a named vector, because the call below only needs to see the items and they must
        // live until it returns.
        const std::vector<BaseSectionItem> items = sections();
        return helper::calcDMG(variables, program::state(), items, bonuses, element, kind,
                               helper::DamageMode::expectation, options);
    };
}

// `ratio` % of ATK.
std::function<std::vector<BaseSectionItem>()> atkOf(std::function<double()> ratio) {
    // Returns a function, not the items: the ratio is fetched when `hit` asks for it, once the
    // calculation has filled the talent values.
    return [ratio = std::move(ratio)] {
        return std::vector<BaseSectionItem>{BaseSectionItem(ratio(), "allatk")};
    };
}
// Wraps a fixed ratio in a function so that constant and calculated ratios take the same path.
std::function<std::vector<BaseSectionItem>()> atkOf(double ratio) {
    return atkOf([ratio] { return ratio; });
}
// Captures which talent value to read, not what it holds while the table is being built.
std::function<std::vector<BaseSectionItem>()> atkOf(double V::*ratio) {
    return atkOf([ratio] { return variables.*ratio; });
}
// ATK and a second stat, each by a talent value or a fixed ratio.
std::function<std::vector<BaseSectionItem>()> twoStats(double V::*atkRatio, const char* stat,
                                                       std::function<double()> ratio) {
    // Two items make one hit whose base is the sum of an ATK share and a share of `stat`, as with
    // Dehya's rows on ATK and max HP.
    return [atkRatio, stat, ratio = std::move(ratio)] {
        return std::vector<BaseSectionItem>{BaseSectionItem(variables.*atkRatio, "allatk"),
                                            BaseSectionItem(ratio(), stat)};
    };
}

// A variable and the value it holds after the action (1 and 0 for a flag).
struct Stored {
    // A case can list several of these, as Baizhu's Five Fortunes chips do, where one tap writes
    // both flags.
    VariableField::Member variable;
    std::int64_t value;
};

// Converts to a whole number, so a variable with a fraction would lose it here; the cases below
// store only flags and counts.
std::int64_t valueOf(const VariableField::Member& member) {
    return std::visit([](auto field) { return static_cast<std::int64_t>(variables.*field); },
                      member);
}

// One row of the big table. The test runs `arrange`, makes `character` current, reads `result`,
// applies `action` to the control, then checks `stored` and compares the new result with
// `expected`.
struct ControlCase {
    const char* character;
    const char* block;
    std::size_t control;
    UserAction action;
    std::vector<Stored> stored;  // empty when nothing is stored
    Result result;
    // Called after the action with the value read before it, so it may use either the old value or
    // the new build.
    Expected expected;
    // Does nothing by default. It runs before the character is made current, so the calculation of
    // that change already counts what it sets.
    std::function<void()> arrange = [] {};
    // Whether the result moves; a switch that nothing reads leaves everything as it was.
    bool moves = true;
};

class GroupCResults : public PackagedCatalogsSuite {
  protected:
    // Hides the static function of the base, which is therefore called explicitly, and first. The
    // pool is reset before init so that nothing of another suite stays in it.
    static void SetUpTestSuite() {
        PackagedCatalogsSuite::SetUpTestSuite();
        BuffPool::resetForTests();
        BuffPool::init();
    }
    // Takes the pool down before the base, the reverse of the set-up.
    static void TearDownTestSuite() {
        BuffPool::resetForTests();
        PackagedCatalogsSuite::TearDownTestSuite();
    }

    void SetUp() override { fresh(); }
    // Both places that hold the id go back together, with the variables already reset, so the
    // calculation started by the setter leaves a neutral build for the next test.
    void TearDown() override {
        variables = Variables{};
        variables.currentcharacter = "10000037";
        gs.setCurrentCharacter("10000037");
    }

    // The initial variables with the switches of the build's weapon and sets.
    void fresh() {
        // The reset has to come first, as it would wipe the switches that the three calls after it
        // set for the selected weapon and the two artifact sets.
        variables = Variables{};
        buildcalc::weaponstatcontrol(gs.weaponSelect(), variables);
        helper::artifactstatcontrol("A", gs.artifactSetA(), variables);
        helper::artifactstatcontrol("B", gs.artifactSetB(), variables);
    }

    // Makes `id` current as the drawer does; the setter runs the calculation.
    void useCharacter(const std::string& id) {
        // Written before the setter, whose calculation would otherwise still find the previous
        // character in the variables.
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
    }

    GlobalState& gs = program::state();
    // Declared after `gs`, because it is built from that reference and members are initialised in
    // this order.
    TestCharacterBuff tile{gs};
};

// Each control is tried with its character on a fresh build, against a number worked out
// independently of the handler: a fixed step, a share of a base stat or a full hit.
TEST_F(GroupCResults, EveryControlStoresItsValueAndMovesTheCalculation) {
    // Writes a flag before the action. With `false` it turns off a switch that starts on, so that
    // the tap under test turns it on again.
    const auto on = [](bool V::*flag, bool value = true) {
        return [flag, value] { variables.*flag = value; };
    };
    // Sets a count beforehand where the initial one would hide the effect, as for the Wanderer's
    // second constellation: 10 points at 4% each give the bonus of 40.
    const auto stack = [](std::int64_t V::*count, std::int64_t value) {
        return [count, value] { variables.*count = value; };
    };
    // Percentage bonuses act on the base stat and not on the total, so the step is, for example,
    // 30% of `basicatk`. The cast comes before the division, which keeps the fraction.
    const auto percentOfBase = [](std::int64_t V::*base, double percent) {
        return [base, percent] { return static_cast<double>(variables.*base) * percent / 100; };
    };
    const UserAction tap = Tap{};
    const ElementType electro = ElementType::electric;
    const ElementType anemo = ElementType::wind;
    const ElementType pyro = ElementType::fire;
    const ElementType dendro = ElementType::grass;

    // A Pick counts from 0 and the stacks start at 1, so Pick{3} stores 4 and, at 50 EM a stack,
    // moves the total from 50 to 200: a step of 150. In the same way Pick{2} moves Alhaitham's
    // Dendro bonus by 20 and Lyney's crit damage by 40. Cases on a stack row switch the matching
    // constellation on first, or the count would have no effect.
    const std::vector<ControlCase> cases = {
        // Fischl: every switch starts on; each case switches one off first and back on.
        {"10000031",
         "fischlTalents",
         0,
         tap,
         {{&V::fischlstellarpredatorOn, 1}},
         damageRow("Stellar Predator DMG"),
         hit(atkOf([] { return variables.fischlChargedAimShootDMG * 152.7 / 100; }), {}, electro,
             AttackKind::skill),
         on(&V::fischlstellarpredatorOn, false)},
        {"10000031",
         "fischlTalents",
         1,
         tap,
         {{&V::fischlsinfulhexOn, 1}},
         damageRow("Undone Be Thy Sinful Hex DMG"),
         hit(atkOf(80), {}, electro, AttackKind::skill),
         on(&V::fischlsinfulhexOn, false)},
        {"10000031",
         "fischlConstellation",
         0,
         tap,
         {{&V::fischlc1On, 1}},
         damageRow("Raven eyes Joint attack DMG"),
         hit(atkOf(22), {}, ElementType::physical, AttackKind::normal),
         on(&V::fischlc1On, false)},
        {"10000031",
         "fischlConstellation",
         1,
         tap,
         {{&V::fischlc2On, 1}},
         damageRow("Oz’s Summoning DMG"),
         hit(atkOf([] { return variables.fischlOzSummoningDMG + 200; }), {}, electro,
             AttackKind::skill),
         on(&V::fischlc2On, false)},
        {"10000031",
         "fischlConstellation",
         2,
         tap,
         {{&V::fischlc4On, 1}},
         damageRow("Additional DMG"),
         hit(atkOf(222), {}, electro, AttackKind::burst),
         on(&V::fischlc4On, false)},
        {"10000031",
         "fischlConstellation",
         3,
         tap,
         {{&V::fischlc6On, 1}},
         damageRow("Oz’s Joint attack DMG"),
         hit(atkOf(30), {}, electro, AttackKind::skill),
         on(&V::fischlc6On, false)},

        // The Wanderer.
        {"10000075",
         "wandererTalents",
         0,
         tap,
         {{&V::wandererpyroOn, 1}},
         total("total ATK", &V::totalatk),
         by(percentOfBase(&V::basicatk, 30))},
        {"10000075",
         "wandererTalents",
         1,
         tap,
         {{&V::wanderercryoOn, 1}},
         total("crit rate", &V::totalCRpercent),
         by(20)},
        {"10000075",
         "wandererTalents",
         2,
         tap,
         {{&V::wanderergalesOn, 1}},
         damageRow("Wind arrow DMG"),
         hit(atkOf(35), {}, anemo, AttackKind::other),
         on(&V::wanderergalesOn, false)},
        {"10000075",
         "wandererConstellation",
         0,
         tap,
         {{&V::wandererc1On, 1}},
         damageRow("Wind arrow DMG"),
         hit(atkOf(60), {}, anemo, AttackKind::other)},
        {"10000075",
         "wandererConstellation",
         1,
         tap,
         {{&V::wandererc2On, 1}},
         damageRow("Kyougen: Five Ceremonial Plays DMG"),
         hit(atkOf(&V::wandererKyougenFiveCeremonialPlaysDMG), {40}, anemo, AttackKind::burst),
         stack(&V::wandererc2stack, 10)},
        {"10000075",
         "wandererConstellation",
         2,
         Slide{29},
         {{&V::wandererc2stack, 29}},
         damageRow("Kyougen: Five Ceremonial Plays DMG"),
         hit(atkOf(&V::wandererKyougenFiveCeremonialPlaysDMG), {116}, anemo, AttackKind::burst),
         on(&V::wandererc2On)},
        {"10000075",
         "wandererConstellation",
         3,
         tap,
         {{&V::wandererc6On, 1}},
         damageRow("Kuugo: Fushoudan 1-Hit additional DMG"),
         hit(atkOf([] {
                 // The two talent values are both percentages, so one division by 100 turns their
                 // product back into a percentage, of which the additional hit deals 40%.
                 return variables.natk1hitDMG * variables.wandererKuugoFushoudanDMG / 100 * 0.4;
             }),
             {}, anemo, AttackKind::normal)},

        // Alhaitham: a mirror shows his projection, with the bonus from his EM.
        {"10000078",
         "alhaithamTalents",
         0,
         Slide{2},
         {{&V::alhaithammirrornum, 2}},
         damageRow("Mirror Projection DMG"),
         [](double) {
             // Written out in place of `hit`, because the bonus itself depends on the build: `hit`
             // takes fixed bonuses, while this one follows the EM after the action.
             const BaseSectionItem sections[] = {
                 BaseSectionItem(variables.alhaithamMirrorProjectionATKDMG, "allatk"),
                 BaseSectionItem(variables.alhaithamMirrorProjectionEMDMG, "allEM")};
             // A tenth of the EM, at most 100: 456 EM give 45.6. The cast gives both arguments of
             // std::min the same type and keeps the decimals.
             const double bonus = std::min(static_cast<double>(variables.totalEM) / 10, 100.0);
             // The span covers the single double `bonus`, which therefore has to be a named
             // variable that lives through the call.
             return helper::calcDMG(variables, program::state(), sections, std::span(&bonus, 1),
                                    ElementType::grass, AttackKind::skill,
                                    helper::DamageMode::expectation);
         }},
        // A switch that nothing reads: one pass, nothing moves.
        {"10000078",
         "alhaithamTalents",
         1,
         tap,
         {{&V::alhaithammysterieslaidbareOn, 0}},
         damageRow("Particular Field: Fetters of Phenomena Single Instance DMG"),
         kUnchanged,
         [] {},
         false},
        {"10000078",
         "alhaithamConstellation",
         0,
         tap,
         {{&V::alhaithamc2On, 1}},
         count("total EM", &V::totalEM),
         by(50)},
        {"10000078",
         "alhaithamConstellation",
         1,
         Pick{3},
         {{&V::alhaithamc2stack, 4}},
         count("total EM", &V::totalEM),
         by(150),
         on(&V::alhaithamc2On)},
        {"10000078",
         "alhaithamConstellation",
         2,
         tap,
         {{&V::alhaithamc4On, 1}},
         total("dendro DMG bonus", &V::dendroDMGpercent),
         by(10)},
        {"10000078",
         "alhaithamConstellation",
         3,
         Pick{2},
         {{&V::alhaithamc4stack, 3}},
         total("dendro DMG bonus", &V::dendroDMGpercent),
         by(20),
         on(&V::alhaithamc4On)},
        {"10000078",
         "alhaithamConstellation",
         4,
         tap,
         {{&V::alhaithamc6On, 1}},
         total("crit DMG", &V::totalCDpercent),
         by(70)},

        // Dehya.
        {"10000079",
         "dehyaConstellation",
         0,
         tap,
         {{&V::dehyac1On, 1}},
         total("total HP", &V::totalhp),
         by(percentOfBase(&V::basichp, 20))},
        {"10000079",
         "dehyaConstellation",
         1,
         tap,
         {{&V::dehyac2On, 1}},
         damageRow("Molten Inferno:Field DMG"),
         hit(twoStats(&V::dehyaFieldATKDMG, "allHP", [] { return variables.dehyaFieldHPBonus; }),
             {50}, pyro, AttackKind::skill)},
        {"10000079",
         "dehyaConstellation",
         2,
         tap,
         {{&V::dehyac6On, 1}},
         damageRow("The Lioness' Bite: Flame-Mane's Fist DMG"),
         hit(twoStats(&V::dehyaFlameManesFistATKDMG, "allHP",
                      [] { return variables.dehyaFlameManesFistHPBonus; }),
             {}, pyro, AttackKind::burst, {.alonebonusCD = 15, .alonebonusCR = 10})},
        {"10000079",
         "dehyaConstellation",
         3,
         Pick{3},
         {{&V::dehyac6stack, 4}},
         damageRow("The Lioness' Bite: Incineration Drive DMG"),
         hit(twoStats(&V::dehyaIncinerationDriveATKDMG, "allHP",
                      [] { return variables.dehyaIncinerationDriveHPBonus; }),
             {}, pyro, AttackKind::burst, {.alonebonusCD = 60, .alonebonusCR = 10}),
         on(&V::dehyac6On)},

        // Noelle: every switch starts on.
        {"10000034",
         "noelleTalents",
         0,
         tap,
         {{&V::noellesweepingtimeOn, 0}},
         total("total ATK", &V::totalatk),
         by([] {
             // Negative because the switch starts on and the tap turns it off. The added 50 is the
             // share of the sixth constellation, which is still on and goes away together with the
             // burst; the case further down switches off that share alone.
             return -(variables.noelleSweepingTimeATKBonus + 50) * variables.totaldef / 100;
         })},
        {"10000034",
         "noelleConstellation",
         0,
         tap,
         {{&V::noellec2On, 0}},
         total("charged attack DMG bonus", &V::chargedatkDMGpercent),
         by(-15)},
        {"10000034",
         "noelleConstellation",
         1,
         tap,
         {{&V::noellec4On, 1}},
         damageRow("Additional Breastplate DMG"),
         hit(atkOf(400), {}, ElementType::rock, AttackKind::skill),
         on(&V::noellec4On, false)},
        {"10000034",
         "noelleConstellation",
         2,
         tap,
         {{&V::noellec6On, 0}},
         total("total ATK", &V::totalatk),
         by([] { return -50 * variables.totaldef / 100; })},

        // Jean.
        {"10000003",
         "jeanTalents",
         0,
         tap,
         {{&V::jeanwindcompanionOn, 1}},
         rowShown("Wind Companion Healing"),
         by(1),
         on(&V::jeanwindcompanionOn, false)},
        {"10000003",
         "jeanConstellation",
         0,
         tap,
         {{&V::jeanc1On, 1}},
         damageRow("Gale Blade DMG"),
         hit(atkOf(&V::jeanGaleBladeDMG), {40}, anemo, AttackKind::skill)},
        {"10000003",
         "jeanConstellation",
         1,
         tap,
         {{&V::jeanc4On, 1}},
         resistance("Anemo RES", anemo),
         by(-40)},

        // Baizhu: the Five Fortunes chips set each other.
        {"10000082",
         "baizhuTalents",
         0,
         tap,
         {{&V::baizhufivefortunes1On, 1}, {&V::baizhufivefortunes2On, 0}},
         total("healing bonus", &V::healingbonuspercent),
         by(20)},
        {"10000082",
         "baizhuTalents",
         1,
         tap,
         {{&V::baizhufivefortunes2On, 0}, {&V::baizhufivefortunes1On, 1}},
         total("dendro DMG bonus", &V::dendroDMGpercent),
         by(-25)},
        {"10000082",
         "baizhuTalents",
         2,
         tap,
         {{&V::allthingsareoftheearthOn, 1}},
         total("Bloom multiplier", &V::bloommultiplier),
         by([] { return std::min(variables.totalhp * 2 / 1000, 100.0); })},
        {"10000082",
         "baizhuTalents",
         3,
         tap,
         {{&V::allthingsareoftheearthOn, 1}},
         total("Spread multiplier", &V::spreadmultiplier),
         by([] { return std::min(variables.totalhp * 0.8 / 1000, 40.0); })},
        {"10000082",
         "baizhuConstellation",
         0,
         tap,
         {{&V::baizhuc2On, 1}},
         damageRow("Gossamer Sprite: Splice DMG"),
         hit(atkOf(250), {}, dendro, AttackKind::skill)},
        {"10000082",
         "baizhuConstellation",
         1,
         tap,
         {{&V::baizhuc4On, 1}},
         count("total EM", &V::totalEM),
         by(80)},
        {"10000082",
         "baizhuConstellation",
         2,
         tap,
         {{&V::baizhuc6On, 1}},
         damageRow("Spiritvein DMG"),
         hit(twoStats(&V::baizhuSpiritveinDMG, "allHP", [] { return 8.0; }), {}, dendro,
             AttackKind::burst)},

        // Lyney.
        {"10000084",
         "lyneyTalents",
         0,
         tap,
         {{&V::lyneyperilousperformanceOn, 1}},
         damageRow("Pyrotechnic Strike DMG"),
         hit(atkOf([] { return variables.lyneyPyrotechnicStrikeDMG + 80; }), {}, pyro,
             AttackKind::charged)},
        {"10000084",
         "lyneyTalents",
         1,
         tap,
         {{&V::lyneyconclusiveovationOn, 1}},
         damageRow("Prop Arrow DMG"),
         hit(atkOf(&V::lyneyPropArrowDMG), {60}, pyro, AttackKind::charged)},
        {"10000084",
         "lyneyTalents",
         2,
         Pick{2},
         {{&V::lyneypyronum, 2}},
         damageRow("Prop Arrow DMG"),
         hit(atkOf(&V::lyneyPropArrowDMG), {100}, pyro, AttackKind::charged),
         on(&V::lyneyconclusiveovationOn)},
        {"10000084",
         "lyneyTalents",
         3,
         Slide{2},
         {{&V::lyneypropsurplusstack, 1}},
         damageRow("Bewildering Lights DMG"),
         hit(atkOf([] {
                 // The slider's stop 2 lies at 1.67 and stores 1, so exactly one stack's bonus is
                 // added to the ratio.
                 return variables.lyneyBewilderingLightsDMG + variables.lyneyBewilderingLightsBonus;
             }),
             {}, pyro, AttackKind::skill)},
        {"10000084",
         "lyneyConstellation",
         0,
         tap,
         {{&V::lyneyc2On, 1}},
         total("crit DMG", &V::totalCDpercent),
         by(20)},
        {"10000084",
         "lyneyConstellation",
         1,
         Pick{2},
         {{&V::lyneyc2stack, 3}},
         total("crit DMG", &V::totalCDpercent),
         by(40),
         on(&V::lyneyc2On)},
        {"10000084",
         "lyneyConstellation",
         2,
         tap,
         {{&V::lyneyc4On, 1}},
         resistance("Pyro RES", pyro),
         by(-20)},
        {"10000084",
         "lyneyConstellation",
         3,
         tap,
         {{&V::lyneyc6On, 1}},
         damageRow("Pyrotechnic Strike: Reprised DMG"),
         hit(atkOf([] { return 0.8 * variables.lyneyPyrotechnicStrikeDMG; }), {}, pyro,
             AttackKind::charged)},
    };

    // Every control of the blocks has a case.
    std::set<std::pair<std::string, std::size_t>> covered;
    // Keyed by block and control, so the several cases of one control count once.
    for (const ControlCase& c : cases) covered.insert({c.block, c.control});
    // Counted from the real blocks, so a control added to one of them makes the comparison below
    // fail until it gets a case of its own.
    std::size_t controls = 0;
    for (const Owner& owner : kOwners) {
        for (const std::string& name : owner.blocks)
            controls += controlsOf(blockNamed(name)).size();
    }
    EXPECT_EQ(covered.size(), controls);

    for (const ControlCase& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " control " + std::to_string(c.control) + ", " +
                     c.result.name);
        // The order matters: the reset would wipe what `arrange` sets, and `arrange` has to be
        // done before the calculation that comes with the character.
        fresh();
        c.arrange();
        useCharacter(c.character);
        // The same character again runs no pass of its own.
        gs.updateBuff();
        // Read once the arranged build has been calculated, so the difference comes from the
        // action alone.
        const double before = c.result.read();
        const std::int64_t updates = gs.buffUpdates();

        // Leaves the whole test when the control refuses the action, so the cases after it do not
        // run either.
        ASSERT_TRUE(apply(controlOf(c.block, c.control), c.action, tile));
        // The handler itself has to start the calculation, and only once; the test does not call
        // for an update after the action.
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
        for (const Stored& stored : c.stored) {
            EXPECT_EQ(valueOf(stored.variable), stored.value);
        }
        const double after = c.result.read();
        // Worked out only now, because many expectations read totals and talent values of the
        // build after the action.
        const double expected = c.expected(before);
        // The tolerance grows with the number: 1e-6 of the expected value, but not less than 1e-6
        // itself. An expected 20000 may thus be off by 0.02.
        EXPECT_NEAR(after, expected, 1e-6 * std::max(1.0, std::abs(expected)))
            << before << " → " << after;
        if (c.moves) {
            // Catches a case that proves nothing: with a hidden row and an expectation of 0, for
            // example, the check above would pass although the control did nothing.
            EXPECT_NE(after, before);
        }
    }
}

TEST_F(GroupCResults, JeansFourthConstellationActsWhoeverIsCurrent) {
    fresh();
    useCharacter("10000003");
    // Read with Jean current and her constellation still off, as the base for the drop of 40.
    const std::int64_t jeanResistance = gs.getEnemyResistance(ElementType::wind);
    // Both chips are tapped so that the later checks can show each flag surviving the change of
    // character. The drop checked below is 40 in all, so this first one adds nothing to it.
    ASSERT_TRUE(apply(controlOf("jeanConstellation", 0), Tap{}, tile));
    ASSERT_TRUE(apply(controlOf("jeanConstellation", 1), Tap{}, tile));
    EXPECT_EQ(gs.getEnemyResistance(ElementType::wind), jeanResistance - 40);

    // Another character: the block hides, both flags stay on, and the RES stays lowered.
    useCharacter("10000037");
    // The block is hidden for the other character, so from here on its flags can only be reached
    // through the variables.
    for (const Block* block : shownBlocks(constellations(), gs)) {
        EXPECT_NE(block->name, "jeanConstellation");
    }
    EXPECT_TRUE(variables.jeanc1On);
    EXPECT_TRUE(variables.jeanc4On);
    // Read anew under the other character, so the comparison below does not depend on what else
    // the change may have done to the resistance.
    const std::int64_t lowered = gs.getEnemyResistance(ElementType::wind);
    variables.jeanc4On = false;
    // A direct write to the variable starts no calculation, unlike a tap, so the update has to be
    // asked for before the resistance is read.
    gs.updateBuff();
    // Rising by the full 40 once the flag is off shows that it was acting with another character
    // current.
    EXPECT_EQ(gs.getEnemyResistance(ElementType::wind), lowered + 40);

    // Lyney's fourth, by contrast, counts only while he is current.
    variables.lyneyc4On = true;
    // Updates with the flag on while he is not current, so the value read next would already
    // include the drop if the flag acted for others.
    gs.updateBuff();
    const std::int64_t fire = gs.getEnemyResistance(ElementType::fire);
    useCharacter("10000084");
    // The drop of 20 comes with the change of character alone; the flag was set before the base
    // value was read.
    EXPECT_EQ(gs.getEnemyResistance(ElementType::fire), fire - 20);
}

}  // namespace
