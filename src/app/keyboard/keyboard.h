// The program's keyboard, in one place. Every rule below holds for every window of the program
// once installRules() has run, as the start does and as every widget test runs:
//
// - The focus mark (focus_ring.h): the focused control shows a ring while the keyboard is the
//   input in use, where some of the control shows (none around a widget of no height). A key
//   (not a modifier alone), also one a shortcut takes, makes every later focus marked, whoever
//   moves it; a mouse button or a touch ends that until a key moves the focus again.
// - Return as Space (keyboard_reach.h): Return and the keypad's Enter do on every button what
//   Space does; a held key is one press, its repeats only for the control its press went to.
//   Return, Enter and Esc act once a hold, and so does a key a shortcut takes: their repeats act
//   nowhere, but Return and Enter make a new line at each in a field of several lines; letters,
//   Backspace, the arrows and Tab go on acting while held.
// - Held keys on an X server (x11_held_keys.h): a server with the keyboard extension reports a
//   held key to the program as presses and one release, which the rule above takes as one
//   press; one without it, or refusing, is asked nothing more, and the rule above has the
//   release and press pairs as the toolkit reads them.
// - In view and never hidden (in_view.h): a control that Tab, Shift+Tab or the program
//   gives the focus is brought whole into view with its ring, clear of what floats over the page
//   (the speed dial, a message strip); a widget Tab never stops on, holding the focus only while
//   a row goes, is not. As a floating widget comes or moves, a focus the keyboard brought is
//   brought clear only where the widget now covers it, and not once the player scrolled away
//   from it with the wheel.
// - Stops that act (scroll_stops.h): a scroll area is a Tab stop only while its content scrolls
//   further than the stops inside it bring into view, and a read-only text the keys can only
//   scroll only while it scrolls. A control with nothing for the keys to do is made no stop
//   where it is made: an information chip (widgets/chip.cpp), a buff's chip whose tap changes
//   nothing (panels/buff_panel/control_widget.cpp, asking buff_panel::tapChangesBuild), and an
//   artifact piece's picture, whose tap only shows its press (panels/artifact_panel.cpp).
// - Reading order (reading_order.h): Tab walks a page's panels, and every control inside them at
//   every depth, in the order the eye reads them, also once they are placed anew; the main
//   frame's responsive grid (all its columns and panels) and Panel Dojo's column follow it.
//   Panel Dojo's row of saved builds, which makes its cards only near its view, makes the card
//   Tab goes to before Tab moves (asking tab_stops::next) and puts each card it makes in its
//   place in the order at once (pages/panel_dojo_page.cpp).
// - Where the focus goes (tab_stops.h): a panel shortcut of the speed dial
//   (panels/floating_action.cpp) gives the focus to the first stop of its panel in reading
//   order, the one Tab reaches first there (to the panel itself where it holds none), once the
//   page has glided to the panel. A part that goes with the focus inside hands it on:
//   to the control that takes the focused one's place (a deleted saved build's Delete Panel to
//   that of the card now beside), or where none does, to the stop beside the part that shows,
//   never to a widget of no size; marked where the keyboard brought the focus it takes over. A
//   list or a section whose content is made anew holds it meanwhile (keyboard_reach.h).
// - Dialogs (widgets/backdrop_dialog.h): a dialog holds its window's keys while it is open, Esc
//   closes it, and closing it gives the keyboard back to its window and the control that opened
//   it, whether a click or a key opened it (opener.h, which also gives the focus back as a picker
//   that pops up closes).
// - Tab bars (widgets/tab_bar.h, pages/website_page.h): Left and Right choose the tab beside,
//   and Ctrl+Tab and Ctrl+Shift+Tab turn the toolbox's tabs round.
// - Slider steps (widgets/slider_steps.h): the arrows and the page keys move a slider at least
//   one step of the value it shows, each repeat of a held one again; every slider of the
//   program asks it with what it shows.
// - Tab views (widgets/tab_view.h): when the page that had the focus slides away, the focus goes
//   to the first Tab stop of the page coming in, in reading order (tab_stops.h).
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
// Whether every rule installRules puts in place is there now: on an X server, the server's
// reports of held keys as presses too, so false where it lacks the keyboard extension or refuses.
bool rulesInstalled();

}  // namespace keyboard
