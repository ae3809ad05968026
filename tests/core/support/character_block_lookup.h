// Finding the Character tile's own blocks and their controls by name, on one tile model the test
// program builds once, and reading a label with its keys left untranslated.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/components/buff_panel/option_control.h"
#include "core/components/character_buff/character_buff_model.h"
#include "core/program.h"
#include "core/state/panel_states.h"

namespace character_block_lookup {

// The tile state, open for tests to make.
class TestCharacterBuff : public CharacterBuffState {
  public:
    using CharacterBuffState::CharacterBuffState;
};

// The tile with every registered character's blocks.
inline const character_buff::CharacterTile& tile() {
    // Only Nahida's field keeps a text in the tile state; these tests never type in it.
    static TestCharacterBuff fieldTexts{program::state()};
    static const character_buff::CharacterTile model = character_buff::characterTile(fieldTexts);
    return model;
}

// The talent or constellation block called `name`; throws when there is none.
inline const buff_panel::Block& blockNamed(std::string_view name) {
    for (const std::vector<buff_panel::Block>* list : {&tile().talents, &tile().constellation}) {
        for (const buff_panel::Block& block : *list) {
            if (block.name == name) return block;
        }
    }
    throw std::out_of_range("no character block " + std::string(name));
}

// The block's controls, row after row.
inline std::vector<const buff_panel::Control*> controlsOf(const buff_panel::Block& block) {
    std::vector<const buff_panel::Control*> controls;
    for (const buff_panel::Row& row : block.rows) {
        for (const buff_panel::Control& control : row.controls) controls.push_back(&control);
    }
    return controls;
}

// The `index`th control of the block called `block`.
inline const buff_panel::Control& controlOf(std::string_view block, std::size_t index) {
    return *controlsOf(blockNamed(block)).at(index);
}

// The label as it reads with its keys untranslated (the English texts).
inline std::string untranslated(const buff_panel::LabelText& label) {
    return buff_panel::joinLabel(label, [](const std::string& text) { return text; });
}

}  // namespace character_block_lookup
