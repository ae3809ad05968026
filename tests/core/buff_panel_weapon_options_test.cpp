// The "Weapon" tile's blocks: which block each weapon shows, what its chips read at each
// refinement and count, what each tap and pick stores, and what that changes in the calculation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "buff_panel_test_panel.h"
#include "core/characters/character_manager.h"
#include "core/components/buff_panel/label_numbers.h"
#include "core/components/buff_panel/weapon_options.h"
#include "core/components/editor/editor_models.h"
#include "core/formula/damage_formula.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "core/weapons/weapon_manager.h"

namespace {

using namespace buff_panel;
using V = Variables;

// The table is built on the first call and kept until the program ends. The references and
// pointers that the helpers below hand out lead into it, so they stay valid between calls.
const std::vector<Block>& blocks() {
    static const std::vector<Block> table = weaponOptionBlocks();
    return table;
}

// Returns the first block of that name, as a reference into the table of blocks(). An unknown name
// throws instead of returning something empty, so a misspelt name in a case table fails its test
// at once.
const Block& blockNamed(std::string_view name) {
    for (const Block& block : blocks()) {
        if (block.name == name) return block;
    }
    throw std::out_of_range("no weapon block " + std::string(name));
}

// The block's controls in screen order; gaps are not counted.
std::vector<const Control*> controlsOf(const Block& block) {
    // Holds pointers into the given block, not copies, so the block has to outlive the result.
    // Blocks taken from blocks() do.
    std::vector<const Control*> controls;
    for (const Row& row : block.rows) {
        for (const Control& control : row.controls) {
            // Leaving gaps out fixes how the case tables count controls. In "skywardharp" the row
            // holds chip, gap, chip, so index 1 means the second chip here, while
            // rows[0].controls[1] is the gap.
            if (control.kind != ControlKind::gap) controls.push_back(&control);
        }
    }
    return controls;
}

// The vector from controlsOf is a temporary, but its pointers lead into the static table, so the
// returned reference outlives it. An index past the last control throws through at().
const Control& controlOf(std::string_view block, std::size_t index) {
    return *controlsOf(blockNamed(block)).at(index);
}

// Joins the pieces with a lookup that returns each key unchanged. The expected texts below are
// therefore the keys and numbers as the block builds them, whatever any language file says.
std::string untranslated(const LabelText& label) {
    return joinLabel(label, [](const std::string& text) { return text; });
}

// ---------------------------------------------------------------------------------------------
// Which block shows

// The blocks in screen order, with the weapon ids that show each.
struct Entry {
    // Compared with the name at the same position in blocks(), so adding, removing or moving a
    // block means the same change in this list.
    const char* name;
    // More than one id when weapons share a block, as the two of "unforged" do.
    std::vector<std::string> ids;
};
const std::vector<Entry> kEntries = {
    {"amos", {"15502"}},
    {"skywardharp", {"15501"}},
    {"prototypecrescent", {"15406"}},
    {"jadecutter", {"11505"}},
    {"freedomsworn", {"11503"}},
    {"foliar", {"11512"}},
    {"magicguide", {"14301"}},
    {"wanderingevenstar", {"14416"}},
    {"rust", {"15405"}},
    {"harbinger", {"11302"}},
    {"slingshot", {"15304"}},
    {"moonglow", {"14506"}},
    {"jadefall", {"14505"}},
    {"thunderingpulse", {"15509"}},
    {"atfd", {"14511"}},
    {"mistsplitterreforged", {"11509"}},
    {"hunter", {"15511"}},
    {"haran", {"11510"}},
    {"skywardblade", {"11502"}},
    {"hamayumi", {"15414"}},
    {"homa", {"13501"}},
    {"amenomakageuchi", {"11414"}},
    {"theblacksword", {"11409"}},
    {"whitetassel", {"13301"}},
    {"thestringless", {"15402"}},
    {"blackclifflongsword", {"11408"}},
    {"widsith", {"14402"}},
    {"kagura", {"14509"}},
    {"engulfinglightning", {"13509"}},
    {"skywardspine", {"13502"}},
    {"catch", {"13415"}},
    {"deathmatch", {"13405"}},
    {"dragonsbane", {"13401"}},
    {"lionroar", {"11405"}},
    {"primordialjadewingedspear", {"13505"}},
    {"tulaytullah", {"14512"}},
    {"brokenpines", {"12503"}},
    {"redhorn", {"12510"}},
    {"aqua", {"15508"}},
    {"wolf", {"12502"}},
    {"reedsea", {"12511"}},
    {"skywardpride", {"12501"}},
    {"skywardatlas", {"14501"}},
    {"unforged", {"12504", "14504"}},
    {"vortex", {"13504"}},
    {"polarstar", {"15507"}},
    {"khaj", {"11511"}},
    {"scarletsand", {"13511"}},
    {"ironsting", {"11407"}},
    {"lostprayer", {"14502"}},
    {"whiteblind", {"12407"}},
    {"serpent", {"12409"}},
    {"sealord", {"12412"}},
    {"thefirstgreatmagic", {"15512"}},
};

using WeaponBlocks = BuffPanelFixture;

// Gives the names in the order shownBlocks returns the blocks. The tests compare the whole list,
// so an extra block fails them as surely as a missing one.
std::vector<std::string> shownNames(const GlobalState& state) {
    std::vector<std::string> names;
    for (const Block* block : shownBlocks(blocks(), state)) names.push_back(block->name);
    return names;
}

// Checks the table against kEntries, then goes through the weapons and expects exactly one block
// for each id.
TEST_F(WeaponBlocks, EachWeaponShowsItsOwnBlockAndNoOther) {
    // This has to stop the test on a mismatch, because the loop below indexes blocks() by
    // positions of kEntries without a bounds check.
    ASSERT_EQ(blocks().size(), kEntries.size());
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        EXPECT_EQ(blocks()[i].name, kEntries[i].name) << i;
    }
    // The variables are not reset between ids. A passive flag left on by the previous weapon would
    // add a second name to the list, so the loop also checks that a choice switches the earlier
    // flags off.
    for (const Entry& entry : kEntries) {
        for (const std::string& id : entry.ids) {
            SCOPED_TRACE(id);
            // As a weapon choice does: the weapon, then the passive flags it switches.
            gs.setWeaponSelect(id);
            buildcalc::weaponstatcontrol(id, variables);
            EXPECT_EQ(shownNames(gs), std::vector<std::string>{entry.name});
        }
    }
    // A weapon without a passive of these shows none.
    gs.setWeaponSelect("11101");
    buildcalc::weaponstatcontrol("11101", variables);
    EXPECT_TRUE(shownNames(gs).empty());
}

// Writes only the flags and leaves the selected weapon alone. The blocks shown must change all the
// same, and three of them can show together when three flags are on.
TEST_F(WeaponBlocks, FourBlocksFollowTheirPassiveFlagRatherThanTheSelectedWeapon) {
    // At start the default weapon's flag is on.
    EXPECT_EQ(shownNames(gs), std::vector<std::string>{"amos"});
    // Without this the "amos" block would still show and stand first in the list.
    variables.amos1On = false;
    variables.skywardharpOn = true;
    variables.thunderingpulse1On = true;
    variables.mistsplitterreforged1On = true;
    EXPECT_EQ(shownNames(gs),
              (std::vector<std::string>{"skywardharp", "thunderingpulse", "mistsplitterreforged"}));
}

