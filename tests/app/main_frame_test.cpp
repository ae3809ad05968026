/*
 * Shows a real main frame in a window of a chosen size and checks what a user would see: the
 * column grid at the width tiers, the panel heights, the app bar texts, the slots, the drawer and
 * the swipe that turns on a hidden mode. Each test loads the catalogs first, then builds the frame
 * through one helper that sets the language, shows the window and lets events settle before
 * geometry is read. The frame reads process-wide state, so a test that changes the character, the
 * catalogs or the mode has to put it back before the next one runs.
 */
#include "app/pages/main_frame.h"
#include "core/program.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/gestures/custom_gesture_detector.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/drawer.h"
#include "app/widgets/panel_placeholder.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/responsive_grid_layout.h"
#include "app/widgets/snack_bar_host.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/weapons/weapon_manager.h"
#include "shell_test_support.h"

namespace {

// A frame as the only window, at the given size, with the packaged English texts.
struct FrameAt {
    // Declared before the frame, so the language is in place when the frame builds its texts and
    // is given back only after the frame is gone.
    shell_test::ScopedLanguage language;
    MainFrame frame{MainFrame::ImportCallback{}};

    // Settling after show() lets the layout finish; geometry read earlier could still be that of
    // an unlaid window.
    FrameAt(int width, int height, const char* device = "en_US") : language(device) {
        frame.resize(width, height);
        frame.show();
        shell_test::settle();
    }
    // The mode lives in the global variables and would outlast the frame, so it is switched off
    // here whichever way the test ended.
    ~FrameAt() { variables.spoilermode = false; }

    // Where a grid column sits in the frame.
    QRect placeOf(QWidget* column) const {
        // Columns may have different parents, so positions are mapped to the frame to make them
        // comparable.
        return QRect(column->mapTo(&frame, QPoint(0, 0)), column->size());
    }
    // The order is fixed and the tests index by it: 0 to 3 are the panel columns from left to
    // right, 4 is the footer.
    std::vector<QRect> columns() const {
        return {placeOf(frame.slotWidget(MainFrameSlot::characterBasic)),
                placeOf(frame.weaponColumn()),
                placeOf(frame.slotWidget(MainFrameSlot::attributePanel)),
                placeOf(frame.slotWidget(MainFrameSlot::skillDamage)),
                placeOf(frame.slotWidget(MainFrameSlot::footer))};
    }
};

// A panel that counts the frame's rebuilds.
class CountingPanel : public QWidget {
    Q_OBJECT
  public:
    int rebuilds = 0;
  public slots:
    // No test connects this slot: the count rises only when the frame itself reaches the panel it
    // was given through setPanel().
    void rebuild() { ++rebuilds; }
};

}  // namespace

TEST(MainFrame, FourPanelsShareARowFromTwelveHundredOn) {
    shell_test::ensureCatalogs();
    FrameAt at(1200, 1000);
    const auto c = at.columns();
    // Stops before index 4, the footer. A column must start exactly where its left neighbour ends,
    // so a gap or an overlap of one pixel fails.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(c[i].top(), c[0].top()) << "column " << i;
        EXPECT_EQ(c[i].left(), c[i - 1].left() + c[i - 1].width()) << "column " << i;
    }
    // Taken from the layout, not from the window's 1200, so the check holds for whatever width the
    // grid really gets.
    const int gridWidth = at.frame.gridLayout()->geometry().width();
    EXPECT_NEAR(c[0].width(), gridWidth / 4.0, 1);
    // The footer takes the next row, full width.
    EXPECT_GE(c[4].top(), c[0].bottom());
    EXPECT_EQ(c[4].left(), 0);
    EXPECT_EQ(c[4].width(), gridWidth);
}

TEST(MainFrame, PanelsPairUpBelowTwelveHundred) {
    shell_test::ensureCatalogs();
    // One pixel under the tier, the widest window that still pairs the panels.
    FrameAt at(1199, 1000);
    const auto c = at.columns();
    EXPECT_EQ(c[1].top(), c[0].top());
    // QRect::right() is the last pixel inside, left + width - 1. A column at 0 that is 599 wide
    // has right() 598, and its neighbour starts at 599.
    EXPECT_EQ(c[1].left(), c[0].right() + 1);
    EXPECT_EQ(c[3].top(), c[2].top());
    EXPECT_EQ(c[2].left(), 0);
    // Columns sit at the top of their row; the row is as high as its tallest column.
    EXPECT_EQ(c[2].top(), c[0].top() + std::max(c[0].height(), c[1].height()));
    EXPECT_GE(c[4].top(), c[2].bottom());
    EXPECT_NEAR(c[0].width(), at.frame.gridLayout()->geometry().width() / 2.0, 1);
}

