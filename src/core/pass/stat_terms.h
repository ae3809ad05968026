// The labelled terms the calculation pass sums into a total, one table per total in the pass's
// order of addition. The same rows serve the breakdown panels, which list them in their own order,
// so that a legend item always holds what the total holds. A term that the panels print other than
// the pass adds says so by its `use` or its display-only fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/row_values.h"

namespace stat_terms {

using Colour = std::uint32_t;

// Who reads a term: both the pass and the panels, or only one of them (the pass adds two rows
// where a panel prints their sum, or a panel shows a share the pass keeps apart).
enum class Use { passAndPanels, passOnly, panelsOnly };

// A name that a term's label shows instead of its pieces, in the current language.
enum class NameOf { none, currentCharacter, selectedWeapon };

// Display only: the form a term's amount is written in while `when` holds, instead of its own.
struct FormSwitch {
    row_values::Condition when{};
    row_values::NumberForm form = row_values::NumberForm::whole;
};

struct StatTerm {
    std::string id;  // stable within its table
    row_values::Label label{};
    Colour colour = 0;
    Colour barColour = 0;  // 0: the legend colour
    row_values::Condition when{};
    row_values::Value amount{};
    row_values::NumberForm form = row_values::NumberForm::whole;
    Use use = Use::passAndPanels;
    // Display only: the panels show the term only while this holds too.
    row_values::Condition shownWhen{};
    // The pass adds the amount rounded half away from zero; the legend keeps the exact amount.
    bool passRounds = false;
    NameOf nameOf = NameOf::none;
    std::optional<FormSwitch> formSwitch{};
};

class PassTerms;

// A table of terms, with the same terms laid out as the pass reads them (pass_terms.h).
class Table {
  public:
    Table(std::span<const StatTerm> terms, const PassTerms& pass) : terms_(terms), pass_(&pass) {}

    auto begin() const { return terms_.begin(); }
    auto end() const { return terms_.end(); }
    std::size_t size() const { return terms_.size(); }
    const StatTerm& operator[](std::size_t index) const { return terms_[index]; }

    // The terms the pass adds, read without asking the table's terms one by one.
    const PassTerms& pass() const { return *pass_; }

  private:
    std::span<const StatTerm> terms_;
    const PassTerms* pass_;
};

// Crit Rate, Crit DMG and the Elemental Burst's extra Crit Rate, in the pass's order.
Table critRateTerms();
Table critDamageTerms();
Table burstCritRateTerms();
// The Elemental Mastery bonus, in the pass's order.
Table elementalMasteryTerms();

// The ATK, HP, DEF and Energy Recharge bonuses beyond the weapon's, the ascension's and the
// artifacts' shares, and manual base ATK, in the pass's order (stat_terms_basic.cpp).
Table atkTerms();
Table baseAtkTerms();
Table hpTerms();
Table defTerms();
Table energyRechargeTerms();
// Shield strength, the healing bonus beyond the ascension's and the circlet's, and the incoming
// healing bonus, in the pass's order.
Table shieldStrengthTerms();
Table healingBonusTerms();
Table incomingHealingTerms();

// `start` plus the amount of every applying term the pass reads, one by one in table order.
double sumTerms(double start, Table terms, const row_values::EvalContext& context);
// As sumTerms, in whole numbers: each amount taken as an integer (rounded where `passRounds`).
std::int64_t sumWholeTerms(std::int64_t start, Table terms, const row_values::EvalContext& context);

// The term `id` of `terms`; throws std::out_of_range when the table has none.
const StatTerm& termById(Table terms, std::string_view id);

// ---------------------------------------------------------------------------------------------
// DMG bonuses: fourteen totals, many of whose terms add to several of them at once.

// The DMG bonus totals, in the order the Damageplus panel shows them.
enum class DamageTotal : std::uint8_t {
    normal,
    charged,
    plunge,
    physical,
    pyro,
    hydro,
    cryo,
    electro,
    anemo,
    geo,
    dendro,
    skill,
    burst,
    all,
};
inline constexpr std::size_t kDamageTotalCount = 14;
using DamageTotals = std::array<double, kDamageTotalCount>;

// A term with its place in each total it adds to: 1 for the first source that the panel lists
// in that total's section, 0 for a total the term adds nothing to.
struct DamageTerm {
    StatTerm term;
    std::array<std::uint8_t, kDamageTotalCount> places{};
};

// Every DMG bonus term, in the pass's order of addition.
std::span<const DamageTerm> damageBonusTerms();

// Adds to `totals` (indexed by DamageTotal) every applying term the pass reads, one by one in
// table order: each term's amount is read once and added to every total it has a place in.
void addDamageTerms(DamageTotals& totals, const row_values::EvalContext& context);

}  // namespace stat_terms
