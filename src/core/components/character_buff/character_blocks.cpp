// What every character's block file builds its blocks from.
#include "core/components/character_buff/character_blocks.h"

#include <optional>
#include <utility>

namespace character_buff {

// Both conditions must hold; for id "10000030" with the default `alsoWhen`, the character test
// alone decides. That test is what lets the blocks of all characters share one list.
Block characterBlock(std::string id, std::string name, std::vector<Row> rows,
                     buff_panel::Condition alsoWhen) {
    Block block;
    block.name = std::move(name);
    block.shownWhen =
        buff_panel::allOf({buff_panel::characterIs({std::move(id)}), std::move(alsoWhen)});
    block.rows = std::move(rows);
    return block;
}

Row line(std::vector<Control> controls) {
    Row row;
    row.controls = std::move(controls);
    row.gapAfter = kBlockRowGap;
    return row;
}

Row fittedLine(std::vector<Control> controls) {
    Row row = line(std::move(controls));
    row.align = buff_panel::RowAlign::center;
    row.scaleToFit = true;
    return row;
}

// Replaces the control's colours as a whole; the empty second value leaves the background at its
// default.
Control tinted(Control control, std::uint32_t selectedFill) {
    control.colors = buff_panel::ChipColors{selectedFill, std::nullopt};
    return control;
}

Control TintedChips::control(buff_panel::Label label, bool Variables::*flag) const {
    return tinted(buff_panel::toggleChip(std::move(label), flag), selectedFill);
}

Row TintedChips::operator()(buff_panel::Label label, bool Variables::*flag) const {
    return line({control(std::move(label), flag)});
}

// Wraps the text as a one-key label and goes through the overload above, so both forms give the
// same chip and gap.
Row TintedChips::operator()(const char* text, bool Variables::*flag) const {
    return (*this)(buff_panel::Label{buff_panel::key(text)}, flag);
}

}  // namespace character_buff
