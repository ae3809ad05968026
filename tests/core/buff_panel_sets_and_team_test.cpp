// The "Artifact" tile's set parts and the Usual Buffs tile, run on the program's build with the
// real calculation: which parts show, what their labels say, and what every control stores and
// changes in the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "buff_panel_test_panel.h"
#include "core/components/buff_panel/artifact_options.h"
#include "core/components/buff_panel/option_control.h"
#include "core/components/editor/editor_models.h"
#include "core/components/usual_buff/usual_buff_model.h"
#include "core/formula/damage_formula.h"
#include "core/program.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "support/pass_fixture.h"

namespace {

using namespace buff_panel;

// Overrides nothing, so what the tests see when they hand this to apply() is the behaviour of
// UsualBuffState itself.
class TestUsualBuff : public UsualBuffState {
  public:
    using UsualBuffState::UsualBuffState;
};

// The results a player sees change with: the totals, every element's and kind's damage of a
// 100 % ATK hit, and the reactions.
std::vector<double> results(const GlobalState& gs) {
    // Reads the global variables as they stand and never calls updateBuff(), so totals show the
    // last calculation. A caller that writes a field by hand must call updateBuff() before it
    // takes a baseline.
    const Variables& v = variables;
    // The vector holds 20 totals and reaction values, then 8 elements times 5 kinds of hit, 60
    // numbers in a fixed order. Tests compare two vectors with ==, so a change in a single entry,
    // however small, makes them differ.
    std::vector<double> r = {v.totalatk,
                             v.totalhp,
                             v.totaldef,
                             static_cast<double>(v.totalEM),
                             v.totalCRpercent,
                             v.totalCDpercent,
                             v.totalERpercent,
                             v.shieldstrengthpercent,
                             v.healingbonuspercent,
                             v.incominghealingpercent,
                             v.overloadedDMG,
                             v.superconductDMG,
                             v.bloomDMG,
                             v.hyperbloomDMG,
                             v.burgeonDMG,
                             v.burningDMG,
                             v.vaporizemultiplier,
                             v.meltmultiplier,
                             v.aggravatemultiplier,
                             v.spreadmultiplier};
    // One section item is enough for each calcDMG call below. The span points at this local, so it
    // has to outlive both loops.
    const helper::BaseSectionItem hit(100, "allatk");
    for (const char* element :
         {"pyro", "hydro", "electro", "cryo", "anemo", "geo", "dendro", "physical"}) {
        for (const char* kind : {"normal", "charged", "plunge", "skill", "burst"}) {
            r.push_back(helper::calcDMG(v, gs, std::span<const helper::BaseSectionItem>(&hit, 1),
                                        std::span<const double>(), std::string_view(element),
                                        std::string_view(kind), std::string_view("exp")));
        }
    }
    return r;
}

// The translator returns each key unchanged, so expected texts are written with the keys, while
// the prefix, the separators and the numbers still come from the real joinLabel.
std::string joined(const LabelText& label) {
    return joinLabel(label, [](const std::string& key) { return key; });
}

// The program's build with the packaged catalogs; every test starts from the default build.
class SetsAndTeam : public PackagedCatalogsSuite {
  protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }

    // Puts the shared program state back in place. It runs both before and after each test because
    // variables and program::state() are global and outlive the fixture, and some tests also call
    // it between loop passes to undo the previous pass.
    static void restore() {
        variables = Variables{};
        GlobalState& state = program::state();
        state.setCurrentCharacter("10000037");
        editor::chooseWeapon(state, variables, "15502");
        editor::chooseArtifactSet(state, variables, editor::SetSlot::a, "blizzard");
        editor::chooseArtifactSet(state, variables, editor::SetSlot::b, "blizzard");
        // Choosing a weapon or sets is handed the variables and can write flags there, so they are
        // cleared a second time. The start-up switches then work on fresh values, and updateBuff()
        // comes last so that the totals match the final flags.
        variables = Variables{};
        program::runStartUpSwitches(state, variables);
        state.updateBuff();
    }

    // Fills slot a before slot b, so for a moment the build holds the new first set beside the old
    // second one. The flags that count are those left by the second call. Passing the same name
    // twice gives the four-piece build.
    static void wear(const std::string& a, const std::string& b) {
        GlobalState& state = program::state();
        editor::chooseArtifactSet(state, variables, editor::SetSlot::a, a);
        editor::chooseArtifactSet(state, variables, editor::SetSlot::b, b);
    }

