/*
 * Builds the pieces the panel's rows are described with: element choices, labels, scaling
 * sections, a plain ATK hit and amplifying variants. The builders run when a description is put
 * together; what depends on the build's state is kept as a member pointer or closure and read only
 * when the rows are evaluated.
 */
#include "core/components/skill_damage/row_model.h"

#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace skill_damage {

// The closure copies the two pointers, not the words, so both must outlive the returned choice, as
// string literals do.
ElementChoice elementWhile(bool Variables::*flag, const char* whenOn, const char* otherwise) {
    return
        [=](const EvalContext& c) -> std::string_view { return c.vars.*flag ? whenOn : otherwise; };
}

ElementChoice elementWhen(Condition condition, const char* whenHolds, const char* otherwise) {
    return [condition = std::move(condition), whenHolds,
            otherwise](const EvalContext& c) -> std::string_view {
        return condition(c) ? whenHolds : otherwise;
    };
}

Label ratioLabel(std::string translationKey, Value ratio, std::string end) {
    return {key(std::move(translationKey)), text(":("), number(std::move(ratio)),
            text(std::move(end))};
}

Label summedLabel(std::vector<std::string> translationKeys) {
    Label label;
    // The "/" goes before each key except the first, so a single key gets none and an empty list
    // yields just ":".
    for (std::size_t i = 0; i < translationKeys.size(); ++i) {
        if (i > 0) label.push_back(text("/"));
        label.push_back(key(std::move(translationKeys[i])));
    }
    label.push_back(text(":"));
    return label;
}

Section atk(Value ratio, Condition present) {
    return {std::move(ratio), helper::SectionStat::allatk, std::move(present)};
}
Section def(Value ratio, Condition present) {
    return {std::move(ratio), helper::SectionStat::alldef, std::move(present)};
}
Section hp(Value ratio, Condition present) {
    return {std::move(ratio), helper::SectionStat::allHP, std::move(present)};
}
Section em(Value ratio, Condition present) {
    return {std::move(ratio), helper::SectionStat::allEM, std::move(present)};
}
Section flat(Value ratio, Condition present) {
    return {std::move(ratio), helper::SectionStat::fix, std::move(present)};
}

SingleHitRow atkHit(std::string translationKey, Value ratio, ElementChoice element,
                    helper::AttackKind attack, std::string labelEnd) {
    SingleHitRow row;
    // The label takes a copy of the ratio because the section below moves the original away; in
    // the opposite order the label would read a moved-from value.
    row.label = ratioLabel(std::move(translationKey), ratio, std::move(labelEnd));
    row.sections = {atk(std::move(ratio))};
    row.element = std::move(element);
    row.attack = attack;
    return row;
}

Variant melt(double k) {
    return {.reaction = Amplifier::melt, .k = k};
}

Variant vaporize(double k) {
    return {.reaction = Amplifier::vaporize, .k = k};
}

double amplifierMultiplier(const Variables& v, Amplifier reaction) {
    return reaction == Amplifier::melt ? v.meltmultiplier : v.vaporizemultiplier;
}

Label variantLabel(std::vector<std::string> leadingKeys, Amplifier reaction, double k) {
    Label label;
    for (std::string& leading : leadingKeys) label.push_back(key(std::move(leading)));
    label.push_back(key(reaction == Amplifier::melt ? "Melt" : "Vaporize"));
    label.push_back(text(":("));
    // The product is worked out at evaluation, so the label follows the current multiplier: 120
    // with k 1.5 reads "180.0%)".
    label.push_back(
        number([reaction, k](const Variables& v) { return amplifierMultiplier(v, reaction) * k; },
               NumberForm::oneDecimal));
    label.push_back(text("%)"));
    return label;
}

}  // namespace skill_damage
