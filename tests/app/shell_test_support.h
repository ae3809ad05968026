// Helpers shared by the tests of the application shell.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QWheelEvent>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/l10n/localization.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/preferences.h"
#include "app/startup_loads.h"
#include "app/theme/theme_switcher.h"
#include "app/theme/themed_sheets.h"
#include "core/characters/character_manager.h"
#include "core/util/asset_store.h"

namespace shell_test {

// Puts the application's palette, style sheets and font back after a test switches themes or
// languages. A theme blend still under way is stopped first: finishing in a later test, it would
// restyle that test's widgets.
struct RestoreLook {
    QPalette palette = QApplication::palette();
    QString sheet = qApp->styleSheet();
    QFont font = QApplication::font();
    std::optional<ColorTheme> sheets = theme::ThemedSheets::instance().theme();
    ~RestoreLook() {
        for (auto* blend : theme::ThemeSwitcher::instance().findChildren<QAbstractAnimation*>()) {
            blend->stop();
        }
        QApplication::setPalette(palette);
        qApp->setStyleSheet(sheet);
        QApplication::setFont(font);
        if (sheets) {
            theme::ThemedSheets::instance().apply(*sheets);
        } else {
            theme::ThemedSheets::instance().stop();
        }
    }
};

// Makes theme switches take effect at once while it lives, instead of blending over time.
struct InstantThemeSwitches {
    int milliseconds = theme::ThemeSwitcher::instance().animationDuration();
    InstantThemeSwitches() { theme::ThemeSwitcher::instance().setAnimationDuration(0); }
    ~InstantThemeSwitches() { theme::ThemeSwitcher::instance().setAnimationDuration(milliseconds); }
};

// Runs the posted events (layouts, queued calls, deferred deletions) until none are left.
inline void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A wheel turn at `at` in `widget` as the event loop delivers one from the window system: to the
// widget under the pointer, then to its parents until one handles and accepts it.
inline void turnWheelAt(QWidget* widget, QPoint at, QPoint angle,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = widget->window();
    const QPoint global = widget->mapToGlobal(at);
    QWidget* under = window->childAt(window->mapFromGlobal(global));
    ASSERT_NE(under, nullptr);
    for (QWidget* w = under; w; w = w->parentWidget()) {
        QWheelEvent wheel(QPointF(w->mapFromGlobal(global)), QPointF(global), QPoint(), angle,
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        wheel.setAccepted(true);
        if (QApplication::sendEvent(w, &wheel) && wheel.isAccepted()) break;
        if (w->isWindow()) break;
    }
    settle();
}

// Fills the catalogs from the packaged data unless a test left them filled.
inline void ensureCatalogs() {
    if (CharacterManager::getCharacters().empty()) runStartupLoads();
}

// Installs an asset store for the test's lifetime.
class ScopedAssetStore {
  public:
    explicit ScopedAssetStore(std::shared_ptr<util::AssetStore> store)
        : previous_(util::setAssetStore(std::move(store))) {}
    ~ScopedAssetStore() { util::setAssetStore(previous_); }

  private:
    std::shared_ptr<util::AssetStore> previous_;
};

// In-memory preferences as the program's preferences, for the test's lifetime.
class ScopedPreferences {
  public:
    ScopedPreferences()
        : store(std::make_shared<MemoryPreferences>()), previous_(setPreferences(store)) {}
    ~ScopedPreferences() {
        // The program's theme switcher may have been pointed at this store by a root built in
        // the test; it must not write into it once it is gone.
        theme::ThemeSwitcher::instance().forgetPreferences();
        setPreferences(previous_);
    }

    std::shared_ptr<MemoryPreferences> store;

  private:
    std::shared_ptr<Preferences> previous_;
};

// The localization service started on the packaged files as on a device with `deviceLocale`;
// forgotten again at the end of the test.
class ScopedLanguage {
  public:
    explicit ScopedLanguage(const char* deviceLocale = "en_US") {
        l10n::Localization::instance().init(*prefs.store,
                                            QLocale(QString::fromLatin1(deviceLocale)));
    }
    ~ScopedLanguage() { l10n::Localization::instance().resetForTests(); }

    ScopedPreferences prefs;
};

}  // namespace shell_test
