// A held key as the X server reports it. By default the server reports each repeat of a held key
// as a release and a press, and the toolkit (Qt's xcb plugin) takes the pair for a repeat only
// when the press has already arrived as it reads the release: otherwise a held Space or Return
// clicks a button again at each repeat. Asked here, the X keyboard extension reports a held key
// to this program as presses and one release instead (detectable auto-repeat); the toolkit then
// delivers the repeated presses unmarked, and keyboard_reach marks them as repeats. A server
// without the extension, or one that refuses, keeps the pairs, and keyboard_reach has only what
// the toolkit makes of them.
#pragma once

namespace x11_held_keys {

// On the xcb platform, where the server has the keyboard extension, asks it to report a held key
// to this program as presses and one release; true when the server then does. A server without
// the extension is asked nothing (a request of an extension it lacks would end the connection,
// and the program with it); that and a refusal are logged, once. Does nothing elsewhere and
// returns false; again, before remove, it asks nothing and tells the first answer.
bool install();
// Asks the server for the release and press pairs again, where install had it report presses.
void remove();
// Whether the server reports a held key to this program as presses now, as install had it do.
bool installed();

}  // namespace x11_held_keys
