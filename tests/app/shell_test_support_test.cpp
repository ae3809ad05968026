// The helpers that give back what a test changed in the process: the whole look the check after
// each test compares, and the unreleased-content mode also past a failed assertion.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <functional>

#include "app/theme/themed_sheets.h"
#include "core/characters/character.h"
#include "core/state/variables.h"
#include "process_state.h"
#include "shell_test_support.h"

namespace {

void setStyleOtherThanNow() {
    const bool fusion =
        QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    QApplication::setStyle(
        QStyleFactory::create(fusion ? QStringLiteral("Windows") : QStringLiteral("Fusion")));
}

void setOtherPalette() {
    QApplication::setPalette(QPalette(Qt::darkCyan));
}

void setOtherStyleSheet() {
    qApp->setStyleSheet(QStringLiteral("QLabel { color: green; }"));
}

void switchThemedSheets() {
    theme::ThemedSheets& sheets = theme::ThemedSheets::instance();
    if (sheets.theme()) {
        sheets.stop();
    } else {
        sheets.apply(Character::getThemeByElement(ElementType::ice));
    }
}

// Switches the mode over and stops the test there, as a failed assertion does.
void switchTheModeAndFail() {
    const shell_test::GiveBackUnreleasedMode modeGivenBack;
    variables.spoilermode = !variables.spoilermode;
    FAIL() << "stopped with the mode switched";
}

}  // namespace

// Whatever a test does to the application's look, the restorer it holds gives back all of it:
// nothing is left for the check after the test to name.
TEST(RestoreLook, GivesBackEveryPartOfTheLookTheCheckCompares) {
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"style", setStyleOtherThanNow},
        {"palette", setOtherPalette},
        {"font",
         [] {
             QFont font = QApplication::font();
             font.setPointSize(font.pointSize() + 5);
             QApplication::setFont(font);
         }},
        {"style sheet", setOtherStyleSheet},
        {"themed sheets", switchThemedSheets},
        // Two parts at once, each given back.
        {"style and palette",
         [] {
             setOtherPalette();
             setStyleOtherThanNow();
         }},
        {"style sheet and palette",
         [] {
             setOtherStyleSheet();
             setOtherPalette();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const auto before = process_state::Snapshot::take();
        {
            const shell_test::RestoreLook look;
            c.change();
            ASSERT_NE(process_state::differences(before, process_state::Snapshot::take()),
                      QStringList());
        }
        EXPECT_EQ(process_state::differences(before, process_state::Snapshot::take()),
                  QStringList());
    }
}

// The mode a test switched is as it was again after it, also where an assertion stopped the test
// before its end.
TEST(GiveBackUnreleasedMode, GivesTheModeBackPastAFailedAssertion) {
    const shell_test::GiveBackUnreleasedMode modeGivenBack;
    for (const bool was : {false, true}) {
        SCOPED_TRACE(was ? "on before" : "off before");
        variables.spoilermode = was;
        EXPECT_FATAL_FAILURE(switchTheModeAndFail(), "stopped with the mode switched");
        EXPECT_EQ(variables.spoilermode, was);
    }
}
