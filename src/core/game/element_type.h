// The elements of the game, with the key the calculation uses, the icon and the colour swatch that
// the character themes are built from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/util/enum_table.h"

enum class ElementType { wind, rock, ice, fire, water, electric, grass, physical, diy };

// A material colour swatch: a primary colour and its shades keyed 50, 100, 200 ... 900; the grey
// swatch also has 350 and 850. Colours are 32-bit ARGB.
struct ColorSwatch {
    static constexpr std::array<int, 12> kShadeKeys{50,  100, 200, 300, 350, 400,
                                                    500, 600, 700, 800, 850, 900};

    std::uint32_t primary = 0;
    // In kShadeKeys order; 0 (fully transparent, never a palette colour) where the hue lacks it.
    std::array<std::uint32_t, kShadeKeys.size()> shades{};

    // The shade under `key`, or nothing when this swatch has no such shade.
    constexpr std::optional<std::uint32_t> shade(int key) const {
        for (std::size_t i = 0; i < kShadeKeys.size(); ++i) {
            if (kShadeKeys[i] == key && shades[i] != 0) return shades[i];
        }
        return std::nullopt;
    }
    // The shade under `key`; throws std::out_of_range when this swatch has no such shade.
    constexpr std::uint32_t operator[](int key) const {
        if (std::optional<std::uint32_t> found = shade(key)) return *found;
        throw std::out_of_range("colour swatch has no shade " + std::to_string(key));
    }
};

namespace material {

// A standard hue: shades 50, 100, 200 ... 900, with shade 500 as the primary colour.
constexpr ColorSwatch hue(const std::array<std::uint32_t, 10>& s) {
    return {s[5], {s[0], s[1], s[2], s[3], 0, s[4], s[5], s[6], s[7], s[8], 0, s[9]}};
}

inline constexpr ColorSwatch green =
    hue({0xFFE8F5E9, 0xFFC8E6C9, 0xFFA5D6A7, 0xFF81C784, 0xFF66BB6A, 0xFF4CAF50, 0xFF43A047,
         0xFF388E3C, 0xFF2E7D32, 0xFF1B5E20});
inline constexpr ColorSwatch brown =
    hue({0xFFEFEBE9, 0xFFD7CCC8, 0xFFBCAAA4, 0xFFA1887F, 0xFF8D6E63, 0xFF795548, 0xFF6D4C41,
         0xFF5D4037, 0xFF4E342E, 0xFF3E2723});
inline constexpr ColorSwatch lightBlue =
    hue({0xFFE1F5FE, 0xFFB3E5FC, 0xFF81D4FA, 0xFF4FC3F7, 0xFF29B6F6, 0xFF03A9F4, 0xFF039BE5,
         0xFF0288D1, 0xFF0277BD, 0xFF01579B});
inline constexpr ColorSwatch red =
    hue({0xFFFFEBEE, 0xFFFFCDD2, 0xFFEF9A9A, 0xFFE57373, 0xFFEF5350, 0xFFF44336, 0xFFE53935,
         0xFFD32F2F, 0xFFC62828, 0xFFB71C1C});
inline constexpr ColorSwatch blue =
    hue({0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5, 0xFF2196F3, 0xFF1E88E5,
         0xFF1976D2, 0xFF1565C0, 0xFF0D47A1});
inline constexpr ColorSwatch purple =
    hue({0xFFF3E5F5, 0xFFE1BEE7, 0xFFCE93D8, 0xFFBA68C8, 0xFFAB47BC, 0xFF9C27B0, 0xFF8E24AA,
         0xFF7B1FA2, 0xFF6A1B9A, 0xFF4A148C});
inline constexpr ColorSwatch lightGreen =
    hue({0xFFF1F8E9, 0xFFDCEDC8, 0xFFC5E1A5, 0xFFAED581, 0xFF9CCC65, 0xFF8BC34A, 0xFF7CB342,
         0xFF689F38, 0xFF558B2F, 0xFF33691E});
// Grey is the one hue with the in-between shades 350 and 850.
inline constexpr ColorSwatch grey{
    0xFF9E9E9E,
    {0xFFFAFAFA, 0xFFF5F5F5, 0xFFEEEEEE, 0xFFE0E0E0, 0xFFD6D6D6, 0xFFBDBDBD, 0xFF9E9E9E, 0xFF757575,
     0xFF616161, 0xFF424242, 0xFF303030, 0xFF212121}};

}  // namespace material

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
