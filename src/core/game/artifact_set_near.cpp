#include "core/game/artifact_set_near.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace {

// Letters and digits only, in lower case: "Crimson Witch of Flames" and "crimsonwitchofflames"
// are the same name to the player.
std::string folded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) out += char(std::tolower(byte));
    }
    return out;
}

// The fewest letters to insert, delete or replace to turn `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// How far `text` is from `name`: 0 when one holds the other whole, else the edit distance.
std::size_t distance(const std::string& text, const std::string& name) {
    constexpr std::size_t kLeastWhole = 4;  // shorter pieces sit inside too many names
    if (text.size() >= kLeastWhole && name.find(text) != std::string::npos) return 0;
    if (name.size() >= kLeastWhole && text.find(name) != std::string::npos) return 0;
    return editDistance(text, name);
}

}  // namespace

std::vector<ArtifactSet> artifactSetsNear(std::string_view text, std::size_t most) {
    const std::string given = folded(text);
    if (given.empty()) return {};
    // A slip of about one letter in three still reads as the name meant; two letters always do.
    const std::size_t allowed = std::max<std::size_t>(2, given.size() / 3);
    std::vector<std::pair<std::size_t, ArtifactSet>> near;
    for (const ArtifactSetInfo& set : kArtifactSetInfos) {
        const std::size_t away =
            std::min(distance(given, folded(set.name)), distance(given, folded(set.label)));
        if (away <= allowed) near.emplace_back(away, set.value);
    }
    // Equally near sets keep the order the set pickers list them in.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ArtifactSet> sets;
    for (std::size_t i = 0; i < near.size() && i < most; ++i) sets.push_back(near[i].second);
    return sets;
}