TEST(MainFrame, EveryPanelHasARowOfItsOwnBelowNineHundredNinetyTwo) {
    shell_test::ensureCatalogs();
    FrameAt at(991, 1000);
    const auto c = at.columns();
    const int gridWidth = at.frame.gridLayout()->geometry().width();
    for (std::size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].left(), 0) << "column " << i;
        EXPECT_EQ(c[i].width(), gridWidth) << "column " << i;
        if (i > 0) {
            // bottom() is the last row of pixels inside the column above, so + 1 means the rows
            // touch with nothing between them.
            EXPECT_EQ(c[i].top(), c[i - 1].bottom() + 1) << "column " << i;
        }
    }
}

TEST(MainFrame, CrossingATierRelaysTheGridOut) {
    shell_test::ensureCatalogs();
    FrameAt at(1200, 1000);
    // The same frame is resized instead of a new one being made, so the layout has to react to the
    // resize itself.
    at.frame.resize(991, 1000);
    shell_test::settle();
    const auto narrow = at.columns();
    EXPECT_GT(narrow[1].top(), narrow[0].top());
    // Goes from one column straight to four, skipping the paired tier.
    at.frame.resize(1250, 1000);
    shell_test::settle();
    const auto wide = at.columns();
    EXPECT_EQ(wide[3].top(), wide[0].top());
}

TEST(MainFrame, PanelHeightFollowsTheWindowHeightButNeverGoesUnderEightHundred) {
    shell_test::ensureCatalogs();
    struct Case {
        int windowHeight;
        int panelHeight;
    };
    // The expected height is the window height less 200, but at least 800: 950 gives 750 and is
    // raised to 800, 1000 gives exactly 800, 1001 gives 801 and 1200 gives 1000.
    for (const Case c : {Case{950, 800}, Case{1000, 800}, Case{1001, 801}, Case{1200, 1000}}) {
        FrameAt at(1400, c.windowHeight);
        EXPECT_EQ(at.frame.panelHeight(), c.panelHeight) << "height " << c.windowHeight;
        for (MainFrameSlot slot : {MainFrameSlot::characterBasic, MainFrameSlot::attributePanel,
                                   MainFrameSlot::skillDamage}) {
            EXPECT_EQ(at.frame.slotWidget(slot)->height(), c.panelHeight)
                << "height " << c.windowHeight << " slot " << int(slot);
        }
        // Wider than 1200: the weapon-and-artifact column is held to H as well.
        EXPECT_EQ(at.frame.weaponColumn()->height(), c.panelHeight);
    }
}

TEST(MainFrame, TheWeaponColumnTakesItsContentHeightUpToTwelveHundredWide) {
    shell_test::ensureCatalogs();
    // 1200 belongs here although the four panels already share a row at that width: the weapon
    // column is held to the panel height only above it.
    for (int width : {1200, 1199, 991}) {
        FrameAt at(width, 1100);
        const int content = at.frame.weaponColumn()->widget()->sizeHint().height();
        EXPECT_EQ(at.frame.weaponColumn()->height(), content) << "width " << width;
        // Guards the check before it: if the content happened to be as high as a panel, here 900,
        // the two sizing rules could not be told apart.
        EXPECT_NE(content, at.frame.panelHeight());
    }
}

TEST(MainFrame, AppBarShowsTheTitleAndTheVersionBoxInTheCurrentLanguage) {
    shell_test::ensureCatalogs();
    struct Case {
        const char* device;
        const char* title;
        const char* version;
    };
    const Case cases[] = {
        {"en_US", "Suldane Damage Calculator & Visualizer", "ver Ganyu3.0"},
        {"zh_CN", "Suldane 伤害计算器 & 可视化工具", "ver 甘雨3.0"},
        {"ja_JP", "Suldane ダメージ計算機 & ビジュアライザー", "ver 甘雨3.0"},
    };
    for (const Case& c : cases) {
        // A new frame per language, so the texts are those it builds at construction, not the
        // result of a live switch.
        FrameAt at(1300, 900, c.device);
        EXPECT_EQ(at.frame.titleText(), QString::fromUtf8(c.title)) << c.device;
        EXPECT_EQ(at.frame.versionText(), QString::fromUtf8(c.version)) << c.device;
    }
}

