// A chip toggle on the character wiki over the whole catalog (128 characters), offscreen: from the
// chip's click until the grid has hidden or shown its tiles, the scroll area has taken the new
// height and the page has been repainted into the window's backing store. The page stands in a
// 1400 x 900 window (10 columns), dressed with the program's style, font and theme.
//
//   BM_WikiChipToggle/five_star  the five-star chip on and off in turn: 78 and 128 tiles.
//   BM_WikiChipToggle/fire       the fire chip on and off in turn: 12 and 128 tiles, so most
//                                tiles leave and come back.
//
// Each repetition is one toggle; the median is the figure to read. Budget: median <= 16 ms.
#include <benchmark/benchmark.h>

#include "bench_setup.h"

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/pages/wiki_page.h"
#include "app/widgets/chip.h"
#include "app/widgets/tile_grid.h"
#include "core/characters/character_manager.h"

namespace {

struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<WikiPage> page;

    Fixture() {
        setUpLikeTheProgram(preferences);
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter("10000037")->order);
        page = std::make_unique<WikiPage>();
        page->resize(1400, 900);
        page->show();
        settle();
        page->repaint();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // One toggle: the click, the layouts it posted and the repaint Qt would do on its next frame.
    void toggle(int chip) {
        QTest::mouseClick(page->chips()[chip], Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        page->repaint();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Repetitions alternate: one turns the chip on, the next turns it off again.
void chipToggle(benchmark::State& state, int chip) {
    Fixture& f = fixture();
    // Another benchmark's chip left on is turned off first, untimed.
    for (int i = 0; i < f.page->chips().size(); ++i) {
        if (i != chip && f.page->chips()[i]->isChecked()) f.toggle(i);
    }
    for (auto _ : state) f.toggle(chip);
    Fixture::settle();
    state.counters["tiles_shown"] = f.page->grid()->shownCount();
    state.counters["tiles"] = double(f.page->tiles().size());
}

}  // namespace

int main(int argc, char** argv) {
    // Chip 0 is the five-star chip, chip 5 the fire chip (rarities, then elements in order).
    for (auto [name, chip] :
         {std::pair{"BM_WikiChipToggle/five_star", 0}, std::pair{"BM_WikiChipToggle/fire", 5}}) {
        benchmark::RegisterBenchmark(name, chipToggle, chip)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(200)
            ->ReportAggregatesOnly(true);
    }
    return runAppBenchmarks(argc, argv, [] { fixture().page.reset(); });
}
