/*
 * Checks the shared state record Variables: its starting values, the two registries that list some
 * of its fields, and its lookup tables. The registries pair a field's name with a pointer to
 * member, so tests can read and write fields generically. A variant carries each value together
 * with its type, and comparing variants checks both. The registry tests build their own Variables
 * objects, so their writes reach no other test, while some table tests read through the global
 * variables object. Registry order matters and is compared position by position.
 */
#include "core/state/variables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

using Value = std::variant<bool, std::int64_t, double, std::string>;

// A field read through its own name, so the expected type is checked along with the value.
struct Sample {
    const char* name;
    // The alternative held here is part of the check: variants holding different alternatives are
    // unequal, so std::int64_t{300} would not match a field that holds 300.0.
    Value expected;
    Value (*read)(const Variables&);
};

// #field turns the field's name into the text for failure messages while v.field reads that same
// field, so the two cannot drift apart. Whole-number expectations are written as std::int64_t so
// that the variant plainly takes its integer alternative.
#define SAMPLE(field, value) \
    (Sample{#field, Value(value), [](const Variables& v) { return Value(v.field); }})

// The registry entry holds one of several pointer-to-member types; visiting it picks the matching
// one, and v.*member then yields a bool, an integer or a double, which becomes the same
// alternative of Value.
Value readField(const Variables& v, const VariableField& field) {
    return std::visit([&](auto member) { return Value(v.*member); }, field.member);
}

}  // namespace

TEST(Variables, FreshInstanceHoldsTheInitialValues) {
    // A local object, not the global one, so the values seen are the initial ones whatever other
    // tests have done.
    const Variables fresh{};
    const std::vector<Sample> samples = {
        SAMPLE(currentcharacter, std::string("10000037")),
        // Team and manual inputs.
        SAMPLE(vsetOn, false),
        SAMPLE(superconductOn, false),
        SAMPLE(bennetbasicatk, std::int64_t{500}),
        SAMPLE(kujobasicatk, std::int64_t{869}),
        SAMPLE(raidenelv, std::int64_t{9}),
        SAMPLE(baizhuhp, std::int64_t{50000}),
        SAMPLE(manualresdebuff, std::int64_t{0}),
        SAMPLE(manualelementalskill, 300.0),
        // The current character's inputs.
        SAMPLE(aggravateOn, false),
        SAMPLE(baizhufivefortunes1On, false),
        SAMPLE(eulagrimheartstack, std::int64_t{1}),
        SAMPLE(xiaoconquerorDMGpercent, std::int64_t{25}),
        SAMPLE(ayatonamisenstack, std::int64_t{4}),
        SAMPLE(partyhighestEM, std::int64_t{0}),
        SAMPLE(yelanadaptDMGpercent, 1.0),
        // Weapon passives.
        SAMPLE(skywardharpOn, false),
        SAMPLE(tulaytullahstack, std::int64_t{10}),
        SAMPLE(serpentstack, std::int64_t{5}),
        SAMPLE(thunderingpulsestack, std::int64_t{2}),
        // Artifact sets.
        SAMPLE(golden4offfieldOn, false),
        SAMPLE(witchstack, std::int64_t{0}),
        SAMPLE(glowstack, std::int64_t{5}),
        SAMPLE(artifactAset, std::string("blizzard")),
        SAMPLE(artifactBset, std::string("blizzard")),
        // Other subsystems' texts and flags.
        SAMPLE(spoilermode, false),
        SAMPLE(rankresult, std::string("SSS")),
        SAMPLE(rankallpt, std::string("999")),
        SAMPLE(rankstat1pt, std::string("0")),
        SAMPLE(rankstat5pt, std::string("0")),
        // Results before the first calculation.
        SAMPLE(anybuffOn, false),
        SAMPLE(clevelCRpercent, 5.0),
        SAMPLE(clevelCDpercent, 50.0),
        SAMPLE(physicalresmultiplier, 10.0),
        SAMPLE(pyroresmultiplier, 10.0),
        SAMPLE(hydroresmultiplier, 10.0),
        SAMPLE(dendroresmultiplier, 10.0),
        SAMPLE(electroresmultiplier, 10.0),
        SAMPLE(anemoresmultiplier, 10.0),
        SAMPLE(cryoresmultiplier, 10.0),
        SAMPLE(georesmultiplier, 10.0),
        SAMPLE(basicatk, std::int64_t{0}),
        SAMPLE(enemydefreduction, std::int64_t{0}),
        SAMPLE(totalatk, 0.0),
        SAMPLE(nahidahighestEM, std::int64_t{0}),
        SAMPLE(nahidacompassionEM, std::int64_t{0}),
        SAMPLE(natkChargedAttackFinalDMG, 0.0),
        SAMPLE(lyneyExplosiveFireworkDMG, 0.0),
        SAMPLE(skywardspinedmgc, 0.0),
        SAMPLE(seadyedfoamDMG, 0.0),
        SAMPLE(spreadflatDMGem23, 0.0),
        // Every switch that starts on.
        SAMPLE(xianglingsuperhotOn, true),
        SAMPLE(xianglingc1On, true),
        SAMPLE(xianglingc2On, true),
        SAMPLE(xianglingc6On, true),
        SAMPLE(xingqiuraindropsOn, true),
        SAMPLE(xingqiuc2On, true),
        SAMPLE(xingqiuc4On, true),
        SAMPLE(niloudancingpetalsOn, true),
        SAMPLE(niloudreamydanceOn, true),
        SAMPLE(cynowolfswiftnessOn, true),
        SAMPLE(cynofeatherfallOn, true),
        SAMPLE(cynoninebowsOn, true),
        SAMPLE(nahidaillusoryheartOn, true),
        SAMPLE(nahidacompassionOn, true),
        SAMPLE(nahidaEMhighestOn, true),
        SAMPLE(keqingelectroinfusionOn, true),
        SAMPLE(keqingaristocraticdignityOn, true),
        SAMPLE(fischlstellarpredatorOn, true),
        SAMPLE(fischlsinfulhexOn, true),
        SAMPLE(fischlc1On, true),
        SAMPLE(fischlc2On, true),
        SAMPLE(fischlc4On, true),
        SAMPLE(fischlc6On, true),
        SAMPLE(wanderergalesOn, true),
        SAMPLE(noellesweepingtimeOn, true),
        SAMPLE(noellec2On, true),
        SAMPLE(noellec4On, true),
        SAMPLE(noellec6On, true),
        SAMPLE(jeanwindcompanionOn, true),
        SAMPLE(baizhufivefortunes2On, true),
        SAMPLE(amos1On, true),
        SAMPLE(amos2On, true),
        SAMPLE(hunterOn, true),
        SAMPLE(khajOn, true),
        SAMPLE(unforgedshieldOn, true),
        SAMPLE(vortexshieldOn, true),
        SAMPLE(hamayumiOn, true),
        SAMPLE(blizzard2On, true),
        SAMPLE(blizzard4cryoOn, true),
        SAMPLE(blizzard4frozenOn, true),
    };
    for (const Sample& s : samples) EXPECT_EQ(s.read(fresh), s.expected) << s.name;
}

// Two lists are walked side by side, so a missing, extra, moved or renamed entry fails, as does a
// default of another value or kind. An input added to the registry must be added here at the same
// position.
TEST(TeamAndManualInputs, ListsTheRecordedInputsInRecordOrderWithKindsAndDefaults) {
    // The build record's buff members: name and default, whose alternative is the kind.
    const std::vector<std::pair<std::string, Value>> expected = {
        {"vsetOn", false},
        {"pyro2On", false},
        {"hydro2On", false},
        {"tena4pOn", false},
        {"nob4pOn", false},
        {"cryo2On", false},
        {"geo2On", false},
        {"dendro2On", false},
        {"dendro2p1On", false},
        {"dendro2p2On", false},
        {"deepwood4On", false},
        {"zhonglieOn", false},
        {"dragonslayerOn", false},
        {"bennetbasicatk", std::int64_t{500}},
        {"kujobasicatk", std::int64_t{869}},
        {"bennetqlv", std::int64_t{8}},
        {"kujoelv", std::int64_t{8}},
        {"bennetqOn", false},
        {"bennetc1On", false},
        {"kujoeOn", false},
        {"kazuhatOn", false},
        {"kazuhaem", std::int64_t{800}},
        {"allthingsareoftheearthOn", false},
        {"baizhuhp", std::int64_t{50000}},
        {"superconductOn", false},
        {"raideneOn", false},
        {"raidenelv", std::int64_t{9}},
        {"goroue1On", false},
        {"goroue3On", false},
        {"goroutalentOn", false},
        {"gorouelv", std::int64_t{8}},
        {"shenheepressOn", false},
        {"shenheeholdOn", false},
        {"shenheqOn", false},
        {"shenheatk", std::int64_t{2700}},
        {"shenheelv", std::int64_t{8}},
        {"shenheqlv", std::int64_t{8}},
        {"yunjinqOn", false},
        {"yunjinqlv", std::int64_t{8}},
        {"yunjindef", std::int64_t{2000}},
        {"yunjinpartynum", std::int64_t{3}},
        {"yunjinc2On", false},
        {"monaqlv", std::int64_t{8}},
        {"monaqOn", false},
        {"elegyfortheendbuffOn", false},
        {"freedomswornbuffOn", false},
        {"elegyfortheendref", std::int64_t{1}},
        {"freedomswornref", std::int64_t{1}},
        {"faruzanqlv", std::int64_t{8}},
        {"faruzanqOn", false},
        {"faruzantalentOn", false},
        {"faruzanbasicatk", std::int64_t{761}},
        {"faruzanc6On", false},
        {"gorouc6On", false},
        {"kujouc6On", false},
        {"mikascount", std::int64_t{4}},
        {"mikasOn", false},
        {"mikac6On", false},
        {"nahidaconstellation2On1", false},
        {"nahidaconstellation2On2", false},
        {"manualatkOn", false},
        {"manualatk", std::int64_t{0}},
        {"manualbasicatkOn", false},
        {"manualbasicatk", std::int64_t{0}},
        {"manualatkpercentOn", false},
        {"manualatkpercent", std::int64_t{0}},
        {"manualCRpercentOn", false},
        {"manualCRpercent", std::int64_t{0}},
        {"manualCDpercentOn", false},
        {"manualCDpercent", std::int64_t{0}},
        {"manualEMOn", false},
        {"manualEM", std::int64_t{0}},
        {"manualDMGpercentOn", false},
        {"manualDMGpercent", std::int64_t{0}},
        {"manualresdebuffOn", false},
        {"manualresdebuff", std::int64_t{0}},
        {"manualhppercentOn", false},
        {"manualhppercent", std::int64_t{0}},
        {"manualdefpercentOn", false},
        {"manualdefpercent", std::int64_t{0}},
        {"manualERpercentOn", false},
        {"manualERpercent", std::int64_t{0}},
        {"manualnormalatk", 100.0},
        {"manualchargedatk", 200.0},
        {"manualplungeatk", 200.0},
        {"manualelementalskill", 300.0},
        {"manualelementalburst", 500.0},
    };
    const auto inputs = teamAndManualInputs();
    // Sizes must agree before the loop, which uses one index for both lists; ASSERT ends the test
    // here instead of reading past the end of expected.
    ASSERT_EQ(inputs.size(), expected.size());
    const Variables fresh{};
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(inputs[i].name, expected[i].first) << "at " << i;
        // The default is read out of a fresh object through the entry's pointer, so this also
        // shows that the name is tied to a field with the right start value.
        EXPECT_EQ(readField(fresh, inputs[i]), expected[i].second) << inputs[i].name;
        names.insert(inputs[i].name);
    }
    // The set drops repeats, so its size falls below the registry's as soon as a name occurs
    // twice.
    EXPECT_EQ(names.size(), inputs.size()) << "names must be unique";
}