    // The current character is kept in two places, the variables and the global state, and both
    // must name the same id. Sets and flags are not touched here, so a test can switch character
    // while the set stays worn.
    static void useCharacter(const std::string& id) {
        variables.currentcharacter = id;
        program::state().setCurrentCharacter(id);
    }

    std::vector<const Block*> shownParts() const { return shownBlocks(blocks, gs); }

    // Keeps the order of the block table, which lets the tests check order as well as visibility.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (const Block* block : shownParts()) names.push_back(block->name);
        return names;
    }

    // Searches all blocks, shown or not, so a part can be evaluated without wearing its set. The
    // reference points into the fixture's own list and stays valid for the whole test. An unknown
    // name throws, which ends the test with that name in the message.
    const Block& part(const std::string& name) const {
        for (const Block& block : blocks) {
            if (block.name == name) return block;
        }
        throw std::out_of_range(name);
    }

    // The chip labels of a part's first row, with untranslated keys.
    std::vector<std::string> labels(const std::string& name) const {
        // Reads row 0 only, and the first chip of each control in it. A stack row at index 1 is
        // therefore not part of the result.
        std::vector<std::string> texts;
        for (const Control& control : part(name).rows.at(0).controls) {
            texts.push_back(joined(evaluate(control, gs).chips.at(0).label));
        }
        return texts;
    }

    // Members are initialised in this order, and panel is built from gs, so gs has to stay above
    // it.
    GlobalState& gs = program::state();
    TestBuffPanel panel{gs, program::inputs()};
    const std::vector<Block> blocks = artifactOptionBlocks();
};

TEST_F(SetsAndTeam, DefaultBuildShowsTheThreeBlizzardChipsSelected) {
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"blizzard2", "blizzard4"}));
    std::vector<std::string> shown;
    for (const Block* block : shownParts()) {
        EXPECT_EQ(block->placement, Placement::inline_);
        // The expected list flattens the two parts: blizzard2 gives one chip and blizzard4 gives
        // two, in the order of their controls.
        for (const Control& control : block->rows.at(0).controls) {
            const ChipView chip = evaluate(control, gs).chips.at(0);
            EXPECT_TRUE(chip.selected);
            shown.push_back(joined(chip.label));
        }
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"2 set: Cryo DMG +15%", "4 set: Crit Rate +20%(cryo)",
                                        "4 set: Crit Rate +20%(frozen)"}));
}

TEST_F(SetsAndTeam, TwoSetsShowInTableOrderWhicheverSlotHoldsWhich) {
    // The same pair is worn both ways round and must give the same list, which shows that the slot
    // plays no part in the order.
    for (const auto& [a, b] :
         std::vector<std::pair<std::string, std::string>>{{"witch", "blood"}, {"blood", "witch"}}) {
        SCOPED_TRACE(a + "/" + b);
        wear(a, b);
        EXPECT_EQ(shownNames(), (std::vector<std::string>{"blood2", "witch2"}));
    }
    wear("glow", "tenacity");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"tenacity2", "glow2"}));
    // With one set in both slots its two-piece part is still listed once, followed by the
    // four-piece part.
    wear("tenacity", "tenacity");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"tenacity2", "tenacity4"}));
    // Every set but the ocean-hued clam shows a part, the 4-piece ones a second one.
    wear("oceanhued", "oceanhued");
    EXPECT_TRUE(shownNames().empty());
}

// One label check: arrange writes to freshly reset variables, then the labels of the part's first
// row are compared in order. An empty arrange checks the label at the default values.
struct LabelCase {
    const char* name;
    std::function<void()> arrange;
    const char* part;
    std::vector<std::string> labels;
};

