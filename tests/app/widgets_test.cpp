#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "app/gestures/custom_gesture_detector.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/card.h"
#include "app/widgets/chip.h"
#include "app/widgets/drag_scrolling.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/panel_binding.h"
#include "app/widgets/popup_fit.h"
#include "app/widgets/responsive_grid.h"
#include "app/widgets/responsive_grid_layout.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/tap_unfocus.h"
#include "app/widgets/wheel_guard.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "shell_test_support.h"

using shell_test::settle;

TEST(SnackBar, ShowsOneMessageAtATimeAndTheCrossHidesIt) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    SnackBarHost* host = SnackBarHost::of(&window);
    EXPECT_EQ(SnackBarHost::of(new QLabel(&window)), host) << "one host per window";
    QSignalSpy changes(host, &SnackBarHost::currentChanged);

    host->showSnackBar(SnackBarContent::untilDismissed(QStringLiteral("first"), Qt::red));
    SnackBarContent brief;
    brief.text = QStringLiteral("second");
    host->showSnackBar(brief);
    // The later message is on screen; the first, which waits to be dismissed, comes back after.
    ASSERT_NE(host->current(), nullptr);
    EXPECT_EQ(host->current()->text(), QStringLiteral("second"));
    EXPECT_EQ(host->waiting(), 1);
    EXPECT_EQ(host->currentDurationMs(), 4000);
    EXPECT_EQ(host->current()->actionButton(), nullptr) << "no action label, no button";
    host->hideCurrent();
    ASSERT_NE(host->current(), nullptr);
    EXPECT_EQ(host->current()->text(), QStringLiteral("first"));
    EXPECT_EQ(host->waiting(), 0);
    // It lasts a day and sits across the bottom of the window.
    EXPECT_EQ(host->currentDurationMs(), 86'400'000);
    host->finishAnimations();
    EXPECT_EQ(host->current()->geometry().bottom(), window.height() - 1);
    EXPECT_EQ(host->current()->width(), window.width());
    QPushButton* cross = host->current()->actionButton();
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->text(), QStringLiteral("×"));

    QTest::mouseClick(cross, Qt::LeftButton);
    EXPECT_EQ(host->current(), nullptr);
    EXPECT_EQ(changes.count(), 4);

    // A resized window keeps the message at its bottom.
    host->showSnackBar(SnackBarContent::untilDismissed(QStringLiteral("third"), Qt::blue));
    window.resize(500, 400);
    settle();
    host->finishAnimations();
    EXPECT_EQ(host->current()->width(), 500);
    EXPECT_EQ(host->current()->geometry().bottom(), 399);
}

namespace {

// A window's snack bars, told messages of each kind by their text.
struct SnackBars {
    QWidget window;
    SnackBarHost* host;

    SnackBars() {
        window.resize(800, 600);
        host = SnackBarHost::of(&window);
    }
    QString shown() const { return host->current() ? host->current()->text() : QString(); }
    // A message that lasts until dismissed: a failure, or an action under way.
    void lasting(const char* text) {
        host->showSnackBar(SnackBarContent::untilDismissed(QString::fromLatin1(text), Qt::red));
    }
    // Tells of `state` in `text`, until the state ends.
    void standing(int state, const char* text) {
        host->showStanding(state,
                           SnackBarContent::untilDismissed(QString::fromLatin1(text), Qt::red));
    }
    void brief(const char* text) {
        SnackBarContent content;
        content.text = QString::fromLatin1(text);
        host->showSnackBar(content);
    }
};

}  // namespace

TEST(SnackBar, TheNewestMessageIsOnScreenAndABriefOneTakesNoFailureAway) {
    SnackBars bars;
    SnackBarHost* host = bars.host;
    // Every message here is taken as read the moment it is shown.
    host->setReadingTime(std::chrono::milliseconds(0));
    // Three failed actions in a row: each new failure is what the player sees, and an earlier
    // one does not come back after it to be taken for the last action's outcome.
    bars.lasting("paste failed");
    bars.lasting("share failed");
    bars.lasting("import failed");
    EXPECT_EQ(bars.shown(), QStringLiteral("import failed"));
    EXPECT_EQ(host->waiting(), 0);
    // A brief message is shown at once; the failure it pushes aside comes back after it.
    bars.brief("copied");
    EXPECT_EQ(bars.shown(), QStringLiteral("copied"));
    EXPECT_EQ(host->waiting(), 1);
    host->hideCurrent();
    EXPECT_EQ(bars.shown(), QStringLiteral("import failed"));
    // A brief message pushed aside in turn is gone, and a new action under way replaces all.
    bars.brief("copied");
    bars.brief("saved");
    EXPECT_EQ(bars.shown(), QStringLiteral("saved"));
    EXPECT_EQ(host->waiting(), 1);
    bars.lasting("Loading");
    EXPECT_EQ(bars.shown(), QStringLiteral("Loading"));
    EXPECT_EQ(host->waiting(), 0);
    host->hideCurrent();
    EXPECT_EQ(host->current(), nullptr);
}