// Writes one entry at a time and then reads back through all entries. If two entries pointed to
// the same field, writing one would also change the other and the i == j check would fail. The
// previous test cannot see such a mix-up between fields with equal defaults, such as bennetqlv and
// kujoelv at 8.
TEST(TeamAndManualInputs, EachEntryWritesItsOwnFieldAndNoOther) {
    const auto inputs = teamAndManualInputs();
    const Variables fresh{};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // A new object for each round keeps the change of one round from showing up in the next.
        Variables v{};
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(v.*member)>;
                // A bool has just one other value, so it is flipped; the numeric kinds take a
                // number instead. The branch is chosen at compile time for each member type.
                if constexpr (std::is_same_v<T, bool>) {
                    v.*member = !(v.*member);
                } else {
                    // The value must differ from the field's default or the write would go
                    // unnoticed. For example bennetbasicatk stands at index 13, so its 500 becomes
                    // 7013.
                    v.*member = static_cast<T>(7000 + i);
                }
            },
            inputs[i].member);
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            const bool changed = readField(v, inputs[j]) != readField(fresh, inputs[j]);
            EXPECT_EQ(changed, i == j)
                << "writing " << inputs[i].name << ", reading " << inputs[j].name;
        }
    }
    // The registry reaches the fields code reads by name.
    Variables v{};
    for (const VariableField& field : inputs) {
        // std::get throws if the entry holds a pointer of another type, so these lines also pin
        // the kind: kazuhaem an integer, manualERpercentOn a bool, manualplungeatk a double.
        if (field.name == "kazuhaem") v.*std::get<std::int64_t Variables::*>(field.member) = 950;
        if (field.name == "manualERpercentOn") v.*std::get<bool Variables::*>(field.member) = true;
        if (field.name == "manualplungeatk") v.*std::get<double Variables::*>(field.member) = 2.5;
    }
    // If the name were missing from the registry, the loop would write nothing and the field would
    // keep its default, 800 in this case.
    EXPECT_EQ(v.kazuhaem, 950);
    EXPECT_TRUE(v.manualERpercentOn);
    EXPECT_EQ(v.manualplungeatk, 2.5);
}

