#include "core/util/json_depth.h"

#include <gtest/gtest.h>

#include <string>

TEST(JsonDepth, CountsNestedContainersOutsideStrings) {
    const struct {
        std::string text;
        std::size_t limit;
        bool deeper;
    } cases[] = {
        {"", 0, false},
        {"42", 0, false},
        {"{}", 0, true},
        {"{}", 1, false},
        {R"({"a": [1, {"b": []}]})", 3, true},
        {R"({"a": [1, {"b": []}]})", 4, false},
        // Siblings do not add up; only containers inside one another do.
        {"[[], [], [], []]", 2, false},
        // Brackets in strings are text, also after an escaped quote or backslash.
        {R"(["[[[[", "{{{{"])", 1, false},
        {R"(["\"[[[[", "\\", "{{"])", 1, false},
        {R"(["\\"[[]])", 1, true},
        // Closing brackets beyond the opened ones do not hide a later deep part.
        {"]]]][[[", 2, true},
        {std::string(100000, '[') + std::string(100000, ']'), util::kMaxJsonDepth, true},
        {std::string(util::kMaxJsonDepth, '[') + std::string(util::kMaxJsonDepth, ']'),
         util::kMaxJsonDepth, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::nestedDeeperThan(c.text, c.limit), c.deeper)
            << c.text.substr(0, 40) << " limit " << c.limit;
    }
}
