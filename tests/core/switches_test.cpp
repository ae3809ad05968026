/*
 * Checks which option flags in the shared `variables` go on or off when a weapon or an artifact
 * set is chosen. Two tables list the flags that belong to each weapon id and set key, and helpers
 * derive from them the full list of flags to preset and the flags expected on afterwards. The
 * broad tests preset the flags to one value, call the switch function and compare each flag with
 * the table. The narrower tests follow stack counts, toggles and call sequences that the tables
 * cannot express. The fixture resets `variables` around each case, but calls within a case build
 * on each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/formula/helper.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "support/pass_fixture.h"

namespace {

using V = Variables;
using Flag = bool V::*;

using Switches = test_support::FreshVariables;

// ---------------------------------------------------------------------------------------------
// Weapon passives

struct WeaponCase {
    const char* id;
    // The flags that must be on after this weapon is chosen; the flags of the other rows must then
    // be off.
    std::vector<Flag> flags;
};

// The last row has no flags because choosing "15512" sets a stack count instead, which the first
// test below checks on its own.
const std::vector<WeaponCase> kWeapons{
    {"15502", {&V::amos1On, &V::amos2On}},
    {"15501", {&V::skywardharpOn}},
    {"15406", {&V::prototypecrescentOn}},
    {"15509", {&V::thunderingpulse1On, &V::thunderingpulse2On}},
    {"15405", {&V::rustOn}},
    {"11509", {&V::mistsplitterreforged1On, &V::mistsplitterreforged2On}},
    {"11505", {&V::jadecutterOn}},
    {"11512", {&V::foliarOn}},
    {"15511", {&V::hunterOn}},
    {"11511", {&V::khajOn}},
    {"11502", {&V::skywardblade1On, &V::skywardblade2On}},
    {"11414", {&V::amenomakageuchiOn}},
    {"11408", {&V::blackclifflongswordOn}},
    {"11409", {&V::theblackswordOn}},
    {"13509", {&V::engulfinglightning1On, &V::engulfinglightning2On}},
    {"13502", {&V::skywardspine1On, &V::skywardspine2On}},
    {"13505", {&V::primordialjadewingedspearOn}},
    {"13405", {&V::deathmatch1On}},
    {"13401", {&V::dragonsbaneOn}},
    {"14301", {&V::magicguideOn}},
    {"12503", {&V::brokenpinesOn}},
    {"12511", {&V::reedsea1On, &V::reedsea2On, &V::reedsea3On}},
    {"15512", {}},
};

// Every flag the weapon switch writes, including the two that it always clears.
std::vector<Flag> allWeaponFlags() {
    // No row lists these two, so they are added by hand. No choice then has them among its flags,
    // and the test expects them off after each choice.
    std::vector<Flag> all{&V::primordialjadewingedspearmaxOn, &V::deathmatch2On};
    for (const WeaponCase& w : kWeapons) all.insert(all.end(), w.flags.begin(), w.flags.end());
    return all;
}

bool contains(const std::vector<Flag>& flags, Flag flag) {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

TEST_F(Switches, WeaponChoiceSwitchesOnItsOwnFlagsAndOffEveryOther) {
    std::vector<WeaponCase> choices = kWeapons;
    choices.push_back({"13511", {}});  // a weapon outside the table
    choices.push_back({"", {}});
    choices.push_back({"sword", {}});  // a custom weapon
    for (const WeaponCase& choice : choices) {
        // Both starting values are needed. From false, a flag that is on must have been set by the
        // call; from true, a flag that is off must have been cleared by it. For "13511" with true,
        // the whole list has to drop to false.
        for (bool before : {false, true}) {
            SCOPED_TRACE(testing::Message() << "weapon \"" << choice.id << "\", flags " << before);
            for (Flag flag : allWeaponFlags()) variables.*flag = before;
            buildcalc::weaponstatcontrol(choice.id, variables);
            for (Flag flag : allWeaponFlags()) {
                EXPECT_EQ(variables.*flag, contains(choice.flags, flag));
            }
            // The id becomes a `std::string` because comparing a `const char*` with a literal
            // would compare addresses. The comparison binds before the conditional, so the
            // expected count is 1 for "15512" and 0 for the other choices.
            EXPECT_EQ(variables.thefirstgreatmagicstack, std::string(choice.id) == "15512" ? 1 : 0);
        }
    }
}

TEST_F(Switches, KhajRestartsAtThreeStacksAndKeepsTheCountWhenLeft) {
    // Starting at 1 shows that the 3 below comes from the call and not from an earlier value.
    variables.khajstack = 1;
    buildcalc::weaponstatcontrol("11511", variables);
    EXPECT_TRUE(variables.khajOn);
    EXPECT_EQ(variables.khajstack, 3);

    buildcalc::weaponstatcontrol("15502", variables);
    EXPECT_FALSE(variables.khajOn);
    EXPECT_EQ(variables.khajstack, 3);

    // A count of 2 differs from the restart value, so this call would show a restart caused by
    // choosing some other weapon.
    variables.khajstack = 2;
    buildcalc::weaponstatcontrol("13511", variables);
    EXPECT_EQ(variables.khajstack, 2);
}

TEST_F(Switches, DeathmatchAlwaysStartsWithItsFirstVariant) {
    // This is the reverse of the expected result, so the call has to write both flags.
    variables.deathmatch1On = false;
    variables.deathmatch2On = true;
    buildcalc::weaponstatcontrol("13405", variables);
    EXPECT_TRUE(variables.deathmatch1On);
    EXPECT_FALSE(variables.deathmatch2On);
}

// Choosing a weapon writes `thefirstgreatmagicstack` each time, 1 for "15512" and 0 for another
// weapon, while `amosstack` and `scarletsandstack` keep the values given here.
TEST_F(Switches, FirstGreatMagicStackAndOtherCountsAreLeftAlone) {
    variables.amosstack = 5;
    variables.scarletsandstack = 1;
    variables.thefirstgreatmagicstack = 0;
    buildcalc::weaponstatcontrol("15512", variables);
    EXPECT_EQ(variables.thefirstgreatmagicstack, 1);
    buildcalc::weaponstatcontrol("13511", variables);
    EXPECT_EQ(variables.thefirstgreatmagicstack, 0);
    // Choosing scarletsand does not restart its count: only the options panel sets it.
    EXPECT_EQ(variables.scarletsandstack, 1);
    EXPECT_EQ(variables.amosstack, 5);
}

// ---------------------------------------------------------------------------------------------
// Artifact sets

struct SetCase {
    const char* key;
    Flag twoPiece;  // null when the set has none
    // Flags that need the set in both slots. The list is empty for sets whose full bonus has no
    // flag driven by this switch, and holds two for blizzard.
    std::vector<Flag> fourPiece;
};

const std::vector<SetCase> kSets{
    {"blizzard", &V::blizzard2On, {&V::blizzard4cryoOn, &V::blizzard4frozenOn}},
    {"troupe", &V::troupe2On, {&V::troupe4On}},
    {"royal", &V::royal2On, {&V::royal4On}},
    {"gladiator", &V::gladiator2On, {&V::gladiator4On}},
    {"maiden", &V::maiden2On, {&V::maiden4On}},
    {"thunderbird", &V::thunderbird2On, {&V::thunderbird4On}},
    {"thundersoother", nullptr, {&V::thundersoother4On}},
    {"reminiscenceofshime", &V::reminiscenceofshime2On, {&V::reminiscenceofshime4On}},
    {"witch", &V::witch2On, {&V::witch4On}},
    {"tsuba", &V::tsuba2On, {&V::tsuba4On}},
    {"pale", &V::pale2On, {&V::pale4On}},
    {"husk", &V::husk2On, {&V::husk4On}},
    {"blood", &V::blood2On, {}},
    {"viridescent", &V::viridescent2On, {}},
    {"archaic", &V::archaic2On, {}},
    {"tenacity", &V::tenacity2On, {&V::tenacity4On}},
    {"bolide", &V::bolide2On, {&V::bolide4On}},
    {"echo", &V::echo2On, {&V::echo4On}},
    {"vermillion", &V::vermillion2On, {&V::vermillion4On}},
    {"heartofdepth", &V::heartofdepth2On, {&V::heartofdepth4On}},
    {"oceanhued", &V::oceanhued2On, {&V::oceanhued4On}},
    {"glideddream", &V::glideddream2On, {&V::glideddream4On}},
    {"deepwood", &V::deepwood2On, {&V::deepwood4On}},
    {"desert", &V::desert2On, {&V::desert4On}},
    {"flower", &V::flower2On, {&V::flower4On}},
    {"nymph", &V::nymph2On, {&V::nymph4On}},
    {"glow", &V::glow2On, {&V::glow4On}},
    {"marechaussee", &V::marechaussee2On, {&V::marechaussee4On}},
    {"golden", &V::golden2On, {&V::golden4On}},
};

// The flags the set switch sets and clears, deepwood4On (never cleared) left out.
std::vector<Flag> ordinarySetFlags() {
    // `golden4offfieldOn` stands in no table row. `expectedOn` therefore never returns it, and
    // each pair must leave it off, golden with golden included.
    std::vector<Flag> all{&V::golden4offfieldOn};
    for (const SetCase& s : kSets) {
        // thundersoother has no two-piece flag, and using a null member pointer on `variables`
        // would be undefined behaviour.
        if (s.twoPiece != nullptr) all.push_back(s.twoPiece);
        for (Flag f : s.fourPiece) {
            if (f != &V::deepwood4On) all.push_back(f);
        }
    }
    return all;
}

void setAll(bool value) {
    for (Flag f : ordinarySetFlags()) variables.*f = value;
    // Written separately because the list above leaves it out.
    variables.deepwood4On = value;
}

// The flags that must be on for slots `a` and `b`, deepwood4On left out.
std::vector<Flag> expectedOn(const std::string& a, const std::string& b) {
    std::vector<Flag> on;
    for (const SetCase& s : kSets) {
        // Each comparison adds 0 or 1. For "witch" and "echo" both sets count 1 and give their
        // two-piece flags; for "witch" twice the count is 2, which adds the four-piece flags to
        // the two-piece one.
        const int pieces = (a == s.key) + (b == s.key);
        if (pieces >= 1 && s.twoPiece != nullptr) on.push_back(s.twoPiece);
        if (pieces == 2) {
            // This can add `deepwood4On`, which has no effect on the result because `expectFlags`
            // walks only the ordinary flags.
            for (Flag f : s.fourPiece) on.push_back(f);
        }
    }
    return on;
}

void expectFlags(const std::vector<Flag>& on) {
    for (Flag f : ordinarySetFlags()) EXPECT_EQ(variables.*f, contains(on, f));
}

TEST_F(Switches, EverySetPairGivesTwoPieceForOneSlotAndFourPieceForBoth) {
    // Three names that match no set. "Blizzard" with a capital shows that keys are compared
    // exactly. With the 29 sets this makes 32 names, so 32 x 32 pairs run from both starting
    // values.
    std::vector<std::string> keys{"", "nonsense", "Blizzard"};
    for (const SetCase& s : kSets) keys.push_back(s.key);
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            for (bool before : {false, true}) {
                SCOPED_TRACE(testing::Message() << "\"" << a << "\" + \"" << b << "\", " << before);
                // Each call recomputes the flags from both stored slots, so the slots are emptied
                // first. Otherwise, after deepwood twice, the slot A call of the next deepwood
                // pair would still see deepwood in B and switch on `deepwood4On`, which no later
                // call clears.
                variables.artifactAset = variables.artifactBset = "";
                setAll(before);
                helper::artifactstatcontrol("A", a, variables);
                helper::artifactstatcontrol("B", b, variables);
                EXPECT_EQ(variables.artifactAset, a);
                EXPECT_EQ(variables.artifactBset, b);
                expectFlags(expectedOn(a, b));
                // Set-driven only when worn in both slots; otherwise it stays the team toggle.
                EXPECT_EQ(variables.deepwood4On, before || (a == "deepwood" && b == "deepwood"));
            }
        }
    }
}

TEST_F(Switches, SetEdgeCases) {
    // Blizzard with troupe: two 2-piece flags and no 4-piece flag, deepwood4On kept.
    variables.deepwood4On = true;
    helper::artifactstatcontrol("A", "blizzard", variables);
    helper::artifactstatcontrol("B", "troupe", variables);
    EXPECT_TRUE(variables.blizzard2On);
    EXPECT_TRUE(variables.troupe2On);
    EXPECT_FALSE(variables.blizzard4cryoOn);
    EXPECT_FALSE(variables.blizzard4frozenOn);
    EXPECT_FALSE(variables.troupe4On);
    EXPECT_TRUE(variables.deepwood4On);

    // Deepwood in both slots, then slot B changed to witch.
    variables.deepwood4On = false;
    helper::artifactstatcontrol("A", "deepwood", variables);
    helper::artifactstatcontrol("B", "deepwood", variables);
    EXPECT_TRUE(variables.deepwood4On);
    // One deepwood slot remains, so its two-piece flag stays. The four-piece flag stays on as
    // well, because the switch sets it but never clears it.
    helper::artifactstatcontrol("B", "witch", variables);
    EXPECT_TRUE(variables.deepwood2On);
    EXPECT_TRUE(variables.deepwood4On);
    EXPECT_TRUE(variables.witch2On);
    EXPECT_FALSE(variables.witch4On);

    // Golden in both slots: the off-field chip starts off even after the user switched it on.
    helper::artifactstatcontrol("A", "golden", variables);
    // Set between the two calls, so that the call completing the pair is the one that has to clear
    // it.
    variables.golden4offfieldOn = true;
    helper::artifactstatcontrol("B", "golden", variables);
    EXPECT_TRUE(variables.golden2On);
    EXPECT_TRUE(variables.golden4On);
    EXPECT_FALSE(variables.golden4offfieldOn);

    // Empty slot A (the import found no set) and echo in slot B.
    setAll(true);
    // All flags are on and golden is still stored in both slots, so the two calls must clear
    // everything except the two-piece flag of echo.
    helper::artifactstatcontrol("A", "", variables);
    helper::artifactstatcontrol("B", "echo", variables);
    expectFlags({&V::echo2On});
}

TEST_F(Switches, AnotherSlotStoresNothingButRecomputesEveryFlag) {
    variables.artifactAset = "echo";
    variables.artifactBset = "echo";
    setAll(false);
    // Neither stored slot holds witch, so this flag must go off even though the call names witch.
    // Both echo flags must come on from the stored slots alone.
    variables.witch2On = true;
    helper::artifactstatcontrol("C", "witch", variables);
    EXPECT_EQ(variables.artifactAset, "echo");
    EXPECT_EQ(variables.artifactBset, "echo");
    expectFlags({&V::echo2On, &V::echo4On});
    // Slot names are exact.
    helper::artifactstatcontrol("a", "witch", variables);
    EXPECT_EQ(variables.artifactAset, "echo");
}

TEST_F(Switches, TeamTogglesAndStacksAreLeftAlone) {
    // Both values of `vsetOn` are tried, since a single one could not tell an untouched toggle
    // from one that the call had set to that value.
    for (bool vset : {false, true}) {
        variables.vsetOn = vset;
        variables.witchstack = 3;
        helper::artifactstatcontrol("A", "viridescent", variables);
        helper::artifactstatcontrol("B", "viridescent", variables);
        EXPECT_TRUE(variables.viridescent2On);
        EXPECT_EQ(variables.vsetOn, vset);
        helper::artifactstatcontrol("A", "witch", variables);
        helper::artifactstatcontrol("B", "witch", variables);
        EXPECT_EQ(variables.witchstack, 3);
    }
}

}  // namespace
