// Widget tests run under an offscreen QApplication with the packaged files installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "app/application.h"
#include "app/keyboard/focus_ring.h"
#include "app/keyboard/keyboard.h"
#include "app/platform/resource_asset_store.h"
#include "process_state.h"

namespace {

// Fails a test that leaves the process otherwise than it found it (its look, names,
// application-wide filters and helpers, a held button, the program's whole build: its record,
// scales, buffs and buff changes counted, variables, text fields, theme switch and buff
// registry), naming the test and what differs, and then puts back what it can, so that the
// tests after it run as they would alone.
class StateGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        // Each test meets the keyboard as a program just started does, whatever keys the test
        // before it pressed.
        focus_ring::forgetKeyboard();
        before_ = process_state::Snapshot::take();
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        // Windows and helpers the test let go with deleteLater are gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList left =
            process_state::differences(*before_, process_state::Snapshot::take());
        if (!left.isEmpty()) {
            ADD_FAILURE() << "The test " << test.test_suite_name() << '.' << test.name()
                          << " left the process changed:\n  "
                          << left.join(QStringLiteral("\n  ")).toStdString();
            process_state::restore(*before_);
        }
        before_.reset();
    }

    std::optional<process_state::Snapshot> before_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Keep every default store (preferences, settings, downloads) away from the user's folders,
    // and away from those of the test processes running beside this one: a home of its own.
    const QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "app_tests: no temporary folder for a home: %s\n",
                     qPrintable(home.errorString()));
        return 2;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        qunsetenv(variable);
    }
    QStandardPaths::setTestModeEnabled(true);
    Application app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    // Every widget test runs under the keyboard rules the program's start puts in place.
    keyboard::installRules();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StateGuard);
    return RUN_ALL_TESTS();
}
