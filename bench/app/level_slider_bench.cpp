// A slider step on the main frame with every panel shown, offscreen: the application root (the
// main frame with the character basics, weapon, artifact, attribute and options, skill damage and
// footer panels) at 1400 x 900, dressed with the program's style, font and theme, the default
// build. Each step moves the level slider of the character basics panel the way a user's step
// does (the slider's value changes; the panel stores the stop through the build's setter, which
// runs the calculation pass and notifies), then delivers everything the step posted until
// nothing is left: the panels' coalesced rebuilds, the layouts they asked for and the window's
// repaint into the (offscreen) backing store. Bars start gliding on every step; their animation
// frames come later on the frame timer and are not part of the step.
//
// One run is 1,000 timed steps (after a few untimed warm-up steps). The time column is the mean
// per step; the counters carry the median (the figure to read), the spread, the medians of the
// step's three parts (setter, rebuilds with layouts, paint), and the growth over the 1,000 steps of
// the resident set (VmRSS), of the bytes malloc holds for the program, of the QObjects under the
// root and of all widgets. Budget (docs: design "Performance budgets"): median <= 16 ms, no growth.
//
//   BM_MainFrameLevelSliderStep  80 and 90 in turn: every value of every panel changes, nothing
//                                is laid out anew.
//   BM_MainFrameLevelSliderWalk  the stops 1, 10, 20, ... 90 and back down, one stop per step:
//                                also crosses the ascension levels.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include "bench_setup.h"
#include "core/program.h"
#include "memory_use.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "app/l10n/localization.h"
#include "app/pages/main_frame.h"
#include "app/panels/buff_panel.h"
#include "app/panels/character_basic.h"
#include "app/panels/skill_damage.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/preferences.h"
#include "app/platform/resource_asset_store.h"
#include "app/startup_loads.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_wide_filter.h"
#include "app/widgets/drag_scrolling.h"
#include "app/widgets/editor_slider.h"
#include "core/characters/character_manager.h"
#include "core/state/global_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSteps = 1000;
constexpr int kWarmUpSteps = 20;
// Stops of the level slider (1..90 in 9 divisions): stop 8 stores 80, stop 9 stores 90.
constexpr int kStop80 = 8;
constexpr int kStop90 = 9;
// Handle positions per stop of an editor slider (editor_slider.cpp).
constexpr int kPositionsPerStop = 100;

// Counts every event delivered in the application, and the paint events among them.
class EventCounter : public QObject {
  public:
    long long delivered = 0;
    long long paints = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        ++delivered;
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Snapshot {
    double rssKiB;
    double heapKiB;
    double qobjects;
    double widgets;
};

// The root as the program shows it, after its first painted frame.
struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    EventCounter counter;
    std::unique_ptr<AppRoot> root;
    CharacterBasic* basic = nullptr;
    SkillDamagePanel* skillDamage = nullptr;
    BuffPanel* options = nullptr;

    Fixture() {
        setUpLikeTheProgram(preferences);
        // As the program does: background catalog work on the event loop, and the application-
        // wide filter that lets empty space be dragged.
        installEventLoopTaskPoster();
        installDragScrollingEverywhere();
        // The root sets the theme collection and restores the theme (the first, with empty
        // preferences).

        root = std::make_unique<AppRoot>();
        root->resize(1400, 900);
        root->show();
        AppWideFilters::install(&counter);
        settleCompletely();

        MainFrame* frame = root->mainFrame();
        basic = qobject_cast<CharacterBasic*>(frame->panel(MainFrameSlot::characterBasic));
        skillDamage = qobject_cast<SkillDamagePanel*>(frame->panel(MainFrameSlot::skillDamage));
        options = root->findChild<BuffPanel*>();
    }

    ~Fixture() { AppWideFilters::remove(&counter); }

    // Sends the posted events of `type` (all but deferred deletions for QEvent::None) until a
    // round delivers none: what a step posts, and what those events post in turn.
    void deliverPosted(QEvent::Type type) {
        for (int round = 0; round < 1000; ++round) {
            const long long before = counter.delivered;
            QCoreApplication::sendPostedEvents(nullptr, type);
            if (counter.delivered == before) return;
        }
    }

    // Everything that is pending, also deferred deletions, timers that are due and the start-up
    // turns (the first paint, the options panel's restore hook).
    void settleCompletely() {
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            deliverPosted(QEvent::None);
        }
    }

    // The stop nearest the handle: a stored value below its stop (80 of 80.1) rests the handle
    // just before it.
    int levelStop() const {
        return int(std::lround(double(basic->slider(0)->value()) / kPositionsPerStop));
    }

    Snapshot snapshot() const {
        return {residentKiB(), heapInUseKiB(), double(root->findChildren<QObject*>().size() + 1),
                double(QApplication::allWidgets().size())};
    }

    struct StepTimes {
        double setter, rebuild, paint;  // seconds
        long long events, paints;
    };

    // One user step of the level slider to `stop`, timed in its three parts: the slider's value
    // change (the panel's setter call with the calculation pass and the notifications), the
    // panels' queued rebuilds with the layouts they asked for, then what remains posted (the
    // window's update request with its paint, at low priority in Qt's queue too, and deferred
    // deletions).
    StepTimes step(int stop) {
        const long long events = counter.delivered;
        const long long paints = counter.paints;
        const Clock::time_point t0 = Clock::now();
        basic->slider(0)->setValue(stop * kPositionsPerStop);
        const Clock::time_point t1 = Clock::now();
        bool more = true;
        while (more) {
            const long long before = counter.delivered;
            deliverPosted(QEvent::MetaCall);
            deliverPosted(QEvent::LayoutRequest);
            more = counter.delivered != before;
        }
        const Clock::time_point t2 = Clock::now();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deliverPosted(QEvent::None);
        const Clock::time_point t3 = Clock::now();
        using Seconds = std::chrono::duration<double>;
        return {Seconds(t1 - t0).count(), Seconds(t2 - t1).count(), Seconds(t3 - t2).count(),
                counter.delivered - events, counter.paints - paints};
    }

    // Whether every panel shows the level of the build after a step: the character basics row
    // text, one rebuild of the skill damage panel and of the options panel each.
    std::optional<std::string> checkStep(int skillRebuilds, int optionsRebuilds) const {
        const QString expected = QStringLiteral("Lv: ") + QString::number(program::state().level());
        if (basic->rowLabel(0)->text() != expected) {
            return "the character basics panel shows \"" +
                   basic->rowLabel(0)->text().toStdString() + "\", not \"" +
                   expected.toStdString() + "\"";
        }
        if (skillDamage->rebuilds() != skillRebuilds + 1) {
            return "the skill damage panel rebuilt " +
                   std::to_string(skillDamage->rebuilds() - skillRebuilds) + " times";
        }
        if (options && options->rebuildCount() != optionsRebuilds + 1) {
            return "the options panel rebuilt " +
                   std::to_string(options->rebuildCount() - optionsRebuilds) + " times";
        }
        if (skillDamage->rebuildPending()) return "a skill damage rebuild is still pending";
        return std::nullopt;
    }
};