TEST(AnyBuffSwitches, AreTheTeamSwitchesExceptSuperconductWithTwoCharacterExceptions) {
    // The second text is a character id that the entry carries as its exception, and it is empty
    // for the others. Here allthingsareoftheearthOn carries 10000082 and raideneOn 10000052.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"vsetOn", ""},
        {"pyro2On", ""},
        {"hydro2On", ""},
        {"tena4pOn", ""},
        {"nob4pOn", ""},
        {"cryo2On", ""},
        {"geo2On", ""},
        {"dendro2On", ""},
        {"dendro2p1On", ""},
        {"dendro2p2On", ""},
        {"deepwood4On", ""},
        {"zhonglieOn", ""},
        {"dragonslayerOn", ""},
        {"nahidaconstellation2On1", ""},
        {"nahidaconstellation2On2", ""},
        {"bennetqOn", ""},
        {"bennetc1On", ""},
        {"kujoeOn", ""},
        {"kujouc6On", ""},
        {"kazuhatOn", ""},
        {"monaqOn", ""},
        {"allthingsareoftheearthOn", "10000082"},
        {"raideneOn", "10000052"},
        {"goroue1On", ""},
        {"goroue3On", ""},
        {"goroutalentOn", ""},
        {"gorouc6On", ""},
        {"yunjinqOn", ""},
        {"yunjinc2On", ""},
        {"shenheepressOn", ""},
        {"shenheeholdOn", ""},
        {"shenheqOn", ""},
        {"faruzanqOn", ""},
        {"faruzantalentOn", ""},
        {"faruzanc6On", ""},
        {"mikasOn", ""},
        {"mikac6On", ""},
        {"elegyfortheendbuffOn", ""},
        {"freedomswornbuffOn", ""},
        {"manualatkOn", ""},
        {"manualCRpercentOn", ""},
        {"manualatkpercentOn", ""},
        {"manualCDpercentOn", ""},
        {"manualEMOn", ""},
        {"manualDMGpercentOn", ""},
        {"manualresdebuffOn", ""},
        {"manualbasicatkOn", ""},
        {"manualhppercentOn", ""},
        {"manualdefpercentOn", ""},
        {"manualERpercentOn", ""},
    };
    const auto switches = anyBuffSwitches();
    ASSERT_EQ(switches.size(), expected.size());
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < switches.size(); ++i) {
        // Order is compared too, and it differs from the input registry's: kujouc6On directly
        // follows kujoeOn here but comes much later there.
        EXPECT_EQ(switches[i].name, expected[i].first) << "at " << i;
        EXPECT_EQ(switches[i].exceptForCharacter, expected[i].second) << switches[i].name;
        names.insert(switches[i].name);
    }
    // Each is the same field as the recorded team switch of that name; superconduct alone is
    // recorded but never counts.
    std::vector<std::string_view> recordedButNotCounted;
    for (const VariableField& field : teamAndManualInputs()) {
        // get_if gives null for integer and double entries, which are amounts and not switches;
        // only bool entries go on.
        const auto* member = std::get_if<bool Variables::*>(&field.member);
        if (member == nullptr) continue;
        if (!names.contains(field.name)) {
            // Gathering the names and comparing the whole list at the end shows both a switch that
            // was wrongly left out and superconductOn wrongly counted.
            recordedButNotCounted.push_back(field.name);
            continue;
        }
        for (const BuffSwitch& s : switches) {
            if (s.name == field.name) {
                // Pointers to members are equal only when they name the same member, so a switch
                // with the right name but a neighbour's field fails here.
                EXPECT_EQ(s.member, *member) << s.name;
            }
        }
    }
    EXPECT_EQ(recordedButNotCounted, std::vector<std::string_view>{"superconductOn"});
}

