// The own blocks of Xingqiu, Yelan, Kokomi, Tighnari, Nilou, Cyno, Nahida and Keqing on the
// packaged catalogs with the real calculation: every control's action, the variables it leaves
// (couplings included) and one result of the pass that moves with it; then the numbers their
// labels show and Nahida's field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "buff_panel_test_panel.h"
#include "core/components/buff_panel/option_control.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/components/character_buff/character_buff_model.h"
#include "core/components/skill_damage/skill_damage_model.h"
#include "core/game/element_type.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"

namespace {

using namespace buff_panel;
using V = Variables;

// These ids are character arrays, so the table of steps can hold them as plain pointers; comparing
// one with `variables.currentcharacter` still compares the text and not the address.
constexpr char kXingqiu[] = "10000025";
constexpr char kYelan[] = "10000060";
constexpr char kKokomi[] = "10000054";
constexpr char kTighnari[] = "10000069";
constexpr char kNilou[] = "10000070";
constexpr char kCyno[] = "10000071";
constexpr char kNahida[] = "10000073";
constexpr char kKeqing[] = "10000042";

// Inherits the constructors and overrides nothing, so an instance built on the global state runs
// the handlers of CharacterBuffState themselves and shares the global variables with the
// calculation.
class TestCharacterBuff : public CharacterBuffState {
  public:
    using CharacterBuffState::CharacterBuffState;
};

// ---------------------------------------------------------------------------------------------
// Results of the pass, as text so that a number, a resistance and a row's look compare alike

using Result = std::function<std::string()>;

// Captures the pointer to member and not the number, so the same Result reads the variables anew
// at each call; that is what lets one object give both the value before an action and the value
// after it.
Result total(double V::*result) {
    return [result] { return util::shortestText(variables.*result); };
}
// The type of the member picks the overload: whole-number totals such as `totalEM` come here and
// print without a decimal part.
Result total(std::int64_t V::*result) {
    return [result] { return std::to_string(variables.*result); };
}
// Resistances are asked of the global state at each call, because they are not a field of the
// variables that `total` could point to.
Result resistance(ElementType element) {
    return [element] { return std::to_string(program::state().getEnemyResistance(element)); };
}

// The collectRows overloads flatten the panel for std::visit, which needs one that fits each
// alternative of the visited variant. This one is the leaf that copies a row out.
void collectRows(const skill_damage::EvaluatedRow& row,
                 std::vector<skill_damage::EvaluatedRow>& out) {
    out.push_back(row);
}
// A gap holds no rows, but the overload has to exist, or the generic lambdas passed to std::visit
// would not compile for that alternative.
void collectRows(const skill_damage::EvaluatedGap&, std::vector<skill_damage::EvaluatedRow>&) {}
// Takes the title rows before the children, so `out` keeps the order of the panel; `row` depends
// on that, since it settles for the first label that fits. The overloads for what a tile can hold
// must stand above this one, where the lambda's lookup finds them.
void collectRows(const skill_damage::EvaluatedTile& tile,
                 std::vector<skill_damage::EvaluatedRow>& out) {
    for (const auto& row : tile.title) out.push_back(row);
    for (const auto& child : tile.children) {
        std::visit([&out](const auto& item) { collectRows(item, out); }, child);
    }
}

// The first damage-panel row of the current character whose label begins with `start`: its
// element and its three values (or its value text); "absent" while no such row shows.
Result row(std::string start) {
    // The whole model is built again inside the lambda, at each call, so the text follows the
    // latest calculation. `start` is captured as an owned string and outlives the table entry that
    // made it.
    return [start] {
        const skill_damage::EvalContext context{variables, program::state()};
        std::vector<skill_damage::EvaluatedRow> rows;
        for (const auto& card : skill_damage::buildSkillDamageModel(context).cards) {
            for (const auto& entry : card.entries) {
                std::visit([&rows](const auto& item) { collectRows(item, rows); }, entry);
            }
        }
        for (const auto& shown : rows) {
            const std::string label = skill_damage::labelString(shown.label);
            // rfind with position 0 can only match at the very beginning, which makes this a
            // prefix test: "Bloom" accepts "Bloom DMG" but not "Hyperbloom DMG".
            if (label.rfind(start, 0) != 0) continue;
            std::string text = label + " " + shown.element;
            // All the damage texts go into the string, so a change in just one of them already
            // makes two readings differ. The value text is used only when the row has no damage.
            if (shown.damage) {
                for (const std::string& value : shown.damage->texts) text += " " + value;
            } else if (shown.valueText) {
                text += " " + shown.valueText->text;
            }
            return text;
        }
        // Spelled as a std::string because the return type of the lambda is deduced and has to
        // agree with `text` above. A row that appears or vanishes thereby counts as a change too.
        return std::string("absent");
    };
}

// std::visit needs one return type for all alternatives, so flags, counts and percentages are all
// widened to double. A flag reads as 1 or 0, which is how the steps write it.
double valueOf(const VariableField::Member& member) {
    return std::visit([](auto field) -> double { return static_cast<double>(variables.*field); },
                      member);
}

// ---------------------------------------------------------------------------------------------

class GroupBBlocks : public PackagedCatalogsSuite {
  protected:
    // This static function hides the one of the base, so the base has to be called by hand. It
    // goes first, and the buff pool is set up on top of it.
    static void SetUpTestSuite() {
        PackagedCatalogsSuite::SetUpTestSuite();
        // Reset before init, so that the pool does not start from what an earlier suite in the
        // same process has left in it.
        BuffPool::resetForTests();
        BuffPool::init();
    }
    // Undoes the set-up in reverse: the pool goes before the base suite is taken down.
    static void TearDownTestSuite() {
        BuffPool::resetForTests();
        PackagedCatalogsSuite::TearDownTestSuite();
    }

