// Evaluates row descriptions against the current results: labels, the three values of damage
// rows, their texts, colours and bar widths, and which rows, tiles and gaps are shown.
#pragma once

#include <string>
#include <vector>

#include "core/components/skill_damage/row_model.h"

namespace skill_damage {

// The label pieces whose conditions hold, numbers written in their forms.
using row_values::evaluateLabel;

// One row with the key `key`, its own condition and variants not considered.
EvaluatedRow evaluateRow(const Row& row, std::string key, const EvalContext& context);

// The variants of a single-hit or summed row whose conditions hold, keyed `rowKey`/v<n>; none
// for the other kinds.
std::vector<EvaluatedRow> evaluateVariants(const Row& row, const std::string& rowKey,
                                           const EvalContext& context);

// The shown entries of a block's items, in order: each row followed by its variants, tiles with
// their title rows and children, gaps. Keys are `keyPrefix`/<item index>/..., so a row keeps its
// key whatever other rows the conditions show or hide.
std::vector<EvaluatedEntry> evaluateItems(const std::vector<Item>& items,
                                          const std::string& keyPrefix, const EvalContext& context);

}  // namespace skill_damage