TEST(SnackBar, AStandingStateWaitsBehindNewerFailuresAndIsShownOnce) {
    SnackBars bars;
    SnackBarHost* host = bars.host;
    enum { keptAside, notSaved };
    // A file kept aside at start and then a save that fails: both hold, the newest is on screen.
    bars.standing(keptAside, "kept aside");
    bars.standing(notSaved, "not saved");
    EXPECT_EQ(bars.shown(), QStringLiteral("not saved"));
    bars.lasting("import failed");
    bars.lasting("share failed");
    EXPECT_EQ(bars.shown(), QStringLiteral("share failed"));
    EXPECT_EQ(host->waiting(), 2) << "the earlier action's failure goes, the states wait";
    // The same state told again in the same words changes nothing; in other words, it is
    // listed once, with the new words.
    bars.standing(notSaved, "not saved");
    EXPECT_EQ(bars.shown(), QStringLiteral("share failed"));
    EXPECT_EQ(host->waiting(), 2);
    bars.standing(notSaved, "still not saved");
    EXPECT_EQ(host->waiting(), 2);
    host->hideCurrent();
    EXPECT_EQ(bars.shown(), QStringLiteral("still not saved"));
    host->hideCurrent();
    EXPECT_EQ(bars.shown(), QStringLiteral("kept aside"));
    host->hideCurrent();
    EXPECT_EQ(host->current(), nullptr);
}

// A state the window shows while it holds: no message of an action hides it for good, it goes
// when it ends, and so do the messages that told of it; a dismissed state stays away.
TEST(SnackBar, AStandingStateIsShownWhileItHoldsAndGoesWhenItEnds) {
    SnackBars bars;
    SnackBarHost* host = bars.host;
    enum { notSaved, refused };
    // An action's failure on screen keeps it; the state comes up once it is dismissed.
    bars.lasting("save failed");
    bars.standing(notSaved, "not saved");
    EXPECT_EQ(bars.shown(), QStringLiteral("save failed"));
    EXPECT_EQ(host->waiting(), 1);
    host->hideCurrent();
    EXPECT_EQ(bars.shown(), QStringLiteral("not saved"));
    // A brief message over it, and the state is back when it goes.
    bars.brief("copied");
    EXPECT_EQ(bars.shown(), QStringLiteral("copied"));
    host->hideCurrent();
    EXPECT_EQ(bars.shown(), QStringLiteral("not saved"));

    // The state's end takes its message away, and an action's message that told of it.
    SnackBarContent toldOfIt = SnackBarContent::untilDismissed(QStringLiteral("save failed: "
                                                                              "disk full"),
                                                               Qt::red);
    toldOfIt.endsWithState = notSaved;
    host->showSnackBar(toldOfIt);
    bars.standing(refused, "refused");
    EXPECT_TRUE(host->holds(notSaved));
    host->endStanding(notSaved);
    EXPECT_FALSE(host->holds(notSaved));
    EXPECT_EQ(bars.shown(), QStringLiteral("refused"));
    EXPECT_EQ(host->waiting(), 0);

    // Dismissed, a state stays away while it holds in the same words.
    host->hideCurrent();
    EXPECT_EQ(host->current(), nullptr);
    EXPECT_TRUE(host->holds(refused));
    bars.standing(refused, "refused");
    EXPECT_EQ(host->current(), nullptr);
    bars.brief("copied");
    host->hideCurrent();
    EXPECT_EQ(host->current(), nullptr);
    bars.standing(refused, "refused for another reason");
    EXPECT_EQ(bars.shown(), QStringLiteral("refused for another reason"));
    host->endStanding(refused);
    EXPECT_EQ(host->current(), nullptr);
}