TEST_F(SetsAndTeam, LabelsFollowStacksAndResults) {
    const std::vector<LabelCase> cases = {
        {"gilded dreams at count 0 (chip 1)",
         [] { variables.glideddreamstack = 0; },
         "glideddream4",
         {"4 set: ATK + 0% EM 150"}},
        {"gilded dreams at chip 4",
         [] { variables.glideddreamstack = 3; },
         "glideddream4",
         {"4 set: ATK + 42% EM 0"}},
        {"witch with one set", [] {}, "witch2", {"2 set: Pyro Damage +15% "}},
        {"witch with four pieces at 0 stacks",
         [] { variables.witch4On = true; },
         "witch2",
         {"2 set: Pyro Damage +15.0% "}},
        {"witch with four pieces at 3 stacks",
         [] {
             // The bonus is 15 % raised by half of itself per stack: 15 * (1 + 3 * 0.5) = 37.5.
             // With witch4On the number has one decimal, which is why 0 stacks reads 15.0% while
             // the two-piece case above reads 15%.
             variables.witch4On = true;
             variables.witchstack = 3;
         },
         "witch2",
         {"2 set: Pyro Damage +37.5% "}},
        {"vermillion at count 0",
         [] { variables.vermillionstack = 0; },
         "vermillion4",
         {"4 set: ATK + 8%"}},
        {"nymph at 0 stacks",
         [] { variables.nymphstack = 0; },
         "nymph4",
         {"4 set: ATK + 0% ", "4 set: Hydro Damage + 0% "}},
        {"nymph at 2 stacks",
         [] { variables.nymphstack = 2; },
         "nymph4",
         {"4 set: ATK + 16% ", "4 set: Hydro Damage + 9% "}},
        {"tsuba from 300 % energy recharge",
         [] {
             // A quarter of the energy recharge becomes burst damage: 300 / 4 = 75. The flag is
             // needed too, since the same 300 % with tsuba4On left at its default gives 0%.
             variables.tsuba4On = true;
             variables.totalERpercent = 300;
         },
         "tsuba4",
         {"4 set: Elemental Burst Damage + 75% "}},
        {"tsuba at 151 %",
         [] {
             // 151 / 4 = 37.75, which the label shows as 38, so the number is rounded to the
             // nearest whole and not cut off.
             variables.tsuba4On = true;
             variables.totalERpercent = 151;
         },
         "tsuba4",
         {"4 set: Elemental Burst Damage + 38% "}},
        {"tsuba while off",
         [] { variables.totalERpercent = 300; },
         "tsuba4",
         {"4 set: Elemental Burst Damage + 0% "}},
        {"pale at full stacks with four pieces",
         [] { variables.pale4On = true; },
         "pale2",
         {"2 set: Physical Damage +50% "}},
        {"pale at one stack",
         [] { variables.palestack = 1; },
         "pale2",
         {"2 set: Physical Damage +25% "}},
        {"husk", [] { variables.huskstack = 2; }, "husk4", {"4 set: DEF + 12% & Geo Damage +12%"}},
        {"flower",
         [] { variables.flowerstack = 2; },
         "flower4",
         {"4 set: Bloom/Hyperbloom/Burgeon DMG +60%"}},
        {"glow",
         [] {},
         "glow4",
         {"4 set: Elemental Skill DMG + 50% ", "4 set: Elemental Burst DMG + 50% "}},
        {"marechaussee", [] {}, "marechaussee4", {"4 set: Critical Rate + 36% "}},
        {"heart of depth joins ':'",
         [] {},
         "heartofdepth4",
         {"4 set:Normal Attack DMG/Charged Attack DMG+30%"}},
        {"witch's third chip has no prefix",
         [] {},
         "witch4",
         {"4 set: Overloaded and Burning Damage + 40% ", "4 set: Vaporize and Melt Damage + 15% ",
          "2-Piece Set Bonus +50% of its starting value (Max 3 stacks)"}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from default variables, so a stack count or flag from the case before
        // cannot leak into the next label.
        variables = Variables{};
        // No updateBuff() follows, because it would recalculate the totals. A value set by hand,
        // such as totalERpercent = 300, has to survive until the label is read.
        c.arrange();
        EXPECT_EQ(labels(c.part), c.labels);
    }
    // The heart of depth tooltip keeps ": ".
    EXPECT_EQ(joined(evaluate(part("heartofdepth4").rows[0].controls[0], gs).chips[0].tooltip),
              "4 set: Normal Attack DMG/Charged Attack DMG+30%");
    // Golden's off-field chip has its own prefix.
    EXPECT_EQ(joined(evaluate(part("golden4").rows.at(1).controls.at(0), gs).chips.at(0).label),
              "Not on the field: Elemental Skill DMG + 25% ");
}

TEST_F(SetsAndTeam, ThundersootherNeverSelectedAndGladiatorFollowsTheWeaponType) {
    wear("thundersoother", "thundersoother");
    const Control& soother = part("thundersoother2").rows[0].controls[0];
    EXPECT_FALSE(evaluate(soother, gs).chips[0].selected);
    // The counter is read after the set is worn, so the expected rise of one belongs to the tap
    // alone. The tap runs a recalculation even though the chip looks the same before and after.
    const std::int64_t updates = gs.buffUpdates();
    apply(soother, Tap{}, panel);
    EXPECT_EQ(gs.buffUpdates(), updates + 1);
    EXPECT_FALSE(evaluate(soother, gs).chips[0].selected);

    wear("gladiator", "gladiator");
    // Ganyu wields a bow: the info chips show the flags and a tap changes nothing.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"gladiator2info", "gladiator4info"}));
    // This part is the bow wielder's variant and differs from gladiator4 below, so the control has
    // to be looked up again once the character changes.
    const Control& bowChip = part("gladiator4info").rows[0].controls[0];
    EXPECT_EQ(bowChip.kind, ControlKind::infoChip);
    apply(bowChip, Tap{}, panel);
    EXPECT_TRUE(variables.gladiator4On);
    // Keqing wields a sword: toggle chips.
    useCharacter("10000042");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"gladiator2", "gladiator4"}));
    const Control& swordChip = part("gladiator4").rows[0].controls[0];
    // The flag is still on from the bow half of the test, since neither the info chip's tap nor
    // the change of character cleared it. This tap therefore turns it off.
    apply(swordChip, Tap{}, panel);
    EXPECT_FALSE(variables.gladiator4On);
    // Choosing a set again makes the flags follow the slots.
    wear("gladiator", "gladiator");
    EXPECT_TRUE(variables.gladiator4On);
}

