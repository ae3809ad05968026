#include "app/platform/x11_focus.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#if SULDANE_HAS_XCB
#include <xcb/xcb.h>
#endif

#include "app/platform/x11_connection.h"

namespace x11_focus {

namespace {

// A window tree is never this deep; a server that answers with a loop is not followed forever.
constexpr int kDeepest = 64;

// `window` and its ancestors up to the root, the root last; nothing on an X error.
std::optional<std::vector<WindowId>> lineOf(WindowId window, const ParentOf& parentOf) {
    std::vector<WindowId> line{window};
    while (line.size() < kDeepest) {
        const std::optional<WindowId> parent = parentOf(line.back());
        if (!parent) return std::nullopt;
        if (*parent == kNone) return line;
        line.push_back(*parent);
    }
    return std::nullopt;
}

bool contains(const std::vector<WindowId>& windows, WindowId window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

Holder holderOf(WindowId focus, const std::vector<WindowId>& ours, const ParentOf& parentOf) {
    if (focus == kNone || focus == kPointerRoot || contains(ours, focus)) {
        return Holder::notAnotherProgram;
    }
    const std::optional<std::vector<WindowId>> focusLine = lineOf(focus, parentOf);
    if (!focusLine) return Holder::unknown;
    // The root: the focus is on no program's window.
    if (focusLine->size() == 1) return Holder::notAnotherProgram;
    // A child window of one of ours.
    for (WindowId up : *focusLine) {
        if (contains(ours, up)) return Holder::notAnotherProgram;
    }
    // A frame around one of ours: the focus is an ancestor of it, below the root.
    for (WindowId window : ours) {
        const std::optional<std::vector<WindowId>> line = lineOf(window, parentOf);
        if (!line) return Holder::unknown;
        if (std::find(line->begin(), line->end() - 1, focus) != line->end() - 1) {
            return Holder::notAnotherProgram;
        }
    }
    return Holder::anotherProgram;
}

Holder holderNow() {
#if SULDANE_HAS_XCB
    using x11_connection::Owned;
    // Off the xcb platform there is no server to ask.
    xcb_connection_t* connection = x11_connection::current();
    if (!connection) return Holder::notAnotherProgram;
    xcb_generic_error_t* error = nullptr;
    const Owned<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), &error));
    const Owned<xcb_generic_error_t> focusError(error);
    if (!focus || focusError) return Holder::unknown;
    std::vector<WindowId> ours;
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // Only windows the server has: asking another for its id would make it.
        if (window->handle()) ours.push_back(WindowId(window->winId()));
    }
    const ParentOf parentOf = [connection](WindowId window) -> std::optional<WindowId> {
        xcb_generic_error_t* error = nullptr;
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), &error));
        const Owned<xcb_generic_error_t> treeError(error);
        if (!tree || treeError) return std::nullopt;
        return tree->parent;
    };
    return holderOf(focus->focus, ours, parentOf);
#else
    return Holder::notAnotherProgram;
#endif
}

}  // namespace x11_focus
