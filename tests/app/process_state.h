// What a widget test may change in the process it shares with the tests after it, and must give
// back: the look, the application's names, its application-wide filters and helpers, the
// pointer's buttons and the program's whole build.
#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/theme/themed_sheets.h"
#include "core/game/artifact.h"
#include "core/state/buff.h"
#include "core/state/variables.h"

namespace process_state {

// The application's look: its style, palette, font and style sheets.
struct Look {
    QString styleClass;
    QString styleName;
    QPalette palette;
    QFont font;
    QString styleSheet;
    std::optional<ColorTheme> sheets;

    // The look the application has now.
    static Look take();
    // Gives the application this look back. A theme blend under way is stopped first: finishing
    // later, it would restyle what comes after. Then the style sheet goes back, which also gives
    // back the style beneath a sheet, and after it the style where it still differs, the palette,
    // the font and the theme's sheets.
    void restore() const;
};

// The program's build as a fresh program starts with it and its panels and calculation read it,
// beyond its record: the build's own members the record leaves out, every one of the variables,
// the text fields, the theme switch and the buff registry.
struct Build {
    std::int64_t dmgScale = 0;
    std::int64_t statScale = 0;
    // The buff changes counted (GlobalState::updateBuff), given back with the build.
    std::int64_t buffUpdates = 0;
    std::vector<Buff> buffs;
    // Flower to circlet, with the sub-stat values kept while switched off.
    std::vector<ArtifactAttribute> artifacts;
    Variables variables;
    // In the order of buildInputFields().
    std::vector<std::string> fieldTexts;
    // The program's switch (theme::ThemeSwitch) or another; told apart by what it is.
    std::function<void(std::int64_t)> switchTheme;
    std::vector<Buff> registeredBuffs;

    // The program's build now.
    static Build take();
};

// The program's whole build: its record, and what lies beyond it.
struct WholeBuild {
    std::string record;
    Build rest;

    // The program's whole build now.
    static WholeBuild take();
    // Gives the program this build back where it differs: the record as a paste applies it (the
    // theme left as it is), then what the record leaves out; the calculation runs over it, and
    // its results are put back as they were.
    void restore() const;
};

struct Snapshot {
    Look look;
    bool themeBlending = false;
    QString applicationName;
    QString organizationName;
    struct Filter {
        QPointer<QObject> object;
        const QObject* address = nullptr;
        QString className;
    };
    std::vector<Filter> filters;
    int pixmapCacheKilobytes = 0;
    bool taskPoster = false;
    Qt::MouseButtons mouseButtons;
    // Whether the program's keyboard rules are in place, as the start puts them.
    bool keyboardRules = false;
    // The program's whole build.
    WholeBuild build;

    // What the process holds now.
    static Snapshot take();
};

// What differs between `before` and `now`, one readable line each; empty when nothing does. The
// build's members are named as its record names them ("build member level"), beyond it as
// "build dmgScale" or "variables.amos1On"; a record that differs only in its text is told so,
// and the theme switch by what it is ("the program's theme switcher", "another function").
// The calculation's results are given back, not compared: they follow from the build. The count
// of buff changes is told last ("build buffUpdates").
QStringList differences(const Snapshot& before, const Snapshot& now);
// What differs between two whole builds, named as above: what a player's build is, which a buff
// change counted without changing anything (a tap on a chip that only shows a fact) leaves as it
// was; the count is told only between snapshots.
QStringList differences(const WholeBuild& before, const WholeBuild& now);

// Gives back what `before` held where it can: the look, the names, the pixmap cache's room, the
// pointer's buttons, the keyboard rules and the whole build; application-wide filters installed
// since are taken off the application (and deleted where the application owns them).
void restore(const Snapshot& before);

// For a test that runs the program's own application-wide set-up: gives back, as it goes, what
// the process held when it was made.
class GiveBack {
  public:
    GiveBack() : before_(Snapshot::take()) {}
    ~GiveBack() { restore(before_); }
    GiveBack(const GiveBack&) = delete;
    GiveBack& operator=(const GiveBack&) = delete;

  private:
    Snapshot before_;
};

// Sets the program's theme switch aside while it lives and puts it back as it goes: a build record
// applied meanwhile leaves the application's theme as it is, for the look is given back on its
// own, and a theme blend started then would still run after it.
class ThemeSwitchAside {
  public:
    ThemeSwitchAside();
    ~ThemeSwitchAside();
    ThemeSwitchAside(const ThemeSwitchAside&) = delete;
    ThemeSwitchAside& operator=(const ThemeSwitchAside&) = delete;

  private:
    std::function<void(std::int64_t)> kept_;
};

}  // namespace process_state
