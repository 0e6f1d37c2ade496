// The private work folder of one run: the program's own files that no other user may
// read or change (the initial-settings snapshot among them). It is made on first use
// under $TMPDIR (or /tmp when that is not set) as "vorlane-" and six random
// characters, with rights for its owner only (0700), unique per run, and removed with
// everything in it when the program ends normally or when RemoveWorkFolder is called.
// It holds the run's process number (file "pid"), so that the folder of a run that was
// killed outright is found and removed by a later run.
#pragma once

#include <filesystem>
#include <string_view>

#include "sys/file_io.h"

namespace vorlane::sys {

// folder := the work folder of this run, made now when it does not exist yet.
IoResult GetWorkFolder(std::filesystem::path& folder);

// folder := the subfolder name of the work folder, made now (0700) when missing.
// name is one plain folder name: no separators, not "." or "..".
IoResult GetWorkSubfolder(std::string_view name, std::filesystem::path& folder);

// Removes the user's own work folders of runs that are gone (their process number names
// no process any more). Called once at start-up.
void RemoveStaleWorkFolders();

// Removes the work folder and its contents; the next GetWorkFolder makes a new one.
// Does nothing when there is none.
void RemoveWorkFolder();

}  // namespace vorlane::sys
