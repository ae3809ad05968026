// Talent tables of the supported characters: character id -> row name -> values at talent
// levels 1 to 15, in the units the game prints (54.24 means 54.24 %).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised for a character, row or talent level that the tables do not hold; never read as 0.
class TalentTableError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// One row of a character's talent table.
class TalentRow {
  public:
    TalentRow(std::string name, const std::array<double, 15>& values)
        : name_(std::move(name)), values_(values) {}

    const std::string& name() const { return name_; }
    // The value at talent level 1 to 15; throws TalentTableError for any other level.
    double at(std::int64_t level) const {
        if (level < 1 || level > 15) {
            throw TalentTableError("talent row \"" + name_ + "\" has no level " +
                                   std::to_string(level));
        }
        return values_[static_cast<std::size_t>(level - 1)];
    }

    // The value at the nearest talent level 1 to 15: a pasted build record can carry any level,
    // and the pass reads the closest real one rather than failing on every change.
    double atNearest(std::int64_t level) const {
        return values_[static_cast<std::size_t>(level < 1 ? 0 : (level > 15 ? 14 : level - 1))];
    }

  private:
    std::string name_;
    std::array<double, 15> values_;
};

namespace talent_tables {

// The row of a character's table; throws TalentTableError when there is none. The reference
// stays valid for the whole run, so hot callers can look a row up once and keep it.
const TalentRow& row(std::string_view characterId, std::string_view rowName);
// The row's value at a talent level; throws TalentTableError for a missing row or level.
inline double value(std::string_view characterId, std::string_view rowName, std::int64_t level) {
    return row(characterId, rowName).at(level);
}
// Whether the character has a talent table at all.
bool hasCharacter(std::string_view characterId);

}  // namespace talent_tables