    // Runs after the members of the fixture are built, so it comes too late for `tile`; the member
    // `fresh` below does the same reset in time for it.
    void SetUp() override { variables = Variables{}; }
    // The initial variables go in before the character is set, because that setter runs a
    // calculation, which should not work on the leftovers of the test.
    void TearDown() override {
        variables = Variables{};
        program::state().setCurrentCharacter("10000037");
    }

    // The current character is held in two places, and both have to agree. The variable is written
    // first, since the setter on the state starts the calculation at once.
    static void useCharacter(const std::string& id) {
        variables.currentcharacter = id;
        program::state().setCurrentCharacter(id);
    }

    // The shown control of the tile whose label begins with `start` and that stores into
    // `target` (any, when unset; info chips store nothing); for `start` empty, the shown row of
    // stack chips on `target`.
    const Control& find(const std::string& start, const VariableField::Member& target = {}) const {
        // A default-built Member stands for "no target given"; it is the same value as the default
        // argument, so a plain comparison recognises it.
        const VariableField::Member unset{};
        // Talents are searched before constellations and the first match wins, so a short start
        // such as "Constellation" needs a target to tell the chips apart.
        for (const auto* list : {&model.talents, &model.constellation}) {
            // Only the blocks shown for the current character are searched, so `useCharacter` has
            // to come before `find`.
            for (const Block* block : shownBlocks(*list, program::state())) {
                for (const Row& r : block->rows) {
                    for (const Control& c : r.controls) {
                        // An info chip passes whatever target is asked for. That lets a step name
                        // "Turn Control" together with `yelanpartynum`, the variable it watches
                        // but does not store.
                        const bool anyTarget = target == unset || c.target == target ||
                                               c.kind == ControlKind::infoChip;
                        // Only the first piece of the label is compared, so the numbers that later
                        // pieces work out do not disturb the search. An empty start is kept out,
                        // because it would be a prefix of every label.
                        const bool named = !start.empty() && !c.label.empty() &&
                                           c.label.front().text.rfind(start, 0) == 0 && anyTarget;
                        // A row of stack chips has no label of its own, so its target is the only
                        // thing left to know it by, as with "" and `cynoc2stack`.
                        const bool stackRow =
                            start.empty() && c.label.empty() && c.target == target;
                        // Returns a reference into `model`, which stays good only until `model` is
                        // assigned again.
                        if (named || stackRow) return c;
                    }
                }
            }
        }
        // Throwing ends the test with the missing label in its message; it also lets a test prove
        // that a control is hidden by expecting the exception.
        throw std::runtime_error("no shown control " + start);
    }