std::unique_ptr<Fixture> made;

Fixture& fixture() {
    if (!made) made = std::make_unique<Fixture>();
    return *made;
}

// Runs kSteps timed steps; `nextStop` gives the stop of step i from the current one.
template <typename NextStop>
void runSteps(benchmark::State& state, NextStop nextStop) {
    Fixture& f = fixture();
    if (!f.basic || !f.skillDamage) {
        state.SkipWithError("the main frame lacks the character basics or skill damage panel");
        return;
    }
    // The step times are kept in memory that is taken before the first snapshot.
    std::vector<double> total, setter, rebuild, paint;
    total.reserve(kSteps);
    setter.reserve(kSteps);
    rebuild.reserve(kSteps);
    paint.reserve(kSteps);
    long long events = 0, paints = 0;

    for (int i = 0; i < kWarmUpSteps; ++i) f.step(nextStop(i, f.levelStop()));
    f.settleCompletely();
    const Snapshot before = f.snapshot();
    Snapshot middle{};
    const int layouts = f.skillDamage->structureBuilds();
    int i = 0;
    for (auto _ : state) {
        const int skillRebuilds = f.skillDamage->rebuilds();
        const int optionsRebuilds = f.options ? f.options->rebuildCount() : 0;
        const Fixture::StepTimes t = f.step(nextStop(i, f.levelStop()));
        const double seconds = t.setter + t.rebuild + t.paint;
        state.SetIterationTime(seconds);
        total.push_back(seconds * 1e3);
        setter.push_back(t.setter * 1e3);
        rebuild.push_back(t.rebuild * 1e3);
        paint.push_back(t.paint * 1e3);
        events += t.events;
        paints += t.paints;
        if (auto problem = f.checkStep(skillRebuilds, optionsRebuilds)) {
            state.SkipWithError(("step " + std::to_string(i) + ": " + *problem).c_str());
            break;
        }
        if (++i == kSteps / 2) {
            f.settleCompletely();
            middle = f.snapshot();
        }
    }
    if (total.empty()) return;
    f.settleCompletely();
    const Snapshot after = f.snapshot();

    const auto steps = double(total.size());
    state.counters["median_ms"] = quantile(total, 0.5);
    state.counters["mean_ms"] = std::accumulate(total.begin(), total.end(), 0.0) / steps;
    state.counters["min_ms"] = *std::min_element(total.begin(), total.end());
    state.counters["p90_ms"] = quantile(total, 0.9);
    state.counters["max_ms"] = *std::max_element(total.begin(), total.end());
    state.counters["setter_median_ms"] = quantile(setter, 0.5);
    state.counters["rebuild_median_ms"] = quantile(rebuild, 0.5);
    state.counters["paint_median_ms"] = quantile(paint, 0.5);
    state.counters["events_per_step"] = double(events) / steps;
    state.counters["paints_per_step"] = double(paints) / steps;
    state.counters["relayouts"] = f.skillDamage->structureBuilds() - layouts;
    state.counters["rss_growth_kib"] = after.rssKiB - before.rssKiB;
    state.counters["rss_growth_2nd_half_kib"] = after.rssKiB - middle.rssKiB;
    state.counters["heap_growth_kib"] = after.heapKiB - before.heapKiB;
    state.counters["heap_growth_2nd_half_kib"] = after.heapKiB - middle.heapKiB;
    state.counters["qobjects_growth"] = after.qobjects - before.qobjects;
    state.counters["widgets_growth"] = after.widgets - before.widgets;
    state.counters["qobjects"] = after.qobjects;
    state.counters["rss_MiB"] = after.rssKiB / 1024.0;
    state.counters["heap_MiB"] = after.heapKiB / 1024.0;
}

void BM_MainFrameLevelSliderStep(benchmark::State& state) {
    runSteps(state, [](int, int current) { return current == kStop90 ? kStop80 : kStop90; });
}
BENCHMARK(BM_MainFrameLevelSliderStep)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSteps);

void BM_MainFrameLevelSliderWalk(benchmark::State& state) {
    // 0, 1, ... 9, 8, ... 0, 1, ...: one stop per step, every step a change.
    runSteps(state, [](int, int current) {
        static int direction = 1;
        if (current + direction < 0 || current + direction > kStop90) direction = -direction;
        return current + direction;
    });
}
BENCHMARK(BM_MainFrameLevelSliderWalk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSteps);

}  // namespace

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { made.reset(); });
}
