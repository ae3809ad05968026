/*
 * Turns row descriptions into evaluated rows, tiles and gaps. evaluateItems walks a block's items,
 * derives a key from each index and passes shown rows to evaluateRow and evaluateVariants, which
 * dispatch on the row kind through std::visit; tiles run the same pair over their title and child
 * rows. Single-hit and summed rows resolve their sections and bonuses, call helper::calcDMG once
 * per crit mode and meet in damageRow, while the other kinds read finished values from the
 * context. evaluateRow and evaluateVariants do not test the row's own condition, so the callers
 * here do so first.
 */
#include "core/components/skill_damage/interpreter.h"

#include <cmath>

#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"

namespace skill_damage {

namespace {

// The order fixes what index 0, 1 and 2 mean in each array of three values below, and it matches
// Shades::asArray, so value, text, bar and colour line up by index.
constexpr std::array<helper::DamageMode, 3> kModes{
    helper::DamageMode::nonCrit, helper::DamageMode::expectation, helper::DamageMode::crit};

using row_values::numberText;

std::vector<helper::BaseSectionItem> sectionsOf(const std::vector<Section>& sections,
                                                const EvalContext& context) {
    std::vector<helper::BaseSectionItem> items;
    items.reserve(sections.size());
    for (const Section& section : sections) {
        // The ratio is evaluated only for a section that is present, so an absent one adds no
        // item, not even one with a zero ratio.
        if (section.present(context)) items.emplace_back(section.ratio(context), section.stat);
    }
    return items;
}

std::vector<double> bonusesOf(const std::vector<Bonus>& bonuses, const EvalContext& context) {
    std::vector<double> values;
    values.reserve(bonuses.size());
    for (const Bonus& bonus : bonuses) {
        if (bonus.present(context)) values.push_back(bonus.value(context));
    }
    return values;
}

// A bar never gets a negative or undefined width.
double nonNegative(double width) {
    // NaN fails this comparison and so becomes 0; std::max(width, 0.0) would let it through.
    return width > 0 ? width : 0.0;
}

// The texts show the plain values and only the bar widths follow the display scale, so changing
// the scale never alters a number. Without shades the colours keep their default.
EvaluatedDamage damageOf(const std::array<double, 3>& values, std::optional<Shades> shades,
                         const EvalContext& context) {
    EvaluatedDamage damage;
    damage.values = values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        damage.texts[i] = util::oneDecimalText(values[i]);
        damage.barWidths[i] = helper::barWidth(values[i], context.state.dmgScale());
    }
    if (shades) damage.colours = shades->asArray();
    return damage;
}

double amplifierFactor(Amplifier reaction, double k, const EvalContext& context) {
    // The multiplier counts as a percentage: k = 1.5 with a multiplier of 120 gives 1.5 * 120 /
    // 100 = 1.8.
    return k * amplifierMultiplier(context.vars, reaction) / 100;
}

// The three values of one hit, each times the factor.
std::array<double, 3> singleHitValues(const SingleHitRow& row,
                                      const std::vector<helper::BaseSectionItem>& sections,
                                      const std::vector<double>& bonuses, double factor,
                                      ElementType element, const EvalContext& context) {
    // Evaluated once and shared by the three modes, since none of these options depends on the
    // mode.
    const helper::DamageOptions options{
        .alonebonusCD = row.options.alonebonusCD(context),
        .alonebonusCR = row.options.alonebonusCR(context),
        .ignoreDef = row.options.ignoreDef(context),
    };
    std::array<double, 3> values{};
    for (std::size_t m = 0; m < kModes.size(); ++m) {
        // The factor is applied to the finished result and does not enter calcDMG, so a factor of
        // 2 exactly doubles each of the three values.
        values[m] = helper::calcDMG(context.vars, context.state, sections, bonuses, element,
                                    row.attack, kModes[m], options) *
                    factor;
    }
    return values;
}

// The summed values of a row's hits; `factorOf` gives each hit's factor by its index. With
// `sharedBonuses`, every hit passes those in place of its own.
template <typename FactorOf>
std::array<double, 3> summedValues(const SummedRow& row, ElementType element,
                                   const EvalContext& context, FactorOf factorOf,
                                   const std::vector<Bonus>* sharedBonuses = nullptr) {
    std::array<double, 3> sums{0.0, 0.0, 0.0};
    for (std::size_t h = 0; h < row.hits.size(); ++h) {
        const Hit& hit = row.hits[h];
        // An absent hit adds nothing, yet h still counts it. The index given to factorOf is
        // therefore the position in row.hits, which is what Variant::scaledHits is indexed by.
        if (!hit.present(context)) continue;
        const auto sections = sectionsOf(hit.sections, context);
        const auto bonuses = bonusesOf(sharedBonuses ? *sharedBonuses : hit.bonuses, context);
        const double factor = factorOf(h, hit);
        const helper::DamageOptions options{.ignorereaction = hit.ignoreReaction};
        for (std::size_t m = 0; m < kModes.size(); ++m) {
            // Each mode has its own sum: hits of 100 and 200 with factors 1 and 0.5 add up to 100
            // + 100 = 200 in that mode.
            sums[m] += helper::calcDMG(context.vars, context.state, sections, bonuses, element,
                                       row.attack, kModes[m], options) *
                       factor;
        }
    }
    return sums;
}

// Common end of single-hit and summed rows and of their variants. The element word picks the
// shades and is also copied into the row, so the result does not depend on the view passed in.
EvaluatedRow damageRow(std::string key, RowKind kind, std::vector<LabelText> label,
                       Colour labelColour, std::string_view element,
                       const std::array<double, 3>& values, const EvalContext& context) {
    EvaluatedRow row;
    row.key = std::move(key);
    row.kind = kind;
    row.label = std::move(label);
    row.labelColour = labelColour;
    row.element = std::string(element);
    row.damage = damageOf(values, elementShades(element), context);
    return row;
}

// Builds the row itself, with one overload per row kind. There is no catch-all, so a kind added to
// Row needs its own overload here before std::visit compiles.
struct RowEvaluator {
    std::string key;
    const EvalContext& context;

