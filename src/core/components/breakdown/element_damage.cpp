// The "Damageplus Panel": the DMG bonus of each attack kind, of each element and of every hit,
// fourteen sections in one flat column. Each section lists the terms the pass adds to its total,
// in the places the terms give; the element sections begin with the character's and the weapon's
// share and the goblet.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/components/breakdown/breakdown_model.h"
#include "core/game/material_palette.h"
#include "core/state/variables.h"

namespace breakdown {

namespace {

using row_values::key;
using row_values::number;
using row_values::text;
using stat_terms::DamageTotal;
using V = Variables;

struct SectionEntry {
    DamageTotal total;
    const char* id;
    const char* headerKey;
    double V::*value;
    bool rowsWithHeader;
};

constexpr SectionEntry kSections[] = {
    {DamageTotal::normal, "normal", "Normal Attack Damage", &V::normalatkDMGpercent, true},
    {DamageTotal::charged, "charged", "Charged Attack Damage", &V::chargedatkDMGpercent, true},
    {DamageTotal::plunge, "plunge", "Plunge Damage", &V::plungeatkDMGpercent, false},
    {DamageTotal::physical, "physical", "Physical Damage", &V::physicalDMGpercent, false},
    {DamageTotal::pyro, "pyro", "Pyro Damage", &V::pyroDMGpercent, true},
    {DamageTotal::hydro, "hydro", "Hydro Damage", &V::hydroDMGpercent, false},
    {DamageTotal::cryo, "cryo", "Cryo Damage", &V::cryoDMGpercent, false},
    {DamageTotal::electro, "electro", "Electro Damage", &V::electroDMGpercent, false},
    {DamageTotal::anemo, "anemo", "Anemo Damage", &V::anemoDMGpercent, false},
    {DamageTotal::geo, "geo", "Geo Damage", &V::geoDMGpercent, false},
    {DamageTotal::dendro, "dendro", "Dendro Damage", &V::dendroDMGpercent, false},
    {DamageTotal::skill, "skill", "Elemental Skill Damage", &V::elementalskillDMGpercent, false},
    {DamageTotal::burst, "burst", "Elemental Burst Damage", &V::elementalburstDMGpercent, true},
    {DamageTotal::all, "all", "Damage Bonus", &V::allDMGpercent, true},
};

// What an element section's first three rows read: the character's level bonus, the weapon's
// bonus and the goblet's main stat of that element.
struct ElementShares {
    DamageTotal total;
    double V::*level;
    double V::*weapon;
    ArtifactAttr goblet;
};

constexpr ElementShares kElementShares[] = {
    {DamageTotal::physical, &V::clevelPhysicalDMGpercent, &V::weaponPhysicalDMGpercent,
     ArtifactAttr::physicalDmg},
    {DamageTotal::pyro, &V::clevelPyroDMGpercent, &V::weaponPyroDMGpercent, ArtifactAttr::pyroDmg},
    {DamageTotal::hydro, &V::clevelHydroDMGpercent, &V::weaponHydroDMGpercent,
     ArtifactAttr::hydroDmg},
    {DamageTotal::cryo, &V::clevelCryoDMGpercent, &V::weaponCryoDMGpercent, ArtifactAttr::cryoDmg},
    {DamageTotal::electro, &V::clevelElectroDMGpercent, &V::weaponElectroDMGpercent,
     ArtifactAttr::electroDmg},
    {DamageTotal::anemo, &V::clevelAnemoDMGpercent, &V::weaponAnemoDMGpercent,
     ArtifactAttr::anemoDmg},
    {DamageTotal::geo, &V::clevelGeoDMGpercent, &V::weaponGeoDMGpercent, ArtifactAttr::geoDmg},
    {DamageTotal::dendro, &V::clevelDendroDMGpercent, &V::weaponDendroDMGpercent,
     ArtifactAttr::dendroDmg},
};

// A share of the character's level or the weapon, shown while it is not 0.
Row shareRow(std::string id, Colour colour, double V::*share) {
    Row row;
    row.label = {key(id)};
    row.id = std::move(id);
    row.colour = colour;
    row.when = [share](const V& v) { return !(v.*share == 0); };  // NaN is not 0
    row.value = share;
    row.form = NumberForm::shortest;
    return row;
}

// The "character", "weapon" and "a4" rows that open every element section.
std::vector<Row> elementShareRows(const ElementShares& shares) {
    return {shareRow("character", material::red.primary, shares.level),
            shareRow("weapon", material::blue.primary, shares.weapon),
            artifactRow(ArtifactType::goblet, true, shares.goblet, material::purple.primary)};
}

// The terms the panels show in `total`'s section, by their places there.
std::vector<Row> termRowsOf(DamageTotal total) {
    const auto index = static_cast<std::size_t>(total);
    std::vector<const stat_terms::DamageTerm*> placed;
    for (const stat_terms::DamageTerm& t : stat_terms::damageBonusTerms()) {
        if (t.places[index] != 0 && t.term.use != stat_terms::Use::passOnly) placed.push_back(&t);
    }
    std::stable_sort(placed.begin(), placed.end(), [index](const auto* a, const auto* b) {
        return a->places[index] < b->places[index];
    });
    std::vector<Row> rows;
    rows.reserve(placed.size());
    for (const stat_terms::DamageTerm* t : placed) {
        // A charged shot's cost has a legend item but no bar.
        const bool barless = total == DamageTotal::charged && t->term.id == "rustcharged";
        rows.push_back(
            termRow(t->term, {.place = barless ? BarSpec::Place::none : BarSpec::Place::inOrder}));
    }
    return rows;
}

Section section(const SectionEntry& entry) {
    Section s;
    s.id = entry.id;
    s.header = {key(entry.headerKey), text(":"), number(entry.value, NumberForm::oneDecimal),
                text("%")};
    s.show = whenNonZero(entry.value);
    s.rowsWithHeader = entry.rowsWithHeader;
    for (const ElementShares& shares : kElementShares) {
        if (shares.total == entry.total) s.rows = elementShareRows(shares);
    }
    for (Row& row : termRowsOf(entry.total)) s.rows.push_back(std::move(row));
    if (entry.total == DamageTotal::charged) {
        // Room below a negative charged bonus.
        s.gapAfter = Section::Gap{.when = [](const V& v) { return v.chargedatkDMGpercent < 0; },
                                  .height = 20};
    }
    return s;
}

Panel makeElementDamagePanel() {
    Panel panel;
    panel.titleKey = "Damageplus Panel";
    panel.arrangement = Arrangement::flat;
    for (const SectionEntry& entry : kSections) panel.sections.push_back(section(entry));
    return panel;
}

}  // namespace

const Panel& elementDamagePanel() {
    static const Panel panel = makeElementDamagePanel();
    return panel;
}

}  // namespace breakdown
