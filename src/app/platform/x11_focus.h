// Where the X server's input focus is, as this program reads it: on a window of another program,
// or on none of another's (one of this program's windows, a child of one, the window manager's
// frame around one, or no window at all).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace x11_focus {

// An X window's id.
using WindowId = std::uint32_t;

// The focus the X server reports when it names no window: the keys go nowhere, or to whatever
// window is under the pointer.
constexpr WindowId kNone = 0;
constexpr WindowId kPointerRoot = 1;

// What the server's focus says of this program's keyboard.
enum class Holder {
    // The focus is on a window of another program: the keyboard is there.
    anotherProgram,
    // The focus names no window of another program; what the toolkit says of the keyboard holds.
    notAnotherProgram,
    // The server could not be asked (an X error): nothing can be said.
    unknown,
};

// A window's parent, `kNone` for the root window (which has none), nothing when the server
// answered with an error.
using ParentOf = std::function<std::optional<WindowId>(WindowId)>;

// Who the focus on `focus` belongs to, `ours` being this program's windows. The focus is ours
// when it is on one of them, inside one of them (a child window) or around one of them (the
// window manager's frame, which holds the window it decorates); the root window, like None and
// PointerRoot, names no program.
Holder holderOf(WindowId focus, const std::vector<WindowId>& ours, const ParentOf& parentOf);

// Asks the X server where its input focus is now and reads it as holderOf does, with every
// window of this program. Off the xcb platform there is no server to ask, and what the toolkit
// says holds: notAnotherProgram.
Holder holderNow();

}  // namespace x11_focus
