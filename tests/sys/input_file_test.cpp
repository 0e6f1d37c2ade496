#include "sys/input_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::sys {
namespace {

// Writes bytes to a file of its own for the test and removes it afterwards.
class TempFile {
  public:
    explicit TempFile(const std::string& bytes) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("vorlane-input-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::ofstream out(path_, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Every byte that ReadByte gives, with the position after it.
std::vector<std::pair<int, std::int64_t>> ReadAll(InputFile& file) {
    std::vector<std::pair<int, std::int64_t>> out;
    for (int b = file.ReadByte(); b != InputFile::kEnd; b = file.ReadByte()) {
        out.emplace_back(b, file.Tell());
    }
    return out;
}

// The same content read from a file and from memory must give the same bytes.
class InputFileViews : public ::testing::TestWithParam<bool> {
  protected:
    void Open(const std::string& bytes) {
        if (GetParam()) {
            temp_ = std::make_unique<TempFile>(bytes);
            ASSERT_TRUE(file_.Open(temp_->Path()));
        } else {
            file_.OpenBytes(bytes);
        }
    }
    std::unique_ptr<TempFile> temp_;
    InputFile file_;
};

TEST_P(InputFileViews, CrLfArrivesAsOneLfAtRealOffsets) {
    Open(std::string("a\r\nb\nc\rd\r\r\n"));
    const std::vector<std::pair<int, std::int64_t>> expected = {{'a', 1},  {'\n', 3}, {'b', 4},
                                                                {'\n', 5}, {'c', 6},  {'\r', 7},
                                                                {'d', 8},  {'\r', 9}, {'\n', 11}};
    EXPECT_EQ(ReadAll(file_), expected);
    EXPECT_EQ(file_.Size(), 11);
}

TEST_P(InputFileViews, DosEndOfFileEndsTheDataUntilTheFileIsMoved) {
    Open(
        std::string("ab\x1A"
                    "cd"));
    EXPECT_EQ(file_.ReadByte(), 'a');
    EXPECT_EQ(file_.ReadByte(), 'b');
    EXPECT_EQ(file_.ReadByte(), InputFile::kEnd);
    EXPECT_EQ(file_.ReadByte(), InputFile::kEnd);
    EXPECT_EQ(file_.Tell(), 2);
    // The binary view reads through it.
    EXPECT_EQ(file_.ReadRawByte(), 0x1A);
    EXPECT_EQ(file_.ReadByte(), 'c');
    ASSERT_TRUE(file_.Seek(1));
    EXPECT_EQ(file_.ReadByte(), 'b');
}

TEST_P(InputFileViews, SeekAndBinaryReads) {
    Open(std::string("0123\r\n6789"));
    ASSERT_TRUE(file_.Seek(4));
    EXPECT_EQ(file_.ReadRawByte(), '\r');
    EXPECT_EQ(file_.ReadRawByte(), '\n');
    EXPECT_EQ(file_.Tell(), 6);
    ASSERT_TRUE(file_.Seek(10));
    EXPECT_EQ(file_.ReadRawByte(), InputFile::kEnd);
    EXPECT_EQ(file_.ReadByte(), InputFile::kEnd);
    EXPECT_FALSE(file_.Seek(11));
    EXPECT_FALSE(file_.Seek(-1));
    EXPECT_EQ(file_.Tell(), 10);
    {
        InputPositionScope borrow(file_);
        ASSERT_TRUE(file_.Seek(2));
        EXPECT_EQ(file_.ReadByte(), '2');
    }
    EXPECT_EQ(file_.Tell(), 10);
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, InputFileViews, ::testing::Bool());

TEST(InputFile, CrLfDeepInALargeFile) {
    // A pair that an input read in 64 KiB blocks would have split.
    std::string bytes(70000, 'x');
    bytes[65535] = '\r';
    bytes[65536] = '\n';
    bytes[69999] = '\r';  // a CR at the very end stays a CR
    TempFile temp(bytes);
    InputFile file;
    ASSERT_TRUE(file.Open(temp.Path()));
    std::int64_t count = 0;
    int lineFeeds = 0;
    int last = 0;
    for (int b = file.ReadByte(); b != InputFile::kEnd; b = file.ReadByte()) {
        ++count;
        lineFeeds += b == '\n';
        last = b;
    }
    EXPECT_EQ(count, 69999);
    EXPECT_EQ(lineFeeds, 1);
    EXPECT_EQ(last, '\r');
    EXPECT_EQ(file.Tell(), 70000);
    // Back into an earlier part of the file after the buffer has moved on.
    ASSERT_TRUE(file.Seek(65534));
    EXPECT_EQ(file.ReadByte(), 'x');
    EXPECT_EQ(file.ReadByte(), '\n');
    EXPECT_EQ(file.Tell(), 65537);
}

// Bytes of a file large enough to span many pages, with a mark every few thousand bytes
// so that a page read from the wrong place shows.
std::string MarkedBytes(size_t size) {
    std::string bytes(size, 'x');
    for (size_t i = 0; i < size; i += 4093) {
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    return bytes + "end";
}

// A file of 100,000 marked bytes, opened, with the time of change it had then.
struct MarkedFileOpen {
    MarkedFileOpen() : bytes(MarkedBytes(100000)), temp(bytes) {
        file.Open(temp.Path());
        opened = std::filesystem::last_write_time(temp.Path());
    }
    std::string bytes;
    TempFile temp;
    InputFile file;
    std::filesystem::file_time_type opened;
};

// A file cut short while it is open: the part it lost reads as zeros, never as a crash,
// and the file says it changed. What it kept reads as before. The content outlives a
// Close for as long as a record read from it keeps it.
TEST(InputFile, AFileCutShortWhileOpenReadsZerosWhereItLostItsPages) {
    for (const size_t keep : {size_t{0}, size_t{10}, size_t{3} << 20}) {
        const std::string bytes = MarkedBytes((size_t{5} << 20) + 3);
        TempFile temp(bytes);
        InputFile file;
        ASSERT_TRUE(file.Open(temp.Path()));
        EXPECT_FALSE(file.ChangedWhileOpen());
        std::filesystem::resize_file(temp.Path(), keep);
        EXPECT_EQ(file.Size(), static_cast<std::int64_t>(bytes.size()));
        const std::shared_ptr<const void> kept = file.Content();
        const std::string_view view = file.Bytes();
        file.Close();
        std::string expected = bytes.substr(0, keep);
        expected.resize(bytes.size(), '\0');
        EXPECT_TRUE(view == expected) << keep;
        // Reading the lost part again gives the same zeros.
        EXPECT_EQ(view[view.size() - 1], '\0');
    }
    {
        const std::string bytes = MarkedBytes(100000);
        TempFile temp(bytes);
        InputFile file;
        ASSERT_TRUE(file.Open(temp.Path()));
        const auto opened = std::filesystem::last_write_time(temp.Path());
        std::filesystem::resize_file(temp.Path(), 10);
        ASSERT_TRUE(file.Seek(100000));
        EXPECT_EQ(file.ReadByte(), 0);
        // Grown back to its size and time: only the fault the read took tells.
        std::filesystem::resize_file(temp.Path(), bytes.size());
        std::filesystem::last_write_time(temp.Path(), opened);
        EXPECT_TRUE(file.ChangedWhileOpen());
    }
}

// Reading ahead asks for bytes the file may have lost, and takes no fault for them: only
// a read of a lost page tells that the file changed. Everywhere, up to the end and after
// it, it leaves the position and what is read as they were.
TEST(InputFile, ReadingAheadTakesNoFaultAndChangesNothingRead) {
    MarkedFileOpen open;
    const std::string& bytes = open.bytes;
    InputFile& file = open.file;
    ASSERT_TRUE(file.IsOpen());
    std::filesystem::resize_file(open.temp.Path(), 10);
    for (std::int64_t at = 0; at <= file.Size(); at += 997) {
        ASSERT_TRUE(file.Seek(at));
        file.ReadAhead();
        EXPECT_EQ(file.Tell(), at);
    }
    ASSERT_TRUE(file.Seek(file.Size()));
    file.ReadAhead();
    EXPECT_EQ(file.ReadRawByte(), InputFile::kEnd);
    // Grown back to its size and time: no fault was taken.
    std::filesystem::resize_file(open.temp.Path(), bytes.size());
    std::filesystem::last_write_time(open.temp.Path(), open.opened);
    EXPECT_FALSE(file.ChangedWhileOpen());

    InputFile memory;
    memory.OpenBytes(bytes);
    std::string read;
    for (int byte = memory.ReadRawByte(); byte != InputFile::kEnd; byte = memory.ReadRawByte()) {
        memory.ReadAhead();
        read.push_back(static_cast<char>(byte));
    }
    EXPECT_TRUE(read == bytes);
    memory.Close();
    memory.ReadAhead();
    EXPECT_EQ(memory.Tell(), 0);
}

// A bus error of any other memory is not taken for the input's: it stops the program as
// it did before the handler came (or goes to the handler installed before it, as under
// the address sanitizer, which then ends the program itself: with an exit status, or
// with SIGABRT when it is told to abort on an error).
TEST(InputFileDeathTest, ABusErrorOutsideTheInputStopsTheProgram) {
    const std::string bytes = MarkedBytes(100000);
    TempFile temp(bytes);
    InputFile file;
    ASSERT_TRUE(file.Open(temp.Path()));
    TempFile other(bytes);
    const auto stopped = [](int status) {
        return (WIFSIGNALED(status) &&
                (WTERMSIG(status) == SIGBUS || WTERMSIG(status) == SIGABRT)) ||
               (WIFEXITED(status) && WEXITSTATUS(status) != 0);
    };
    EXPECT_EXIT(
        {
            const int descriptor = ::open(other.Path().c_str(), O_RDONLY);
            void* pages = ::mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, descriptor, 0);
            if (pages == MAP_FAILED) {
                std::_Exit(0);
            }
            ::ftruncate(::open(other.Path().c_str(), O_WRONLY), 0);
            // The page is gone from the file: this read faults.
            const char lost = static_cast<const volatile char*>(pages)[50000];
            static_cast<void>(lost);
            std::_Exit(0);
        },
        stopped, "");
    EXPECT_FALSE(file.ChangedWhileOpen());
}

// Rewritten in place to its old size, the file raises no fault, but its pages may now
// hold the new content: that too is a change while open.
TEST(InputFile, AFileRewrittenInPlaceWhileOpenSaysItChanged) {
    MarkedFileOpen open;
    const std::string& bytes = open.bytes;
    const TempFile& temp = open.temp;
    InputFile& file = open.file;
    const auto opened = open.opened;
    ASSERT_TRUE(file.IsOpen());
    {
        std::ofstream over(temp.Path(), std::ios::binary | std::ios::trunc);
        over << std::string(bytes.size(), 'y');
    }
    std::filesystem::last_write_time(temp.Path(), opened + std::chrono::seconds(1));
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(file.ChangedWhileOpen());
}

// What cannot be mapped is read as before: an empty file, a file of /proc whose size is
// not known in advance, a pipe (which cannot be read whole and is refused).
TEST(InputFile, WhatCannotBeMappedIsReadIntoMemory) {
    {
        TempFile empty("");
        InputFile file;
        ASSERT_TRUE(file.Open(empty.Path()));
        EXPECT_EQ(file.Size(), 0);
        EXPECT_EQ(file.ReadByte(), InputFile::kEnd);
        EXPECT_FALSE(file.ChangedWhileOpen());
    }
    {
        InputFile file;
        ASSERT_TRUE(file.Open("/proc/self/status"));
        EXPECT_FALSE(file.ChangedWhileOpen());
    }
    {
        const std::string fifo = (std::filesystem::temp_directory_path() /
                                  ("vorlane-input-fifo-" + std::to_string(::getpid())))
                                     .string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Held open for writing, so that opening it to read does not wait for a writer.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, "abc", 3), 3);
        InputFile file;
        EXPECT_FALSE(file.Open(fifo));
        EXPECT_EQ(errno, ESPIPE);
        EXPECT_FALSE(file.IsOpen());
        ::close(writer);
        std::filesystem::remove(fifo);
    }
}

// Resident memory of the process now, in bytes.
std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A file of any size the file system holds is opened, and its pages are read only as
// they are reached: a sparse file of 5 GiB with bytes past 2^31 and past 2^32 (no room
// on the disk for it) adds almost nothing to the memory when it is opened, and a byte
// anywhere in it is read at its real offset.
TEST(InputFile, AFileLargerThanFourGiBIsPagedAsItIsRead) {
    TempFile temp("");
    const std::int64_t past2g = (std::int64_t{1} << 31) + 5;
    const std::int64_t past4g = (std::int64_t{1} << 32) + 7;
    const std::int64_t size = std::int64_t{5} << 30;
    {
        std::fstream out(temp.Path(), std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(past2g);
        out << "\x1D";
        out.seekp(past4g);
        out << "R\r\n";
    }
    std::filesystem::resize_file(temp.Path(), static_cast<std::uintmax_t>(size));
    const std::int64_t before = ResidentBytes();
    InputFile file;
    ASSERT_TRUE(file.Open(temp.Path()));
    EXPECT_LT(ResidentBytes() - before, std::int64_t{64} << 20);
    EXPECT_EQ(file.Size(), size);
    ASSERT_TRUE(file.Seek(past2g));
    EXPECT_EQ(file.ReadRawByte(), 0x1D);
    ASSERT_TRUE(file.Seek(past4g));
    EXPECT_EQ(file.ReadByte(), 'R');
    EXPECT_EQ(file.ReadByte(), '\n');
    EXPECT_EQ(file.Tell(), past4g + 3);
    EXPECT_EQ(file.Buffered().size(), static_cast<size_t>(size - past4g - 3));
    EXPECT_TRUE(file.Seek(size));
    EXPECT_FALSE(file.Seek(size + 1));
}

TEST(InputFile, MissingFileDoesNotOpen) {
    EXPECT_FALSE(InputFile::CanOpen("/nonexistent/vorlane/input.iso"));
    InputFile file;
    EXPECT_FALSE(file.Open("/nonexistent/vorlane/input.iso"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.ReadByte(), InputFile::kEnd);
    EXPECT_FALSE(file.Seek(0));
}

}  // namespace
}  // namespace vorlane::sys
