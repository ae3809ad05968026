#include "app/widgets/deferred_work.h"

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Deferred {
    QPointer<QObject> owner;
    std::function<void()> work;
    bool done = false;
};

std::vector<std::shared_ptr<Deferred>>& waiting() {
    static std::vector<std::shared_ptr<Deferred>> list;
    return list;
}

// Runs `deferred` unless it has run or its owner is gone.
bool run(Deferred& deferred) {
    if (deferred.done || !deferred.owner) return false;
    deferred.done = true;
    // Moved out first: the work may destroy what holds it.
    const std::function<void()> work = std::move(deferred.work);
    work();
    return true;
}

}  // namespace

void deferWork(QObject* owner, std::function<void()> work) {
    auto& list = waiting();
    // An owner gone takes its queued call with it, which would have taken its entry out.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::shared_ptr<Deferred>& each) { return !each->owner; }),
               list.end());
    auto deferred = std::make_shared<Deferred>(Deferred{owner, std::move(work)});
    list.push_back(deferred);
    QMetaObject::invokeMethod(
        owner,
        [deferred] {
            auto& list = waiting();
            list.erase(std::remove(list.begin(), list.end(), deferred), list.end());
            run(*deferred);
        },
        Qt::QueuedConnection);
}

bool runDeferredWorkNow() {
    bool ran = false;
    const std::vector<std::shared_ptr<Deferred>> batch = std::exchange(waiting(), {});
    for (const std::shared_ptr<Deferred>& deferred : batch) ran = run(*deferred) || ran;
    return ran;
}
