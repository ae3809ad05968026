// The order in which the Character tile tests the characters' own blocks. Each character has
// one slot in each list, apart from the next by a blank line, so that characters added side by
// side change separate lines: a character's file brings its blocks in by its slot's line being
// uncommented.
#include "core/components/character_buff/character_blocks.h"

#include <iterator>
#include <utility>

#include "core/state/panel_states.h"

namespace character_buff {

namespace {

// Moves the blocks onto the end of `list`, so the order of the append calls is the order of the
// finished list. `blocks` is taken by value: the vector each call returns becomes the parameter
// itself, and its elements can be moved out. An empty vector adds nothing.
void append(std::vector<Block>& list, std::vector<Block> blocks) {
    list.insert(list.end(), std::make_move_iterator(blocks.begin()),
                std::make_move_iterator(blocks.end()));
}

}  // namespace

// Collects the talent blocks of all listed characters at once, whoever is current. Each block
// carries its own condition, by which shownTileBlocks picks later, so one list serves as the state
// changes. The slots do not follow the ids: 10000037 comes before 10000049, and that before
// 10000002.
std::vector<Block> talentBlocks(CharacterBuffState& tile) {
    std::vector<Block> list;
    append(list, ganyuTalentBlocks());  // 10000037

    append(list, yoimiyaTalentBlocks());  // 10000049

    append(list, ayakaTalentBlocks());  // 10000002

    append(list, raidenTalentBlocks());  // 10000052

    append(list, hutaoTalentBlocks());  // 10000046

    append(list, eulaTalentBlocks());  // 10000051

    append(list, ittoTalentBlocks());  // 10000057

    append(list, xiaoTalentBlocks());  // 10000026

    append(list, zhongliTalentBlocks());  // 10000030

    append(list, yaeTalentBlocks());  // 10000058

    append(list, ayatoTalentBlocks());  // 10000066

    append(list, xianglingTalentBlocks());  // 10000023

    append(list, xingqiuTalentBlocks());  // 10000025

    append(list, yelanTalentBlocks());  // 10000060

    append(list, kokomiTalentBlocks());  // 10000054

    append(list, tighnariTalentBlocks());  // 10000069

    append(list, nilouTalentBlocks());  // 10000070

    append(list, cynoTalentBlocks());  // 10000071

    // Nahida's field edits a text controller that belongs to the tile state and is passed by
    // reference, so `tile` has to outlive the blocks returned here.
    append(list, nahidaTalentBlocks(tile.partyHighestEMText));  // 10000073

    append(list, keqingTalentBlocks());  // 10000042

    append(list, fischlTalentBlocks());  // 10000031

    append(list, wandererTalentBlocks());  // 10000075

    append(list, alhaithamTalentBlocks());  // 10000078

    append(list, noelleTalentBlocks());  // 10000034

    append(list, jeanTalentBlocks());  // 10000003

    append(list, baizhuTalentBlocks());  // 10000082

    append(list, lyneyTalentBlocks());  // 10000084
    return list;
}

// Keeps the slot order of the talent list but passes over characters without constellation blocks:
// Yae directly follows Itto here, where Xiao and Zhongli stand between them above. No call takes a
// text controller, so no tile state is needed.
std::vector<Block> constellationBlocks() {
    std::vector<Block> list;
    append(list, yoimiyaConstellationBlocks());  // 10000049

    append(list, ayakaConstellationBlocks());  // 10000002

    append(list, raidenConstellationBlocks());  // 10000052

    append(list, hutaoConstellationBlocks());  // 10000046

    append(list, eulaConstellationBlocks());  // 10000051

    append(list, ittoConstellationBlocks());  // 10000057

    append(list, yaeConstellationBlocks());  // 10000058

    append(list, ayatoConstellationBlocks());  // 10000066

    append(list, xianglingConstellationBlocks());  // 10000023

    append(list, xingqiuConstellationBlocks());  // 10000025

    append(list, yelanConstellationBlocks());  // 10000060

    append(list, kokomiConstellationBlocks());  // 10000054

    append(list, tighnariConstellationBlocks());  // 10000069

    append(list, nilouConstellationBlocks());  // 10000070

    append(list, cynoConstellationBlocks());  // 10000071

    append(list, nahidaConstellationBlocks());  // 10000073

    // Whatever the character, a gap stands between the places of these two blocks.
    list.push_back(Block{"nahidaKeqingGap", buff_panel::always(), {buff_panel::gapRow(10)}});

    // From here on the blocks stand below the gap: a current Keqing has it above her blocks, a
    // current Nahida below hers. Moving a slot across it changes the spacing on screen.
    append(list, keqingConstellationBlocks());  // 10000042

    append(list, fischlConstellationBlocks());  // 10000031

    append(list, wandererConstellationBlocks());  // 10000075

    append(list, alhaithamConstellationBlocks());  // 10000078

    // Dehya has a slot in this list alone.
    append(list, dehyaConstellationBlocks());  // 10000079

    append(list, noelleConstellationBlocks());  // 10000034

    append(list, jeanConstellationBlocks());  // 10000003

    append(list, baizhuConstellationBlocks());  // 10000082

    append(list, lyneyConstellationBlocks());  // 10000084
    return list;
}

}  // namespace character_buff
