// Import of a player's public showcase: the UID check, the characters a reply offers as cards,
// the build changes one showcase character stands for, and their application to the program's
// build. Mapping reads the whole entry before anything changes, so a malformed reply leaves the
// build as it was instead of half imported.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/characters/character_manager.h"
#include "core/game/artifact.h"
#include "core/values/row_values.h"

class GlobalState;
struct Variables;

namespace showcase {

// A decoded reply. Talent levels and refinement are read by member position, so the members
// must keep the order in which the service sent them.
using Reply = nlohmann::ordered_json;

// A reply that is not a JSON object, or that lacks a member the import reads, or holds one in
// another form. path() names the member ("avatarInfoList[0].propMap.4001.val"; "" for the reply
// itself).
class ShowcaseFormatError : public std::runtime_error {
  public:
    ShowcaseFormatError(std::string path, const std::string& problem);
    const std::string& path() const noexcept { return path_; }

  private:
    std::string path_;
};

// Whether `uid` may be put into the showcase request: 1 to 10 ASCII digits and nothing else.
bool isValidUid(std::string_view uid);

// The reply body decoded as one JSON object in member order; throws ShowcaseFormatError when it
// is not JSON or not an object.
Reply parseReply(std::string_view body);

// What the player is told about a value the import could not take as it was: a sentence key whose
// "%1", "%2" ... are its parts, each translated piece by piece.
struct ImportNote {
    std::string sentence;
    std::vector<std::vector<row_values::LabelText>> parts;
    friend bool operator==(const ImportNote&, const ImportNote&) = default;
};

// The note sentences, as translation keys.
inline constexpr char kNoteUnknownCharacter[] =
    "Character %1 is not known to this app and was skipped.";
inline constexpr char kNoteUnknownWeapon[] =
    "Weapon %1 is not known to this app; the weapon was left unchanged.";
inline constexpr char kNoteUnknownMainStat[] =
    "%1 main stat %2 is not known to this app; the main stat was left unchanged.";
inline constexpr char kNoteAboveHighest[] = "%1 %2 is above the highest allowed value; %3 is used.";
inline constexpr char kNoteBelowLowest[] = "%1 %2 is below the lowest allowed value; %3 is used.";
inline constexpr std::array<const char*, 5> kNoteSentences{kNoteUnknownCharacter,
                                                           kNoteUnknownWeapon, kNoteUnknownMainStat,
                                                           kNoteAboveHighest, kNoteBelowLowest};

// The note as the player reads it, its keys passed through `translate`.
std::string noteText(const ImportNote& note,
                     const std::function<std::string(const std::string&)>& translate);

// One card of the import dialog.
struct ShowcaseCharacter {
    std::size_t position = 0;      // index of the entry in "avatarInfoList"
    std::string avatarId;          // the entry's "avatarId" as text
    std::string imageCharacterId;  // catalog character whose image the card shows
    std::string importId;          // character the import makes current: avatarId or "diy"
};

// The cards of a reply, and what the user should be told about entries that got none.
struct ShowcaseCharacters {
    std::vector<ShowcaseCharacter> characters;  // in reply order
    std::vector<ImportNote> notes;
};

// The cards of a reply: travellers ("10000005", "10000007") show their hydro catalog entry and
// import as the custom character, catalog characters the catalog does not mark supported import
// as the custom character, every other catalog character as itself. An avatar whose card image
// the catalog does not hold gets no card and a note. A reply without "avatarInfoList" has no
// cards; throws ShowcaseFormatError when the list or an entry's numeric "avatarId" is malformed.
ShowcaseCharacters listCharacters(const Reply& reply);

struct TalentLevels {
    std::int64_t natk = 0;
    std::int64_t eskill = 0;
    std::int64_t eburst = 0;
};

enum class Talent { natk, eskill, eburst };

// One talent raised by a constellation: the level it is set to.
struct TalentRaise {
    Talent talent;
    std::int64_t level;
    bool operator==(const TalentRaise&) const = default;
};

// The weapon the showcase character wields.
struct WeaponChange {
    std::string id;                          // catalog weapon id; "diy" when the entry has none
    std::optional<std::int64_t> level;       // nothing for "diy": the level stays
    std::optional<std::int64_t> refinement;  // nothing when the reply gives no affix map
};

struct SubStat {
    ArtifactAttr attr;
    double value;  // in the build's unit: percent for percent stats
};

// One of the five pieces. Star rating and level are never imported; every sub-stat is reset
// whether or not the showcase character wears the piece.
struct PieceChange {
    ArtifactType type = ArtifactType::flower;
    bool worn = false;                     // false: the piece stays reset and adds no set name
    std::optional<ArtifactAttr> mainAttr;  // nothing without a main stat tag or with one unknown
    std::string setName;                   // set key; "" for a set id the import does not know
    std::vector<SubStat> subStats;         // in reply order; unknown tags are left out
};

// Everything an import changes, in plain values.
struct BuildChanges {
    std::string characterId;  // the card's import id
    std::int64_t level = 0;   // the game level raised to the next multiple of 10
    std::int64_t constellation = 0;
    TalentLevels talents;  // as the showcase lists them, before the constellation bonus
    // Constellations 3 and 5 each raise one talent by 3 (which one depends on the character), in
    // the order of the constellations; empty below constellation 3.
    std::vector<TalentRaise> constellationBonus;
    // Nothing when the showcase weapon is not in the weapon catalog: the build keeps its weapon.
    std::optional<WeaponChange> weapon;
    std::string weaponEntryText;        // the equipment entry of the weapon as sent ("{}" if none)
    std::array<PieceChange, 5> pieces;  // flower, plume, sands, goblet, circlet
    std::vector<std::string> setNames;  // one per worn piece, flower to circlet
    std::string setA;                   // "" when no set is worn twice or more
    std::string setB;

