// The check after each widget test: what it notices, what it gives back, and that it fails the
// test that leaked, in a run of the test program of its own.
#include "process_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmapCache>
#include <QProcess>
#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/characters/character.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/deferred.h"

#include "app/keyboard/keyboard.h"
#include "app/startup.h"
#include "app/theme/theme_switcher.h"
#include "app/theme/themed_sheets.h"
#include "app/widgets/app_wide_filter.h"
#include "app/widgets/tap_anchor.h"
#include "app/widgets/tap_unfocus.h"
#include "app/widgets/wheel_guard.h"
#include "shell_test_support.h"

namespace {

// Switches a switch of the variables the other way, as the options panel does.
void switchVariable(bool Variables::*member) {
    shell_test::ensureCatalogs();
    variables.*member = !(variables.*member);
    program::state().updateBuff();
}

struct Change {
    // The start of each line the check tells the change with, in the check's order.
    std::vector<const char*> told;
    std::function<void()> make;
};

// A buff switched as the program's controls do it counts a buff change.
constexpr const char* kBuffUpdated = "build buffUpdates";

// One change of each kind a test could leave behind, and the words the check says it with.
const std::vector<Change>& changes() {
    static const std::vector<Change> all{
        {{"palette"}, [] { QApplication::setPalette(QPalette(Qt::darkRed)); }},
        {{"font"},
         [] {
             QFont font = QApplication::font();
             font.setPointSize(font.pointSize() + 7);
             QApplication::setFont(font);
         }},
        {{"style sheet"}, [] { qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }")); }},
        {{"application name"},
         [] { QCoreApplication::setApplicationName(QStringLiteral("somebody else")); }},
        {{"application-wide filter left installed: QObject"},
         [] { AppWideFilters::install(new QObject(qApp)); }},
        {{"pixmap cache limit"},
         [] { QPixmapCache::setCacheLimit(QPixmapCache::cacheLimit() + 1024); }},
        {{"task poster"}, [] { util::setTaskPoster([](util::Task task) { task(); }); }},
        {{"build member level"},
         [] {
             shell_test::ensureCatalogs();
             program::state().setLevel(program::state().level() == 1 ? 2 : 1);
         }},
        {{"build member Constellation"},
         [] {
             shell_test::ensureCatalogs();
             program::state().setCons(program::state().cons() == 6 ? 5 : 6);
         }},
        {{"build dmgScale: was 10, is 20"},
         [] {
             shell_test::ensureCatalogs();
             program::state().setDmgScale(20);
         }},
        {{"build statScale: was 10, is 5"},
         [] {
             shell_test::ensureCatalogs();
             program::state().setStatScale(5);
         }},
        {{"variables.amos1On: was true, is false", kBuffUpdated},
         [] { switchVariable(&Variables::amos1On); }},
        {{"variables.blizzard4frozenOn: was true, is false", kBuffUpdated},
         [] { switchVariable(&Variables::blizzard4frozenOn); }},
        {{"variables.ganyuundividedheartOn: was false, is true", kBuffUpdated},
         [] { switchVariable(&Variables::ganyuundividedheartOn); }},
        {{"variables.ayakac4On: was false, is true", kBuffUpdated},
         [] { switchVariable(&Variables::ayakac4On); }},
        {{"variables.eulagrimheartstack: was 1, is 2", kBuffUpdated},
         [] {
             variables.eulagrimheartstack = 2;
             program::state().updateBuff();
         }},
        {{"build buffs: was [], is [40001]"},
         [] {
             shell_test::ensureCatalogs();
             program::state().addBuff(*BuffPool::all().at(0));
         }},
        {{"build sub-stat value kept flower atkPercent: was 0, is 5.4"},
         [] {
             shell_test::ensureCatalogs();
             program::state().setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::atkPercent,
                                                   5.4);
         }},
        {{"build text field bennetbasicatk: was \"500\", is \"600\""},
         [] { program::inputs().bennetbasicatkController.setText("600"); }},
        {{"build buffUpdates: was "},
         [] {
             shell_test::ensureCatalogs();
             program::state().updateBuff();
         }},
        {{"build's theme switch: was the program's theme switcher, is none"},
         [] { program::inputs().switchTheme = nullptr; }},
        {{"build's theme switch: was the program's theme switcher, is another function"},
         [] { program::inputs().switchTheme = [](std::int64_t) {}; }},
        {{"build's theme switch: was the program's theme switcher, is another theme switcher"},
         [] {
             static auto* another = new theme::ThemeSwitcher({}, qApp);
             program::inputs().switchTheme = theme::ThemeSwitch{another};
         }},
    };
    return all;
}

}  // namespace

