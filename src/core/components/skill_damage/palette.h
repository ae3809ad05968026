// The colours of the skill damage panel: the element colour table of the damage rows and the
// few fixed shades its labels, bars and reaction rows use. 32-bit ARGB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/game/element_type.h"

namespace skill_damage {

using Colour = std::uint32_t;

// The three shades of a damage row: non-crit, expectation, crit.
struct Shades {
    Colour nonCrit = 0;
    Colour expectation = 0;
    Colour crit = 0;

    constexpr std::array<Colour, 3> asArray() const { return {nonCrit, expectation, crit}; }
    friend constexpr bool operator==(const Shades&, const Shades&) = default;
};

// Shades 500, 700 and 900 of a standard hue.
constexpr Shades shadesOf(const ColorSwatch& swatch) {
    return {swatch[500], swatch[700], swatch[900]};
}

namespace colours {

inline constexpr Colour black = 0xFF000000;
inline constexpr Colour red50 = material::red[50];
inline constexpr Colour red400 = material::red[400];
inline constexpr Colour red500 = material::red[500];
inline constexpr Colour red900 = material::red[900];
inline constexpr Colour grey400 = material::grey[400];
inline constexpr Colour grey900 = material::grey[900];
inline constexpr Colour lightBlue400 = material::lightBlue[400];
inline constexpr Colour blue400 = material::blue[400];
inline constexpr Colour purple400 = material::purple[400];
inline constexpr Colour green500 = material::green[500];
// The green accent hue at shade 400, the colour of healing bars.
inline constexpr Colour greenAccent400 = 0xFF00E676;

inline constexpr Shades greyShades = shadesOf(material::grey);
inline constexpr Shades greenShades = shadesOf(material::green);
inline constexpr Shades redShades = shadesOf(material::red);
// Geo damage is drawn in yellow here, not in the brown of the geo theme.
inline constexpr Shades yellowShades{0xFFFFEB3B, 0xFFFBC02D, 0xFFF57F17};

}  // namespace colours

// The shades of a damage row's element word ("cryo" ... "physical"); nothing for any other word,
// whose values then take the default text colour and whose bars stay unpainted.
constexpr std::optional<Shades> elementShades(std::string_view element) {
    if (element == "cryo") return shadesOf(material::lightBlue);
    if (element == "pyro") return shadesOf(material::red);
    if (element == "electro") return shadesOf(material::purple);
    if (element == "geo") return colours::yellowShades;
    if (element == "anemo") return shadesOf(material::green);
    if (element == "hydro") return shadesOf(material::blue);
    if (element == "dendro") return shadesOf(material::lightGreen);
    if (element == "physical") return colours::greyShades;
    return std::nullopt;
}

}  // namespace skill_damage
