// The Panel Analysis cards as data: for the current character, by how many percent the expected
// damage of one of its hits grows with each stat bonus. Two families build them: cards whose
// values go through the damage formula with and without a comparison word, and cards whose values
// are ratios of the damage factors worked out from the results directly. Nothing here changes the
// build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GlobalState;
struct Variables;

namespace panel_analysis {

// The translation keys of the card frame.
inline constexpr std::string_view kDialogTitleKey = "Panel Analysis";
inline constexpr std::string_view kTargetPrefixKey = "Analysis Target:";
inline constexpr std::string_view kSubtitleKey = "DMG EXP plus when getting following bonus";
inline constexpr std::string_view kNoAnalysisKey =
    "There is no panel analysis for current charater";
// The word in front of every value ("DMG+12.3%").
inline constexpr std::string_view kValueWordKey = "DMG";

// A bonus pair is drawn plainly; a typical sub-stat roll in the theme's on-error colour.
enum class PairTone { plain, roll };

// One stat bonus and the percent by which it raises the target's expected damage.
struct AnalysisPair {
    std::string statKey;  // translation key of the stat's word ("ATK")
    std::string bonus;    // shown untranslated after it ("+10%")
    double value = 0.0;   // percent of growth; NaN or infinite at immune resistances
    PairTone tone = PairTone::plain;

    bool operator==(const AnalysisPair&) const = default;
};

// A row holds the 10 % (or +100) pair and, for most stats, the roll pair.
struct AnalysisRow {
    std::vector<AnalysisPair> pairs;

    bool operator==(const AnalysisRow&) const = default;
};

// A piece of the title line: a translation key, or a text shown as it is ("/").
struct TitlePiece {
    std::string text;
    bool translated = true;

    bool operator==(const TitlePiece&) const = default;
};

// One card of the dialog, in the order it is shown.
struct AnalysisCard {
    // The current character's portrait path; none for a card drawn without image.
    std::optional<std::string> image;
    // Title pieces joined without gaps: "Analysis Target:" and the target, or the no-analysis
    // text alone.
    std::vector<TitlePiece> title;
    // The subtitle's translation key; empty on the no-analysis card.
    std::string subtitle;
    std::vector<AnalysisRow> rows;
    int width = 500;
    int height = 500;
    // The colour of roll pairs (ARGB): the on-error colour of the character's theme.
    std::uint32_t rollColour = 0xFF000000;
};

// The cards of the current character (`vars.currentcharacter`) read from the build as it stands:
// two for "10000033", the no-analysis card for characters without analysis, none for any other
// id. The character's portrait comes from the catalog.
std::vector<AnalysisCard> analysisCards(const Variables& vars, const GlobalState& gs);

// "DMG+12.3%" for 12.34 with `dmgWord` "DMG": the value rounded to one decimal from its exact
// double (a tie away from zero), a negative value keeping its sign after the "+", NaN and the
// infinities written out.
std::string valueText(double value, std::string_view dmgWord);

// The share of a hit left after an enemy resistance in percent, as the analysis reads it: half
// of a negative resistance is added, 0..75 subtracted, 76..799 falls off hyperbolically, 800 or
// more gives 0.
double enemyresvtores(std::int64_t resistance);

}  // namespace panel_analysis
