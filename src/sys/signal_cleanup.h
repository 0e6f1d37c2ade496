// Removes the private work folder and the outputs not yet committed when the program is
// stopped by SIGINT, SIGTERM or SIGHUP, as they are removed at a normal end. The signals
// are taken by a thread of their own (sigwait), so the clean-up runs as ordinary code,
// never inside a signal handler.
//
// A signal that was ignored when the program started (`nohup`, a caller's `trap '' INT`)
// stays ignored: the run goes on. SIGPIPE is ignored, so that a standard error or output
// nobody reads any more never stops the run; the write fails, and the run goes on.
#pragma once

#include "sys/file_io.h"

namespace vorlane::sys {

// Call first thing in main, before any other thread exists: threads made later inherit
// the blocked signals. Fails, with the signals left as they were, when the system gives
// no thread for the clean-up (a limit on the user's processes, no memory): the program
// then cannot keep its word on a stop, and says so.
IoResult InstallSignalCleanup();

// Opens /dev/null on any of standard input, output and error that the caller left
// closed, so that no file the program opens later gets one of their numbers and
// receives the messages meant for standard error.
void OpenStandardStreams();

}  // namespace vorlane::sys
