// Reading a build record back into a build: Paste Build, the start-up restore and every other
// place that applies a saved or shared build. A record is checked whole before anything is
// applied, so a refused record leaves the build, the variables and the text fields untouched.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game/artifact.h"

class BuildInputs;
class GlobalState;
struct Variables;

// Text handed over as a record that is not JSON at all (or holds a number no double can hold).
class BuildRecordFormatError : public std::runtime_error {
  public:
    explicit BuildRecordFormatError(const std::string& detail) : std::runtime_error(detail) {}
};

// What a refused member must hold, as the reader knows it: every member the reader refuses says
// what would have been taken.
struct Requirement {
    enum class Kind {
        present,      // the member must be there
        range,        // a number from `low` to `high`
        oneOf,        // one of `oneOf`
        fraction,     // a number written with a fraction (100.0), from `low` to `high`
        trueOrFalse,  // true or false
        character,    // the id of a character of the catalog
        weapon,       // the id of a weapon of the catalog
        artifactSet,  // the name of an artifact set the program knows, or an empty text
    };
    Kind kind = Kind::present;
    // Written as the reader's account writes them.
    std::string low;
    std::string high;
    std::vector<std::string> oneOf;
    // For a name the program does not know: the known names nearest the one found, nearest
    // first; empty when none is near or the member holds no text.
    std::vector<std::string> near{};
};

// A decoded record the reader refuses: the first member, in the order the record is applied,
// that is missing, of the wrong kind or outside what the program's tables hold.
class BuildRecordError : public std::runtime_error {
  public:
    // The record as a whole is at fault (it is no object).
    explicit BuildRecordError(std::string reason);
    // Member `member` is at fault; `requirement` is what it must hold.
    BuildRecordError(std::string member, std::string reason, Requirement requirement);
    // The key of the refused member; empty when the record as a whole is at fault.
    const std::string& member() const noexcept { return member_; }
    // What is wrong with it, e.g. "must be an integer, found 80.0".
    const std::string& reason() const noexcept { return reason_; }
    // What the member must hold (for a refused member only).
    const Requirement& requirement() const noexcept { return requirement_; }

  private:
    std::string member_;
    std::string reason_;
    Requirement requirement_;
};

namespace build_record {

// The character levels the catalogs' level rows have; any other level would read empty stats.
inline constexpr std::array<std::int64_t, 10> kCharacterLevels{1,  10, 20, 30, 40,
                                                               50, 60, 70, 80, 90};
// The weapon levels the catalogs' level rows have.
inline constexpr std::array<std::int64_t, 19> kWeaponLevels{1,  5,  10, 15, 20, 25, 30, 35, 40, 45,
                                                            50, 55, 60, 65, 70, 75, 80, 85, 90};
// The talent levels the talent tables have rows for.
inline constexpr std::int64_t kLowestTalentLevel = 1;
inline constexpr std::int64_t kHighestTalentLevel = 15;
inline constexpr std::int64_t kHighestConstellation = 6;
inline constexpr std::int64_t kHighestRefinement = 5;

// The largest value a sub-stat of `attr` may hold in a record: twice the editor's maximum is
// beyond any real piece, and keeps the pass's sums of sub-stats within the range of its integers.
inline double highestSubStatValue(ArtifactAttr attr) {
    return 2 * info(attr).maxSub;
}

}  // namespace build_record

// Decodes record text; throws BuildRecordFormatError with the decoder's message when the text is
// not JSON.
nlohmann::json parseBuildRecord(std::string_view text);

// Checks `record` as applyBuildRecord would, changing nothing; throws BuildRecordError at the
// first member the reader refuses. `gs` stands in for members the record leaves out.
void checkBuildRecord(const nlohmann::json& record, const GlobalState& gs);

// Applies `record` to the build `gs`, its variables `vars` and its text fields `inputs`. The
// whole record is checked first against the catalogs and tables; on a fault it throws
// BuildRecordError and changes nothing. Otherwise every field goes through its notifying setter
// (129 notifications); `inputs` tells its record steps after the character switch (and its theme
// switch) and after the final calculation pass, `gs` tells gs.replaced() last, and the record's
// "bennetbasicatk" is logged at info level.
void applyBuildRecord(const nlohmann::json& record, GlobalState& gs, Variables& vars,
                      BuildInputs& inputs);
// As applyBuildRecord with the record's text; text that is not JSON throws
// BuildRecordFormatError before anything changes.
void applyBuildRecordText(std::string_view text, GlobalState& gs, Variables& vars,
                          BuildInputs& inputs);
