/*
 * Turns change notices into a zero-delay timer, with one flag to merge repeated requests and to
 * cancel.
 */
#include "app/widgets/rebuild_on_change.h"

#include <QTimer>

RebuildOnChange::RebuildOnChange(QObject* owner, GlobalState& state, std::function<void()> rebuild)
    : owner_(owner),
      state_(state),
      rebuild_(std::move(rebuild)),
      listener_(state_.addListener([this] { schedule(); })) {}

RebuildOnChange::~RebuildOnChange() {
    state_.removeListener(listener_);
}

void RebuildOnChange::schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, owner_, [this] {
        // Cancelled since: the owner rebuilt directly in between.
        if (!pending_) return;
        // Cleared before the call, so a change made during the rebuild can schedule another.
        pending_ = false;
        rebuild_();
    });
}
