// The talent and constellation blocks of the characters with buffs of their own. Each character's
// blocks live in a file of their own, buffs_<name>.cpp, which defines the two functions below
// that the character has; character_block_list.cpp lists them in the order the Character tile
// tests them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/components/buff_panel/option_control.h"

class CharacterBuffState;
class TextController;

namespace character_buff {

using buff_panel::Block;
using buff_panel::Control;
using buff_panel::Row;

// The space between the rows of a character's block.
inline constexpr int kBlockRowGap = 10;

// A block of the character `id`'s own buffs, shown while that character is current (and while
// `alsoWhen` holds).
Block characterBlock(std::string id, std::string name, std::vector<Row> rows,
                     buff_panel::Condition alsoWhen = buff_panel::always());
// A wrapping line of controls starting at the left, with the block's gap after it.
Row line(std::vector<Control> controls);
// A centred line (a caption with its slider or drop-down) that is drawn smaller where the width
// is too narrow, with the block's gap after it.
Row fittedLine(std::vector<Control> controls);
// The chip `control` filled with `selectedFill` while selected, on the default chip background.
Control tinted(Control control, std::uint32_t selectedFill);

// The toggle chips of one block, all filled with the block's colour while selected: as a line
// of their own, or as a bare control for a line shared with others.
struct TintedChips {
    std::uint32_t selectedFill;

    Control control(buff_panel::Label label, bool Variables::*flag) const;
    Row operator()(buff_panel::Label label, bool Variables::*flag) const;
    // A chip whose label is one translation key.
    Row operator()(const char* text, bool Variables::*flag) const;
};

// The talent blocks and the constellation blocks, in the order the tile tests them; a block
// shows only while its character is current. The talent blocks' fields keep their texts in
// `tile`.
std::vector<Block> talentBlocks(CharacterBuffState& tile);
std::vector<Block> constellationBlocks();

// One pair per character, defined in its buffs_<name>.cpp; a character without a talent block
// (Dehya) or without a constellation block (Ganyu, Xiao, Zhongli) defines only the other one.
std::vector<Block> ganyuTalentBlocks();
std::vector<Block> yoimiyaTalentBlocks();
std::vector<Block> yoimiyaConstellationBlocks();
std::vector<Block> ayakaTalentBlocks();
std::vector<Block> ayakaConstellationBlocks();
std::vector<Block> raidenTalentBlocks();
std::vector<Block> raidenConstellationBlocks();
std::vector<Block> hutaoTalentBlocks();
std::vector<Block> hutaoConstellationBlocks();
std::vector<Block> eulaTalentBlocks();
std::vector<Block> eulaConstellationBlocks();
std::vector<Block> ittoTalentBlocks();
std::vector<Block> ittoConstellationBlocks();
std::vector<Block> xiaoTalentBlocks();
std::vector<Block> zhongliTalentBlocks();
std::vector<Block> yaeTalentBlocks();
std::vector<Block> yaeConstellationBlocks();
std::vector<Block> ayatoTalentBlocks();
std::vector<Block> ayatoConstellationBlocks();
std::vector<Block> xianglingTalentBlocks();
std::vector<Block> xianglingConstellationBlocks();
std::vector<Block> xingqiuTalentBlocks();
std::vector<Block> xingqiuConstellationBlocks();
std::vector<Block> yelanTalentBlocks();
std::vector<Block> yelanConstellationBlocks();
std::vector<Block> kokomiTalentBlocks();
std::vector<Block> kokomiConstellationBlocks();
std::vector<Block> tighnariTalentBlocks();
std::vector<Block> tighnariConstellationBlocks();
std::vector<Block> nilouTalentBlocks();
std::vector<Block> nilouConstellationBlocks();
std::vector<Block> cynoTalentBlocks();
std::vector<Block> cynoConstellationBlocks();
// Her "party highest EM" field shows and edits `partyHighestEM`, which the tile's state owns.
std::vector<Block> nahidaTalentBlocks(TextController& partyHighestEM);
std::vector<Block> nahidaConstellationBlocks();
std::vector<Block> keqingTalentBlocks();
std::vector<Block> keqingConstellationBlocks();
std::vector<Block> fischlTalentBlocks();
std::vector<Block> fischlConstellationBlocks();
std::vector<Block> wandererTalentBlocks();
std::vector<Block> wandererConstellationBlocks();
std::vector<Block> alhaithamTalentBlocks();
std::vector<Block> alhaithamConstellationBlocks();
std::vector<Block> dehyaConstellationBlocks();
std::vector<Block> noelleTalentBlocks();
std::vector<Block> noelleConstellationBlocks();
std::vector<Block> jeanTalentBlocks();
std::vector<Block> jeanConstellationBlocks();
std::vector<Block> baizhuTalentBlocks();
std::vector<Block> baizhuConstellationBlocks();
std::vector<Block> lyneyTalentBlocks();
std::vector<Block> lyneyConstellationBlocks();

}  // namespace character_buff
