// Where the X server's input focus is, as this program reads it: on a window of another program,
// or on none of another's (one of this program's windows, a child of one, the window manager's
// frame around one, or no window at all).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct xcb_connection_t;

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

// The parents of `windows`, in their order: `kNone` for the root window (which has none),
// nothing for a window the server answered with an error. The server is asked about all of them
// at once, and waited for once.
using ParentsOf =
    std::function<std::vector<std::optional<WindowId>>(const std::vector<WindowId>& windows)>;

// Who the focus on `focus` belongs to, `ours` being this program's windows. The focus is ours
// when it is on one of them, inside one of them (a child window) or around one of them (the
// window manager's frame, which holds the window it decorates); the root window, like None and
// PointerRoot, names no program. The focus's ancestors and those of `ours` are asked a level at a
// time, all of a level in one call of `parentsOf`, and no window twice.
Holder holderOf(WindowId focus, const std::vector<WindowId>& ours, const ParentsOf& parentsOf);

// Asks the X server where its input focus is now and reads it as holderOf does, with every
// window of this program: the server is waited for once for the focus, then once a level of the
// window tree. Off the xcb platform there is no server to ask, and what the toolkit says holds:
// notAnotherProgram.
Holder holderNow();

// holderNow's question put to the server at the other end of `connection`, `ours` being the
// program's windows there; unknown where the connection has failed.
Holder holderOn(xcb_connection_t* connection, const std::vector<WindowId>& ours);

}  // namespace x11_focus
