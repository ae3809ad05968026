// A hook for work that must not run inside the caller: the weapon catalog's background reads.
// Core code only posts; whoever owns the event loop decides when posted tasks run.
#pragma once

#include <functional>

namespace util {

using Task = std::function<void()>;
using TaskPoster = std::function<void(Task)>;

// Hands `task` to the installed poster; without one the task runs before postTask returns.
void postTask(Task task);

// Installs the poster every posted task goes through and returns the previous one; an empty
// poster restores running tasks at once.
TaskPoster setTaskPoster(TaskPoster poster);

}  // namespace util
