#include "sys/input_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

// The file is read when it is opened: what another program does to it afterwards (cut
// it short, write over it) changes nothing of what is read, and never makes a read fail.
// A large file is held in memory of its own pages; the memory outlives a Close for as
// long as a record read from it keeps it.
TEST(InputFile, ChangesMadeToTheFileAfterItIsOpenedAreNotSeen) {
    for (const size_t size : {size_t{0}, size_t{100000}, (size_t{5} << 20) + 3}) {
        std::string bytes(size, 'x');
        for (size_t i = 0; i < size; i += 4093) {
            bytes[i] = static_cast<char>('a' + i % 26);
        }
        bytes += "end";
        TempFile temp(bytes);
        InputFile file;
        ASSERT_TRUE(file.Open(temp.Path())) << size;
        std::filesystem::resize_file(temp.Path(), 10);
        {
            std::ofstream over(temp.Path(), std::ios::binary | std::ios::trunc);
            over << "other";
        }
        EXPECT_EQ(file.Size(), static_cast<std::int64_t>(bytes.size()));
        ASSERT_TRUE(file.Seek(static_cast<std::int64_t>(size)));
        EXPECT_EQ(file.ReadByte(), 'e');
        EXPECT_TRUE(file.Bytes() == bytes) << size;
        EXPECT_TRUE(InputFile::CanOpen(temp.Path()));
        const std::shared_ptr<const void> kept = file.Content();
        const std::string_view view = file.Bytes();
        file.Close();
        EXPECT_TRUE(view == bytes) << size;
    }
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
