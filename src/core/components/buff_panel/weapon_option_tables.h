// What the two halves of the weapon table share: how a block and its groups are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/components/buff_panel/label_numbers.h"
#include "core/components/buff_panel/option_control.h"

namespace buff_panel::weapon_tables {

// The space after every group of chips of a weapon block.
inline constexpr int kGroupGap = 10;

// One wrapping group of chips, followed by the gap.
Row group(std::vector<Control> controls);
// The block of weapon `name`, shown while `shownWhen` holds.
Block weaponBlock(std::string name, Condition shownWhen, std::vector<Row> groups);
// The block of weapon `name`, shown while the weapon with `id` is selected.
Block weaponBlock(std::string name, std::string id, std::vector<Row> groups);

// Chips for the counts `first` to `last`, each labelled with its count.
std::vector<StackOption> countRange(std::int64_t first, std::int64_t last);

// The current value of a stack count.
std::int64_t stacks(std::int64_t Variables::*count);

// (perRank × R + base) × the count, an integer.
LabelPiece perStackWhole(std::int64_t perRank, std::int64_t base, std::int64_t Variables::*count);
// (base + perRank × R) × the count in double arithmetic, R multiplied first, written in `form`.
LabelPiece perStackDecimal(double base, double perRank, std::int64_t Variables::*count,
                           DecimalForm form);

// The blocks of the first thirty entries and of the rest, in screen order.
std::vector<Block> firstWeaponBlocks();
std::vector<Block> laterWeaponBlocks();

}  // namespace buff_panel::weapon_tables
