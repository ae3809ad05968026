// The Material Design colour palette as data: every standard hue with its shades 50 to 900 and
// every accent hue with its shades 100, 200, 400 and 700. Panels name colours by hue and shade
// ("blue 700", "tealAccent"); a hue alone means its primary shade. Colours are 32-bit ARGB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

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

// An accent hue: shades 100, 200, 400 and 700, with shade 200 as the primary colour.
constexpr ColorSwatch accent(const std::array<std::uint32_t, 4>& s) {
    return {s[1], {0, s[0], s[1], 0, 0, s[2], 0, 0, s[3], 0, 0, 0}};
}

inline constexpr ColorSwatch red =
    hue({0xFFFFEBEE, 0xFFFFCDD2, 0xFFEF9A9A, 0xFFE57373, 0xFFEF5350, 0xFFF44336, 0xFFE53935,
         0xFFD32F2F, 0xFFC62828, 0xFFB71C1C});
inline constexpr ColorSwatch pink =
    hue({0xFFFCE4EC, 0xFFF8BBD0, 0xFFF48FB1, 0xFFF06292, 0xFFEC407A, 0xFFE91E63, 0xFFD81B60,
         0xFFC2185B, 0xFFAD1457, 0xFF880E4F});
inline constexpr ColorSwatch purple =
    hue({0xFFF3E5F5, 0xFFE1BEE7, 0xFFCE93D8, 0xFFBA68C8, 0xFFAB47BC, 0xFF9C27B0, 0xFF8E24AA,
         0xFF7B1FA2, 0xFF6A1B9A, 0xFF4A148C});
inline constexpr ColorSwatch deepPurple =
    hue({0xFFEDE7F6, 0xFFD1C4E9, 0xFFB39DDB, 0xFF9575CD, 0xFF7E57C2, 0xFF673AB7, 0xFF5E35B1,
         0xFF512DA8, 0xFF4527A0, 0xFF311B92});
inline constexpr ColorSwatch indigo =
    hue({0xFFE8EAF6, 0xFFC5CAE9, 0xFF9FA8DA, 0xFF7986CB, 0xFF5C6BC0, 0xFF3F51B5, 0xFF3949AB,
         0xFF303F9F, 0xFF283593, 0xFF1A237E});
inline constexpr ColorSwatch blue =
    hue({0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5, 0xFF2196F3, 0xFF1E88E5,
         0xFF1976D2, 0xFF1565C0, 0xFF0D47A1});
inline constexpr ColorSwatch lightBlue =
    hue({0xFFE1F5FE, 0xFFB3E5FC, 0xFF81D4FA, 0xFF4FC3F7, 0xFF29B6F6, 0xFF03A9F4, 0xFF039BE5,
         0xFF0288D1, 0xFF0277BD, 0xFF01579B});
inline constexpr ColorSwatch cyan =
    hue({0xFFE0F7FA, 0xFFB2EBF2, 0xFF80DEEA, 0xFF4DD0E1, 0xFF26C6DA, 0xFF00BCD4, 0xFF00ACC1,
         0xFF0097A7, 0xFF00838F, 0xFF006064});
inline constexpr ColorSwatch teal =
    hue({0xFFE0F2F1, 0xFFB2DFDB, 0xFF80CBC4, 0xFF4DB6AC, 0xFF26A69A, 0xFF009688, 0xFF00897B,
         0xFF00796B, 0xFF00695C, 0xFF004D40});
inline constexpr ColorSwatch green =
    hue({0xFFE8F5E9, 0xFFC8E6C9, 0xFFA5D6A7, 0xFF81C784, 0xFF66BB6A, 0xFF4CAF50, 0xFF43A047,
         0xFF388E3C, 0xFF2E7D32, 0xFF1B5E20});
inline constexpr ColorSwatch lightGreen =
    hue({0xFFF1F8E9, 0xFFDCEDC8, 0xFFC5E1A5, 0xFFAED581, 0xFF9CCC65, 0xFF8BC34A, 0xFF7CB342,
         0xFF689F38, 0xFF558B2F, 0xFF33691E});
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
inline constexpr ColorSwatch brown =
    hue({0xFFEFEBE9, 0xFFD7CCC8, 0xFFBCAAA4, 0xFFA1887F, 0xFF8D6E63, 0xFF795548, 0xFF6D4C41,
         0xFF5D4037, 0xFF4E342E, 0xFF3E2723});
inline constexpr ColorSwatch blueGrey =
    hue({0xFFECEFF1, 0xFFCFD8DC, 0xFFB0BEC5, 0xFF90A4AE, 0xFF78909C, 0xFF607D8B, 0xFF546E7A,
         0xFF455A64, 0xFF37474F, 0xFF263238});
// Grey is the one hue with the in-between shades 350 and 850.
inline constexpr ColorSwatch grey{
    0xFF9E9E9E,
    {0xFFFAFAFA, 0xFFF5F5F5, 0xFFEEEEEE, 0xFFE0E0E0, 0xFFD6D6D6, 0xFFBDBDBD, 0xFF9E9E9E, 0xFF757575,
     0xFF616161, 0xFF424242, 0xFF303030, 0xFF212121}};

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
inline constexpr ColorSwatch deepOrangeAccent =
    accent({0xFFFF9E80, 0xFFFF6E40, 0xFFFF3D00, 0xFFDD2C00});

inline constexpr std::uint32_t white = 0xFFFFFFFF;
inline constexpr std::uint32_t black = 0xFF000000;

}  // namespace material
