/*
 * Gathers appended bytes in memory, writes them in blocks to a nameless file made at the first
 * append, and reads them back by offset. An offset counts the bytes in the file and then those
 * still pending, so it stays right when a block is written out. A read that reaches into the
 * pending bytes writes them out first.
 */
#include "sys/scratch_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "sys/work_folder.h"

namespace vorlane::sys {

ScratchFile::~ScratchFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

IoResult ScratchFile::Failure(std::u16string_view what, int error) const {
    return IoResult::Failure(u"Не удалось " + std::u16string(what) + u" рабочий файл в папке «" +
                             TextFromPath(folder_) + u"»: " + DescribeSystemError(error));
}

IoResult ScratchFile::Open() {
    std::filesystem::path folder;
    if (IoResult made = GetWorkFolder(folder); !made) {
        return made;
    }
    folder_ = folder.string();
    // With O_TMPFILE, O_EXCL keeps the file from being linked to a name later.
    descriptor_ = ::open(folder_.c_str(), O_TMPFILE | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without nameless files: a named one, its name removed at once.
        std::string name = folder_ + "/scratch-XXXXXX";
        descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor_ >= 0) {
            ::unlink(name.c_str());
        }
    }
    return descriptor_ >= 0 ? IoResult::Ok() : Failure(u"создать", errno);
}

IoResult ScratchFile::WritePending() {
    std::string_view rest = pending_;
    while (!rest.empty()) {
        const ssize_t n = ::write(descriptor_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes sets no errno, so it is told as a full disk.
        if (n <= 0) {
            return Failure(u"записать", n < 0 ? errno : ENOSPC);
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // Moved from pending to written together, so Size() stays the same.
    written_ += pending_.size();
    pending_.clear();
    return IoResult::Ok();
}

IoResult ScratchFile::Flush() {
    return descriptor_ < 0 || pending_.empty() ? IoResult::Ok() : WritePending();
}

IoResult ScratchFile::Append(std::string_view bytes, std::uint64_t& at) {
    if (descriptor_ < 0) {
        if (IoResult opened = Open(); !opened) {
            return opened;
        }
        // The extra quarter lets an append of up to 256 KiB cross the block size without
        // reallocating.
        pending_.reserve(kBlockSize + kBlockSize / 4);
    }
    // Taken before the bytes join: with 1000 written and 24 pending, they begin at 1024.
    at = Size();
    pending_.append(bytes);
    return pending_.size() < kBlockSize ? IoResult::Ok() : WritePending();
}

IoResult ScratchFile::Read(std::uint64_t at, std::size_t count, std::string& out) {
    out.resize(count);
    if (count == 0) {
        return IoResult::Ok();
    }
    if (at + count > written_) {
        if (IoResult flushed = WritePending(); !flushed) {
            return flushed;
        }
    }
    std::size_t got = 0;
    while (got < count) {
        // pread leaves the descriptor's position alone, so later writes still go to the end.
        const ssize_t n =
            ::pread(descriptor_, out.data() + got, count - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Short of what was appended: the file was cut from outside.
            return Failure(u"прочитать", n < 0 ? errno : EIO);
        }
        got += static_cast<std::size_t>(n);
    }
    return IoResult::Ok();
}

}  // namespace vorlane::sys
