// Start-up to the first painted frame, in-process and offscreen: the same steps the program runs
// (binding, translations, the three catalogs, the root) until the window has been painted.
// Each repetition is one start from empty catalogs; the first one is the cold start. The peak
// resident memory (VmHWM) is reported after the starts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/l10n/localization.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/preferences.h"
#include "app/startup.h"
#include "bench_setup.h"
#include "core/characters/character_manager.h"
#include "core/state/buff.h"
#include "core/weapons/weapon_manager.h"

namespace {

// Peak resident set size of this process in MiB, from /proc/self/status.
double peakResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}

// Lets queued work (the weapon records read in the background, deferred deletions) finish.
void drainEvents() {
    for (int i = 0; i < 200 && QCoreApplication::instance(); ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void forgetEverything() {
    CharacterManager::resetForTests();
    WeaponManager::resetForTests();
    BuffPool::resetForTests();
    l10n::Localization::instance().resetForTests();
}

void BM_StartupToFirstPaintedFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();

        std::unique_ptr<QWidget> window = startApplication(QSize(1400, 900));
        bool painted = false;
        whenFirstPainted(window.get(), [&painted] { painted = true; });
        while (!painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        window.reset();
        drainEvents();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_StartupToFirstPaintedFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

}  // namespace

int main(int argc, char** argv) {
    // The user's own preferences stay out of the measurement.
    setPreferences(std::make_shared<MemoryPreferences>());
    return runAppBenchmarks(argc, argv, [] {
        std::printf("peak resident memory after the starts: %.1f MiB\n", peakResidentMiB());
    });
}
