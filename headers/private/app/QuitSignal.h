// What a quit signal does to the synchronous sends of the process.
//
// SIGINT and SIGTERM ask the application to quit, and its loop takes that request when it
// next looks for work. A thread that waits for a peer's reply meanwhile (a window loading
// its settings in its constructor, before Run(); a window's thread waiting for the answer to
// a click while the application asks it to quit) would hold the quit up for as long as the
// peer keeps it waiting. So from the first quit signal on, every synchronous send that is
// waiting for its peer gives up with B_CANCELED, and so does every one started later: the
// process is on its way out, and a peer that never answers must not keep it alive. An
// application that declines the quit (its QuitRequested() says no) goes on talking to its
// peers: the signal is forgotten then.
#ifndef _QUIT_SIGNAL_H
#define _QUIT_SIGNAL_H

#include <SupportDefs.h>

namespace BPrivate {

// Makes the descriptor that the waits watch, and forgets any earlier quit signal; called
// by an application before it installs its signal handlers.
status_t PrepareQuitSignal();

// Called from the signal handler: only async-signal-safe calls.
void NoteQuitSignal();

// True from the first quit signal on, until it is forgotten.
bool QuitSignalNoted();

// How many quit signals came so far; what ForgetQuitSignal() is given.
uint32 QuitSignalCount();

// The application declined the quit that the signals up to count asked for: sends wait for
// their peers again. A signal that came after count is kept.
void ForgetQuitSignal(uint32 count);

// A descriptor that becomes readable at the first quit signal and stays readable; -1 before
// PrepareQuitSignal() succeeded.
int QuitSignalDescriptor();

} // namespace BPrivate

#endif // _QUIT_SIGNAL_H
