// Kokomi ("10000054"): Nereid's Ascension is one switch shown twice, once as her burst and once
// as the healing-based bonus it brings; then her constellations.
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"

namespace character_buff {

namespace {

using namespace buff_panel;

// Describes Kokomi's talent and constellation blocks as lists of chips, each joining a plain
// string caption to a flag in Variables. Nothing is calculated here: the percentages and HP limits
// are only words in the captions, so editing them changes the text and no number elsewhere.
constexpr const char* kKokomi = "10000054";
const std::uint32_t kTint = material::blue[300];

const TintedChips chip{kTint};

}  // namespace

// Both chips point at kokominereidsascensionOn, so they can't hold different states; giving the
// second its own flag would let the bonus be switched apart from the burst it depends on.
std::vector<Block> kokomiTalentBlocks() {
    return {characterBlock(
        kKokomi, "kokomiTalents",
        {chip("Nereid's Ascension", &Variables::kokominereidsascensionOn),
         chip("Song of Pearls: during Nereid's Ascension Normal and Charged Attack DMG Bonus "
              "increase based on 15% Healing Bonus",
              &Variables::kokominereidsascensionOn)})};
}

// Unlike the talent chips, each of these has its own flag, so one constellation can be on without
// those before it.
std::vector<Block> kokomiConstellationBlocks() {
    return {characterBlock(
        kKokomi, "kokomiConstellation",
        {chip("Constellation1: During Nereid's Ascension final Normal Attack will unleash a "
              "swimming fish as Hydro DMG with 30% of Max HP",
              &Variables::kokomic1On),
         chip("Constellation2: Gains Healing Bonuses when Healing character with 50% or less HP",
              &Variables::kokomic2On),
         chip("Constellation6: After heal character with 80% or less HP by Nereid's Ascension "
              "Normal and Charged Attack, Hydro DMG Bonus + 40%",
              &Variables::kokomic6On)})};
}

}  // namespace character_buff
