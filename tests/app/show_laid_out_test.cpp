// New widgets a layout takes into a shown panel show at once, as Qt would show them a turn later;
// those hidden on purpose or outside any layout stay hidden.
#include "app/widgets/show_laid_out.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "shell_test_support.h"

TEST(ShowLaidOutNow, ShowsWhatALayoutTookInAndNothingHiddenOnPurpose) {
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    column->addWidget(new QLabel(QStringLiteral("old")));
    panel.show();
    shell_test::settle();

    auto* added = new QWidget;
    auto* inside = new QLabel(QStringLiteral("inside"), added);
    column->addWidget(added);
    auto* hidden = new QLabel(QStringLiteral("hidden"));
    column->addWidget(hidden);
    hidden->hide();
    auto* loose = new QLabel(QStringLiteral("loose"), &panel);
    ASSERT_FALSE(added->isVisible()) << "Qt shows a new laid-out widget only on a later turn";

    showLaidOutNow(&panel);
    EXPECT_TRUE(added->isVisible());
    EXPECT_TRUE(inside->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(loose->isVisible()) << "a child outside any layout is shown only when asked";

    // Qt's own show on the next turn finds the same.
    shell_test::settle();
    EXPECT_TRUE(added->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(loose->isVisible());
}

TEST(ShowLaidOutNow, LeavesAHiddenPanelAlone) {
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    auto* added = new QWidget;
    column->addWidget(added);
    showLaidOutNow(&panel);
    EXPECT_FALSE(added->isVisible());
    EXPECT_FALSE(added->testAttribute(Qt::WA_WState_ExplicitShowHide))
        << "the widget shows with its panel";
    panel.show();
    EXPECT_TRUE(added->isVisible());
}
