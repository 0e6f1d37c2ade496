#include "sys/room_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

std::string Piece(size_t size, size_t k) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + k * 7) % 251 + 1);
    }
    return bytes;
}

bool WriteAll(int descriptor, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A folder of the test's own, removed however the test ends.
class RoomAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlane-room-ahead-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    fs::path dir_;
    int fd_ = -1;
};

// A file written as the link index writes its files (blocks of 256 KiB, a short tail and
// writes of a few bytes) keeps, after every write, the size and the bytes written: the
// room lies past its end. Where the file system gives room, it never holds more than
// the file itself nor more than the largest piece (with the file system's own rounding).
TEST_F(RoomAheadTest, TheFileKeepsItsSizeAndBytesAndTheRoomStaysBounded) {
    const std::string path = (dir_ / "ISOSPC.SMH").string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd_, 0);
    const int fd = fd_;
    RoomAhead room;
    std::string expected;
    const size_t sizes[] = {828, 3, RoomAhead::kLeastPiece, 1, RoomAhead::kLeastPiece - 828};
    for (size_t k = 0; k < 60; ++k) {
        const std::string piece = Piece(sizes[k % std::size(sizes)], k);
        room.Before(fd, expected.size() + piece.size());
        ASSERT_TRUE(WriteAll(fd, piece)) << "write " << k;
        expected += piece;
        struct stat state {};
        ASSERT_EQ(::fstat(fd, &state), 0);
        ASSERT_EQ(static_cast<size_t>(state.st_size), expected.size()) << "after write " << k;
        const auto held = static_cast<std::uint64_t>(state.st_blocks) * 512;
        const std::uint64_t most =
            expected.size() + std::clamp<std::uint64_t>(expected.size(), RoomAhead::kLeastPiece,
                                                        RoomAhead::kMostPiece);
        EXPECT_LE(held, most + (std::uint64_t{64} << 10)) << "after write " << k;
    }
    std::string back(expected.size(), '\0');
    ASSERT_EQ(::pread(fd, back.data(), back.size(), 0), static_cast<ssize_t>(back.size()));
    EXPECT_TRUE(back == expected);
}

}  // namespace
}  // namespace vorlane::sys
