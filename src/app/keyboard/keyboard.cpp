#include "app/keyboard/keyboard.h"

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/in_view.h"
#include "app/keyboard/keyboard_reach.h"

namespace keyboard {

void installRules() {
    focus_ring::installFocusRingEverywhere();
    keyboard_reach::installEverywhere();
    in_view::installEverywhere();
}

void removeRules() {
    in_view::removeEverywhere();
    keyboard_reach::removeEverywhere();
    focus_ring::removeFocusRingEverywhere();
}

bool rulesInstalled() {
    return focus_ring::installed() && keyboard_reach::installed() && in_view::installed();
}

}  // namespace keyboard