    EvaluatedRow operator()(const SingleHitRow& row) const {
        const std::string_view element = row.element(context);
        const auto values =
            singleHitValues(row, sectionsOf(row.sections, context), bonusesOf(row.bonuses, context),
                            row.factor(context), helper::damageElementFromWord(element), context);
        return damageRow(key, RowKind::single, evaluateLabel(row.label, context), row.labelColour,
                         element, values, context);
    }

    // Here the factor belongs to the hit, not to the row, so the lambda ignores the index and asks
    // the hit.
    EvaluatedRow operator()(const SummedRow& row) const {
        const std::string_view element = row.element(context);
        const auto values =
            summedValues(row, helper::damageElementFromWord(element), context,
                         [this](std::size_t, const Hit& hit) { return hit.factor(context); });
        return damageRow(key, RowKind::summed, evaluateLabel(row.label, context), row.labelColour,
                         element, values, context);
    }

    // The three values come straight from the description without calcDMG. The shades are given by
    // the row too, so no element word is set.
    EvaluatedRow operator()(const PrecomputedRow& row) const {
        EvaluatedRow evaluated;
        evaluated.key = key;
        evaluated.kind = RowKind::precomputed;
        evaluated.label = evaluateLabel(row.label, context);
        evaluated.labelColour = colours::black;
        evaluated.damage =
            damageOf({row.values[0](context), row.values[1](context), row.values[2](context)},
                     row.shades, context);
        return evaluated;
    }

    EvaluatedRow operator()(const StatBarRow& row) const {
        EvaluatedRow evaluated;
        evaluated.key = key;
        evaluated.kind = RowKind::statBar;
        evaluated.label = evaluateLabel(row.label, context);
        // Uses the same display scale as the damage bars, which keeps the lengths comparable
        // between the two kinds.
        evaluated.bar = EvaluatedBar{helper::barWidth(row.value(context), context.state.dmgScale()),
                                     row.colour};
        return evaluated;
    }

