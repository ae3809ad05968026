// The end the system asks for: a shutdown, a logout, `kill` or Ctrl+C in a terminal.
#pragma once

// From now on SIGTERM, SIGHUP and SIGINT end the program through its event loop rather than at
// once: the event loop is left as QCoreApplication::exit(0) leaves it, so what runs when the
// program quits runs (the last autosave), and what the program holds is let go as it goes (the
// store's last try of the values it keeps unsaved, its lock). No window is asked to close, so no
// question waits for a player who is gone. A SIGTERM or SIGINT that comes after the first end
// signal ends the program at once, as it would end a program that set no handler; a SIGHUP then
// changes nothing. A signal that was ignored when this is called (`nohup`, a background job of a
// shell without job control) stays ignored. Needs a QCoreApplication; a second call does nothing.
void endOnSignals();
