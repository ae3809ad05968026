// Character switches on the options panel, offscreen, and what they leave behind: the panel
// stands 420 wide, dressed with the program's style, font and theme, and each switch is the
// drawer's (side_panel::switchCharacter with its theme switch) to the next character of the
// drawer's list that can become current, the custom character included, in turn. After each
// switch everything it posted is delivered until nothing is left: the panel's and the Character
// tile's coalesced rebuilds, the layouts they asked for, the deferred deletions of the replaced
// pool-chip blocks and the repaint.
//
// One run is 1,000 switches after one untimed warm-up round over every character, so that each
// kind of block, theme and cached picture has been made once. The time column is the mean per
// switch. The counters carry the widgets of the application and the QObjects under the panel, the
// resident set (VmRSS) and the bytes malloc holds, before and after the 1,000 switches, and their
// growth. Budget: 0 widgets and less than 1 MB of resident memory.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include "bench_setup.h"
#include "memory_use.h"

#include <QApplication>
#include <QFile>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/panels/buff_panel.h"
#include "app/panels/character_buff.h"
#include "app/platform/memory_preferences.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSwitches = 1000;

struct Snapshot {
    double widgets;
    double qobjects;
    double rssKiB;
    double heapKiB;
};

// The options panel as the program shows it, and the characters the drawer can switch to.
struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<BuffPanel> panel;
    std::vector<std::string> ids;

    Fixture() {
        setUpLikeTheProgram(preferences);
        theme::ThemeSwitcher::instance().setCollection(
            CharacterManager::getCharacterThemeCollection());
        ids = drawerCharacterIds();
        panel = std::make_unique<BuffPanel>();
        panel->resize(420, 1400);
        panel->show();
        settle();
    }

    // Everything posted, deferred deletions included, until a round finds nothing left.
    static void settle() { settlePostedEvents(); }

    // One switch as the drawer makes it, delivered until settled.
    void switchTo(const std::string& id) {
        side_panel::switchCharacter(id, program::state(), variables, [](std::int64_t order) {
            theme::ThemeSwitcher::instance().setTheme(order);
        });
        settle();
    }

    Snapshot snapshot() const {
        return {double(QApplication::allWidgets().size()),
                double(panel->findChildren<QObject*>().size() + 1), residentKiB(), heapInUseKiB()};
    }
};

std::unique_ptr<Fixture> made;

Fixture& fixture() {
    if (!made) made = std::make_unique<Fixture>();
    return *made;
}

void BM_OptionsPanelCharacterSwitches(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.ids.size() < 2) {
        state.SkipWithError("the drawer offers fewer than two characters");
        return;
    }
    for (const std::string& id : f.ids) f.switchTo(id);
    f.switchTo(f.ids.front());
    const Snapshot before = f.snapshot();
    CharacterBuff* tile = f.panel->characterBuffs();
    std::size_t next = 1;
    for (auto _ : state) {
        const std::string& id = f.ids[next];
        next = (next + 1) % f.ids.size();
        const Clock::time_point start = Clock::now();
        f.switchTo(id);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (program::state().currentCharacter() != id) {
            state.SkipWithError(("the switch to " + id + " did not happen").c_str());
            return;
        }
    }
    // Back on the character the first snapshot was taken on, with the same blocks shown.
    f.switchTo(f.ids.front());
    const Snapshot after = f.snapshot();
    state.counters["characters"] = double(f.ids.size());
    state.counters["tile_rebuilds"] = tile->rebuildCount();
    state.counters["widgets_before"] = before.widgets;
    state.counters["widgets_after"] = after.widgets;
    state.counters["widgets_growth"] = after.widgets - before.widgets;
    state.counters["qobjects_growth"] = after.qobjects - before.qobjects;
    state.counters["rss_before_kib"] = before.rssKiB;
    state.counters["rss_after_kib"] = after.rssKiB;
    state.counters["rss_growth_kib"] = after.rssKiB - before.rssKiB;
    state.counters["heap_growth_kib"] = after.heapKiB - before.heapKiB;
}
BENCHMARK(BM_OptionsPanelCharacterSwitches)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSwitches);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { made.reset(); });
}