    EvaluatedRow operator()(const ValueLineRow& row) const {
        EvaluatedRow evaluated;
        evaluated.key = key;
        evaluated.kind = RowKind::valueLine;
        evaluated.label = evaluateLabel(row.label, context);
        // Text and bar are independent: a line may have both, one, or just its label.
        if (row.valueText) {
            evaluated.valueText =
                EvaluatedValueText{evaluateLabel(row.valueText->caption, context),
                                   util::oneDecimalText(row.valueText->value(context)),
                                   row.valueText->colour, row.valueText->suffix};
        }
        if (row.bar) {
            // The fixed rules ignore the display scale: a value of 1000 gives a width of 20 under
            // perFifty and 2 under perFiveHundred.
            const double value = row.bar->value(context);
            double width = 0;
            switch (row.bar->rule) {
                case BarRule::damageScaled:
                    width = helper::barWidth(value, context.state.dmgScale());
                    break;
                case BarRule::perFifty:
                    width = nonNegative(value / 50);
                    break;
                case BarRule::perFiveHundred:
                    width = nonNegative(value / 500);
                    break;
            }
            evaluated.bar = EvaluatedBar{width, row.bar->colour};
        }
        return evaluated;
    }
};

// Builds the variants of a row. It holds references only, which is enough because it lives no
// longer than the std::visit call in evaluateVariants.
struct VariantEvaluator {
    const std::string& rowKey;
    const EvalContext& context;

    std::vector<EvaluatedRow> operator()(const SingleHitRow& row) const {
        std::vector<EvaluatedRow> rows;
        // Spares the work below for rows without variants.
        if (row.variants.empty()) return rows;
        const std::string_view element = row.element(context);
        // Sections and parent bonuses are the same for each variant, so they are resolved once,
        // before the loop.
        const auto sections = sectionsOf(row.sections, context);
        const auto parentBonuses = bonusesOf(row.bonuses, context);
        for (std::size_t v = 0; v < row.variants.size(); ++v) {
            const Variant& variant = row.variants[v];
            if (!variant.when(context)) continue;
            // A variant's own bonuses replace the parent's and are not added to them. A list that
            // is set but empty therefore means no bonuses, while an unset one means the parent's.
            const auto bonuses =
                variant.bonuses ? bonusesOf(*variant.bonuses, context) : parentBonuses;
            // The amplifier factor stands in place of row.factor, which is not applied here. A
            // variant that needs the row's factor as well must carry it in its k.
            const auto values = singleHitValues(
                row, sections, bonuses, amplifierFactor(variant.reaction, variant.k, context),
                helper::damageElementFromWord(element), context);
            // The key uses the position in row.variants, hidden ones included: if variant 0 is
            // hidden, variant 1 is still keyed v1.
            rows.push_back(damageRow(variantKey(v), RowKind::single, labelOf(variant),
                                     variant.labelColour, element, values, context));
        }
        return rows;
    }

    std::vector<EvaluatedRow> operator()(const SummedRow& row) const {
        std::vector<EvaluatedRow> rows;
        const std::string_view element = row.element(context);
        for (std::size_t v = 0; v < row.variants.size(); ++v) {
            const Variant& variant = row.variants[v];
            if (!variant.when(context)) continue;
            const double scaled = amplifierFactor(variant.reaction, variant.k, context);
            const auto values = summedValues(
                row, helper::damageElementFromWord(element), context,
                [&](std::size_t index, const Hit& hit) {
                    // An empty scaledHits scales all hits. Otherwise hits that are marked false or
                    // lie past its end keep their own factor: {true, false} on a row of three hits
                    // scales the first alone.
                    const bool takesFactor =
                        variant.scaledHits.empty() ||
                        (index < variant.scaledHits.size() && variant.scaledHits[index]);
                    return takesFactor ? scaled : hit.factor(context);
                },
                variant.bonuses ? &*variant.bonuses : nullptr);
            rows.push_back(damageRow(variantKey(v), RowKind::summed, labelOf(variant),
                                     variant.labelColour, element, values, context));
        }
        return rows;
    }

    // Catches the row kinds without variants. Overload resolution prefers the two exact overloads
    // above, so a new kind that has variants would silently end up here until it gets its own.
    template <typename Other>
    std::vector<EvaluatedRow> operator()(const Other&) const {
        return {};
    }

    std::string variantKey(std::size_t index) const {
        return rowKey + "/v" + std::to_string(index);
    }

