// A work file without a name for what a run makes now and reads back later in the
// order it was made (the structure blocks of batch mode's output file), so that the
// run's memory does not grow with it. It lies in the run's private work folder, has no
// name there from the start, and is gone with its descriptor however the run ends.
// It is made at the first append, so a run that keeps nothing makes none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/file_io.h"

namespace vorlane::sys {

class ScratchFile {
  public:
    ScratchFile() = default;
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Appends bytes at the end; at := where they begin. Appends are collected in memory
    // and written in large blocks.
    IoResult Append(std::string_view bytes, std::uint64_t& at);
    // out := count bytes from at, all of them appended before.
    IoResult Read(std::uint64_t at, std::size_t count, std::string& out);
    // Writes what the appends collected in memory to the file. A process forked after
    // it, with its own copy of this object, then reads what was appended from the file
    // and never writes to it.
    IoResult Flush();
    // The bytes appended so far.
    std::uint64_t Size() const { return written_ + pending_.size(); }

  private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    IoResult Open();
    IoResult WritePending();
    IoResult Failure(std::u16string_view what, int error) const;

    int descriptor_ = -1;
    std::string folder_;         // for the messages
    std::uint64_t written_ = 0;  // bytes in the file; pending_ follows them
    std::string pending_;
};

}  // namespace vorlane::sys
