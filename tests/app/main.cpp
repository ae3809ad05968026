// Widget tests run under an offscreen QApplication with the packaged files installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "app/application.h"
#include "app/platform/resource_asset_store.h"
#include "shell_test_support.h"

namespace {

// The look of the application (palette, style sheets, font) as each test found it, put back
// after it: a program window sets its own, and the next test finds the application as it was.
class LookKeeper : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { look_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { look_.reset(); }

    std::optional<shell_test::RestoreLook> look_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Keep every default store (preferences, settings, downloads) away from the user's folders.
    QStandardPaths::setTestModeEnabled(true);
    Application app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LookKeeper);
    return RUN_ALL_TESTS();
}