// Two messages in the same moment: the player sees the second at once and the first after it,
// whether the first is brief or stays until dismissed.
TEST(SnackBar, ABriefMessageNotYetReadComesBackAfterTheOneThatPushedItAside) {
    struct Case {
        const char* name;
        std::function<void(SnackBars&)> second;
    };
    const Case cases[] = {
        {"brief", [](SnackBars& bars) { bars.brief("saving works again"); }},
        {"until dismissed", [](SnackBars& bars) { bars.lasting("restore failed"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnackBars bars;
        // However long a loaded machine takes between the two, the first is not yet read.
        bars.host->setReadingTime(std::chrono::hours(1));
        bars.brief("settings notice");
        c.second(bars);
        EXPECT_NE(bars.shown(), QStringLiteral("settings notice"));
        EXPECT_EQ(bars.host->waiting(), 1);
        bars.host->hideCurrent();
        EXPECT_EQ(bars.shown(), QStringLiteral("settings notice"));
        bars.host->hideCurrent();
        EXPECT_EQ(bars.host->current(), nullptr);
    }
}

TEST(SnackBar, ABarStandsApartFromThePageBehindItAndItsTextStillReads) {
    // The toolbox's red tab behind the red error bar, and its blue one behind a blue bar; a
    // light page, where a dark bar keeps its own colour; dark pages, where mostly no fill under
    // white text can stand apart and a rim marks the bar's edge instead.
    struct Case {
        QColor page;
        QColor bar;  // invalid: the plain grey message
        bool keepsItsColour;
        bool rimmed;
    };
    const Case cases[] = {
        {QColor(0xF4, 0x43, 0x36), QColor(0xF4, 0x43, 0x36), false, false},
        {QColor(0x21, 0x96, 0xF3), QColor(0x21, 0x96, 0xF3), false, false},
        {QColor(0xFA, 0xFA, 0xFA), QColor(0x32, 0x30, 0x33), true, false},
        {QColor(0x30, 0x30, 0x30), QColor(0xF4, 0x43, 0x36), false, true},
        {QColor(0x21, 0x21, 0x21), QColor(), false, true},
        {QColor(0x30, 0x30, 0x30), QColor(0x21, 0x96, 0xF3), false, true},
        // A shade of blue under white text still stands apart from the darkest page.
        {QColor(0x21, 0x21, 0x21), QColor(0x21, 0x96, 0xF3), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.name().toStdString() + " " + c.bar.name().toStdString());
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, c.page);
        window.setPalette(palette);
        window.resize(600, 400);
        window.show();
        SnackBarHost* host = SnackBarHost::of(&window);
        host->showSnackBar(SnackBarContent::untilDismissed(QStringLiteral("note"), c.bar));
        host->finishAnimations();
        SnackBar* bar = host->current();
        ASSERT_NE(bar, nullptr);
        const QColor fill = bar->fill();
        const QColor outline = bar->outline();
        EXPECT_GE(theme::contrastRatio(fill, Qt::white), 4.5) << fill.name().toStdString();
        EXPECT_EQ(outline.isValid(), c.rimmed) << outline.name().toStdString();
        // What meets the page at the bar's edge stands 3:1 apart from it.
        const QColor edge = c.rimmed ? outline : fill;
        EXPECT_GE(theme::contrastRatio(edge, c.page), 3.0) << edge.name().toStdString();
        if (c.keepsItsColour) {
            EXPECT_EQ(fill, c.bar);
        }
        // And that is what is painted: the edge along the top, the fill under the text.
        const QImage shown = bar->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        EXPECT_EQ(shown.pixelColor(QPoint(int(300 * ratio), 0)).rgb(), edge.rgb());
        EXPECT_EQ(shown.pixelColor(QPoint(int(300 * ratio), int(bar->height() / 2 * ratio))).rgb(),
                  fill.rgb());
    }
}

TEST(PopupFit, AnOpenDropDownListStaysInsideItsWindow) {
    shell_test::ScopedEverywhere popupFit(installPopupFitEverywhere, removePopupFitEverywhere);
    // A drop-down at the right edge of an 800 px window whose list is wider than the drop-down
    // and the room to the window's edge; one low in a short window with a long list.
    struct Case {
        QSize window;
        QPoint at;
        int items;
    };
    for (const Case& c : {Case{{800, 600}, {700, 100}, 5}, Case{{420, 300}, {10, 250}, 40}}) {
        QWidget window;
        window.resize(c.window);
        auto* combo = new QComboBox(&window);
        for (int i = 0; i < c.items; ++i) {
            combo->addItem(QStringLiteral("An enemy type with a rather long name %1").arg(i));
        }
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
        combo->move(c.at);
        combo->resize(90, combo->sizeHint().height());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        QWidget* list = combo->view()->window();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        const QRect room(window.mapToGlobal(QPoint(0, 0)), window.size());
        EXPECT_TRUE(room.contains(list->geometry()))
            << list->geometry().x() << "," << list->geometry().y() << " "
            << list->geometry().width() << "x" << list->geometry().height();
        combo->hidePopup();
    }
}

TEST(SnackBar, TheActionRunsItsHandlerBeforeHiding) {
    QWidget window;
    window.resize(400, 300);
    SnackBarHost* host = SnackBarHost::of(&window);
    int ran = 0;
    SnackBarContent content;
    content.text = QStringLiteral("Copied");
    content.actionLabel = QStringLiteral("Undo");
    content.onAction = [&ran, host] {
        EXPECT_NE(host->current(), nullptr) << "still shown while the handler runs";
        ++ran;
    };
    host->showSnackBar(content);
    QTest::mouseClick(host->current()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(host->current(), nullptr);
}

TEST(SnackBar, AWithdrawnMessageGoesWhetherShownOrWaitingAndTakesNoOtherWithIt) {
    SnackBars bars;
    SnackBarHost* host = bars.host;
    const QString loading = QStringLiteral("Loading");

    // Shown: it hides and the next waiting message comes up.
    bars.lasting("Loading");
    bars.lasting("later");
    host->withdraw(loading);
    EXPECT_EQ(bars.shown(), QStringLiteral("later"));
    EXPECT_EQ(host->waiting(), 0);

    // Pushed aside by a brief message: it is dropped while it waits and the shown one stays.
    bars.lasting("Loading");
    bars.brief("after");
    EXPECT_EQ(host->waiting(), 1);
    host->withdraw(loading);
    EXPECT_EQ(bars.shown(), QStringLiteral("after"));
    EXPECT_EQ(host->waiting(), 0);

    // Not there at all: nothing changes.
    host->withdraw(loading);
    EXPECT_EQ(bars.shown(), QStringLiteral("after"));
    host->hideCurrent();
    EXPECT_EQ(host->current(), nullptr);
}

TEST(Chip, KindsDifferInWhetherTheyCanBeSelected) {
    struct Case {
        Chip::Kind kind;
        bool selectable;
    };
    for (const Case c : {Case{Chip::Kind::info, false}, Case{Chip::Kind::option, true},
                         Case{Chip::Kind::toggle, true}}) {
        Chip chip(c.kind, QStringLiteral("Cryo"));
        chip.resize(chip.sizeHint());
        chip.show();
        QTest::mouseClick(&chip, Qt::LeftButton);
        EXPECT_EQ(chip.isSelected(), c.selectable) << int(c.kind);
        chip.setSelected(false);
        EXPECT_FALSE(chip.isSelected());
    }
}

TEST(Chip, MakesRoomForAvatarAndCheckMark) {
    Chip plain(Chip::Kind::option, QStringLiteral("Pyro"));
    Chip toggle(Chip::Kind::toggle, QStringLiteral("Pyro"));
    EXPECT_EQ(toggle.sizeHint(), plain.sizeHint()) << "no check mark while off";
    toggle.setSelected(true);
    EXPECT_GT(toggle.sizeHint().width(), plain.sizeHint().width());
    Chip withAvatar(Chip::Kind::info, QStringLiteral("Pyro"));
    QPixmap avatar(16, 16);
    avatar.fill(Qt::red);
    withAvatar.setAvatar(avatar);
    EXPECT_GT(withAvatar.sizeHint().width(), plain.sizeHint().width());
    EXPECT_EQ(plain.sizeHint().height(), 32);
}

TEST(Chip, NarrowerThanItsTextItWrapsAtSpacesAndGrowsInHeight) {
    Chip chip(Chip::Kind::option, QStringLiteral("Golden Majesty: While protected by a shield"));
    const QSize line = chip.sizeHint();
    EXPECT_EQ(chip.heightForWidth(line.width()), 32);
    const int longestWord = chip.fontMetrics().horizontalAdvance(QStringLiteral("protected"));
    EXPECT_LT(chip.minimumSizeHint().width(), line.width());
    EXPECT_GE(chip.minimumSizeHint().width(), longestWord);
    EXPECT_GT(chip.heightForWidth(line.width() / 2), 32);
    EXPECT_GE(chip.heightForWidth(chip.minimumSizeHint().width()),
              chip.heightForWidth(line.width() / 2));
    // One word cannot wrap.
    Chip word(Chip::Kind::option, QStringLiteral("Cryo"));
    EXPECT_EQ(word.minimumSizeHint(), word.sizeHint());
    // A list run together with commas may break after each comma; its text stays as it is.
    Chip list(Chip::Kind::option, QStringLiteral("Burning,Bloom,Hyperbloom,BurgeonDMG +38.20%"));
    EXPECT_EQ(list.text(), QStringLiteral("Burning,Bloom,Hyperbloom,BurgeonDMG +38.20%"));
    EXPECT_LT(list.minimumSizeHint().width(),
              list.fontMetrics().horizontalAdvance(QStringLiteral("Burning,Bloom,Hyperbloom,")));
    EXPECT_GT(list.heightForWidth(list.minimumSizeHint().width()), 32);
}

TEST(AnimatedBar, GlidesEachLayerToItsTargetWidth) {
    AnimatedBar bar(3);
    EXPECT_EQ(bar.layerCount(), 3);
    EXPECT_EQ(bar.height(), AnimatedBar::kHeight);
    bar.setLayer(0, Qt::darkBlue, 300);
    bar.setLayer(1, Qt::blue, 200);
    bar.setLayer(2, Qt::cyan, -5);
    EXPECT_DOUBLE_EQ(bar.targetWidth(0), 300);
    EXPECT_DOUBLE_EQ(bar.targetWidth(2), 0) << "negative widths count as none";
    EXPECT_LT(bar.shownWidth(0), 300) << "the width glides, it does not jump";
    EXPECT_EQ(bar.sizeHint().width(), 300);
    bar.finishAnimations();
    EXPECT_DOUBLE_EQ(bar.shownWidth(0), 300);
    EXPECT_DOUBLE_EQ(bar.shownWidth(1), 200);
    EXPECT_EQ(bar.color(1), QColor(Qt::blue));
    // The ease-in curve starts slowly and ends at full speed.
    const QEasingCurve curve = easeInCurve();
    EXPECT_LT(curve.valueForProgress(0.25), 0.25);
    EXPECT_NEAR(curve.valueForProgress(1.0), 1.0, 1e-9);
}

TEST(ExpansionTile, OpensAndClosesItsContentFromTheHeader) {
    ExpansionTile tile(QStringLiteral("Weapon passive"));
    auto* content = new QLabel(QStringLiteral("+20% ATK"));
    tile.contentLayout()->addWidget(content);
    tile.resize(300, 200);
    tile.show();
    EXPECT_FALSE(tile.isExpanded());
    EXPECT_FALSE(content->isVisibleTo(&tile));
    QSignalSpy changed(&tile, &ExpansionTile::expansionChanged);
    auto* header = tile.findChild<QLabel*>()->parentWidget();
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(tile.isExpanded());
    EXPECT_TRUE(content->isVisibleTo(&tile));
    tile.setExpanded(false, false);
    EXPECT_FALSE(content->isVisibleTo(&tile));
    EXPECT_EQ(changed.count(), 2);
    tile.setExpanded(false);
    EXPECT_EQ(changed.count(), 2) << "no change, no signal";
    tile.setSubtitle(QStringLiteral("R1"));
    EXPECT_EQ(tile.title(), QStringLiteral("Weapon passive"));
}

TEST(ResponsiveGrid, PlacesColumnsByTheWindowsTierAndReplacesThem) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ResponsiveGrid;
    column->addWidget(grid, 0, Qt::AlignTop);
    const layout::GridSpans half{12, 12, 12, 6, 6};
    auto makeBox = [](int height) {
        auto* box = new QWidget;
        box->setFixedHeight(height);
        return box;
    };
    grid->addColumn(makeBox(100), half);
    grid->addColumn(makeBox(150), half);
    grid->addColumn(makeBox(80), layout::GridSpans{});

    window.resize(1000, 800);  // lg: two halves, then a full row
    window.show();
    settle();
    ResponsiveGridLayout* layout = grid->gridLayout();
    EXPECT_EQ(layout->tier(), layout::GridTier::lg);
    EXPECT_EQ(layout->columnWidget(0)->geometry(), QRect(0, 0, 500, 100));
    EXPECT_EQ(layout->columnWidget(1)->geometry(), QRect(500, 0, 500, 150));
    EXPECT_EQ(layout->columnWidget(2)->geometry(), QRect(0, 150, 1000, 80));
    EXPECT_EQ(layout->heightForWidth(1000), 230);

    window.resize(700, 800);  // sm: one column per row
    settle();
    EXPECT_EQ(layout->columnWidget(1)->geometry(), QRect(0, 100, 700, 150));
    EXPECT_EQ(layout->heightForWidth(700), 330);

    QPointer<QWidget> old = layout->columnWidget(0);
    layout->replaceColumn(0, makeBox(40));
    settle();
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(layout->columnWidget(1)->geometry().top(), 40);
}

TEST(DragScrolling, DraggingEmptySpaceScrollsButControlsKeepTheirDrags) {
    QScrollArea area;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* slider = new QSlider(Qt::Horizontal);
    auto* filler = new QLabel(QStringLiteral("content"));
    filler->setMinimumHeight(2000);
    column->addWidget(slider);
    column->addWidget(filler);
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.resize(300, 400);
    area.show();
    enableDragScrolling(&area);
    settle();
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    const QPoint press(100, 300);
    QTest::mousePress(filler, Qt::LeftButton, {}, filler->mapFrom(&area, press));
    QTest::mouseMove(filler, filler->mapFrom(&area, press + QPoint(0, -50)));
    QTest::mouseMove(filler, filler->mapFrom(&area, press + QPoint(0, -150)));
    QTest::mouseRelease(filler, Qt::LeftButton, {}, filler->mapFrom(&area, press));
    EXPECT_EQ(bar->value(), 150) << "the content follows the pointer up";

    bar->setValue(0);
    settle();
    const QPoint onSlider = slider->rect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, onSlider);
    QTest::mouseMove(slider, onSlider + QPoint(0, -100));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, onSlider + QPoint(0, -100));
    EXPECT_EQ(bar->value(), 0) << "a drag that starts on a control stays with the control";
}

