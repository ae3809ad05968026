// Nahida ("10000073"): Illusory Heart with the party's pyro count beside it, the mastery she
// shares from the party's highest (her own, or a number typed in), the bonus of her mastery above
// 200, and her constellations. Her two second-constellation chips switch the same flags as the
// team tile's "Nahida C2" chips, crossed: 2-1 is Bloom's flag, 2-2 Quicken's.
#include <algorithm>
#include <cmath>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/text_controller.h"

namespace character_buff {

namespace {

using namespace buff_panel;

constexpr const char* kNahida = "10000073";
const std::uint32_t kTint = material::green[500];
// The sixth constellation's chip stands this far below the seeds' drop-down.
constexpr int kSeedsRowGap = 20;

// Compassion Illuminated: a quarter of the party's highest mastery, at most 250, while both
// Illusory Heart and the chip are on; the same share the calculation adds to her mastery.
std::int64_t sharedMastery(const GlobalState&) {
    if (!variables.nahidaillusoryheartOn || !variables.nahidacompassionOn) return 0;
    const auto quarter = std::llround(static_cast<double>(variables.nahidahighestEM) * 0.25);
    return std::min<std::int64_t>(quarter, 250);
}

// Awakening Elucidated: per point of mastery above 200, 0.1 % Tri-Karma damage (at most 80 %)
// and 0.03 % crit rate (at most 24 %).
double masteryAbove200() {
    return static_cast<double>(variables.totalEM - 200);
}
double triKarmaBonus(const GlobalState&) {
    return variables.totalEM > 200 ? std::min(masteryAbove200() * 0.1, 80.0) : 0.0;
}
double triKarmaCritRate(const GlobalState&) {
    return variables.totalEM > 200 ? std::min(masteryAbove200() * 0.03, 24.0) : 0.0;
}

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> nahidaTalentBlocks(TextController& partyHighestEM) {
    return {characterBlock(
        kNahida, "nahidaTalents",
        {line({chip.control({key("Illusory Heart")}, &Variables::nahidaillusoryheartOn),
               levelDropdown({key("party Pyro Chara count"), joiner(":")},
                             &Variables::nahidapyronum, 0, 2)}),
         line({chip.control({key("Compassion Illuminated"), joiner(":"), key("EM"), joiner(" + "),
                             whole(sharedMastery)},
                            &Variables::nahidacompassionOn)}),
         line({checkBox({key("use Nahida's EM as Highest")}, &Variables::nahidaEMhighestOn),
               wholeNumberField({key("party highest EM")}, &Variables::partyhighestEM,
                                partyHighestEM, 4, 100)}),
         line({tinted(
             infoChip({key("Awakening Elucidated"), joiner(":"), key("Tri-Karma Purification DMG"),
                       joiner(" +"), decimal(triKarmaBonus, DecimalForm::noDecimals),
                       joiner("% & "), key("Crit Rate"), joiner(" +"),
                       decimal(triKarmaCritRate, DecimalForm::oneDecimal), joiner("%")}),
             kTint)})})};
}

std::vector<Block> nahidaConstellationBlocks() {
    Row seeds = fittedLine({levelDropdown({key("Seeds of Skandha count"), joiner(":")},
                                          &Variables::nahidaskandhanum, 1, 4)});
    seeds.gapAfter = kSeedsRowGap;
    return {characterBlock(
        kNahida, "nahidaConstellation",
        {line({chip.control(
             {key("Constellation2-1: Burning,Bloom,Hyperbloom,Burgeon Reaction DMG can "
                  "score CRIT Hits by 20%CR,100%CD")},
             &Variables::nahidaconstellation2On2)}),
         line({chip.control(
             {key("Constellation2-2: Enemy affected by Quicken,Aggravate,Spread,DEF -30%")},
             &Variables::nahidaconstellation2On1)}),
         line({chip.control(
             {key("Constellation4: Nahida\u2019s EM +"),
              whole([](const GlobalState&) { return 20 * variables.nahidaskandhanum + 80; })},
             &Variables::nahidac4On)}),
         std::move(seeds),
         line({chip.control({key("Constellation6: Normal or Charged Attacks unleash Tri-Karma "
                                 "Purification: Karmic Oblivion")},
                            &Variables::nahidac6On)})})};
}

}  // namespace character_buff
