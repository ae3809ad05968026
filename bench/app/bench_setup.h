// What every application benchmark sets up before building its widgets: in-memory preferences,
// English, the catalogs, and the program's style and font, with theme changes applied at once.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QPixmapCache>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "app/application.h"
#include "app/l10n/localization.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/preferences.h"
#include "app/platform/resource_asset_store.h"
#include "app/startup.h"
#include "app/startup_loads.h"
#include "app/theme/app_style.h"
#include "app/theme/theme_switcher.h"
#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"

// The value below which a share `q` (0 to 1) of `values` lies, interpolated between neighbours.
inline double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - double(below)) * (values[above] - values[below]);
}

// Prepares the program's services as start-up does, on `preferences`.
inline void setUpLikeTheProgram(const std::shared_ptr<MemoryPreferences>& preferences) {
    setPreferences(preferences);
    l10n::Localization::instance().init(*preferences, QLocale(QStringLiteral("en_US")));
    runStartupLoads();
    QApplication::setStyle(new AppStyle);
    QPixmapCache::setCacheLimit(kPixmapCacheKilobytes);
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    theme::ThemeSwitcher::instance().setAnimationDuration(0);
}

// The ids of the characters the drawer offers, in its order, the custom character last. The
// drawer loads every record it lists before its entry can be chosen; one that cannot be loaded
// is left out, as the drawer leaves its entry disabled.
inline std::vector<std::string> drawerCharacterIds() {
    CharacterMap characters = CharacterManager::getSortedCharacters();
    for (const std::string& id : side_panel::unloadedIds(characters)) {
        try {
            characters.insertOrAssign(id, CharacterManager::loadFromRemote(*characters.find(id)));
        } catch (const std::exception&) {
        }
    }
    std::vector<std::string> ids;
    for (const side_panel::CharacterEntry& entry :
         side_panel::characterEntries(characters, false, "en")) {
        if (entry.enabled) ids.push_back(entry.id);
    }
    ids.push_back("diy");
    return ids;
}

// Delivers everything posted, deferred deletions included, five rounds over, so that work one
// round posts is done by the next.
inline void settlePostedEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Runs the registered benchmarks on the packaged files in the program's own application, on
// the Qt platform `platform` (offscreen unless asked). `beforeExit` drops the benchmarks' widgets,
// which must go before the application does. When `ready`, asked once the application is up,
// answers false, nothing runs and the program ends successfully.
inline int runAppBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit,
                            const char* platform = "offscreen",
                            const std::function<bool()>& ready = {}) {
    qputenv("QT_QPA_PLATFORM", platform);
    Application app(argc, argv);
    if (ready && !ready()) return 0;
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit) beforeExit();
    return 0;
}
