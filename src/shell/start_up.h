// What the program prepares once at start-up and again at every load, before any
// card text is built or any record is checked.
#pragma once

namespace vorlane {

// The first initial update: default settings, the run state (ResetRunState), the print
// forms' start-up state, the built-in code tables and the default format profile. Runs
// once; later calls do nothing.
void PrepareRun();

// The state of the run that no settings file holds, as at start-up: no record shown,
// no tracing mode, the check statistics at 0.
void ResetRunState();

// The per-file state every load resets: card width and line ends, the roman numerals
// and the tracing number, the encodings of the previous file, the user's choice of a
// display encoding, the list-entry position. The settings themselves stay.
void ResetPerFileState();

}  // namespace vorlane
