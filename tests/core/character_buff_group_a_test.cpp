// The Character tile's own blocks of Ganyu, Yoimiya, Ayaka, Raiden, Hu Tao, Eula, Itto, Xiao,
// Zhongli, Yae Miko, Ayato and Xiangling on the program's build: what every control stores (with
// the couplings of Yae's and Ayato's second constellations) and what that moves in the
// calculation, the labels worked out from the build, and the switches shared with other places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "buff_panel_test_panel.h"
#include "core/components/buff_panel/option_control.h"
#include "core/components/buff_panel/weapon_options.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/components/character_buff/character_buff_model.h"
#include "core/components/skill_damage/skill_damage_model.h"
#include "core/formula/helper.h"
#include "core/game/artifact.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "support/character_block_lookup.h"

namespace {

using namespace buff_panel;
using V = Variables;
using namespace character_block_lookup;

// The id and the blocks of each character of the group, in the order the tile tests them.
struct Member {
    const char* id;
    // The order counts: the first test compares this list as a whole vector with the group's
    // blocks in the order the tile shows them, so a right set in the wrong order fails.
    std::vector<std::string> blocks;
};
// Three tests walk this list: the check of shown blocks, the search for English texts and the
// count of controls that need a case. A block added here therefore also needs its controls in the
// case table further down.
const std::vector<Member> kMembers = {
    {"10000037", {"ganyuTalents"}},
    {"10000049", {"yoimiyaTalents", "yoimiyaConstellations"}},
    {"10000002", {"ayakaTalents", "ayakaConstellations"}},
    {"10000052", {"raidenTalents", "raidenConstellations"}},
    {"10000046", {"hutaoTalents", "hutaoConstellations"}},
    {"10000051", {"eulaTalents", "eulaConstellations"}},
    {"10000057", {"ittoTalents", "ittoConstellations"}},
    {"10000026", {"xiaoTalents"}},
    {"10000030", {"zhongliTalents"}},
    {"10000058", {"yaeTalents", "yaeConstellations"}},
    {"10000066", {"ayatoTalents", "ayatoConstellations"}},
    {"10000023", {"xianglingTalents", "xianglingConstellations"}},
};

// The program's build is one per process: each test starts from the initial variables and the
// switches of the build's weapon and sets, and puts back the character and level it changes.
class GroupABlocks : public PackagedCatalogsSuite {
  protected:
    // The base suite is set up before the pool, and the teardown goes the other way round. The
    // pool is reset before it is filled because it outlives a single suite in the process, and
    // buffs left in it would otherwise carry over.
    static void SetUpTestSuite() {
        PackagedCatalogsSuite::SetUpTestSuite();
        BuffPool::resetForTests();
        BuffPool::init();
    }
    static void TearDownTestSuite() {
        BuffPool::resetForTests();
        PackagedCatalogsSuite::TearDownTestSuite();
    }

    // The level is saved before a test can change it. The variables need no saving, since fresh()
    // replaces them as a whole.
    void SetUp() override {
        savedLevel_ = gs.level();
        fresh();
    }
    // The level and the variables go back first and the character last, because the setter in
    // useCharacter runs the calculation and should see the restored values. The switches of the
    // weapon and sets are not put back here; the next SetUp does that through fresh().
    void TearDown() override {
        gs.setLevel(savedLevel_);
        variables = Variables{};
        useCharacter("10000037");
    }

    void fresh() {
        // Assigning a new object drops every switch and count that an earlier case stored. The
        // calls below then bring back the switches that depend on the build's weapon and on each
        // of its two set slots. Callers that read totals follow this with useCharacter, so that
        // the results belong to the new values.
        variables = Variables{};
        buildcalc::weaponstatcontrol(gs.weaponSelect(), variables);
        helper::artifactstatcontrol("A", gs.artifactSetA(), variables);
        helper::artifactstatcontrol("B", gs.artifactSetB(), variables);
    }

    // Makes `id` current as the drawer does; the setter runs the calculation.
    void useCharacter(const std::string& id) {
        // The current character is held both in the variables and in the state. The variables come
        // first so that the calculation started by the setter finds the same id in both places.
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
    }

    // Runs the action through the tile's state and checks that it counts one buff update.
    void act(const Control& control, const UserAction& action) {
        // The counter is read before the action, so the check catches an action that reports no
        // update as well as one that reports two. A failed ASSERT leaves just this helper, and the
        // calling test goes on to its own checks.
        const std::int64_t updates = gs.buffUpdates();
        ASSERT_TRUE(apply(control, action, state));
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
    }

    std::vector<std::string> shownNames() {
        // The tile hands back pointers to blocks, so the pool block is kept in a local that lives
        // until the loop has copied the names out.
        const Block pool = character_buff::poolBuffBlock(gs.currentCharacter());
        std::vector<std::string> names;
        for (const Block* block : character_buff::shownTileBlocks(tile(), pool, gs)) {
            names.push_back(block->name);
        }
        return names;
    }

    bool selected(std::string_view block, std::size_t control) {
        // Reads the first chip of the control, which is all a single switch has. For a control
        // without chips, such as a slider, at(0) throws and the test fails.
        return evaluate(controlOf(block, control), gs).chips.at(0).selected;
    }

    // A reference to the one state of the process, so what a test changes through it stays until
    // it is put back. It is declared before the tile's state below, whose initializer uses it.
    GlobalState& gs = program::state();
    TestCharacterBuff state{gs};

