// Files the program is done with, freed without anybody waiting for it. A file's room on
// the disk is given back when its last name is gone and its last descriptor closed, and
// on some disks that waits for the disk to discard every block freed: tens of
// milliseconds for a file of a hundred megabytes (an earlier output a batch run
// replaces, the link index's work files), longer than the end of the run itself.
//
// A LateRelease holds such files by descriptor while their names are removed (which then
// only removes the names, at once), and hands the descriptors to a small process of its
// own as the program ends: it closes them once this process has let go of its copies,
// so the room is given back just after the program has ended, by that process. Nothing
// named is left behind whatever happens to it: the names are gone before it starts, and
// a process that ends in any way closes its descriptors.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::sys {

class LateRelease {
  public:
    LateRelease() = default;
    LateRelease(const LateRelease&) = delete;
    LateRelease& operator=(const LateRelease&) = delete;
    // What is still held is closed here.
    ~LateRelease();

    // Holds the regular file path names (links followed), as it is now: whatever later
    // takes its name, this file stays until it is released. A name that is no regular
    // file, or cannot be held, is passed over: it is then freed where it would have been.
    void Hold(const std::string& path);
    // Holds every regular file in folder (not in its subfolders).
    void HoldFilesIn(const std::filesystem::path& folder);
    // Hands what is held to a process that closes it once this process has closed its
    // own copies, which it does before returning; where no process can be made, the
    // files are closed here. The process's number (to wait for it), or -1 when none was
    // made. For a process that ends soon after: the number is its to wait for, or its
    // parent's once it has ended.
    pid_t ReleaseBehind();

    size_t held() const { return held_.size(); }

  private:
    void CloseHeld();

    std::vector<int> held_;
};

}  // namespace vorlane::sys
