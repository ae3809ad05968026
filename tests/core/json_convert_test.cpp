/*
 * Runs JSON values through jsonConvert and checks both the result and the debug line that may go
 * with it. The tables hold JSON text; each case is parsed, converted and compared, and then
 * expectLines checks the captured lines and clears them for the next case. This tells apart a
 * value, a quiet absence of one, and a failure that is reported. The last tests look beneath
 * convert: at asT, which throws where convert reports, and at the static table that finds a record
 * reader by its class name.
 */
#include "core/generated/json/base/json_convert_content.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/characters/character_entity.h"
#include "core/weapons/weapon_entity.h"
#include "support/pass_fixture.h"

namespace {

using nlohmann::json;

// Collects the debug console lines written while a test runs.
class JsonConvertTest : public test_support::DebugConsoleCapture {
  protected:
    // Checks that exactly one debug line was written (and for which target type), then forgets it.
    void expectLines(bool wanted, const std::string& type) {
        if (wanted) {
            // The ASSERT protects the access to lines[0] below. It leaves only this helper, so the
            // calling test carries on with its next case.
            ASSERT_EQ(lines.size(), 1u);
            // Searching backwards from position 0 can match only at the very start of the line.
            // The closing bracket and the space belong to the pattern, so a line for
            // WeaponRefinementEn does not pass as one for WeaponRefinement.
            EXPECT_EQ(lines[0].rfind("asT<" + type + "> ", 0), 0u) << lines[0];
        } else {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
        lines.clear();
    }
};

// One row of a conversion table. An empty expected value with debugLine false means that the
// converter quietly has no value, as for null; with debugLine true it means a failure that was
// caught and reported.
template <class T>
struct ConvertCase {
    const char* input;  // JSON text of the value
    std::optional<T> expected;
    bool debugLine;
};

TEST_F(JsonConvertTest, IntegersFromAnyValue) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Fractions are cut towards zero, so -4.9 gives -4 and not -5. A text is read as a number
    // first, which is why "1e3" gives 1000, and a number too large for the type stops at kMax. A
    // word quietly gives nothing, but "Infinity" and "NaN" do read as numbers and fail only on the
    // way to an integer, which leaves a debug line.
    const std::vector<ConvertCase<std::int64_t>> cases = {
        {"5", 5, false},
        {R"("5")", 5, false},
        {"4.9", 4, false},
        {"-4.9", -4, false},
        {R"("-4.9")", -4, false},
        {R"("1e3")", 1000, false},
        {"9223372036854775807", kMax, false},
        {R"("1e30")", kMax, false},
        {R"("word")", std::nullopt, false},
        {"true", std::nullopt, false},
        {"[1]", std::nullopt, false},
        {"null", std::nullopt, false},
        {R"("Infinity")", std::nullopt, true},
        {R"("NaN")", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convert<std::int64_t>(json::parse(c.input)), c.expected);
        // The debug line uses its own type names, not those of C++: std::int64_t appears as int,
        // and std::string as String further down.
        expectLines(c.debugLine, "int");
    }
}

TEST_F(JsonConvertTest, RealsFromAnyValue) {
    // Here a word, an empty text or a boolean is a reported failure, while the integer conversion
    // passes over a word or a boolean without a line. Only null stays quiet. Spaces around the
    // number and a missing digit before the point are accepted, and "1e400", too large for a
    // double, becomes infinity instead of failing.
    const std::vector<ConvertCase<double>> cases = {
        {"48", 48.0, false},
        {"48.5", 48.5, false},
        {R"("48.5")", 48.5, false},
        {R"(" 2.5e1 ")", 25.0, false},
        {R"("-.5")", -0.5, false},
        {R"("1e400")", std::numeric_limits<double>::infinity(), false},
        {R"("word")", std::nullopt, true},
        {R"("")", std::nullopt, true},
        {"true", std::nullopt, true},
        {"null", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convert<double>(json::parse(c.input)), c.expected);
        expectLines(c.debugLine, "double");
    }
}

TEST_F(JsonConvertTest, TextsFromAnyValue) {
    // Numbers are written from their parsed value, not copied from the input. A whole real keeps a
    // ".0", and the exponent form starts at 1e21, so 1e20 is written out in full. On the small
    // side 0.000001 is still plain and 1.5e-7 is not. Arrays and objects become compact JSON text,
    // without the spaces of the input.
    const std::vector<ConvertCase<std::string>> cases = {
        {R"("x")", "x", false},
        {"10000037", "10000037", false},
        {"90", "90", false},
        {"-7", "-7", false},
        {"48.0", "48.0", false},
        {"0.1", "0.1", false},
        {"-2.5", "-2.5", false},
        {"1e20", "100000000000000000000.0", false},
        {"1e21", "1e+21", false},
        {"0.000001", "0.000001", false},
        {"1.5e-7", "1.5e-7", false},
        {"true", "true", false},
        {"[1, 2.0]", "[1,2.0]", false},
        {R"({"a": null})", R"({"a":null})", false},
        {"null", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convert<std::string>(json::parse(c.input)), c.expected);
        expectLines(c.debugLine, "String");
    }
}

TEST_F(JsonConvertTest, BooleansFromAnyValue) {
    // Only true, the number 1 and the texts "1" and "true" in exactly that spelling count as true.
    // Other values such as 2, "TRUE" or "yes" are false and not failures, so no case here expects
    // a debug line.
    const std::vector<ConvertCase<bool>> cases = {
        {"true", true, false},         {"false", false, false},
        {R"("1")", true, false},       {R"("true")", true, false},
        {R"("0")", false, false},      {R"("TRUE")", false, false},
        {R"("yes")", false, false},    {"1", true, false},
        {"0", false, false},           {"2", false, false},
        {"null", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convert<bool>(json::parse(c.input)), c.expected);
        expectLines(c.debugLine, "bool");
    }
}

TEST_F(JsonConvertTest, MapsPassThroughAndOtherValuesFail) {
    const json object = json::parse(R"({"a": [1, "b"]})");
    EXPECT_EQ(jsonConvert.convert<json>(object), object);
    expectLines(false, "Map<String, dynamic>");

    // json("text") builds a JSON string value; it does not parse the word. The empty array below
    // is refused as well: only an object counts as a map, whether or not there is anything in it.
    EXPECT_EQ(jsonConvert.convert<json>(json("text")), std::nullopt);
    expectLines(true, "Map<String, dynamic>");
    EXPECT_EQ(jsonConvert.convert<json>(json::array()), std::nullopt);
    expectLines(true, "Map<String, dynamic>");
}

TEST_F(JsonConvertTest, DateTimesFromIsoTexts) {
    using namespace std::chrono;
    using DateTime = JsonConvert::DateTime;
    // The expected time is in UTC. A text without a zone is read as UTC too, so it gives the same
    // moment as the one ending in Z.
    const DateTime morning = sys_days{2024y / March / 7} + 9h + 5min + 7s;
    // An offset is taken off to reach UTC: 10:05:07+01:00 becomes 09:05:07. A day past the end of
    // its month rolls over, so 2024-02-30 is 1 March, because that February has 29 days. The bare
    // number 20240307 is read like the text with the same digits.
    const std::vector<ConvertCase<DateTime>> cases = {
        {R"("2024-03-07T09:05:07Z")", morning, false},
        {R"("2024-03-07 09:05:07")", morning, false},
        {R"("20240307T090507")", morning, false},
        {R"("2024-03-07T10:05:07+01:00")", morning, false},
        {R"("2024-03-07T09:05:07.25Z")", morning + 250ms, false},
        {R"("2024-03-07")", sys_days{2024y / March / 7}, false},
        {R"("2024-02-30")", sys_days{2024y / March / 1}, false},
        {R"("7 March 2024")", std::nullopt, true},
        {"20240307", sys_days{2024y / March / 7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convert<DateTime>(json::parse(c.input)), c.expected);
        expectLines(c.debugLine, "DateTime");
    }
}

// One row of a list table. Null gives no list at all, whereas a value that cannot be converted
// gives an empty list and a debug line. An empty JSON array gives the same empty list, but without
// a line.
template <class T>
struct ListCase {
    const char* input;
    std::optional<std::vector<T>> expected;
    bool debugLine;
};

TEST_F(JsonConvertTest, ListsConvertElementWiseAndEmptyOnAnyFailure) {
    // One bad element costs the whole list: [1, "x"] gives an empty list, not one with the 1 in
    // it. Inside a list, null and a word are reported failures, although on their own they convert
    // to nothing without a line. A text or an object in place of the array fails in the same way.
    const std::vector<ListCase<std::int64_t>> integers = {
        {R"([1, "2", 3.7])", std::vector<std::int64_t>{1, 2, 3}, false},
        {"[]", std::vector<std::int64_t>{}, false},
        {"[1, null]", std::vector<std::int64_t>{}, true},
        {R"([1, "x"])", std::vector<std::int64_t>{}, true},
        {R"("1/2")", std::vector<std::int64_t>{}, true},
        {R"({"0": 1})", std::vector<std::int64_t>{}, true},
        {"null", std::nullopt, false},
    };
    for (const auto& c : integers) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convertListNotNull<std::int64_t>(json::parse(c.input)), c.expected);
        // The line names the element type, not a list type, and there is just one line for the
        // whole list.
        expectLines(c.debugLine, "int");
    }

