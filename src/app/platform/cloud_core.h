// The cloud SDK core. Start-up initialises it on Android and iOS only; the desktop build has no
// cloud SDK, so its core accepts the call and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "app/platform/app_settings.h"

class CloudCore {
  public:
    virtual ~CloudCore() = default;
    // Makes the SDK ready with the platform's options: nothing when ready, else why it failed.
    virtual std::optional<QString> initialize(const CloudOptions& options) = 0;
};

class DesktopCloudCore : public CloudCore {
  public:
    std::optional<QString> initialize(const CloudOptions& options) override;
};

// Initialises the program's cloud core: nothing when ready, else why it failed.
std::optional<QString> initializeCloudCore(const CloudOptions& options);

// The program's cloud core; the desktop one on first use.
CloudCore& cloudCore();
// Replaces the program's cloud core (tests); returns the previous one.
std::shared_ptr<CloudCore> setCloudCore(std::shared_ptr<CloudCore> replacement);
