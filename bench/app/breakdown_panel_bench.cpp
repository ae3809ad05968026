// A breakdown panel after one slider step, offscreen: from the setter (which runs the calculation
// pass) until the panel has rebuilt on the next event-loop turn, its layouts have settled and it
// has repainted. Each benchmark is named after its panel (Crit, Reaction) and shows Ganyu's
// default build with a few buffs on, so that both panels carry several rows. Each repetition is
// one step of the level slider (80 and 90 in turn), so the totals change and bars start gliding;
// the median is the figure to read.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "app/panels/breakdown_panel.h"
#include "breakdown_slider_step.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

constexpr char kGanyu[] = "10000037";

struct Fixture : BreakdownBenchProgram {
    std::unique_ptr<BreakdownPanel> crit;
    std::unique_ptr<BreakdownPanel> reaction;
    BreakdownPanel* critPanel = nullptr;
    BreakdownPanel* reactionPanel = nullptr;

    Fixture() : BreakdownBenchProgram(kGanyu) {
        variables.currentcharacter = kGanyu;
        variables.ganyuundividedheartOn = true;
        variables.cryo2On = true;
        variables.kujouc6On = true;
        variables.troupe2On = true;
        variables.witch4On = true;
        program::state().setCurrentCharacter(kGanyu);
        crit = std::make_unique<BreakdownPanel>(breakdown::criticalPanel());
        reaction = std::make_unique<BreakdownPanel>(breakdown::elementMasterPanel());
        critPanel = crit.get();
        reactionPanel = reaction.get();
        for (BreakdownPanel* panel : {crit.get(), reaction.get()}) {
            panel->resize(400, panel->sizeHint().height());
            panel->show();
        }
        settleBreakdownPanels();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void sliderStep(benchmark::State& state, BreakdownPanel* Fixture::*which) {
    Fixture& f = fixture();
    timeLevelSliderSteps(state, *(f.*which));
}

void registerAll() {
    for (auto [name, which] : {std::pair{"BM_CritPanelSliderStep", &Fixture::critPanel},
                               std::pair{"BM_ReactionPanelSliderStep", &Fixture::reactionPanel}}) {
        benchmark::RegisterBenchmark(name, sliderStep, which)->Apply(asLevelSliderSteps);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    return runAppBenchmarks(argc, argv, [] {
        fixture().crit.reset();
        fixture().reaction.reset();
    });
}
