/*
 * Joins the block lists of the single characters into one shared list. The list is filled on the
 * first call and returned by reference afterwards, so callers see the same vector for the rest of
 * the program.
 */
#include "core/components/skill_damage/character_rows.h"

namespace skill_damage {

const std::vector<CharacterBlock>& allCharacterBlocks() {
    // Initialisation of a function-local static runs once even when several threads make the first
    // call together.
    static const std::vector<CharacterBlock> blocks = [] {
        std::vector<CharacterBlock> all;
        for (auto* characterBlocks :
             {&ganyuBlocks,    &yoimiyaBlocks,        &ayakaBlocks,     &raidenBlocks,
              &huTaoBlocks,    &ittoBlocks,           &eulaBlocks,      &zhongliBlocks,
              &yaeBlocks,      &xiaoBlocks,           &ayatoBlocks,     &xianglingBlocks,
              &xingqiuBlocks,  &yelanBlocks,          &tartagliaBlocks, &kokomiBlocks,
              &tighnariBlocks, &nilouBlocks,          &cynoBlocks,      &nahidaBlocks,
              &keqingBlocks,   &fischlBlocks,         &wandererBlocks,  &alhaithamBlocks,
              &dehyaBlocks,    &noelleBlocks,         &jeanBlocks,      &baizhuBlocks,
              &lyneyBlocks,    &customCharacterBlocks}) {
            // The loop keeps the returned temporary vector alive, so its blocks can be moved out
            // instead of copied.
            for (CharacterBlock& block : characterBlocks()) all.push_back(std::move(block));
        }
        return all;
    }();
    return blocks;
}

}  // namespace skill_damage
