// Reading the X server's input focus: whether it names a window of another program.
#include "app/platform/x11_focus.h"

#include <gtest/gtest.h>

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

std::optional<WindowId> parentOf(WindowId window) {
    const auto found = kParents.find(window);
    if (found == kParents.end()) return std::nullopt;
    return found->second;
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
        EXPECT_EQ(nameOf(x11_focus::holderOf(c.focus, c.ours, parentOf)), nameOf(c.holder));
    }
}

// A tree that loops (a server's answer gone wrong) is not followed forever.
TEST(X11Focus, ALoopInTheTreeIsAnError) {
    const auto looping = [](WindowId window) -> std::optional<WindowId> {
        return window == 60 ? 61 : 60;
    };
    EXPECT_EQ(nameOf(x11_focus::holderOf(60, {kMain}, looping)), nameOf(Holder::unknown));
}
