#include "core/values/row_values.h"

#include <cmath>
#include <string_view>

#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"

namespace row_values {

double Value::operator()(const EvalContext& context) const {
    struct Read {
        const EvalContext& context;
        double operator()(double constant) const { return constant; }
        double operator()(double Variables::*field) const { return context.vars.*field; }
        double operator()(std::int64_t Variables::*field) const {
            return static_cast<double>(context.vars.*field);
        }
        double operator()(const Function& function) const { return function(context); }
    };
    return std::visit(Read{context}, source_);
}

namespace {

// Ids are a few characters long and mostly share their length and leading digits; comparing them
// in line is cheaper than a library call per test.
bool sameId(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

bool Condition::operator()(const EvalContext& context) const {
    switch (idOf_) {
        case IdOf::none:
            break;
        case IdOf::weapon:
            if (!sameId(context.state.weaponSelect(), id_)) return false;
            break;
        case IdOf::character:
            if (!sameId(context.vars.currentcharacter, id_)) return false;
            break;
    }
    if (flag_ != nullptr && !(context.vars.*flag_)) return false;
    return !test_ || test_(context);
}

Condition::Parts Condition::parts() const {
    return {.idOf = idOf_, .id = id_, .flag = flag_, .test = test_ ? &test_ : nullptr};
}

Condition whenWeapon(std::string weaponId) {
    Condition condition;
    condition.idOf_ = Condition::IdOf::weapon;
    condition.id_ = std::move(weaponId);
    return condition;
}

Condition whenCharacter(std::string characterId) {
    Condition condition;
    condition.idOf_ = Condition::IdOf::character;
    condition.id_ = std::move(characterId);
    return condition;
}

Condition both(Condition first, Condition second) {
    // Tests only read the build, so the parts may be asked in any order; two of a kind cannot
    // share one slot and are asked one after the other instead.
    const bool twoIds =
        first.idOf_ != Condition::IdOf::none && second.idOf_ != Condition::IdOf::none;
    const bool twoFlags = first.flag_ != nullptr && second.flag_ != nullptr;
    const bool twoTests = first.test_ && second.test_;
    if (twoIds || twoFlags || twoTests) {
        return [a = std::move(first), b = std::move(second)](const EvalContext& c) {
            return a(c) && b(c);
        };
    }
    Condition joined = std::move(first);
    if (second.idOf_ != Condition::IdOf::none) {
        joined.idOf_ = second.idOf_;
        joined.id_ = std::move(second.id_);
    }
    if (second.flag_ != nullptr) joined.flag_ = second.flag_;
    if (second.test_) joined.test_ = std::move(second.test_);
    return joined;
}

std::string numberText(double value, NumberForm form) {
    switch (form) {
        case NumberForm::shortest:
            return util::shortestText(value);
        case NumberForm::oneDecimal:
            return util::oneDecimalText(value);
        case NumberForm::twoDecimalRounded:
            return util::twoDecimalRoundedText(value);
        case NumberForm::fixedOne:
            return util::fixedText(value, 1);
        case NumberForm::fixedTwo:
            return util::fixedText(value, 2);
        case NumberForm::whole:
            // Whole-number pieces hold integers the rows computed; anything else shows as text
            // rather than as a truncated wrong number.
            if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9e18) {
                return util::wholeText(static_cast<std::int64_t>(value));
            }
            return util::shortestText(value);
        case NumberForm::noDecimal:
            return util::noDecimalText(value);
    }
    return {};
}

LabelPiece key(std::string translationKey) {
    return {.type = LabelPiece::Type::key, .text = std::move(translationKey)};
}

LabelPiece text(std::string shownAsIs) {
    return {.type = LabelPiece::Type::text, .text = std::move(shownAsIs)};
}

LabelPiece number(Value value, NumberForm form) {
    return {.type = LabelPiece::Type::number, .number = std::move(value), .form = form};
}

LabelPiece onlyWhile(LabelPiece piece, Condition when) {
    piece.when = std::move(when);
    return piece;
}

std::vector<LabelText> evaluateLabel(const Label& label, const EvalContext& context) {
    std::vector<LabelText> pieces;
    pieces.reserve(label.size());
    for (const LabelPiece& piece : label) {
        if (!piece.when(context)) continue;
        switch (piece.type) {
            case LabelPiece::Type::key:
                pieces.push_back({piece.text, true});
                break;
            case LabelPiece::Type::text:
                pieces.push_back({piece.text, false});
                break;
            case LabelPiece::Type::number:
                pieces.push_back({numberText(piece.number(context), piece.form), false});
                break;
        }
    }
    return pieces;
}

std::string labelString(const std::vector<LabelText>& label,
                        const std::function<std::string(const std::string&)>& translate) {
    std::string joined;
    for (const LabelText& piece : label)
        joined += piece.translate ? translate(piece.text) : piece.text;
    return joined;
}

std::string labelString(const std::vector<LabelText>& label) {
    return labelString(label, [](const std::string& k) { return k; });
}

std::string fillSentence(const std::string& sentence,
                         const std::vector<std::vector<LabelText>>& parts,
                         const std::function<std::string(const std::string&)>& translate) {
    std::string filled;
    filled.reserve(sentence.size());
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        if (sentence[i] == '%' && i + 1 < sentence.size() && sentence[i + 1] >= '1' &&
            sentence[i + 1] <= '9') {
            const std::size_t part = std::size_t(sentence[i + 1] - '1');
            if (part < parts.size()) {
                filled += labelString(parts[part], translate);
                ++i;
                continue;
            }
        }
        filled += sentence[i];
    }
    return filled;
}

}  // namespace row_values
