// The calculation pass reads each term table through a compact copy of the terms it adds. That
// copy must add exactly what asking the table's terms one by one adds: the same terms, the same
// amounts, in the same order, for every build the terms' conditions tell apart.
#include "core/pass/pass_terms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/pass/stat_terms.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "support/pass_fixture.h"

namespace {

using row_values::Condition;
using row_values::EvalContext;
using stat_terms::DamageTotals;
using stat_terms::StatTerm;
using stat_terms::Table;
using stat_terms::Use;

constexpr char kUnknownId[] = "unknown-id";

// The plain loop: every term the pass reads, asked one by one in table order.
double plainSum(double start, const Table& table, const EvalContext& context) {
    for (const StatTerm& term : table) {
        if (term.use != Use::panelsOnly && term.when(context)) start += term.amount(context);
    }
    return start;
}

std::int64_t plainWholeSum(std::int64_t start, const Table& table, const EvalContext& context) {
    for (const StatTerm& term : table) {
        if (term.use == Use::panelsOnly || !term.when(context)) continue;
        const double value = term.amount(context);
        start += term.passRounds ? static_cast<std::int64_t>(std::round(value))
                                 : static_cast<std::int64_t>(value);
    }
    return start;
}

DamageTotals plainDamageTotals(const EvalContext& context) {
    DamageTotals totals{};
    for (const stat_terms::DamageTerm& damage : stat_terms::damageBonusTerms()) {
        const StatTerm& term = damage.term;
        if (term.use == Use::panelsOnly || !term.when(context)) continue;
        const double value = term.amount(context);
        for (std::size_t i = 0; i < stat_terms::kDamageTotalCount; ++i) {
            if (damage.places[i] != 0) totals[i] += value;
        }
    }
    return totals;
}

// What the terms of a table read from the build: the flags and ids of their conditions and the
// fields their amounts are.
struct Reads {
    std::vector<bool Variables::*> flags;  // member pointers have no order, so no set
    std::set<std::string> weapons{kUnknownId};
    std::set<std::string> characters{kUnknownId};
    std::vector<double Variables::*> fields;
    std::vector<std::int64_t Variables::*> wholeFields;

    void add(const StatTerm& term) {
        const Condition::Parts when = term.when.parts();
        if (when.flag != nullptr &&
            std::find(flags.begin(), flags.end(), when.flag) == flags.end()) {
            flags.push_back(when.flag);
        }
        if (when.idOf == Condition::IdOf::weapon) weapons.emplace(when.id);
        if (when.idOf == Condition::IdOf::character) characters.emplace(when.id);
        const auto& source = term.amount.source();
        if (const auto* field = std::get_if<double Variables::*>(&source)) {
            fields.push_back(*field);
        } else if (const auto* whole = std::get_if<std::int64_t Variables::*>(&source)) {
            wholeFields.push_back(*whole);
        }
    }
};

// Calls `check` for the builds the reads tell apart: each weapon they name with an unknown
// character, each character they name with an unknown weapon, and both unknown, every flag on and
// every flag off. The fields the amounts are hold distinct values with fractions, so that a term
// missed, doubled or rounded otherwise changes a sum.
void forEveryBuild(const Reads& reads, const std::function<void(const EvalContext&)>& check) {
    for (bool flagsOn : {true, false}) {
        auto vars = std::make_unique<Variables>();
        for (bool Variables::*flag : reads.flags) vars.get()->*flag = flagsOn;
        double next = 1.375;
        for (double Variables::*field : reads.fields) vars.get()->*field = next += 2.25;
        // The bases and totals the percentage terms take their share of; the HP gives a share
        // ending in a half, where rounding and cutting off differ.
        vars->basicatk = 812.5, vars->basichp = 15123.25, vars->basicdef = 760.75;
        vars->totalatk = 2011.3, vars->totalhp = 30500.0, vars->totaldef = 1203.9;
        vars->totalEM = 187.6;
        std::int64_t whole = 3;
        for (std::int64_t Variables::*field : reads.wholeFields) vars.get()->*field = whole += 7;
        const auto checkWith = [&](const std::string& weapon, const std::string& character) {
            GlobalState state{[] {}};
            state.setWeaponSelect(weapon);
            state.setWeaponRef(3);
            vars->currentcharacter = character;
            SCOPED_TRACE("flags " + std::string(flagsOn ? "on" : "off") + ", weapon " + weapon +
                         ", character " + character);
            check(EvalContext{*vars, state});
        };
        for (const std::string& weapon : reads.weapons) checkWith(weapon, kUnknownId);
        for (const std::string& character : reads.characters) {
            if (character != kUnknownId) checkWith(kUnknownId, character);
        }
    }
}

class CompactTermTables : public test_support::FreshVariables {
  protected:
    void SetUp() override {
        FreshVariables::SetUp();
        test_support::usePackagedCatalogs();
    }
};

TEST_F(CompactTermTables, AddWhatThePlainTermLoopAdds) {
    const struct {
        const char* name;
        Table table;
    } tables[] = {
        {"crit rate", stat_terms::critRateTerms()},
        {"crit damage", stat_terms::critDamageTerms()},
        {"burst crit rate", stat_terms::burstCritRateTerms()},
        {"elemental mastery", stat_terms::elementalMasteryTerms()},
        {"atk", stat_terms::atkTerms()},
        {"base atk", stat_terms::baseAtkTerms()},
        {"hp", stat_terms::hpTerms()},
        {"def", stat_terms::defTerms()},
        {"energy recharge", stat_terms::energyRechargeTerms()},
        {"shield strength", stat_terms::shieldStrengthTerms()},
        {"healing bonus", stat_terms::healingBonusTerms()},
        {"incoming healing", stat_terms::incomingHealingTerms()},
    };
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        ASSERT_GT(table.size(), 0u);
        Reads reads;
        for (const StatTerm& term : table) reads.add(term);
        int applied = 0;
        forEveryBuild(reads, [&](const EvalContext& context) {
            const double sum = stat_terms::sumTerms(0.5, table, context);
            EXPECT_EQ(sum, plainSum(0.5, table, context));
            EXPECT_EQ(stat_terms::sumWholeTerms(11, table, context),
                      plainWholeSum(11, table, context));
            applied += sum != 0.5 ? 1 : 0;
        });
        EXPECT_GT(applied, 0) << "no build applied a term; the sums compared only the start";
    }
}

TEST_F(CompactTermTables, AddToTheDamageBonusTotalsWhatThePlainTermLoopAdds) {
    Reads reads;
    for (const stat_terms::DamageTerm& damage : stat_terms::damageBonusTerms())
        reads.add(damage.term);
    ASSERT_GT(reads.weapons.size(), 1u);
    ASSERT_GT(reads.characters.size(), 1u);
    int applied = 0;
    forEveryBuild(reads, [&](const EvalContext& context) {
        DamageTotals totals{};
        stat_terms::addDamageTerms(totals, context);
        EXPECT_EQ(totals, plainDamageTotals(context));
        applied += totals != DamageTotals{} ? 1 : 0;
    });
    EXPECT_GT(applied, 0);
}

}  // namespace