// Checks the layout itself, row by row, so unlike controlsOf it counts the gaps. The 3 of
// "skywardharp" is two chips and the gap between them, while the 3 of "reedsea" is three real
// controls.
TEST_F(WeaponBlocks, GroupsStandInRowsWithAGapOfTenAfterEach) {
    struct Layout {
        const char* block;
        std::vector<std::size_t> controlsPerGroup;
    };
    const Layout layouts[] = {
        {"amos", {2, 1}},       {"skywardharp", {3}},    {"thunderingpulse", {2, 1}},
        {"widsith", {1}},       {"kagura", {2, 1}},      {"catch", {1, 1}},
        {"deathmatch", {1, 1}}, {"reedsea", {3}},        {"primordialjadewingedspear", {1, 1, 1}},
        {"khaj", {1, 1, 1}},    {"tulaytullah", {1, 1}}, {"thefirstgreatmagic", {2, 1}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.block);
        const Block& block = blockNamed(layout.block);
        // Stops the test on a different row count, since the loop uses the row's index in
        // controlsPerGroup, which has one entry per expected row.
        ASSERT_EQ(block.rows.size(), layout.controlsPerGroup.size());
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
            EXPECT_EQ(block.rows[i].controls.size(), layout.controlsPerGroup[i]);
            EXPECT_EQ(block.rows[i].gapAfter, 10);
            EXPECT_EQ(block.rows[i].align, RowAlign::start);
        }
    }
    // The gap inside the harp's wrap stands between its two chips.
    const Control& gapInside = blockNamed("skywardharp").rows[0].controls[1];
    EXPECT_EQ(gapInside.kind, ControlKind::gap);
    EXPECT_EQ(gapInside.width, 10);
    EXPECT_TRUE(evaluate(gapInside, gs).chips.empty());
    // A gap has nothing to act on, so applying a tap to it throws rather than returning a result.
    // Code that walks the controls of a row has to skip gaps before it applies anything.
    EXPECT_THROW(apply(gapInside, Tap{}, panel), std::invalid_argument);
}

// Walks the labels as the start state gives them and looks up the pieces marked for translation in
// the English file. Texts that appear only in another state are not reached here.
TEST_F(WeaponBlocks, EveryTranslatedPieceHasAnEnglishText) {
    std::ifstream file(std::string(SULDANE_SOURCE_DIR) + "/langs/en.json");
    // The parser throws when the stream yields no valid JSON, so a file that can't be opened ends
    // the test here instead of giving an empty table.
    const nlohmann::json english = nlohmann::json::parse(file);
    int pieces = 0;
    for (const Block& block : blocks()) {
        for (const Control* control : controlsOf(block)) {
            std::vector<LabelText> labels;
            for (const ChipView& chip : evaluate(*control, gs).chips) labels.push_back(chip.label);
            for (const LabelText& label : labels) {
                for (const TextPiece& piece : label) {
                    // Numbers and other literal pieces are printed as they are and have no key in
                    // the language file.
                    if (!piece.translate) continue;
                    ++pieces;
                    EXPECT_TRUE(english.contains(piece.text)) << block.name << ": " << piece.text;
                }
            }
        }
    }
    // Guards against an empty pass: if the blocks or their labels came back empty, the loops above
    // would check nothing and still succeed.
    EXPECT_GT(pieces, 100);
}

// ---------------------------------------------------------------------------------------------
// Labels

// One number of a label at R = 1 to 5.
struct NumberCase {
    const char* block;
    // Counted as controlOf counts, without gaps.
    std::size_t control;
    // Position of the number among the label's pieces. Adding or splitting a piece before it in
    // the block shifts this index.
    std::size_t piece;
    std::function<void()> arrange;
    // Five texts, with the one for refinement r at r - 1. They are compared as text, so "10.0" and
    // "10" are different results.
    std::vector<std::string> byRefinement;
};

// Looks at one piece of a label at a time, which pins both the value and how it is printed,
// including a trailing ".0" and the digits a double really holds.
TEST_F(WeaponBlocks, NumbersFollowTheRefinementInTheirForms) {
    const auto nothing = [] {};
    // Makes an arrange step that sets one counter. The member pointer and the count are captured
    // by value because the step runs later, after the variables were reset.
    const auto stacksOf = [](std::int64_t V::*count, std::int64_t k) {
        return [count, k] { variables.*count = k; };
    };
    // Where a count is set, the figure is the amount per stack times the count: "whiteblind" at R2
    // with 3 stacks reads 7.5 × 3 = 22.5. The fourth stack of "polarstar" leaves that pattern, at
    // R1 going 10.0, 20.0, 30.0 and then 48, and it also prints without a decimal.
    const std::vector<NumberCase> cases = {
        {"skywardharp", 1, 3, nothing, {"4.0", "3.5", "3.0", "2.5", "2.0"}},
        {"jadecutter", 0, 3, nothing, {"1.2", "1.5", "1.7999999999999998", "2.1", "2.4"}},
        {"freedomsworn", 0, 2, nothing, {"10.0", "12.5", "15.0", "17.5", "20.0"}},
        {"moonglow", 0, 2, nothing, {"10.0", "12.5", "15.0", "17.5", "20.0"}},
        {"harbinger", 0, 2, nothing, {"14.0", "17.5", "21.0", "24.5", "28.0"}},
        {"moonglow", 0, 6, nothing, {"1.0", "1.5", "2.0", "2.5", "3.0"}},
        {"amenomakageuchi", 0, 1, nothing, {"6.0", "7.5", "9.0", "10.5", "12.0"}},
        {"homa", 0, 3, nothing, {"0.8", "1.0", "1.2", "1.4", "1.6"}},
        {"homa", 1, 1, nothing, {"1.0", "1.2", "1.4", "1.6", "1.8"}},
        {"catch", 1, 2, nothing, {"6.0", "7.5", "9.0", "10.5", "12.0"}},
        {"primordialjadewingedspear", 0, 1, nothing, {"3.2", "3.9", "4.6", "5.3", "6.0"}},
        {"polarstar",
         0,
         2,
         stacksOf(&V::polarstarstack, 1),
         {"10.0", "12.5", "15.0", "17.5", "20.0"}},
        {"polarstar",
         0,
         2,
         stacksOf(&V::polarstarstack, 2),
         {"20.0", "25.0", "30.0", "35.0", "40.0"}},
        {"polarstar",
         0,
         2,
         stacksOf(&V::polarstarstack, 3),
         {"30.0", "37.5", "45.0", "52.5", "60.0"}},
        {"polarstar", 0, 2, stacksOf(&V::polarstarstack, 4), {"48", "60", "72", "84", "96"}},
        {"whiteblind",
         0,
         4,
         stacksOf(&V::whiteblindstack, 1),
         {"6.0", "7.5", "9.0", "10.5", "12.0"}},
        {"whiteblind",
         0,
         4,
         stacksOf(&V::whiteblindstack, 2),
         {"12.0", "15.0", "18.0", "21.0", "24.0"}},
        {"whiteblind",
         0,
         4,
         stacksOf(&V::whiteblindstack, 3),
         {"18.0", "22.5", "27.0", "31.5", "36.0"}},
        {"whiteblind",
         0,
         4,
         stacksOf(&V::whiteblindstack, 4),
         {"24.0", "30.0", "36.0", "42.0", "48.0"}},
        {"amos", 0, 1, nothing, {"12", "15", "18", "21", "24"}},
        {"engulfinglightning", 0, 3, nothing, {"80", "90", "100", "110", "120"}},
    };
    for (const NumberCase& c : cases) {
        // Drops the counts set by the previous case. The reset has to come before arrange, or it
        // would wipe this case's own count.
        variables = Variables{};
        c.arrange();
        // arrange ran once before this loop, so changing the refinement must leave the stack count
        // as it was.
        for (std::int64_t r = 1; r <= 5; ++r) {
            SCOPED_TRACE(std::string(c.block) + " at R" + std::to_string(r));
            gs.setWeaponRef(r);
            // The cases of this table all read the first chip of their control, so they need no
            // chip index.
            const LabelText label = evaluate(controlOf(c.block, c.control), gs).chips.at(0).label;
            EXPECT_EQ(label.at(c.piece).text, c.byRefinement.at(static_cast<std::size_t>(r - 1)));
            // A number marked for translation would be looked up as a key, so the piece has to be
            // a literal as well as hold the right text.
            EXPECT_FALSE(label.at(c.piece).translate);
        }
    }
}

