// What the six sections of the "Basic Panel" share: the rows of the five artifact pieces, rows of
// a value of their own, the "base + bonus = total" header, and each section's description.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/components/breakdown/breakdown_model.h"
#include "core/state/variables.h"

namespace breakdown::basic_attribute {

// The words every section file of this panel writes its rows in.
using row_values::key;
using row_values::number;
using row_values::text;
using V = Variables;
using C = const EvalContext&;

// The bars of the panel's sections: points of a flat stat, points of HP, percentages.
inline const BarSpec kPoints{.kind = BarKind::stat};
inline const BarSpec kHp{.kind = BarKind::hp};
inline const BarSpec kPercent{.kind = BarKind::percent};

// Which source of a piece a row shows: a sub-stat or the main stat, as its own number or as a
// percentage of a base ("mainAlways": the piece's fixed main stat, always shown).
enum class ArtifactSource { sub, main, mainAlways, subPercent, mainPercent };
using enum ArtifactSource;

struct PieceRow {
    ArtifactType piece;
    ArtifactSource source;
    int shade = 0;  // of the piece's colour family; 0 is its primary colour
};

// The sands, goblet and circlet rows of a stat those pieces can have as a percentage main stat:
// each piece's main and sub percentage, then its flat sub-stat in a lighter shade.
inline constexpr std::array<PieceRow, 9> kPercentMainPieces{{{ArtifactType::sands, mainPercent},
                                                             {ArtifactType::sands, subPercent},
                                                             {ArtifactType::sands, sub, 700},
                                                             {ArtifactType::goblet, mainPercent},
                                                             {ArtifactType::goblet, subPercent},
                                                             {ArtifactType::goblet, sub, 700},
                                                             {ArtifactType::circlet, mainPercent},
                                                             {ArtifactType::circlet, subPercent},
                                                             {ArtifactType::circlet, sub, 700}}};

// The artifact stat one section breaks down, and how its rows print.
struct ArtifactStat {
    ArtifactAttr value;    // the attribute of the sub and main rows
    ArtifactAttr percent;  // the attribute of the percentage rows
    Value liveBase{};      // the base of the percentage rows, read live from the build
    std::string suffix{};  // appended to the piece key of the sub and main rows
    NumberForm subForm = NumberForm::oneDecimal;
    NumberForm mainForm = NumberForm::shortest;
    BarSpec bar{};
};

// Appends one row per entry, labelled "a1" to "a5" by the piece in the piece's colour family. A
// sub or main row shows the stat's value; a percentage row shows "%(" + the percentage + ")" in
// its label and the percentage of the live base as its value.
void appendArtifactRows(std::vector<Row>& rows, const ArtifactStat& stat,
                        std::span<const PieceRow> entries);
void appendArtifactRows(std::vector<Row>& rows, const ArtifactStat& stat,
                        std::initializer_list<PieceRow> entries);

// A row of a value of its own.
Row ownRow(std::string id, Label label, Colour colour, Condition when, Value value, NumberForm form,
           BarSpec bar);

// The rows of these terms of `table` in the given order, each drawn with `bar`.
void appendTerms(std::vector<Row>& rows, stat_terms::Table table,
                 std::span<const std::string_view> ids, const BarSpec& bar);
void appendTerms(std::vector<Row>& rows, stat_terms::Table table,
                 std::initializer_list<std::string_view> ids, const BarSpec& bar);

// A section `id` headed "<headerKey>:<base> + <bonus> = <total>" (the base whole, the bonus and
// the total to one decimal), its rows still to come.
Section sumSection(std::string id, std::string headerKey, Value base, Value bonus, Value total);

Section atkSection();
Section hpSection();
Section defSection();
Section energyRechargeSection();
Section shieldStrengthSection();
Section healingSection();

}  // namespace breakdown::basic_attribute
