// The store's in-app review prompt. The desktop build has none: it is never available.
#pragma once

#include <memory>

class InAppReview {
  public:
    virtual ~InAppReview() = default;
    // Whether a review request can be made now.
    virtual bool isAvailable() const = 0;
    // Asks the platform to show its review prompt; returns once the request was handed over.
    virtual void requestReview() = 0;
};

class DesktopInAppReview : public InAppReview {
  public:
    bool isAvailable() const override { return false; }
    // Nothing to ask on the desktop; logged, since callers are meant to check first.
    void requestReview() override;
};

// The program's review service; the desktop one on first use.
InAppReview& inAppReview();
// Replaces the program's review service (tests); returns the previous one.
std::shared_ptr<InAppReview> setInAppReview(std::shared_ptr<InAppReview> replacement);