TEST(MainFrame, TheVersionBoxFollowsACharacterSwitch) {
    shell_test::ensureCatalogs();
    FrameAt at(1300, 900);
    GlobalState& state = program::state();
    // A copy, since the setter below changes the current character and this value has to survive
    // it.
    const std::string before = state.currentCharacter();
    state.setCurrentCharacter("10000049");
    shell_test::settle();
    EXPECT_EQ(at.frame.versionText(), QStringLiteral("ver Yoimiya3.0"));
    state.setCurrentCharacter(before);
    // A catalog that failed to load leaves the name out instead of failing the frame.
    CharacterManager::resetForTests();
    // Called by hand after the catalog is emptied, and the text is read without settling, so
    // rebuild() must have updated it by the time it returns.
    at.frame.rebuild();
    EXPECT_EQ(at.frame.versionText(), QStringLiteral("ver 3.0"));
    // The other two catalogs are emptied too, so the start-up loads fill all three afresh and
    // later tests find the characters again.
    WeaponManager::resetForTests();
    BuffPool::resetForTests();
    runStartupLoads();
}

TEST(MainFrame, ACompletedSwipeSwitchesOnTheUnreleasedModeWithARedSnackBar) {
    shell_test::ensureCatalogs();
    FrameAt at(1300, 900);
    auto* panel = new CountingPanel;
    at.frame.setPanel(MainFrameSlot::skillDamage, panel);
    SnackBarHost* host = SnackBarHost::of(&at.frame);

    // An unfinished swipe must leave the mode, the message and the panels alone. The result is
    // handed in directly; recognising the drawn pattern is tested separately.
    at.frame.onGestureResult(false);
    EXPECT_FALSE(variables.spoilermode);
    EXPECT_EQ(host->current(), nullptr);
    EXPECT_EQ(panel->rebuilds, 0);

    at.frame.onGestureResult(true);
    EXPECT_TRUE(variables.spoilermode);
    ASSERT_NE(host->current(), nullptr);
    EXPECT_EQ(host->current()->text(), QStringLiteral("Unreleased Content Mode Activated"));
    EXPECT_EQ(host->current()->content().background, QColor(0xF4, 0x43, 0x36));
    // A whole day, 86,400,000 ms, which still fits an int. In practice the message stays until its
    // × is clicked.
    EXPECT_EQ(host->currentDurationMs(), 24 * 60 * 60 * 1000);
    ASSERT_NE(host->current()->actionButton(), nullptr);
    EXPECT_EQ(host->current()->actionButton()->text(), QStringLiteral("×"));
    EXPECT_EQ(panel->rebuilds, 1);

    // Again while the mode is on: logged and shown again, in place of the first message.
    at.frame.onGestureResult(true);
    EXPECT_TRUE(variables.spoilermode);
    ASSERT_NE(host->current(), nullptr);
    EXPECT_EQ(host->current()->text(), QStringLiteral("Unreleased Content Mode Activated"));
    // Nothing waiting means the second message replaced the first instead of queueing behind it;
    // the panels are rebuilt again even though the mode was already on.
    EXPECT_EQ(host->waiting(), 0);
    EXPECT_EQ(panel->rebuilds, 2);
    QTest::mouseClick(host->current()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(host->current(), nullptr);
}

TEST(MainFrame, DrawingDownThenUpOverThePanelsCompletesThePattern) {
    shell_test::ensureCatalogs();
    FrameAt at(1300, 900);
    // The mouse events go to the panel inside the slot, not to the frame, so the gesture has to be
    // noticed over a child widget.
    QWidget* target = at.frame.panel(MainFrameSlot::characterBasic);
    const QPoint start(100, 200);
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    QPoint at_ = start;
    // From y 200 the steps reach 230, 270 and 310; the last step of 0 repeats the lowest point
    // before the direction turns.
    for (int dy : {30, 40, 40, 0}) {  // 110 down
        at_ += QPoint(0, dy);
        QTest::mouseMove(target, at_);
    }
    for (int dy : {-30, -40, -40}) {  // 110 up
        at_ += QPoint(0, dy);
        QTest::mouseMove(target, at_);
    }
    // Checked before the button is released: the pattern completes during the drag, once the
    // pointer is back at y 200.
    EXPECT_TRUE(variables.spoilermode);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at_);
    EXPECT_EQ(SnackBarHost::of(&at.frame)->waiting(), 0) << "one result per drag";
}

