// The Damageplus panel after one level-slider step, offscreen: from the setter (which runs the
// calculation pass) until the panel has rebuilt on the next event-loop turn, its layouts have
// settled and it has repainted. The build is Raiden Shogun with buffs in every one of the
// fourteen sections; her Energy Recharge follows her level, so each step (80 and 90 in turn)
// changes values and starts bars gliding without a new layout. The median is the figure to read.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/panels/breakdown_panel.h"
#include "breakdown_slider_step.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

constexpr char kRaiden[] = "10000052";

struct Fixture : BreakdownBenchProgram {
    std::unique_ptr<BreakdownPanel> panel;

    Fixture() : BreakdownBenchProgram(kRaiden) {
        GlobalState& gs = program::state();
        buildcalc::weaponstatcontrol("13415", variables);
        gs.setWeaponSelect("13415");
        gs.setArtifactMainAttr(ArtifactType::goblet, ArtifactAttr::electroDmg);
        for (bool Variables::*flag : {&Variables::tsuba4On,
                                      &Variables::royal2On,
                                      &Variables::shenheeholdOn,
                                      &Variables::shenheepressOn,
                                      &Variables::freedomswornbuffOn,
                                      &Variables::desert4On,
                                      &Variables::pale2On,
                                      &Variables::mikasOn,
                                      &Variables::witch2On,
                                      &Variables::nymph2On,
                                      &Variables::thunderbird2On,
                                      &Variables::kazuhatOn,
                                      &Variables::viridescent2On,
                                      &Variables::faruzanqOn,
                                      &Variables::archaic2On,
                                      &Variables::deepwood2On,
                                      &Variables::golden2On,
                                      &Variables::monaqOn,
                                      &Variables::geo2On,
                                      &Variables::thundersoother4On}) {
            variables.*flag = true;
        }
        variables.currentcharacter = kRaiden;
        gs.setCurrentCharacter(kRaiden);
        panel = std::make_unique<BreakdownPanel>(breakdown::elementDamagePanel());
        panel->resize(420, panel->heightForWidth(420));
        panel->show();
        settleBreakdownPanels();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_DamageplusPanelSliderStep(benchmark::State& state) {
    BreakdownPanel& panel = *fixture().panel;
    int shown = 0;
    for (const breakdown::EvaluatedSection& s : panel.shown().sections) shown += s.headerShown;
    state.counters["sections"] = shown;
    timeLevelSliderSteps(state, panel);
}
BENCHMARK(BM_DamageplusPanelSliderStep)->Apply(asLevelSliderSteps);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { fixture().panel.reset(); });
}
