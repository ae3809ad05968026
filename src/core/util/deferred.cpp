#include "core/util/deferred.h"

#include <utility>

namespace util {

namespace {
TaskPoster& installedPoster() {
    static TaskPoster poster;
    return poster;
}
}  // namespace

void postTask(Task task) {
    if (!task) return;
    // A copy, so a task that installs another poster cannot destroy the one running it.
    const TaskPoster poster = installedPoster();
    if (poster) {
        poster(std::move(task));
    } else {
        task();
    }
}

TaskPoster setTaskPoster(TaskPoster poster) {
    std::swap(installedPoster(), poster);
    return poster;
}

}  // namespace util