  private:
    // The initial value is never used by a test, as SetUp overwrites it first.
    std::int64_t savedLevel_ = 80;
};

TEST_F(GroupABlocks, EachCharacterShowsItsOwnBlocksAndNoOther) {
    for (const Member& member : kMembers) {
        SCOPED_TRACE(member.id);
        useCharacter(member.id);
        std::vector<std::string> own;
        for (const std::string& name : shownNames()) {
            // A shown name is kept when it belongs to any character of the group, not just to the
            // current one. Headings and blocks shared by the tile drop out, while a block of
            // another member shown by mistake stays in and breaks the comparison below.
            if (std::any_of(kMembers.begin(), kMembers.end(), [&](const Member& m) {
                    return std::find(m.blocks.begin(), m.blocks.end(), name) != m.blocks.end();
                })) {
                own.push_back(name);
            }
        }
        EXPECT_EQ(own, member.blocks);
    }
    // Ganyu, Xiao and Zhongli show nothing under "Constellation" but the registered buffs'
    // chips and the gap every character has; without chips the heading goes as well.
    for (const char* id : {"10000037", "10000026", "10000030"}) {
        SCOPED_TRACE(id);
        useCharacter(id);
        const std::vector<std::string> names = shownNames();
        // Whether there are registered buffs' chips depends on the pool, so the expectation
        // follows what is shown rather than assuming either case.
        const bool chips = std::find(names.begin(), names.end(), "poolBuffs") != names.end();
        const auto heading = std::find(names.begin(), names.end(), "Constellation");
        EXPECT_EQ(heading != names.end(), chips);
        const auto gap = std::find(names.begin(), names.end(), "nahidaKeqingGap");
        // This has to be an ASSERT, because the loop below may start from this iterator and read
        // through it.
        ASSERT_NE(gap, names.end());
        // With chips the scan starts just after the heading; without them there is no heading, so
        // it starts at the gap. From there to the end of the tile no other block may appear, which
        // is how a constellation block of any character would be noticed.
        for (auto it = chips ? heading + 1 : gap; it != names.end(); ++it) {
            EXPECT_TRUE(*it == "poolBuffs" || *it == "nahidaKeqingGap") << *it;
        }
    }
}

TEST_F(GroupABlocks, EveryControlStandsOnItsOwnLineButTheSlidersBesideAChip) {
    struct Layout {
        const char* block;
        std::vector<std::size_t> controlsPerLine;
    };
    // Each number is the count of controls on one line. Eula's 1, 2, 1 means a chip, then a chip
    // with its stack slider, then a slider alone. controlOf counts straight through the lines, so
    // her controls are 0, then 1 and 2, then 3.
    const Layout layouts[] = {
        {"ganyuTalents", {1, 1}},
        {"yoimiyaTalents", {1}},
        {"raidenTalents", {1, 1}},
        {"eulaTalents", {1, 2, 1}},
        {"xiaoTalents", {1, 1, 1, 1, 1}},
        {"zhongliTalents", {1, 2, 1}},
        {"yaeTalents", {1, 1}},
        {"ayatoTalents", {1, 1, 1}},
        {"ayatoConstellations", {1, 1, 1}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.block);
        const Block& block = blockNamed(layout.block);
        // The line counts must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(block.rows.size(), layout.controlsPerLine.size());
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
            EXPECT_EQ(block.rows[i].controls.size(), layout.controlsPerLine[i]);
            EXPECT_EQ(block.rows[i].gapAfter, 10);
        }
    }
    // Yoimiya's slider stands 150 wide beside a caption that carries no count; the others fill
    // a line of their own that is drawn smaller where it is too narrow.
    const SliderView yoimiya = evaluate(controlOf("yoimiyaTalents", 0), gs).slider.value();
    // inWrap tells the two slider layouts apart: it is true for a slider that shares its line with
    // a caption beside it, and false for Raiden's below, whose row has scaleToFit set instead.
    EXPECT_TRUE(yoimiya.inWrap);
    EXPECT_EQ(untranslated(yoimiya.caption), "Tricks of the Trouble-Maker:2% pyro per stack");
    EXPECT_TRUE(blockNamed("raidenTalents").rows[1].scaleToFit);
    EXPECT_FALSE(evaluate(controlOf("raidenTalents", 1), gs).slider->inWrap);
}

TEST_F(GroupABlocks, EveryTranslatedPieceHasAnEnglishText) {
    // The texts are read from the source tree through a path set at build time, so the test looks
    // at the language file itself and does not depend on the working directory.
    std::ifstream file(std::string(SULDANE_SOURCE_DIR) + "/langs/en.json");
    const nlohmann::json english = nlohmann::json::parse(file);
    int pieces = 0;
    for (const Member& member : kMembers) {
        for (const std::string& name : member.blocks) {
            for (const Control* control : controlsOf(blockNamed(name))) {
                const ControlView view = evaluate(*control, gs);
                // Chip labels, tooltips and slider captions are gathered into one list because
                // they are all made of the same pieces. A tooltip may be empty, as on Xiao's
                // choice rows, and then adds nothing to the count.
                std::vector<LabelText> labels;
                for (const ChipView& chip : view.chips) {
                    labels.push_back(chip.label);
                    labels.push_back(chip.tooltip);
                }
                if (view.slider) labels.push_back(view.slider->caption);
                for (const LabelText& label : labels) {
                    for (const TextPiece& piece : label) {
                        // Numbers and signs such as "0.0" or "%" are pieces marked as not
                        // translated, so they have no key to look up.
                        if (!piece.translate) continue;
                        ++pieces;
                        EXPECT_TRUE(english.contains(piece.text)) << name << ": " << piece.text;
                    }
                }
            }
        }
    }
    // Guards against passing without having checked anything: if the blocks yielded no translated
    // pieces, the loops above would run through without a single failure.
    EXPECT_GT(pieces, 50);
}

// ---------------------------------------------------------------------------------------------
// Every control with the real calculation

// What a case reads of the results.
struct Result {
    // Appears in the trace of a failing case, so that two cases on the same control can be told
    // apart.
    std::string name;
    std::function<double(const GlobalState&)> read;
};

Result field(const char* name, double V::*result) {
    // What is captured is the pointer to the member, not its value. The variable is read on each
    // call, which lets one Result be built before the program has calculated anything and then
    // serve for the reading before and the reading after an action.
    return {name, [result](const GlobalState&) { return variables.*result; }};
}

Result count(const char* name, std::int64_t V::*result) {
    // The count is widened to double so that it goes through the same difference and tolerance as
    // the percentages.
    return {name, [result](const GlobalState&) { return static_cast<double>(variables.*result); }};
}

