// A chip of a character's block filled with the block's colour while selected and in the default
// chip colour while not: the blocks that name only one colour per chip.
#pragma once

#include <cstdint>
#include <utility>

#include "core/components/buff_panel/option_control.h"

namespace character_buff {

// `chip` filled with `selectedFill` while selected; its background stays the default.
inline buff_panel::Control tinted(buff_panel::Control chip, std::uint32_t selectedFill) {
    chip.colors = buff_panel::ChipColors{selectedFill, std::nullopt};
    return chip;
}

}  // namespace character_buff