    // A chip's label as shown in English; its tooltip must read the same.
    std::string chipText(const std::string& start, const VariableField::Member& target = {}) const {
        // Copied by value, because the evaluated view is a temporary that is gone after this line.
        // `at` throws if the control has no chips, as opposed to reading past the end.
        const ChipView view = evaluate(find(start, target), program::state()).chips.at(0);
        EXPECT_EQ(view.tooltip, view.label);
        // The lookup hands each key back unchanged, so the pieces are joined without a language
        // file.
        return joinLabel(view.label, [](const std::string& key) { return key; });
    }

    // The tile's state reads the variables when made, so they start fresh before it.
    struct FreshStart {
        // Members are built in the order of their declaration, so this constructor clears the
        // variables just before `tile` reads them. Moving it below `tile` would let values from an
        // earlier test into the tile's state.
        FreshStart() { variables = Variables{}; }
    } fresh;
    // Has to be declared before `model`: the model keeps pointers into it, such as the one to
    // `partyHighestEMText`, and members are destroyed in reverse order.
    TestCharacterBuff tile{program::state()};
    character_buff::CharacterTile model = character_buff::characterTile(tile);
};

// One action on one control with what must hold afterwards. `variable` serves twice, as the target
// that `find` looks for and as the value checked against `then`; `result` is read before and after
// the action.
struct Step {
    const char* character;
    const char* control;  // the start of its label; empty for a row of stack chips
    UserAction action;
    VariableField::Member variable;
    double then;
    Result result;
    // A coupled variable and its value then.
    std::optional<std::pair<VariableField::Member, double>> coupled = std::nullopt;
    // Info chips change nothing.
    bool changes = true;
};

// The steps share one running build: the variables are not reset between them, so their order
// matters. Kokomi's "Nereid's Ascension" turns the flag to 1 and the next step, on "Song of
// Pearls", turns the same flag back to 0. A new step has to fit the state its predecessors leave.
TEST_F(GroupBBlocks, EveryControlStoresItsVariablesAndMovesOneResult) {
    // Pick holds the index of a chip, so Pick{4} stores 5, while Choose holds the value itself.
    // Yelan's slider also stores a percentage, 1 + 3.5 for each second: stop 14 gives 1 + 49 = 50
    // and stop 1 gives 4.5.
    const std::vector<Step> steps = {
        {kXingqiu, "Blades Amidst Raindrops", Tap{}, &V::xingqiuraindropsOn, 0,
         total(&V::hydroDMGpercent)},
        {kXingqiu, "Constellation2: sword rain", Tap{}, &V::xingqiuc2On, 0,
         resistance(ElementType::water)},
        {kXingqiu, "Constellation4:For the duration", Tap{}, &V::xingqiuc4On, 0,
         row("Guhua Sword:Fatal Rainscreen 1hit Damage")},

        {kYelan, "Turn Control", Tap{}, &V::yelanpartynum, 1, total(&V::totalhp), {}, false},
        {kYelan, "Party Elemental Types", Choose{4}, &V::yelanpartynum, 4, total(&V::totalhp)},
        {kYelan, "Adapt With Ease", Tap{}, &V::yelanadaptwitheaseOn, 1,
         row("Exquisite Throw Damage")},
        {kYelan, "DMG Bonus", Slide{14}, &V::yelanadaptstack, 14, row("Exquisite Throw Damage"),
         std::pair{VariableField::Member{&V::yelanadaptDMGpercent}, 50.0}},
        {kYelan, "DMG Bonus", Slide{1}, &V::yelanadaptstack, 1, row("Exquisite Throw Damage"),
         std::pair{VariableField::Member{&V::yelanadaptDMGpercent}, 4.5}},
        {kYelan, "Constellation2: Exquisite Throw", Tap{}, &V::yelanc2On, 1,
         row("Addtional Exquisite Throw Damage")},
        {kYelan, "Constellation4: Every enemy", Tap{}, &V::yelanc4On, 1, total(&V::totalhp)},
        {kYelan, "Constellation4 Stack", Choose{3}, &V::yelanc4stack, 3, total(&V::totalhp)},
        {kYelan, "Constellation6: Mastermind", Tap{}, &V::yelanc6On, 1,
         row("Special Breakthrough Barb Damage")},

        {kKokomi, "Nereid's Ascension", Tap{}, &V::kokominereidsascensionOn, 1,
         row("Bake Kurage Damage")},
        {kKokomi, "Song of Pearls", Tap{}, &V::kokominereidsascensionOn, 0,
         row("Bake Kurage Damage")},
        {kKokomi, "Constellation1: During", Tap{}, &V::kokomic1On, 1, row("Swimming Fish Damage")},
        {kKokomi, "Constellation2: Gains", Tap{}, &V::kokomic2On, 1,
         total(&V::kokomiKurageHealing)},
        {kKokomi, "Constellation6: After heal", Tap{}, &V::kokomic6On, 1,
         total(&V::hydroDMGpercent)},

        {kTighnari, "Keen Sight", Tap{}, &V::tighnarikeensightOn, 1, total(&V::totalEM)},
        {kTighnari,
         "Scholarly Blade",
         Tap{},
         &V::tighnarikeensightOn,
         1,
         total(&V::totalEM),
         {},
         false},
        {kTighnari, "Constellation1: Tighnari", Tap{}, &V::tighnaric1On, 1,
         row("Wreath Arrow DMG")},
        {kTighnari, "Constellation2: When there", Tap{}, &V::tighnaric2On, 1,
         total(&V::dendroDMGpercent)},
        {kTighnari, "Constellation4-1", Tap{}, &V::tighnaric4p1On, 1, total(&V::totalEM)},
        {kTighnari, "Constellation4-2", Tap{}, &V::tighnaric4p2On, 1, total(&V::totalEM)},
        {kTighnari, "Constellation6: Wreath", Tap{}, &V::tighnaric6On, 1,
         row("Clusterbloom Arrow DMG:(150%)")},

        {kNilou, "Court of Dancing Petals", Tap{}, &V::niloudancingpetalsOn, 0, total(&V::totalEM)},
        {kNilou, "Dreamy Dance of Aeons", Tap{}, &V::niloudreamydanceOn, 0,
         total(&V::bountifulcoremultiplier)},
        {kNilou, "Constellation1: Luminous", Tap{}, &V::nilouc1On, 1, row("Luminous Illusion DMG")},
        {kNilou, "Constellation2: Hydro res", Tap{}, &V::nilouc2On, 1,
         resistance(ElementType::grass)},
        {kNilou, "Constellation4: Dance", Tap{}, &V::nilouc4On, 1, row("Dance of Abzendegi DMG")},
        {kNilou, "Constellation", Tap{}, &V::nilouc6On, 1, total(&V::totalCRpercent)},

        {kCyno, "Sacred Rite", Tap{}, &V::cynowolfswiftnessOn, 0, total(&V::totalEM)},
        {kCyno, "Sacred Rite", Tap{}, &V::cynowolfswiftnessOn, 1, total(&V::totalEM)},
        {kCyno, "Authority Over", Tap{}, &V::cynoninebowsOn, 0, row("Duststalker Bolt DMG")},
        {kCyno, "Featherfall", Tap{}, &V::cynofeatherfallOn, 0, row("Duststalker Bolt DMG")},
        {kCyno, "Constellation", Tap{}, &V::cynoc2On, 1, total(&V::electroDMGpercent)},
        {kCyno, "", Pick{4}, &V::cynoc2stack, 5, total(&V::electroDMGpercent)},

        {kNahida, "Illusory Heart", Tap{}, &V::nahidaillusoryheartOn, 0, total(&V::totalEM)},
        {kNahida, "Illusory Heart", Tap{}, &V::nahidaillusoryheartOn, 1, total(&V::totalEM)},
        {kNahida, "party Pyro Chara count", Choose{2}, &V::nahidapyronum, 2,
         row("Tri-Karma Purification DMG")},
        {kNahida, "Compassion Illuminated", Tap{}, &V::nahidacompassionOn, 0, total(&V::totalEM)},
        {kNahida, "Compassion Illuminated", Tap{}, &V::nahidacompassionOn, 1, total(&V::totalEM)},
        {kNahida, "use Nahida's EM", Check{false}, &V::nahidaEMhighestOn, 0, total(&V::totalEM)},
        {kNahida, "party highest EM", Edit{"1000"}, &V::partyhighestEM, 1000, total(&V::totalEM)},
        {kNahida,
         "Awakening Elucidated",
         Tap{},
         &V::partyhighestEM,
         1000,
         total(&V::totalEM),
         {},
         false},
        {kNahida, "Constellation2-1", Tap{}, &V::nahidaconstellation2On2, 1, row("Bloom")},
        {kNahida, "Constellation2-2", Tap{}, &V::nahidaconstellation2On1, 1,
         total(&V::enemydefreduction)},
        {kNahida, "Constellation4", Tap{}, &V::nahidac4On, 1, total(&V::totalEM)},
        {kNahida, "Seeds of Skandha count", Choose{4}, &V::nahidaskandhanum, 4, total(&V::totalEM)},
        {kNahida, "Constellation6", Tap{}, &V::nahidac6On, 1,
         row("Tri-Karma Purification: Karmic Oblivion DMG")},

        {kKeqing, "Thundering Penance", Tap{}, &V::keqingelectroinfusionOn, 0,
         row("Charged Attack Damage")},
        {kKeqing, "Aristocratic Dignity", Tap{}, &V::keqingaristocraticdignityOn, 0,
         total(&V::totalCRpercent)},
        {kKeqing, "Constellation1: Stellar", Tap{}, &V::keqingc1On, 1, row("AoE Electro DMG")},
        {kKeqing, "Constellation", Tap{}, &V::keqingc4On, 1, total(&V::totalatk)},
        {kKeqing, "Constellation", Tap{}, &V::keqingc6On, 1, total(&V::electroDMGpercent)},
        {kKeqing, "", Pick{2}, &V::keqingc6stack, 3, total(&V::electroDMGpercent)},
    };

    GlobalState& state = program::state();
    // Nilou's cores count the max HP above 30000: a bonus that lifts her well past it.
    variables.manualhppercentOn = true;
    // Plain assignments run no calculation; the passes started in the loop bring the bonus into
    // the totals.
    variables.manualhppercent = 300;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.character) + " " + step.control + " " +
                     std::to_string(step.action.index()));
        // Switches only when the character changes, so several steps on the same one build on each
        // other without an extra calculation in between.
        if (variables.currentcharacter != step.character) useCharacter(step.character);
        const Control* control = &find(step.control, step.variable);
        // Read before the action, after any change of character, so that the difference found
        // below comes from this control alone.
        const std::string before = step.result();
        const std::int64_t updates = state.buffUpdates();
        EXPECT_TRUE(apply(*control, step.action, tile));
        // Exactly one update for each action, also where a handler writes two variables or, as
        // with an info chip, none.
        EXPECT_EQ(state.buffUpdates(), updates + 1);
        EXPECT_EQ(valueOf(step.variable), step.then);
        // Exact comparison is fine here: 4.5 and 50 have exact doubles.
        if (step.coupled) {
            EXPECT_EQ(valueOf(step.coupled->first), step.coupled->second);
        }
        if (step.changes) {
            EXPECT_NE(step.result(), before);
        } else {
            // For an info chip the result has to stay as it was, and the chip still shows as
            // selected after the tap.
            EXPECT_EQ(step.result(), before);
            EXPECT_TRUE(evaluate(*control, state).chips.at(0).selected);
        }
    }
}

