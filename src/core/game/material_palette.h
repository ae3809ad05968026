// The Material Design colour palette as data: with the eight hues of the element swatches
// (element_type.h), every standard hue with its shades 50 to 900 and every accent hue with its
// shades 100, 200, 400 and 700. Panels name colours by hue and shade
// ("blue 700", "tealAccent"); a hue alone means its primary shade. Colours are 32-bit ARGB.
#pragma once

#include <array>
#include <cstdint>

#include "core/game/element_type.h"

namespace material {

// An accent hue: shades 100, 200, 400 and 700, with shade 200 as the primary colour.
constexpr ColorSwatch accent(const std::array<std::uint32_t, 4>& s) {
    // ColorSwatch::shades follows kShadeKeys, so the four inputs belong at positions 1, 2, 5 and
    // 8, the slots of keys 100, 200, 400 and 700. The zeros mark the other keys as absent:
    // shade(50) on an accent gives nothing and operator[](500) throws std::out_of_range. A value
    // moved by one slot would be filed under the wrong key without any compile error.
    return {s[1], {0, s[0], s[1], 0, 0, s[2], 0, 0, s[3], 0, 0, 0}};
}

// The ten values run from shade 50 to shade 900 and hue() takes the sixth as primary, so
// pink.primary and pink[500] are both 0xFFE91E63. pink.shade(350) gives nothing, because hue()
// leaves 350 and 850 at 0.
inline constexpr ColorSwatch pink =
    hue({0xFFFCE4EC, 0xFFF8BBD0, 0xFFF48FB1, 0xFFF06292, 0xFFEC407A, 0xFFE91E63, 0xFFD81B60,
         0xFFC2185B, 0xFFAD1457, 0xFF880E4F});
// These constants share namespace material with the swatches of element_type.h, so a name defined
// there, such as purple or blue, must not be defined again here.
inline constexpr ColorSwatch deepPurple =
    hue({0xFFEDE7F6, 0xFFD1C4E9, 0xFFB39DDB, 0xFF9575CD, 0xFF7E57C2, 0xFF673AB7, 0xFF5E35B1,
         0xFF512DA8, 0xFF4527A0, 0xFF311B92});
inline constexpr ColorSwatch indigo =
    hue({0xFFE8EAF6, 0xFFC5CAE9, 0xFF9FA8DA, 0xFF7986CB, 0xFF5C6BC0, 0xFF3F51B5, 0xFF3949AB,
         0xFF303F9F, 0xFF283593, 0xFF1A237E});
inline constexpr ColorSwatch cyan =
    hue({0xFFE0F7FA, 0xFFB2EBF2, 0xFF80DEEA, 0xFF4DD0E1, 0xFF26C6DA, 0xFF00BCD4, 0xFF00ACC1,
         0xFF0097A7, 0xFF00838F, 0xFF006064});
inline constexpr ColorSwatch teal =
    hue({0xFFE0F2F1, 0xFFB2DFDB, 0xFF80CBC4, 0xFF4DB6AC, 0xFF26A69A, 0xFF009688, 0xFF00897B,
         0xFF00796B, 0xFF00695C, 0xFF004D40});
inline constexpr ColorSwatch lime =
    hue({0xFFF9FBE7, 0xFFF0F4C3, 0xFFE6EE9C, 0xFFDCE775, 0xFFD4E157, 0xFFCDDC39, 0xFFC0CA33,
         0xFFAFB42B, 0xFF9E9D24, 0xFF827717});
inline constexpr ColorSwatch yellow =
    hue({0xFFFFFDE7, 0xFFFFF9C4, 0xFFFFF59D, 0xFFFFF176, 0xFFFFEE58, 0xFFFFEB3B, 0xFFFDD835,
         0xFFFBC02D, 0xFFF9A825, 0xFFF57F17});
inline constexpr ColorSwatch amber =
    hue({0xFFFFF8E1, 0xFFFFECB3, 0xFFFFE082, 0xFFFFD54F, 0xFFFFCA28, 0xFFFFC107, 0xFFFFB300,
         0xFFFFA000, 0xFFFF8F00, 0xFFFF6F00});
inline constexpr ColorSwatch orange =
    hue({0xFFFFF3E0, 0xFFFFE0B2, 0xFFFFCC80, 0xFFFFB74D, 0xFFFFA726, 0xFFFF9800, 0xFFFB8C00,
         0xFFF57C00, 0xFFEF6C00, 0xFFE65100});
inline constexpr ColorSwatch deepOrange =
    hue({0xFFFBE9E7, 0xFFFFCCBC, 0xFFFFAB91, 0xFFFF8A65, 0xFFFF7043, 0xFFFF5722, 0xFFF4511E,
         0xFFE64A19, 0xFFD84315, 0xFFBF360C});
// Unlike grey in element_type.h, this swatch goes through hue() and so has no shade 350 or 850.
inline constexpr ColorSwatch blueGrey =
    hue({0xFFECEFF1, 0xFFCFD8DC, 0xFFB0BEC5, 0xFF90A4AE, 0xFF78909C, 0xFF607D8B, 0xFF546E7A,
         0xFF455A64, 0xFF37474F, 0xFF263238});
// From here on the second value is the primary: redAccent.primary equals redAccent[200],
// 0xFFFF5252, and there is no shade 500 to ask for.
inline constexpr ColorSwatch redAccent = accent({0xFFFF8A80, 0xFFFF5252, 0xFFFF1744, 0xFFD50000});
inline constexpr ColorSwatch pinkAccent = accent({0xFFFF80AB, 0xFFFF4081, 0xFFF50057, 0xFFC51162});
inline constexpr ColorSwatch purpleAccent =
    accent({0xFFEA80FC, 0xFFE040FB, 0xFFD500F9, 0xFFAA00FF});
inline constexpr ColorSwatch deepPurpleAccent =
    accent({0xFFB388FF, 0xFF7C4DFF, 0xFF651FFF, 0xFF6200EA});
inline constexpr ColorSwatch indigoAccent =
    accent({0xFF8C9EFF, 0xFF536DFE, 0xFF3D5AFE, 0xFF304FFE});
inline constexpr ColorSwatch blueAccent = accent({0xFF82B1FF, 0xFF448AFF, 0xFF2979FF, 0xFF2962FF});
inline constexpr ColorSwatch lightBlueAccent =
    accent({0xFF80D8FF, 0xFF40C4FF, 0xFF00B0FF, 0xFF0091EA});
inline constexpr ColorSwatch cyanAccent = accent({0xFF84FFFF, 0xFF18FFFF, 0xFF00E5FF, 0xFF00B8D4});
inline constexpr ColorSwatch tealAccent = accent({0xFFA7FFEB, 0xFF64FFDA, 0xFF1DE9B6, 0xFF00BFA5});
inline constexpr ColorSwatch greenAccent = accent({0xFFB9F6CA, 0xFF69F0AE, 0xFF00E676, 0xFF00C853});
inline constexpr ColorSwatch lightGreenAccent =
    accent({0xFFCCFF90, 0xFFB2FF59, 0xFF76FF03, 0xFF64DD17});
inline constexpr ColorSwatch limeAccent = accent({0xFFF4FF81, 0xFFEEFF41, 0xFFC6FF00, 0xFFAEEA00});
inline constexpr ColorSwatch yellowAccent =
    accent({0xFFFFFF8D, 0xFFFFFF00, 0xFFFFEA00, 0xFFFFD600});
inline constexpr ColorSwatch amberAccent = accent({0xFFFFE57F, 0xFFFFD740, 0xFFFFC400, 0xFFFFAB00});
inline constexpr ColorSwatch orangeAccent =
    accent({0xFFFFD180, 0xFFFFAB40, 0xFFFF9100, 0xFFFF6D00});
// Brown, grey and blueGrey have no accent counterpart, so not every hue name can be extended with
// "Accent".
inline constexpr ColorSwatch deepOrangeAccent =
    accent({0xFFFF9E80, 0xFFFF6E40, 0xFFFF3D00, 0xFFDD2C00});

// A plain ARGB number, not a swatch, so it has neither shades nor a primary. The leading FF is
// full opacity.
inline constexpr std::uint32_t white = 0xFFFFFFFF;
// The alpha byte matters here: a bare 0 would be transparent and equal to the mark for an absent
// shade.
inline constexpr std::uint32_t black = 0xFF000000;

}  // namespace material
