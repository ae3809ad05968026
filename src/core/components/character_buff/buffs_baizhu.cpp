// Baizhu ("10000082"): Five Fortunes Forever, two chips of which exactly one is on, and All Things
// Are of the Earth, two chips on the one flag that the team tile offers for a party Baizhu; their
// labels show the reaction bonuses his max HP gives, capped from 50000 HP on.
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace character_buff {

namespace {

using namespace buff_panel;
using V = Variables;

constexpr const char* kBaizhu = "10000082";
constexpr std::uint32_t kTint = material::green[500];

// From this max HP on, both bonuses stay at their caps.
constexpr double kCappedFromHp = 50000;

// The bonus in percent to Burning, Bloom, Hyperbloom and Burgeon: 2 per 1000 HP, at most 100.
double transformativeBonus(const GlobalState&) {
    return variables.totalhp >= kCappedFromHp ? 100.0 : variables.totalhp * 2 / 1000;
}

// The bonus in percent to Aggravate and Spread: 0.8 per 1000 HP, at most 40.
double catalyzeBonus(const GlobalState&) {
    return variables.totalhp >= kCappedFromHp ? 40.0 : variables.totalhp * 0.8 / 1000;
}

const TintedChips chip{kTint};

}  // namespace

std::vector<Block> baizhuTalentBlocks() {
    // Tapping either Five Fortunes chip sets the other to the opposite.
    Control fortune1 = chip.control({key("Five Fortunes Forever"), joiner("1: "),
                                     key("Healing Bonus"), joiner("+20%")},
                                    &V::baizhufivefortunes1On)
                           .also({alsoOpposite(&V::baizhufivefortunes2On)});
    Control fortune2 = chip.control({key("Five Fortunes Forever"), joiner("2: "), key("Dendro DMG"),
                                     joiner("+25%")},
                                    &V::baizhufivefortunes2On)
                           .also({alsoOpposite(&V::baizhufivefortunes1On)});
    Row last =
        line({chip.control({key("All Things Are of the Earth"), joiner("2: "), key("Aggravate"),
                            joiner(","), key("Spread"), key("DMG"), joiner(" +"),
                            decimal(catalyzeBonus, DecimalForm::twoDecimals), joiner("%")},
                           &V::allthingsareoftheearthOn)});
    // The Constellation heading follows the block's last chip directly.
    last.gapAfter = 0;
    return {characterBlock(
        kBaizhu, "baizhuTalents",
        {line({std::move(fortune1)}), line({std::move(fortune2)}),
         line({chip.control(
             {key("All Things Are of the Earth"), joiner("1: "), key("Burning"), joiner(","),
              key("Bloom"), joiner(","), key("Hyperbloom"), joiner(","), key("Burgeon"), key("DMG"),
              joiner(" +"), decimal(transformativeBonus, DecimalForm::twoDecimals), joiner("%")},
             &V::allthingsareoftheearthOn)}),
         std::move(last)})};
}

std::vector<Block> baizhuConstellationBlocks() {
    return {characterBlock(
        kBaizhu, "baizhuConstellation",
        {line({chip.control({key("Constellation"), joiner("2: "), key("Gossamer Sprite: Splice")},
                            &V::baizhuc2On)}),
         line({chip.control({key("Constellation"), joiner("4: "), key("EM"), joiner(" +80")},
                            &V::baizhuc4On)}),
         line({chip.control({key("Constellation"), joiner("6: "), key("Spiritvein DMG"),
                             joiner(" +8%"), key("HP")},
                            &V::baizhuc6On)})})};
}

}  // namespace character_buff