// The numbers the labels work out, set straight into the results they read (no pass runs here).
TEST_F(GroupBBlocks, LabelsShowTheirNumbersAtTheEdges) {
    // Comes before any total is written by hand, because changing the character runs a calculation
    // that would overwrite it.
    useCharacter(kNilou);
    struct Hp {
        double hp;
        const char* cores;
        const char* c6;
    };
    // Cores gain 9% for each 1000 HP above 30000, up to 400: 40000 gives 90, and 80000 would give
    // 450 but stays at 400. The crit rate is 0.6% for each 1000 HP up to 30, and the crit damage
    // twice that, so both stop growing at 50000.
    for (const Hp& c : std::vector<Hp>{{20000, "0.0", "12.0% & Crit Damage +24.0%"},
                                       {30000, "0.0", "18.0% & Crit Damage +36.0%"},
                                       {40000, "90.0", "24.0% & Crit Damage +48.0%"},
                                       {50000, "180.0", "30.0% & Crit Damage +60.0%"},
                                       {80000, "400.0", "30.0% & Crit Damage +60.0%"}}) {
        SCOPED_TRACE(c.hp);
        variables.totalhp = c.hp;
        EXPECT_EQ(chipText("Dreamy Dance"),
                  std::string("Dreamy Dance of Aeons: Bountiful Cores DMG +") + c.cores + "%");
        // The target is needed because her other constellation chips begin with the same word.
        EXPECT_EQ(chipText("Constellation", &V::nilouc6On),
                  std::string("Constellation6: Crit Rate +") + c.c6);
    }
    // Shown whatever the chips' states.
    variables.niloudreamydanceOn = false;
    // The HP is still the 80000 of the last case, so the bonus reads 400 although the flag is off.
    EXPECT_EQ(chipText("Dreamy Dance"), "Dreamy Dance of Aeons: Bountiful Cores DMG +400.0%");

    useCharacter(kNahida);
    struct Mastery {
        std::int64_t em;
        const char* awakening;
    };
    // Each point of EM above 200 adds 0.1% damage, up to 80, and 0.03% crit rate, up to 24. At 205
    // that is 0.5, shown as 1, and 0.15, shown as 0.1; 1000 EM reaches both caps.
    for (const Mastery& c : std::vector<Mastery>{{200, "0% & Crit Rate +0.0%"},
                                                 {201, "0% & Crit Rate +0.0%"},
                                                 {205, "1% & Crit Rate +0.1%"},
                                                 {300, "10% & Crit Rate +3.0%"},
                                                 {1000, "80% & Crit Rate +24.0%"},
                                                 {1500, "80% & Crit Rate +24.0%"}}) {
        SCOPED_TRACE(c.em);
        variables.totalEM = c.em;
        EXPECT_EQ(chipText("Awakening Elucidated"),
                  std::string("Awakening Elucidated:Tri-Karma Purification DMG +") + c.awakening);
    }
    struct Share {
        std::int64_t highest;
        bool heart;
        bool compassion;
        const char* shown;
    };
    // The share is a quarter of the highest EM, at most 250: 994 gives 248.5, shown as 249, and
    // 1200 would give 300. With either flag off it reads 0, unlike Nilou's label above.
    for (const Share& c : std::vector<Share>{{800, true, true, "200"},
                                             {994, true, true, "249"},
                                             {1200, true, true, "250"},
                                             {800, false, true, "0"},
                                             {800, true, false, "0"}}) {
        SCOPED_TRACE(c.highest);
        // The label reads this result, which is a different variable from `partyhighestEM`, the
        // number typed into the field.
        variables.nahidahighestEM = c.highest;
        variables.nahidaillusoryheartOn = c.heart;
        variables.nahidacompassionOn = c.compassion;
        EXPECT_EQ(chipText("Compassion Illuminated"),
                  std::string("Compassion Illuminated:EM + ") + c.shown);
    }
    // 80 plus 20 for each seed, so the four counts read 100, 120, 140 and 160.
    for (std::int64_t seeds = 1; seeds <= 4; ++seeds) {
        variables.nahidaskandhanum = seeds;
        EXPECT_EQ(chipText("Constellation4"),
                  "Constellation4: Nahida\u2019s EM +" + std::to_string(80 + 20 * seeds));
    }

    useCharacter(kCyno);
    // Each stack is worth 10%, from 10 at one stack to 50 at five.
    for (std::int64_t stack = 1; stack <= 5; ++stack) {
        variables.cynoc2stack = stack;
        EXPECT_EQ(chipText("Constellation", &V::cynoc2On),
                  "Constellation2:Electro Damage + " + std::to_string(10 * stack) + "%");
    }
    useCharacter(kKeqing);
    // Each stack is worth 6%, so three stacks read 18%.
    for (std::int64_t stack = 1; stack <= 3; ++stack) {
        variables.keqingc6stack = stack;
        EXPECT_EQ(chipText("Constellation", &V::keqingc6On),
                  "Constellation6: Electro Damage +" + std::to_string(6 * stack) + "%");
    }
    EXPECT_EQ(chipText("Constellation", &V::keqingc4On), "Constellation4: ATK +25%");
    EXPECT_EQ(chipText("Aristocratic Dignity"),
              "Aristocratic Dignity: Crit Rate +15% & Energy Recharge +15%");
}

