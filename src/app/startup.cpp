#include "app/startup.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPixmapCache>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/app_root.h"
#include "app/keyboard/keyboard.h"
#include "app/l10n/localization.h"
#include "app/pages/home_page.h"
#include "app/platform/app_settings.h"
#include "app/platform/cloud_core.h"
#include "app/platform/preferences.h"
#include "app/startup_loads.h"
#include "app/theme/app_style.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_wide_filter.h"
#include "app/widgets/drag_scrolling.h"
#include "app/widgets/popup_fit.h"
#include "app/widgets/wheel_guard.h"
#include "core/logging.h"

bool runStartup(const StartupSteps& steps, Platform platform) {
    auto endWith = [&steps](const QString& error) {
        logging::logger().error("start-up ended: " + error.toStdString());
        steps.showError(error);
        return false;
    };
    steps.prepareBinding();
    if (isMobile(platform)) {
        if (auto error = steps.initCloudSdk()) return endWith(*error);
    }
    if (auto error = steps.initLocalization()) return endWith(*error);
    QStringList failures;
    for (const auto* load : {&steps.loadCharacters, &steps.loadWeapons, &steps.loadBuffs}) {
        if (auto failure = (*load)()) failures << *failure;
    }
    steps.startRoot(failures);
    return true;
}

StartupSteps programStartupSteps(std::unique_ptr<QWidget>& window, QSize size, WindowFit fit) {
    StartupSteps steps;
    steps.prepareBinding = [] {
        QCoreApplication::setOrganizationName(QStringLiteral("suldane"));
        QCoreApplication::setApplicationName(QStringLiteral("suldane"));
        QApplication::setStyle(new AppStyle);
        // The style keeps pixmaps of what it draws under text keys that carry the palette's
        // serial number, and every palette set is a new one: each character switch, and each
        // step of a theme's glide. Qt 6.4's cache drops an old pixmap when it is full but keeps
        // its text key for ever, so with any room at all it grew by the keys of every palette
        // the program ever showed (14 MB over 1,000 switches and 40 MB over 1,000 drawer clicks
        // on a virtual X display). With no room an insertion is refused and its key let go at
        // once. The style draws the same pixels every time instead of copying them (about a
        // tenth of a millisecond more on an options panel tap; AppStyle keeps the sliders' tick
        // marks as they were), and packaged pictures are read from their files again where a
        // widget does not keep its own copy.
        QPixmapCache::setCacheLimit(kPixmapCacheKilobytes);
        installEventLoopTaskPoster();
        installDragScrollingEverywhere();
        installWheelGuardEverywhere();
        installPopupFitEverywhere();
        keyboard::installRules();
    };
    steps.initCloudSdk = []() -> std::optional<QString> {
        const Platform platform = currentPlatform();
        const auto options = cloudOptionsFor(appSettings(), platform);
        if (!options) {
            return QStringLiteral("The cloud SDK has no options for ") + platformName(platform);
        }
        return initializeCloudCore(*options);
    };
    steps.initLocalization = [] {
        return l10n::Localization::instance().init(preferences(), QLocale::system());
    };
    steps.loadCharacters = loadCharacterCatalog;
    steps.loadWeapons = loadWeaponCatalog;
    steps.loadBuffs = loadBuffRegistry;
    steps.startRoot = [&window, size, fit](const QStringList& failures) {
        auto root = std::make_unique<AppRoot>();
        root->resize(size);
        if (fit == WindowFit::screen) keepOnScreen(root.get(), size);
        root->show();
        if (!failures.isEmpty()) {
            // Shown once the window is up, so a data problem never looks like a blank start.
            QWidget* parent = root.get();
            QTimer::singleShot(0, parent, [parent, failures] {
                QMessageBox::warning(parent, parent->windowTitle(), startupProblemText(failures));
            });
        }
        window = std::move(root);
    };
    steps.showError = [&window, size, fit](const QString& error) {
        auto view = std::make_unique<StartupErrorView>(error);
        view->resize(size);
        if (fit == WindowFit::screen) keepOnScreen(view.get(), size);
        view->show();
        window = std::move(view);
    };
    return steps;
}

QRect fittedGeometry(QSize asked, QSize least, const QRect& inside, const QMargins& frame,
                     const QRect& room) {
    const QSize size = asked.boundedTo(room.size().shrunkBy(frame)).expandedTo(least);
    QRect outer = QRect(inside.topLeft(), size).marginsAdded(frame);
    // The right and bottom edges first, so that a window larger than the room keeps its title bar
    // and its left edge in it.
    outer.moveLeft(std::max(room.left(), std::min(outer.left(), room.right() - outer.width() + 1)));
    outer.moveTop(std::max(room.top(), std::min(outer.top(), room.bottom() - outer.height() + 1)));
    return outer.marginsRemoved(frame);
}

std::optional<QMargins> knownFrame(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle()) {
        if (const QMargins told = handle->frameMargins(); !told.isNull()) return told;
    }
    // Platforms that draw no frame, or tell theirs at once.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return QMargins();
    }
    return std::nullopt;
}