Result resistance(const char* name, ElementType element) {
    // Unlike the two readers above, this one asks the state passed in, because the enemy's
    // resistance comes from a function of the state and not from a field of the variables.
    return {name, [element](const GlobalState& state) {
                return static_cast<double>(state.getEnemyResistance(element));
            }};
}

// The expected damage of the skill damage panel's first row whose label starts with `key`, or 0
// while the panel shows no such row.
double rowExpectation(const std::vector<skill_damage::EvaluatedRow>& rows, std::string_view key) {
    for (const skill_damage::EvaluatedRow& row : rows) {
        // The key must equal the whole first piece of the label; a longer text that merely begins
        // with it does not match. The check for an empty label protects the access to its first
        // piece, and a row without damage values is passed over in favour of a later one.
        if (!row.label.empty() && row.label[0].text == key && row.damage) {
            return row.damage->values[1];
        }
    }
    // Zero makes a row that is absent comparable with one that is present: if a switch brings a
    // row in, the reading goes from 0 to its damage and counts as a change.
    return 0;
}

Result row(const char* key) {
    return {std::string("row ") + key, [key](const GlobalState& state) {
                using namespace skill_damage;
                std::vector<EvaluatedRow> rows;
                // The panel is worked out anew on each reading, since its rows depend on the
                // variables the action has just changed. The rows are flattened in the order they
                // are shown, which decides which one counts as the first match when a label occurs
                // more than once.
                for (const Card& card : buildSkillDamageModel({variables, state}).cards) {
                    for (const EvaluatedEntry& entry : card.entries) {
                        if (const auto* single = std::get_if<EvaluatedRow>(&entry)) {
                            rows.push_back(*single);
                        } else if (const auto* tile = std::get_if<EvaluatedTile>(&entry)) {
                            // A tile's title may hold damage rows of its own. They are taken
                            // before the tile's children; children of other kinds are skipped.
                            rows.insert(rows.end(), tile->title.begin(), tile->title.end());
                            for (const EvaluatedTileChild& child : tile->children) {
                                if (const auto* r = std::get_if<EvaluatedRow>(&child)) {
                                    rows.push_back(*r);
                                }
                            }
                        }
                    }
                }
                return rowExpectation(rows, key);
            }};
}

// Each of these reads one total after the calculation. Cases share them, and a switch that moves
// two totals, such as Ayaka's for normal and charged attacks, gets one case for each.
const Result kCritRate = field("crit rate", &V::totalCRpercent);
const Result kAtk = field("total ATK", &V::totalatk);
const Result kDef = field("total DEF", &V::totaldef);
const Result kHp = field("total HP", &V::totalhp);
const Result kPyro = field("pyro DMG bonus", &V::pyroDMGpercent);
const Result kCryo = field("cryo DMG bonus", &V::cryoDMGpercent);
const Result kElectro = field("electro DMG bonus", &V::electroDMGpercent);
const Result kPhysical = field("physical DMG bonus", &V::physicalDMGpercent);
const Result kNormal = field("normal attack DMG bonus", &V::normalatkDMGpercent);
const Result kCharged = field("charged attack DMG bonus", &V::chargedatkDMGpercent);
const Result kSkill = field("skill DMG bonus", &V::elementalskillDMGpercent);
const Result kAllDamage = field("DMG bonus", &V::allDMGpercent);
const Result kShield = field("shield strength", &V::shieldstrengthpercent);
const Result kDefReduction = count("enemy DEF reduction", &V::enemydefreduction);

// A variable a case checks after the action and the value it must hold then (1 and 0 for a flag).
struct Stored {
    // Holds a pointer to a member of one of several types, so flags and counts can stand in the
    // same list.
    VariableField::Member variable;
    std::int64_t value;
};

std::int64_t valueOf(const VariableField::Member& member) {
    // The cast turns a flag into 1 or 0 and leaves a count as it is, so both compare with the same
    // integer.
    return std::visit([](auto field) { return static_cast<std::int64_t>(variables.*field); },
                      member);
}

// The expected change of the result, from independent arithmetic, read after the action.
using Change = std::function<double()>;
// A change is a function rather than a number because the case table is built before the case's
// character is made current. A constant amount ignores this, but the ones that depend on stats
// would otherwise use another character's values.
Change by(double amount) {
    return [amount] { return amount; };
}
// `percent` % of the base stat, as the totals take it.
Change ofBase(std::int64_t V::*base, double percent) {
    // The base stat is read when the change is asked for, after the action, and so belongs to the
    // case's character. With a base DEF of 750 and 30 %, the expected change would be 225.
    return [base, percent] { return static_cast<double>(variables.*base) * percent / 100; };
}
// An empty function, which the loop over the cases tests for: such a case just demands that the
// result differs. It suits damage rows, whose exact figure would need the whole damage formula
// repeated here.
const Change kAnyChange = nullptr;
// The opposite of the one above: a real function giving 0, so the result has to stay as it was. It
// is used for info chips, whose tap stores nothing.
const Change kNoChange = by(0);

struct ControlCase {
    const char* character;
    const char* block;
    // Position within the block, counted across its lines and starting from 0.
    std::size_t control;
    UserAction action;
    std::vector<Stored> stored;  // empty for an info chip
    Result result;
    Change change;
    // Runs before the character is made current and before the first reading, so its effect is
    // part of the starting point and not of the measured change. Eula's slider needs it: her
    // stacks move DEF just while the Grimheart switch is on.
    std::function<void()> arrange = [] {};
};

std::string describe(const UserAction& action) {
    // The text goes into the failure trace alone. An action that is neither a pick nor a slide is
    // a tap.
    if (const auto* pick = std::get_if<Pick>(&action))
        return "pick " + std::to_string(pick->option);
    if (const auto* slide = std::get_if<Slide>(&action)) {
        return "slide to stop " + std::to_string(slide->stop);
    }
    return "tap";
}

