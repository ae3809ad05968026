// Waiting for the application to come to rest: everything posted delivered, with nothing new
// posted in return.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

#include "app/widgets/app_wide_filter.h"

namespace event_rest {

// Counts the events the application delivers while it lives.
class DeliveryCounter : public QObject {
  public:
    DeliveryCounter() { AppWideFilters::install(this); }
    ~DeliveryCounter() override { AppWideFilters::remove(this); }

    long long delivered = 0;

  protected:
    bool eventFilter(QObject*, QEvent*) override {
        ++delivered;
        return false;
    }
};

// Delivers the posted events (layouts, queued calls, repaints, deferred deletions) round by round
// until a round delivers none, and tells whether that happened within `rounds` rounds. Widgets
// whose layouts keep asking each other for another pass never come to rest. Timers and
// animations are not advanced.
inline bool comesToRest(int rounds = 400) {
    DeliveryCounter counter;
    for (int round = 0; round < rounds; ++round) {
        const long long before = counter.delivered;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (counter.delivered == before) return true;
    }
    return false;
}

}  // namespace event_rest
