/*
 * Turns a colour theme into a Qt palette, reads theme colours back out of palettes, finds colours
 * that stay readable on a background, and switches the running application between themes. A
 * switch stores the number and then either applies the theme at once or glides the application
 * palette from its present colours to the new ones. Both ways end in applyNow, which sets the
 * exact palette and then the themed style sheets. The colour getters depend on the roles
 * paletteFor fills, so the two must change together.
 */
#include "app/theme/theme_switcher.h"

#include <QApplication>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/platform/preferences.h"
#include "app/theme/themed_sheets.h"
#include "core/logging.h"
#include "core/program.h"
#include "core/state/build_inputs.h"

namespace theme {

namespace {

// Each channel moves linearly and is rounded by adding a half before the cut to int: from 255 to 0
// at t = 0.06 gives 239.7 + 0.5, so 240.
QColor mix(const QColor& from, const QColor& to, double t) {
    auto channel = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

// The roles a glide blends. One left out would jump to its target colour on the first step,
// because blendPalettes starts from a copy of the target.
constexpr QPalette::ColorRole kRoles[] = {
    QPalette::WindowText,    QPalette::Button,
    QPalette::Light,         QPalette::Midlight,
    QPalette::Dark,          QPalette::Mid,
    QPalette::Text,          QPalette::BrightText,
    QPalette::ButtonText,    QPalette::Base,
    QPalette::Window,        QPalette::Shadow,
    QPalette::Highlight,     QPalette::HighlightedText,
    QPalette::Link,          QPalette::LinkVisited,
    QPalette::AlternateBase, QPalette::ToolTipBase,
    QPalette::ToolTipText,   QPalette::PlaceholderText,
};
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

}  // namespace

QColor toColor(std::uint32_t argb) {
    // fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would make the
    // colour opaque.
    return QColor::fromRgba(argb);
}

QPalette paletteFor(const ColorTheme& theme) {
    const QColor primaryColor = toColor(theme.primary);
    const QColor surfaceColor = toColor(theme.surface);
    const QColor onSurfaceColor = toColor(theme.onSurface);
    const QColor backgroundColor = toColor(theme.background);

    QPalette palette;
    palette.setColor(QPalette::Window, backgroundColor);
    // The on-background colour of the element themes is a pale tint meant for dark surfaces;
    // text on the page background reads in the on-surface colour.
    palette.setColor(QPalette::WindowText, onSurfaceColor);
    palette.setColor(QPalette::Base, surfaceColor);
    palette.setColor(QPalette::Text, onSurfaceColor);
    palette.setColor(QPalette::Button, surfaceColor);
    // Buttons and drop-downs are drawn on the surface colour, so their text takes the colour
    // made for the surface: the on-secondary colour is white in some themes (the plain one
    // among them) and vanished on a white drop-down.
    palette.setColor(QPalette::ButtonText, onSurfaceColor);
    // secondary() reads this role back, as the other getters do with Highlight, HighlightedText,
    // Base and Text.
    palette.setColor(QPalette::AlternateBase, toColor(theme.secondary));
    palette.setColor(QPalette::Highlight, primaryColor);
    palette.setColor(QPalette::HighlightedText, toColor(theme.onPrimary));
    palette.setColor(QPalette::Link, primaryColor);
    palette.setColor(QPalette::LinkVisited, primaryColor.darker(130));
    palette.setColor(QPalette::BrightText, toColor(theme.error));
    // Tooltips swap the surface pair, so they stand out from the surface around them.
    palette.setColor(QPalette::ToolTipBase, onSurfaceColor);
    palette.setColor(QPalette::ToolTipText, surfaceColor);
    QColor placeholder = onSurfaceColor;
    placeholder.setAlphaF(0.45f);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Light, surfaceColor);
    // The bevel shades step from the surface toward its text colour, so they darken on a light
    // surface and lighten on a dark one.
    palette.setColor(QPalette::Midlight, mix(surfaceColor, onSurfaceColor, 0.06));
    palette.setColor(QPalette::Mid, mix(surfaceColor, onSurfaceColor, 0.25));
    palette.setColor(QPalette::Dark, mix(surfaceColor, onSurfaceColor, 0.45));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));

    // setColor without a group writes all three groups, so the disabled colours must come after
    // the general ones or they would be overwritten.
    QColor disabledText = onSurfaceColor;
    disabledText.setAlphaF(0.38f);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight,
                     mix(surfaceColor, onSurfaceColor, 0.12));
    return palette;
}

