// The row descriptions of the skill damage panel: each character's blocks per card, the weapon
// rows that close the first card and the reaction rows of the fourth.
#pragma once

#include <string>
#include <vector>

#include "core/components/skill_damage/row_model.h"

namespace skill_damage {

// Where a character's block stands. `skillLead` blocks open the skill card before its first
// common gap; `skill` blocks follow that gap.
enum class CardSlot { normalAttack, skillLead, skill, burst };

// One block: the items a character shows in one place of a card.
struct CharacterBlock {
    std::string characterId;
    CardSlot slot = CardSlot::normalAttack;
    std::vector<Item> items;
};

std::vector<CharacterBlock> ganyuBlocks();
std::vector<CharacterBlock> yoimiyaBlocks();
std::vector<CharacterBlock> ayakaBlocks();
std::vector<CharacterBlock> raidenBlocks();
std::vector<CharacterBlock> huTaoBlocks();
std::vector<CharacterBlock> ittoBlocks();
std::vector<CharacterBlock> eulaBlocks();
std::vector<CharacterBlock> zhongliBlocks();
std::vector<CharacterBlock> yaeBlocks();
std::vector<CharacterBlock> xiaoBlocks();
std::vector<CharacterBlock> ayatoBlocks();
std::vector<CharacterBlock> xianglingBlocks();
std::vector<CharacterBlock> xingqiuBlocks();
std::vector<CharacterBlock> yelanBlocks();
std::vector<CharacterBlock> tartagliaBlocks();
std::vector<CharacterBlock> kokomiBlocks();
std::vector<CharacterBlock> tighnariBlocks();
std::vector<CharacterBlock> nilouBlocks();
std::vector<CharacterBlock> cynoBlocks();
std::vector<CharacterBlock> nahidaBlocks();
std::vector<CharacterBlock> keqingBlocks();
std::vector<CharacterBlock> fischlBlocks();
std::vector<CharacterBlock> wandererBlocks();
std::vector<CharacterBlock> alhaithamBlocks();
std::vector<CharacterBlock> dehyaBlocks();
std::vector<CharacterBlock> noelleBlocks();
std::vector<CharacterBlock> jeanBlocks();
std::vector<CharacterBlock> baizhuBlocks();
std::vector<CharacterBlock> lyneyBlocks();
std::vector<CharacterBlock> customCharacterBlocks();

// Every character's blocks; built once, in each character's table order.
const std::vector<CharacterBlock>& allCharacterBlocks();

// The weapon-passive hits, each shown while its weapon is in use.
std::vector<Item> weaponRows();

// The transformative reactions: plain value lines, or damage rows while the reaction crits
// are counted.
std::vector<Item> reactionRows();

}  // namespace skill_damage
