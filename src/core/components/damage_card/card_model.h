// The Character Damage Card as data: every text of every block in its shown form, the images by
// path, the artifact boxes, the grade, the enemy and buff chips, the note and the footer, and the
// signature lines. The painter draws exactly this; nothing on the card is decided while drawing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/components/damage_card/signature_lines.h"
#include "core/components/skill_damage/row_model.h"
#include "core/game/artifact.h"

namespace damage_card {

// A text of translatable pieces: keys are looked up when drawn, the rest is shown as it is.
using Text = std::vector<LabelText>;

// The card's size in logical pixels.
inline constexpr int kCardWidth = 1090;
inline constexpr int kCardHeight = 800;
// The longest note the note field accepts, in characters.
inline constexpr int kNoteMaxLength = 50;

// One row of the stats panel: the label, the value and, for ATK, HP and DEF, the base and bonus
// under the value.
struct StatRow {
    Text label;
    std::string value;
    std::string detail;        // empty for the rows without one
    bool scaledLabel = false;  // the label shrinks to its 170-wide box when longer
};

struct ArtifactRow {
    Text label;
    std::string value;
};

// One artifact piece's box: its main stat, then each switched-on sub-stat in attribute order.
struct ArtifactBox {
    ArtifactType piece = ArtifactType::flower;
    std::string backgroundImage;
    ArtifactRow main;
    std::vector<ArtifactRow> subs;
};

struct Grade {
    std::string rank;
    std::string total;
    std::string pieces;  // the five pieces' points joined by "+"
    // False when the score service gave no score: total and pieces are empty and the card says
    // the score is unknown instead of showing 0.
    bool known = true;
};

// The translation key the card shows in place of an unknown score.
inline constexpr char kUnknownScoreKey[] = "Score unknown";

struct Chip {
    Text label;
    // The joined label goes through the translation once more (one chip's whole text is a key
    // of its own in some languages).
    bool translateJoined = false;
};

struct CardModel {
    std::string constellation;           // "C0"
    std::string level;                   // "Lv 80"
    std::string refinement;              // "R1"
    std::string weaponLevel;             // "LV 80"
    std::array<std::string, 3> talents;  // normal attack, skill, burst

    // Image paths: web addresses or packaged images; empty when there is none.
    std::string characterImage;
    std::string weaponImage;
    std::string firstSetImage;
    std::string secondSetImage;

    std::array<StatRow, 7> stats;
    std::array<ArtifactBox, 5> artifacts;
    Grade grade;

    std::array<Chip, 2> enemyChips;
    std::vector<Chip> buffChips;
    bool noBuffs = true;  // the no-buffs text shows exactly when no buff chip does
    Text note;            // empty: no note line

    Text footerTitle;   // "Character Damage Card Made by <title> ver <name>3.0"
    Text footerSearch;  // "\"<title> Suldane\""

    std::vector<CardLine> lines;
};

// The card of the current build: `GlobalState`, the module variables and the catalogs as they
// stand now; `languageCode` picks the character's name in the footer ("en", "zh", "ja"; any
// other code gives no name).
CardModel buildCardModel(const skill_damage::EvalContext& context, std::string_view languageCode);

// The buff chips whose conditions hold, in table order.
std::vector<Chip> buffChips(const skill_damage::EvalContext& context);

// The name a saved card gets: the character id followed by the local date and time as
// yyyyMMddHHmmss.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::string cardImageName(std::string_view characterId, const LocalTime& time);

}  // namespace damage_card
