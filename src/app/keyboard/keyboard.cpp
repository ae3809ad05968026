/*
 * Switches the application's keyboard rules on and off together and reports whether they are in
 * place. No state is kept here: each answer is asked of the rule modules anew, and the order of
 * calls in installRules settles which rule meets an event first.
 */
#include "app/keyboard/keyboard.h"

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/in_view.h"
#include "app/keyboard/keyboard_reach.h"
#include "app/keyboard/opener.h"
#include "app/keyboard/scroll_stops.h"
#include "app/keyboard/tab_loop.h"
#include "app/keyboard/x11_held_keys.h"
#include "app/platform/x11_connection.h"

namespace keyboard {

void installRules() {
    // Each rule put in place later sees an event before those put earlier.
    tab_loop::installCoverKeys();
    focus_ring::installFocusRingEverywhere();
    // After the focus ring and the cover keys, so ahead of both on each event: a held key's repeat
    // that this rule swallows goes no further to them.
    keyboard_reach::installEverywhere();
    // Meets a key press before keyboard_reach can swallow it, and passes it on: its filter returns
    // false for every event.
    in_view::installEverywhere();
    opener::installEverywhere();
    scroll_stops::installEverywhere();
    tab_loop::installCoverFocus();
    x11_held_keys::install();
}

void removeRules() {
    x11_held_keys::remove();
    tab_loop::removeCovers();
    scroll_stops::removeEverywhere();
    opener::removeEverywhere();
    in_view::removeEverywhere();
    keyboard_reach::removeEverywhere();
    focus_ring::removeFocusRingEverywhere();
}

bool rulesInstalled() {
    // With no X11 connection the last term holds by itself, so x11_held_keys counts only where
    // there is one.
    return focus_ring::installed() && keyboard_reach::installed() && in_view::installed() &&
           opener::installed() && scroll_stops::installed() && tab_loop::coversInstalled() &&
           (!x11_connection::current() || x11_held_keys::installed());
}

}  // namespace keyboard
