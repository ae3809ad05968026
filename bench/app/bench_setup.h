// What every application benchmark sets up before building its widgets: in-memory preferences,
// English, the catalogs, and the program's style and font, with theme changes applied at once.
#pragma once

#include <QApplication>
#include <QLocale>
#include <memory>

#include "app_root.h"
#include "l10n/localization.h"
#include "platform/memory_preferences.h"
#include "platform/preferences.h"
#include "startup_loads.h"
#include "theme/theme_switcher.h"

// Prepares the program's services as start-up does, on `preferences`.
inline void setUpLikeTheProgram(const std::shared_ptr<MemoryPreferences>& preferences) {
    setPreferences(preferences);
    l10n::Localization::instance().init(*preferences, QLocale(QStringLiteral("en_US")));
    runStartupLoads();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    theme::ThemeSwitcher::instance().setAnimationDuration(0);
}