    // A variant without a label gets one made from its reaction and k.
    std::vector<LabelText> labelOf(const Variant& variant) const {
        return evaluateLabel(
            variant.label ? *variant.label : variantLabel({}, variant.reaction, variant.k),
            context);
    }
};

// The generic lambda requires a `when` member in each row kind.
bool rowShown(const Row& row, const EvalContext& context) {
    return std::visit([&](const auto& r) { return r.when(context); }, row);
}

// Appends the row and its variants when the row is shown.
template <typename Entries>
void appendRow(Entries& entries, const Row& row, const std::string& key,
               const EvalContext& context) {
    // A hidden row takes its variants with it, even those whose own conditions hold.
    if (!rowShown(row, context)) return;
    entries.push_back(evaluateRow(row, key, context));
    for (EvaluatedRow& variant : evaluateVariants(row, key, context)) {
        entries.push_back(std::move(variant));
    }
}

EvaluatedTile evaluateTile(const Tile& tile, const std::string& key, const EvalContext& context) {
    EvaluatedTile evaluated;
    evaluated.key = key;
    evaluated.startsOpen = tile.startsOpen;
    const auto addChildRow = [&](EvaluatedRow row) {
        // Taken before the row is moved from on the next line. Building the gap's key on the row's
        // key keeps it unique and stable.
        const std::string gapKey = row.key + "/gap";
        evaluated.children.push_back(std::move(row));
        // The gap follows each child row, the last one included, and is left out when childGap is
        // 0.
        if (tile.childGap > 0) evaluated.children.push_back(EvaluatedGap{gapKey, tile.childGap});
    };
    for (std::size_t t = 0; t < tile.title.size(); ++t) {
        const Row& row = tile.title[t];
        if (!rowShown(row, context)) continue;
        const std::string rowKey = key + "/t" + std::to_string(t);
        evaluated.title.push_back(evaluateRow(row, rowKey, context));
        // Variants of a title row go to the children, ahead of the tile's own, so the title holds
        // just the rows themselves.
        for (EvaluatedRow& variant : evaluateVariants(row, rowKey, context)) {
            addChildRow(std::move(variant));
        }
    }
    for (std::size_t c = 0; c < tile.children.size(); ++c) {
        const std::string childKey = key + "/c" + std::to_string(c);
        // An explicit gap is added directly, not through addChildRow, so no childGap follows it.
        if (const auto* gap = std::get_if<Gap>(&tile.children[c])) {
            if (gap->when(context))
                evaluated.children.push_back(EvaluatedGap{childKey, gap->height});
            continue;
        }
        const Row& row = std::get<Row>(tile.children[c]);
        if (!rowShown(row, context)) continue;
        addChildRow(evaluateRow(row, childKey, context));
        for (EvaluatedRow& variant : evaluateVariants(row, childKey, context)) {
            addChildRow(std::move(variant));
        }
    }
    return evaluated;
}

}  // namespace

EvaluatedRow evaluateRow(const Row& row, std::string key, const EvalContext& context) {
    return std::visit(RowEvaluator{std::move(key), context}, row);
}

std::vector<EvaluatedRow> evaluateVariants(const Row& row, const std::string& rowKey,
                                           const EvalContext& context) {
    return std::visit(VariantEvaluator{rowKey, context}, row);
}

std::vector<EvaluatedEntry> evaluateItems(const std::vector<Item>& items,
                                          const std::string& keyPrefix,
                                          const EvalContext& context) {
    std::vector<EvaluatedEntry> entries;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // With the prefix "p", the third item is "p/2" and its second variant "p/2/v1"; inside a
        // tile at that place, the first child is "p/2/c0" and the first title row "p/2/t0".
        const std::string key = keyPrefix + "/" + std::to_string(i);
        if (const auto* row = std::get_if<Row>(&items[i])) {
            appendRow(entries, *row, key, context);
        } else if (const auto* tile = std::get_if<Tile>(&items[i])) {
            // A tile's condition covers its whole content: when it fails, neither title nor
            // children are evaluated.
            if (tile->when(context)) entries.push_back(evaluateTile(*tile, key, context));
        } else if (const auto& gap = std::get<Gap>(items[i]); gap.when(context)) {
            entries.push_back(EvaluatedGap{key, gap.height});
        }
    }
    return entries;
}

}  // namespace skill_damage
