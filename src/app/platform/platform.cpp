/*
 * Answers which platform to act as: a stored override wins, otherwise the one chosen by the
 * preprocessor at build time.
 */
#include "app/platform/platform.h"

#include <QtGlobal>

namespace {

// Built on the first call, so it is ready even during another file's static initialisation.
std::optional<Platform>& overridden() {
    static std::optional<Platform> platform;
    return platform;
}

constexpr Platform builtFor() {
#if defined(Q_OS_ANDROID)
    return Platform::android;
#elif defined(Q_OS_IOS)
    return Platform::ios;
#elif defined(Q_OS_MACOS)
    return Platform::macos;
#elif defined(Q_OS_WIN)
    return Platform::windows;
#else
    // Any other system, such as FreeBSD, is treated as Linux.
    return Platform::linux;
#endif
}

}  // namespace

Platform currentPlatform() {
    return overridden().value_or(builtFor());
}

std::optional<Platform> setPlatformForTests(std::optional<Platform> platform) {
    // Passing the returned value back undoes the call; an empty one brings back the built-in
    // platform.
    return std::exchange(overridden(), platform);
}

QString platformName(Platform platform) {
    switch (platform) {
        case Platform::windows:
            return QStringLiteral("windows");
        case Platform::linux:
            return QStringLiteral("linux");
        case Platform::macos:
            return QStringLiteral("macos");
        case Platform::android:
            return QStringLiteral("android");
        case Platform::ios:
            return QStringLiteral("ios");
    }
    return QStringLiteral("unknown");
}

bool isMobile(Platform platform) {
    return platform == Platform::android || platform == Platform::ios;
}
