// The files a run writes for the user (batch mode's protocol and output file): each is
// written under a temporary name in its target's folder and renamed over the target
// only when the run has succeeded, so that a run that fails, or is stopped by a
// signal, leaves any earlier file of that name exactly as it was.
//
// Also how the program tells that two names are one file: an output must never be
// the input, the settings file or the other output, whichever way it is named (a
// "./" path, a symbolic link, a hard link).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "sys/file_io.h"

namespace vorlane::sys {

// What a name stands for: the file (device and inode) where one exists, otherwise the
// path it would be created at, symbolic links followed, as an absolute path.
struct FileIdentity {
    bool exists = false;
    bool device = false;  // a device or a pipe: written in place, never replaced
    dev_t deviceNumber = 0;
    ino_t inode = 0;
    std::string path;  // the resolved path (also kept for a file that exists)
};

FileIdentity IdentifyFile(const std::string& path);
// Two devices or pipes are never the same file: writing both to /dev/null destroys
// nothing.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file not committed is removed; the target stays as it was.
    ~OutputFile();

    // Makes the temporary file beside the target that path names (a symbolic link is
    // followed: the file it names is the one replaced). Refuses a target that is a
    // folder or that the user may not write. Nothing of the target is touched.
    IoResult Create(const std::string& path);
    // Appends bytes; the first failure is kept and every later write does nothing.
    IoResult Write(std::string_view bytes);
    // Flushes the file to disk and closes it: the last step that can fail for want of
    // room. A run with several outputs finishes them all before it commits any.
    IoResult Finish();
    // Finishes the file when that is not done yet, and renames it over the target.
    IoResult Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

  private:
    std::string path_;    // as the user gave it, for the messages
    std::string target_;  // the file replaced at the commit
    std::string temp_;    // empty: nothing to remove
    std::FILE* stream_ = nullptr;
    bool direct_ = false;  // a device or a pipe: written in place, never renamed over
    bool finished_ = false;
    IoResult failure_ = IoResult::Ok();
};

// Removes every temporary file not committed yet, and keeps any new one from being
// made or committed: for the clean-up of a run stopped by a signal, just before the
// program ends. Runs as ordinary code (the signal thread), never in a signal handler.
void RemoveOutputsForExit();

}  // namespace vorlane::sys
