// Removes the private work folder when the program is stopped by SIGINT, SIGTERM or
// SIGHUP, as it is removed at a normal end. The signals are taken by a thread of their
// own (sigwait), so the clean-up runs as ordinary code, never inside a signal handler.
#pragma once

namespace vorlane::sys {

// Call first thing in main, before any other thread exists: threads made later inherit
// the blocked signals.
void InstallSignalCleanup();

}  // namespace vorlane::sys
