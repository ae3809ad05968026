// Cyno ("10000071"): the three parts of his Pactsworn Pathclearer and the electro bonus of his
// second constellation, 10 % per stack.
#include "core/components/buff_panel/label_numbers.h"
#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"

namespace character_buff {

namespace {

using namespace buff_panel;

// Builds Cyno's talent and constellation blocks from chips that share one character id and one
// tint. Each chip pairs a label with a flag in Variables; the constellation block also has a row
// that picks a stack count, which the label above it reads back.
constexpr const char* kCyno = "10000071";
const std::uint32_t kTint = material::purple[300];

// Must stay below kTint, since namespace-scope objects in a file are initialized in order of
// definition.
const TintedChips chip{kTint};

}  // namespace

std::vector<Block> cynoTalentBlocks() {
    return {characterBlock(
        kCyno, "cynoTalents",
        {chip({key("Sacred Rite: Wolf\u2019s Swiftness")}, &Variables::cynowolfswiftnessOn),
         chip({key("Featherfall Judgment: Secret Rite: Chasmic Soulfarer DMG +35% & fire "
                   "Duststalker Bolts")},
              &Variables::cynofeatherfallOn),
         chip({key("Authority Over the Nine Bows: Normal Attack DMG + 150%EM & Duststalker Bolts "
                   "DMG + 250%EM")},
              &Variables::cynoninebowsOn)})};
}

std::vector<Block> cynoConstellationBlocks() {
    // The bonus is worked out from cynoc2stack when the label asks for it: 3 stacks give 10 * 3 =
    // 30 %. The switch and the count are separate variables.
    return {characterBlock(
        kCyno, "cynoConstellation",
        {chip({key("Constellation"), joiner("2:"), key("Electro Damage"), joiner(" + "),
               whole([](const GlobalState&) { return 10 * variables.cynoc2stack; }), joiner("%")},
              &Variables::cynoc2On),
         line({stackChips(&Variables::cynoc2stack, counts({1, 2, 3, 4, 5}))})})};
}

}  // namespace character_buff
