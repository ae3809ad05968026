// Opening Panel Dojo, offscreen, with many builds saved on this device: from building the page
// (which reads the saved builds and makes their cards) until it has been laid out and painted at
// 1400 x 900, and the resident memory it takes and gives back. The saved builds are the
// recorded builds of tests/fixtures/server/records in turn; the two shared lists stay loading
// (their requests are never answered), so the page's cost beyond its frame is the saved builds'.
//
// One benchmark per count of saved builds: 10, 101 (the most the program keeps) and 5,000 (a
// hand-made list). "all_read_ms" is the median time from building the page until every saved
// build has its slot in the row, the event loop running after the timed paint: a long list may
// be read a few entries a turn. The other counters are resident memory (VmRSS) above what the
// process held before its first open: with the page open and every build read ("opened_MiB")
// and once it is deleted and its deferred deletions delivered ("after_leaving_MiB"), medians
// over the runs. Memory that is never given back stays in both for every later open, so run one
// count per process for its own figures: --benchmark_filter=/101/.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "memory_use.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

#include "app/pages/build_card.h"
#include "app/pages/panel_dojo_page.h"
#include "app/platform/fake_http_client.h"
#include "app/platform/http_client.h"
#include "core/components/footer/footer_model.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    QStringList records;

    Fixture() {
        setUpLikeTheProgram(preferences);
        // Held answers never come: the shared lists stay loading.
        http->holdReplies = true;
        setHttpClient(http);
        const QDir folder(QStringLiteral(SULDANE_SOURCE_DIR "/tests/fixtures/server/records"));
        for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) records << QString::fromUtf8(file.readAll());
        }
    }

    void save(int count) {
        QStringList items;
        items.reserve(count);
        for (int i = 0; i < count; ++i) items << records[i % records.size()];
        preferences->setStringList(QString::fromLatin1(footer::kSavedBuildsKey), items);
    }
};

// VmRSS before the first open of this process, in KiB.
double residentBeforeFirstOpen() {
    static const double resident = residentKiB();
    return resident;
}

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Build, show, lay out and paint the page; it is deleted outside the timing.
void openPanelDojo(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.records.isEmpty()) {
        state.SkipWithError("no recorded builds in tests/fixtures/server/records");
        return;
    }
    f.save(int(state.range(0)));
    settlePostedEvents();
    std::vector<double> opened;
    std::vector<double> left;
    const double start = residentBeforeFirstOpen();
    std::vector<double> allRead;
    const int rowWidth = int(state.range(0)) * BuildCard::kWidth;
    for (auto _ : state) {
        const auto begun = Clock::now();
        auto page = std::make_unique<PanelDojoPage>();
        page->resize(1400, 900);
        page->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page->repaint();
        state.PauseTiming();
        // Every saved build has its slot once the row is as long as all of them.
        const QWidget* row = page->savedSection()->findChild<QWidget*>(QStringLiteral("cardRow"));
        while (row && row->width() < rowWidth && Clock::now() - begun < std::chrono::minutes(2)) {
            QCoreApplication::processEvents();
        }
        allRead.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
        opened.push_back((residentKiB() - start) / 1024.0);
        page.reset();
        settlePostedEvents();
        left.push_back((residentKiB() - start) / 1024.0);
        state.ResumeTiming();
    }
    state.counters["all_read_ms"] = quantile(allRead, 0.5);
    state.counters["opened_MiB"] = quantile(opened, 0.5);
    state.counters["after_leaving_MiB"] = quantile(left, 0.5);
}

}  // namespace

BENCHMARK(openPanelDojo)
    ->Name("BM_OpenPanelDojoUntilPainted")
    ->Arg(10)
    ->Arg(101)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    return runAppBenchmarks(argc, argv, [] { setHttpClient(nullptr); });
}