namespace {

// One lookup and what it must give: a value, or nothing for a key the table lacks.
template <typename T>
struct Lookup {
    std::int64_t key;
    // Empty braces in a table row, as in {0, {}}, leave this without a value, meaning the key must
    // be absent.
    std::optional<T> expected;
};

// find and contains must agree for each key: a present key gives its value and true, an absent one
// gives no value and false. T is named at each call because it cannot be deduced from a braced
// list, and Table has to be named before it.
template <typename Table, typename T>
void expectLookups(const char* table, const Table& t, const std::vector<Lookup<T>>& cases) {
    for (const Lookup<T>& c : cases) {
        // Doubles are compared exactly, without a tolerance, so the table must hold the very
        // number written in the test.
        EXPECT_EQ(t.find(c.key), c.expected) << table << " at " << c.key;
        EXPECT_EQ(t.contains(c.key), c.expected.has_value()) << table << " at " << c.key;
    }
}

// The extreme keys catch a lookup that computes an index from the key: key - 1 would overflow at
// the lowest one.
constexpr std::int64_t kMinKey = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMaxKey = std::numeric_limits<std::int64_t>::max();

}  // namespace

// Tables are sampled at levels 1 and 15 and at least one level between. Some are also asked for a
// key outside, such as 0, 16 or -1, which must give no value and not that of the nearest level.
TEST(LookupTables, TalentLevelTablesGiveTheirValuesAndNothingOutsideOneToFifteen) {
    const Variables& v = variables;
    expectLookups<decltype(v.kujoelvtoratio), double>(
        "kujoelvtoratio", v.kujoelvtoratio, {{1, 42.96}, {8, 68.74}, {15, 102.03}, {0, {}}});
    // This ratio stops growing: levels 9 and 15 both give 0.3, yet 16 gives nothing and does not
    // continue the plateau.
    expectLookups<decltype(v.raidenelvtoratio), double>(
        "raidenelvtoratio", v.raidenelvtoratio,
        {{1, 0.22}, {8, 0.29}, {9, 0.3}, {15, 0.3}, {16, {}}});
    expectLookups<decltype(v.shenheelvtoratio), double>("shenheelvtoratio", v.shenheelvtoratio,
                                                        {{1, 45.66}, {13, 97.02}, {15, 108.43}});
    expectLookups<decltype(v.yunjinqlvtoratio), double>("yunjinqlvtoratio", v.yunjinqlvtoratio,
                                                        {{1, 32.16}, {11, 61.1}, {15, 76.38}});
    expectLookups<decltype(v.gorouelvtodef), std::int64_t>(
        "gorouelvtodef", v.gorouelvtodef, {{1, 206}, {13, 438}, {15, 490}, {-1, {}}});
    expectLookups<decltype(v.monaqlvtoratio), std::int64_t>(
        "monaqlvtoratio", v.monaqlvtoratio,
        {{1, 42}, {9, 58}, {10, 60}, {12, 60}, {15, 60}, {kMinKey, {}}, {kMaxKey, {}}});
}

