// A character switch on the main frame, offscreen, until every panel on screen is repainted: the
// application root at 1400 x 900 with every panel, dressed with the program's style, font and
// theme, and each switch is the drawer's (side_panel::switchCharacter with its theme switch) to
// the next character of the drawer's list that can become current, the custom character
// included, in turn; characters whose colours equal those of the one before them are skipped,
// since a switch that keeps the colours rightly leaves unchanged panels unpainted. After the switch
// everything it posted is delivered until nothing is left: the theme's new palette, the panels'
// coalesced rebuilds, the layouts they asked for, deferred deletions and the window's repaint into
// the (offscreen) backing store. A switch whose delivery left a panel on screen unpainted stops the
// run with an error.
//
// One run is 200 timed switches after one untimed round over every character, so that each
// character's panels, theme and pictures have been made once. The time column is the mean per
// switch; the counters carry the median (the figure to read), the spread, the panels watched
// and the paint events per switch. Budget: median <= 50 ms.
#include <benchmark/benchmark.h>

#include "bench_setup.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "app/pages/main_frame.h"
#include "app/platform/memory_preferences.h"
#include "app/startup_loads.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_wide_filter.h"
#include "app/widgets/drag_scrolling.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSwitches = 200;

// The panels of the main frame's grid; those the window shows at its size are watched.
constexpr std::array kGridSlots{MainFrameSlot::characterBasic, MainFrameSlot::weaponPanel,
                                MainFrameSlot::artifactPanel,  MainFrameSlot::attributePanel,
                                MainFrameSlot::skillDamage,    MainFrameSlot::footer};

// Notes which watched panels received a paint event, for themselves or any widget inside them,
// and counts every delivered event.
class PaintWatcher : public QObject {
  public:
    std::vector<QWidget*> panels;
    std::vector<bool> painted;
    long long delivered = 0;
    long long paints = 0;

    void reset() { std::fill(painted.begin(), painted.end(), false); }
    bool allPainted() const {
        return std::all_of(painted.begin(), painted.end(), [](bool p) { return p; });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        ++delivered;
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        ++paints;
        for (auto* widget = static_cast<QWidget*>(watched); widget;
             widget = widget->parentWidget()) {
            const auto at = std::find(panels.begin(), panels.end(), widget);
            if (at != panels.end()) {
                painted[std::size_t(at - panels.begin())] = true;
                break;
            }
        }
        return false;
    }
};

struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    PaintWatcher watcher;
    std::unique_ptr<AppRoot> root;
    std::vector<std::string> ids;

    Fixture() {
        setUpLikeTheProgram(preferences);
        installEventLoopTaskPoster();
        installDragScrollingEverywhere();
        const std::vector<std::string> offered = drawerCharacterIds();
        // Each switch changes the colours, as only a new palette repaints every panel: a
        // character whose theme looks like the one before is left out of the round.
        const ThemeCollection themes = CharacterManager::getCharacterThemeCollection();
        const auto paletteOf = [&themes](const std::string& id) {
            return theme::paletteFor(themes.get(CharacterManager::getCharacter(id)->order));
        };
        for (const std::string& id : offered) {
            if (ids.empty() || paletteOf(id) != paletteOf(ids.back())) ids.push_back(id);
        }
        while (ids.size() > 1 && paletteOf(ids.back()) == paletteOf(ids.front())) ids.pop_back();

        root = std::make_unique<AppRoot>();
        root->resize(1400, 900);
        root->show();
        AppWideFilters::install(&watcher);
        settle();
        for (MainFrameSlot slot : kGridSlots) {
            QWidget* panel = root->mainFrame()->panel(slot);
            if (panel && !panel->visibleRegion().isEmpty()) watcher.panels.push_back(panel);
        }
        watcher.painted.assign(watcher.panels.size(), false);
    }

    ~Fixture() { AppWideFilters::remove(&watcher); }

    // Everything posted, deferred deletions included, until a round delivers nothing.
    void settle() {
        for (int round = 0; round < 1000; ++round) {
            const long long before = watcher.delivered;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (watcher.delivered == before) return;
        }
    }

    // One switch as the drawer makes it, delivered until settled; false when a watched panel
    // was left unpainted.
    bool switchTo(const std::string& id) {
        watcher.reset();
        side_panel::switchCharacter(id, program::state(), variables, [](std::int64_t order) {
            theme::ThemeSwitcher::instance().setTheme(order);
        });
        settle();
        return watcher.allPainted();
    }
};

std::unique_ptr<Fixture> made;

Fixture& fixture() {
    if (!made) made = std::make_unique<Fixture>();
    return *made;
}

void BM_MainFrameCharacterSwitchUntilRepainted(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.ids.size() < 2) {
        state.SkipWithError("the drawer offers fewer than two characters");
        return;
    }
    if (f.watcher.panels.empty()) {
        state.SkipWithError("the window shows no panel of the main frame");
        return;
    }
    for (const std::string& id : f.ids) f.switchTo(id);
    f.switchTo(f.ids.front());
    std::vector<double> times;
    times.reserve(kSwitches);
    const long long paintsBefore = f.watcher.paints;
    std::size_t next = 1;
    for (auto _ : state) {
        const std::string& id = f.ids[next];
        next = (next + 1) % f.ids.size();
        const Clock::time_point start = Clock::now();
        const bool painted = f.switchTo(id);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
        if (program::state().currentCharacter() != id) {
            state.SkipWithError(("the switch to " + id + " did not happen").c_str());
            return;
        }
        if (!painted) {
            state.SkipWithError(("a panel was not repainted after the switch to " + id).c_str());
            return;
        }
    }
    const auto switches = double(times.size());
    state.counters["median_ms"] = quantile(times, 0.5);
    state.counters["min_ms"] = *std::min_element(times.begin(), times.end());
    state.counters["p90_ms"] = quantile(times, 0.9);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
    state.counters["characters"] = double(f.ids.size());
    state.counters["panels_watched"] = double(f.watcher.panels.size());
    state.counters["paints_per_switch"] = double(f.watcher.paints - paintsBefore) / switches;
}
BENCHMARK(BM_MainFrameCharacterSwitchUntilRepainted)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSwitches);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { made.reset(); });
}