TEST(ProcessState, EachChangeIsNamedAndGivenBack) {
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.told.front());
        const auto before = process_state::Snapshot::take();
        change.make();
        const QStringList found =
            process_state::differences(before, process_state::Snapshot::take());
        EXPECT_EQ(found.size(), qsizetype(change.told.size())) << found.join(u'\n').toStdString();
        for (std::size_t i = 0; i < std::min(change.told.size(), std::size_t(found.size())); ++i) {
            EXPECT_TRUE(found[qsizetype(i)].startsWith(QLatin1String(change.told[i])))
                << found[qsizetype(i)].toStdString();
        }
        process_state::restore(before);
        EXPECT_EQ(process_state::differences(before, process_state::Snapshot::take()),
                  QStringList());
    }
}

// A buff change counted, as a tap on a chip that only shows a fact counts one: the build a player
// has is as it was, yet the check after the test tells the count, and the whole build given back
// (as a test's kept build gives it back) has its count back.
TEST(ProcessState, ABuffChangeCountedIsNoChangeOfTheBuildYetIsToldAndGivenBack) {
    shell_test::ensureCatalogs();
    const auto before = process_state::Snapshot::take();
    const std::int64_t counted = program::state().buffUpdates();
    program::state().updateBuff();
    const auto now = process_state::Snapshot::take();
    EXPECT_EQ(process_state::differences(before.build, now.build), QStringList());
    EXPECT_EQ(
        process_state::differences(before, now),
        QStringList{
            QStringLiteral("build buffUpdates: was %1, is %2").arg(counted).arg(counted + 1)});
    before.build.restore();
    EXPECT_EQ(program::state().buffUpdates(), counted);
}

// Sub-stat values that read the same but are written otherwise ("-0.0"): no member of the
// record differs, yet its text does, and the check tells so and gives the text back.
TEST(ProcessState, ARecordThatDiffersOnlyInItsTextIsToldAndGivenBack) {
    shell_test::ensureCatalogs();
    GlobalState& state = program::state();
    const auto untouched = process_state::Snapshot::take();
    state.setArtifactAttrOn(ArtifactType::sands, ArtifactAttr::em, true);
    const auto before = process_state::Snapshot::take();
    state.setArtifactAttrValue(ArtifactType::sands, ArtifactAttr::em, -0.0);
    const auto now = process_state::Snapshot::take();
    ASSERT_NE(now.build.record, before.build.record);
    const QStringList found = process_state::differences(before, now);
    ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.front().startsWith(QLatin1String("build record differs in its text")))
        << found.front().toStdString();
    EXPECT_TRUE(found.front().contains(QLatin1String("-0.0"))) << found.front().toStdString();
    process_state::restore(before);
    EXPECT_EQ(process_state::Snapshot::take().build.record, before.build.record);
    EXPECT_EQ(process_state::differences(before, process_state::Snapshot::take()), QStringList());
    process_state::restore(untouched);
    EXPECT_EQ(process_state::differences(untouched, process_state::Snapshot::take()),
              QStringList());
}

TEST(ProcessState, AHelperThereBeforeAScopeStaysAfterIt) {
    const auto before = AppWideFilters::installed();
    installWheelGuardEverywhere();
    const auto withGuard = AppWideFilters::installed();
    ASSERT_EQ(withGuard.size(), before.size() + 1);
    {
        const shell_test::ScopedEverywhere again(installWheelGuardEverywhere,
                                                 removeWheelGuardEverywhere);
    }
    EXPECT_EQ(AppWideFilters::installed(), withGuard);
    removeWheelGuardEverywhere();
    {
        const shell_test::ScopedEverywhere scoped(installWheelGuardEverywhere,
                                                  removeWheelGuardEverywhere);
        EXPECT_EQ(AppWideFilters::installed().size(), before.size() + 1);
    }
    EXPECT_EQ(AppWideFilters::installed(), before);
}

