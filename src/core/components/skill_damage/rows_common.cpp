#include "core/components/skill_damage/rows_common.h"

#include <array>

#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr std::array<double V::*, 6> kHitMultipliers{&V::natk1hitDMG, &V::natk2hitDMG,
                                                     &V::natk3hitDMG, &V::natk4hitDMG,
                                                     &V::natk5hitDMG, &V::natk6hitDMG};

std::string hitKey(std::size_t index) {
    return std::to_string(index + 1) + "-Hit Damage";
}

}  // namespace

Tile variantTile(SingleHitRow row, std::vector<Variant> variants) {
    row.variants = std::move(variants);
    return Tile{.title = {std::move(row)}};
}

Tile meltTile(SingleHitRow row) {
    return variantTile(std::move(row), {melt(1.5)});
}

Tile vaporizeMeltTile(SingleHitRow row) {
    return variantTile(std::move(row), {vaporize(1.5), melt(2)});
}

SummedRow perLoopRow(const Strikes& strikes, ElementChoice element) {
    SummedRow row{.label = summedLabel({"Normal Attack Damage", "per loop"}),
                  .element = std::move(element),
                  .attack = AttackKind::normal};
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        for (int k = 0; k < strikes[i]; ++k) {
            row.hits.push_back(Hit{.sections = {atk(kHitMultipliers.at(i))}});
        }
    }
    return row;
}

SingleHitRow chargedAttackRow(ElementChoice element) {
    return atkHit("Charged Attack Damage", &V::natkChargedAttackDMG, std::move(element),
                  AttackKind::charged);
}

Tile normalAttackTile(Row title, const Strikes& strikes, ElementChoice element,
                      std::vector<Row> afterHits) {
    Tile tile{.title = {std::move(title)}};
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        const std::string end = strikes[i] > 1 ? "% ×" + std::to_string(strikes[i]) + ")" : "%)";
        tile.children.push_back(
            Row{atkHit(hitKey(i), kHitMultipliers.at(i), element, AttackKind::normal, end)});
    }
    for (Row& row : afterHits) tile.children.push_back(std::move(row));
    tile.children.push_back(
        Row{atkHit("Plunge Damage", &V::natkPlungeDMG, element, AttackKind::plunge)});
    tile.children.push_back(
        Row{atkHit("Low Plunge Damage", &V::natkLPlungeDMG, element, AttackKind::plunge)});
    tile.children.push_back(
        Row{atkHit("High Plunge Damage", &V::natkHPlungeDMG, element, AttackKind::plunge)});
    return tile;
}

Label roundedLabel(std::string translationKey, Value ratio, std::string end) {
    return {key(std::move(translationKey)), text(":("),
            number(std::move(ratio), NumberForm::twoDecimalRounded), text(std::move(end))};
}

Label twoKeyLabel(std::string firstKey, Value first, std::string secondKey, Value second,
                  NumberForm secondForm, std::string end) {
    return {key(std::move(firstKey)),
            text(":("),
            number(std::move(first)),
            text("%) + "),
            key(std::move(secondKey)),
            text(":("),
            number(std::move(second), secondForm),
            text(std::move(end))};
}

Value valueWhile(Condition when, Value value) {
    return [when = std::move(when), value = std::move(value)](const EvalContext& c) {
        return when(c) ? value(c) : 0.0;
    };
}

}  // namespace skill_damage

namespace skill_damage {

SingleHitRow hpHit(std::string translationKey, Value ratio, ElementChoice element,
                   helper::AttackKind attack, std::string labelEnd) {
    SingleHitRow row;
    row.label = ratioLabel(std::move(translationKey), ratio, std::move(labelEnd));
    row.sections = {hp(std::move(ratio))};
    row.element = std::move(element);
    row.attack = attack;
    return row;
}

Tile hydroVaporizeTile(SingleHitRow row) {
    return variantTile(std::move(row), {vaporize(2)});
}

ValueLineRow healLine(std::string translationKey, Value heal) {
    return {.label = {key(std::move(translationKey)), text(":("),
                      number(heal, NumberForm::fixedOne), text(")")},
            .bar = Bar{std::move(heal), BarRule::damageScaled, colours::greenAccent400}};
}

}  // namespace skill_damage
