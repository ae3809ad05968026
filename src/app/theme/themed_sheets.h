// The theme's look of scroll bars and tool tips, given to those widgets alone. A style sheet on
// the whole application would make every widget of the program a styled one: each theme change
// would restyle them all, and each widget moved into the window would restyle its whole subtree.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include "core/characters/color_theme.h"

class QScrollBar;
class QWidget;

namespace theme {

// The dynamic property through which a scroll area asks for rules of its own on top of the
// theme's for its scroll bars (a slimmer bar, say); the rules go after the theme's, so they win
// where their selectors are as specific.
inline constexpr char kScrollBarRulesProperty[] = "themeScrollBarRules";

// The theme's rules for scroll bars: slim, rounded, without arrows.
QString scrollBarSheetFor(const ColorTheme& theme);
// The theme's rule for tool tips.
QString toolTipSheetFor(const ColorTheme& theme);

class ThemedSheets : public QObject {
  public:
    // The program's sheets; they follow the application's widgets once a theme is applied.
    static ThemedSheets& instance();

    // Takes `theme`'s sheets: scroll bars on screen are restyled at once, the others when shown,
    // and a widget's tool tip when it is next shown; the widgets styled by sheets take the
    // application's palette on the next turn of the event loop.
    void apply(const ColorTheme& theme);

    // The theme last applied, if any.
    const std::optional<ColorTheme>& theme() const { return theme_; }
    // Stops styling widgets; those styled so far keep their sheets (tests leave the program's
    // look behind with this).
    void stop();

    // The sheet `bar` is given under the current theme.
    QString sheetFor(const QScrollBar* bar) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ThemedSheets() = default;
    void style(QScrollBar* bar) const;
    void styleToolTipOf(QWidget* widget) const;
    // Gives the widgets styled by sheets that were there when the theme was applied the
    // application's new palette: resolved against it where that is all a polish would change,
    // polished again where their rules or font must be worked out anew.
    void refreshPalettes();

    std::optional<ColorTheme> theme_;
    QString scrollBarSheet_;
    QString toolTipSheet_;
    std::vector<QPointer<QWidget>> stale_;
    bool refreshPending_ = false;
};

}  // namespace theme
