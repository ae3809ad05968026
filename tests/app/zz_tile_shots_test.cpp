/*
 * Saves pictures of the character buff tile to disk, for each id in the comma-separated SHOT_IDS
 * at three panel widths. It checks nothing itself and is skipped when SHOT_IDS is unset or empty.
 * One panel serves all shots, so character, theme and width are set and settled before each grab.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/app_root.h"
#include "app/panels/buff_panel.h"
#include "app/panels/character_buff.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "shell_test_support.h"

TEST(ZzTileShots, Shots) {
    const QString ids = qEnvironmentVariable("SHOT_IDS");
    if (ids.isEmpty()) GTEST_SKIP();
    shell_test::ensureCatalogs();
    const std::string lang = qEnvironmentVariable("SHOT_LANG", "en_US").toStdString();
    shell_test::ScopedLanguage language(lang.c_str());
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(qEnvironmentVariable("SHOT_FONT", "en")));
    auto& themes = theme::ThemeSwitcher::instance();
    // With no animation time, a grab does not catch colours halfway between two themes.
    themes.setAnimationDuration(0);
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    auto& gs = program::state();
    auto panel = std::make_unique<BuffPanel>();
    panel->resize(600, 1400);
    panel->show();
    for (const QString& id : ids.split(',')) {
        variables.currentcharacter = id.toStdString();
        gs.setCurrentCharacter(id.toStdString());
        themes.setTheme(CharacterManager::getCharacter(id.toStdString())->order);
        for (int w : {300, 390, 600}) {
            panel->resize(w, 3000);
            shell_test::settle();
            shell_test::settle();
            QWidget* tile = panel->characterBuffs();
            // The numbered markers fill by number, not position: id 7, width 300 and SHOT_FONT
            // "en" give tileen-7-300.png. The folder must already exist, as save creates none.
            tile->grab().save(QStringLiteral("/tmp/shots/tile%3-%1-%2.png").arg(id).arg(w).arg(qEnvironmentVariable("SHOT_FONT")), "PNG");
        }
    }
}
