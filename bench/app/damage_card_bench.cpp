// The damage card offscreen, as one keystroke in its note field redraws it: the card's model
// built anew from the build (signature lines through the damage formula), then the whole card
// painted into an image of its size. Each benchmark is named after its character: the one whose
// signature box holds the most lines (picked from the table when the program starts), and Ganyu
// with the default build. The card window is dressed with the program's style, font and theme.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "app/dialogs/character_card.h"
#include "app/platform/memory_preferences.h"
#include "app/theme/theme_switcher.h"
#include "bench_setup.h"
#include "core/characters/character_manager.h"
#include "core/components/damage_card/signature_lines.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

struct Fixture {
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    Fixture() { setUpLikeTheProgram(preferences); }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void useCharacter(const std::string& id) {
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    themes.setTheme(CharacterManager::getCharacter(id)->order);
    variables.currentcharacter = id;
    program::state().setCurrentCharacter(id);
    variables.cardnote = "a note typed into the card";
}

// The character whose signature box holds the most lines, gaps included; the first such in
// table order.
std::string mostLines() {
    std::string best;
    std::size_t most = 0;
    for (const auto& block : damage_card::signatureBlocks()) {
        useCharacter(block.characterId);
        const std::size_t count = damage_card::signatureLines({variables, program::state()}).size();
        if (count > most) {
            most = count;
            best = block.characterId;
        }
    }
    return best;
}

// Model and paint, as one note keystroke does.
void keystroke(benchmark::State& state, const std::string& id) {
    fixture();
    useCharacter(id);
    QImage image(damage_card::kCardWidth, damage_card::kCardHeight,
                 QImage::Format_ARGB32_Premultiplied);
    std::size_t lines = 0;
    for (auto _ : state) {
        const damage_card::CardModel model =
            damage_card::buildCardModel({variables, program::state()}, "en");
        const CardLook look = currentCardLook(model);
        QPainter painter(&image);
        paintCharacterCard(painter, model, look);
        painter.end();
        lines = model.lines.size();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines"] = double(lines);
}

// The paint alone.
void paintOnly(benchmark::State& state, const std::string& id) {
    fixture();
    useCharacter(id);
    QImage image(damage_card::kCardWidth, damage_card::kCardHeight,
                 QImage::Format_ARGB32_Premultiplied);
    const damage_card::CardModel model =
        damage_card::buildCardModel({variables, program::state()}, "en");
    const CardLook look = currentCardLook(model);
    for (auto _ : state) {
        QPainter painter(&image);
        paintCharacterCard(painter, model, look);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void registerAll(const std::string& most) {
    for (const auto& [name, id] : {std::pair{std::string("most_lines_") + most, most},
                                   std::pair{std::string("ganyu"), std::string("10000037")}}) {
        benchmark::RegisterBenchmark(("BM_DamageCardKeystroke/" + name).c_str(), keystroke, id)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_DamageCardPaint/" + name).c_str(), paintOnly, id)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The catalogs are needed to pick the character, so the application comes first here.
    Application app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    fixture();
    registerAll(mostLines());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
