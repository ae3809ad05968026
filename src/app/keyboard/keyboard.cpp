#include "app/keyboard/keyboard.h"

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/keyboard_reach.h"

namespace keyboard {

void installRules() {
    focus_ring::installFocusRingEverywhere();
    keyboard_reach::installEverywhere();
}

void removeRules() {
    keyboard_reach::removeEverywhere();
    focus_ring::removeFocusRingEverywhere();
}

bool rulesInstalled() {
    return focus_ring::installed() && keyboard_reach::installed();
}

}  // namespace keyboard
