/*
 * Turns the current character's signature blocks into lines the card can draw. signatureLines
 * walks the whole block table, keeps the blocks whose id matches and whose condition holds, and
 * hands each shown row to evaluateSignatureRow. That function runs the skill damage interpreter on
 * the row and fills either a bar, or the three values with the strip that stripFor derives from
 * them. Nothing is cached here, so a changed context shows on the next call.
 */
#include "core/components/damage_card/signature_lines.h"

#include <cmath>

#include "core/components/skill_damage/interpreter.h"
#include "core/components/skill_damage/palette.h"
#include "core/state/variables.h"

namespace damage_card {

using namespace skill_damage;

std::optional<Strip> stripFor(const std::array<double, 3>& values,
                              std::optional<std::array<Colour, 3>> colours) {
    const double nonCrit = values[0];
    // The widths are ratios of the non-crit value, which mean nothing without one.
    if (!std::isfinite(nonCrit) || nonCrit == 0) return std::nullopt;
    Strip strip;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Values 1000, 1500 and 2000 give widths 400, 600 and 800; a negative or non-finite width
        // becomes 0 on the next line.
        const double width = values[i] / nonCrit * kStripBaseWidth;
        strip.widths[i] = std::isfinite(width) && width > 0 ? width : 0.0;
    }
    strip.colours = colours;
    return strip;
}

CardLine evaluateSignatureRow(const SignatureRow& row, const EvalContext& context) {
    const EvaluatedRow evaluated = evaluateRow(row.row, {}, context);
    CardLine line;
    line.title = evaluated.label;
    line.gapAfter = row.gapAfter;
    // A stat bar line returns early with only its title, bar and gap, so it has neither values nor
    // strip.
    if (const auto* bar = std::get_if<StatBarRow>(&row.row)) {
        line.bar = Bar{bar->value(context), row.barHeight, bar->colour};
        return line;
    }
    if (!evaluated.damage) return line;
    line.values = evaluated.damage->values;
    line.valueTexts = evaluated.damage->texts;
    line.strip = stripFor(*line.values, evaluated.damage->colours);
    line.gapBeforeValues = row.gapBeforeValues;
    return line;
}

std::vector<CardLine> signatureLines(const EvalContext& context) {
    std::vector<CardLine> lines;
    const std::string& current = context.vars.currentcharacter;
    for (const SignatureBlock& block : signatureBlocks()) {
        // The loop goes on after a match because one id may own several blocks, whose lines then
        // join in table order.
        if (block.characterId != current || !block.when(context)) continue;
        for (const SignatureItem& item : block.items) {
            if (const auto* gap = std::get_if<Gap>(&item)) {
                if (gap->when(context)) lines.push_back(CardLine{.gapAfter = gap->height});
                continue;
            }
            const auto& row = std::get<SignatureRow>(item);
            const bool shown = std::visit([&](const auto& r) { return r.when(context); }, row.row);
            if (shown) lines.push_back(evaluateSignatureRow(row, context));
        }
    }
    return lines;
}

}  // namespace damage_card