TEST_F(SetsAndTeam, ChoosingASetAgainResetsTheToggles) {
    const Control& cryo = part("blizzard4").rows[0].controls[0];
    apply(cryo, Tap{}, panel);
    EXPECT_FALSE(variables.blizzard4cryoOn);
    // Choosing the set that slot a already holds is not skipped as a repeat: it sets the flags
    // again, and as slot b still holds blizzard the four-piece flag comes back on.
    editor::chooseArtifactSet(gs, variables, editor::SetSlot::a, "blizzard");
    EXPECT_TRUE(variables.blizzard4cryoOn);
    // Written by hand to have something to clear. This flag goes the other way from the blizzard
    // one: choosing golden in both slots leaves it off until its chip is tapped.
    variables.golden4offfieldOn = true;
    wear("golden", "golden");
    EXPECT_FALSE(variables.golden4offfieldOn);
}

// One set control: the set worn, the part and control, the action, what it stores.
struct SetControlCase {
    const char* set;
    const char* part;
    // Row and control are positions inside the part and are read with at(), so a layout change
    // that drops one throws instead of testing a different address.
    std::size_t row;
    std::size_t control;
    UserAction action;
    // Called after the action, so it reads the value the control has just stored. Flags are turned
    // into 1 or 0 so that toggles and stack counts share one expected type.
    std::function<std::int64_t()> stored;
    std::int64_t expected;
};

std::function<std::int64_t()> flag(bool Variables::*member) {
    return [member] { return variables.*member ? 1 : 0; };
}
std::function<std::int64_t()> count(std::int64_t Variables::*member) {
    return [member] { return variables.*member; };
}

