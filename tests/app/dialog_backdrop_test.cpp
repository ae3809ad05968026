// The program's dialogs over their dimmed window: a click on the dimmed window beside a dialog
// closes it and leaves the build as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/dialogs/artifact_set_dialog.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/substat_dialog.h"
#include "app/dialogs/weapon_dialog.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/footer_panel.h"
#include "app/panels/weapon_panel.h"
#include "app/widgets/backdrop_dialog.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "options_state_support.h"
#include "shell_test_support.h"

namespace {

using shell_test::settle;

// The build as a record, to compare whole.
nlohmann::json buildNow() {
    return nlohmann::json(helper::exportdata(program::state(), variables));
}

struct DialogBackdrop : ::testing::Test {
    shell_test::ScopedLanguage language{"en_US"};
    nlohmann::json savedBuild;
    std::unique_ptr<QWidget> window;
    WeaponPanel* weapons = nullptr;
    ArtifactPanel* artifacts = nullptr;
    FooterPanel* footer = nullptr;

    void SetUp() override {
        shell_test::ensureCatalogs();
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
        shell_test::resetInputTexts(program::inputs());
        settle();
    }
};

}  // namespace

TEST_F(DialogBackdrop, AClickBesideADialogClosesItAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<QDialog*()> open;
    };
    const Case cases[] = {
        {"weapon", [&] { return weapons->openWeaponDialog(); }},
        {"artifact set", [&] { return artifacts->openSetDialog(editor::SetSlot::b); }},
        {"sub-stats", [&] { return artifacts->openSubStatDialog(ArtifactType::sands); }},
        {"import", [&] { return ImportDialog::open(window.get()); }},
        {"share link",
         [&] {
             footer->showShareDialog(QStringLiteral("42"));
             return footer->shareDialog();
         }},
    };
    for (const Case& c : cases) {
        const nlohmann::json before = buildNow();
        QPointer<QDialog> dialog = c.open();
        ASSERT_NE(dialog, nullptr) << c.name;
        settle();
        ASSERT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_FALSE(dialog->isModal()) << c.name << ": a modal dialog would block the click";

        // The window is dimmed from edge to edge, above everything in it.
        auto* backdrop = window->findChild<QWidget*>(QStringLiteral("dialogBackdrop"));
        ASSERT_NE(backdrop, nullptr) << c.name;
        EXPECT_TRUE(backdrop->isVisible()) << c.name;
        EXPECT_EQ(backdrop->geometry(), window->rect()) << c.name;
        EXPECT_EQ(window->childAt(QPoint(5, 5)), backdrop) << c.name;
        EXPECT_EQ(window->childAt(window->rect().center()), backdrop) << c.name;
        const QImage dimmed = window->grab().toImage();
        const QColor corner = dimmed.pixelColor(2, 2);
        EXPECT_LT(corner.lightness(), 150) << c.name << ": the window is not dimmed";

        // The backdrop follows the window's size.
        window->resize(1000, 880);
        settle();
        EXPECT_EQ(backdrop->geometry(), window->rect()) << c.name;

        QTest::mouseClick(backdrop, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        settle();
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << c.name << " stayed open";
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("dialogBackdrop")), nullptr)
            << c.name << ": the dimming stayed";
        EXPECT_EQ(buildNow(), before) << c.name;
        window->resize(1100, 900);
        settle();
    }
}

TEST_F(DialogBackdrop, AChoiceInsideTheDialogStillCounts) {
    QPointer<WeaponDialog> dialog = weapons->openWeaponDialog();
    settle();
    const QStringList ids = dialog->optionIds();
    ASSERT_GE(ids.size(), 2);
    const QString other = ids.first() == QString::fromStdString(program::state().weaponSelect())
                              ? ids.at(1)
                              : ids.first();
    QTest::mouseClick(dialog->option(other), Qt::LeftButton);
    settle();
    EXPECT_EQ(QString::fromStdString(program::state().weaponSelect()), other);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("dialogBackdrop")), nullptr);
}
