// What the breakdown panel benchmarks share: the program set up as start-up does in one
// character's colours, and level slider steps timed from the setter until the panel has rebuilt,
// its layouts have settled and the window has repainted what the step changed.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdint>
#include <memory>

#include "app/panels/breakdown_panel.h"
#include "app/platform/memory_preferences.h"
#include "app/theme/theme_switcher.h"
#include "bench_setup.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "repaint_watch.h"

// Lets a few event-loop turns run, so that shown panels have rebuilt, laid out and painted.
inline void settleBreakdownPanels() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The program's services on in-memory preferences, themed in `character`'s colours; a benchmark's
// fixture derives from it and then puts on its build.
struct BreakdownBenchProgram {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();

    explicit BreakdownBenchProgram(const char* character) {
        setUpLikeTheProgram(preferences);
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter(character)->order);
    }
};

// One slider step: the setter, then the panel's queued rebuild, the layouts it asked for and the
// window's repaint of what changed, as its next frame would paint it.
inline void stepLevelSlider(BreakdownPanel& panel, std::int64_t level) {
    const int before = panel.rebuilds();
    program::state().setLevel(level);
    while (panel.rebuilds() == before) QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Times one level slider step a repetition on `panel`, 80 and 90 in turn so that the totals
// change, and fails the run if a step laid the panel out anew instead of updating it in place or
// left a label it changed unpainted. The counter is the number of labels a step changed.
inline void timeLevelSliderSteps(benchmark::State& state, BreakdownPanel& panel) {
    const int layouts = panel.structureBuilds();
    RepaintWatch watch;
    bool repainted = true;
    for (auto _ : state) {
        // From the build's level, as each repetition runs this anew.
        repainted = watch.timeStep(state, &panel, [&] {
            stepLevelSlider(panel, program::state().level() == 80 ? 90 : 80);
        }) && repainted;
    }
    state.counters["changed labels"] = watch.lastChanged();
    settleBreakdownPanels();
    if (panel.structureBuilds() != layouts) state.SkipWithError("the panel was laid out anew");
    if (!repainted) state.SkipWithError("a label the step changed was not repainted");
}

// Registers a slider-step benchmark the way timeLevelSliderSteps wants it: one step a
// repetition, 300 of them, in wall-clock milliseconds, reporting only the aggregates.
inline void asLevelSliderSteps(benchmark::internal::Benchmark* registered) {
    registered->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(300)
        ->ReportAggregatesOnly(true);
}
