#include "app/keyboard/keyboard.h"

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/in_view.h"
#include "app/keyboard/keyboard_reach.h"
#include "app/keyboard/opener.h"
#include "app/keyboard/scroll_stops.h"

namespace keyboard {

void installRules() {
    focus_ring::installFocusRingEverywhere();
    keyboard_reach::installEverywhere();
    in_view::installEverywhere();
    opener::installEverywhere();
    scroll_stops::installEverywhere();
}

void removeRules() {
    scroll_stops::removeEverywhere();
    opener::removeEverywhere();
    in_view::removeEverywhere();
    keyboard_reach::removeEverywhere();
    focus_ring::removeFocusRingEverywhere();
}

bool rulesInstalled() {
    return focus_ring::installed() && keyboard_reach::installed() && in_view::installed() &&
           opener::installed() && scroll_stops::installed();
}

}  // namespace keyboard
