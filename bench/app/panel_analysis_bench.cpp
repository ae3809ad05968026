// Opening the Panel Analysis dialog, offscreen: from building the dialog (which reads the build
// and works out every card) until it has been laid out and painted over a 1400 x 900 window. One
// benchmark per character that has an analysis, named after it, each on its character's default
// build; the heaviest is the one with the highest median.
#include <benchmark/benchmark.h>

#include "bench_setup.h"

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "app/dialogs/panel_analysis_dialog.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

struct Subject {
    const char* name;
    const char* id;
};
const Subject kSubjects[] = {
    {"ganyu", "10000037"},     {"yoimiya", "10000049"},   {"ayaka", "10000002"},
    {"raiden", "10000052"},    {"hutao", "10000046"},     {"eula", "10000051"},
    {"itto", "10000057"},      {"xiao", "10000026"},      {"yae", "10000058"},
    {"nahida", "10000073"},    {"keqing", "10000042"},    {"alhaitham", "10000078"},
    {"fischl", "10000031"},    {"wanderer", "10000075"},  {"ayato", "10000066"},
    {"xiangling", "10000023"}, {"tartaglia", "10000033"}, {"lyney", "10000084"},
    {"xingqiu", "10000025"},   {"yelan", "10000060"},     {"kokomi", "10000054"},
};

struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<QWidget> window;

    Fixture() {
        setUpLikeTheProgram(preferences);
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        window->show();
        settle();
    }

    void use(const Subject& subject) {
        side_panel::switchCharacter(
            subject.id, program::state(), variables,
            [](std::int64_t order) { theme::ThemeSwitcher::instance().setTheme(order); });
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

// Build, show, lay out and paint the dialog; it is closed and deleted outside the timing.
void openDialog(benchmark::State& state, const Subject& subject) {
    Fixture& f = fixture();
    f.use(subject);
    int cards = 0;
    for (auto _ : state) {
        auto dialog = std::make_unique<PanelAnalysisDialog>(f.window.get());
        dialog->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        dialog->repaint();
        cards = int(dialog->options().size());
        state.PauseTiming();
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["cards"] = cards;
}

void registerAll() {
    for (const Subject& subject : kSubjects) {
        benchmark::RegisterBenchmark(
            (std::string("BM_OpenPanelAnalysisUntilPainted/") + subject.name).c_str(), openDialog,
            subject)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    return runAppBenchmarks(argc, argv, [] { fixture().window.reset(); });
}
