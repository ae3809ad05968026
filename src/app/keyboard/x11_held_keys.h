// A held key as the X server reports it. By default the server reports each repeat of a held key
// as a release and a press, and the toolkit (Qt's xcb plugin) takes the pair for a repeat only
// when the press has already arrived as it reads the release: otherwise a held Space or Return
// clicks a button again at each repeat. Asked here, the X keyboard extension reports a held key
// to this program as presses and one release instead (detectable auto-repeat); the toolkit then
// delivers the repeated presses unmarked, and keyboard_reach marks them as repeats.
#pragma once

namespace x11_held_keys {

// On the xcb platform, asks the server to report a held key to this program as presses and one
// release; true when the server does. Does nothing elsewhere and returns false.
bool install();
// Asks the server for the release and press pairs again.
void remove();
// Whether install asked the server, and remove has not undone it.
bool installed();

}  // namespace x11_held_keys