// Each application-wide filter the program installs is one the check sees left installed, and no
// longer once the program's own way has taken it off.
TEST(ProcessState, SeesEachApplicationWideFilterOfTheProgramUntilItIsTakenOff) {
    // The theme's sheets install their filter when the first theme is applied.
    const shell_test::RestoreLook look;
    theme::ThemedSheets::instance().stop();
    const struct {
        const char* name;
        // Installs the filter and gives what takes it off again.
        std::function<std::function<void()>()> install;
    } filters[] = {
        {"the theme's sheets",
         [] {
             theme::ThemedSheets::instance().apply(Character::getThemeByElement(ElementType::ice));
             return std::function<void()>([] { theme::ThemedSheets::instance().stop(); });
         }},
        {"a scroll area's tap anchor",
         [] {
             auto* area = new QScrollArea;
             new TapAnchor(area);
             return std::function<void()>([area] { delete area; });
         }},
        {"a page's release of the text focus on a tap",
         [] {
             auto* page = new QWidget;
             releaseTextFocusOnTap(page);
             return std::function<void()>([page] { delete page; });
         }},
        {"the watch for a window's first paint",
         [] {
             auto window = std::make_shared<QWidget>();
             auto painted = std::make_shared<bool>(false);
             whenFirstPainted(window.get(), [painted] { *painted = true; });
             return std::function<void()>([window, painted] {
                 window->resize(120, 80);
                 window->show();
                 EXPECT_TRUE(QTest::qWaitFor([&] { return *painted; }, 10000));
             });
         }},
    };
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter.name);
        const auto before = process_state::Snapshot::take();
        const std::function<void()> takeOff = filter.install();
        const QStringList left =
            process_state::differences(before, process_state::Snapshot::take())
                .filter(QLatin1String("application-wide filter left installed"));
        EXPECT_EQ(left.size(), 1) << left.join(u'\n').toStdString();
        takeOff();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(process_state::differences(before, process_state::Snapshot::take()),
                  QStringList());
    }
}

// Run only by the test below, in a process of its own: it leaves a filter and a palette behind.
TEST(ProcessState, DISABLED_LeavesTheProcessChanged) {
    auto* leaked = new QObject(qApp);
    leaked->setObjectName(QStringLiteral("leaked"));
    AppWideFilters::install(leaked);
    QApplication::setPalette(QPalette(Qt::darkGreen));
    shell_test::ensureCatalogs();
    program::state().setLevel(1);
    program::state().setDmgScale(3);
    variables.amos1On = !variables.amos1On;
    program::state().updateBuff();
    program::inputs().switchTheme = [](std::int64_t) {};
    keyboard::removeRules();
}

// Run only by the test below, after the one that leaks: it finds the process as it was, the
// program's keyboard rules in place as the tests' start puts them.
TEST(ProcessState, DISABLED_RunsAfterTheLeak) {
    EXPECT_NE(QApplication::palette().color(QPalette::Window), QColor(Qt::darkGreen));
    for (const QObject* filter : AppWideFilters::installed()) {
        EXPECT_NE(filter->objectName(), QStringLiteral("leaked"));
    }
    EXPECT_TRUE(keyboard::rulesInstalled());
    EXPECT_EQ(program::state().level(), 80);
    EXPECT_EQ(program::state().dmgScale(), 10);
    EXPECT_EQ(variables.amos1On, Variables{}.amos1On);
    EXPECT_EQ(program::state().buffUpdates(), 0);
    const auto* themeSwitch = program::inputs().switchTheme.target<theme::ThemeSwitch>();
    ASSERT_NE(themeSwitch, nullptr);
    EXPECT_EQ(themeSwitch->switcher, &theme::ThemeSwitcher::instance());
}

TEST(ProcessState, TheTestThatLeftTheProcessChangedFailsAndTheNextFindsItAsItWas) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_shuffle=0"),
         QStringLiteral("--gtest_filter=ProcessState.DISABLED_LeavesTheProcessChanged:"
                        "ProcessState.DISABLED_RunsAfterTheLeak")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String(
        "The test ProcessState.DISABLED_LeavesTheProcessChanged left the process changed")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("application-wide filter left installed")));
    EXPECT_TRUE(output.contains(QLatin1String("build member level: was 80, is 1")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("build dmgScale: was 10, is 3")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("variables.amos1On: was true, is false")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("build buffUpdates: was 0, is 1")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String(
        "build's theme switch: was the program's theme switcher, is another function")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(
        QLatin1String("[  FAILED  ] ProcessState.DISABLED_LeavesTheProcessChanged")))
        << output.toStdString();
    EXPECT_TRUE(
        output.contains(QLatin1String("[       OK ] ProcessState.DISABLED_RunsAfterTheLeak")))
        << output.toStdString();
}
