// Widget tests run under an offscreen QApplication with the packaged files installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "app/application.h"
#include "app/platform/resource_asset_store.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Keep every default store (preferences, settings, downloads) away from the user's folders.
    QStandardPaths::setTestModeEnabled(true);
    Application app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
