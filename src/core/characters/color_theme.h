// Toolkit-free colour themes: the colour roles the app's palette is made from, as 32-bit ARGB.
// Each character has one, built from its element's swatch; the app turns them into its palette.
#pragma once

#include <cstdint>
#include <map>

#include "core/game/element_type.h"

enum class Brightness { light, dark };

struct ColorTheme {
    Brightness brightness = Brightness::light;
    std::uint32_t primary = 0;
    std::uint32_t onPrimary = 0;
    std::uint32_t secondary = 0;
    std::uint32_t onSecondary = 0;
    std::uint32_t error = 0;
    std::uint32_t onError = 0;
    std::uint32_t background = 0;
    std::uint32_t onBackground = 0;
    std::uint32_t surface = 0;
    std::uint32_t onSurface = 0;
    std::uint32_t dialogSurfaceTint = 0;  // tint laid over dialog surfaces
    bool material3 = true;                // third-generation component style
    // True only for the plain fallback theme: the app may use the toolkit's own palette instead
    // of these colours.
    bool isDefault = false;

    bool operator==(const ColorTheme&) const = default;
};

// The light theme of a character whose element has this swatch: primary the swatch's main
// shade, secondary shade 100, on-error shade 700, on-background shade 50, error yellow, white
// and black elsewhere, and untinted dialogs. Throws std::out_of_range when the swatch lacks one
// of the shades 50, 100 and 700.
ColorTheme themeFromSwatch(const ColorSwatch& swatch);

// The plain light theme used for a theme number that has no character: the Material 3 baseline
// light colours, with isDefault set.
ColorTheme plainLightTheme();

// Theme number (a character's order) to theme, with a fallback for numbers without an entry.
class ThemeCollection {
  public:
    // An empty collection whose fallback is plainLightTheme().
    ThemeCollection();
    explicit ThemeCollection(ColorTheme fallback);

    // Stores the theme of `order`, replacing an earlier one.
    void set(std::int64_t order, ColorTheme theme);
    // The theme of `order`, or the fallback when there is none.
    const ColorTheme& get(std::int64_t order) const;
    bool contains(std::int64_t order) const { return themes_.contains(order); }
    const ColorTheme& fallback() const noexcept { return fallback_; }
    // Every stored theme by ascending number.
    const std::map<std::int64_t, ColorTheme>& themes() const noexcept { return themes_; }

  private:
    std::map<std::int64_t, ColorTheme> themes_;
    ColorTheme fallback_;
};
