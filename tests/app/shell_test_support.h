// Helpers shared by the tests of the application shell.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QPointer>
#include <QRect>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/l10n/localization.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/preferences.h"
#include "app/startup_loads.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_wide_filter.h"
#include "core/characters/character_manager.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "event_rest.h"
#include "process_state.h"

namespace shell_test {

// Gives the application's look (its style, palette, font and style sheets) back as it goes, as
// the check after each test would: a test whose widgets theme the application (the program's
// windows do, and its theme and language switches) holds one.
class RestoreLook {
  public:
    RestoreLook() = default;
    ~RestoreLook() { look_.restore(); }
    RestoreLook(const RestoreLook&) = delete;
    RestoreLook& operator=(const RestoreLook&) = delete;

  private:
    process_state::Look look_ = process_state::Look::take();
};

// Gives the unreleased-content mode back as it goes, as it was when this was made: a paste of the
// hidden mode's code or the grid's gesture switches it on for the whole program, and a failed
// assertion must not leave it on for the tests after.
class GiveBackUnreleasedMode {
  public:
    GiveBackUnreleasedMode() = default;
    ~GiveBackUnreleasedMode() { variables.spoilermode = was_; }
    GiveBackUnreleasedMode(const GiveBackUnreleasedMode&) = delete;
    GiveBackUnreleasedMode& operator=(const GiveBackUnreleasedMode&) = delete;

  private:
    bool was_ = variables.spoilermode;
};

// Makes theme switches take effect at once while it lives, instead of blending over time.
struct InstantThemeSwitches {
    int milliseconds = theme::ThemeSwitcher::instance().animationDuration();
    InstantThemeSwitches() { theme::ThemeSwitcher::instance().setAnimationDuration(0); }
    ~InstantThemeSwitches() { theme::ThemeSwitcher::instance().setAnimationDuration(milliseconds); }
};

// One of the program's application-wide helpers (wheel guard, drag scrolling, drop-down fit,
// focus rings), there for as long as this lives. Only a helper this installed is removed after:
// one that was there already stays for whoever installed it.
class ScopedEverywhere {
  public:
    ScopedEverywhere(void (*install)(), void (*remove)()) {
        const std::vector<QObject*> before = AppWideFilters::installed();
        install();
        if (AppWideFilters::installed() != before) remove_ = remove;
    }
    ~ScopedEverywhere() {
        if (remove_) remove_();
    }
    ScopedEverywhere(const ScopedEverywhere&) = delete;
    ScopedEverywhere& operator=(const ScopedEverywhere&) = delete;

  private:
    void (*remove_)() = nullptr;
};

// Runs the posted events (layouts, queued calls, deferred deletions) until none are left.
inline void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Where every widget of a window stands, in the order of the window's children.
struct Placement {
    struct Place {
        QPointer<QWidget> widget;
        QRect geometry;
        bool visible;
        bool operator==(const Place&) const = default;
    };
    std::vector<Place> places;
    bool operator==(const Placement&) const = default;

    static Placement of(QWidget& window) {
        Placement placement;
        const QList<QWidget*> all = window.findChildren<QWidget*>();
        placement.places.reserve(std::size_t(all.size()) + 1);
        placement.places.push_back({&window, window.geometry(), window.isVisible()});
        for (QWidget* widget : all) {
            placement.places.push_back({widget, widget->geometry(), widget->isVisible()});
        }
        return placement;
    }
};

// Whether an animation of `window` or of the theme switcher (a theme blending in, which
// restyles the window when it ends) is running.
inline bool animating(const QWidget& window) {
    const auto running = [](const QObject& owner) {
        for (const QAbstractAnimation* animation : owner.findChildren<QAbstractAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running) return true;
        }
        return false;
    };
    return running(window) || running(theme::ThemeSwitcher::instance());
}

// Runs the event loop until `window`'s layout has come to rest: round after round it delivers
// what is due (timers and animations too) and then the posted events until none are left, and it
// stops once `quietRounds` rounds in a row left every widget of the window where it stood, with
// no animation running. True if that happened before `deadline`; a layout that keeps moving, or
// an animation that never ends, gives false. A window comes to rest within a second even on a
// busy machine, so the deadline is a few seconds: a check that never rests fails fast.
inline bool settleLayout(QWidget& window, int quietRounds = 3,
                         std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
    const QDeadlineTimer until(deadline);
    std::optional<Placement> last;
    int quiet = 0;
    while (!until.hasExpired()) {
        QCoreApplication::processEvents();
        const bool drained = event_rest::comesToRest();
        const bool moving = animating(window);
        Placement now = Placement::of(window);
        quiet = drained && !moving && last && now == *last ? quiet + 1 : 0;
        if (quiet >= quietRounds) return true;
        last = std::move(now);
        // An animation advances on a timer: give it the time to come round.
        if (moving) QThread::msleep(2);
    }
    return false;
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
