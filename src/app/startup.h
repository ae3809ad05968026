// Start-up: the steps from an empty process to the application root, each finished before the
// next begins.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/platform/platform.h"

// One function per step; tests replace them to watch the order. A step that returns an error
// text ends start-up there.
struct StartupSteps {
    // Application-wide set-up before anything is shown: names, style, drag-scrolling.
    std::function<void()> prepareBinding;
    // Runs only on Android and iOS.
    std::function<std::optional<QString>()> initCloudSdk;
    std::function<std::optional<QString>()> initLocalization;
    // The three loads report what failed but never end start-up: the root comes up and says
    // what is missing.
    std::function<std::optional<QString>()> loadCharacters;
    std::function<std::optional<QString>()> loadWeapons;
    std::function<std::optional<QString>()> loadBuffs;
    // Opens the application root; `failures` has one line per load that failed.
    std::function<void(const QStringList& failures)> startRoot;
    // Shows `error` in place of the application when start-up ended early.
    std::function<void(const QString& error)> showError;
};

// Runs the steps in order: binding, the cloud SDK on the mobile platforms only, localization,
// characters, weapons, buffs, then the root. Returns false when start-up ended early (and the
// error was shown).
bool runStartup(const StartupSteps& steps, Platform platform);

// How the first window takes its size: fitted into the screen's available area, or exactly as
// asked (a picture of the window at a given size, on a screen of any size).
enum class WindowFit { screen, exact };

// Where a window's inside stands so that the window, `frame` included, lies in `room`: as large as
// `asked` where the room allows (never below `least`), and moved no further than it must be from
// where its inside is now (`inside`). Where even the least size is too large, the window keeps its
// top left corner in the room.
QRect fittedGeometry(QSize asked, QSize least, const QRect& inside, const QMargins& frame,
                     const QRect& room);

// The frame the window system has put around `window`, once it has told it: none on a platform
// that draws no frames, and nothing yet while one that draws them has not told it (X11 tells it
// only a while after the window is shown).
std::optional<QMargins> knownFrame(const QWidget* window);
// A title bar and thin borders, as most window systems draw them around a window.
QMargins estimatedFrame(const QWidget* window);

// What fitting a window on screen asks: the frame around it and the room its screen leaves.
struct ScreenFitSeams {
    std::function<std::optional<QMargins>(const QWidget*)> frame = knownFrame;
    std::function<QRect(const QWidget*)> room;  // empty: the available area of its screen
};

// Keeps `window`, frame included, in the available area of its screen: fits it now at `asked`
// inside or less with the frame estimated where it is not known yet, and again once the window
// system has told the real one.
void keepOnScreen(QWidget* window, QSize asked, ScreenFitSeams seams = {});

// The program's steps. The root or the error view they open is stored in `window`, shown at
// `size` (made to fit the screen unless `fit` says exact).
StartupSteps programStartupSteps(std::unique_ptr<QWidget>& window, QSize size,
                                 WindowFit fit = WindowFit::screen);

// The pixmap cache limit the program sets at start: none, so that Qt's shared pixmap cache keeps
// nothing (see the start-up binding step).
inline constexpr int kPixmapCacheKilobytes = 0;

// Everything the program does before its event loop: runs the program's steps and returns the
// window they opened (the application root, or the error view).
std::unique_ptr<QWidget> startApplication(QSize size = {1280, 800},
                                          WindowFit fit = WindowFit::screen);

// Runs `then` once, on the event loop turn after `widget` was first painted.
void whenFirstPainted(QWidget* widget, std::function<void()> then);

// Runs `then` once no animation inside `window` nor the theme's glide has run for a while (bars
// gliding to their widths, a theme blending to its colours), or after `longest` ms at the latest.
// Animations that repeat for ever are not waited for.
void whenAnimationsEnd(QWidget* window, std::function<void()> then, int longest = 10000);
