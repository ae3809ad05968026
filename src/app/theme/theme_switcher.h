// The theme switcher: one colour theme per character order with a plain fallback, the chosen
// number remembered in the preferences, and the theme turned into the application's palette.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <cstdint>

#include "core/characters/color_theme.h"

class Preferences;
class QVariantAnimation;

namespace theme {

// The preferences entry that holds the chosen theme number.
inline constexpr char kThemePreferenceKey[] = "theme";

class ThemeSwitcher : public QObject {
    Q_OBJECT
  public:
    // A switcher over `themes` that starts on theme 0 and remembers nothing until restore().
    explicit ThemeSwitcher(ThemeCollection themes = {}, QObject* parent = nullptr);
    ~ThemeSwitcher() override;

    // The program's switcher; the application root gives it the characters' themes.
    static ThemeSwitcher& instance();

    void setCollection(ThemeCollection themes);
    const ThemeCollection& collection() const { return themes_; }

    // Takes the number stored in `preferences` (else `defaultNumber`), applies its theme at once
    // and remembers later choices there.
    void restore(Preferences& preferences, std::int64_t defaultNumber = 0);
    // Stops remembering choices in the store given to restore(), which is going away (tests
    // swap stores; the program keeps one for its whole run).
    void forgetPreferences() { preferences_ = nullptr; }

    // Switches to the theme of `number` (a character's order; a number without a theme gives
    // the fallback), stores the number and animates the palette there.
    void setTheme(std::int64_t number);

    std::int64_t themeNumber() const { return number_; }
    const ColorTheme& currentTheme() const { return themes_.get(number_); }

    // How long a change of theme blends the old colours into the new (200 ms; 0 switches at
    // once).
    void setAnimationDuration(int milliseconds) { durationMs_ = milliseconds; }
    int animationDuration() const { return durationMs_; }

  signals:
    void themeChanged(std::int64_t number);

  private:
    void applyNow();

    ThemeCollection themes_;
    std::int64_t number_ = 0;
    Preferences* preferences_ = nullptr;
    int durationMs_ = 200;
    QVariantAnimation* animation_ = nullptr;
};

// The build's theme switch the program's switcher puts in place (BuildInputs::switchTheme): a
// build record applied anywhere (paste, restore, a shared build) brings its character's theme.
struct ThemeSwitch {
    ThemeSwitcher* switcher;
    void operator()(std::int64_t themeNumber) const { switcher->setTheme(themeNumber); }
};

// A theme colour (ARGB) as a QColor.
QColor toColor(std::uint32_t argb);

// The palette of a theme. Roles: Highlight/Link = primary, HighlightedText = on-primary,
// AlternateBase = secondary, Window/Base/Button = background and surface, Text/WindowText/
// ButtonText = on-surface, BrightText = error.
QPalette paletteFor(const ColorTheme& theme);
// The palette part-way (0..1) from one theme's palette to another's.
QPalette blendPalettes(const QPalette& from, const QPalette& to, double progress);
// The few rules the palette cannot express, slim rounded scroll bars and tooltips, as one sheet
// for a whole application. The program gives them to those widgets alone (themed_sheets.h).
QString styleSheetFor(const ColorTheme& theme);

// Theme colours as widgets read them from their palette, so they follow an animated change.
QColor primary(const QPalette& palette);
QColor onPrimary(const QPalette& palette);
QColor secondary(const QPalette& palette);
QColor surface(const QPalette& palette);
QColor onSurface(const QPalette& palette);
// The contrast ratio of two colours (1 to 21), from their relative luminance.
double contrastRatio(const QColor& a, const QColor& b);
// `preferred` where it reads well on `background` (4.5:1), else black or white, whichever reads
// better: a theme whose scheme pairs a colour with a text colour that does not suit it still
// gets legible text.
QColor readableOn(const QColor& background, const QColor& preferred);
// `colour` where it reads on `background` (4.5:1), else a darker (on a light background) or
// lighter shade of its own hue that does: an element's colour stays recognisable as text where
// its swatch is too pale to read.
QColor readableShade(const QColor& colour, const QColor& background);
// The fill of a message that reports a success, under white text: the primary colour in a shade
// that carries the text, or a green where the primary is near the hue of `errorFill`, the fill
// of the error messages.
QColor successFill(const QPalette& palette, const QColor& errorFill);
// The surface of a raised card: the surface with a faint primary tint, as the material style
// tints elevated surfaces.
QColor cardSurface(const QPalette& palette);

}  // namespace theme
