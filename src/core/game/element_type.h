// The elements of the game, with the key the calculation uses, the icon and the colour swatch that
// the character themes are built from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/game/material_palette.h"
#include "core/util/enum_table.h"

enum class ElementType { wind, rock, ice, fire, water, electric, grass, physical, diy };

struct ElementTypeInfo {
    ElementType value;
    std::string_view name;
    std::string_view key;   // the element word of the calculation and the damage formula
    std::string_view icon;  // asset path, "" when the element has no icon
    ColorSwatch swatch;
};

inline constexpr std::array<ElementTypeInfo, 9> kElementTypeInfos{{
    {ElementType::wind, "wind", "anemo", "images/2020022017252827007.png", material::green},
    {ElementType::rock, "rock", "geo", "images/2020030519415152701.png", material::brown},
    {ElementType::ice, "ice", "cryo", "images/2020060220525531988.png", material::lightBlue},
    {ElementType::fire, "fire", "pyro", "images/2020031618522830538.png", material::red},
    {ElementType::water, "water", "hydro", "images/2020032418103378010.png", material::blue},
    {ElementType::electric, "electric", "electro", "images/2020082817414588799.png",
     material::purple},
    {ElementType::grass, "grass", "dendro", "images/Element_Dendro.png", material::lightGreen},
    {ElementType::physical, "physical", "physical", "", material::grey},
    {ElementType::diy, "diy", "diy", "", material::grey},
}};

template <>
struct EnumTable<ElementType> {
    static constexpr std::string_view typeName = "ElementType";
    static constexpr const auto& rows = kElementTypeInfos;
};
static_assert(enum_table::inDeclarationOrder(kElementTypeInfos));

// Every element in declaration order.
constexpr const auto& allElementTypes() {
    return enumValues<ElementType>;
}

// The element named exactly `text` ("wind", not the key "anemo"); diy when none is.
ElementType elementTypeFromName(std::string_view text);
