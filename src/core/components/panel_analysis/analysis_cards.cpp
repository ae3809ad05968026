// The dialog's cards in their fixed order: characters without analysis get the no-analysis card,
// the others the card of their family; the portrait and the roll colour come from the catalog.
#include <algorithm>
#include <array>

#include "core/characters/character_manager.h"
#include "core/components/panel_analysis/analysis_rows.h"
#include "core/logging.h"
#include "core/state/variables.h"

namespace panel_analysis {

namespace {

// Characters the dialog knows but has no analysis target for.
constexpr std::array<std::string_view, 9> kWithoutAnalysis{"10000030", "10000069", "10000070",
                                                           "10000071", "diy",      "10000079",
                                                           "10000003", "10000082", "10000034"};

AnalysisCard noAnalysisCard() {
    AnalysisCard card;
    card.image = std::string();
    card.title = {{std::string(kNoAnalysisKey)}};
    card.width = 300;
    card.height = 300;
    return card;
}

}  // namespace

std::vector<AnalysisCard> analysisCards(const Variables& vars, const GlobalState& gs) {
    const std::string& id = vars.currentcharacter;
    std::vector<AnalysisCard> cards;
    if (std::find(kWithoutAnalysis.begin(), kWithoutAnalysis.end(), id) != kWithoutAnalysis.end()) {
        cards.push_back(noAnalysisCard());
    } else if (std::optional<AnalysisCard> card = formulaCard(vars, gs)) {
        cards.push_back(std::move(*card));
    } else {
        cards = inlineCards(vars, gs);
    }
    if (cards.empty()) return cards;

    // "diy" gives the custom character's portrait; an id the catalog lacks shows no picture
    // rather than failing the dialog.
    const CharacterPtr character = CharacterManager::findCharacter(id);
    if (!character) logging::logger().info("panel analysis: no catalog entry for " + id);
    for (AnalysisCard& card : cards) {
        if (card.image && character && character->entity.imageurl.has()) {
            card.image = character->entity.imageurl.get();
        }
        if (character) card.rollColour = character->theme.onError;
    }
    return cards;
}

}  // namespace panel_analysis