// Entries of these tables remember whether they are an integer or a decimal, so both the value and
// the kind are checked. In bennetqlvtoratio level 2 is the decimal 60.2 while level 15 is the
// integer 133.
TEST(LookupTables, NumberTablesKeepWholeEntriesApartFromDecimalOnes) {
    struct Case {
        const char* table;
        std::optional<TableNumber> found;
        double value;
        bool isInt;
    };
    const Variables& v = variables;
    const std::vector<Case> cases = {
        {"bennetqlvtoratio 1", v.bennetqlvtoratio.find(1), 56, true},
        {"bennetqlvtoratio 2", v.bennetqlvtoratio.find(2), 60.2, false},
        {"bennetqlvtoratio 15", v.bennetqlvtoratio.find(15), 133, true},
        {"faruzanqlvtoratio 1", v.faruzanqlvtoratio.find(1), 18, true},
        {"faruzanqlvtoratio 7", v.faruzanqlvtoratio.find(7), 27, true},
        {"faruzanqlvtoratio 13", v.faruzanqlvtoratio.find(13), 38.3, false},
        {"shenheqlvtoratio 1", v.shenheqlvtoratio.find(1), 6, true},
        {"shenheqlvtoratio 9", v.shenheqlvtoratio.find(9), 14, true},
        {"yunjinpartynumtoratio 1", v.yunjinpartynumtoratio.find(1), 2.5, false},
        {"yunjinpartynumtoratio 2", v.yunjinpartynumtoratio.find(2), 5, true},
        {"yunjinpartynumtoratio 4", v.yunjinpartynumtoratio.find(4), 11.5, false},
    };
    for (const Case& c : cases) {
        // The lines below dereference found, so a missing entry must end the test here.
        ASSERT_TRUE(c.found.has_value()) << c.table;
        EXPECT_EQ(c.found->toDouble(), c.value) << c.table;
        EXPECT_EQ(c.found->isInt(), c.isInt) << c.table;
    }
    for (std::int64_t level = 10; level <= 15; ++level) {
        // Comparing with TableNumber(15) checks the kind as well, so an entry of 15.0 would fail.
        EXPECT_EQ(v.shenheqlvtoratio.find(level), TableNumber(15)) << level;
    }
    // toInt cuts toward zero and does not round or floor: 11.5 gives 11, and -2.5 gives -2 where
    // flooring would give -3.
    EXPECT_EQ(TableNumber(11.5).toInt(), 11);
    EXPECT_EQ(TableNumber(-2.5).toInt(), -2);
    // Equality takes the kind into account, so the same amount as integer and as decimal counts as
    // different.
    EXPECT_NE(TableNumber(5), TableNumber(5.0));
    EXPECT_FALSE(v.yunjinpartynumtoratio.find(0).has_value());
    EXPECT_FALSE(v.yunjinpartynumtoratio.find(5).has_value());
    EXPECT_FALSE(v.bennetqlvtoratio.find(16).has_value());
}

