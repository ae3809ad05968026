// Nilou ("10000070"): her Golden Chalice switches, the Bountiful Cores bonus that grows with the
// max HP above 30000, and her constellations, the last with the crits her max HP gives.
#include <algorithm>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"

namespace character_buff {

namespace {

using namespace buff_panel;

constexpr const char* kNilou = "10000070";
const std::uint32_t kTalentTint = 0xFF448AFF;  // the blue accent
const std::uint32_t kConstellationTint = material::blue[300];

// The Bountiful Cores bonus in percent: 0.9 % per 1000 max HP above 30000, at most 400 %.
double coresBonus(const GlobalState&) {
    const double above = variables.totalhp - 30000;
    return above > 0 ? std::min(above * 0.009, 400.0) : 0.0;
}

// The sixth constellation's crit rate and crit damage from her max HP, at most 30 % and 60 %.
double c6CritRate(const GlobalState&) {
    return std::min(variables.totalhp * 0.0006, 30.0);
}
double c6CritDamage(const GlobalState&) {
    return std::min(variables.totalhp * 0.0012, 60.0);
}

Row chip(Label label, bool Variables::*flag, std::uint32_t tint) {
    return line({tinted(toggleChip(std::move(label), flag), tint)});
}

}  // namespace

std::vector<Block> nilouTalentBlocks() {
    return {characterBlock(kNilou, "nilouTalents",
                           {chip({key("Court of Dancing Petals:EM +100.Create Bountiful Cores")},
                                 &Variables::niloudancingpetalsOn, kTalentTint),
                            chip({key("Dreamy Dance of Aeons: Bountiful Cores DMG +"),
                                  decimal(coresBonus, DecimalForm::oneDecimal), joiner("%")},
                                 &Variables::niloudreamydanceOn, kTalentTint)})};
}

std::vector<Block> nilouConstellationBlocks() {
    return {characterBlock(
        kNilou, "nilouConstellation",
        {chip({key("Constellation1: Luminous Illusion DMG + 65%")}, &Variables::nilouc1On,
              kConstellationTint),
         chip({key("Constellation2: Hydro res - 35% & Dendro res - 35%")}, &Variables::nilouc2On,
              kConstellationTint),
         chip({key("Constellation4: Dance of Abzendegi DMG +50%")}, &Variables::nilouc4On,
              kConstellationTint),
         chip({key("Constellation"), joiner("6: "), key("Crit Rate"), joiner(" +"),
               decimal(c6CritRate, DecimalForm::oneDecimal), joiner("% & "), key("Crit Damage"),
               joiner(" +"), decimal(c6CritDamage, DecimalForm::oneDecimal), joiner("%")},
              &Variables::nilouc6On, kConstellationTint)})};
}

}  // namespace character_buff
