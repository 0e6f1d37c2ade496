// Disk room asked for ahead of the end of a work file that grows by appends and is thrown
// away with its run (the link index's files). ext4, for one, then fills blocks it has
// already allocated instead of reserving each 4 KiB block of every write, which is most of
// the system's time in writing such a file (93 MB on 100,000 records). The room lies past
// the file's end: its size and bytes stay as written. It is asked for in pieces as large as
// the file so far, from 256 KiB to 4 MiB, so that it never holds more than the file itself
// nor more than 4 MiB. A file system that cannot give it, or a disk without that room, is
// not asked again: the writes go on as they would have, and report their own failures.
#pragma once

#include <cstdint>

namespace vorlane::sys {

class RoomAhead {
  public:
    static constexpr std::uint64_t kLeastPiece = std::uint64_t{256} << 10;
    static constexpr std::uint64_t kMostPiece = std::uint64_t{4} << 20;

    // Before a write of the file open as descriptor that ends at byte offset end.
    void Before(int descriptor, std::uint64_t end) {
        if (end > to_) {
            Ask(descriptor, end);
        }
    }

  private:
    void Ask(int descriptor, std::uint64_t end);

    // The room reaches here; the most there is once it was not given.
    std::uint64_t to_ = 0;
};

}  // namespace vorlane::sys
