/*
 * Builds label pieces whose text is worked out when the label is shown. The number builders wrap a
 * number function in a text function: refined goes through whole, refinedDecimal through decimal,
 * and both end in computed. No number is read while a piece is being built, so a label follows
 * later changes of the refinement without being rebuilt.
 */
#include "core/components/buff_panel/label_numbers.h"

#include <stdexcept>
#include <utility>

#include "core/state/global_state.h"
#include "core/util/number_text.h"

namespace buff_panel {

std::int64_t refinement(const GlobalState& state) {
    return state.weaponRef();
}

LabelPiece refined(std::int64_t perRank, std::int64_t base) {
    return whole(
        [perRank, base](const GlobalState& state) { return perRank * refinement(state) + base; });
}

LabelPiece refinedDecimal(double base, double perRank, DecimalForm form) {
    return decimal(
        [base, perRank](const GlobalState& state) {
            // At rank 3, 0.3 × 3 gives 0.8999999999999999, and adding 0.9 gives
            // 1.7999999999999998; another order of steps could change the last digits that the
            // shortest form shows.
            const double rankPart = perRank * static_cast<double>(refinement(state));
            return base + rankPart;
        },
        form);
}

LabelPiece whole(WholeNumber value) {
    return computed([value = std::move(value)](const GlobalState& state) {
        return util::wholeText(value(state));
    });
}

LabelPiece decimal(DecimalNumber value, DecimalForm form) {
    return computed([value = std::move(value), form](const GlobalState& state) {
        return decimalText(value(state), form);
    });
}

LabelPiece either(Condition condition, LabelPiece whenHolds, LabelPiece otherwise) {
    // A computed piece is never translated, so a key chosen here would appear untranslated; it is
    // refused while the label is built.
    for (const LabelPiece* piece : {&whenHolds, &otherwise}) {
        if (piece->kind == LabelPiece::Kind::key) {
            throw std::invalid_argument("a piece chosen by the state is shown as written");
        }
    }
    const auto text = [](const LabelPiece& piece, const GlobalState& state) {
        return piece.kind == LabelPiece::Kind::computed ? piece.compute(state) : piece.text;
    };
    return computed([condition = std::move(condition), whenHolds = std::move(whenHolds),
                     otherwise = std::move(otherwise), text](const GlobalState& state) {
        return holds(condition, state) ? text(whenHolds, state) : text(otherwise, state);
    });
}

// An amount of 7 at 50 percent gives 350, then 3.5. The product must fit an int64.
double percentOf(std::int64_t amount, std::int64_t percent) {
    return static_cast<double>(amount * percent) / 100;
}

std::string decimalText(double value, DecimalForm form) {
    switch (form) {
        case DecimalForm::shortest:
            return util::shortestText(value);
        case DecimalForm::oneDecimal:
            return util::fixedText(value, 1);
        case DecimalForm::twoDecimals:
            return util::fixedText(value, 2);
        case DecimalForm::noDecimals:
            return util::noDecimalText(value);
    }
    // Reached only by a value outside the listed forms, since each case returns.
    return util::shortestText(value);
}

}  // namespace buff_panel