TEST_F(SetsAndTeam, EverySetToggleAndStackRowStoresItsValueAndChangesAResult) {
    using V = Variables;
    // The set flags start on, so a tap is expected to store 0; golden's off-field flag starts off
    // and expects 1. Pick takes a chip position from 0. Most stack rows store position plus one,
    // as witch does with Pick{2} giving 3, but gilded dreams counts from 0, so Pick{3} stores 3.
    const std::vector<SetControlCase> cases = {
        {"blizzard", "blizzard2", 0, 0, Tap{}, flag(&V::blizzard2On), 0},
        {"blizzard", "blizzard4", 0, 0, Tap{}, flag(&V::blizzard4cryoOn), 0},
        {"blizzard", "blizzard4", 0, 1, Tap{}, flag(&V::blizzard4frozenOn), 0},
        {"troupe", "troupe2", 0, 0, Tap{}, flag(&V::troupe2On), 0},
        {"troupe", "troupe4", 0, 0, Tap{}, flag(&V::troupe4On), 0},
        {"glideddream", "glideddream4", 0, 0, Tap{}, flag(&V::glideddream4On), 0},
        {"glideddream", "glideddream4", 1, 0, Pick{3}, count(&V::glideddreamstack), 3},
        {"royal", "royal2", 0, 0, Tap{}, flag(&V::royal2On), 0},
        {"royal", "royal4", 0, 0, Tap{}, flag(&V::royal4On), 0},
        {"thunderbird", "thunderbird2", 0, 0, Tap{}, flag(&V::thunderbird2On), 0},
        {"thunderbird", "thunderbird4", 0, 0, Tap{}, flag(&V::thunderbird4On), 0},
        {"thundersoother", "thundersoother4", 0, 0, Tap{}, flag(&V::thundersoother4On), 0},
        {"reminiscenceofshime", "reminiscenceofshime4", 0, 0, Tap{},
         flag(&V::reminiscenceofshime4On), 0},
        {"desert", "desert4", 0, 0, Tap{}, flag(&V::desert4On), 0},
        {"flower", "flower4", 1, 0, Pick{0}, count(&V::flowerstack), 1},
        {"witch", "witch4", 1, 0, Pick{2}, count(&V::witchstack), 3},
        {"nymph", "nymph4", 1, 0, Pick{0}, count(&V::nymphstack), 1},
        {"glow", "glow4", 1, 0, Pick{0}, count(&V::glowstack), 1},
        {"pale", "pale4", 1, 0, Pick{0}, count(&V::palestack), 1},
        {"husk", "husk4", 1, 0, Pick{0}, count(&V::huskstack), 1},
        {"vermillion", "vermillion4", 1, 0, Pick{0}, count(&V::vermillionstack), 1},
        {"marechaussee", "marechaussee4", 1, 0, Pick{0}, count(&V::marechausseestack), 1},
        {"golden", "golden4", 1, 0, Tap{}, flag(&V::golden4offfieldOn), 1},
    };
    for (const SetControlCase& c : cases) {
        SCOPED_TRACE(c.part);
        restore();
        wear(c.set, c.set);
        const Control& control = part(c.part).rows.at(c.row).controls.at(c.control);
        // Taken between wearing the set and the action, so a difference afterwards comes from
        // apply(). The stored value alone would not show that the control reaches the calculation.
        const std::vector<double> before = results(gs);
        apply(control, c.action, panel);
        EXPECT_EQ(c.stored(), c.expected);
        EXPECT_NE(results(gs), before);
    }
    // The gladiator toggles of a sword wielder.
    restore();
    // The character comes first, because the toggle parts are the ones for a sword wielder and
    // restore() has just brought back the bow wielder.
    useCharacter("10000042");
    wear("gladiator", "gladiator");
    for (const char* name : {"gladiator2", "gladiator4"}) {
        SCOPED_TRACE(name);
        // A new baseline for each pass: by the second one gladiator2 is already off, and comparing
        // with the first baseline would pass without the four-piece toggle doing anything.
        const std::vector<double> before = results(gs);
        apply(part(name).rows[0].controls[0], Tap{}, panel);
        EXPECT_NE(results(gs), before);
    }
    EXPECT_FALSE(variables.gladiator2On);
    EXPECT_FALSE(variables.gladiator4On);
}

// ---------------------------------------------------------------------------------------------
// Usual Buffs

class TeamTile : public SetsAndTeam {
  protected:
    // The base set-up runs first so that the tile is used on the default build. TearDown goes the
    // opposite way, field texts first and build last.
    void SetUp() override {
        SetsAndTeam::SetUp();
        shell();
    }
    void TearDown() override {
        resetTexts();
        SetsAndTeam::TearDown();
    }
    void shell() {}
    static void resetTexts() {
        // The texts live in program::inputs(), which restore() is not given, so an edit would
        // otherwise show up in the next test. A newly built BuildInputs supplies the initial text
        // of every field.
        const BuildInputs fresh;
        for (const BuildInputField& field : buildInputFields()) {
            (program::inputs().*field.controller).setText((fresh.*field.controller).text());
        }
    }