QPalette blendPalettes(const QPalette& from, const QPalette& to, double progress) {
    QPalette blended = to;
    for (QPalette::ColorGroup group : kGroups) {
        for (QPalette::ColorRole role : kRoles) {
            blended.setColor(group, role,
                             mix(from.color(group, role), to.color(group, role), progress));
        }
    }
    return blended;
}

QString styleSheetFor(const ColorTheme& theme) {
    return scrollBarSheetFor(theme) + toolTipSheetFor(theme);
}

// The getters take the palette's current group: from a palette set to Disabled, this gives the
// faint grey mix and not the theme's primary colour.
QColor primary(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}
QColor onPrimary(const QPalette& palette) {
    return palette.color(QPalette::HighlightedText);
}
QColor secondary(const QPalette& palette) {
    return palette.color(QPalette::AlternateBase);
}
QColor surface(const QPalette& palette) {
    return palette.color(QPalette::Base);
}
QColor onSurface(const QPalette& palette) {
    return palette.color(QPalette::Text);
}
// The WCAG contrast ratio, from 1 for equal colours to 21 for black on white (1.05 / 0.05). The
// order of the arguments does not matter, and alpha is ignored.
double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
               0.0722 * linear(color.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& preferred) {
    constexpr double kBodyText = 4.5;
    if (contrastRatio(preferred, background) >= kBodyText) return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The ratios of black and of white against one background multiply to 21, so the larger is at
    // least about 4.58 and the fallback meets the limit.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

namespace {

// The shade readableShade promises, searched for anew.
QColor searchReadableShade(const QColor& colour, const QColor& background) {
    constexpr double kBodyText = 4.5;
    if (contrastRatio(colour, background) >= kBodyText) return colour;
    // Text on a light background goes darker, on a dark one lighter, keeping hue and saturation.
    const bool darken =
        contrastRatio(background, Qt::black) >= contrastRatio(background, Qt::white);
    const QColor hsl = colour.toHsl();
    // Starts at the colour's own lightness and stops at the first shade that passes, which keeps
    // the result as near the asked colour as this direction allows. A grey has hue -1, which
    // fromHsl accepts.
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255;
         lightness += darken ? -1 : 1) {
        QColor shade =
            QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, colour.alpha());
        // Back to RGB, since QColor's equality also compares the colour model: an HSL shade would
        // not equal the same colour held as RGB.
        if (contrastRatio(shade, background) >= kBodyText) return shade.toRgb();
    }
    return darken ? QColor(0, 0, 0, colour.alpha()) : QColor(255, 255, 255, colour.alpha());
}

}  // namespace

QColor readableShade(const QColor& colour, const QColor& background) {
    // Rows ask again for the same few pairs on every update, and the search may walk through a
    // hundred shades: the last answers are kept.
    struct Answer {
        // Tells a filled slot from an empty one, whose default colours would otherwise match a
        // question about two invalid colours.
        bool held = false;
        QColor colour;
        QColor background;
        QColor shade;
    };
    // One cache per thread, so no lock is needed.
    thread_local std::array<Answer, 16> answers;
    thread_local std::size_t next = 0;
    for (const Answer& answer : answers) {
        if (answer.held && answer.colour == colour && answer.background == background) {
            return answer.shade;
        }
    }
    const QColor shade = searchReadableShade(colour, background);
    answers[next] = {true, colour, background, shade};
    // Slots are overwritten in turn, the oldest answer first; a hit does not renew its slot.
    next = (next + 1) % answers.size();
    return shade;
}