TEST_F(GroupBBlocks, YelanSliderStoresTheSecondsAndShowsTheStoredPercentage) {
    useCharacter(kYelan);
    const Control& slider = find("DMG Bonus");
    // Moves the slider and evaluates it afresh, since a view is a snapshot and does not follow the
    // variables. `value()` throws if the control is no slider.
    const auto shownAt = [&](int stop) {
        apply(slider, Slide{stop}, tile);
        return evaluate(slider, program::state()).slider.value();
    };
    struct Case {
        int stop;
        const char* percent;
    };
    // The label is 1 + 3.5 for each second: 1.0 at stop 0, 4.5 at stop 1 and 50.0 at stop 14. With
    // 14 divisions over 0 to 14, stop and seconds are the same number.
    for (const Case& c : std::vector<Case>{{0, "1.0"}, {1, "4.5"}, {14, "50.0"}}) {
        SCOPED_TRACE(c.stop);
        const SliderView view = shownAt(c.stop);
        EXPECT_EQ(variables.yelanadaptstack, c.stop);
        EXPECT_EQ(view.value, c.stop);
        EXPECT_EQ(view.range, (editor::SliderRange{0, 14, 14}));
        // The false flag marks the number as text to show as it stands, while "DMG Bonus" in the
        // caption is a key to translate.
        EXPECT_EQ(view.valueLabel, (LabelText{{c.percent, false}}));
        EXPECT_EQ(
            view.caption,
            (LabelText{{"DMG Bonus", true}, {": ", false}, {c.percent, false}, {"%", false}}));
    }
    // The caption shows the stored percentage, not one worked out again from the seconds.
    variables.yelanadaptDMGpercent = 7.25;
    // 7.25 lies on no stop of the slider, so it could not come out of the seconds, which still
    // stand at 14.
    EXPECT_EQ(evaluate(slider, program::state()).slider->valueLabel, (LabelText{{"7.25", false}}));
}