QMargins estimatedFrame(const QWidget* window) {
    // A window system that does not scale its frame at a scale above 1 draws it smaller than
    // this; the window grows back once the real frame is known.
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, title + border, border, border};
}

namespace {

// Fits a window on its screen with the frame estimated, and again once the window system has told
// the real frame: X11 tells it only after the window manager has put it around the shown window,
// and sends no event of its own then, so the frame is looked for on every move and resize and,
// for a few seconds after showing, every tenth of a second.
class ScreenFit : public QObject {
  public:
    ScreenFit(QWidget* window, QSize asked, ScreenFitSeams seams)
        : QObject(window), window_(window), asked_(asked), seams_(std::move(seams)) {
        window->installEventFilter(this);
        poll_.setInterval(kPollMs);
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (shown_.elapsed() > kPollForMs) poll_.stop();
            check();
        });
        fit(seams_.frame(window_));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::Show:
                shown_.start();
                poll_.start();
                check();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                check();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    static constexpr int kPollMs = 100;
    static constexpr int kPollForMs = 5000;

    void check() {
        if (!window_->isVisible()) return;
        // A maximized or full-screen window is the window system's to place.
        if (window_->windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            return;
        }
        const std::optional<QMargins> frame = seams_.frame(window_);
        if (!frame) return;
        // Once, also where the frame is as thought: the window system may have placed the window
        // where it hangs off the screen.
        window_->removeEventFilter(this);
        poll_.stop();
        deleteLater();
        fit(frame);
        // From now on the window's size and place are the player's.
    }

    void fit(const std::optional<QMargins>& frame) {
        const QMargins around = frame.value_or(estimatedFrame(window_));
        const QScreen* screen = window_->screen();
        const QRect room = seams_.room ? seams_.room(window_)
                           : screen    ? screen->availableGeometry()
                                       : QRect();
        if (room.isEmpty()) return;
        const QRect inside =
            fittedGeometry(asked_, window_->minimumSize(), window_->geometry(), around, room);
        if (inside.size() != window_->size()) window_->resize(inside.size());
        // Before it is shown, a window given no place of its own is the window system's to place.
        const bool placed = window_->isVisible() || window_->testAttribute(Qt::WA_Moved);
        // A window's position is that of its frame.
        if (placed && inside.topLeft() != window_->geometry().topLeft()) {
            window_->move(inside.topLeft() - QPoint(around.left(), around.top()));
        }
    }

    QWidget* window_;
    QSize asked_;
    ScreenFitSeams seams_;
    QTimer poll_;
    QElapsedTimer shown_;
};

}  // namespace

void keepOnScreen(QWidget* window, QSize asked, ScreenFitSeams seams) {
    new ScreenFit(window, asked, std::move(seams));
}

std::unique_ptr<QWidget> startApplication(QSize size, WindowFit fit) {
    std::unique_ptr<QWidget> window;
    runStartup(programStartupSteps(window, size, fit), currentPlatform());
    // Started here rather than by the steps so that tests of the steps send no requests.
    if (auto* root = qobject_cast<AppRoot*>(window.get())) root->homePage()->start();
    return window;
}

namespace {

// Watches paint events program-wide: a window covered by opaque children gets none itself, so
// the first paint of any widget inside it counts.
class FirstPaintWatcher : public QObject {
  public:
    FirstPaintWatcher(QWidget* widget, std::function<void()> then)
        : QObject(widget), widget_(widget), then_(std::move(then)) {
        AppWideFilters::install(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !then_ || !watched->isWidgetType()) return false;
        auto* painted = static_cast<QWidget*>(watched);
        if (painted != widget_ && !widget_->isAncestorOf(painted)) return false;
        AppWideFilters::remove(this);
        QTimer::singleShot(0, widget_, std::exchange(then_, {}));
        deleteLater();
        return false;
    }

  private:
    QWidget* widget_;
    std::function<void()> then_;
};

}  // namespace

void whenFirstPainted(QWidget* widget, std::function<void()> then) {
    new FirstPaintWatcher(widget, std::move(then));
}

namespace {

// Whether an animation among `owner`'s descendants is running toward an end.
bool animating(const QObject* owner) {
    for (const QAbstractAnimation* animation : owner->findChildren<QAbstractAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void whenAnimationsEnd(QWidget* window, std::function<void()> then, int longest) {
    // Work a frame defers starts its bars a few turns later, so one quiet look is not enough:
    // the window must stay still over several looks in a row.
    constexpr int kLookMs = 25;
    constexpr int kQuietLooks = 6;
    auto* timer = new QTimer(window);
    timer->setInterval(kLookMs);
    QElapsedTimer started;
    started.start();
    auto quietLooks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, window,
                     [window, timer, started, quietLooks, longest, then = std::move(then)] {
                         const bool moving =
                             animating(window) || animating(&theme::ThemeSwitcher::instance());
                         *quietLooks = moving ? 0 : *quietLooks + 1;
                         if (*quietLooks < kQuietLooks && started.elapsed() < longest) return;
                         timer->stop();
                         timer->deleteLater();
                         then();
                     });
    timer->start();
}
