// The skill damage panel after one slider step, offscreen: from the setter (which runs the
// calculation pass) until the panel has rebuilt on the next event-loop turn and its layouts have
// settled. Each benchmark is named after its character and build: Ganyu with the default build,
// Raiden Shogun with 60 Resolve stacks, Tartaglia (29 damage rows) with his default build, and
// Lyney with his sixth constellation and the Ovation bonus on (27 damage rows, most with a
// Vaporize variant). The panel stands at its size in a 1400 x 900 window, dressed with the
// program's style, font and theme. Each repetition is one step of the level slider (80 and 90 in
// turn), so every value of every row changes and every bar starts gliding; the median is the
// figure to read. The first benchmark of each character includes the window's repaint of what the
// step changed, as its next frame paints it, and fails if a row's label that changed was left
// unpainted; the second stops once the layouts have settled.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "core/program.h"
#include "repaint_watch.h"

#include <QApplication>
#include <memory>
#include <string>
#include <utility>

#include "app/app_root.h"
#include "app/l10n/localization.h"
#include "app/panels/skill_damage.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/preferences.h"
#include "app/platform/resource_asset_store.h"
#include "app/startup_loads.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

constexpr char kGanyu[] = "10000037";

// A character and the build it is timed with.
struct Subject {
    const char* name;
    const char* id;
    void (*dress)();
};
const Subject kSubjects[] = {
    {"ganyu", kGanyu, [] {}},
    {"raiden_60_stacks", "10000052", [] { variables.raidenresolvestack = 60; }},
    {"tartaglia", "10000033", [] {}},
    {"lyney_c6_ovation", "10000084",
     [] {
         variables.lyneyc6On = true;
         variables.lyneyconclusiveovationOn = true;
     }},
};

// The panel as the program shows it, after a first pass.
struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<SkillDamagePanel> panel;

    Fixture() {
        setUpLikeTheProgram(preferences);
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter(kGanyu)->order);

        panel = std::make_unique<SkillDamagePanel>();
        panel->resize(350, 800);
        panel->show();
        variables.currentcharacter = kGanyu;
        program::state().setCurrentCharacter(kGanyu);
        settle();
    }

    // Shows `subject`'s cards; the switch builds the panel's structure anew, before any timing.
    void use(const Subject& subject) {
        if (shown == subject.name) return;
        shown = subject.name;
        variables.currentcharacter = subject.id;
        subject.dress();
        program::state().setCurrentCharacter(subject.id);
        settle();
    }

    std::string shown = "ganyu";

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // One slider step from the build's level to the other of 80 and 90 (each repetition starts
    // anew): the setter, then the panel's queued rebuild and the layouts it asked for; with
    // `repaint`, the window's repaint of what changed into its backing store, as its next frame
    // would do it.
    void step(bool repaint) {
        const std::int64_t level = program::state().level() == 80 ? 90 : 80;
        const int before = panel->rebuilds();
        program::state().setLevel(level);
        while (panel->rebuilds() == before) QCoreApplication::sendPostedEvents();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        if (repaint) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Setter to the panel rebuilt, laid out and repainted on the (offscreen) screen.
void sliderStep(benchmark::State& state, const Subject& subject) {
    Fixture& f = fixture();
    f.use(subject);
    const int layouts = f.panel->structureBuilds();
    RepaintWatch watch;
    bool repainted = true;
    for (auto _ : state) {
        repainted = watch.timeStep(state, f.panel.get(), [&] { f.step(true); }) && repainted;
    }
    if (f.panel->structureBuilds() != layouts) state.SkipWithError("the panel was laid out anew");
    if (!repainted) state.SkipWithError("a label the step changed was not repainted");
    state.counters["rows"] = double(f.panel->rowWidgets().size());
}

// The same without the repaint: setter, pass, model, widgets updated in place, layouts.
void sliderStepWithoutPaint(benchmark::State& state, const Subject& subject) {
    Fixture& f = fixture();
    f.use(subject);
    for (auto _ : state) f.step(false);
    Fixture::settle();
}

void registerAll() {
    for (const Subject& subject : kSubjects) {
        for (auto [name, run] :
             {std::pair{"BM_SkillDamageSliderStep/", &sliderStep},
              {"BM_SkillDamageSliderStepWithoutPaint/", &sliderStepWithoutPaint}}) {
            benchmark::RegisterBenchmark((std::string(name) + subject.name).c_str(), run, subject)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(300)
                ->ReportAggregatesOnly(true);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    return runAppBenchmarks(argc, argv, [] { fixture().panel.reset(); });
}