// Her second-constellation chips switch the team tile's flags, crossed; "Illusory Heart" shares
// its row with the pyro count, the check box with the field, and her sixth stands 20 lower.
TEST_F(GroupBBlocks, NahidaChipsShareTheTeamFlagsAndStandInTheirRows) {
    useCharacter(kNahida);
    // The chip numbered 2-1 writes the flag ending in On2, and 2-2 the one ending in On1; swapping
    // them to match the names would break the share with the team tile.
    apply(find("Constellation2-1"), Tap{}, tile);
    EXPECT_TRUE(variables.nahidaconstellation2On2);
    EXPECT_FALSE(variables.nahidaconstellation2On1);
    apply(find("Constellation2-2"), Tap{}, tile);
    EXPECT_TRUE(variables.nahidaconstellation2On1);
    // Switched from elsewhere (the team tile, a build record), the chips show it.
    variables.nahidaconstellation2On2 = false;
    // The chips hold no selection of their own but read the flags when evaluated, so a plain
    // assignment is enough to change them.
    EXPECT_FALSE(evaluate(find("Constellation2-1"), program::state()).chips.at(0).selected);
    EXPECT_TRUE(evaluate(find("Constellation2-2"), program::state()).chips.at(0).selected);

    const std::vector<const Block*> talents = shownBlocks(model.talents, program::state());
    // Asserted and not merely expected, because the lines below index into the list.
    ASSERT_EQ(talents.size(), 1u);
    const std::vector<Row>& rows = talents[0]->rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].controls.size(), 2u);
    EXPECT_EQ(rows[0].controls[1].kind, ControlKind::levelDropdown);
    EXPECT_EQ(rows[0].controls[1].items, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(rows[2].controls.at(0).kind, ControlKind::checkBox);
    EXPECT_EQ(rows[2].controls.at(1).kind, ControlKind::wholeNumberField);
    // Compares addresses: the control has to point at the text kept in the tile's state, not at a
    // copy with the same content.
    EXPECT_EQ(rows[2].controls.at(1).text, &tile.partyHighestEMText);
    const std::vector<const Block*> constellation =
        shownBlocks(model.constellation, program::state());
    ASSERT_EQ(constellation.size(), 2u);  // hers, then the gap every character has
    EXPECT_EQ(constellation[0]->rows.at(3).controls.at(0).kind, ControlKind::levelDropdown);
    EXPECT_EQ(constellation[0]->rows.at(3).gapAfter, 20);
    EXPECT_EQ(constellation[1]->name, "nahidaKeqingGap");
}

