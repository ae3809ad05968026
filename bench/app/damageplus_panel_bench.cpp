// The Damageplus panel after one level-slider step, offscreen: from the setter (which runs the
// calculation pass) until the panel has rebuilt on the next event-loop turn, its layouts have
// settled and it has repainted. The build is Raiden Shogun with buffs in every one of the
// fourteen sections; her Energy Recharge follows her level, so each step (80 and 90 in turn)
// changes values and starts bars gliding without a new layout. The median is the figure to read.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "core/program.h"

#include <QApplication>
#include <memory>

#include "app/app_root.h"
#include "app/panels/breakdown_panel.h"
#include "app/platform/memory_preferences.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

constexpr char kRaiden[] = "10000052";

struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<BreakdownPanel> panel;

    Fixture() {
        setUpLikeTheProgram(preferences);
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter(kRaiden)->order);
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
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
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
    std::int64_t level = 80;
    const int layouts = panel.structureBuilds();
    for (auto _ : state) {
        level = level == 80 ? 90 : 80;
        const int before = panel.rebuilds();
        program::state().setLevel(level);
        while (panel.rebuilds() == before) QCoreApplication::sendPostedEvents();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        panel.repaint();
    }
    Fixture::settle();
    if (panel.structureBuilds() != layouts) state.SkipWithError("the panel was laid out anew");
}
BENCHMARK(BM_DamageplusPanelSliderStep)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { fixture().panel.reset(); });
}