QColor successFill(const QPalette& palette, const QColor& errorFill) {
    // Material green 800: white text reads on it at 5.1:1.
    const QColor green(0x2E, 0x7D, 0x32);
    const QColor fill = primary(palette);
    // Hue is a circle, so the shorter way round counts: 350 and 10 differ by 340, which the next
    // line turns into 20, close enough to be taken for the error colour. The saturation test there
    // keeps near-greys out, as their hue says little.
    const int gap = std::abs(fill.hsvHue() - errorFill.hsvHue()) % 360;
    const bool likeError = fill.hsvSaturationF() > 0.25f && std::min(gap, 360 - gap) < 40;
    if (likeError) return green;
    QColor opaque = fill;
    opaque.setAlpha(255);
    // Contrast works both ways, so a fill that is readable as text on white also carries white
    // text. The fill is made opaque first because the ratio ignores alpha.
    return readableShade(opaque, Qt::white);
}

QColor cardSurface(const QPalette& palette) {
    return mix(surface(palette), primary(palette), 0.05);
}

ThemeSwitcher::ThemeSwitcher(ThemeCollection themes, QObject* parent)
    : QObject(parent), themes_(std::move(themes)) {}

ThemeSwitcher::~ThemeSwitcher() = default;

ThemeSwitcher& ThemeSwitcher::instance() {
    // Never destroyed: a running palette animation must not be torn down after the
    // application object is gone at exit.
    static ThemeSwitcher* switcher = [] {
        auto* created = new ThemeSwitcher;
        // The program's theme input is connected by the first call of instance(), together with
        // the creation of the switcher.
        program::inputs().switchTheme = ThemeSwitch{created};
        return created;
    }();
    return *switcher;
}

void ThemeSwitcher::setCollection(ThemeCollection themes) {
    // Stores the set without applying a palette or sending a signal.
    themes_ = std::move(themes);
}

void ThemeSwitcher::restore(Preferences& preferences, std::int64_t defaultNumber) {
    // The pointer is kept for later saves in setTheme, so the preferences must outlive those
    // calls.
    preferences_ = &preferences;
    number_ = preferences.getInt(kThemePreferenceKey).value_or(defaultNumber);
    applyNow();
    emit themeChanged(number_);
}

void ThemeSwitcher::setTheme(std::int64_t number) {
    number_ = number;
    // A failed save is logged and the switch goes on, so the theme still changes for this run.
    if (preferences_ && !preferences_->setInt(kThemePreferenceKey, number)) {
        logging::logger().error("could not remember the theme " + std::to_string(number));
    }
    if (durationMs_ <= 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        applyNow();
    } else {
        // Stopping early does not emit finished, so the old glide does not run applyNow before the
        // new one starts.
        if (animation_) animation_->stop();
        delete animation_;
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(durationMs_);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        // In the middle of a glide this is the blend now on screen, so a quick second switch
        // continues from there without a jump.
        const QPalette from = QApplication::palette();
        const QPalette to = paletteFor(currentTheme());
        connect(animation_, &QVariantAnimation::valueChanged, this,
                [from, to](const QVariant& value) {
                    QApplication::setPalette(blendPalettes(from, to, value.toDouble()));
                });
        // The steps change the palette alone; the style sheets follow here, once, at the end.
        connect(animation_, &QVariantAnimation::finished, this, &ThemeSwitcher::applyNow);
        animation_->start();
    }
    // During a glide this is sent at its start, when the application palette does not yet show the
    // new theme; listeners that need the final colours cannot take them from it.
    emit themeChanged(number_);
}

void ThemeSwitcher::applyNow() {
    // Palettes and style sheets need a QApplication; under a plain QCoreApplication or none, a
    // switch changes just the number and sends the signal.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const ColorTheme& theme = currentTheme();
    QApplication::setPalette(paletteFor(theme));
    ThemedSheets::instance().apply(theme);
}

}  // namespace theme