    // Flattens the tile in screen order without gaps and plain texts. Tests use positions in this
    // list, so a control added near the top shifts them. The pointers lead into team, so they stay
    // valid after the returned vector is gone.
    std::vector<const Control*> controls() const {
        std::vector<const Control*> all;
        for (const Row& row : team.rows) {
            for (const Control& control : row.controls) {
                if (control.kind != ControlKind::gap && control.kind != ControlKind::selectableText)
                    all.push_back(&control);
            }
        }
        return all;
    }

    // Compares only the first piece of the label, and exactly. A weapon chip is thus found by its
    // name alone, whatever numbers follow it. The first match in screen order wins, and no match
    // throws.
    const Control& labelled(const std::string& text) const {
        for (const Control* control : controls()) {
            if (!control->label.empty() && control->label[0].text == text) return *control;
        }
        throw std::out_of_range(text);
    }

    TestUsualBuff tile{gs, program::inputs()};
    const Block team = usual_buff::usualBuffBlock(program::inputs());
};

TEST_F(TeamTile, FirstOpenShowsTheInitialNumbersLevelsAndNoSelection) {
    std::vector<std::string> texts;
    std::vector<std::int64_t> levels;
    for (const Control* control : controls()) {
        const ControlView view = evaluate(*control, gs);
        for (const ChipView& chip : view.chips) EXPECT_FALSE(chip.selected);
        // A view carries a field or a dropdown only for controls of that sort, so the two lists
        // fill up separately, each in screen order.
        if (view.field) texts.push_back(view.field->text);
        if (view.dropdown) levels.push_back(view.dropdown->value);
    }
    // In screen order: the Yun Jin row stands before the Shenhe row.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"500", "869", "800", "50000", "2000", "2700", "761"}));
    // Bennet, Kujo, Mona, Raiden, Gorou, Yun Jin (burst, party), Shenhe (skill, burst),
    // Faruzan, Mika, the two refinements.
    EXPECT_EQ(levels, (std::vector<std::int64_t>{8, 8, 8, 9, 8, 8, 3, 8, 8, 8, 4, 1, 1}));
}

TEST_F(TeamTile, EveryControlStoresItsValueAndChangesAResult) {
    std::set<std::string> written;
    std::vector<std::string> unchanged;
    for (const Control* control : controls()) {
        // Every control gets a fresh build, so the coupled flags and numbers changed by one
        // control do not affect the next.
        restore();
        // Every team flag on, so that numbers and levels count.
        for (const VariableField& field : teamAndManualInputs()) {
            // Manual inputs stay as they are; only flags without "manual" in their name are
            // switched on. The field's member is itself a pointer to member, and get_if returns a
            // pointer to it, hence the double dereference in the assignment.
            if (const auto* member = std::get_if<bool Variables::*>(&field.member)) {
                const std::string name(field.name);
                if (name.find("manual") == std::string::npos) variables.** member = true;
            }
        }
        // Needed because the flags were written directly. Without it the baseline would hold
        // totals from before the flags, and any recalculation would look like an effect of the
        // control.
        gs.updateBuff();
        const std::vector<double> before = results(gs);
        const std::int64_t updates = gs.buffUpdates();
        std::string name;
        // Finds the name of the field the control writes by comparing member pointers. Two
        // variants are equal only if both the type and the member match, so a number field cannot
        // be taken for a flag.
        std::visit(
            [&](auto member) {
                for (const VariableField& field : teamAndManualInputs()) {
                    if (field.member == VariableField::Member(member)) name = field.name;
                }
            },
            control->target);
        // An empty name means that the control writes a field which the input table does not list.
        // The test stops there, since the checks below report by name.
        ASSERT_FALSE(name.empty());
        written.insert(name);
        SCOPED_TRACE(name);
        switch (control->kind) {
            case ControlKind::toggleChip: {
                // The flag was switched on above, so for a team flag the tap is a switch to off,
                // and the results must lose its bonus.
                const bool was = variables.*std::get<bool Variables::*>(control->target);
                EXPECT_TRUE(apply(*control, Tap{}, tile));
                EXPECT_EQ(variables.*std::get<bool Variables::*>(control->target), !was);
                break;
            }
            case ControlKind::levelDropdown: {
                // The second item has to differ from the level the dropdown starts at, otherwise
                // nothing would change and the name would end up in unchanged.
                const std::int64_t pick = control->items.at(1);
                EXPECT_TRUE(apply(*control, Choose{pick}, tile));
                EXPECT_EQ(variables.*std::get<std::int64_t Variables::*>(control->target), pick);
                break;
            }
            case ControlKind::wholeNumberField: {
                EXPECT_TRUE(apply(*control, Edit{"123"}, tile));
                EXPECT_EQ(variables.*std::get<std::int64_t Variables::*>(control->target), 123);
                EXPECT_EQ(control->text->text(), "123");
                break;
            }
            default:
                ADD_FAILURE() << "a team control of an unexpected kind";
        }
        // One action means one recalculation, including for chips that set several coupled flags.
        EXPECT_EQ(gs.buffUpdates(), updates + 1);
        // Names are collected instead of failing here, so that the single comparison at the end
        // shows every control without effect at once.
        if (results(gs) == before) unchanged.push_back(name);
    }
    // The set drops repeated names. With 60 distinct names from 60 controls, no two controls write
    // the same field.
    EXPECT_EQ(written.size(), 60u);
    EXPECT_EQ(controls().size(), 60u);
    // Nahida's second constellation for Bloom changes no total: it lets the reaction rows of the
    // skill damage panel show their crit values instead.
    EXPECT_EQ(unchanged, std::vector<std::string>{"nahidaconstellation2On2"});
}

