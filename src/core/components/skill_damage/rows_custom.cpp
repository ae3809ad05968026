// The custom character ("diy"): one tile per attack type, its multiplier typed in by the user,
// showing the hit in every element with the Vaporize and Melt variants of the cryo, pyro and
// hydro hits right after their rows.
#include "core/components/skill_damage/character_rows.h"
#include "core/state/variables.h"

namespace skill_damage {

namespace {

using helper::AttackKind;
using V = Variables;

constexpr const char* kCustom = "diy";

struct ElementLine {
    const char* word;      // the damage element
    const char* labelKey;  // its translation key, which leads the label
    std::vector<Variant> variants;
};

Variant leadingVariant(const char* labelKey, Variant variant) {
    variant.label = variantLabel({labelKey}, variant.reaction, variant.k);
    return variant;
}

// The tile of one attack type: the physical hit as title, then every element's hit.
Tile attackTypeTile(double V::*multiplier, const std::string& typeKey, AttackKind attack) {
    const std::vector<ElementLine> lines = {
        {"physical", "Physical", {}},
        {"cryo", "Cryo", {leadingVariant("Cryo", melt(1.5))}},
        {"pyro", "Pyro", {leadingVariant("Pyro", vaporize(1.5)), leadingVariant("Pyro", melt(2))}},
        {"anemo", "Anemo", {}},
        {"electro", "Electro", {}},
        {"geo", "Geo", {}},
        {"hydro", "Hydro", {leadingVariant("Hydro", vaporize(2))}},
        {"dendro", "Dendro", {}},
    };
    Tile tile;
    for (const ElementLine& line : lines) {
        SingleHitRow row{
            .label = {key(line.labelKey), key(typeKey), text(":("), number(multiplier), text("%)")},
            .sections = {atk(multiplier)},
            .element = line.word,
            .attack = attack,
            .variants = line.variants,
        };
        if (tile.title.empty()) {
            tile.title.push_back(std::move(row));
        } else {
            tile.children.emplace_back(std::in_place_type<Row>, (std::move(row)));
        }
    }
    return tile;
}

}  // namespace

std::vector<CharacterBlock> customCharacterBlocks() {
    return {
        {kCustom,
         CardSlot::normalAttack,
         {attackTypeTile(&V::manualnormalatk, "Normal Attack Damage", AttackKind::normal),
          attackTypeTile(&V::manualchargedatk, "Charged Attack Damage", AttackKind::charged),
          attackTypeTile(&V::manualplungeatk, "Plunge Damage", AttackKind::plunge)}},
        {kCustom,
         CardSlot::skill,
         {attackTypeTile(&V::manualelementalskill, "Elemental Skill Damage", AttackKind::skill)}},
        {kCustom,
         CardSlot::burst,
         {attackTypeTile(&V::manualelementalburst, "Elemental Burst Damage", AttackKind::burst)}},
    };
}

}  // namespace skill_damage
