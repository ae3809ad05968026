/*
 * Builds light themes from a swatch or from fixed colours, and keeps themes by number with a
 * fallback for numbers that have none.
 */
#include "core/characters/color_theme.h"

#include <utility>

namespace {
// The top byte is alpha, so opaque black is 0xFF000000 while plain 0 is fully transparent.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kYellow = 0xFFFFEB3B;
constexpr std::uint32_t kTransparent = 0x00000000;
}  // namespace

ColorTheme themeFromSwatch(const ColorSwatch& swatch) {
    ColorTheme theme;
    theme.brightness = Brightness::light;
    theme.primary = swatch.primary;
    theme.onPrimary = kWhite;
    theme.secondary = swatch[100];
    theme.onSecondary = kBlack;
    theme.error = kYellow;
    theme.onError = swatch[700];
    theme.background = kWhite;
    theme.onBackground = swatch[50];
    theme.surface = kWhite;
    theme.onSurface = kBlack;
    theme.dialogSurfaceTint = kTransparent;
    // isDefault keeps its initial false, which tells this theme apart from plainLightTheme's.
    theme.material3 = true;
    return theme;
}

ColorTheme plainLightTheme() {
    ColorTheme theme;
    theme.brightness = Brightness::light;
    theme.primary = 0xFF6750A4;
    theme.onPrimary = 0xFFFFFFFF;
    theme.secondary = 0xFF625B71;
    theme.onSecondary = 0xFFFFFFFF;
    theme.error = 0xFFB3261E;
    theme.onError = 0xFFFFFFFF;
    theme.background = 0xFFFFFBFE;
    theme.onBackground = 0xFF1C1B1F;
    theme.surface = 0xFFFFFBFE;
    theme.onSurface = 0xFF1C1B1F;
    // The baseline tints dialogs with the primary colour.
    theme.dialogSurfaceTint = 0xFF6750A4;
    theme.material3 = true;
    theme.isDefault = true;
    return theme;
}

ThemeCollection::ThemeCollection() : fallback_(plainLightTheme()) {}

ThemeCollection::ThemeCollection(ColorTheme fallback) : fallback_(std::move(fallback)) {}

void ThemeCollection::set(std::int64_t order, ColorTheme theme) {
    themes_.insert_or_assign(order, std::move(theme));
}

// Looks up with find, so asking for an unknown number adds no entry and contains() stays true to
// what was set. The reference points into the collection: a later set() for the same order changes
// what it shows.
const ColorTheme& ThemeCollection::get(std::int64_t order) const {
    auto it = themes_.find(order);
    return it == themes_.end() ? fallback_ : it->second;
}
