// Permission cases of the platform tests: where the suite runs as root, which may read and
// write any file, a test runs its cases again as an unprivileged user in a child process.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

// Set in the child that runs a permission case as an unprivileged user.
inline constexpr char kUnprivilegedChild[] = "SULDANE_TEST_UNPRIVILEGED";

// Whether the running test may try its permission cases in this process. The superuser may read
// and write any file, so where the suite runs as root the test runs again in a child process
// that becomes `nobody` first (taking `dir` along), and its result is checked here instead;
// `whileChildRuns` is called now and then until the child has answered.
inline bool permissionsHoldHere(const QTemporaryDir& dir,
                                const std::function<void()>& whileChildRuns = {}) {
    if (::geteuid() != 0) return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        ADD_FAILURE() << "no user \"nobody\" to run the permission cases as";
        return false;
    }
    if (qEnvironmentVariableIsSet(kUnprivilegedChild)) {
        const QByteArray folder = QFile::encodeName(dir.path());
        const bool dropped = ::chown(folder.constData(), nobody->pw_uid, nobody->pw_gid) == 0 &&
                             ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                             ::setuid(nobody->pw_uid) == 0;
        EXPECT_TRUE(dropped) << "could not become nobody";
        return dropped && ::geteuid() != 0;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kUnprivilegedChild), QStringLiteral("1"));
    // Where the unprivileged user may make its folders.
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()),
                          QString::fromLatin1(test->name()))});
    const QDeadlineTimer deadline(120000);
    while (child.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (whileChildRuns) whileChildRuns();
        child.waitForFinished(100);
    }
    const bool ended = child.state() == QProcess::NotRunning;
    const QByteArray output = child.readAll();
    EXPECT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[       OK ]")) << output.toStdString();
    return false;
}
