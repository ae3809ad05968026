// The end the system asks for: a shutdown, a logout, `kill` or Ctrl+C in a terminal.
#pragma once

#include <chrono>

// How long after the first end signal another one is the same end sent again: `timeout` signals
// the program and then its process group a few milliseconds later, a session's end sends a
// SIGTERM right after its SIGHUP. A player who asks again takes longer than that.
inline constexpr std::chrono::milliseconds kEndSignalGrace{1000};

// From now on SIGTERM, SIGHUP and SIGINT end the program through its event loop rather than at
// once: the event loop is left as QCoreApplication::exit(0) leaves it, so what runs when the
// program quits runs (the last autosave), and what the program holds is let go as it goes (the
// store's last try of the values it keeps unsaved, its lock). No window is asked to close, so no
// question waits for a player who is gone: the windows are hidden as the end begins, and the
// player's keys, clicks, touches and window closes are swallowed from then on. An end signal
// that comes within kEndSignalGrace of the first, on any thread, is the same end sent again (a
// sender that signals the program and then its process group, a hang-up followed by the session's
// SIGTERM) and changes nothing; one that comes later, whatever the two signals are, ends the
// program at once, as it would end a program that set no handler.
// A signal that was ignored when this is called (`nohup`, a background job of a shell without
// job control) stays ignored. Needs a QCoreApplication; a second call does nothing.
void endOnSignals();

// Called with the event loop's exit code once the event loop has ended: where an end signal
// ended it, the end goes on as a close does, without asking anything. The changes the store
// keeps unwritten get one more try, and those that wait for another copy's lock are waited for as
// long as the store's patience lasts, while no input of the player's is taken. Returns `code` once
// nothing is left unwritten; else says so in one line on standard error and returns a code that is
// not 0. Returns `code` at once where no end signal ended the event loop.
int finishSignalledEnd(int code);

// Tests only: how long after the first end signal another one is still the same end.
void setEndSignalGraceForTests(std::chrono::milliseconds grace);
