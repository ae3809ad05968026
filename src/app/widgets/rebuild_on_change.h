// Keeps a panel subscribed to the build and coalesces its rebuilds: however many changes arrive
// in one turn of the event loop (a slider drag, a record applied setter by setter), the panel
// rebuilds once on the next turn.
#pragma once

#include <QObject>
#include <functional>

#include "core/state/global_state.h"

class RebuildOnChange {
  public:
    // Subscribes to `state`; `rebuild` runs on the next turn after a change while `owner` lives.
    RebuildOnChange(QObject* owner, GlobalState& state, std::function<void()> rebuild);
    // Unsubscribes; the build outlives every panel, so only this listener goes.
    ~RebuildOnChange();
    RebuildOnChange(const RebuildOnChange&) = delete;
    RebuildOnChange& operator=(const RebuildOnChange&) = delete;

    // Asks for one rebuild on the next turn; further asks before it runs change nothing.
    void schedule();
    // Whether a rebuild waits for the next turn.
    bool pending() const { return pending_; }
    // Drops the waiting rebuild, if any: a rebuild the owner ran directly already shows the
    // changes it was asked for.
    void cancel() { pending_ = false; }

  private:
    QObject* owner_;
    GlobalState& state_;
    std::function<void()> rebuild_;
    ChangeNotifier::ListenerId listener_;
    bool pending_ = false;
};