TEST_F(GroupABlocks, EveryControlStoresItsValueAndMovesTheCalculation) {
    // The parameter accepts a pointer to a member of any type that Stored can hold, so flags and
    // counts are written alike in the table.
    const auto s = [](auto V::*variable, std::int64_t value) { return Stored{variable, value}; };
    // An info chip has no variable to check. Its tap still goes through act, so it must count one
    // buff update all the same.
    const std::vector<Stored> info;
    // Hu Tao's Paramita Papilio at skill level 8 gives 5.66 % of max HP as ATK, at most four
    // times her base ATK; Royal Descent at burst level 8 gives 92.16 % of DEF as ATK.
    const Change paramita = [] {
        // The smaller of the two applies. With 30000 HP and 800 base ATK the share is 1698 and the
        // limit 3200, so 1698 counts; with 400 base ATK the limit of 1600 would take over.
        return std::min(variables.totalhp * 5.66 / 100,
                        4 * static_cast<double>(variables.basicatk));
    };
    // DEF is read after the tap. A total of 1000 would give 921.6 ATK.
    const Change royalDescent = [] { return variables.totaldef * 92.16 / 100; };
    // A slide names a stop, not a value: stop 2 on Yae's slider from 1 to 3 stores 3, and stop 30
    // on Eula's from 1 to 2 stores 2. A pick names the position in the row: Xiao's first choice is
    // 5, and as the row starts at 25 the bonus falls by 20. Negative stored expectations do not
    // occur, but negative changes do, for enemy resistances and for switches that start on and are
    // tapped off.
    const std::vector<ControlCase> cases = {
        {"10000037",
         "ganyuTalents",
         0,
         Tap{},
         {s(&V::ganyuundividedheartOn, 1)},
         kCritRate,
         by(20)},
        {"10000037", "ganyuTalents", 1, Tap{}, {s(&V::ganyuharmonyOn, 1)}, kCryo, by(20)},

        {"10000049", "yoimiyaTalents", 0, Slide{7}, {s(&V::yoimiyatricksstack, 7)}, kPyro, by(14)},
        {"10000049",
         "yoimiyaConstellations",
         0,
         Tap{},
         {s(&V::yoimiyabonfiresOn, 1)},
         kPyro,
         by(25)},

        {"10000002",
         "ayakaTalents",
         0,
         Tap{},
         {s(&V::ayakacryoinfusionOn, 1)},
         row("1-Hit Damage"),
         kAnyChange},
        {"10000002", "ayakaTalents", 1, Tap{}, {s(&V::ayakaamatsumiOn, 1)}, kNormal, by(30)},
        {"10000002", "ayakaTalents", 1, Tap{}, {s(&V::ayakaamatsumiOn, 1)}, kCharged, by(30)},
        {"10000002", "ayakaTalents", 2, Tap{}, {s(&V::ayakakantenOn, 1)}, kCryo, by(18)},
        {"10000002", "ayakaConstellations", 0, Tap{}, {s(&V::ayakac4On, 1)}, kDefReduction, by(30)},
        {"10000002", "ayakaConstellations", 1, Tap{}, {s(&V::ayakac6On, 1)}, kCharged, by(298)},

        {"10000052", "raidenTalents", 0, Tap{}, info, kElectro, kNoChange},
        {"10000052",
         "raidenTalents",
         1,
         Slide{60},
         {s(&V::raidenresolvestack, 60)},
         row("Musounohitotachi"),
         kAnyChange},
        {"10000052",
         "raidenConstellations",
         0,
         Tap{},
         {s(&V::raidenc2On, 1)},
         row("Musounohitotachi"),
         kAnyChange},

        {"10000046", "hutaoTalents", 0, Tap{}, {s(&V::lowhpOn, 1)}, kPyro, by(33)},
        {"10000046", "hutaoTalents", 1, Tap{}, {s(&V::hutaoparamitaOn, 1)}, kAtk, paramita},
        {"10000046",
         "hutaoConstellations",
         0,
         Tap{},
         {s(&V::hutaoc2On, 1)},
         row("Blood Blossom DMG"),
         kAnyChange},
        {"10000046", "hutaoConstellations", 1, Tap{}, {s(&V::hutaoc6On, 1)}, kCritRate, by(100)},

        // Icetide Vortex at skill level 8 takes 23 % off both resistances.
        {"10000051",
         "eulaTalents",
         0,
         Tap{},
         {s(&V::eulagrimheart1On, 1)},
         resistance("physical RES", ElementType::physical),
         by(-23)},
        {"10000051",
         "eulaTalents",
         0,
         Tap{},
         {s(&V::eulagrimheart1On, 1)},
         resistance("cryo RES", ElementType::ice),
         by(-23)},
        {"10000051",
         "eulaTalents",
         1,
         Tap{},
         {s(&V::eulagrimheart2On, 1)},
         kDef,
         ofBase(&V::basicdef, 30)},
        {"10000051",
         "eulaTalents",
         2,
         Slide{30},
         {s(&V::eulagrimheartstack, 2)},
         kDef,
         ofBase(&V::basicdef, 30),
         [] { variables.eulagrimheart2On = true; }},
        {"10000051",
         "eulaTalents",
         3,
         Slide{30},
         {s(&V::eulaglacialstack, 30)},
         row("Lightfall Sword"),
         kAnyChange},
        {"10000051", "eulaConstellations", 0, Tap{}, {s(&V::eulac1On, 1)}, kPhysical, by(30)},
        {"10000051",
         "eulaConstellations",
         1,
         Tap{},
         {s(&V::eulac4On, 1)},
         row("Lightfall Sword"),
         kAnyChange},

        {"10000057", "ittoTalents", 0, Tap{}, {s(&V::ittoroyaldescentOn, 1)}, kAtk, royalDescent},
        {"10000057",
         "ittoTalents",
         1,
         Tap{},
         {s(&V::ittobloodlineOn, 1)},
         row("Arataki Kesagiri Combo Slash"),
         kAnyChange},
        {"10000057",
         "ittoConstellations",
         0,
         Tap{},
         {s(&V::ittoc6On, 1)},
         row("Arataki Kesagiri Combo Slash"),
         kAnyChange},

        // Bane of All Evil at burst level 8 adds 86.1 % to the three attack kinds.
        {"10000026", "xiaoTalents", 0, Tap{}, {s(&V::xiaobaneofallevilOn, 1)}, kNormal, by(86.1)},
        {"10000026", "xiaoTalents", 0, Tap{}, {s(&V::xiaobaneofallevilOn, 1)}, kAllDamage, by(25)},
        {"10000026", "xiaoTalents", 1, Tap{}, info, kAllDamage, kNoChange,
         [] { variables.xiaobaneofallevilOn = true; }},
        {"10000026",
         "xiaoTalents",
         2,
         Pick{0},
         {s(&V::xiaoconquerorDMGpercent, 5)},
         kAllDamage,
         by(-20),
         [] { variables.xiaobaneofallevilOn = true; }},
        {"10000026", "xiaoTalents", 3, Tap{}, info, kSkill, kNoChange},
        {"10000026",
         "xiaoTalents",
         4,
         Pick{3},
         {s(&V::xiaodissolutioneonDMGpercent, 45)},
         kSkill,
         by(45)},

        {"10000030",
         "zhongliTalents",
         0,
         Tap{},
         {s(&V::zhonglieOn, 1)},
         resistance("geo RES", ElementType::rock),
         by(-20)},
        {"10000030", "zhongliTalents", 1, Tap{}, {s(&V::zhonglieOn, 1)}, kShield, by(5)},
        // Stop 29 of 30 on 1 to 5 is 4.87: four stacks, three more than before.
        {"10000030",
         "zhongliTalents",
         2,
         Slide{29},
         {s(&V::zhongliresonantwavesstack, 4)},
         kShield,
         by(15),
         [] { variables.zhonglieOn = true; }},
        {"10000030", "zhongliTalents", 3, Tap{}, info, kShield, kNoChange},

        {"10000058", "yaeTalents", 0, Tap{}, info, kSkill, kNoChange},
        {"10000058",
         "yaeTalents",
         1,
         Slide{2},
         {s(&V::yaesesshousakuralv, 3)},
         row("Yakan Evocation: Sesshou Sakura DMG"),
         kAnyChange},
        {"10000058",
         "yaeConstellations",
         0,
         Tap{},
         {s(&V::yaec2On, 1), s(&V::yaesesshousakuralv, 3)},
         row("Yakan Evocation: Sesshou Sakura DMG"),
         kAnyChange},
        {"10000058", "yaeConstellations", 1, Tap{}, {s(&V::yaec4On, 1)}, kElectro, by(20)},
        {"10000058",
         "yaeConstellations",
         2,
         Tap{},
         {s(&V::yaec6On, 1)},
         row("Yakan Evocation: Sesshou Sakura DMG"),
         kAnyChange},

        {"10000066", "ayatoTalents", 0, Tap{}, info, kNormal, kNoChange},
        {"10000066",
         "ayatoTalents",
         1,
         Slide{0},
         {s(&V::ayatonamisenstack, 0)},
         row("Shunsuiken 1-Hit Damage"),
         kAnyChange},
        // Kamisato Art: Suiyuu at burst level 8 adds 18 % to normal attacks.
        {"10000066", "ayatoTalents", 2, Tap{}, {s(&V::ayatosuiyuuOn, 1)}, kNormal, by(18)},
        {"10000066",
         "ayatoConstellations",
         0,
         Tap{},
         {s(&V::ayatoc1On, 1)},
         row("Shunsuiken 1-Hit Damage"),
         kAnyChange},
        {"10000066",
         "ayatoConstellations",
         1,
         Tap{},
         {s(&V::ayatoc2On, 1), s(&V::ayatonamisenstack, 4)},
         kHp,
         ofBase(&V::basichp, 50),
         [] { variables.ayatonamisenstack = 0; }},
        {"10000066",
         "ayatoConstellations",
         2,
         Tap{},
         {s(&V::ayatoc6On, 1)},
         row("Shunsuiken Extra Damage"),
         kAnyChange},

        // Xiangling's four switches start on.
        {"10000023",
         "xianglingTalents",
         0,
         Tap{},
         {s(&V::xianglingsuperhotOn, 0)},
         kAtk,
         ofBase(&V::basicatk, -10)},
        {"10000023",
         "xianglingConstellations",
         0,
         Tap{},
         {s(&V::xianglingc1On, 0)},
         resistance("pyro RES", ElementType::fire),
         by(15)},
        {"10000023",
         "xianglingConstellations",
         1,
         Tap{},
         {s(&V::xianglingc2On, 0)},
         row("Oil Meets Fire Damage"),
         kAnyChange},
        {"10000023",
         "xianglingConstellations",
         2,
         Tap{},
         {s(&V::xianglingc6On, 0)},
         kPyro,
         by(-15)},
    };

    // Every control of the group's blocks has a case.
    std::size_t controls = 0;
    // The total comes from the blocks themselves and not from the table, so a control added to a
    // block without a case makes the comparison below fail.
    for (const Member& member : kMembers) {
        for (const std::string& name : member.blocks)
            controls += controlsOf(blockNamed(name)).size();
    }
    // A set of block and position, since several controls have two cases, one for each total they
    // move, and must count once.
    std::set<std::pair<std::string, std::size_t>> covered;
    for (const ControlCase& c : cases) covered.insert({c.block, c.control});
    EXPECT_EQ(covered.size(), controls);

    for (const ControlCase& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " control " + std::to_string(c.control) + " " +
                     describe(c.action) + ", " + c.result.name);
        // The order matters: fresh() would wipe out what arrange stores, and useCharacter comes
        // after both so that its calculation takes the arranged switches in.
        fresh();
        c.arrange();
        useCharacter(c.character);
        // Constellation switches work whatever the build's constellation level.
        ASSERT_EQ(gs.cons(), 0);
        const std::vector<std::string> shown = shownNames();
        // The control must be reachable in the tile for this character, not merely exist among the
        // blocks.
        ASSERT_NE(std::find(shown.begin(), shown.end(), c.block), shown.end());
        // Read after the change of character, so that the difference below is due to the action
        // alone and not to the other character's stats.
        const double before = c.result.read(gs);

        act(controlOf(c.block, c.control), c.action);
        for (const Stored& stored : c.stored) {
            EXPECT_EQ(valueOf(stored.variable), stored.value);
        }
        const double after = c.result.read(gs);
        // A known change is compared with a small tolerance, since the totals are sums of floating
        // point numbers. The expected amount is worked out here, after the action, from the
        // variables as they now stand.
        if (c.change) {
            EXPECT_NEAR(after - before, c.change(), 1e-9) << before << " → " << after;
        } else {
            EXPECT_NE(after, before);
        }
    }
}

