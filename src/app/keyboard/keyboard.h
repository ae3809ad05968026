// The program's keyboard, in one place. Every rule below holds for every window of the program
// once installRules() has run, as the start does and as every widget test runs:
//
// - The focus mark (focus_ring.h): the focused control shows a ring while the keyboard is the
//   input in use. A key (not a modifier alone), also one a shortcut takes, makes every later
//   focus marked, whoever moves it; a mouse button or a touch ends that until a key moves the
//   focus again.
// - Return as Space (keyboard_reach.h): Return and the keypad's Enter do on every button what
//   Space does; a held key is one press, its repeats only for the control its press went to.
// - In view and never hidden (in_view.h): a control that Tab, Shift+Tab or the program
//   gives the focus is brought whole into view with its ring, clear of what floats over the page
//   (the speed dial, a message strip); a widget Tab never stops on, holding the focus only while
//   a row goes, is not. As a floating widget comes or moves, a focus the keyboard brought is
//   brought clear only where the widget now covers it, and not once the player scrolled away
//   from it with the wheel.
// - Stops that act (scroll_stops.h): a scroll area is a Tab stop only while its content scrolls
//   further than the stops inside it bring into view, a read-only text the keys can only scroll
//   only while it scrolls, and a widget with nothing to act on is none.
// - Reading order (reading_order.h): Tab walks a page's panels, and every control inside them at
//   every depth, in the order the eye reads them, also once they are placed anew; the main
//   frame's responsive grid (all its columns and panels) and Panel Dojo's column follow it.
// - Dialogs (widgets/backdrop_dialog.h): a dialog holds its window's keys while it is open, Esc
//   closes it, and closing it gives the keyboard back to its window and the control that opened
//   it, whether a click or a key opened it (opener.h, which also gives the focus back as a picker
//   that pops up closes).
// - Tab bars (widgets/tab_bar.h, pages/website_page.h): Left and Right choose the tab beside,
//   and Ctrl+Tab and Ctrl+Shift+Tab turn the toolbox's tabs round.
// - Tab views (widgets/tab_view.h): when the page that had the focus slides away, the focus goes
//   to the first Tab stop of the page coming in.
// - Going back (widgets/app_bar.h): Alt+Left presses a pushed page's back button, closing it.
// - The widget page's server picker (pages/app_widget_page.cpp): Return and Enter on its wheel
//   close the picker, keeping the server chosen.
// - Covers (tab_loop.h): while a cover is open over a window (the drawer, the open speed dial, a
//   dialog's dimmed backdrop), Tab and Shift+Tab go round its own stops only; a focus the program
//   or Qt puts under it (a message shown or gone, a page rebuilt, a control of the cover hidden
//   or deleted) comes back to it, to the stop that had it last or else its first; and no control
//   under it takes a key or a shortcut. The drawer and the speed dial close on Esc, the focus
//   going back to their opener.
#pragma once

namespace keyboard {

// Puts the rules above in place over the whole application; again does nothing.
void installRules();
// Takes away what installRules put in place.
void removeRules();
// Whether every rule installRules puts in place is there now.
bool rulesInstalled();

}  // namespace keyboard
