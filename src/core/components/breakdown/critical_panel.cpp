// The "Crit Panel": the Crit Rate and Crit DMG totals and the Elemental Burst's extra Crit Rate,
// each broken into the terms the pass adds, in scrolling blocks with percent bars.
#include "core/components/breakdown/breakdown_model.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace breakdown {

namespace {

using row_values::key;
using row_values::number;
using row_values::text;
using V = Variables;

// "<key>:<base>% + <bonus>% = <total>%", each number rounded to one decimal.
Label sumHeader(std::string headerKey, Value base, Value bonus, Value total) {
    return {key(std::move(headerKey)),
            text(":"),
            number(std::move(base), NumberForm::oneDecimal),
            text("% + "),
            number(std::move(bonus), NumberForm::oneDecimal),
            text("% = "),
            number(std::move(total), NumberForm::oneDecimal),
            text("%")};
}

// The six artifact rows of a crit stat: the four sub-stats, the circlet's main stat and sub-stat.
std::vector<Row> artifactRows(ArtifactAttr attr) {
    return {artifactRow(ArtifactType::flower, false, attr, material::yellow[700]),
            artifactRow(ArtifactType::plume, false, attr, material::pink[700]),
            artifactRow(ArtifactType::sands, false, attr, material::blueGrey.primary),
            artifactRow(ArtifactType::goblet, false, attr, material::purple.primary),
            artifactRow(ArtifactType::circlet, true, attr, material::teal.primary),
            artifactRow(ArtifactType::circlet, false, attr, material::teal.primary)};
}

Row statRow(std::string id, std::string labelKey, Colour colour, Condition when, Value value) {
    Row row;
    row.id = std::move(id);
    row.label = {key(std::move(labelKey))};
    row.colour = colour;
    row.when = std::move(when);
    row.value = std::move(value);
    row.form = NumberForm::shortest;
    return row;
}

void append(std::vector<Row>& rows, std::vector<Row> more) {
    for (Row& row : more) rows.push_back(std::move(row));
}

Section critRateSection() {
    Section section;
    section.id = "critrate";
    section.header =
        sumHeader("Critical Rate", &V::clevelCRpercent, &V::bonusCRpercent, &V::totalCRpercent);
    section.rows.push_back(
        statRow("character", "character", material::red.primary, {}, &V::clevelCRpercent));
    section.rows.push_back(statRow(
        "weapon", "weapon", material::blue[700], [](const V& v) { return v.weaponCRpercent != 0; },
        &V::weaponCRpercent));
    append(section.rows, artifactRows(ArtifactAttr::crPercent));
    const stat_terms::Table terms = stat_terms::critRateTerms();
    append(section.rows, termRows(terms, {"ganyu", "skywardblade", "skywardspine", "blizzardcryo",
                                          "blizzardfrozen", "cryo2"}));
    // Hu Tao's bar stands after Nilou's.
    section.rows.push_back(termRow(stat_terms::termById(terms, "hutao"),
                                   {.place = BarSpec::Place::after, .after = "nilou"}));
    section.rows.push_back(termRow(stat_terms::termById(terms, "harbinger")));
    // The hatched row stands for this -100; it has no bar of its own.
    section.rows.push_back(
        termRow(stat_terms::termById(terms, "nocrit"), {.place = BarSpec::Place::none}));
    append(section.rows, termRows(terms, {"nilou", "keqing", "wanderer", "foliar", "alhaitham",
                                          "manual", "marechaussee"}));
    section.extraRows.push_back({.id = "nocrit",
                                 .when = row_values::whenCharacter("10000054"),
                                 .width = 200,
                                 .light = material::white,
                                 .dark = material::blue[300]});
    return section;
}

Section critDamageSection() {
    Section section;
    section.id = "critdamage";
    section.header =
        sumHeader("Critical Damage", &V::clevelCDpercent, &V::bonusCDpercent, &V::totalCDpercent);
    // Its bar is always drawn, also when the weapon's share equals the character's.
    section.rows.push_back(
        statRow("character", "character", material::red.primary, {}, &V::clevelCDpercent));
    section.rows.push_back(statRow(
        "weapon", "weapon", material::blue.primary,
        [](const V& v) { return v.weaponCDpercent != 0; }, &V::weaponCDpercent));
    append(section.rows, artifactRows(ArtifactAttr::cdPercent));
    // Lyney's second constellation raises Crit DMG, as its chip says.
    append(section.rows,
           termRows(stat_terms::critDamageTerms(), {"skywardharp", "kujo", "gorou", "faruzan",
                                                    "nilou", "alhaitham", "lyney", "manual"}));
    return section;
}

Section burstSection() {
    Section section;
    section.id = "burstcritrate";
    section.header = {key("Elemental Burst Critical Rate"), text(":"),
                      number(&V::catchburstCRpercent, NumberForm::shortest), text("%")};
    section.show = whenAbove(&V::catchburstCRpercent, 0);
    section.rows = termRows(stat_terms::burstCritRateTerms(), {"thecatch"});
    return section;
}

Panel makeCriticalPanel() {
    Panel panel;
    panel.titleKey = "Crit Panel";
    panel.arrangement = Arrangement::scrolling;
    panel.sections.push_back(critRateSection());
    panel.sections.push_back(critDamageSection());
    panel.sections.push_back(burstSection());
    return panel;
}

}  // namespace

const Panel& criticalPanel() {
    static const Panel panel = makeCriticalPanel();
    return panel;
}

}  // namespace breakdown