TEST(LookupTables, ReactionBaseCoversLevelsOneToNinety) {
    const auto& table = Variables::electroReactionBaseBYlv;
    expectLookups<std::remove_cvref_t<decltype(table)>, double>("electroReactionBaseBYlv", table,
                                                                {{1, 8.0},
                                                                 {10, 17.0},
                                                                 {11, 18.0},
                                                                 {45, 128.0},
                                                                 {80, 538.0},
                                                                 {90, 723.0},
                                                                 {0, {}},
                                                                 {91, {}}});
    // A mistyped entry anywhere changes the total of the printed rows.
    double sum = 0;
    // A level without an entry adds 0, so a gap lowers the total as well.
    for (std::int64_t level = 1; level <= 90; ++level) sum += table.find(level).value_or(0);
    // Whole numbers of this size add up exactly in a double, which is why the total can be
    // compared without a tolerance.
    EXPECT_EQ(sum, 19399.0);
}

TEST(LookupTables, LevelToBonusTablesAreEmpty) {
    const Variables& v = variables;
    // Each table's lookup is wrapped in a function that answers only whether a value was found, so
    // the tables can share one list whatever their types.
    const std::vector<std::pair<const char*, bool (*)(std::int64_t)>> tables = {
        {"cleveltoPhysicalDMGpercent",
         [](std::int64_t k) { return Variables::cleveltoPhysicalDMGpercent.find(k).has_value(); }},
        {"cleveltoPyroDMGpercent",
         [](std::int64_t k) { return Variables::cleveltoPyroDMGpercent.find(k).has_value(); }},
        {"cleveltoCryoDMGpercent",
         [](std::int64_t k) { return Variables::cleveltoCryoDMGpercent.find(k).has_value(); }},
        {"cleveltoElectroDMGpercent",
         [](std::int64_t k) { return Variables::cleveltoElectroDMGpercent.find(k).has_value(); }},
        {"cleveltoAnemoDMGpercent",
         [](std::int64_t k) { return Variables::cleveltoAnemoDMGpercent.find(k).has_value(); }},
        {"weapontoPyroDMGpercent",
         [](std::int64_t k) { return Variables::weapontoPyroDMGpercent.find(k).has_value(); }},
        {"weapontoHydroDMGpercent",
         [](std::int64_t k) { return Variables::weapontoHydroDMGpercent.find(k).has_value(); }},
        {"weapontoElectroDMGpercent",
         [](std::int64_t k) { return Variables::weapontoElectroDMGpercent.find(k).has_value(); }},
        {"weapontoAnemoDMGpercent",
         [](std::int64_t k) { return Variables::weapontoAnemoDMGpercent.find(k).has_value(); }},
        {"weapontoGeoDMGpercent",
         [](std::int64_t k) { return Variables::weapontoGeoDMGpercent.find(k).has_value(); }},
        {"weapontoDendroDMGpercent",
         [](std::int64_t k) { return Variables::weapontoDendroDMGpercent.find(k).has_value(); }},
    };
    for (const auto& [name, has] : tables) {
        // Keys at both ends of the range and ordinary ones between must all find nothing. An entry
        // added to one of these tables at a probed key, say 90, makes this fail.
        for (std::int64_t key : {kMinKey, std::int64_t{0}, std::int64_t{1}, std::int64_t{20},
                                 std::int64_t{80}, std::int64_t{90}, kMaxKey}) {
            EXPECT_FALSE(has(key)) << name << " at " << key;
        }
    }
    EXPECT_FALSE(v.weapontoPyroDMGpercent.find(90).has_value());
}
