// Reading the X server's input focus: whether it names a window of another program.
#include "app/platform/x11_focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using x11_focus::Holder;
using x11_focus::WindowId;

// A window tree as an X server with a window manager has it: the root, the manager's frames under
// it, each program's window in its frame, and child windows inside.
constexpr WindowId kRoot = 10;
constexpr WindowId kMainFrame = 20;
constexpr WindowId kMain = 21;
constexpr WindowId kDialogFrame = 30;
constexpr WindowId kDialog = 31;
constexpr WindowId kDialogChild = 32;
constexpr WindowId kDialogGrandchild = 33;
constexpr WindowId kOtherFrame = 40;
constexpr WindowId kOther = 41;
constexpr WindowId kOtherChild = 42;
// Windows the server answers with an error for, as for a window destroyed meanwhile.
constexpr WindowId kGone = 90;
constexpr WindowId kGoneChild = 91;

const std::map<WindowId, WindowId> kParents = {
    {kRoot, x11_focus::kNone},
    {kMainFrame, kRoot},
    {kMain, kMainFrame},
    {kDialogFrame, kRoot},
    {kDialog, kDialogFrame},
    {kDialogChild, kDialog},
    {kDialogGrandchild, kDialogChild},
    {kOtherFrame, kRoot},
    {kOther, kOtherFrame},
    {kOtherChild, kOther},
    {kGoneChild, kGone},
};

// The server's answers for kParents: the parents of the windows asked, as one round trip.
std::vector<std::optional<WindowId>> parentsOf(const std::vector<WindowId>& windows) {
    std::vector<std::optional<WindowId>> parents;
    for (WindowId window : windows) {
        const auto found = kParents.find(window);
        parents.push_back(found == kParents.end() ? std::nullopt
                                                  : std::optional<WindowId>(found->second));
    }
    return parents;
}

std::string nameOf(Holder holder) {
    switch (holder) {
        case Holder::anotherProgram:
            return "another program";
        case Holder::notAnotherProgram:
            return "not another program";
        case Holder::unknown:
            return "unknown";
    }
    return "?";
}

}  // namespace

// Only a focus on a window of another program takes the keyboard from this one; where the server
// names none (no window, PointerRoot, the root, one of this program's windows, a window inside
// one, the window manager's frame around one), what the toolkit says holds; an X error says
// nothing.
TEST(X11Focus, OnlyAnotherProgramsWindowHoldsTheKeyboard) {
    struct Case {
        const char* name;
        WindowId focus;
        std::vector<WindowId> ours;
        Holder holder;
    };
    const std::vector<WindowId> ours = {kMain, kDialog};
    const Case cases[] = {
        {"no window (None)", x11_focus::kNone, ours, Holder::notAnotherProgram},
        {"PointerRoot", x11_focus::kPointerRoot, ours, Holder::notAnotherProgram},
        {"the root window", kRoot, ours, Holder::notAnotherProgram},
        {"the dialog", kDialog, ours, Holder::notAnotherProgram},
        {"the main window", kMain, ours, Holder::notAnotherProgram},
        {"a child window of the dialog", kDialogChild, ours, Holder::notAnotherProgram},
        {"a child of a child of the dialog", kDialogGrandchild, ours, Holder::notAnotherProgram},
        {"the frame around the dialog", kDialogFrame, ours, Holder::notAnotherProgram},
        {"the frame around the main window", kMainFrame, ours, Holder::notAnotherProgram},
        {"another program's window", kOther, ours, Holder::anotherProgram},
        {"the frame around another program's window", kOtherFrame, ours, Holder::anotherProgram},
        {"a child window of another program's", kOtherChild, ours, Holder::anotherProgram},
        {"this program with no window yet", kOther, {}, Holder::anotherProgram},
        {"a window the server errs on", kGoneChild, ours, Holder::unknown},
        {"one of ours the server errs on", kOther, {kMain, kGone}, Holder::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameOf(x11_focus::holderOf(c.focus, c.ours, parentsOf)), nameOf(c.holder));
    }
}

// A tree that loops (a server's answer gone wrong) is not followed forever.
TEST(X11Focus, ALoopInTheTreeIsAnError) {
    const auto looping = [](const std::vector<WindowId>& windows) {
        std::vector<std::optional<WindowId>> parents;
        for (WindowId window : windows) parents.push_back(window == 60 ? 61 : 60);
        return parents;
    };
    EXPECT_EQ(nameOf(x11_focus::holderOf(60, {kMain}, looping)), nameOf(Holder::unknown));
}

// The server is waited for once a level of the window tree, not once a window: the focus's line
// and those of the program's windows climb together, each level's windows asked at once, and no
// window twice. Asked a window at a time, these questions took up to ten round trips.
TEST(X11Focus, TheServerIsAskedOnceALevel) {
    struct Case {
        const char* name;
        WindowId focus;
        Holder holder;
        // The server's round trips: the root's parent takes none, as the connection names the
        // screens' roots.
        int rounds;
    };
    const Case cases[] = {
        {"a child of another program's window", kOtherChild, Holder::anotherProgram, 3},
        {"another program's window", kOther, Holder::anotherProgram, 2},
        {"the frame around the dialog", kDialogFrame, Holder::notAnotherProgram, 2},
        {"a child of a child of the dialog", kDialogGrandchild, Holder::notAnotherProgram, 2},
        {"a window the server errs on", kGoneChild, Holder::unknown, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rounds = 0;
        std::vector<WindowId> asked;
        const auto counted = [&](const std::vector<WindowId>& windows) {
            if (std::any_of(windows.begin(), windows.end(),
                            [](WindowId window) { return window != kRoot; })) {
                ++rounds;
            }
            asked.insert(asked.end(), windows.begin(), windows.end());
            return parentsOf(windows);
        };
        EXPECT_EQ(nameOf(x11_focus::holderOf(c.focus, {kMain, kDialog}, counted)),
                  nameOf(c.holder));
        EXPECT_EQ(rounds, c.rounds);
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end())
            << "a window asked twice";
    }
}
