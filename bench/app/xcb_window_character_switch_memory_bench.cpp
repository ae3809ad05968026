// Resident memory over 1,000 character switches of the whole window on a real X display (xcb),
// where the window has a native X window, a shared-memory backing store and the platform's font
// and cursor handling, which the offscreen platform leaves out.
//
// The application root stands at 1400 x 900 with every panel, dressed with the program's style,
// font and theme. BM_XcbWholeWindowCharacterSwitches switches as the drawer does
// (side_panel::switchCharacter with its theme switch, without the theme's glide) to the next
// character of the drawer's list that can become current, the custom character included, in
// turn; BM_XcbDrawerCharacterClicks opens the drawer and clicks its entries with the mouse, the
// theme gliding as it does for the player, so the drawer's list is built anew on every click.
// After each switch or click everything it posted is delivered until nothing is left, and the X
// server has been answered.
//
// Each run makes one untimed round over every character first, so that each character's panels,
// theme and pictures have been made once, then 1,000 switches (or clicks). The counters carry
// the resident set (VmRSS) and the bytes malloc holds after the warm-up, after 500 and after
// 1,000, the growth over the second 500 (the figure to read: what keeps growing once the window
// has seen everything) and the widgets alive. The time column is the mean per switch.
// Budget: resident growth over the second 500 whole-window switches <= 2 MB.
//
// Needs an X display: run it under a virtual one, for example
//   Xvfb :57 -screen 0 1920x1200x24 & DISPLAY=:57
//   build/bench/app/xcb_window_character_switch_memory_bench
// Without a display it says so and exits successfully without running anything.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "memory_use.h"

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "app/pages/main_frame.h"
#include "app/panels/side_panel.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/resource_asset_store.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/drag_scrolling.h"
#include "app/widgets/drawer.h"
#include "app/widgets/list_tile.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSwitches = 1000;
// The theme's glide on a drawer click, as the program runs it.
constexpr int kGlideMs = 200;

struct Reading {
    double rssKiB;
    double heapKiB;
    double widgets;
};

Reading read() {
    return {residentKiB(), heapInUseKiB(), double(QApplication::allWidgets().size())};
}

// The window as the program shows it, and the characters the drawer can switch to.
struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<AppRoot> root;
    std::vector<std::string> ids;
    // Whether the X server showed the window; a window never shown is never painted.
    bool exposed = false;

    Fixture() {
        setUpLikeTheProgram(preferences);
        installEventLoopTaskPoster();
        installDragScrollingEverywhere();
        ids = drawerCharacterIds();
        root = std::make_unique<AppRoot>();
        root->resize(1400, 900);
        root->show();
        exposed = QTest::qWaitForWindowExposed(root.get());
        settle();
    }

    // Everything posted, deferred deletions and the X server's replies included, until a
    // round finds nothing left.
    static void settle() {
        settlePostedEvents();
        QApplication::sync();
        QCoreApplication::processEvents();
    }

    // One switch as the drawer makes it, without the glide, delivered until settled.
    void switchTo(const std::string& id) {
        side_panel::switchCharacter(id, program::state(), variables, [](std::int64_t order) {
            theme::ThemeSwitcher::instance().setTheme(order);
        });
        settle();
    }

    // The drawer's entry for `id` clicked with the mouse once scrolled into view, and the
    // theme's glide waited out; false when the drawer has no such entry.
    bool click(const std::string& id) {
        DrawerHost* drawer = root->mainFrame()->drawer();
        if (!drawer->isOpen()) {
            drawer->open(false);
            settle();
        }
        auto* panel = drawer->findChild<SidePanel*>();
        ListTile* tile = panel ? panel->characterEntry(id) : nullptr;
        if (!tile || !tile->isEnabled()) return false;
        if (auto* scroll = panel->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(tile);
        settle();
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kGlideMs + 50);
        while (Clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        settle();
        return true;
    }
};

std::unique_ptr<Fixture> made;

Fixture& fixture() {
    if (!made) made = std::make_unique<Fixture>();
    return *made;
}

void report(benchmark::State& state, const Reading& warm, const Reading& half, const Reading& end) {
    state.counters["rss_warm_kib"] = warm.rssKiB;
    state.counters["rss_500_kib"] = half.rssKiB;
    state.counters["rss_1000_kib"] = end.rssKiB;
    state.counters["rss_growth_first_500_kib"] = half.rssKiB - warm.rssKiB;
    state.counters["rss_growth_second_500_kib"] = end.rssKiB - half.rssKiB;
    state.counters["heap_growth_first_500_kib"] = half.heapKiB - warm.heapKiB;
    state.counters["heap_growth_second_500_kib"] = end.heapKiB - half.heapKiB;
    state.counters["widgets_warm"] = warm.widgets;
    state.counters["widgets_1000"] = end.widgets;
}

// Walks the offered characters round by round with `step` (which says whether it could make the
// switch), timing each, and reports memory after the warm-up round, halfway and at the end.
void measureSwitches(benchmark::State& state, int glideMs,
                     const std::function<bool(Fixture&, const std::string&)>& step) {
    Fixture& f = fixture();
    theme::ThemeSwitcher::instance().setAnimationDuration(glideMs);
    if (!f.exposed) {
        state.SkipWithError("the X server did not show the window");
        return;
    }
    if (f.ids.size() < 2) {
        state.SkipWithError("the drawer offers fewer than two characters");
        return;
    }
    for (const std::string& id : f.ids) {
        if (!step(f, id)) {
            state.SkipWithError(("no way to switch to " + id).c_str());
            return;
        }
    }
    step(f, f.ids.front());
    const Reading warm = read();
    Reading half = warm;
    std::size_t next = 1;
    int done = 0;
    for (auto _ : state) {
        const std::string& id = f.ids[next];
        next = (next + 1) % f.ids.size();
        const Clock::time_point start = Clock::now();
        step(f, id);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (program::state().currentCharacter() != id) {
            state.SkipWithError(("the switch to " + id + " did not happen").c_str());
            return;
        }
        if (++done == kSwitches / 2) half = read();
    }
    report(state, warm, half, read());
}

void BM_XcbWholeWindowCharacterSwitches(benchmark::State& state) {
    measureSwitches(state, 0, [](Fixture& f, const std::string& id) {
        f.switchTo(id);
        return true;
    });
}
BENCHMARK(BM_XcbWholeWindowCharacterSwitches)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSwitches);

void BM_XcbDrawerCharacterClicks(benchmark::State& state) {
    measureSwitches(state, kGlideMs, [](Fixture& f, const std::string& id) { return f.click(id); });
}
BENCHMARK(BM_XcbDrawerCharacterClicks)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSwitches);

}  // namespace

int main(int argc, char** argv) {
    const char* skipped =
        "xcb_window_character_switch_memory_bench: skipped, no X display "
        "(run it with DISPLAY set, for example on Xvfb)\n";
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs(skipped, stderr);
        return 0;
    }
    // Falls back to offscreen when the display cannot be reached, to tell it and skip.
    return runAppBenchmarks(
        argc, argv, [] { made.reset(); }, "xcb;offscreen",
        [skipped] {
            if (QGuiApplication::platformName() == QLatin1String("xcb")) return true;
            std::fputs(skipped, stderr);
            return false;
        });
}
