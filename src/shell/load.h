// Loading a file: the per-file state is reset, the card print script written, the
// input opened and scanned into a new set of work files in a folder of its own. The
// previous load stays in force until the new one has its input open and its work files
// created: a file that cannot be opened, or work files that cannot be made, change
// nothing of what was loaded before.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "record/index_column_files.h"
#include "record/link_index.h"
#include "shell/file_scan.h"
#include "sys/file_io.h"

namespace vorlane {

struct LoadedFile {
    std::string path;
    std::filesystem::path folder;               // the work files of this load
    std::unique_ptr<LinkIndex> index;           // in force as g_linkIndex while this load is
    std::unique_ptr<IndexColumnFiles> columns;  // the window's loads only
    ScanResult scan;
};

// The load in force; null before the first load.
extern std::unique_ptr<LoadedFile> g_loadedFile;

struct LoadOutcome {
    bool ok = false;
    std::u16string message;   // why the load did not happen
    std::u16string warnings;  // what went wrong without stopping it (the print script...)
};

// Whether path (its bytes as the system gave them) names a file that can be loaded: a
// regular file (not a folder, a named pipe or a device) that can be read; the failure
// says why, naming the file. A named pipe is never waited on.
sys::IoResult CheckInputFile(const std::string& path);

// interactive: the window's load (column files, the initial-settings snapshot at the
// first load, the path kept in g_inputFilePath); otherwise batch mode's.
LoadOutcome LoadInputFile(const std::string& path, bool interactive, const ScanHooks& hooks = {});

// Closes the work files of the load in force and removes its folder (at the next load,
// and when the program ends).
void CloseLoadedFile();

}  // namespace vorlane
