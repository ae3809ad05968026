/*
 * Flattens term tables once, at construction, into compact entries, then evaluates those against a
 * build. Each reading packs the weapon and character ids once, skips entries whose condition fails
 * and adds the other amounts in table order, into one sum or into several DMG totals.
 */
#include "core/pass/pass_terms.h"

#include <bit>
#include <cmath>
#include <variant>

#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace stat_terms {

using row_values::Condition;
using row_values::EvalContext;
using row_values::Value;

// Turns the amount's variant into a tag plus one union member, so amount() may read only the
// member that `source` names.
PassTerms::Entry PassTerms::entryOf(const StatTerm& term) {
    Entry entry;
    const Condition::Parts when = term.when.parts();
    entry.idOf = when.idOf;
    // Without an id test the id stays empty, equal to the empty id it is compared with.
    if (when.idOf != Condition::IdOf::none) entry.id = util::PackedId(when.id);
    entry.flag = when.flag;
    entry.test = when.test;
    entry.passRounds = term.passRounds;
    const Value::Source& source = term.amount.source();
    if (const double* constant = std::get_if<double>(&source)) {
        entry.source = Entry::Source::constant;
        entry.constant = *constant;
    } else if (const auto* field = std::get_if<double Variables::*>(&source)) {
        entry.source = Entry::Source::field;
        entry.field = *field;
    } else if (const auto* wholeField = std::get_if<std::int64_t Variables::*>(&source)) {
        entry.source = Entry::Source::wholeField;
        entry.wholeField = *wholeField;
    } else {
        entry.source = Entry::Source::function;
        // Any alternative not matched above must be a Function, otherwise std::get throws. The
        // stored address points into the term itself, not into a copy.
        entry.function = &std::get<Value::Function>(source);
    }
    return entry;
}

PassTerms::PassTerms(std::span<const StatTerm> terms) {
    for (const StatTerm& term : terms) {
        if (term.use != Use::panelsOnly) entries_.push_back(entryOf(term));
    }
}

PassTerms::PassTerms(std::span<const DamageTerm> terms) {
    for (const DamageTerm& term : terms) {
        if (term.term.use == Use::panelsOnly) continue;
        Entry entry = entryOf(term.term);
        // Places 0 and 3, for example, give 1 + 8 = 9. The mask has 16 bits, so kDamageTotalCount
        // must not exceed 16.
        for (std::size_t i = 0; i < kDamageTotalCount; ++i) {
            if (term.places[i] != 0)
                entry.totals = static_cast<std::uint16_t>(entry.totals | (1u << i));
        }
        entries_.push_back(entry);
    }
}

PassTerms::Ids PassTerms::idsOf(const EvalContext& context) {
    // The slot for `none` keeps its default value, which lets entries without an id test pass the
    // same comparison as the others.
    Ids ids{};
    ids[static_cast<std::size_t>(Condition::IdOf::weapon)] =
        util::PackedId(context.state.weaponSelect());
    ids[static_cast<std::size_t>(Condition::IdOf::character)] =
        util::PackedId(context.vars.currentcharacter);
    return ids;
}

// A null flag or test counts as passed; the parts that are present must all hold.
inline bool PassTerms::applies(const Entry& entry, const Ids& ids, const EvalContext& context) {
    if (entry.flag != nullptr && !(context.vars.*entry.flag)) return false;
    if (!(entry.id == ids[static_cast<std::size_t>(entry.idOf)])) return false;
    return entry.test == nullptr || (*entry.test)(context);
}

inline double PassTerms::amount(const Entry& entry, const EvalContext& context) {
    switch (entry.source) {
        case Entry::Source::constant:
            return entry.constant;
        case Entry::Source::field:
            return context.vars.*entry.field;
        case Entry::Source::wholeField:
            return static_cast<double>(context.vars.*entry.wholeField);
        case Entry::Source::function:
            break;
    }
    return (*entry.function)(context);
}

// Reordering terms can change the last digits, since floating-point addition rounds at each step.
double PassTerms::sum(double start, const EvalContext& context) const {
    const Ids ids = idsOf(context);
    double sum = start;
    for (const Entry& entry : entries_) {
        if (applies(entry, ids, context)) sum += amount(entry, context);
    }
    return sum;
}

// Each amount becomes whole before it is added: two amounts of 1.6 add 4 with passRounds, but 2
// without it, where the cast cuts toward zero. Amounts must fit into 64 bits.
std::int64_t PassTerms::sumWhole(std::int64_t start, const EvalContext& context) const {
    const Ids ids = idsOf(context);
    std::int64_t sum = start;
    for (const Entry& entry : entries_) {
        if (!applies(entry, ids, context)) continue;
        const double value = amount(entry, context);
        // Rounded half away from zero, as the game texts round.
        sum += entry.passRounds ? static_cast<std::int64_t>(std::round(value))
                                : static_cast<std::int64_t>(value);
    }
    return sum;
}

void PassTerms::addTo(DamageTotals& totals, const EvalContext& context) const {
    const Ids ids = idsOf(context);
    for (const Entry& entry : entries_) {
        if (!applies(entry, ids, context)) continue;
        const double value = amount(entry, context);
        // Each round takes the lowest set bit and clears it: 9 (binary 1001) adds to total 0,
        // becomes 8, adds to total 3 and ends at 0.
        for (std::uint16_t bits = entry.totals; bits != 0; bits &= bits - 1) {
            totals[static_cast<std::size_t>(std::countr_zero(bits))] += value;
        }
    }
}

}  // namespace stat_terms
