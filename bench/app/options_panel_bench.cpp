// The options panel after one chip tap, offscreen: from the click on the Engulfing Lightning
// block's "Timeless Dream-Eternal Stove2" toggle (which runs the buff update and the calculation
// pass) until the panel has rebuilt on the next event-loop turn, its layouts have settled and the
// window has repainted what changed (its pending update, as the next frame paints it). The panel
// stands 420 wide, dressed with the program's style, font and theme, with that weapon at
// refinement 5. Each repetition is one tap, switching the chip on and off in turn; the median is
// the figure to read, and a run fails if a tap left its chip unpainted. The first benchmark
// includes the repaint, the second stops once the layouts have settled. The third and fourth tap
// "2 Pyro" in the opened Usual Buffs tile the same way, painted and not. The last one taps
// Nahida's "Illusory Heart" in the Character tile instead, with her current, until both the tile
// and the panel have rebuilt and the window has repainted what changed.
#include <benchmark/benchmark.h>

#include "bench_setup.h"

#include <QAbstractButton>
#include <QApplication>
#include <memory>
#include <stdexcept>

#include "app/panels/buff_panel.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/character_buff.h"
#include "app/panels/usual_buff.h"
#include "app/platform/memory_preferences.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/expansion_tile.h"
#include "core/characters/character_manager.h"
#include "core/components/editor/editor_models.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

constexpr char kGanyu[] = "10000037";
constexpr char kEngulfingLightning[] = "13509";
constexpr char kNahida[] = "10000073";

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// The panel as the program shows it, with the weapon chosen and a first pass made.
struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<BuffPanel> panel;
    QAbstractButton* toggle = nullptr;
    QAbstractButton* pyro = nullptr;

    Fixture() {
        setUpLikeTheProgram(preferences);
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter(kGanyu)->order);

        GlobalState& state = program::state();
        variables.currentcharacter = kGanyu;
        state.setCurrentCharacter(kGanyu);
        state.setWeaponRef(5);
        editor::chooseWeapon(state, variables, kEngulfingLightning);

        panel = std::make_unique<BuffPanel>();
        panel->resize(420, 1400);
        panel->show();
        settle();
        toggle = findToggle();
        pyro = findPyro();
    }

    // "2 Pyro": the first chip of the Usual Buffs tile, opened as a player would.
    QAbstractButton* findPyro() const {
        panel->usualBuffs()->tile()->setExpanded(true, false);
        settle();
        for (buff_panel_widgets::ControlWidget* control : panel->usualBuffs()->body()->controls()) {
            if (!control->chips().empty()) return control->chips().front();
        }
        throw std::runtime_error("the Usual Buffs tile shows no chip");
    }

    // The Stove2 chip: the second control of the weapon's block.
    QAbstractButton* findToggle() const {
        const auto blocks = panel->tile(buff_panel::PanelChild::weaponTile)
                                ->findChildren<buff_panel_widgets::BlockWidget*>();
        for (buff_panel_widgets::BlockWidget* block : blocks) {
            if (block->block().name == "engulfinglightning" && block->isVisible()) {
                return block->controls().at(1)->chips().at(0);
            }
        }
        throw std::runtime_error("the Engulfing Lightning block is not shown");
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // One tap: the click and its handler, then the panel's queued rebuild and the layouts it
    // asked for; with `repaint`, the window's repaint of what the tap changed, as its next frame
    // would do it. Returns whether that repaint reached the chip.
    bool tap(bool repaint) { return tapOn(toggle, repaint); }

    bool tapOn(QAbstractButton* chip, bool repaint) {
        PaintCounter chipPaints;
        chip->installEventFilter(&chipPaints);
        const int before = panel->rebuildCount();
        chip->click();
        while (panel->rebuildCount() == before) QCoreApplication::sendPostedEvents();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        if (repaint) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        chip->removeEventFilter(&chipPaints);
        return chipPaints.count > 0;
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_OptionsPanelWeaponToggleTap(benchmark::State& state) {
    Fixture& f = fixture();
    const bool initially = variables.engulfinglightning2On;
    bool painted = true;
    for (auto _ : state) painted = f.tap(true) && painted;
    if (!painted) state.SkipWithError("a tap left its chip unpainted");
    if (variables.engulfinglightning2On == initially && state.iterations() % 2 == 1) {
        state.SkipWithError("the tap did not reach the variable");
    }
}

void BM_OptionsPanelWeaponToggleTapWithoutPaint(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.tap(false);
    Fixture::settle();
}

void BM_OptionsPanelUsualBuffsPyroTap(benchmark::State& state) {
    Fixture& f = fixture();
    const bool initially = variables.pyro2On;
    bool painted = true;
    for (auto _ : state) painted = f.tapOn(f.pyro, true) && painted;
    if (!painted) state.SkipWithError("a tap left its chip unpainted");
    if (variables.pyro2On == initially && state.iterations() % 2 == 1) {
        state.SkipWithError("the tap did not reach the variable");
    }
}

// Nahida made current on the fixture's panel, and her "Illusory Heart" chip.
QAbstractButton* illusoryHeart(Fixture& f) {
    GlobalState& state = program::state();
    if (variables.currentcharacter != kNahida) {
        variables.currentcharacter = kNahida;
        state.setCurrentCharacter(kNahida);
        Fixture::settle();
    }
    for (buff_panel_widgets::BlockWidget* block : f.panel->characterBuffs()->shownBlockWidgets()) {
        if (block->block().name == "nahidaTalents") return block->controls().at(0)->chips().at(0);
    }
    throw std::runtime_error("Nahida's talent block is not shown");
}

void BM_CharacterTileNahidaIllusoryHeartTap(benchmark::State& state) {
    Fixture& f = fixture();
    QAbstractButton* chip = illusoryHeart(f);
    CharacterBuff* tile = f.panel->characterBuffs();
    const bool initially = variables.nahidaillusoryheartOn;
    PaintCounter paints;
    f.panel->window()->installEventFilter(&paints);
    for (const auto& child : f.panel->findChildren<QWidget*>()) child->installEventFilter(&paints);
    for (auto _ : state) {
        const int tileBefore = tile->rebuildCount();
        const int panelBefore = f.panel->rebuildCount();
        chip->click();
        while (tile->rebuildCount() == tileBefore || f.panel->rebuildCount() == panelBefore) {
            QCoreApplication::sendPostedEvents();
        }
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        // The window's own repaint of what the tap changed, as its next frame would do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    if (variables.nahidaillusoryheartOn == initially && state.iterations() % 2 == 1) {
        state.SkipWithError("the tap did not reach the variable");
    }
    if (paints.count == 0) state.SkipWithError("the tap repainted nothing");
}

void BM_OptionsPanelUsualBuffsPyroTapWithoutPaint(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.tapOn(f.pyro, false);
    Fixture::settle();
}

BENCHMARK(BM_OptionsPanelWeaponToggleTap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OptionsPanelWeaponToggleTapWithoutPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OptionsPanelUsualBuffsPyroTap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OptionsPanelUsualBuffsPyroTapWithoutPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_CharacterTileNahidaIllusoryHeartTap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { fixture().panel.reset(); });
}