TEST_F(TeamTile, CouplingsOfDendroGorouAndFaruzan) {
    // Taken by position in controls(), which does not count gaps and plain texts. The references
    // lead into the fixture's team block, so the temporary vectors may go.
    const Control& dendro50 = *controls().at(4);
    const Control& dendro20 = *controls().at(5);
    const Control& dendro30 = *controls().at(6);
    // Starts with all three flags off: the 30 chip brings the base flag dendro2On with it.
    apply(dendro30, Tap{}, tile);
    EXPECT_TRUE(variables.dendro2p2On);
    EXPECT_TRUE(variables.dendro2On);
    // Set directly so that all three flags are on before the base chip is tapped. Turning the base
    // off must clear both dependants, and turning it on again must bring back neither.
    variables.dendro2p1On = true;
    apply(dendro50, Tap{}, tile);
    EXPECT_FALSE(variables.dendro2On);
    EXPECT_FALSE(variables.dendro2p1On);
    EXPECT_FALSE(variables.dendro2p2On);
    apply(dendro50, Tap{}, tile);
    EXPECT_TRUE(variables.dendro2On);
    EXPECT_FALSE(variables.dendro2p1On);
    EXPECT_FALSE(variables.dendro2p2On);
    apply(dendro20, Tap{}, tile);
    EXPECT_TRUE(variables.dendro2p1On);

    // The coupling works in one direction: switching the 3 geo flag on also switches on the 1 geo
    // flag, but switching it off leaves the 1 geo flag on.
    apply(labelled("Gorou(skill:3 geo)"), Tap{}, tile);
    EXPECT_TRUE(variables.goroue3On);
    EXPECT_TRUE(variables.goroue1On);
    apply(labelled("Gorou(skill:3 geo)"), Tap{}, tile);
    EXPECT_FALSE(variables.goroue3On);
    EXPECT_TRUE(variables.goroue1On);

    // The talent is tapped before the burst to show that turning the burst on keeps it, while
    // turning the burst off takes the talent with it.
    apply(labelled("Faruzan(Talent)"), Tap{}, tile);
    apply(labelled("Faruzan(burst)"), Tap{}, tile);
    EXPECT_TRUE(variables.faruzanqOn);
    EXPECT_TRUE(variables.faruzantalentOn);
    apply(labelled("Faruzan(burst)"), Tap{}, tile);
    EXPECT_FALSE(variables.faruzanqOn);
    EXPECT_FALSE(variables.faruzantalentOn);
}