// The field's text belongs to the tile's state: it starts from the stored number and shows it
// again after her block was hidden and the tile built anew.
TEST_F(GroupBBlocks, NahidaFieldKeepsAndShowsTheStoredNumber) {
    useCharacter(kNahida);
    const Control& field = find("party highest EM");
    EXPECT_EQ(evaluate(field, program::state()).field->text, "0");

    // Ends in an underscore because Edit already names the action that the loop builds from it.
    struct Edit_ {
        const char* typed;
        bool runs;
        const char* text;
        std::int64_t stored;
    };
    // Up to four characters are taken. A fifth refuses the whole edit, so text and number stay as
    // they were: "01234" leaves "0123" and 123. Leading zeros stay in the text but not in the
    // number, and an empty field stores 0.
    for (const Edit_& c : std::vector<Edit_>{{"0123", true, "0123", 123},
                                             {"01234", false, "0123", 123},
                                             {"", true, "", 0},
                                             {"9876", true, "9876", 9876},
                                             {"98765", false, "9876", 9876}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(apply(field, Edit{c.typed}, tile), c.runs);
        EXPECT_EQ(tile.partyHighestEMText.text(), c.text);
        EXPECT_EQ(variables.partyhighestEM, c.stored);
    }

    // Away to Keqing and back, with the tile built anew: the field still shows 9876.
    useCharacter(kKeqing);
    // With Keqing current, Nahida's block is not among the shown ones, so the search has to fail.
    EXPECT_THROW(find("party highest EM"), std::runtime_error);
    // Replaces the blocks that `field` refers into, so that reference must not be used from here
    // on; the control is looked up again below.
    model = character_buff::characterTile(tile);
    useCharacter(kNahida);
    EXPECT_EQ(evaluate(find("party highest EM"), program::state()).field->text, "9876");

    // A tile state made later starts from the number in use.
    TestCharacterBuff later{program::state()};
    // The text comes from the variable when the state is built, so 9876 appears without any edit
    // on this object.
    EXPECT_EQ(later.partyHighestEMText.text(), "9876");
}

}  // namespace
