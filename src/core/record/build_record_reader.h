// Reading a build record back into the live build: the options panel's "set build" operation
// behind Paste Build and the start-up restore. A record is checked whole before anything is
// applied, so a refused record leaves the build, the variables and the text fields untouched.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class BuffPanelState;
class UsualBuffState;

// Text handed over as a record that is not JSON at all (or holds a number no double can hold).
class BuildRecordFormatError : public std::runtime_error {
  public:
    explicit BuildRecordFormatError(const std::string& detail) : std::runtime_error(detail) {}
};

// A decoded record the reader refuses: the first member, in the order the record is applied,
// that is missing, of the wrong kind or outside what the program's tables hold.
class BuildRecordError : public std::runtime_error {
  public:
    BuildRecordError(std::string member, std::string reason);
    // The key of the refused member; empty when the record as a whole is at fault.
    const std::string& member() const noexcept { return member_; }
    // What is wrong with it, e.g. "must be an integer, found 80.0".
    const std::string& reason() const noexcept { return reason_; }

  private:
    std::string member_;
    std::string reason_;
};

namespace build_record {

// The character levels the catalogs' level rows have; any other level would read empty stats.
inline constexpr std::array<std::int64_t, 10> kCharacterLevels{1,  10, 20, 30, 40,
                                                               50, 60, 70, 80, 90};
// The weapon levels the catalogs' level rows have.
inline constexpr std::array<std::int64_t, 19> kWeaponLevels{1,  5,  10, 15, 20, 25, 30, 35, 40, 45,
                                                            50, 55, 60, 65, 70, 75, 80, 85, 90};

}  // namespace build_record

// Decodes record text; throws BuildRecordFormatError with the decoder's message when the text is
// not JSON.
nlohmann::json parseBuildRecord(std::string_view text);

// Applies `record` to the build of `panel` (the program's build, which the final calculation pass
// reads) and to the text fields of `panel` and, when not null, of `usual`. The whole record is
// checked first against the catalogs and tables; on a fault it throws BuildRecordError and
// changes nothing. Otherwise every field goes through its notifying setter (129 notifications),
// the character switch and the final pass each run as one state change of the panel, and the
// record's "bennetbasicatk" is logged at info level.
void applyBuildRecord(const nlohmann::json& record, BuffPanelState& panel, UsualBuffState* usual);