TEST_F(TeamTile, FieldsTakeLeadingZerosAndRefuseASixthDigit) {
    const Control& baizhu = labelled("Baizhu HP");
    // The field keeps the typed text and stores its number, so "0050" stays on screen while 50
    // goes into the calculation.
    apply(baizhu, Edit{"0050"}, tile);
    EXPECT_EQ(variables.baizhuhp, 50);
    EXPECT_EQ(baizhu.text->text(), "0050");
    apply(baizhu, Edit{"00500"}, tile);
    // The limit counts characters, leading zeros included: "00500" has five and is taken, a sixth
    // is refused. A refused edit makes apply() return false and leaves the stored 500 alone.
    EXPECT_FALSE(apply(baizhu, Edit{"005001"}, tile));
    EXPECT_EQ(variables.baizhuhp, 500);
    EXPECT_FALSE(apply(baizhu, Edit{"00500a"}, tile));
    // Clearing the field is a valid edit and stores 0; the previous number is not kept.
    apply(baizhu, Edit{""}, tile);
    EXPECT_EQ(variables.baizhuhp, 0);
}

TEST_F(TeamTile, WeaponLabelsFollowTheirRefinements) {
    const Control& elegy = labelled("Elegy for the End");
    const Control& freedom = labelled("Freedom-Sworn");
    EXPECT_EQ(joined(evaluate(elegy, gs).chips[0].label), "Elegy for the End: EM +100ATK +20%");
    EXPECT_EQ(joined(evaluate(freedom, gs).chips[0].label),
              "Freedom-Sworn: Normal Attack/Charged Attack/Plunge Attack +16% ATK +20%");
    // Each refinement above the first adds 25 EM and 5 % ATK, so rank 3 gives 100 + 2 * 25 = 150
    // and 20 + 2 * 5 = 30. The label follows the variable at once, without updateBuff().
    variables.elegyfortheendref = 3;
    EXPECT_EQ(joined(evaluate(elegy, gs).chips[0].label), "Elegy for the End: EM +150ATK +30%");
    // Here a rank adds 4 % attack damage and 5 % ATK: 16 + 4 * 4 = 32 and 20 + 4 * 5 = 40 at rank
    // 5.
    variables.freedomswornref = 5;
    EXPECT_EQ(joined(evaluate(freedom, gs).chips[0].label),
              "Freedom-Sworn: Normal Attack/Charged Attack/Plunge Attack +32% ATK +40%");
}

TEST_F(TeamTile, HiddenBaizhuAndRaidenRowsLeaveTheirGaps) {
    // The rows between the Kazuha row and the Mona row while Baizhu is current: two gaps.
    const auto between = [this](const std::string& first, const std::string& last) {
        std::vector<std::string> kinds;
        bool inside = false;
        for (const Row& row : team.rows) {
            // A row without controls is a gap row. Any other row is named by the first label piece
            // of its first control, so rows up to the end marker must start with a labelled
            // control.
            const std::string head = row.controls.empty() ? "" : row.controls[0].label[0].text;
            // The end is tested before a row is added and the start after it, so neither marker
            // row is in the result. If the first name is never met, the list stays empty.
            if (head == last) break;
            if (inside && holds(row.shownWhen, gs)) {
                kinds.push_back(row.controls.empty() ? "gap " + std::to_string(row.gapAfter)
                                                     : head);
            }
            if (head == first) inside = true;
        }
        return kinds;
    };
    EXPECT_EQ(between("Kazuha(talent)", "Mona(burst)"),
              (std::vector<std::string>{"gap 10", "Baizhu(talent)", "gap 10"}));
    // Hiding the row does not hide the gap rows around it, so two gaps of 10 now follow each
    // other.
    useCharacter("10000082");
    EXPECT_EQ(between("Kazuha(talent)", "Mona(burst)"),
              (std::vector<std::string>{"gap 10", "gap 10"}));
    // The same rule for the row between Mona and Gorou, which is hidden while this character is
    // current.
    useCharacter("10000052");
    EXPECT_EQ(between("Mona(burst)", "Gorou(skill:1 geo)"),
              (std::vector<std::string>{"gap 10", "gap 10"}));
    // No gap between the Shenhe, Faruzan and Mika rows.
    EXPECT_EQ(between("Shenhe(skill:press)", "Mika(Talent)"),
              (std::vector<std::string>{"Faruzan(burst)"}));
}

}  // namespace
