// The Basic breakdown panel after one level slider step, offscreen: from the setter (which runs
// the calculation pass) until the panel has rebuilt on the next event-loop turn, its layouts have
// settled and it has repainted. The build is Zhongli's with Vortex Vanquisher and shield, healing
// and ATK buffs on, so that all six sections stand with several rows each. Each repetition is one
// step (80 and 90 in turn), so the totals change and bars start gliding; the median is the figure
// to read.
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

constexpr char kZhongli[] = "10000030";

struct Fixture : BreakdownBenchProgram {
    std::unique_ptr<BreakdownPanel> panel;

    Fixture() : BreakdownBenchProgram(kZhongli) {
        GlobalState& gs = program::state();
        variables.currentcharacter = kZhongli;
        buildcalc::weaponstatcontrol("13504", variables);
        gs.setWeaponSelect("13504");
        gs.setArtifactMainAttr(ArtifactType::circlet, ArtifactAttr::healingBonus);
        gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::atkPercent, true);
        gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::atkPercent, 9.9);
        gs.setArtifactAttrOn(ArtifactType::plume, ArtifactAttr::hpPercent, true);
        gs.setArtifactAttrValue(ArtifactType::plume, ArtifactAttr::hpPercent, 10.5);
        variables.zhonglieOn = true;
        variables.tenacity4On = true;
        variables.geo2On = true;
        variables.maiden2On = true;
        variables.maiden4On = true;
        variables.bennetqOn = true;
        variables.pyro2On = true;
        variables.tenacity2On = true;
        variables.goroue1On = true;
        variables.elegyfortheendbuffOn = true;
        gs.setCurrentCharacter(kZhongli);
        panel = std::make_unique<BreakdownPanel>(breakdown::basicAttributePanel());
        panel->resize(400, panel->sizeHint().height());
        panel->show();
        settleBreakdownPanels();
    }

    // Every section of the panel stands: the build shows what the benchmark claims to time.
    bool everySectionShown() const {
        for (const breakdown::EvaluatedSection& section : panel->shown().sections) {
            if (!section.headerShown || section.legend.empty()) return false;
        }
        return true;
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_BasicPanelLevelSliderStep(benchmark::State& state) {
    Fixture& f = fixture();
    BreakdownPanel& panel = *f.panel;
    if (!f.everySectionShown()) state.SkipWithError("a section of the panel is not shown");
    timeLevelSliderSteps(state, panel);
}
BENCHMARK(BM_BasicPanelLevelSliderStep)->Apply(asLevelSliderSteps);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { fixture().panel.reset(); });
}
