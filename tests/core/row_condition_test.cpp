// Conditions as the term tables and panels write them: a flag, the selected weapon, the current
// character, a function, and both of two, asked against builds that pass or fail each part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/values/row_values.h"

namespace {

using row_values::both;
using row_values::Condition;
using row_values::EvalContext;
using row_values::whenCharacter;
using row_values::whenWeapon;
using V = Variables;

// One build: which character and weapon are current and which of two flags are on.
struct Build {
    std::string character;
    std::string weapon;
    bool first = false;
    bool second = false;
};

struct Case {
    const char* name;
    Condition condition;
    // Must have as many entries as kBuilds, because the test indexes both with the same i.
    std::vector<bool> expected;  // one answer per build of kBuilds, in order
};

// Neighbouring builds differ in few parts, so a condition that ignores one of its parts gives a
// wrong answer somewhere. Build 6 catches ids compared by their beginning instead of as a whole.
const std::vector<Build> kBuilds = {
    {"10000037", "15502", false, false},  // 0
    {"10000037", "15502", true, false},   // 1
    {"10000037", "15502", true, true},    // 2
    {"10000070", "15502", true, true},    // 3
    {"10000037", "11512", true, true},    // 4
    {"10000070", "11512", false, true},   // 5
    {"1000003", "1550", true, true},      // 6: ids that are a prefix of the asked ones
};

// Builds fresh state for each question, so nothing carries over between builds. The fields first
// and second stand for the two real flags set here, and the listener is empty because no
// calculation is needed.
bool ask(const Condition& condition, const Build& build) {
    Variables vars;
    vars.currentcharacter = build.character;
    vars.ganyuundividedheartOn = build.first;
    vars.nilouc6On = build.second;
    GlobalState state([] {});
    state.setWeaponSelect(build.weapon);
    return condition(EvalContext{vars, state});
}

TEST(RowCondition, EachFormAndEachPairingHoldsExactlyWhenAllItsPartsHold) {
    // A function may take the Variables alone, as here, or the whole EvalContext, as the next one
    // does to reach the selected weapon.
    const auto second = [](const V& v) { return v.nilouc6On; };
    const auto onWeapon = [](const EvalContext& c) { return c.state.weaponSelect() == "11512"; };
    // An empty Condition holds for all builds. For a pair, the expected row is the AND of the two
    // single rows: character gives builds 0, 1, 2 and 4, the first flag gives 1, 2, 3, 4 and 6, so
    // together 1, 2 and 4 remain. Swapping the parts must not change that. Asking for two
    // different characters holds for no build, since only one is current.
    const std::vector<Case> cases = {
        {"always", Condition{}, {true, true, true, true, true, true, true}},
        {"flag", &V::ganyuundividedheartOn, {false, true, true, true, true, false, true}},
        {"function", second, {false, false, true, true, true, true, true}},
        {"weapon", whenWeapon("15502"), {true, true, true, true, false, false, false}},
        {"character", whenCharacter("10000037"), {true, true, true, false, true, false, false}},
        {"character and flag",
         both(whenCharacter("10000037"), &V::ganyuundividedheartOn),
         {false, true, true, false, true, false, false}},
        {"flag and character",
         both(&V::ganyuundividedheartOn, whenCharacter("10000037")),
         {false, true, true, false, true, false, false}},
        {"weapon and function",
         both(whenWeapon("11512"), second),
         {false, false, false, false, true, true, false}},
        {"two flags",
         both(Condition(&V::ganyuundividedheartOn), &V::nilouc6On),
         {false, false, true, true, true, false, true}},
        {"two ids",
         both(whenCharacter("10000070"), whenWeapon("11512")),
         {false, false, false, false, false, true, false}},
        {"two functions", both(second, onWeapon), {false, false, false, false, true, true, false}},
        {"nested",
         both(both(whenCharacter("10000070"), &V::nilouc6On),
              both(Condition(&V::ganyuundividedheartOn), whenWeapon("15502"))),
         {false, false, false, true, false, false, false}},
        {"same id twice, one failing",
         both(whenCharacter("10000037"), whenCharacter("10000070")),
         {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < kBuilds.size(); ++i) {
            // The build number in the message matches the numbers noted beside kBuilds.
            EXPECT_EQ(ask(c.condition, kBuilds[i]), c.expected[i]) << c.name << " on build " << i;
        }
    }
}

}  // namespace