    const std::vector<ListCase<double>> reals = {
        {R"([1, "2.5"])", std::vector<double>{1.0, 2.5}, false},
        {R"([1, "x"])", std::vector<double>{}, true},
    };
    for (const auto& c : reals) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convertListNotNull<double>(json::parse(c.input)), c.expected);
        expectLines(c.debugLine, "double");
    }

    // Null is no failure for texts: it has the text form "null".
    const std::vector<ListCase<std::string>> texts = {
        {R"(["a", null, 5])", std::vector<std::string>{"a", "null", "5"}, false},
        {R"([[1], {"k": true}])", std::vector<std::string>{"[1]", R"({"k":true})"}, false},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(jsonConvert.convertListNotNull<std::string>(json::parse(c.input)), c.expected);
        expectLines(c.debugLine, "String");
    }
}

TEST_F(JsonConvertTest, RecordsReadFromObjectsOnly) {
    const auto row = jsonConvert.convert<CharacterLeveldata>(json::parse(R"({"level": 90})"));
    ASSERT_TRUE(row.has_value());
    // The level arrives as the number 90 and is kept as the text "90", so fields of a record are
    // converted as freely as single values.
    EXPECT_EQ(row->level.get(), "90");
    expectLines(false, "CharacterLeveldata");

    EXPECT_FALSE(jsonConvert.convert<WeaponRefinement>(json("text")).has_value());
    expectLines(true, "WeaponRefinement");

    // One element that is no object empties the whole list.
    const auto rows =
        jsonConvert.convertListNotNull<CharacterLeveldata>(json::parse(R"([{"level": "1"}, 5])"));
    // The list is present but empty. The first element, which is a valid record, is dropped along
    // with the 5.
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->empty());
    expectLines(true, "CharacterLeveldata");
}

