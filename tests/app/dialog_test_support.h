// A window with the panels that open the program's dialogs (weapon, artifact sets and sub-stats,
// share link), in English; the build the tests change is put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/dialogs/import_dialog.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/footer_panel.h"
#include "app/panels/weapon_panel.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace shell_test {

// The program's build as a record, to compare whole.
inline nlohmann::json buildNow() {
    return nlohmann::json(helper::exportdata(program::state(), variables));
}

struct DialogPanelsFixture : ::testing::Test {
    RestoreLook lookGivenBack_;
    ScopedLanguage language{"en_US"};
    nlohmann::json savedBuild;
    std::unique_ptr<QWidget> window;
    WeaponPanel* weapons = nullptr;
    ArtifactPanel* artifacts = nullptr;
    FooterPanel* footer = nullptr;

    void SetUp() override {
        ensureCatalogs();
        ImportDialog::resetSessionForTests();
        savedBuild = buildNow();
        window = std::make_unique<QWidget>();
        window->resize(1100, 900);
        weapons = new WeaponPanel(window.get());
        artifacts = new ArtifactPanel(window.get());
        artifacts->move(0, 300);
        footer = new FooterPanel([] {}, window.get());
        footer->move(0, 800);
        window->show();
        settle();
    }
    void TearDown() override {
        window.reset();
        settle();
        ImportDialog::resetSessionForTests();
        applyBuildRecord(savedBuild, program::state(), variables, program::inputs());
        resetInputTexts(program::inputs());
        settle();
    }
};

}  // namespace shell_test
