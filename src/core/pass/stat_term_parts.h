// What the term tables are written with, shared by every table so that a term means the same in
// each: the value vocabulary, the selected weapon's refinement, and a term made of its label,
// condition and amount. For the table sources only: it brings the vocabulary into stat_terms.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/pass/stat_terms.h"
#include "core/state/global_state.h"

namespace stat_terms {

using row_values::both;
using row_values::Condition;
using row_values::EvalContext;
using row_values::key;
using row_values::Label;
using row_values::number;
using row_values::NumberForm;
using row_values::onlyWhile;
using row_values::text;
using row_values::Value;
using row_values::whenCharacter;
using row_values::whenWeapon;

// The selected weapon's refinement, 1 to 5, in integers as the game texts count.
inline std::int64_t refinement(const EvalContext& context) {
    return context.state.weaponRef();
}

// A term labelled `label` whose amount is read at evaluation time and written in `form`.
inline StatTerm labelledTerm(std::string id, Label label, Colour colour, Condition when,
                             Value amount, NumberForm form) {
    return {.id = std::move(id),
            .label = std::move(label),
            .colour = colour,
            .when = std::move(when),
            .amount = std::move(amount),
            .form = form};
}

}  // namespace stat_terms
