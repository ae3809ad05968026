// Yelan ("10000060"): her max HP by the party's element count, the damage bonus that grows each
// second of Exquisite Throw (her slider stores the seconds and the percentage they give), and her
// constellations.
#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"

namespace character_buff {

namespace {

using namespace buff_panel;

constexpr const char* kYelan = "10000060";
const std::uint32_t kTint = material::blue[300];

// Adapt With Ease starts at 1 % and gains 3.5 % a second, up to 50 % after 14 seconds.
constexpr std::int64_t kAdaptSeconds = 14;
double adaptPercent(std::int64_t seconds) {
    return 1.0 + 3.5 * static_cast<double>(seconds);
}

LabelPiece storedAdaptPercent() {
    return decimal([](const GlobalState&) { return variables.yelanadaptDMGpercent; },
                   DecimalForm::shortest);
}

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> yelanTalentBlocks() {
    Control adapt =
        stackSlider({key("DMG Bonus"), joiner(": "), storedAdaptPercent(), joiner("%")},
                    &Variables::yelanadaptstack, editor::SliderRange{0, kAdaptSeconds, 14})
            .also({alsoDerive(&Variables::yelanadaptDMGpercent, adaptPercent)})
            .withValueLabel({storedAdaptPercent()});
    return {characterBlock(
        kYelan, "yelanTalents",
        {line({tinted(infoChip({key("Turn Control:When the party has 1/2/3/4 Elemental Types, "
                                    "Yelan's Max HP + 6%/12%/18%/30%")}),
                      kTint)}),
         fittedLine(
             {levelDropdown({key("Party Elemental Types")}, &Variables::yelanpartynum, 1, 4)}),
         chip("Adapt With Ease:As Exquisite Throw is in play + 1% DMG at first, +3.5% DMG every "
              "second, up to 50% DMG",
              &Variables::yelanadaptwitheaseOn),
         fittedLine({std::move(adapt)})})};
}

std::vector<Block> yelanConstellationBlocks() {
    return {characterBlock(
        kYelan, "yelanConstellation",
        {chip("Constellation2: Exquisite Throw fire an additional water arrow with 14% Max HP DMG",
              &Variables::yelanc2On),
         chip("Constellation4: Every enemy marked by Lingering Lifeline + 10% HP. up to 40%",
              &Variables::yelanc4On),
         fittedLine({levelDropdown({key("Constellation4 Stack")}, &Variables::yelanc4stack, 1, 4)}),
         chip("Constellation6: Mastermind state make Yelan's Normal Attacks be special "
              "Breakthrough Barb with 156% normal Breakthrough Barb DMG",
              &Variables::yelanc6On)})};
}

}  // namespace character_buff
