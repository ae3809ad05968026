/*
 * Checks the order and the outcome of start-up, then the helpers that fit the first window to its
 * screen and hold a picture back until animations end. The first tests pass runStartup steps that
 * only record their calls; later ones pass the program's own steps, which leave either the root or
 * an error view in the caller's window pointer. The program's steps work on process-wide state
 * such as the catalogs, the localization and the application font, so those tests hold scoped
 * guards and reset what they loaded.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "app/app_root.h"
#include "app/pages/main_frame.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/page_stack.h"
#include "core/state/buff.h"
#include "core/weapons/weapon_manager.h"
#include "process_state.h"
#include "shell_test_support.h"

namespace {

// Steps that only write down that they ran, answering as the test sets them up.
struct RecordedStartup {
    std::vector<std::string> order;
    // What each step answers: unset means that it succeeded, a text is its failure. A test sets
    // these before it calls runStartup, because a step reads its answer when it runs.
    std::optional<QString> cloudError, localizationError, characterFailure, buffFailure;
    QStringList rootFailures;
    QString shownError;

    // Each step captures this, so the recorder must outlive the steps it gives and must not move
    // while they are in use.
    StartupSteps steps() {
        StartupSteps s;
        s.prepareBinding = [this] { order.push_back("binding"); };
        s.initCloudSdk = [this] {
            order.push_back("cloud");
            return cloudError;
        };
        s.initLocalization = [this] {
            order.push_back("localization");
            return localizationError;
        };
        s.loadCharacters = [this] {
            order.push_back("characters");
            return characterFailure;
        };
        // Weapons succeed in every run, so a test that fails characters and buffs also shows that
        // a success between two failures adds nothing to the list.
        s.loadWeapons = [this]() -> std::optional<QString> {
            order.push_back("weapons");
            return std::nullopt;
        };
        s.loadBuffs = [this] {
            order.push_back("buffs");
            return buffFailure;
        };
        s.startRoot = [this](const QStringList& failures) {
            order.push_back("root");
            rootFailures = failures;
        };
        s.showError = [this](const QString& error) {
            order.push_back("error");
            shownError = error;
        };
        return s;
    }
};

using Order = std::vector<std::string>;

}  // namespace

TEST(Startup, RunsEachStepInTurnAndTheCloudSdkOnlyOnPhones) {
    struct Case {
        Platform platform;
        Order order;
    };
    const Order desktop{"binding", "localization", "characters", "weapons", "buffs", "root"};
    const Order phone{"binding", "cloud", "localization", "characters", "weapons", "buffs", "root"};
    for (const Case& c : {Case{Platform::windows, desktop}, Case{Platform::linux, desktop},
                          Case{Platform::macos, desktop}, Case{Platform::android, phone},
                          Case{Platform::ios, phone}}) {
        // A new recorder for each platform, because order only grows: after two desktop runs a
        // shared one would hold twelve names instead of six.
        RecordedStartup run;
        EXPECT_TRUE(runStartup(run.steps(), c.platform));
        EXPECT_EQ(run.order, c.order) << platformName(c.platform).toStdString();
        EXPECT_TRUE(run.rootFailures.isEmpty());
    }
}

// Both failures are fatal: runStartup gives false, and the recorded order stops at "error", so no
// catalog is loaded and no root is started. The cloud case needs a phone platform, since a desktop
// run never reaches that step.
TEST(Startup, ACloudOrTranslationFailureEndsStartUpWithTheErrorShown) {
    RecordedStartup cloud;
    cloud.cloudError = QStringLiteral("no cloud");
    EXPECT_FALSE(runStartup(cloud.steps(), Platform::ios));
    EXPECT_EQ(cloud.order, (Order{"binding", "cloud", "error"}));
    EXPECT_EQ(cloud.shownError, QStringLiteral("no cloud"));

    RecordedStartup translations;
    translations.localizationError = QStringLiteral("langs/en.json unreadable");
    EXPECT_FALSE(runStartup(translations.steps(), Platform::windows));
    EXPECT_EQ(translations.order, (Order{"binding", "localization", "error"}));
    EXPECT_EQ(translations.shownError, QStringLiteral("langs/en.json unreadable"));
}

// Unlike a cloud or translation failure, a failed load does not stop the run. The buffs are still
// loaded after the characters have failed, and the root gets both texts in the order of the loads.
TEST(Startup, FailedLoadsStillOpenTheRootAndAreHandedToIt) {
    RecordedStartup run;
    run.characterFailure = QStringLiteral("Characters: broken");
    run.buffFailure = QStringLiteral("Buffs: broken");
    EXPECT_TRUE(runStartup(run.steps(), Platform::windows));
    EXPECT_EQ(run.order.back(), "root");
    EXPECT_EQ(run.rootFailures,
              (QStringList{QStringLiteral("Characters: broken"), QStringLiteral("Buffs: broken")}));
}

TEST(Startup, TheProgramOpensItsRootOnlyWithEveryCatalogLoaded) {
    // The program's binding sets the style, the names and its application-wide helpers.
    const process_state::GiveBack bindingUndone;
    // Emptied first, so that the sizes read below come from this start-up and not from a test that
    // ran earlier in the process.
    CharacterManager::resetForTests();
    WeaponManager::resetForTests();
    BuffPool::resetForTests();
    shell_test::ScopedPreferences prefs;
    // Filled by the start-up steps, so it is declared before them and has to outlive them.
    std::unique_ptr<QWidget> window;
    StartupSteps steps = programStartupSteps(window, QSize(1300, 900));
    std::size_t characters = 0, weapons = 0, buffs = 0;
    bool translated = false;
    // The program's own step is copied before it is replaced. The replacement reads the catalogs
    // first and then calls the copy, so the counts show what was loaded before the root was built.
    const auto startRoot = steps.startRoot;
    steps.startRoot = [&](const QStringList& failures) {
        characters = CharacterManager::getCharacters().size();
        weapons = WeaponManager::getWeapons().size();
        buffs = BuffPool::all().size();
        translated = l10n::Localization::instance().initialized();
        startRoot(failures);
    };
    ASSERT_TRUE(runStartup(steps, Platform::linux));
    EXPECT_EQ(characters, 128u);
    EXPECT_GT(weapons, 70u);
    EXPECT_GT(buffs, 0u);
    EXPECT_TRUE(translated);

    auto* root = qobject_cast<AppRoot*>(window.get());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isVisible());
    // Asked for more than the offscreen screen has, the window takes what the screen offers.
    ASSERT_FALSE(
        root->screen()->availableGeometry().contains(QRect(QPoint(0, 0), QSize(1300, 900))));
    // frameGeometry counts the borders and the title bar too. The assertion above makes sure that
    // the screen is too small for 1300 x 900; on a larger one this check would pass without any
    // fitting.
    EXPECT_TRUE(root->screen()->availableGeometry().contains(root->frameGeometry()));
    EXPECT_EQ(root->windowTitle(), QStringLiteral("Suldane Damage Calculator & Visualizer"));
    EXPECT_FALSE(root->windowIcon().isNull());
    EXPECT_EQ(root->pages()->currentWidget(), root->mainFrame());
    // The theme switcher starts on theme 0, Ganyu's, and offers one per character.
    EXPECT_EQ(theme::ThemeSwitcher::instance().themeNumber(), 0);
    EXPECT_EQ(theme::ThemeSwitcher::instance().collection().themes().size(), 128u);
    // The window is destroyed before the localization is reset, so that no live widget is left
    // showing texts that are gone.
    window.reset();
    l10n::Localization::instance().resetForTests();
}

// With an empty store the localization step fails, so start-up ends in the program's showError,
// which puts a StartupErrorView where the root would stand. The text must name the file that could
// not be read.
TEST(Startup, UnreadableTranslationsShowTheErrorInPlaceOfTheApplication) {
    const process_state::GiveBack bindingUndone;
    shell_test::ScopedPreferences prefs;
    shell_test::ScopedAssetStore noFiles(std::make_shared<util::MemoryAssetStore>());
    std::unique_ptr<QWidget> window;
    EXPECT_FALSE(runStartup(programStartupSteps(window, QSize(800, 600)), Platform::linux));
    auto* view = qobject_cast<StartupErrorView*>(window.get());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->text().contains(QStringLiteral("langs/en.json")))
        << view->text().toStdString();
    l10n::Localization::instance().resetForTests();
    shell_test::ensureCatalogs();
}

TEST(Startup, ALanguageSwitchRedrawsTheRootInTheNewLanguage) {
    const shell_test::RestoreLook lookGivenBack;
    shell_test::ensureCatalogs();
    // Declared before the root, so that the root is destroyed first and the language and the look
    // are given back after it.
    shell_test::ScopedLanguage language("en_US");
    AppRoot root;
    root.resize(1300, 900);
    root.show();
    EXPECT_EQ(root.mainFrame()->titleText(),
              QStringLiteral("Suldane Damage Calculator & Visualizer"));
    // Nothing is called on the root and no events are processed between the switch and the checks,
    // so the root has to redraw itself within setLocale.
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"zh", "CN"}));
    EXPECT_EQ(root.mainFrame()->titleText(), QStringLiteral("Suldane 伤害计算器 & 可视化工具"));
    EXPECT_EQ(root.mainFrame()->versionText(), QStringLiteral("ver 甘雨3.0"));
    EXPECT_TRUE(QApplication::font().families().first().contains(QStringLiteral("SC")));
    ASSERT_TRUE(l10n::Localization::instance().setLocale(l10n::Locale{"ja", ""}));
    EXPECT_TRUE(QApplication::font().families().first().contains(QStringLiteral("JP")));
}

TEST(Startup, AScreenshotWaitsUntilEveryBarHasGlidedToItsWidth) {
    // Bars that start gliding at different moments, the last one well after the first has
    // stopped: a picture is taken only once all of them stand at their widths.
    QWidget window;
    window.resize(400, 200);
    auto* first = new AnimatedBar(1, &window);
    auto* late = new AnimatedBar(2, &window);
    window.show();
    first->setLayer(0, Qt::red, 300);
    QTimer::singleShot(AnimatedBar::kDurationMs + 100, late,
                       [late] { late->setLayer(1, Qt::blue, 250); });
    bool taken = false;
    std::vector<double> widthsWhenTaken;
    // The wait is asked for while the first bar is still gliding and the late one has not begun.
    // The late one starts 100 ms after the first has run its time, so a wait that ended at that
    // pause would miss its final width of 250.
    QTimer::singleShot(AnimatedBar::kDurationMs / 2, &window, [&] {
        whenAnimationsEnd(&window, [&] {
            taken = true;
            // The widths are read inside the callback: by the time the test goes on, a bar that
            // was still moving could have arrived.
            widthsWhenTaken = {first->shownWidth(0), late->shownWidth(1)};
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken; }, 20000));
    EXPECT_EQ(widthsWhenTaken, (std::vector<double>{300, 250}));
}

TEST(Startup, AWindowAndItsFrameAreFittedIntoTheRoom) {
    // At a scale of 2, 1280 x 800 on a screen of 1920 x 1200 pixels, placed by the window manager
    // just inside the screen's corner, and others about it.
    const QMargins frame(1, 20, 1, 6);
    const QRect screen(0, 0, 960, 600);
    // Sizes and positions are those of the window without its frame. An empty least size means
    // that there is no lower limit, inside is where the window stands now, and fitted is the place
    // and size expected.
    struct Case {
        const char* name;
        QSize asked, least;
        QRect inside;
        QMargins frame;
        QRect room;
        QRect fitted;
    };
    // A frame of 1, 20, 1, 6 leaves 960 - 2 = 958 by 600 - 26 = 574, starting at (1, 20). Below
    // the panel the top is 30 + 20 = 50 and the height 570 - 26 = 544. The window off the corner
    // keeps its size and moves to 960 - 1 - 400 = 559 and 600 - 6 - 300 = 294.
    const Case cases[] = {
        {"larger than the screen",
         {1280, 800},
         {},
         {1, 20, 1280, 800},
         frame,
         screen,
         {1, 20, 958, 574}},
        {"larger, below a panel",
         {1280, 800},
         {},
         {0, 0, 1280, 800},
         frame,
         {0, 30, 960, 570},
         {1, 50, 958, 544}},
        {"fits where it is",
         {400, 300},
         {},
         {100, 100, 400, 300},
         frame,
         screen,
         {100, 100, 400, 300}},
        {"fits but hangs off the corner",
         {400, 300},
         {},
         {900, 550, 400, 300},
         frame,
         screen,
         {559, 294, 400, 300}},
        {"the frame only hangs off",
         {958, 574},
         {},
         {0, 0, 958, 574},
         frame,
         screen,
         {1, 20, 958, 574}},
        {"no frame", {1920, 1200}, {}, {0, 0, 1920, 1200}, {}, screen, screen},
        {"one pixel too wide", {961, 300}, {}, {0, 0, 961, 300}, {}, screen, {0, 0, 960, 300}},
        {"its least size is too large: its corner stays in",
         {1280, 800},
         {1000, 700},
         {50, 50, 1280, 800},
         frame,
         screen,
         {1, 20, 1000, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect fitted = fittedGeometry(c.asked, c.least, c.inside, c.frame, c.room);
        EXPECT_EQ(fitted, c.fitted);
        // A least size of 1000 x 700 cannot fit into 958 x 574, so the case that has one is left
        // out of this check.
        if (c.least.isEmpty()) {
            EXPECT_TRUE(c.room.contains(fitted.marginsAdded(c.frame)));
        }
    }
}

// The frame X11 puts around the first window is known only a while after the window is shown; the
// window is fitted with an estimate first and, once the real frame is told, fitted again with it:
// never off the screen, and no smaller than the screen leaves it.
TEST(Startup, TheFirstWindowIsFittedAgainOnceItsFrameIsKnown) {
    const QRect room(0, 0, 960, 600);
    // Empty until the frame is known. The lambda below holds it by reference, so a value set later
    // is what the next query gives; it is declared before the window to outlive it.
    std::optional<QMargins> told;
    QWidget window;
    window.resize(1280, 800);
    keepOnScreen(&window, QSize(1280, 800),
                 {.frame = [&told](const QWidget*) { return told; },
                  .room = [room](const QWidget*) { return room; }});
    const QMargins estimate = estimatedFrame(&window);
    // With an estimate of no frame at all, the size checks below could not tell a fitting that
    // allows for the frame from one that ignores it.
    ASSERT_FALSE(estimate.isNull());
    EXPECT_EQ(window.size(), room.size().shrunkBy(estimate));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), room.size().shrunkBy(estimate));

    // The frame is told, as X11 has it after the window manager's move: the window takes the room
    // that frame leaves, and is moved in.
    told = QMargins(1, 20, 1, 6);
    // The old and the new position are the same: the event moves nothing and only gives the window
    // a reason to ask for its frame again.
    QMoveEvent moved(window.pos(), window.pos());
    QCoreApplication::sendEvent(&window, &moved);
    // With the frame added, 958 x 574 becomes 960 x 600, the whole room, so the check below holds
    // only with the window's corner at (0, 0).
    const auto frameOnScreen = [&] { return QRect(window.pos(), window.size().grownBy(*told)); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(958, 574); }, 10000))
        << window.width() << "x" << window.height();
    EXPECT_TRUE(room.contains(frameOnScreen()));

    // From then on the size is the player's: a frame told again changes nothing.
    window.resize(500, 400);
    // Fitting the 1280 x 800 first asked for to this frame would give 952 x 566, so a second refit
    // would show in the size.
    told = QMargins(4, 30, 4, 4);
    QCoreApplication::sendEvent(&window, &moved);
    // Lets a refit that was only queued run before the size is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(500, 400));
}

TEST(Startup, TheProgramsFirstWindowFitsTheOffscreenScreen) {
    // The offscreen platform tells its thin frame once the window is shown: the window with it
    // takes the whole available area.
    QWidget probe;
    const QRect room = probe.screen()->availableGeometry();
    QWidget window;
    // Twice the room in both directions, so the window cannot fit as asked and has to be cut down.
    // No frame or room functions are passed this time, so the platform's own values are used.
    window.resize(room.size() * 2);
    keepOnScreen(&window, room.size() * 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() == room; }, 10000))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
}
