// Start-up: the steps from an empty process to the application root, each finished before the
// next begins.
#pragma once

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

// Shrinks `window`, frame included, to the available area of its screen where it is larger, and
// moves it into that area.
void fitOnScreen(QWidget* window);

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