TEST_F(JsonConvertTest, DebugLineIsTypeErrorAndTrace) {
    std::string error;
    // asT is called directly first, to get hold of the error text. The same text must then appear
    // in the line that convert writes for the same value, so the test does not have to spell out
    // the wording.
    try {
        (void)jsonConvert.asT<double>(json("word"));
        FAIL() << "asT<double> accepted a word";
    } catch (const JsonFormatError& e) {
        error = e.what();
    }
    // The message has to contain the value that was refused, or the debug line would not show what
    // went wrong.
    EXPECT_NE(error.find("word"), std::string::npos) << error;

    EXPECT_FALSE(jsonConvert.convert<double>(json("word")).has_value());
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "asT<double> " + error + " ";
    ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    // Something must follow the error text and its space. What the trace says is not compared.
    EXPECT_GT(lines[0].size(), prefix.size()) << "the trace is missing";
}

TEST_F(JsonConvertTest, AsTThrowsWhereConvertReportsAndSkipsTheShortcut) {
    EXPECT_THROW((void)jsonConvert.asT<WeaponRefinement>(json(5)), JsonTypeError);
    // Only the base class is asked for here, so the exact type of this exception is left open,
    // unlike the JsonTypeError above.
    EXPECT_THROW((void)jsonConvert.asT<std::int64_t>(json("Infinity")), std::exception);
    // A word makes asT return no value instead of throwing. This is why the integer table expects
    // no debug line for it, while "Infinity" has one.
    EXPECT_EQ(jsonConvert.asT<std::int64_t>(json("word")), std::nullopt);
    EXPECT_EQ(jsonConvert.asT<CharacterEntity>(json()), std::nullopt);
    EXPECT_EQ(jsonConvert.asT<bool>(json(true)), true);
    // asT writes nothing itself, even for the two calls that threw. The debug lines come from
    // convert, which catches the error.
    EXPECT_TRUE(lines.empty());
}