    // The talent levels the build ends with: showcase levels with the constellation bonus.
    TalentLevels finalTalents() const;
};

// The mapping of one entry, or why it cannot be imported.
struct ShowcaseImport {
    std::optional<BuildChanges> changes;  // nothing when the character is not in the catalog
    std::vector<ImportNote> notes;        // for the user: what was skipped and why
};

// The build changes of entry `position` of "avatarInfoList", imported under the card's import
// id. Reads only; throws ShowcaseFormatError naming the first member that is missing or
// malformed (also for a position outside the list).
ShowcaseImport mapEntry(const Reply& reply, std::size_t position);

// What the app still has to do for the imported character: switch the theme to its order and,
// when its record is not loaded, start loading it.
struct ImportedCharacter {
    CharacterPtr character;
    std::int64_t order = 0;
    bool needsRecordLoad = false;
};

// Called once the character is current, before any other value changes, so the theme switch and
// the record load happen where the import makes the character current.
using CharacterMadeCurrent = std::function<void(const ImportedCharacter&)>;

// Applies `changes` to the program's build, each step through the setter that notifies: the
// character (build and variables.currentcharacter), level, constellation, talent levels and then
// their constellation bonus, the weapon with its passive switch when it has a catalog id, the five
// pieces, the two sets with their set switches, and one calculation pass last; then it tells
// gs.replaced(). Throws UnknownCharacterError, before changing anything, when the character has
// left the catalog.
ImportedCharacter applyChanges(const BuildChanges& changes, GlobalState& gs, Variables& vars,
                               const CharacterMadeCurrent& onCharacterCurrent = {});

struct ImportOutcome {
    std::optional<ImportedCharacter> imported;  // nothing when the entry could not be imported
    std::vector<ImportNote> notes;
};

// Maps entry `position` and applies it to the build `gs` and `vars` when it can be imported; a
// reply that cannot be mapped throws ShowcaseFormatError and changes nothing. The notes of the
// mapping come back either way.
ImportOutcome importEntry(const Reply& reply, std::size_t position, GlobalState& gs,
                          Variables& vars, const CharacterMadeCurrent& onCharacterCurrent = {});

}  // namespace showcase