// A whole label, before translation, in one state.
struct LabelCase {
    const char* name;
    const char* block;
    // Counted without gaps, as controlOf does.
    std::size_t control;
    // Matters for controls with several chips: index 2 is the third song of "widsith", and index 4
    // the fifth flight time of "amos".
    std::size_t chip;
    std::int64_t r;
    std::function<void()> arrange;
    std::string shown;
};

// Sets calculation results such as totalhp by hand and reads the label built from them. This works
// because the fixture's state only counts the calculations it starts and runs none, so nothing
// overwrites the values set here.
TEST_F(WeaponBlocks, LabelsReadTheResultsAndCountsOfTheBuild) {
    // Makes an arrange step for a field of any type. Field and value are captured by value, as the
    // step runs only after the loop has reset the variables.
    const auto set = [](auto V::*field, auto value) {
        return [field, value] { variables.*field = value; };
    };
    // The capped labels are tested on both sides of the limit. "jadefall" at R1 gives 0.3 % per
    // 1000 HP: 30000 HP reads 9.0, 39800 HP gives 11.94 and reads 11.9, and 60000 HP would give 18
    // but reads 12.0. "engulfinglightning" at R1 takes 28 % of the recharge above 100: 200 reads
    // 28.0, 385 reads 79.8, and 385.72 gives 80.0016, which meets the limit of 80.
    const std::vector<LabelCase> cases = {
        {"jade cutter at R3", "jadecutter", 0, 0, 3, [] {},
         "Protector's Virtue: HP +30% & ATK + 1.7999999999999998% of Max HP"},
        {"jadefall by max HP", "jadefall", 0, 0, 1, set(&V::totalhp, 30000.0),
         "Damage Bonus +9.0%"},
        {"jadefall just below its cap", "jadefall", 0, 0, 1, set(&V::totalhp, 39800.0),
         "Damage Bonus +11.9%"},
        {"jadefall at its cap", "jadefall", 0, 0, 1, set(&V::totalhp, 60000.0),
         "Damage Bonus +12.0%"},
        {"engulfing lightning by ER", "engulfinglightning", 0, 0, 1, set(&V::totalERpercent, 200.0),
         "Timeless Dream-Eternal Stove1: ATK+28.0% (MAX 80%)"},
        {"engulfing lightning just below its cap", "engulfinglightning", 0, 0, 1,
         set(&V::totalERpercent, 385.0), "Timeless Dream-Eternal Stove1: ATK+79.8% (MAX 80%)"},
        {"engulfing lightning at its cap", "engulfinglightning", 0, 0, 1,
         set(&V::totalERpercent, 385.72), "Timeless Dream-Eternal Stove1: ATK+80.0% (MAX 80%)"},
        {"engulfing lightning far above", "engulfinglightning", 0, 0, 5,
         set(&V::totalERpercent, 1000.0), "Timeless Dream-Eternal Stove1: ATK+120.0% (MAX 120%)"},
        {"one party member of the element", "atfd", 0, 0, 1, set(&V::atfdnum, std::int64_t{1}),
         "DMG +30% EM +0"},
        {"four party members of the element", "atfd", 0, 0, 1, set(&V::atfdnum, std::int64_t{4}),
         "DMG +0% EM +96"},
        {"ten prayers", "tulaytullah", 0, 0, 1, [] {}, "Normal Attack DMG48.0%"},
        {"polar star at four stacks", "polarstar", 0, 0, 1, [] {}, "ATK+48%"},
        {"polar star without stacks", "polarstar", 0, 0, 1,
         set(&V::polarstarstack, std::int64_t{0}), "ATK+0.0%"},
        {"first great magic at one stack", "thefirstgreatmagic", 1, 0, 1, [] {}, "ATK + 16%"},
        {"first great magic at two", "thefirstgreatmagic", 1, 0, 1,
         set(&V::thefirstgreatmagicstack, std::int64_t{2}), "ATK + 32%"},
        {"first great magic at three", "thefirstgreatmagic", 1, 0, 1,
         set(&V::thefirstgreatmagicstack, std::int64_t{3}), "ATK + 48%"},
        // The calculation adds no ATK without a stack, and neither does the chip.
        {"first great magic without stacks", "thefirstgreatmagic", 1, 0, 5,
         set(&V::thefirstgreatmagicstack, std::int64_t{0}), "ATK + 0%"},
        {"foliar by EM", "foliar", 1, 0, 1, set(&V::totalEM, std::int64_t{123}),
         "Normal Attack DMG&Elemental Skill DMG + 120%EM(147.6)"},
        {"wandering evenstar by EM", "wanderingevenstar", 0, 0, 2,
         set(&V::totalEM, std::int64_t{845}), "ATK + 253.5"},
        {"scarlet sands by EM and stacks", "scarletsand", 0, 0, 2,
         [] {
             // At R2 the shares are 65 % and 35 % of EM, so an EM of 1 gives 0.65 and 0.35.
             // Neither is an exact half as a double: 0.65 lies just above and reads 0.7, 0.35 lies
             // just below and reads 0.3.
             variables.totalEM = 1;
             variables.scarletsandstack = 1;
         },
         "ATK + 0.7 ATK+0.3"},
        {"scarlet sands without stacks", "scarletsand", 0, 0, 1,
         [] {
             // At R1 the first part is 52 % of EM, 500 × 0.52 = 260.0, and needs no stack. Only
             // the second part falls to 0.0.
             variables.totalEM = 500;
             variables.scarletsandstack = 0;
         },
         "ATK + 260.0 ATK+0.0"},
        {"redhorn by DEF", "redhorn", 1, 0, 1, set(&V::totaldef, 2000.0),
         "Gokadaiou Otogibanashi:Normal and Charged Attack DMG +40% of DEF(800.0)"},
        {"key of khaj-nisut by HP", "khaj", 0, 0, 1, set(&V::totalhp, 20000.0), "HP+20% EM+72"},
        {"key of khaj-nisut's party share", "khaj", 2, 0, 1, set(&V::totalhp, 20000.0), "EM +40"},
        {"key of khaj-nisut without stacks", "khaj", 0, 0, 1,
         [] {
             // The HP is kept above zero so that the EM of 0 can come only from the missing
             // stacks. With the 3 stacks of the start state the same HP gives 20000 × 0.12 % × 3 =
             // 72.
             variables.totalhp = 20000.0;
             variables.khajstack = 0;
         },
         "HP+20% EM+0"},
        {"thundering pulse at one seal", "thunderingpulse", 1, 0, 1,
         set(&V::thunderingpulsestack, std::int64_t{1}),
         "Rule-by-thunder2: Normal ATK DMG +12% Thunder Seal stack lv1"},
        {"mistsplitter at two emblems", "mistsplitterreforged", 1, 0, 2,
         set(&V::mistsplitterreforgedstack, std::int64_t{2}),
         "Mistsplitter's Edge2: Character Element DMG +20% Mistsplitter's Emblem lv2"},
        {"haran without waves", "haran", 1, 0, 1, set(&V::haranstack, std::int64_t{0}),
         "Honed Flow2: Normal Atk DMG +0% Wavespike stack0"},
        {"hamayumi at full energy", "hamayumi", 0, 0, 1, [] {},
         "Normal Attack DMG +32% &Charged Attack DMG +24%"},
        {"hamayumi below full energy", "hamayumi", 0, 0, 1, set(&V::hamayumiOn, false),
         "Normal Attack DMG +16% &Charged Attack DMG +12%"},
        {"blackcliff at three stacks", "blackclifflongsword", 0, 0, 2,
         set(&V::blackclifflongswordstack, std::int64_t{3}), "Press the Advantage: ATK + 45%"},
        {"kagura at one stack", "kagura", 0, 0, 1, set(&V::kagurastack, std::int64_t{1}),
         "Elemental Skill DMG + 12%"},
        {"iron sting at two stacks", "ironsting", 0, 0, 1, [] {}, "DMG + 12.0%"},
        {"iron sting without stacks", "ironsting", 0, 0, 1,
         set(&V::ironstingstack, std::int64_t{0}), "DMG + 0.0%"},
        {"lost prayer without stacks", "lostprayer", 0, 0, 1,
         set(&V::lostprayerstack, std::int64_t{0}), "DMG+0%"},
        {"vortex", "vortex", 0, 0, 1, [] {},
         "Golden Majesty: on hit increases ATK by4%Shield Strength20%"},
        {"widsith's songs", "widsith", 0, 2, 1, [] {}, "EM + 240"},
        {"amos flight time", "amos", 2, 4, 1, [] {}, "0.5s"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        variables = Variables{};
        gs.setWeaponRef(c.r);
        // The case's own values go in last, on top of the fresh variables and the refinement.
        c.arrange();
        const ChipView chip = evaluate(controlOf(c.block, c.control), gs).chips.at(c.chip);
        EXPECT_EQ(untranslated(chip.label), c.shown);
    }
}

// A chip with a descriptive label repeats it as its tooltip, whereas a chip that shows a bare
// count has none. The later checks pin the text after a number as a piece of its own that is
// looked up, not glued to the number.
TEST_F(WeaponBlocks, ChipsRepeatTheirLabelAsTooltipExceptPlainCounts) {
    const ControlView songs = evaluate(controlOf("widsith", 0), gs);
    // Stops the test if a song is missing. The loop below would otherwise pass over too few chips
    // without notice.
    ASSERT_EQ(songs.chips.size(), 3u);
    for (const ChipView& chip : songs.chips) EXPECT_EQ(chip.tooltip, chip.label);
    EXPECT_TRUE(evaluate(controlOf("amos", 2), gs).chips.at(0).tooltip.empty());
    const ChipView info = evaluate(controlOf("amos", 0), gs).chips.at(0);
    EXPECT_EQ(info.tooltip, info.label);
    // The looked-up pieces after a number.
    EXPECT_EQ(evaluate(controlOf("skywardblade", 0), gs).chips.at(0).label.back(),
              (TextPiece{"%", true}));
    EXPECT_EQ(evaluate(controlOf("primordialjadewingedspear", 0), gs).chips.at(0).label.back(),
              (TextPiece{"% for 6s", true}));
    EXPECT_EQ(evaluate(controlOf("redhorn", 1), gs).chips.at(0).label.at(2),
              (TextPiece{"% of DEF", true}));
    EXPECT_EQ(evaluate(controlOf("skywardpride", 1), gs).chips.at(0).label.back(),
              (TextPiece{"% ATK", true}));
}

// Ties go away from zero, and whether a value is a tie depends on the double, not on its decimal
// spelling. percentOf multiplies before it divides for the same reason: 65 × 3 / 100 is the double
// 1.95, which reads 1.9, while 0.65 × 3 comes out as 1.9500000000000002 and would read 2.0.
TEST(LabelNumbers, FormsRoundHalvesAwayFromZeroOnTheExactDouble) {
    struct Case {
        double value;
        DecimalForm form;
        const char* shown;
    };
    // 0.25 and 2.5 are exact halves, so they go up to 0.3 and 3, where rounding halves to even
    // would give 0.2 and 2. 1.95 is stored slightly below its decimal value and goes down to 1.9.
    // The shortest form keeps ".0" on whole numbers and otherwise prints the digits needed to get
    // the same double back.
    const Case cases[] = {
        {12.0, DecimalForm::oneDecimal, "12.0"},
        {0.25, DecimalForm::oneDecimal, "0.3"},
        {0.65, DecimalForm::oneDecimal, "0.7"},
        {1.95, DecimalForm::oneDecimal, "1.9"},
        {80.0016, DecimalForm::oneDecimal, "80.0"},
        {38.5, DecimalForm::noDecimals, "39"},
        {2.5, DecimalForm::noDecimals, "3"},
        {75.0, DecimalForm::noDecimals, "75"},
        {0.0, DecimalForm::shortest, "0.0"},
        {15.0, DecimalForm::shortest, "15.0"},
        {0.9 + 0.3 * 3, DecimalForm::shortest, "1.7999999999999998"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimalText(c.value, c.form), c.shown) << c.value;
    // The product stays whole until the division: 65 × 3 / 100.
    EXPECT_EQ(percentOf(65, 3), 1.95);
    // A negative product takes the same path: -7 × 50 = -350, then / 100 = -3.5.
    EXPECT_EQ(percentOf(-7, 50), -3.5);
}

// ---------------------------------------------------------------------------------------------
// Taps and picks

class WeaponBlockActions : public BuffPanelFixture {
  protected:
    // ASSERT_TRUE returns from the function it stands in, so it needs a void helper. A failure
    // here ends only the helper, and the calling test goes on to its own checks.
    void tap(std::string_view block, std::size_t control) {
        ASSERT_TRUE(apply(controlOf(block, control), Tap{}, panel));
    }
    // The chip index starts at 0, while the counts the stack rows store start at 1, so picking
    // chip 2 normally stores 3.
    void pick(std::string_view block, std::size_t control, std::size_t chip) {
        ASSERT_TRUE(apply(controlOf(block, control), Pick{chip}, panel));
    }
    // Evaluates the control afresh, so the flags show the state after the last tap or pick, one
    // per chip in screen order.
    std::vector<bool> selection(std::string_view block, std::size_t control) {
        std::vector<bool> selected;
        for (const ChipView& chip : evaluate(controlOf(block, control), gs).chips) {
            selected.push_back(chip.selected);
        }
        return selected;
    }
    // Reads the first chip only, which suits controls with a single chip. For a stack row use
    // selection().
    bool selected(std::string_view block, std::size_t control) {
        return selection(block, control).at(0);
    }
    // As a weapon choice does.
    void choose(const std::string& id) {
        gs.setWeaponSelect(id);
        buildcalc::weaponstatcontrol(id, variables);
    }
};

struct ToggleOffRow {
    const char* block;
    std::size_t control;
    // The counter the row writes, as a member pointer, so one loop can set and read a different
    // variable for each row.
    std::int64_t V::*count;
    // The number of chips, which is also the highest count the row can store.
    std::size_t chips;
};

// In these rows a second pick of the selected chip clears the count, which gives the user a way to
// zero stacks without a chip for it. The plain rows at the end must not do this.
TEST_F(WeaponBlockActions, PickingTheSelectedCountOfAToggleOffRowLeavesNoChipSelected) {
    const ToggleOffRow rows[] = {
        {"haran", 2, &V::haranstack, 2},
        {"widsith", 0, &V::widsithsong, 3},
        {"unforged", 1, &V::unforgedstack, 5},
        {"vortex", 1, &V::vortexstack, 5},
        {"polarstar", 1, &V::polarstarstack, 4},
        {"khaj", 1, &V::khajstack, 3},
        {"scarletsand", 1, &V::scarletsandstack, 3},
        {"ironsting", 1, &V::ironstingstack, 2},
        {"lostprayer", 1, &V::lostprayerstack, 4},
        {"whiteblind", 1, &V::whiteblindstack, 4},
        {"serpent", 1, &V::serpentstack, 5},
        {"thefirstgreatmagic", 2, &V::thefirstgreatmagicstack, 3},
    };
    for (const ToggleOffRow& row : rows) {
        SCOPED_TRACE(row.block);
        EXPECT_EQ(controlOf(row.block, row.control).kind, ControlKind::toggleOffStackChips);
        const std::size_t last = row.chips - 1;
        // A count equal to the number of chips selects the last one: with 3 chips, count 3 lights
        // index 2. Setting it by hand makes the start independent of the variable's default.
        variables.*row.count = static_cast<std::int64_t>(row.chips);
        std::vector<bool> expected(row.chips, false);
        expected[last] = true;
        EXPECT_EQ(selection(row.block, row.control), expected);

        // The picked chip is the selected one, so the count goes to 0 and no chip is lit. The next
        // two picks start from a different selection and so store the index plus one.
        pick(row.block, row.control, last);
        EXPECT_EQ(variables.*row.count, 0);
        EXPECT_EQ(selection(row.block, row.control), std::vector<bool>(row.chips, false));
        pick(row.block, row.control, 0);
        EXPECT_EQ(variables.*row.count, 1);
        pick(row.block, row.control, last);
        EXPECT_EQ(variables.*row.count, static_cast<std::int64_t>(row.chips));
    }
    // Plain stack rows keep the count when their selected chip is picked again.
    for (const auto& [block, control, count] :
         {std::tuple{"tulaytullah", std::size_t{1}, &V::tulaytullahstack},
          std::tuple{"kagura", std::size_t{2}, &V::kagurastack},
          std::tuple{"atfd", std::size_t{1}, &V::atfdnum}}) {
        SCOPED_TRACE(block);
        // A count of 1 means that chip 0 is selected already, so the pick below repeats the
        // selection and has to leave it at 1.
        variables.*count = 1;
        pick(block, control, 0);
        EXPECT_EQ(variables.*count, 1);
    }
}

// The two flags stand for situations that exclude each other, so a tap on either chip has to flip
// both. With both on or both off the state would match neither chip.
TEST_F(WeaponBlockActions, TheGladiatorChipsKeepExactlyOneSituationOn) {
    choose("13405");
    ASSERT_TRUE(variables.deathmatch1On);
    ASSERT_FALSE(variables.deathmatch2On);
    // Taps on the first, the first, the second, the second chip.
    const std::pair<std::size_t, bool> taps[] = {{0, false}, {0, true}, {1, false}, {1, true}};
    // Starting with the first on, the four taps give off, on, off, on for the first flag. A tap on
    // a lit chip thus moves the light to the other one instead of leaving both dark.
    for (const auto& [chip, firstOn] : taps) {
        tap("deathmatch", chip);
        EXPECT_EQ(variables.deathmatch1On, firstOn) << chip;
        EXPECT_NE(variables.deathmatch1On, variables.deathmatch2On) << chip;
        EXPECT_EQ(selected("deathmatch", 0), firstOn);
        EXPECT_EQ(selected("deathmatch", 1), !firstOn);
    }
    // Leaves the second situation on, so that the choice after it has something to reset. Choosing
    // the weapon brings the first one back.
    tap("deathmatch", 0);
    choose("13405");
    EXPECT_TRUE(variables.deathmatch1On);
    EXPECT_FALSE(variables.deathmatch2On);
}

// The share flag follows the stack count and is written by the same pick. It must go off as soon
// as the count leaves 3 and come back when it returns.
TEST_F(WeaponBlockActions, KhajNisutsPartyShareNeedsAllThreeStacks) {
    choose("11511");
    struct Step {
        std::size_t chip;
        std::int64_t count;
        bool share;
    };
    // Starts from the 3 stacks the weapon begins with. Chip 2 is then the selected one and its
    // pick clears the count to 0, chip 1 stores 2, chip 2 now stores 3 and turns the share on, and
    // chip 0 stores 1 and turns it off.
    const Step steps[] = {{2, 0, false}, {1, 2, false}, {2, 3, true}, {0, 1, false}};
    for (const Step& step : steps) {
        pick("khaj", 1, step.chip);
        EXPECT_EQ(variables.khajstack, step.count) << step.chip;
        EXPECT_EQ(variables.khajOn, step.share) << step.chip;
        EXPECT_EQ(selected("khaj", 2), step.share);
    }
    // The steps ended at 1 stack with the share off, so both values checked next have to come from
    // the new choice.
    choose("11511");
    EXPECT_EQ(variables.khajstack, 3);
    EXPECT_TRUE(variables.khajOn);
}

// Weapons differ in what a new choice resets: a switch, a flag that depends on a count, a count,
// or nothing. Each part below changes the value first, so that a reset can be told from a value
// that was never touched.
TEST_F(WeaponBlockActions, AWeaponChoiceResetsOnlyItsOwnSwitchesAndCounts) {
    // The crescent's chip switched off is on again once the weapon is chosen again.
    choose("15406");
    tap("prototypecrescent", 0);
    EXPECT_FALSE(variables.prototypecrescentOn);
    choose("15406");
    EXPECT_TRUE(variables.prototypecrescentOn);
    EXPECT_TRUE(selected("prototypecrescent", 0));

    // The spear's maximum goes with the seventh stack; choosing it again keeps the count but
    // clears the maximum, so its chip shows off, as the calculation counts it.
    choose("13505");
    // Index 6 is the seventh stack. The pick writes the count and the maximum flag together.
    pick("primordialjadewingedspear", 1, 6);
    EXPECT_TRUE(variables.primordialjadewingedspearmaxOn);
    EXPECT_TRUE(selected("primordialjadewingedspear", 2));
    // Stores 3 stacks, and dropping below seven has to clear the maximum in the same step.
    pick("primordialjadewingedspear", 1, 2);
    EXPECT_FALSE(variables.primordialjadewingedspearmaxOn);
    // Picked twice on purpose: this row is not a toggle-off row, so the second pick keeps 7 stacks
    // and the maximum.
    pick("primordialjadewingedspear", 1, 6);
    pick("primordialjadewingedspear", 1, 6);
    EXPECT_EQ(variables.primordialjadewingedspearstack, 7);
    EXPECT_TRUE(variables.primordialjadewingedspearmaxOn);
    choose("13505");
    EXPECT_EQ(variables.primordialjadewingedspearstack, 7);
    EXPECT_FALSE(selected("primordialjadewingedspear", 2));
    // The seventh chip stays lit because it reads the count, whereas the chip of the maximum reads
    // the flag that the choice cleared.
    EXPECT_EQ(selection("primordialjadewingedspear", 1).back(), true);

    // The first great magic starts at one stack whenever it is chosen.
    choose("15512");
    // Stores 3, a count other than the 1 that the next choice must bring back.
    pick("thefirstgreatmagic", 2, 2);
    choose("15512");
    EXPECT_EQ(variables.thefirstgreatmagicstack, 1);

    // Other counts stay across weapon choices.
    choose("14512");
    // Stores 4. The choice of another weapon in between makes sure the count survives leaving the
    // weapon, not just choosing it twice.
    pick("tulaytullah", 1, 3);
    choose("15502");
    choose("14512");
    EXPECT_EQ(variables.tulaytullahstack, 4);
}

// The picks store 1, 2, 3 and 2 stacks. The last step goes back down, so the chip has to go dark
// again and not merely light up once.
TEST_F(WeaponBlockActions, KagurasSecondChipShowsOnlyAtThreeStacks) {
    for (std::size_t chip : {0u, 1u, 2u, 1u}) {
        pick("kagura", 2, chip);
        EXPECT_EQ(selected("kagura", 1), chip == 2) << chip;
    }
}

// Both weapons write the same pair of variables, while the weapon with the block "vortex" has its
// own pair, which must keep its start values of 5 stacks and shield on.
TEST_F(WeaponBlockActions, TwoWeaponsShareTheGoldenMajestyInputs) {
    for (const char* id : {"12504", "14504"}) {
        SCOPED_TRACE(id);
        choose(id);
        // Both values are set again for each weapon because the first round changes them. If the
        // shield were still off, the tap below would switch it on and the check would fail.
        variables.unforgedstack = 5;
        variables.unforgedshieldOn = true;
        pick("unforged", 1, 1);
        tap("unforged", 2);
        EXPECT_EQ(variables.unforgedstack, 2);
        EXPECT_FALSE(variables.unforgedshieldOn);
        EXPECT_EQ(variables.vortexstack, 5);
        EXPECT_TRUE(variables.vortexshieldOn);
    }
}

// ---------------------------------------------------------------------------------------------
// Every control with the real calculation

// What a case reads of the results.
struct Result {
    // Used in the trace of a failing case, since several cases differ only in the result they
    // read.
    const char* name;
    // Called once before and once after the action, so it must read the current values and keep
    // nothing from the time it was made.
    std::function<double(const GlobalState&)> read;
};

// A reference hit of 100 % ATK, non-crit, cryo, of the given kind.
Result hit(const char* name, helper::AttackKind kind) {
    // For passives whose effect shows in the damage of a hit and not in one of the bonus fields.
    // The kind is captured because an effect may count for one kind of attack only: the cases read
    // a normal hit for "foliar" and a charged hit for "hunter".
    return {name, [kind](const GlobalState& state) {
                const helper::BaseSectionItem section(100, "allatk");
                return helper::calcDMG(variables, state, std::span(&section, 1), {},
                                       ElementType::ice, kind, helper::DamageMode::nonCrit);
            }};
}

// Captures which field to read, not its value, so the same constant serves before and after the
// action.
Result field(const char* name, double V::*result) {
    return {name, [result](const GlobalState&) { return variables.*result; }};
}

// The same for whole-number results such as EM, converted to double so that all cases can share
// one comparison.
Result count(const char* name, std::int64_t V::*result) {
    return {name, [result](const GlobalState&) { return static_cast<double>(variables.*result); }};
}

const Result kAtk = field("total ATK", &V::totalatk);
const Result kHp = field("total HP", &V::totalhp);
const Result kDef = field("total DEF", &V::totaldef);
const Result kEm = count("total EM", &V::totalEM);
const Result kEr = field("total ER", &V::totalERpercent);
const Result kCritRate = field("crit rate", &V::totalCRpercent);
const Result kCritDamage = field("crit DMG", &V::totalCDpercent);
const Result kAllDamage = field("DMG bonus", &V::allDMGpercent);
const Result kNormal = field("normal attack DMG bonus", &V::normalatkDMGpercent);
const Result kSkill = field("skill DMG bonus", &V::elementalskillDMGpercent);
const Result kBurst = field("burst DMG bonus", &V::elementalburstDMGpercent);
// Also the field that moves for a bonus to the character's own element, as "mistsplitterreforged"
// gives, as long as the character set in SetUp is a cryo one.
const Result kCryo = field("cryo DMG bonus", &V::cryoDMGpercent);
const Result kHealing = field("healing bonus", &V::healingbonuspercent);
const Result kNormalHit = hit("normal attack hit", helper::AttackKind::normal);
const Result kChargedHit = hit("charged attack hit", helper::AttackKind::charged);

// The variable a case checks after the action, and the value it must hold.
struct Stored {
    // A variant of member pointers, so flags and counters fit into the same table. valueOf reads
    // either kind.
    VariableField::Member variable;
    std::int64_t value;  // 1 and 0 for a flag
};

// Expected changes from independent arithmetic, read after the action.
using Change = std::function<double()>;
// For results that are themselves percentages or counts, where the change does not depend on the
// character's base values.
Change by(double amount) {
    return [amount] { return amount; };
}
// ATK % of the base ATK, as the total takes it.
Change atkPercent(double percent) {
    // The base ATK is read when the change is evaluated, not when the table is built. At that time
    // no weapon of the table has been chosen yet, so a captured value would be the wrong one.
    return [percent] { return static_cast<double>(variables.basicatk) * percent / 100; };
}
// An empty function means that the result must differ but no amount is checked. It serves the
// hits, whose change runs through the whole damage formula.
const Change kAnyChange = nullptr;
// Unlike the empty function this demands a difference of 0. It goes with the info chips, whose tap
// has to leave the calculation where it was.
const Change kNoChange = [] { return 0.0; };

// One action on one control and one result to compare. A control that moves two results has a case
// for each, as "kagura" does for its skill bonus and its general bonus.
struct ControlCase {
    const char* weapon;
    std::int64_t r;
    const char* block;
    std::size_t control;
    std::optional<std::size_t> pick;  // the picked chip of a stack row; none for a tap
    std::optional<Stored> stored;     // none for an info chip
    // Read before and after the action, so only the difference counts and the character's other
    // bonuses cancel out.
    Result result;
    Change change;
    // Runs after the weapon is chosen. It is called without a check for an empty function, so the
    // default does nothing instead of being null.
    std::function<void()> arrange = [] {};
};

class WeaponBlockResults : public PackagedCatalogsSuite {
  protected:
    void SetUp() override {
        // Stops the setup if a catalog did not load, because the weapon choices and figures of the
        // tests depend on both.
        ASSERT_FALSE(CharacterManager::initError().has_value());
        ASSERT_FALSE(WeaponManager::initError().has_value());
        variables = Variables{};
        // The state belongs to the program and is shared, so the weapon and refinement found here
        // are put back in TearDown.
        savedWeapon_ = gs.weaponSelect();
        savedRefinement_ = gs.weaponRef();
        // A fixed character keeps the results reproducible. The choice matters to the cases that
        // read cryo bonuses or cryo hits.
        gs.setCurrentCharacter("10000037");
    }
    void TearDown() override {
        // Clears what the test stored before the saved weapon is chosen again. The choice itself
        // works on the variables too, hence the second reset after it.
        variables = Variables{};
        gs.setWeaponRef(savedRefinement_);
        editor::chooseWeapon(gs, variables, savedWeapon_);
        variables = Variables{};
    }

    // The program's own state in place of the fixture's counting one, so a tap runs the real
    // calculation. It has to be declared before the panel, whose initializer uses it.
    GlobalState& gs = program::state();
    TestBuffPanel panel{gs, program::inputs()};

  private:
    std::string savedWeapon_;
    std::int64_t savedRefinement_ = 1;
};

// The lambda is instantiated for each type the member pointer can have. A flag becomes 1 or 0, a
// counter keeps its number.
std::int64_t valueOf(const VariableField::Member& member) {
    return std::visit([](auto field) { return static_cast<std::int64_t>(variables.*field); },
                      member);
}

// For each case, brings the build to a known state, applies one tap or pick, and compares the
// stored variable and the change in one result. The expected amounts are written out in the table,
// so they do not come from the code under test.
TEST_F(WeaponBlockResults, EveryControlStoresItsValueAndMovesTheCalculation) {
    // Wraps the variable and its expected value for the table. It takes pointers to flags and to
    // counters alike, as both fit the variant in Stored.
    const auto s = [](auto V::*variable, std::int64_t value) {
        return std::optional<Stored>(Stored{variable, value});
    };
    const std::optional<Stored> info = std::nullopt;
    // The bonuses that scale with EM need some.
    const auto withEm = [] {
        // Without EM the bonuses would be 0 before and after the action, and the cases that ask
        // for any change would fail. With a total of 200 the "scarletsand" case expects -56 × 200
        // / 100 = -112 ATK, which is two stacks of 28 % less.
        variables.manualEMOn = true;
        variables.manualEM = 200;
    };
    const std::optional<std::size_t> tapped = std::nullopt;
    // Amounts follow from the start counts and the rate per stack. "vortex" at R1 starts with 5
    // stacks of 4 %, doubled by the shield: going to 1 stack loses 4 × 4 × 2 = 32 %, and switching
    // the shield off loses 5 × 4 = 20 %. "blackclifflongsword" starts with one stack of 12 %, so
    // switching it off costs 12 % and picking the third stack adds 24 %. Both chips of
    // "deathmatch" swap the same pair, so both expect 8 %, but they check different flags.
    const std::vector<ControlCase> cases = {
        {"15502", 1, "amos", 0, tapped, info, kNormal, kNoChange},
        {"15502", 1, "amos", 1, tapped, info, kNormal, kNoChange},
        {"15502", 1, "amos", 2, 2, s(&V::amosstack, 3), kNormal, by(16)},
        {"15501", 2, "skywardharp", 0, tapped, info, kCritDamage, kNoChange},
        {"15501", 2, "skywardharp", 1, tapped, info, kCritDamage, kNoChange},
        {"15406", 3, "prototypecrescent", 0, tapped, s(&V::prototypecrescentOn, 0), kAtk,
         atkPercent(-54)},
        {"11505", 3, "jadecutter", 0, tapped, info, kAtk, kNoChange},
        {"11503", 1, "freedomsworn", 0, tapped, info, kAllDamage, kNoChange},
        {"11512", 1, "foliar", 0, tapped, info, kCritRate, kNoChange},
        {"11512", 1, "foliar", 1, tapped, s(&V::foliarOn, 0), kNormalHit, kAnyChange, withEm},
        {"14301", 1, "magicguide", 0, tapped, s(&V::magicguideOn, 0), kAllDamage, by(-12)},
        {"14416", 1, "wanderingevenstar", 0, tapped, info, kAtk, kNoChange},
        {"15405", 2, "rust", 0, tapped, s(&V::rustOn, 0), kNormal, by(-50)},
        {"11302", 1, "harbinger", 0, tapped, info, kCritRate, kNoChange},
        {"15304", 1, "slingshot", 0, tapped, info, kNormal, kNoChange},
        {"14506", 1, "moonglow", 0, tapped, info, kHealing, kNoChange},
        {"14505", 1, "jadefall", 0, tapped, info, kAllDamage, kNoChange},
        {"15509", 1, "thunderingpulse", 0, tapped, info, kAtk, kNoChange},
        {"15509", 1, "thunderingpulse", 1, tapped, s(&V::thunderingpulse2On, 0), kNormal,
         by(-24)},
        {"15509", 1, "thunderingpulse", 2, 2, s(&V::thunderingpulsestack, 3), kNormal, by(16)},
        {"14511", 1, "atfd", 0, tapped, info, kAllDamage, kNoChange},
        {"14511", 1, "atfd", 1, 3, s(&V::atfdnum, 4), kAllDamage, by(-30)},
        {"14511", 1, "atfd", 1, 3, s(&V::atfdnum, 4), kEm, by(96)},
        {"11509", 1, "mistsplitterreforged", 0, tapped, info, kCryo, kNoChange},
        {"11509", 1, "mistsplitterreforged", 1, tapped, s(&V::mistsplitterreforged2On, 0), kCryo,
         by(-28)},
        {"11509", 1, "mistsplitterreforged", 2, 0, s(&V::mistsplitterreforgedstack, 1), kCryo,
         by(-20)},
        {"15511", 1, "hunter", 0, tapped, info, kCryo, kNoChange},
        {"15511", 1, "hunter", 1, tapped, s(&V::hunterOn, 0), kChargedHit, kAnyChange, withEm},
        {"11510", 1, "haran", 0, tapped, info, kNormal, kNoChange},
        {"11510", 1, "haran", 1, tapped, info, kNormal, kNoChange},
        {"11510", 1, "haran", 2, 1, s(&V::haranstack, 0), kNormal, by(-40)},
        {"11502", 1, "skywardblade", 0, tapped, info, kCritRate, kNoChange},
        {"11502", 1, "skywardblade", 1, tapped, info, kCritRate, kNoChange},
        {"15414", 1, "hamayumi", 0, tapped, info, kNormal, kNoChange},
        {"15414", 1, "hamayumi", 1, tapped, s(&V::hamayumiOn, 0), kNormal, by(-16)},
        {"13501", 1, "homa", 0, tapped, info, kAtk, kNoChange},
        {"13501", 1, "homa", 1, tapped, s(&V::lowhpOn, 1), kAtk,
         [] { return variables.totalhp * 1.0 / 100; }},
        {"11414", 1, "amenomakageuchi", 0, tapped, info, kAtk, kNoChange},
        {"11409", 1, "theblacksword", 0, tapped, info, kNormal, kNoChange},
        {"13301", 1, "whitetassel", 0, tapped, info, kNormal, kNoChange},
        {"15402", 1, "thestringless", 0, tapped, info, kSkill, kNoChange},
        {"11408", 1, "blackclifflongsword", 0, tapped, s(&V::blackclifflongswordOn, 0), kAtk,
         atkPercent(-12)},
        {"11408", 1, "blackclifflongsword", 1, 2, s(&V::blackclifflongswordstack, 3), kAtk,
         atkPercent(24)},
        {"14402", 1, "widsith", 0, 0, s(&V::widsithsong, 0), kAtk, atkPercent(-60)},
        {"14402", 1, "widsith", 0, 1, s(&V::widsithsong, 2), kAllDamage, by(48)},
        {"14402", 1, "widsith", 0, 2, s(&V::widsithsong, 3), kEm, by(240)},
        {"14509", 1, "kagura", 0, tapped, info, kSkill, kNoChange},
        {"14509", 1, "kagura", 1, tapped, info, kAllDamage, kNoChange},
        {"14509", 1, "kagura", 2, 0, s(&V::kagurastack, 1), kSkill, by(-24)},
        {"14509", 1, "kagura", 2, 0, s(&V::kagurastack, 1), kAllDamage, by(-12)},
        {"13509", 1, "engulfinglightning", 0, tapped, info, kAtk, kNoChange},
        {"13509", 1, "engulfinglightning", 1, tapped, s(&V::engulfinglightning2On, 0), kEr,
         by(-30)},
        {"13502", 1, "skywardspine", 0, tapped, info, kCritRate, kNoChange},
        {"13502", 1, "skywardspine", 1, tapped, info, kCritRate, kNoChange},
        {"13415", 1, "catch", 0, tapped, info, kBurst, kNoChange},
        {"13415", 1, "catch", 1, tapped, info, kBurst, kNoChange},
        {"13405", 1, "deathmatch", 0, tapped, s(&V::deathmatch1On, 0), kAtk, atkPercent(8)},
        {"13405", 1, "deathmatch", 1, tapped, s(&V::deathmatch2On, 1), kAtk, atkPercent(8)},
        {"13401", 1, "dragonsbane", 0, tapped, s(&V::dragonsbaneOn, 0), kAllDamage, by(-20)},
        {"11405", 1, "lionroar", 0, tapped, info, kAllDamage, kNoChange},
        {"13505", 1, "primordialjadewingedspear", 0, tapped,
         s(&V::primordialjadewingedspearOn, 0), kAtk, atkPercent(-3.2)},
        {"13505", 1, "primordialjadewingedspear", 1, 6,
         s(&V::primordialjadewingedspearmaxOn, 1), kAllDamage, by(12)},
        {"13505", 1, "primordialjadewingedspear", 1, 3, s(&V::primordialjadewingedspearstack, 4),
         kAtk, atkPercent(3.2 * 3)},
        {"13505", 1, "primordialjadewingedspear", 2, tapped, info, kAllDamage, kNoChange},
        {"14512", 1, "tulaytullah", 0, tapped, info, kNormal, kNoChange},
        {"14512", 1, "tulaytullah", 1, 4, s(&V::tulaytullahstack, 5), kNormal, by(-24)},
        {"12503", 1, "brokenpines", 0, tapped, info, kAtk, kNoChange},
        {"12503", 1, "brokenpines", 1, tapped, s(&V::brokenpinesOn, 0), kAtk, atkPercent(-20)},
        {"12510", 1, "redhorn", 0, tapped, info, kDef, kNoChange},
        {"12510", 1, "redhorn", 1, tapped, info, kDef, kNoChange},
        {"15508", 1, "aqua", 0, tapped, info, kHp, kNoChange},
        {"15508", 1, "aqua", 1, tapped, info, kAllDamage, kNoChange},
        {"12502", 1, "wolf", 0, tapped, info, kAtk, kNoChange},
        {"12502", 1, "wolf", 1, tapped, s(&V::wolfOn, 1), kAtk, atkPercent(40)},
        {"12511", 1, "reedsea", 0, tapped, s(&V::reedsea1On, 0), kAtk, atkPercent(-20)},
        {"12511", 1, "reedsea", 1, tapped, s(&V::reedsea2On, 0), kAtk, atkPercent(-20)},
        {"12511", 1, "reedsea", 2, tapped, s(&V::reedsea3On, 0), kHp,
         [] { return static_cast<double>(variables.basichp) * -32 / 100; }},
        {"12501", 1, "skywardpride", 0, tapped, info, kAllDamage, kNoChange},
        {"12501", 1, "skywardpride", 1, tapped, info, kAllDamage, kNoChange},
        {"14501", 1, "skywardatlas", 0, tapped, info, kAllDamage, kNoChange},
        {"12504", 1, "unforged", 0, tapped, info, kAtk, kNoChange},
        {"12504", 1, "unforged", 1, 4, s(&V::unforgedstack, 0), kAtk, atkPercent(-40)},
        {"14504", 1, "unforged", 2, tapped, s(&V::unforgedshieldOn, 0), kAtk, atkPercent(-20)},
        {"13504", 1, "vortex", 0, tapped, info, kAtk, kNoChange},
        {"13504", 1, "vortex", 1, 0, s(&V::vortexstack, 1), kAtk, atkPercent(-32)},
        {"13504", 1, "vortex", 2, tapped, s(&V::vortexshieldOn, 0), kAtk, atkPercent(-20)},
        {"15507", 1, "polarstar", 0, tapped, info, kAtk, kNoChange},
        {"15507", 1, "polarstar", 1, 2, s(&V::polarstarstack, 3), kAtk, atkPercent(-18)},
        {"15507", 1, "polarstar", 2, tapped, info, kSkill, kNoChange},
        {"11511", 1, "khaj", 0, tapped, info, kEm, kNoChange},
        {"11511", 1, "khaj", 1, 2, s(&V::khajOn, 0), kEm,
         [] {
             // Picking the selected third stack clears the count and with it the party share, so
             // both amounts are lost at once. They are rounded one by one because each enters the
             // whole-number EM on its own: with 20000 HP that is 72 + 40 = 112 less. HP can be
             // read after the action, as the stacks do not change it.
             const double hp = variables.totalhp;
             return -(std::round(hp * (0.09 + 0.03) * 3 / 100) + std::round(hp * (0.15 + 0.05) / 100));
         }},
        {"11511", 1, "khaj", 2, tapped, info, kEm, kNoChange},
        {"13511", 1, "scarletsand", 0, tapped, info, kAtk, kNoChange},
        {"13511", 1, "scarletsand", 1, 0, s(&V::scarletsandstack, 1), kAtk,
         [] { return -56.0 * static_cast<double>(variables.totalEM) / 100; }, withEm},
        {"11407", 1, "ironsting", 0, tapped, info, kAllDamage, kNoChange},
        {"11407", 1, "ironsting", 1, 1, s(&V::ironstingstack, 0), kAllDamage, by(-12)},
        {"14502", 1, "lostprayer", 0, tapped, info, kAllDamage, kNoChange},
        {"14502", 1, "lostprayer", 1, 3, s(&V::lostprayerstack, 0), kAllDamage, by(-32)},
        {"12407", 1, "whiteblind", 0, tapped, info, kAtk, kNoChange},
        {"12407", 1, "whiteblind", 1, 0, s(&V::whiteblindstack, 1), kAtk, atkPercent(-18)},
        {"12409", 1, "serpent", 0, tapped, info, kAllDamage, kNoChange},
        {"12409", 1, "serpent", 1, 4, s(&V::serpentstack, 0), kAllDamage, by(-30)},
        {"12412", 1, "sealord", 0, tapped, info, kBurst, kNoChange},
        {"15512", 1, "thefirstgreatmagic", 0, tapped, info, kChargedHit, kNoChange},
        {"15512", 1, "thefirstgreatmagic", 1, tapped, info, kAtk, kNoChange},
        {"15512", 1, "thefirstgreatmagic", 2, 0, s(&V::thefirstgreatmagicstack, 0), kAtk,
         atkPercent(-16)},
        {"15512", 1, "thefirstgreatmagic", 2, 2, s(&V::thefirstgreatmagicstack, 3), kAtk,
         atkPercent(32)},
    };

    // Every control of every block has a case.
    std::size_t controls = 0;
    // Counts the real controls only, since gaps can't be tapped and need no case.
    for (const Block& block : blocks()) controls += controlsOf(block).size();
    std::set<std::pair<std::string, std::size_t>> covered;
    // The set folds several cases for one control into one pair, so its size is the number of
    // controls covered and not the number of cases.
    for (const ControlCase& c : cases) covered.insert({c.block, c.control});
    // Compares sizes only. A case with an index past its block's controls is caught further down,
    // where controlOf throws.
    EXPECT_EQ(covered.size(), controls);

    for (const ControlCase& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " control " + std::to_string(c.control) +
                     (c.pick ? " pick " + std::to_string(*c.pick) : " tap") + ", " + c.result.name);
        // Each case starts from fresh variables, as the previous one left its own changes behind.
        // The reset comes first because the weapon choice and arrange both write into them.
        variables = Variables{};
        gs.setWeaponRef(c.r);
        editor::chooseWeapon(gs, variables, c.weapon);
        c.arrange();
        // arrange writes variables without starting a calculation. Without this update the first
        // reading would miss those values, and the difference would mix their effect with that of
        // the tap.
        gs.updateBuff();
        ASSERT_EQ(shownNames(gs), std::vector<std::string>{c.block});
        const double before = c.result.read(gs);
        // Taken after the update above, so that only calculations started by the action are
        // counted.
        const std::int64_t updates = gs.buffUpdates();

        const Control& control = controlOf(c.block, c.control);
        if (c.pick) {
            ASSERT_TRUE(apply(control, Pick{*c.pick}, panel));
        } else {
            ASSERT_TRUE(apply(control, Tap{}, panel));
        }
        // Exactly one calculation per action, info chips included. This catches a control that
        // stores its value without recalculating as well as one that recalculates twice.
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
        if (c.stored) {
            // Skipped for info chips, which store nothing. For them the unchanged result below is
            // the check.
            EXPECT_EQ(valueOf(c.stored->variable), c.stored->value);
        }
        const double after = c.result.read(gs);
        if (c.change) {
            // The expected change is evaluated here, after the action, so formulas that use the
            // base ATK or the totals see the new results. The small tolerance absorbs the rounding
            // left by subtracting two doubles.
            EXPECT_NEAR(after - before, c.change(), 1e-9) << before << " → " << after;
        } else {
            EXPECT_NE(after, before);
        }
    }
}

}  // namespace
