// The check after each widget test: what it notices, what it gives back, and that it fails the
// test that leaked, in a run of the test program of its own.
#include "process_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmapCache>
#include <QProcess>
#include <QTest>
#include <functional>

#include "core/util/deferred.h"

#include "app/widgets/wheel_guard.h"
#include "shell_test_support.h"

namespace {

struct Change {
    const char* what;
    std::function<void()> make;
};

// One change of each kind a test could leave behind, and the words the check says it with.
const std::vector<Change>& changes() {
    static const std::vector<Change> all{
        {"palette", [] { QApplication::setPalette(QPalette(Qt::darkRed)); }},
        {"font",
         [] {
             QFont font = QApplication::font();
             font.setPointSize(font.pointSize() + 7);
             QApplication::setFont(font);
         }},
        {"style sheet", [] { qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }")); }},
        {"application name",
         [] { QCoreApplication::setApplicationName(QStringLiteral("somebody else")); }},
        {"application-wide filter left installed: QObject",
         [] { qApp->installEventFilter(new QObject(qApp)); }},
        {"pixmap cache limit",
         [] { QPixmapCache::setCacheLimit(QPixmapCache::cacheLimit() + 1024); }},
        {"task poster", [] { util::setTaskPoster([](util::Task task) { task(); }); }},
    };
    return all;
}

}  // namespace

TEST(ProcessState, EachChangeIsNamedAndGivenBack) {
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.what);
        const auto before = process_state::Snapshot::take();
        change.make();
        const QStringList found =
            process_state::differences(before, process_state::Snapshot::take());
        ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
        EXPECT_TRUE(found.front().startsWith(QLatin1String(change.what)))
            << found.front().toStdString();
        process_state::restore(before);
        EXPECT_EQ(process_state::differences(before, process_state::Snapshot::take()),
                  QStringList());
    }
}

TEST(ProcessState, AHelperThereBeforeAScopeStaysAfterIt) {
    const auto before = process_state::applicationFilters();
    installWheelGuardEverywhere();
    const auto withGuard = process_state::applicationFilters();
    ASSERT_EQ(withGuard.size(), before.size() + 1);
    {
        const shell_test::ScopedEverywhere again(installWheelGuardEverywhere,
                                                 removeWheelGuardEverywhere);
    }
    EXPECT_EQ(process_state::applicationFilters(), withGuard);
    removeWheelGuardEverywhere();
    {
        const shell_test::ScopedEverywhere scoped(installWheelGuardEverywhere,
                                                  removeWheelGuardEverywhere);
        EXPECT_EQ(process_state::applicationFilters().size(), before.size() + 1);
    }
    EXPECT_EQ(process_state::applicationFilters(), before);
}

// Run only by the test below, in a process of its own: it leaves a filter and a palette behind.
TEST(ProcessState, DISABLED_LeavesTheProcessChanged) {
    qApp->installEventFilter(new QObject(qApp));
    QApplication::setPalette(QPalette(Qt::darkGreen));
}

// Run only by the test below, after the one that leaks: it finds the process as it was.
TEST(ProcessState, DISABLED_RunsAfterTheLeak) {
    EXPECT_NE(QApplication::palette().color(QPalette::Window), QColor(Qt::darkGreen));
    EXPECT_EQ(process_state::applicationFilters(), std::vector<QObject*>());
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
    EXPECT_TRUE(output.contains(QLatin1String("left the process changed")));
    EXPECT_TRUE(output.contains(QLatin1String("application-wide filter left installed")));
    EXPECT_TRUE(output.contains(
        QLatin1String("[  FAILED  ] ProcessState.DISABLED_LeavesTheProcessChanged")))
        << output.toStdString();
    EXPECT_TRUE(
        output.contains(QLatin1String("[       OK ] ProcessState.DISABLED_RunsAfterTheLeak")))
        << output.toStdString();
}