TEST(CustomGestureDetectorWidget, TurnsDragsOverItsChildIntoPatternResults) {
    auto* child = new QLabel(QStringLiteral("panels"));
    child->setMinimumSize(400, 400);
    CustomGestureDetectorWidget area(
        {std::make_shared<gestures::GestureLine>(gestures::Direction::right)}, child);
    area.show();
    settle();
    QSignalSpy results(&area, &CustomGestureDetectorWidget::result);

    // A click is no drag.
    QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(results.count(), 0);

    // 30 right starts the line and counts again; 70 more make exactly 100, 1 more completes it.
    QTest::mousePress(child, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(child, QPoint(80, 50));
    QTest::mouseMove(child, QPoint(150, 50));
    EXPECT_EQ(results.count(), 0);
    QTest::mouseMove(child, QPoint(151, 50));
    ASSERT_EQ(results.count(), 1);
    EXPECT_TRUE(results.takeFirst().at(0).toBool());
    QTest::mouseRelease(child, Qt::LeftButton, {}, QPoint(151, 50));
    EXPECT_EQ(results.count(), 0) << "one result per drag";

    // A drag that ends short reports false.
    QTest::mousePress(child, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(child, QPoint(90, 50));
    QTest::mouseRelease(child, Qt::LeftButton, {}, QPoint(90, 50));
    ASSERT_EQ(results.count(), 1);
    EXPECT_FALSE(results.takeFirst().at(0).toBool());
}

TEST(Card, HoldsItsContentInsideItsMarginAndPadding) {
    Card card;
    auto* label = new QLabel(QStringLiteral("inside"));
    card.contentLayout()->addWidget(label);
    card.setPadding(10);
    card.resize(200, 100);
    card.show();
    settle();
    EXPECT_EQ(label->geometry().topLeft(), QPoint(Card::kMargin + 10, Card::kMargin + 10));
    EXPECT_EQ(card.surfaceColor(), theme::cardSurface(card.palette()));
    card.setSurfaceColor(Qt::white);
    EXPECT_EQ(card.surfaceColor(), QColor(Qt::white));
}

TEST(PanelBinding, HoldsTheKeyAndRebuildsOncePerTurnUntilThePanelGoes) {
    GlobalState build([] {});
    GlobalKey<MainFrameState> key;
    struct Panel : QWidget, MainFrameState {};
    Panel panel;
    const std::size_t listenersBefore = build.listenerCount();
    int rebuilds = 0;
    int languageChanges = 0;
    auto binding = std::make_unique<PanelBinding>(
        &panel, build, key, static_cast<MainFrameState*>(&panel), [&] { ++rebuilds; },
        [&] { ++languageChanges; });
    EXPECT_EQ(key.currentState(), &panel);
    EXPECT_EQ(rebuilds, 1) << "the first rebuild runs at once";

    build.setLevel(10);
    build.setLevel(20);
    EXPECT_EQ(rebuilds, 1) << "changes wait for the next turn";
    settle();
    EXPECT_EQ(rebuilds, 2) << "however many changes a turn brings";

    emit l10n::Localization::instance().localeChanged();
    EXPECT_EQ(languageChanges, 1);
    EXPECT_EQ(rebuilds, 2);

    binding.reset();
    EXPECT_EQ(key.currentState(), nullptr);
    EXPECT_EQ(build.listenerCount(), listenersBefore);
    build.setLevel(30);
    emit l10n::Localization::instance().localeChanged();
    settle();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(languageChanges, 1);
}

// A wheel notch down over `widget`'s middle, as the pointer would send it.
void wheelOver(QWidget* widget) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

TEST(WheelGuard, AnUnfocusedControlLeavesTheWheelToThePage) {
    shell_test::ScopedEverywhere wheelGuard(installWheelGuardEverywhere,
                                            removeWheelGuardEverywhere);
    QWidget window;
    window.resize(300, 200);
    auto* area = new QScrollArea(&window);
    area->resize(300, 200);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setCurrentIndex(1);
    auto* spin = new QSpinBox;
    spin->setValue(5);
    auto* other = new QPushButton(QStringLiteral("elsewhere"));
    for (QWidget* widget : std::initializer_list<QWidget*>{other, slider, combo, spin}) {
        column->addWidget(widget);
    }
    column->addSpacing(2000);
    area->setWidget(content);
    window.show();
    QApplication::setActiveWindow(&window);
    settle();
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus";

    other->setFocus();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    int scrolled = area->verticalScrollBar()->value();
    for (QWidget* control : std::initializer_list<QWidget*>{slider, combo, spin}) {
        SCOPED_TRACE(control->metaObject()->className());
        wheelOver(control);
        EXPECT_GT(area->verticalScrollBar()->value(), scrolled) << "the page scrolls";
        scrolled = area->verticalScrollBar()->value();
    }
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(spin->value(), 5);

    // A control the user focused takes the wheel. The focus given brings the slider into view
    // first, as every focus the program gives does.
    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    settle();
    scrolled = area->verticalScrollBar()->value();
    wheelOver(slider);
    EXPECT_NE(slider->value(), 50);
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
}

TEST(TapUnfocus, ATapBesideATextFieldEndsTypingThere) {
    shell_test::ScopedEverywhere dragScrolling(installDragScrollingEverywhere,
                                               removeDragScrollingEverywhere);
    QWidget page;
    page.resize(400, 400);
    auto* column = new QVBoxLayout(&page);
    auto* field = new QLineEdit;
    auto* otherField = new QLineEdit;
    auto* spin = new QSpinBox;
    auto* caption = new QLabel(QStringLiteral("a caption"));
    auto* button = new QPushButton(QStringLiteral("a button"));
    button->setFocusPolicy(Qt::NoFocus);
    // A scroll area whose drag-scrolling takes the presses on its empty space for itself.
    auto* area = new QScrollArea;
    auto* tall = new QWidget;
    tall->setMinimumHeight(1000);
    area->setWidget(tall);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{field, otherField, spin, caption, button, area}) {
        column->addWidget(widget);
    }
    releaseTextFocusOnTap(&page);
    page.show();
    QApplication::setActiveWindow(&page);
    settle();

    struct Case {
        const char* name;
        QWidget* tapped;
        QWidget* focusAfter;  // null: no text field holds the focus
    };
    const Case cases[] = {
        {"caption", caption, nullptr},
        {"button without focus", button, nullptr},
        {"page itself", &page, nullptr},
        {"empty space of a scroll area", area->viewport(), nullptr},
        {"another text field", otherField, otherField},
        {"the field itself", field, field},
        {"the line of a number field", spin->findChild<QLineEdit*>(), spin},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.tapped, nullptr) << c.name;
        field->setFocus();
        settle();
        ASSERT_TRUE(field->hasFocus()) << c.name;
        QTest::mouseClick(c.tapped, Qt::LeftButton, Qt::NoModifier,
                          QPoint(c.tapped->width() / 2, c.tapped->height() / 2));
        settle();
        if (c.focusAfter) {
            EXPECT_EQ(QApplication::focusWidget(), c.focusAfter) << c.name;
        } else {
            EXPECT_FALSE(field->hasFocus()) << c.name;
            EXPECT_FALSE(isTextField(QApplication::focusWidget())) << c.name;
        }
    }
    EXPECT_TRUE(isTextField(spin->findChild<QLineEdit*>()));
    EXPECT_FALSE(isTextField(caption));

    // A text field of another window is not the page's to release.
    QWidget elsewhere;
    auto* outsideField = new QLineEdit(&elsewhere);
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    outsideField->setFocus();
    settle();
    ASSERT_TRUE(outsideField->hasFocus());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(outsideField->hasFocus());
}

