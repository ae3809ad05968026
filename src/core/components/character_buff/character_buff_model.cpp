/*
 * Builds the blocks of the Character tile and picks those to show for a given state. characterTile
 * makes the lasting part, with the blocks of all listed characters, while poolBuffBlock is made
 * apart because its chips depend on one character id. shownTileBlocks tests both against the state
 * and returns pointers rather than copies, so the tile and the pool block must outlive the result.
 */
#include "core/components/character_buff/character_buff_model.h"

#include <utility>

#include "core/components/character_buff/character_blocks.h"
#include "core/game/element_type.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"

namespace character_buff {

using namespace buff_panel;

namespace {

constexpr int kSectionGap = 10;

void appendShown(std::vector<const Block*>& shown, const std::vector<Block>& blocks,
                 const GlobalState& state) {
    for (const Block* block : shownBlocks(blocks, state)) shown.push_back(block);
}

// Rows without controls are mere spacing and do not count, so a section of gaps gives false, as
// does an empty one.
bool anyWithControls(const std::vector<const Block*>& blocks) {
    for (const Block* block : blocks) {
        for (const Row& row : block->rows) {
            if (!row.controls.empty()) return true;
        }
    }
    return false;
}

}  // namespace

Block reactionBlock() {
    Row row;
    row.controls = {
        toggleChip({key("Aggravate On")}, &Variables::aggravateOn)
            .withColors(material::purple[500], material::purple[200])
            .shownOnlyWhen(anyOf({elementIs({"electro"}), characterIs({"diy"})})),
        toggleChip({key("Spread On")}, &Variables::spreadOn)
            .withColors(material::lightGreen[700], material::lightGreen[500])
            .shownOnlyWhen(anyOf({elementIs({"dendro"}), characterIs({"diy"})})),
    };
    return Block{"reactions", always(), {std::move(row)}};
}

Block sectionHeading(std::string key) {
    Row row;
    // The label is made before `key` is moved into the block's name below. The call is qualified
    // because the parameter hides the function of the same name.
    row.controls = {selectableText({buff_panel::key(key)})};
    row.gapAfter = kSectionGap;
    return Block{std::move(key), always(), {std::move(row)}};
}

// The block's condition does not test the character, so it has to be built anew when the current
// character changes.
Block poolBuffBlock(const std::string& characterId) {
    const std::vector<const Buff*> buffs = BuffPool::getSelfConstellationBuff(characterId);
    if (buffs.empty()) return Block{"poolBuffs", never(), {}};
    Row row;
    for (const Buff* buff : buffs) row.controls.push_back(poolBuffChip(*buff));
    return Block{"poolBuffs", always(), {std::move(row)}};
}

CharacterTile characterTile(CharacterBuffState& state) {
    return CharacterTile{reactionBlock(), sectionHeading("Talents"), talentBlocks(state),
                         sectionHeading("Constellation"), constellationBlocks()};
}

std::vector<const Block*> shownTileBlocks(const CharacterTile& tile, const Block& pool,
                                          const GlobalState& state) {
    std::vector<const Block*> talents;
    appendShown(talents, tile.talents, state);
    std::vector<const Block*> constellation;
    // The pool chips go ahead of the character's own constellation blocks, and are enough by
    // themselves to bring up the heading.
    if (holds(pool.shownWhen, state)) constellation.push_back(&pool);
    appendShown(constellation, tile.constellation, state);

    std::vector<const Block*> shown = {&tile.reactions};
    // A heading over nothing but gaps (the custom character has neither talents nor
    // constellations here) would promise what is not there.
    if (anyWithControls(talents)) shown.push_back(&tile.talentsHeading);
    // The blocks go in even when their heading was left out, so gaps keep their place on screen.
    shown.insert(shown.end(), talents.begin(), talents.end());
    if (anyWithControls(constellation)) shown.push_back(&tile.constellationHeading);
    shown.insert(shown.end(), constellation.begin(), constellation.end());
    return shown;
}

}  // namespace character_buff
