// Helpers shared by the tests of the breakdown panels: a build of the test's own, and the panel's
// screenshot dressed as the program shows it.
#pragma once

#include <QApplication>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <string>

#include "app/app_root.h"
#include "app/panels/breakdown_panel.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "core/components/breakdown/breakdown_model.h"
#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace breakdown_test {

// A build of its own on Ganyu, calculated by the real pass, and a fresh set of variables; the
// program's build and variables are given back after it.
struct OwnBuild {
    shell_test::KeptBuild kept;
    shell_test::ScopedLanguage language{"en_US"};
    GlobalState gs{[this] { buildcalc::buildcalc(gs, variables); }};

    OwnBuild() {
        shell_test::ensureCatalogs();
        variables = Variables{};
        use("10000037");
    }
    // Switches the build to the character `id`.
    void use(const std::string& id) {
        variables.currentcharacter = id;
        gs.setCurrentCharacter(id);
    }
    // Gives the build the weapon `id` at `refinement`.
    void useWeapon(const std::string& id, std::int64_t refinement = 1) {
        buildcalc::weaponstatcontrol(id, variables);
        gs.setWeaponRef(refinement);
        gs.setWeaponSelect(id);
    }
};

// Gives the application, while it lives, the program's style, font and theme collection, in
// `character`'s colours with no theme animation, as screenshots want it.
struct DressedLikeTheProgram {
    // The look is put back after the test: the next one finds the application as it was.
    shell_test::RestoreLook look;
    shell_test::InstantThemeSwitches instant;
    explicit DressedLikeTheProgram(const char* character) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setFont(applicationFont(QStringLiteral("en")));
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(CharacterManager::getCharacter(character)->order);
    }
};

// Saves `model`'s panel on `gs`, 440 wide on a light grey frame, as a PNG at `file`; true once
// the file is written.
inline bool savePanelScreenshot(const breakdown::Panel& model, GlobalState& gs,
                                const QString& file) {
    QWidget frame;
    frame.setAutoFillBackground(true);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    frame.setPalette(palette);
    auto* panel = new BreakdownPanel(model, gs, &frame);
    frame.resize(440, 100);
    const int height =
        panel->hasHeightForWidth() ? panel->heightForWidth(440) : panel->sizeHint().height();
    panel->resize(440, height);
    frame.resize(440, height);
    frame.show();
    shell_test::settle();
    return frame.grab().save(file, "PNG");
}

}  // namespace breakdown_test
