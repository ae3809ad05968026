// The damage card's signature lines: for each supported character the one or two attacks that
// characterise it, described with the skill damage row model and evaluated by its interpreter,
// then turned into what the card draws (title, the three-box strip, the three values, bars).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/components/skill_damage/row_model.h"

namespace damage_card {

using skill_damage::Colour;
using skill_damage::LabelText;

// One row of a character's signature block and how the card lays it out. Damage rows (single
// hit, summed, precomputed) show their title, strip and values; a stat bar row shows its title
// over a bar whose `value` is the bar's width in card pixels, as the card's bars show no
// proportion.
struct SignatureRow {
    skill_damage::Row row;
    double barHeight = 10;       // stat bar rows
    double gapBeforeValues = 0;  // space between the strip and the values
    double gapAfter = 10;        // space below the row
};

using SignatureItem = std::variant<SignatureRow, skill_damage::Gap>;

// The rows one test of the current character appends while its condition holds.
struct SignatureBlock {
    std::string characterId;
    std::vector<SignatureItem> items;
    skill_damage::Condition when{};
};

// Every character's blocks in the order the card tests them.
const std::vector<SignatureBlock>& signatureBlocks();

// The non-crit box is drawn this wide; the expected and crit boxes extend it in proportion.
inline constexpr double kStripBaseWidth = 400;
inline constexpr double kStripHeight = 10;

// The three boxes of a damage line, drawn from the bottom up: crit, expected, non-crit.
struct Strip {
    std::array<double, 3> widths{};  // non-crit, expected, crit
    // Shades 500, 700 and 900 of the element's colour; nothing for an element outside the
    // table, whose boxes then have no fill.
    std::optional<std::array<Colour, 3>> colours{};
};

struct Bar {
    double width = 0;
    double height = 10;
    Colour colour = 0;
};

// One evaluated line of the signature box. An empty title and nothing else is a plain gap.
struct CardLine {
    std::vector<LabelText> title{};
    std::optional<Strip> strip{};  // none when the non-crit value is 0 or not a number
    double gapBeforeValues = 0;
    // Non-crit, expectation and crit, and their one-decimal texts; damage lines only.
    std::optional<std::array<double, 3>> values{};
    std::array<std::string, 3> valueTexts{};
    std::optional<Bar> bar{};
    double gapAfter = 10;
};

// The strip of a line with these values: 400 for the non-crit value and the others in
// proportion to it; nothing when the non-crit value is 0 or not a number.
std::optional<Strip> stripFor(const std::array<double, 3>& values,
                              std::optional<std::array<Colour, 3>> colours);

// One signature row evaluated against the build.
CardLine evaluateSignatureRow(const SignatureRow& row, const skill_damage::EvalContext& context);

// The lines of the current character (`variables.currentcharacter`), in screen order; none for
// the custom character or an id without a block.
std::vector<CardLine> signatureLines(const skill_damage::EvalContext& context);

}  // namespace damage_card
