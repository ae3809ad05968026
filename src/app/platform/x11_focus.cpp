#include "app/platform/x11_focus.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#if SULDANE_HAS_XCB
#include <xcb/xcb.h>
#endif

#include "app/platform/x11_connection.h"

namespace x11_focus {

namespace {

// A window tree is never this deep; a server that answers with a loop is not followed forever.
constexpr std::size_t kDeepest = 64;

// Each of `windows` and its ancestors up to the root, the root last; nothing for a line the
// server answered with an error on. The lines climb together, a level at a time: the windows
// they reach on a level are asked about in one call, each window once.
std::vector<std::optional<std::vector<WindowId>>> linesOf(const std::vector<WindowId>& windows,
                                                          const ParentsOf& parentsOf) {
    std::vector<std::optional<std::vector<WindowId>>> lines;
    std::vector<std::size_t> climbing;
    for (WindowId window : windows) {
        climbing.push_back(lines.size());
        lines.emplace_back(std::vector<WindowId>{window});
    }
    std::map<WindowId, std::optional<WindowId>> parents;
    while (!climbing.empty()) {
        std::vector<WindowId> asked;
        for (std::size_t line : climbing) {
            const WindowId top = lines[line]->back();
            if (lines[line]->size() < kDeepest && !parents.contains(top) &&
                std::find(asked.begin(), asked.end(), top) == asked.end()) {
                asked.push_back(top);
            }
        }
        if (!asked.empty()) {
            const std::vector<std::optional<WindowId>> answers = parentsOf(asked);
            for (std::size_t i = 0; i < asked.size(); ++i) {
                parents[asked[i]] = i < answers.size() ? answers[i] : std::nullopt;
            }
        }
        std::vector<std::size_t> higher;
        for (std::size_t line : climbing) {
            std::optional<std::vector<WindowId>>& windowsUp = lines[line];
            const std::optional<WindowId> parent =
                windowsUp->size() < kDeepest ? parents[windowsUp->back()] : std::nullopt;
            if (!parent) {
                windowsUp.reset();
            } else if (*parent != kNone) {
                windowsUp->push_back(*parent);
                higher.push_back(line);
            }
        }
        climbing = std::move(higher);
    }
    return lines;
}

bool contains(const std::vector<WindowId>& windows, WindowId window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

#if SULDANE_HAS_XCB
// Asks `connection` for the parents of `windows` as ParentsOf promises: every question is sent
// before the first answer is read. The screens' roots are known from the connection's start.
std::vector<std::optional<WindowId>> parentsOn(xcb_connection_t* connection,
                                               const std::vector<WindowId>& windows) {
    std::vector<WindowId> roots;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen)) {
        roots.push_back(screen.data->root);
    }
    std::vector<std::optional<xcb_query_tree_cookie_t>> questions;
    for (WindowId window : windows) {
        if (contains(roots, window)) {
            questions.emplace_back();
        } else {
            questions.emplace_back(xcb_query_tree(connection, window));
        }
    }
    std::vector<std::optional<WindowId>> parents;
    for (const std::optional<xcb_query_tree_cookie_t>& question : questions) {
        if (!question) {
            parents.emplace_back(kNone);
            continue;
        }
        using x11_connection::Owned;
        xcb_generic_error_t* error = nullptr;
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, *question, &error));
        const Owned<xcb_generic_error_t> treeError(error);
        if (tree && !treeError) {
            parents.emplace_back(tree->parent);
        } else {
            parents.emplace_back(std::nullopt);
        }
    }
    return parents;
}
#endif

}  // namespace

Holder holderOf(WindowId focus, const std::vector<WindowId>& ours, const ParentsOf& parentsOf) {
    if (focus == kNone || focus == kPointerRoot || contains(ours, focus)) {
        return Holder::notAnotherProgram;
    }
    std::vector<WindowId> starts{focus};
    starts.insert(starts.end(), ours.begin(), ours.end());
    const std::vector<std::optional<std::vector<WindowId>>> lines = linesOf(starts, parentsOf);
    const std::optional<std::vector<WindowId>>& focusLine = lines.front();
    if (!focusLine) return Holder::unknown;
    // The root: the focus is on no program's window.
    if (focusLine->size() == 1) return Holder::notAnotherProgram;
    // A child window of one of ours.
    for (WindowId up : *focusLine) {
        if (contains(ours, up)) return Holder::notAnotherProgram;
    }
    // A frame around one of ours: the focus is an ancestor of it, below the root.
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        if (!*line) return Holder::unknown;
        if (std::find((*line)->begin(), (*line)->end() - 1, focus) != (*line)->end() - 1) {
            return Holder::notAnotherProgram;
        }
    }
    return Holder::anotherProgram;
}

Holder holderNow() {
    // Off the xcb platform there is no server to ask.
    xcb_connection_t* connection = x11_connection::current();
    if (!connection) return Holder::notAnotherProgram;
    std::vector<WindowId> ours;
    for (const QWindow* window : QGuiApplication::allWindows()) {
        // Only windows the server has: asking another for its id would make it.
        if (window->handle()) ours.push_back(WindowId(window->winId()));
    }
    return holderOn(connection, ours);
}

Holder holderOn(xcb_connection_t* connection, const std::vector<WindowId>& ours) {
#if SULDANE_HAS_XCB
    using x11_connection::Owned;
    xcb_generic_error_t* error = nullptr;
    const Owned<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), &error));
    const Owned<xcb_generic_error_t> focusError(error);
    if (!focus || focusError) return Holder::unknown;
    return holderOf(focus->focus, ours, [connection](const std::vector<WindowId>& windows) {
        return parentsOn(connection, windows);
    });
#else
    // A build without the X server's libraries cannot ask.
    (void)connection;
    (void)ours;
    return Holder::unknown;
#endif
}

}  // namespace x11_focus