TEST_F(GroupABlocks, SomeSwitchesActWhicheverCharacterIsCurrent) {
    struct Case {
        const char* name;
        bool V::*flag;
        Result result;
        Change change;
    };
    // The switches belong to Hu Tao and Eula, while the loop keeps Ganyu current. The same amounts
    // are expected as in the cases above, but the DEF share is taken from Ganyu's base DEF, as
    // ofBase reads it at the time of the comparison.
    const Case cases[] = {
        {"Hu Tao's sixth constellation", &V::hutaoc6On, kCritRate, by(100)},
        {"Eula's Grimheart DEF", &V::eulagrimheart2On, kDef, ofBase(&V::basicdef, 30)},
        {"Eula's Grimheart shred", &V::eulagrimheart1On,
         resistance("physical RES", ElementType::physical), by(-23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        useCharacter("10000037");
        const double before = c.result.read(gs);
        // Set directly and not by a tap, because the owner's blocks are not shown while Ganyu is
        // current. The write alone moves no total; the update below brings the results in line
        // with it.
        variables.*c.flag = true;
        gs.updateBuff();
        EXPECT_NEAR(c.result.read(gs) - before, c.change(), 1e-9);
    }
}

// ---------------------------------------------------------------------------------------------
// Labels and couplings

TEST_F(GroupABlocks, LabelsShowTheNumbersOfTheBuild) {
    struct Case {
        const char* character;
        const char* block;
        std::size_t control;
        const char* label;
    };
    // At talent levels 8 and no Elemental Mastery.
    const Case cases[] = {
        {"10000051", "eulaTalents", 0, "Grimheart1: Physical RES & Cyro RES - 23.0%"},
        {"10000051", "eulaTalents", 1, "Grimheart2: Increase resistance & DEF + 30%"},
        {"10000026", "xiaoTalents", 0,
         "Bane of All Evil: Normal/Charged/Plunging Attack DMG + 86.1%"},
        {"10000026", "xiaoTalents", 1, "Conqueror of Evil: DMG + 25%"},
        {"10000026", "xiaoTalents", 3, "Dissolution Eon: Skill DMG + 0%"},
        {"10000058", "yaeTalents", 0, "Enlightened Blessing:Elemental Skill DMG +0.0%"},
        {"10000066", "ayatoTalents", 0, "Namisen:Shunsuiken DMG +1.0% Max HP/Stack"},
        {"10000066", "ayatoTalents", 2, "Kamisato Art:Suiyuu:Chara within Normal ATK DMG +18.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // No fresh() is needed between these cases: evaluating a control changes nothing, so every
        // label is read with the switches and counts still at their start.
        useCharacter(c.character);
        // The pieces are compared before translation. Their wording, spacing included, doubles as
        // the key into the language files, so a changed label means a changed key.
        EXPECT_EQ(untranslated(evaluate(controlOf(c.block, c.control), gs).chips.at(0).label),
                  c.label);
    }

    // Yae's bonus follows the build's Elemental Mastery: 0.15 % per point.
    useCharacter("10000058");
    // A reference into the build, while the line below takes a copy. That is why assigning the
    // copy back further down restores the build's own flower.
    ArtifactAttribute& flower = gs.getArtifactAttribute(ArtifactType::flower);
    const ArtifactAttribute saved = flower;
    gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::em, true);
    gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::em, 200);
    // Confirms that the flower is the build's sole source of Elemental Mastery here, so that the
    // label below must show 200 × 0.15 = 30.0.
    EXPECT_EQ(variables.totalEM, 200);
    EXPECT_EQ(untranslated(evaluate(controlOf("yaeTalents", 0), gs).chips.at(0).label),
              "Enlightened Blessing:Elemental Skill DMG +30.0%");
    // This assignment goes past the setters, so the totals are brought up to date by hand on the
    // next line. Without that they would keep the 200 points.
    flower = saved;
    gs.updateBuff();

    // The slider captions end in their counts.
    useCharacter("10000052");
    act(controlOf("raidenTalents", 1), Slide{29});
    EXPECT_EQ(untranslated(evaluate(controlOf("raidenTalents", 1), gs).slider->caption),
              "Resolve Stack: 29");
}

TEST_F(GroupABlocks, RaidenAtAHundredPercentEnergyRechargeShowsNoElectroBonus) {
    // At level 1 her ascension adds no Energy Recharge, and nothing else of the build does.
    gs.setLevel(1);
    useCharacter("10000052");
    // The label is worth checking just if the premise holds: with exactly 100 % there is no excess
    // for the talent to convert, and both bonuses must read 0.0.
    ASSERT_NEAR(variables.totalERpercent, 100.0, 1e-9);
    const LabelText label = evaluate(controlOf("raidenTalents", 0), gs).chips.at(0).label;
    // Musou Isshin restores 2.3 energy at burst level 8.
    EXPECT_EQ(untranslated(label),
              "Enlightened One:Musou Isshin Energy restoration +0.0%(2.3) & Electro DMG +0.0%");
    // Makes sure that the pieces read below exist. The size and the last three pieces also show
    // how the label is cut: texts to translate on one side, numbers and the closing percent sign
    // on the other.
    ASSERT_EQ(label.size(), 7u);
    EXPECT_EQ(label[4], (TextPiece{") & Electro DMG +", true}));
    EXPECT_EQ(label[5], (TextPiece{"0.0", false}));
    EXPECT_EQ(label[6], (TextPiece{"%", false}));
    // An info chip shows as selected even when the bonus it reports is zero.
    EXPECT_TRUE(evaluate(controlOf("raidenTalents", 0), gs).chips.at(0).selected);

    // At level 90 she has 32 % more: 19.2 % more energy (2.7 in all) and 12.8 % Electro DMG.
    gs.setLevel(90);
    // The 32 points above 100 give 32 × 0.6 = 19.2 % more energy and 32 × 0.4 = 12.8 % Electro
    // DMG. The restored energy is 2.3 × 1.192 = 2.74, shown as 2.7. TearDown puts the level back.
    ASSERT_NEAR(variables.totalERpercent, 132.0, 1e-9);
    EXPECT_EQ(untranslated(evaluate(controlOf("raidenTalents", 0), gs).chips.at(0).label),
              "Enlightened One:Musou Isshin Energy restoration +19.2%(2.7) & Electro DMG +12.8%");
}

TEST_F(GroupABlocks, EulaShowsTheGrimheartDefenceOfItsStacksAndATooltipWithoutNumbers) {
    useCharacter("10000051");
    // The controls are kept by reference and evaluated again after each action, since a view is a
    // picture of the state at the moment it was made.
    const Control& grimheart = controlOf("eulaTalents", 1);
    const Control& stacks = controlOf("eulaTalents", 2);
    // The range holds the lower end, the upper end and the number of divisions. Thirty divisions
    // between 1 and 2 put stop 29 at about 1.97, and the fraction is dropped on storing, which
    // leaves 1.
    EXPECT_EQ(evaluate(stacks, gs).slider->range, (editor::SliderRange{1, 2, 30}));
    // Anywhere short of the right end is one stack.
    for (int stop : {0, 1, 15, 29}) {
        act(stacks, Slide{stop});
        EXPECT_EQ(variables.eulagrimheartstack, 1) << stop;
        const ChipView chip = evaluate(grimheart, gs).chips.at(0);
        EXPECT_EQ(untranslated(chip.label), "Grimheart2: Increase resistance & DEF + 30%");
        // The tooltip is the translatable part of the label alone, so it stays the same while the
        // number in the label follows the stacks.
        EXPECT_EQ(chip.tooltip, (LabelText{{"Grimheart2: Increase resistance & DEF + ", true}}));
        // The slider shows the stored whole number and not the place it was dragged to, so it
        // returns to its left end from any stop but the last.
        EXPECT_EQ(evaluate(stacks, gs).slider->value, 1.0);
    }
    act(stacks, Slide{30});
    // Each stack is worth 30 % of DEF, hence the 60 % in the label below.
    EXPECT_EQ(variables.eulagrimheartstack, 2);
    const ChipView chip = evaluate(grimheart, gs).chips.at(0);
    EXPECT_EQ(untranslated(chip.label), "Grimheart2: Increase resistance & DEF + 60%");
    EXPECT_EQ(chip.tooltip, (LabelText{{"Grimheart2: Increase resistance & DEF + ", true}}));
    EXPECT_EQ(untranslated(evaluate(stacks, gs).slider->caption), "Grimheart Stack: 2");

    const ChipView icetide = evaluate(controlOf("eulaTalents", 0), gs).chips.at(0);
    EXPECT_EQ(icetide.tooltip, (LabelText{{"Grimheart1: Physical RES & Cyro RES - ", true}}));
    // The other chips repeat their labels.
    const ChipView c1 = evaluate(controlOf("eulaConstellations", 0), gs).chips.at(0);
    EXPECT_EQ(c1.tooltip, c1.label);
}

TEST_F(GroupABlocks, SecondConstellationsOfYaeAndAyatoSetTheirCountsOnEveryTap) {
    useCharacter("10000058");
    const Control& level = controlOf("yaeTalents", 1);
    const Control& yaeC2 = controlOf("yaeConstellations", 0);
    // Two divisions between 1 and 3, so each stop is one whole level.
    EXPECT_EQ(evaluate(level, gs).slider->range, (editor::SliderRange{1, 3, 2}));
    // On or off, from any level: 3.
    struct YaeStep {
        std::int64_t before;
        bool on;
        editor::SliderRange range;
    };
    // The steps share one switch that starts off, so they must run in this order: on, off, on,
    // off. The starting levels cover both slider ranges, and the last one is already 3, where the
    // tap must leave the level alone.
    for (const YaeStep& step : {YaeStep{1, true, {2, 4, 2}}, YaeStep{4, false, {1, 3, 2}},
                                YaeStep{2, true, {2, 4, 2}}, YaeStep{3, false, {1, 3, 2}}}) {
        SCOPED_TRACE(step.before);
        // Written straight into the variables to place the level before the tap, which is what
        // runs the update.
        variables.yaesesshousakuralv = step.before;
        act(yaeC2, Tap{});
        EXPECT_EQ(variables.yaec2On, step.on);
        EXPECT_EQ(variables.yaesesshousakuralv, 3);
        // The slider's ends follow the switch, and 3 lies within both ranges, so the level stored
        // by the tap can be shown whether the constellation is on or off.
        EXPECT_EQ(evaluate(level, gs).slider->range, step.range);
    }
    // With the constellation the slider's ends are 2 and 4.
    act(yaeC2, Tap{});
    // The last step above left the constellation off, so the tap before this line turned it on.
    // Stop 0 is now level 2, and stop 2 is level 4 where it was level 3 without the constellation.
    act(level, Slide{0});
    EXPECT_EQ(variables.yaesesshousakuralv, 2);
    act(level, Slide{2});
    EXPECT_EQ(variables.yaesesshousakuralv, 4);

    useCharacter("10000066");
    const Control& stacks = controlOf("ayatoTalents", 1);
    const Control& ayatoC2 = controlOf("ayatoConstellations", 1);
    // Ayato's stacks start at the most he can have without his second constellation; the steps
    // below rely on this start being neither 0 nor 5.
    EXPECT_EQ(variables.ayatonamisenstack, 4);
    EXPECT_EQ(evaluate(stacks, gs).slider->range, (editor::SliderRange{0, 4, 4}));
    // On with no stacks: four, and a fifth within reach.
    act(stacks, Slide{0});
    act(ayatoC2, Tap{});
    EXPECT_TRUE(variables.ayatoc2On);
    EXPECT_EQ(variables.ayatonamisenstack, 4);
    // The upper end and the number of divisions grow together, so a stop remains one whole stack
    // and stop 5 exists.
    EXPECT_EQ(evaluate(stacks, gs).slider->range, (editor::SliderRange{0, 5, 5}));
    act(stacks, Slide{5});
    EXPECT_EQ(variables.ayatonamisenstack, 5);
    // Off with five: four again, and the slider ends at four.
    act(ayatoC2, Tap{});
    EXPECT_FALSE(variables.ayatoc2On);
    // Five stacks would lie beyond the slider once the constellation is off. Setting the count on
    // this tap too keeps the stored value within the range checked below.
    EXPECT_EQ(variables.ayatonamisenstack, 4);
    EXPECT_EQ(evaluate(stacks, gs).slider->range, (editor::SliderRange{0, 4, 4}));
    EXPECT_EQ(evaluate(stacks, gs).slider->value, 4.0);
}

TEST_F(GroupABlocks, XiaosChoiceRowsKeepOneChipSelected) {
    useCharacter("10000026");
    // Collects the selected state of the row's chips in order, so that one comparison shows both
    // which chip is lit and that no other is. On the way it checks that these chips carry no
    // tooltip.
    const auto selection = [this](std::size_t control) {
        std::vector<bool> chips;
        for (const ChipView& chip : evaluate(controlOf("xiaoTalents", control), gs).chips) {
            chips.push_back(chip.selected);
            EXPECT_TRUE(chip.tooltip.empty());
        }
        return chips;
    };
    // At start: 25 and 0.
    EXPECT_EQ(selection(2), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(selection(4), (std::vector<bool>{true, false, false, false}));
    // Picks the choice that is already lit. It must remain selected and not be switched off like a
    // tapped chip, and it still counts as a buff update.
    act(controlOf("xiaoTalents", 2), Pick{4});
    EXPECT_EQ(variables.xiaoconquerorDMGpercent, 25);
    EXPECT_EQ(selection(2), (std::vector<bool>{false, false, false, false, true}));
    act(controlOf("xiaoTalents", 4), Pick{2});
    EXPECT_EQ(variables.xiaodissolutioneonDMGpercent, 30);
    // The info chip above the row reports the choice made in it, so its label has moved from 0 to
    // 30.
    EXPECT_EQ(untranslated(evaluate(controlOf("xiaoTalents", 3), gs).chips.at(0).label),
              "Dissolution Eon: Skill DMG + 30%");

    // Conqueror of Evil lights with Bane of All Evil; its tap changes nothing.
    EXPECT_FALSE(selected("xiaoTalents", 1));
    // act checks that this tap still counts an update, although the switch behind the chip's light
    // stays off.
    act(controlOf("xiaoTalents", 1), Tap{});
    EXPECT_FALSE(variables.xiaobaneofallevilOn);
    EXPECT_FALSE(selected("xiaoTalents", 1));
    act(controlOf("xiaoTalents", 0), Tap{});
    EXPECT_TRUE(selected("xiaoTalents", 1));
    // The other info chips always show selected.
    EXPECT_TRUE(selected("xiaoTalents", 3));
}

TEST_F(GroupABlocks, ZhonglisTwoChipsAndTheBuildRecordShareOneSwitch) {
    useCharacter("10000030");
    // Either chip switches both.
    for (std::size_t chip : {0u, 1u, 1u, 0u}) {
        // The four taps run chip 0 on, chip 1 off, chip 1 on, chip 0 off. Each chip thus switches
        // in both directions, and each undoes what the other did.
        act(controlOf("zhongliTalents", chip), Tap{});
        const bool on = variables.zhonglieOn;
        EXPECT_EQ(selected("zhongliTalents", 0), on) << chip;
        EXPECT_EQ(selected("zhongliTalents", 1), on) << chip;
    }
    // An even number of taps leaves the switch off, so the chips can be lit by the record alone in
    // the next part.
    EXPECT_FALSE(variables.zhonglieOn);

    // A build record with the switch on shows both chips selected.
    nlohmann::json record = nlohmann::json::parse(helper::exportdata(gs, variables).dump());
    // Changed in the record and not in the variables, so the chips can show as selected just by
    // way of applyBuildRecord.
    record["zhonglieOn"] = true;
    applyBuildRecord(record, gs, variables, program::inputs());
    EXPECT_TRUE(selected("zhongliTalents", 0));
    EXPECT_TRUE(selected("zhongliTalents", 1));
    // The record writes the switch the chips show.
    act(controlOf("zhongliTalents", 1), Tap{});
    // The tap turned off what the record had turned on, which shows that reading and writing a
    // record use the same variable as the chips.
    EXPECT_EQ(helper::exportdata(gs, variables)["zhonglieOn"], false);
}

TEST_F(GroupABlocks, HuTaosLowHpChipIsTheStaffOfHomasToo) {
    // Kept in a local for the whole test, because the chip taken from it below is a reference into
    // one of these blocks.
    const auto homaBlocks = weaponOptionBlocks();
    const auto homa = std::find_if(homaBlocks.begin(), homaBlocks.end(),
                                   [](const Block& block) { return block.name == "homa"; });
    ASSERT_NE(homa, homaBlocks.end());
    // The second control on the first line of the weapon's block, the one that shares the low HP
    // switch.
    const Control& homaChip = homa->rows.at(0).controls.at(1);
    // The weapon's controls are applied through their own panel's state, while the character's go
    // through the tile's. Both work on the same global state, which is what lets one chip show the
    // other's tap.
    TestBuffPanel options{gs, program::inputs()};
    useCharacter("10000046");

    act(controlOf("hutaoTalents", 0), Tap{});
    EXPECT_TRUE(evaluate(homaChip, gs).chips.at(0).selected);
    // apply is called directly because act goes through the tile's state. This tap turns off what
    // Hu Tao's chip turned on, and the one further down turns it on again, so the sharing is seen
    // in both directions.
    ASSERT_TRUE(apply(homaChip, Tap{}, options));
    EXPECT_FALSE(variables.lowhpOn);
    EXPECT_FALSE(selected("hutaoTalents", 0));
    ASSERT_TRUE(apply(homaChip, Tap{}, options));
    EXPECT_TRUE(selected("hutaoTalents", 0));
}

}  // namespace
