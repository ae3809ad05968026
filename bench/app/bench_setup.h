// What every application benchmark sets up before building its widgets: in-memory preferences,
// English, the catalogs, and the program's style and font, with theme changes applied at once.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <functional>
#include <memory>

#include "app/app_root.h"
#include "app/l10n/localization.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/preferences.h"
#include "app/platform/resource_asset_store.h"
#include "app/startup_loads.h"
#include "app/theme/theme_switcher.h"

// Prepares the program's services as start-up does, on `preferences`.
inline void setUpLikeTheProgram(const std::shared_ptr<MemoryPreferences>& preferences) {
    setPreferences(preferences);
    l10n::Localization::instance().init(*preferences, QLocale(QStringLiteral("en_US")));
    runStartupLoads();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    theme::ThemeSwitcher::instance().setAnimationDuration(0);
}

// Runs the registered benchmarks offscreen on the packaged files. `beforeExit` drops the
// benchmarks' widgets, which must go before the application does.
inline int runAppBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit) beforeExit();
    return 0;
}
