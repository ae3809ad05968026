// A breakdown panel after one slider step, offscreen: from the setter (which runs the calculation
// pass) until the panel has rebuilt on the next event-loop turn, its layouts have settled and it
// has repainted. Each benchmark is named after its panel (Crit, Reaction) and shows Ganyu's
// default build with a few buffs on, so that both panels carry several rows. Each repetition is
// one step of the level slider (80 and 90 in turn), so the totals change and bars start gliding;
// the median is the figure to read.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "core/program.h"

#include <QApplication>
#include <memory>
#include <string>
#include <utility>

#include "app/app_root.h"
#include "app/panels/breakdown_panel.h"
#include "app/platform/memory_preferences.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

constexpr char kGanyu[] = "10000037";

struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<BreakdownPanel> crit;
    std::unique_ptr<BreakdownPanel> reaction;
    BreakdownPanel* critPanel = nullptr;
    BreakdownPanel* reactionPanel = nullptr;

    Fixture() {
        setUpLikeTheProgram(preferences);
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter(kGanyu)->order);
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
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // One slider step: the setter, then the panel's queued rebuild, the layouts it asked for and
    // its repaint.
    static void step(BreakdownPanel& panel, std::int64_t level) {
        const int before = panel.rebuilds();
        program::state().setLevel(level);
        while (panel.rebuilds() == before) QCoreApplication::sendPostedEvents();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        panel.repaint();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void sliderStep(benchmark::State& state, BreakdownPanel* Fixture::*which) {
    Fixture& f = fixture();
    BreakdownPanel& panel = *(f.*which);
    std::int64_t level = 80;
    const int layouts = panel.structureBuilds();
    for (auto _ : state) {
        level = level == 80 ? 90 : 80;
        Fixture::step(panel, level);
    }
    Fixture::settle();
    if (panel.structureBuilds() != layouts) state.SkipWithError("the panel was laid out anew");
}

void registerAll() {
    for (auto [name, which] : {std::pair{"BM_CritPanelSliderStep", &Fixture::critPanel},
                               std::pair{"BM_ReactionPanelSliderStep", &Fixture::reactionPanel}}) {
        benchmark::RegisterBenchmark(name, sliderStep, which)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(300)
            ->ReportAggregatesOnly(true);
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