TEST_F(JsonConvertTest, ConvertFuncMapHoldsEveryRecordReaderInOrder) {
    // The order counts as well as the names, since each entry is compared with the map at the same
    // index. A new record class needs its name at the matching place in this list.
    const std::vector<std::string> names = {
        "CharacterEntity",        "CharacterLeveldata",
        "CharacterTalentdata",    "CharacterTalentdataLevelmultiplier",
        "CharacterConstellation", "WeaponEntity",
        "WeaponLeveldata",        "WeaponRefinement",
        "WeaponRefinementEn",     "WeaponRefinementEnUpgrade",
        "WeaponRefinementChs",    "WeaponRefinementChsUpgrade",
        "WeaponRefinementJp",     "WeaponRefinementJpUpgrade",
    };
    const auto& map = JsonConvert::convertFuncMap();
    // Equal sizes are required before the loop, which would otherwise read past the end of a
    // shorter map.
    ASSERT_EQ(map.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(map[i].name, names[i]);
    // "Weapon" is the start of several names in the map, so this shows that a lookup needs the
    // whole name and gives a null pointer for an unknown one.
    EXPECT_EQ(JsonConvert::findConvertFunc("Weapon"), nullptr);

    // Each name's reader must build its own class, not a neighbour's.
    const json empty = json::object();
    // A reader returns its record in a type-erased holder, and type() tells which class is really
    // inside. The input is an object without keys, so each reader must manage with all its fields
    // absent. The ASSERT leaves only the lambda, so one missing name does not stop the checks of
    // the others.
    const auto readsAs = [&](std::string_view name, const std::type_info& type) {
        const JsonConvert::RecordReader read = JsonConvert::findConvertFunc(name);
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(read(empty).type(), type) << name;
    };
    // The pairs are written out because a type cannot be looked up from a name in the list above.
    // A new record class therefore needs a line here too, or only its name and place are checked.
    readsAs("CharacterEntity", typeid(CharacterEntity));
    readsAs("CharacterLeveldata", typeid(CharacterLeveldata));
    readsAs("CharacterTalentdata", typeid(CharacterTalentdata));
    readsAs("CharacterTalentdataLevelmultiplier", typeid(CharacterTalentdataLevelmultiplier));
    readsAs("CharacterConstellation", typeid(CharacterConstellation));
    readsAs("WeaponEntity", typeid(WeaponEntity));
    readsAs("WeaponLeveldata", typeid(WeaponLeveldata));
    readsAs("WeaponRefinement", typeid(WeaponRefinement));
    readsAs("WeaponRefinementEn", typeid(WeaponRefinementEn));
    readsAs("WeaponRefinementEnUpgrade", typeid(WeaponRefinementEnUpgrade));
    readsAs("WeaponRefinementChs", typeid(WeaponRefinementChs));
    readsAs("WeaponRefinementChsUpgrade", typeid(WeaponRefinementChsUpgrade));
    readsAs("WeaponRefinementJp", typeid(WeaponRefinementJp));
    readsAs("WeaponRefinementJpUpgrade", typeid(WeaponRefinementJpUpgrade));
}

}  // namespace
