// The Energy Recharge, shield strength and healing sections of the "Basic Panel", on percent
// bars; the last two stand only while the build has such a bonus at all.
#include "core/components/breakdown/basic_attribute_rows.h"
#include "core/game/material_palette.h"

namespace breakdown::basic_attribute {

Section energyRechargeSection() {
    Section section;
    section.id = "er";
    section.header = {key("Energy Recharge"),
                      text(":"),
                      number(&V::clevelERpercent, NumberForm::shortest),
                      text("% + "),
                      number(&V::bonusERpercent, NumberForm::oneDecimal),
                      text("% = "),
                      number(&V::totalERpercent, NumberForm::oneDecimal),
                      text("%")};
    auto& rows = section.rows;
    rows.push_back(ownRow("base", {key("baseER"), text("%")}, material::red.primary, {},
                          &V::clevelERpercent, NumberForm::shortest, kPercent));
    rows.push_back(ownRow(
        "weapon", {key("weapon"), text("%")}, material::blue.primary,
        [](const V& v) { return v.weaponERpercent != 0; }, &V::weaponERpercent,
        NumberForm::shortest, kPercent));
    const ArtifactStat er{.value = ArtifactAttr::erPercent,
                          .percent = ArtifactAttr::erPercent,
                          .suffix = "%",
                          .subForm = NumberForm::shortest,
                          .bar = kPercent};
    appendArtifactRows(rows, er,
                       {{ArtifactType::flower, sub, 700},
                        {ArtifactType::plume, sub, 700},
                        {ArtifactType::sands, main},
                        {ArtifactType::sands, sub},
                        {ArtifactType::goblet, sub},
                        {ArtifactType::circlet, sub}});
    appendTerms(rows, stat_terms::energyRechargeTerms(),
                {"tsuba2", "engulfinglightning2", "keqing", "manual"}, kPercent);
    return section;
}

Section shieldStrengthSection() {
    Section section;
    section.id = "shield";
    section.header = {key("Shield Strength"), text(":"),
                      number(&V::shieldstrengthpercent, NumberForm::oneDecimal), text("%")};
    section.show = whenNonZero(&V::shieldstrengthpercent);
    section.rowsWithHeader = true;
    appendTerms(section.rows, stat_terms::shieldStrengthTerms(),
                {"tenacity4", "bolide2", "vortex", "geo2", "zhongli"}, kPercent);
    return section;
}

Section healingSection() {
    Section section;
    section.id = "healing";
    const Value sum = [](const V& v) { return v.healingbonuspercent + v.incominghealingpercent; };
    section.header = {key("Healing Bonus"),
                      text("+"),
                      key("Incoming Healing Bonus"),
                      text(":"),
                      number(&V::healingbonuspercent, NumberForm::oneDecimal),
                      text("% + "),
                      number(&V::incominghealingpercent, NumberForm::oneDecimal),
                      text("% = "),
                      number(sum, NumberForm::oneDecimal),
                      text("%")};
    // Whatever the incoming healing bonus: it is shown beside a healing bonus only.
    section.show = whenNonZero(&V::healingbonuspercent);
    section.rowsWithHeader = true;
    auto& rows = section.rows;
    rows.push_back(ownRow(
        "character", {key("character")}, material::red.primary,
        [](const V& v) { return v.clevelhealingpercent != 0; }, &V::clevelhealingpercent,
        NumberForm::shortest, kPercent));
    const stat_terms::Table healing = stat_terms::healingBonusTerms();
    appendTerms(rows, healing, {"kokomi", "maiden2", "ocean2", "moonglow"}, kPercent);
    const ArtifactStat bonus{.value = ArtifactAttr::healingBonus,
                             .percent = ArtifactAttr::healingBonus,
                             .suffix = "%",
                             .bar = kPercent};
    appendArtifactRows(rows, bonus, {{ArtifactType::circlet, main}});
    appendTerms(rows, healing, {"baizhu"}, kPercent);
    appendTerms(rows, stat_terms::incomingHealingTerms(), {"maiden4"}, kPercent);
    return section;
}

}  // namespace breakdown::basic_attribute
