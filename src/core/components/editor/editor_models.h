// What the build editor's panels show and do: the character basics, weapon, artifact, sub-stat
// and enemy controls. The widgets render these and forward input here, so every decision of the
// editor can be checked without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/components/editor/slider_stops.h"
#include "core/game/artifact.h"
#include "core/game/element_type.h"

class GlobalState;
struct Variables;

namespace editor {

// ---- character basics -------------------------------------------------------------------

enum class BasicField { level, natkLv, eskillLv, eburstLv, cons };

// One slider row: its text key, its slider and the value the build holds now.
struct BasicRow {
    BasicField field;
    std::string_view labelKey;
    SliderRange slider;
    std::int64_t value = 0;
};

// The five rows in panel order with the build's current values.
std::array<BasicRow, 5> characterBasicRows(const GlobalState& state);
// Stores the value of slider stop `stop` into the row's field, whose setter notifies; a value the
// build already holds changes nothing. Returns whether the build changed.
bool applyBasicStop(GlobalState& state, BasicField field, int stop);

// The name card and background of the character being edited.
struct CharacterHeader {
    std::string elementIcon;  // empty: no icon (physical and the custom character)
    std::string name;         // empty for a language without names
    std::string splashImage;
};

// The header of character `characterId` in language `languageCode`; an id the catalog does not
// know gives an empty header instead of failing the whole panel.
CharacterHeader characterHeader(std::string_view characterId, std::string_view languageCode);

// ---- weapon -----------------------------------------------------------------------------

// One section of the weapon dialog: a weapon type key and its options, the custom weapon of the
// type (the key itself) last.
struct WeaponSection {
    std::string_view typeKey;
    std::vector<std::string_view> options;
};

// The dialog's sections for a character whose weapon type name is `characterWeaponType`: the
// one section of that type, all five for "diy", none for anything else.
std::vector<WeaponSection> weaponDialogSections(std::string_view characterWeaponType);
// The sections for the character `characterId` (none when the catalog does not know it).
std::vector<WeaponSection> weaponDialogSectionsFor(std::string_view characterId);
// The options of the sections in dialog order.
std::vector<std::string_view> flattenedOptions(const std::vector<WeaponSection>& sections);

enum class WeaponField { level, refinement };

// Stores the value of stop `stop` of the weapon level or refinement slider, as applyBasicStop.
bool applyWeaponStop(GlobalState& state, WeaponField field, int stop);

// Makes `weaponId` (an id or a type key) the weapon of `state`: the setter notifies, then the
// passive flags of `vars` follow the new weapon and the pass runs again over both.
void chooseWeapon(GlobalState& state, Variables& vars, std::string_view weaponId);

// The image of weapon `weaponId` ("" when the catalog cannot resolve it) and its name.
std::string weaponImage(std::string_view weaponId);
std::string weaponName(std::string_view weaponId, std::string_view languageCode);

// ---- artifacts --------------------------------------------------------------------------

enum class SetSlot { a, b };

// Makes `setName` the set of the slot of `state`: the setter notifies, then the set flags of
// `vars` are worked out from both slots and the pass runs again over both.
void chooseArtifactSet(GlobalState& state, Variables& vars, SetSlot slot, std::string_view setName);
enum class PieceField { star, level };

// Stores the value of stop `stop` of a piece's star or level slider, as applyBasicStop.
bool applyPieceStop(GlobalState& state, ArtifactType type, PieceField field, int stop);

// The image of the set in a slot; a name without image shows the custom picture.
std::string_view artifactSetImage(std::string_view setName);

// One item of a main-stat drop-down.
struct MainStatItem {
    ArtifactAttr attr;
    std::string_view labelKey;
    bool percentSuffix;  // the translated label gets "%"
};

// The main-stat items of a piece in their order; a piece with one option shows it as text.
std::vector<MainStatItem> mainStatItems(ArtifactType type);
// Index of `attr` among the piece's items, nothing when it is not one of them.
std::optional<std::size_t> mainStatIndex(ArtifactType type, ArtifactAttr attr);

// One line of a sub-stat summary or one dialog row's text: label key, "%" or not, and the value.
struct SubStatLine {
    ArtifactAttr attr;
    std::string_view labelKey;
    bool percentSuffix;
    std::string valueText;  // shortest form with at least one decimal: 299.0, 5.8
};

// The summary lines of a piece: the switched-on sub-stats in attribute order; empty when none is
// on (the panel then asks the user to set stats).
std::vector<SubStatLine> subStatSummary(const ArtifactAttribute& piece);

// ---- sub-stat dialog --------------------------------------------------------------------

inline constexpr int kMaxSubStatsOn = 4;

// The ten attributes that can be sub-stats, in attribute order (the build record's list).
const std::array<ArtifactAttr, 10>& subStatAttrs();
// 0.1 for a percentage, 1.0 for a flat attribute.
double subStatStep(ArtifactAttr attr);
// The dialog row text of one attribute of the piece (value 0.0 while off).
SubStatLine subStatRow(const ArtifactAttribute& piece, ArtifactAttr attr);

// The dialog's four changes. setSubStatOn refuses a fifth switch-on and returns whether it acted.
bool setSubStatOn(GlobalState& state, ArtifactType type, ArtifactAttr attr, bool on);
void incrementSubStat(GlobalState& state, ArtifactType type, ArtifactAttr attr);
void decrementSubStat(GlobalState& state, ArtifactType type, ArtifactAttr attr);
void setSubStatFromSlider(GlobalState& state, ArtifactType type, ArtifactAttr attr,
                          double position);
// The value setSubStatFromSlider stores for the slider at `position`: one decimal.
double subStatSliderValue(double position);

// ---- enemy ------------------------------------------------------------------------------

// One entry of the enemy drop-down.
struct EnemyOption {
    int key;
    std::string_view nameKey;
};

enum class EnemyField { level, defence };

// Stores the value at `position` of the enemy level or DEF-reduction slider (a slider without
// stops), as applyBasicStop.
bool applyEnemyPosition(GlobalState& state, EnemyField field, int position);

// Every enemy type in key order.
std::vector<EnemyOption> enemyOptions();
// The drop-down index of enemy type `key`, nothing for a key outside the table.
std::optional<std::size_t> enemyOptionIndex(std::int64_t key);

// One resistance column.
struct ResistanceColumn {
    std::string_view labelKey;
    ElementType element;
    std::uint32_t labelColor;  // ARGB
    std::int64_t value;
};

// The eight columns, physical to geo, with the resistances the pass left in the build.
std::array<ResistanceColumn, 8> resistanceColumns(const GlobalState& state);

}  // namespace editor