TEST(Chip, TheTooltipStandsAboveTheChipWhenThereIsRoomElseBelow) {
    QWidget window;
    window.resize(500, 400);
    auto* top = new Chip(Chip::Kind::toggle, QStringLiteral("top"), &window);
    auto* lower = new Chip(Chip::Kind::toggle, QStringLiteral("lower"), &window);
    auto* edge = new Chip(Chip::Kind::option, QStringLiteral("at the right edge"), &window);
    auto* silent = new Chip(Chip::Kind::info, QStringLiteral("no tip"), &window);
    top->move(20, 2);
    lower->move(20, 200);
    edge->move(500 - edge->sizeHint().width(), 300);
    silent->move(200, 200);
    for (Chip* chip : {top, lower, edge}) {
        chip->setToolTip(QStringLiteral("What the %1 chip does, at some length").arg(chip->text()));
    }
    window.show();
    settle();

    struct Case {
        Chip* chip;
        bool above;
    };
    for (const Case& c : {Case{top, false}, Case{lower, true}, Case{edge, true}}) {
        SCOPED_TRACE(c.chip->text().toStdString());
        const QPoint pointer(c.chip->width() / 2, c.chip->height() / 2);
        QHelpEvent hover(QEvent::ToolTip, pointer, c.chip->mapToGlobal(pointer));
        QApplication::sendEvent(c.chip, &hover);
        QWidget* tip = Chip::shownTooltip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->property("text").toString(), c.chip->toolTip());
        const QRect chipRect(c.chip->mapToGlobal(QPoint(0, 0)), c.chip->size());
        const QRect windowRect(window.mapToGlobal(QPoint(0, 0)), window.size());
        if (c.above) {
            EXPECT_LE(tip->geometry().bottom(), chipRect.top());
        } else {
            EXPECT_GE(tip->geometry().top(), chipRect.bottom());
        }
        // Never over the chip itself, and within the window across.
        EXPECT_FALSE(tip->geometry().intersects(chipRect));
        EXPECT_GE(tip->geometry().left(), windowRect.left());
        EXPECT_LE(tip->geometry().right(), windowRect.right());

        // Leaving the chip takes the tip away.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.chip, &leave);
        EXPECT_EQ(Chip::shownTooltip(), nullptr);
    }

    const QPoint middle(silent->width() / 2, silent->height() / 2);
    QHelpEvent hover(QEvent::ToolTip, middle, silent->mapToGlobal(middle));
    QApplication::sendEvent(silent, &hover);
    EXPECT_EQ(Chip::shownTooltip(), nullptr) << "a chip without a tip shows none";
}
