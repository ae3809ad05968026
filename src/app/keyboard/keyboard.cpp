#include "app/keyboard/keyboard.h"

#include <QGuiApplication>

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/in_view.h"
#include "app/keyboard/keyboard_reach.h"
#include "app/keyboard/opener.h"
#include "app/keyboard/scroll_stops.h"
#include "app/keyboard/x11_held_keys.h"

namespace keyboard {

namespace {

// Only the xcb platform talks to an X server: the offscreen one offers the same interface with
// no connection behind it.
bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

void installRules() {
    focus_ring::installFocusRingEverywhere();
    keyboard_reach::installEverywhere();
    in_view::installEverywhere();
    opener::installEverywhere();
    scroll_stops::installEverywhere();
    if (onX11() && !x11_held_keys::installed()) x11_held_keys::install();
}

void removeRules() {
    x11_held_keys::remove();
    scroll_stops::removeEverywhere();
    opener::removeEverywhere();
    in_view::removeEverywhere();
    keyboard_reach::removeEverywhere();
    focus_ring::removeFocusRingEverywhere();
}

bool rulesInstalled() {
    return focus_ring::installed() && keyboard_reach::installed() && in_view::installed() &&
           opener::installed() && scroll_stops::installed() &&
           (!onX11() || x11_held_keys::installed());
}

}  // namespace keyboard