TEST(MainFrame, SlotsHoldPlaceholdersUntilTheirPanelsArePutIn) {
    shell_test::ensureCatalogs();
    FrameAt at(1300, 900);
    for (MainFrameSlot slot :
         {MainFrameSlot::characterBasic, MainFrameSlot::weaponPanel, MainFrameSlot::artifactPanel,
          MainFrameSlot::attributePanel, MainFrameSlot::skillDamage, MainFrameSlot::footer,
          MainFrameSlot::drawer}) {
        EXPECT_TRUE(at.frame.slotWidget(slot)->holdsPlaceholder()) << int(slot);
        EXPECT_NE(qobject_cast<PanelPlaceholder*>(at.frame.panel(slot)), nullptr) << int(slot);
    }
    // The floating action is the one slot that starts with no panel at all, and it stays hidden
    // until it gets one.
    EXPECT_EQ(at.frame.panel(MainFrameSlot::floatingAction), nullptr);
    EXPECT_FALSE(at.frame.slotWidget(MainFrameSlot::floatingAction)->isVisible());

    // A QPointer turns null when its object is deleted, so the old placeholder can be asked about
    // safely afterwards.
    QPointer<QWidget> placeholder = at.frame.panel(MainFrameSlot::characterBasic);
    auto* real = new QWidget;
    at.frame.setPanel(MainFrameSlot::characterBasic, real);
    shell_test::settle();
    EXPECT_EQ(placeholder, nullptr) << "the placeholder is deleted";
    EXPECT_EQ(at.frame.panel(MainFrameSlot::characterBasic), real);
    EXPECT_FALSE(at.frame.slotWidget(MainFrameSlot::characterBasic)->holdsPlaceholder());
    // A bare QWidget asks for no height of its own, so the 800 here can only come from the slot.
    EXPECT_EQ(real->height(), at.frame.panelHeight()) << "the slot keeps sizing its panel";

    auto* button = new QPushButton(QStringLiteral("+"));
    button->setFixedSize(56, 56);
    at.frame.setPanel(MainFrameSlot::floatingAction, button);
    shell_test::settle();
    QWidget* floating = at.frame.slotWidget(MainFrameSlot::floatingAction);
    EXPECT_TRUE(floating->isVisible());
    // The button keeps 16 pixels from the right and bottom edges. bottomRight() is the last pixel
    // inside, hence the extra - 1: (1283, 883).
    EXPECT_EQ(floating->geometry().bottomRight(), QPoint(1300 - 16 - 1, 900 - 16 - 1));
}

TEST(MainFrame, IsReachableThroughItsKeyAndOpensItsDrawerFromTheMenuButton) {
    shell_test::ensureCatalogs();
    {
        FrameAt at(1300, 900);
        EXPECT_EQ(global_state::mainFrameKey().currentState(), &at.frame);
        EXPECT_FALSE(at.frame.drawer()->isOpen());
        QTest::mouseClick(at.frame.appBar()->menuButton(), Qt::LeftButton);
        EXPECT_TRUE(at.frame.drawer()->isOpen());
        EXPECT_EQ(at.frame.drawer()->content(), at.frame.slotWidget(MainFrameSlot::drawer));
        // No settling follows, so close(false) has to hide the drawer at once.
        at.frame.drawer()->close(false);
        EXPECT_FALSE(at.frame.drawer()->isVisible());
    }
    // The frame was destroyed with the scope above, and the key must no longer point to it.
    EXPECT_EQ(global_state::mainFrameKey().currentState(), nullptr);
}

TEST(MainFrame, TheAppBarCastsItsShadowOnceTheContentScrollsUnderIt) {
    shell_test::ensureCatalogs();
    // Low on purpose: panels are at least 800 high, so the content overflows and the bar has a
    // range. Without one, setValue(50) would be clamped to 0.
    FrameAt at(1300, 700);
    EXPECT_FALSE(at.frame.appBar()->isScrolledUnder());
    at.frame.scrollArea()->verticalScrollBar()->setValue(50);
    EXPECT_TRUE(at.frame.appBar()->isScrolledUnder());
    at.frame.scrollArea()->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(at.frame.appBar()->isScrolledUnder());
}

#include "main_frame_test.moc"
