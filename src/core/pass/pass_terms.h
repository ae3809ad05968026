// A table's terms as the calculation pass reads them on every pass. The tables hold labels, ids
// and display fields the pass never reads, so asking their terms one by one walks far more memory
// than the few fields it needs; here the terms the pass adds keep only their condition and amount,
// as plain data side by side, and ids are compared as packed integers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/pass/stat_terms.h"
#include "core/util/packed_id.h"
#include "core/values/row_values.h"

namespace stat_terms {

class PassTerms {
  public:
    // The terms of `terms` that the pass adds, in table order. Tests and amounts that are
    // functions stay the table's own, so the table must outlive this.
    explicit PassTerms(std::span<const StatTerm> terms);
    // As above, each term adding to the DMG bonus totals it has a place in.
    explicit PassTerms(std::span<const DamageTerm> terms);

    // `start` plus the amount of every applying term, one by one in table order.
    double sum(double start, const row_values::EvalContext& context) const;
    // As sum, in whole numbers: each amount taken as an integer (rounded where the term says).
    std::int64_t sumWhole(std::int64_t start, const row_values::EvalContext& context) const;
    // Adds every applying term's amount, read once, to each of its DMG bonus totals.
    void addTo(DamageTotals& totals, const row_values::EvalContext& context) const;

  private:
    struct Entry {
        // The condition. Its flag and id only read the build, so the flag, which fails most
        // often, is asked first; the function is asked last, as the condition asks it.
        bool Variables::*flag = nullptr;
        row_values::Condition::IdOf idOf = row_values::Condition::IdOf::none;
        util::PackedId id{};
        const row_values::Condition::Function* test = nullptr;
        // The amount: which of the fields below holds it.
        enum class Source : std::uint8_t { constant, field, wholeField, function };
        Source source = Source::constant;
        bool passRounds = false;
        std::uint16_t totals = 0;  // the DMG bonus totals, one bit each by DamageTotal
        union {
            double constant = 0;
            double Variables::*field;
            std::int64_t Variables::*wholeField;
            const row_values::Value::Function* function;
        };
    };

    // By Condition::IdOf: nothing (equal to the id of a term without an id test), the selected
    // weapon and the current character, packed once per reading of the table.
    using Ids = std::array<util::PackedId, 3>;

    static Entry entryOf(const StatTerm& term);
    static bool applies(const Entry& entry, const Ids& ids, const row_values::EvalContext& context);
    static double amount(const Entry& entry, const row_values::EvalContext& context);
    static Ids idsOf(const row_values::EvalContext& context);

    std::vector<Entry> entries_;
};

}  // namespace stat_terms
