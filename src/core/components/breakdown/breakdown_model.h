// The breakdown panels as data. A panel is a title and sections; a section is a header line, a
// legend row of coloured items (label and value) and a bar row whose bars read together as one
// segmented strip, plus any extra rows (a hatched bar). Rows name what they show in terms of
// values read when the panel is evaluated, and rows that are sources of a calculated total come
// straight from the pass's term tables (pass/stat_terms.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game/artifact.h"
#include "core/pass/stat_terms.h"
#include "core/values/row_values.h"

namespace breakdown {

using row_values::Condition;
using row_values::EvalContext;
using row_values::Label;
using row_values::LabelText;
using row_values::NumberForm;
using row_values::Value;
using stat_terms::Colour;
using stat_terms::NameOf;

// How a panel places its sections: each section's rows in a horizontally scrolling block, or
// every header and row in one flat column.
enum class Arrangement { scrolling, flat };

// When a section's header line is shown.
struct ShowRule {
    enum class Kind { always, nonZero, above };
    Kind kind = Kind::always;
    Value value{};
    double threshold = 0;
};
// Always shown.
ShowRule always();
// Shown while `value` is not 0 (a value that is not a number counts as not 0).
ShowRule whenNonZero(Value value);
// Shown while `value` is greater than `threshold` (never for a value that is not a number).
ShowRule whenAbove(Value value, double threshold);
// Whether `rule` shows its header for `value`.
bool shows(const ShowRule& rule, double value);

// How a bar's width follows its value.
enum class BarKind {
    stat,     // value / 7 x display scale / 10 (points of a flat stat)
    hp,       // value / 75 x display scale / 10 (points of HP)
    percent,  // value x 2
};
// The width in logical pixels of a bar of `kind` for `value`; 0 for a negative or undefined one.
double barWidth(BarKind kind, double value, std::int64_t statScale);

struct BarSpec {
    enum class Place {
        inOrder,  // in the bar row, in the order of the legend items
        none,     // the row has no bar
        after,    // in the bar row right after the bar of the row `after`
    };
    BarKind kind = BarKind::percent;
    std::optional<Value> value{};  // by default the legend's number
    Place place = Place::inOrder;
    std::string after{};
    // By default the bar is drawn while its legend item is shown; with a test of its own it is
    // drawn while that holds, with or without the item.
    std::optional<Condition> when{};
};

// One source: its legend item and its bar.
struct Row {
    std::string id;  // stable within its section
    Label label{};
    NameOf nameOf = NameOf::none;  // a name shown instead of the label pieces
    Colour colour = 0;
    Colour barColour = 0;  // 0: the legend colour
    Condition when{};
    Value value{};
    NumberForm form = NumberForm::whole;
    BarSpec bar{};
    std::optional<stat_terms::FormSwitch> formSwitch{};
};

// The row of a term of the pass: its label, colours, value and form; shown while the pass adds
// it (and while its display-only test holds).
Row termRow(const stat_terms::StatTerm& term, BarSpec bar = {});
// The rows of these terms of `table`, in the given order.
std::vector<Row> termRows(stat_terms::Table table, const std::vector<std::string_view>& ids,
                          BarSpec bar = {});

// The row of an artifact piece's main stat (`mainStat`) or sub-stat `attr`, labelled "a1" to
// "a5" by the piece: shown while the piece's main stat is `attr`, or while the sub-stat is on;
// its value in the plain form.
Row artifactRow(ArtifactType piece, bool mainStat, ArtifactAttr attr, Colour colour,
                BarSpec bar = {});

// A row of its own under the bar row: one box filled with slanted stripes of two colours.
struct HatchedBar {
    std::string id;
    Condition when{};
    double width = 200;
    Colour light = 0;
    Colour dark = 0;
};

struct Section {
    std::string id;  // stable within its panel
    Label header{};
    ShowRule show{};
    std::vector<Row> rows{};
    std::vector<HatchedBar> extraRows{};
    // Flat panels: the header stands above the inset column instead of inside it.
    bool headerAboveColumn = false;
    // Space above the header, in logical pixels.
    int gapBefore = 0;
    // The legend and bar rows are shown only while the header is (else always).
    bool rowsWithHeader = false;
    // A blank space of `height` below the section while `when` holds.
    struct Gap {
        Condition when{};
        double height = 0;
    };
    std::optional<Gap> gapAfter{};
};

struct Panel {
    std::string titleKey;
    Arrangement arrangement = Arrangement::scrolling;
    std::vector<Section> sections{};
};

// ---------------------------------------------------------------------------------------------
// Evaluated: what the panel shows now.

struct LegendItem {
    std::string key;  // stable while the panel's structure stays
    std::vector<LabelText> label{};
    double value = 0;  // before formatting
    std::string valueText{};
    Colour colour = 0;
};

struct BarItem {
    std::string key;
    double width = 0;  // logical pixels, never negative
    Colour colour = 0;
    bool hatched = false;
    Colour stripe = 0;  // the second colour of a hatched bar
};

struct EvaluatedSection {
    std::string key;
    bool headerShown = false;
    bool headerAboveColumn = false;
    int gapBefore = 0;
    std::vector<LabelText> header{};
    std::vector<double> headerNumbers{};  // the header's numbers before formatting, shown or not
    std::vector<LegendItem> legend{};
    std::vector<BarItem> bars{};
    std::vector<BarItem> extraRows{};
    double gapAfter = 0;  // the height of the blank below the section
};

struct EvaluatedPanel {
    std::string titleKey;
    Arrangement arrangement = Arrangement::scrolling;
    std::vector<EvaluatedSection> sections{};
};

// What `panel` shows for the build in `context`; names of characters and weapons are taken in
// `languageCode` (empty for a code their records do not know).
EvaluatedPanel evaluatePanel(const Panel& panel, const EvalContext& context,
                             std::string_view languageCode);

// The keys of every legend item, bar and header of `panel` in order: equal lists mean the
// widgets of one can show the other.
std::vector<std::string> structureKeys(const EvaluatedPanel& panel);

// The "Basic Panel", the "Crit Panel" and the "Reaction Panel".
const Panel& basicAttributePanel();
const Panel& criticalPanel();
const Panel& elementMasterPanel();
// The "Damageplus Panel".
const Panel& elementDamagePanel();

}  // namespace breakdown
