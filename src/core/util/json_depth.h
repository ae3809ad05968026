// A guard for JSON that comes from outside. The JSON library writes, copies and compares values
// by recursion, so a reply nested many thousands of levels deep would run the stack out when a
// reader logs or keeps a part of it; readers refuse such text before they parse it.
#pragma once

#include <cstddef>
#include <string_view>

namespace util {

// Deeper than any reply or record the program reads, far below what exhausts the stack.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Whether `text`, read as JSON, opens more than `limit` arrays or objects inside one another.
// Brackets within strings do not count. For text that is no JSON the answer is only a guess,
// which the parser that refuses such text makes harmless.
inline bool nestedDeeperThan(std::string_view text, std::size_t limit = kMaxJsonDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace util
