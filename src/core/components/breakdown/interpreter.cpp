// Evaluates a breakdown panel description against the current results: which legend items and
// bars are shown, their texts, colours and widths, and the headers with their rules.
#include <cmath>
#include <unordered_map>

#include "core/characters/character_manager.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"

namespace breakdown {

ShowRule always() {
    return {};
}

ShowRule whenNonZero(Value value) {
    return {.kind = ShowRule::Kind::nonZero, .value = std::move(value)};
}

// The threshold itself doesn't count as above: a value of 100 against a threshold of 100 stays
// hidden.
ShowRule whenAbove(Value value, double threshold) {
    return {.kind = ShowRule::Kind::above, .value = std::move(value), .threshold = threshold};
}

// The caller evaluates the rule's value beforehand and passes it in, and an always rule ignores
// it.
bool shows(const ShowRule& rule, double value) {
    switch (rule.kind) {
        case ShowRule::Kind::always:
            return true;
        case ShowRule::Kind::nonZero:
            return !(value == 0);  // NaN is not 0
        case ShowRule::Kind::above:
            return value > rule.threshold;  // false for NaN
    }
    // Reached only if kind holds something other than the three enumerators.
    return true;
}

// Stat and HP bars follow the stat scale, percent bars don't. At a scale of 10, a stat of 70 and
// an HP value of 750 both give 10; a percent value of 20 gives 40 at any scale. A result of 0
// still leaves the bar item in the section, only without width.
double barWidth(BarKind kind, double value, std::int64_t statScale) {
    const double scale = static_cast<double>(statScale);
    double width = 0;
    switch (kind) {
        case BarKind::stat:
            width = value / 7 * scale / 10;
            break;
        case BarKind::hp:
            width = value / 75 * scale / 10;
            break;
        case BarKind::percent:
            width = value * 2;
            break;
    }
    // A negative or undefined width draws nothing; so does an infinite one.
    return std::isfinite(width) && width > 0 ? width : 0.0;
}

// The row needs both of the term's conditions, `when` and `shownWhen`. The name is carried over as
// a NameOf and resolved only at evaluation, since it depends on the current character, weapon and
// language.
Row termRow(const stat_terms::StatTerm& term, BarSpec bar) {
    Row row;
    row.id = term.id;
    row.label = term.label;
    row.nameOf = term.nameOf;
    row.colour = term.colour;
    row.barColour = term.barColour;
    row.when = row_values::both(term.when, term.shownWhen);
    row.value = term.amount;
    row.form = term.form;
    row.bar = std::move(bar);
    row.formSwitch = term.formSwitch;
    return row;
}

// Rows come out in the order of `ids`. Each one gets its own copy of `bar`, which therefore isn't
// moved inside the loop.
std::vector<Row> termRows(stat_terms::Table table, const std::vector<std::string_view>& ids,
                          BarSpec bar) {
    std::vector<Row> rows;
    rows.reserve(ids.size());
    for (std::string_view id : ids) rows.push_back(termRow(stat_terms::termById(table, id), bar));
    return rows;
}

// Piece numbers in ids and labels start at 1, one above the enum value: a piece with value 2 gets
// the id "a3main" or "a3sub" and the label key "a3". The closures capture piece and attribute by
// value because the row outlives this call.
Row artifactRow(ArtifactType piece, bool mainStat, ArtifactAttr attr, Colour colour, BarSpec bar) {
    const int number = static_cast<int>(piece) + 1;
    Row row;
    row.id = "a" + std::to_string(number) + (mainStat ? "main" : "sub");
    row.label = {row_values::key("a" + std::to_string(number))};
    row.colour = colour;
    row.form = NumberForm::shortest;
    row.bar = std::move(bar);
    if (mainStat) {
        // The main stat row shows only while the piece's chosen main stat is this attribute, so
        // rows for other attributes of the same piece stay hidden.
        row.when = [piece, attr](const EvalContext& c) {
            return c.state.getArtifactMainAttr(piece) == attr;
        };
        row.value = [piece, attr](const EvalContext& c) {
            return c.state.getMainArtifactAttrValue(piece, attr);
        };
    } else {
        row.when = [piece, attr](const EvalContext& c) {
            return c.state.getArtifactAttribute(piece).isAttrOn(attr);
        };
        row.value = [piece, attr](const EvalContext& c) {
            return c.state.getArtifactAttribute(piece).getAttrValue(attr);
        };
    }
    return row;
}

namespace {

// A character or weapon that can't be found yields an empty text; the legend item itself remains,
// with its value.
std::string nameOf(NameOf name, const EvalContext& context, std::string_view languageCode) {
    switch (name) {
        case NameOf::none:
            return {};
        case NameOf::currentCharacter:
            if (const auto character =
                    CharacterManager::findCharacter(context.state.currentCharacter())) {
                return character->getName(languageCode);
            }
            return {};
        case NameOf::selectedWeapon:
            if (const auto weapon = WeaponManager::findWeapon(context.state.weaponSelect())) {
                return weapon->getName(languageCode);
            }
            return {};
    }
    return {};
}

// Settles the header first, because rows may depend on it, then collects legend items and bars in
// one pass over the rows, and finally puts the bars into their own order.
EvaluatedSection evaluateSection(const Section& section, const EvalContext& context,
                                 std::string_view languageCode) {
    EvaluatedSection out;
    out.key = section.id;
    out.headerAboveColumn = section.headerAboveColumn;
    out.gapBefore = section.gapBefore;
    // Collected whether or not the header ends up shown; only a number piece's own condition can
    // leave it out.
    for (const auto& piece : section.header) {
        if (piece.type == row_values::LabelPiece::Type::number && piece.when(context)) {
            out.headerNumbers.push_back(piece.number(context));
        }
    }
    // A section without header pieces counts as having no header, and its show value isn't
    // evaluated. Together with rowsWithHeader that would hide its rows too.
    out.headerShown = !section.header.empty() && shows(section.show, section.show.value(context));
    if (out.headerShown) out.header = row_values::evaluateLabel(section.header, context);

    const std::int64_t statScale = context.state.statScale();
    // Bars stand in row order, except that a bar placed after another row's stands right where
    // that row's bar would, whether that row is shown or not.
    std::vector<const Row*> barOrder;
    // With rows A, B, C and C's bar placed after A, the bars stand A, C, B. Several followers of
    // one row keep their row order. The row named in `after` must not be a follower itself, since
    // the outer loop skips followers. The pointers double as keys of barsOf.
    barOrder.reserve(section.rows.size());
    for (const Row& row : section.rows) {
        if (row.bar.place == BarSpec::Place::after) continue;
        barOrder.push_back(&row);
        for (const Row& follower : section.rows) {
            if (follower.bar.place == BarSpec::Place::after && follower.bar.after == row.id) {
                barOrder.push_back(&follower);
            }
        }
    }
    std::unordered_map<const Row*, BarItem> barsOf;
    const bool rowsShown = out.headerShown || !section.rowsWithHeader;
    for (const Row& row : section.rows) {
        if (!rowsShown) break;
        const bool shown = row.when(context);
        // A bar follows its row's condition unless it has its own. A row can thus give a legend
        // item without a bar, or a bar without a legend item.
        const bool barShown = row.bar.place != BarSpec::Place::none &&
                              (row.bar.when ? (*row.bar.when)(context) : shown);
        if (!shown && !barShown) continue;
        // The row's value is computed only if the legend shows it or the bar has no value of its
        // own. Otherwise the 0.0 is a filler that nothing reads.
        const double value = shown || !row.bar.value ? row.value(context) : 0.0;
        if (barShown) {
            const double barValue = row.bar.value ? (*row.bar.value)(context) : value;
            barsOf.emplace(&row,
                           BarItem{.key = section.id + "/bar/" + row.id,
                                   .width = barWidth(row.bar.kind, barValue, statScale),
                                   .colour = row.barColour != 0 ? row.barColour : row.colour});
        }
        if (!shown) continue;
        LegendItem item;
        item.key = section.id + "/" + row.id;
        item.label =
            row.nameOf == NameOf::none
                ? row_values::evaluateLabel(row.label, context)
                : std::vector<LabelText>{{nameOf(row.nameOf, context, languageCode), false}};
        item.value = value;
        // A switch changes how the number is written, not the number.
        const bool switched = row.formSwitch && row.formSwitch->when(context);
        item.valueText =
            row_values::numberText(item.value, switched ? row.formSwitch->form : row.form);
        item.colour = row.colour;
        out.legend.push_back(std::move(item));
    }
    // Rows that produced no bar are missing from the map and are passed over.
    for (const Row* row : barOrder) {
        if (auto found = barsOf.find(row); found != barsOf.end()) {
            out.bars.push_back(std::move(found->second));
        }
    }

    // Hatched bars depend on their own condition alone, even when the header and rows are hidden,
    // and their width is taken as given, without barWidth.
    for (const HatchedBar& extra : section.extraRows) {
        if (!extra.when(context)) continue;
        out.extraRows.push_back({.key = section.id + "/extra/" + extra.id,
                                 .width = extra.width,
                                 .colour = extra.light,
                                 .hatched = true,
                                 .stripe = extra.dark});
    }
    if (section.gapAfter && section.gapAfter->when(context))
        out.gapAfter = section.gapAfter->height;
    return out;
}

}  // namespace

// Sections stay in the result even when nothing in them is shown, so result and description match
// index by index.
EvaluatedPanel evaluatePanel(const Panel& panel, const EvalContext& context,
                             std::string_view languageCode) {
    EvaluatedPanel out;
    out.titleKey = panel.titleKey;
    out.arrangement = panel.arrangement;
    out.sections.reserve(panel.sections.size());
    for (const Section& section : panel.sections) {
        out.sections.push_back(evaluateSection(section, context, languageCode));
    }
    return out;
}

// Lists what is present, in order, but no values, texts or widths: two results that differ only in
// numbers give the same keys. A pyro section might yield "pyro/header", "pyro/character" and
// "pyro/bar/character". A gap counts only while its height is above 0.
std::vector<std::string> structureKeys(const EvaluatedPanel& panel) {
    std::vector<std::string> keys;
    for (const EvaluatedSection& section : panel.sections) {
        keys.push_back(section.key + (section.headerShown ? "/header" : "/noheader"));
        for (const LegendItem& item : section.legend) keys.push_back(item.key);
        for (const BarItem& bar : section.bars) keys.push_back(bar.key);
        for (const BarItem& bar : section.extraRows) keys.push_back(bar.key);
        if (section.gapAfter > 0) keys.push_back(section.key + "/gap");
    }
    return keys;
}

}  // namespace breakdown
