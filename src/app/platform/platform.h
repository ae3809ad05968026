// Which operating system the program runs on. Tests pretend to be another one so that the
// mobile-only branches (cloud start-up, deep links, widget channel, share sheet) run here too.
#pragma once

#include <QString>
#include <optional>

enum class Platform { windows, linux, macos, android, ios };

// The platform the program runs on, or the one a test set.
Platform currentPlatform();

// Makes currentPlatform() answer the given platform; nothing restores the real one. Returns the
// override that was in place before.
std::optional<Platform> setPlatformForTests(std::optional<Platform> platform);

// The operating system's name in lower case, as the user-agent and counter names spell it:
// "windows", "linux", "macos", "android", "ios".
QString platformName(Platform platform);

// True on Android and iOS, the platforms with the mobile services.
bool isMobile(Platform platform);

// Sets the platform for the lifetime of the object and then puts back what was there before.
class PlatformOverride {
  public:
    explicit PlatformOverride(Platform platform) : previous_(setPlatformForTests(platform)) {}
    ~PlatformOverride() { setPlatformForTests(previous_); }
    PlatformOverride(const PlatformOverride&) = delete;
    PlatformOverride& operator=(const PlatformOverride&) = delete;

  private:
    std::optional<Platform> previous_;
};
