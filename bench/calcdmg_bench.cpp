// One damage formula call as a damage row makes it: three sections, one extra bonus, mode "exp".
// Budget: 50 ns median per call.
#include <benchmark/benchmark.h>

#include <array>

#include "core/formula/damage_formula.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

using helper::BaseSectionItem;

void prepareBuild() {
    variables = Variables{};
    Variables& v = variables;
    v.totalatk = 2150.4, v.totaldef = 870.2, v.totalhp = 19876.5, v.totalEM = 187;
    v.basicatk = 942, v.totalCRpercent = 68.4, v.totalCDpercent = 176.2;
    v.cryoDMGpercent = 46.6, v.chargedatkDMGpercent = 15, v.allDMGpercent = 12;
    v.cryoresmultiplier = 0.9, v.enemydefreduction = 0;
    v.shenheepressOn = true;
    (void)program::state();
}

const std::array<BaseSectionItem, 3> kSections{
    BaseSectionItem(223.2, "allatk"), BaseSectionItem(20, "allEM"), BaseSectionItem(150, "fix")};
const std::array<double, 1> kBonuses{20};

// The words a panel passes, parsed on every call.
void BM_CalcDmgWords(benchmark::State& state) {
    prepareBuild();
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper::calcDMG(variables, program::state(), kSections, kBonuses,
                                                 "cryo", "charged", "exp"));
    }
}
BENCHMARK(BM_CalcDmgWords);

// The same hit with a comparison word, as the panel analysis computes it.
void BM_CalcDmgWordsWithComparison(benchmark::State& state) {
    prepareBuild();
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper::calcDMG(variables, program::state(), kSections, kBonuses,
                                                 "cryo", "charged", "exp",
                                                 {.bonusstring = "cd78"}));
    }
}
BENCHMARK(BM_CalcDmgWordsWithComparison);

// The enum form with the build passed in.
void BM_CalcDmgEnums(benchmark::State& state) {
    prepareBuild();
    const GlobalState& gs = program::state();
    for (auto _ : state) {
        benchmark::DoNotOptimize(helper::calcDMG(variables, gs, kSections, kBonuses,
                                                 ElementType::ice, helper::AttackKind::charged,
                                                 helper::DamageMode::expectation));
    }
}
BENCHMARK(BM_CalcDmgEnums);

}  // namespace
