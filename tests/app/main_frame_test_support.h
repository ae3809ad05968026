// The program's whole window for the tests that walk it by keyboard, under the keyboard rules the
// tests' start puts in place.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "app/app_root.h"
#include "app/pages/main_frame.h"
#include "app/platform/clipboard.h"
#include "app/platform/test_doubles.h"
#include "app/platform/url_opener.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "options_state_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"

namespace shell_test {

// The whole main frame in English in the first character's theme; the look, the build, the
// clipboard and the link opener it may touch are given back after.
struct MainFrameWindow : ::testing::Test {
    RestoreLook look;
    InstantThemeSwitches instant;
    ScopedLanguage language{"en_US"};
    KeptBuild kept;
    std::shared_ptr<Clipboard> previousClipboard;
    std::shared_ptr<UrlOpener> previousOpener;
    std::unique_ptr<AppRoot> root;

    void SetUp() override {
        ensureCatalogs();
        previousClipboard = setClipboard(std::make_shared<MemoryClipboard>());
        previousOpener = setUrlOpener(std::make_shared<RecordingUrlOpener>());
        auto& themes = theme::ThemeSwitcher::instance();
        themes.setCollection(CharacterManager::getCharacterThemeCollection());
        themes.setTheme(0);
    }
    void TearDown() override {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(shown)) delete shown;
        }
        root.reset();
        settle();
        setUrlOpener(previousOpener);
        setClipboard(previousClipboard);
    }

    // The program's window at `width` × `height`, active, the page at its top.
    void show(int width, int height = 900) {
        root = std::make_unique<AppRoot>();
        root->resize(width, height);
        root->show();
        root->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return root->isActiveWindow(); }));
        settle();
        frame()->scrollArea()->verticalScrollBar()->setValue(0);
        settle();
    }
    MainFrame* frame() const { return root->mainFrame(); }
};

}  // namespace shell_test
