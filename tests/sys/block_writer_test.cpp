#include "sys/block_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

class BlockWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlane-block-writer-test-XXXXXX";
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
    std::string FileBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
    int fd_ = -1;
};

constexpr size_t kBlock = 4096 + 7;

// Blocks of every length, many more than are ever in flight, reach the file at their
// places in full; once the writer has been waited for, a write at a place of the file
// stands and is not written over by a block that was on its way. The blocks come back
// to be taken again, and after a drain a new thread takes the next ones.
TEST_F(BlockWriterTest, EveryBlockReachesItsPlaceAndAWriteAfterTheWaitStands) {
    const fs::path path = dir_ / "ISOOSH.SMH";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd_, 0);
    BlockWriter writer(kBlock);
    RoomAhead room;
    std::string expected;
    for (size_t k = 0; k < 40; ++k) {
        char* block = writer.TakeBlock();
        ASSERT_NE(block, nullptr);
        const size_t count = k % 3 == 2 ? k * 11 + 1 : kBlock;
        for (size_t i = 0; i < count; ++i) {
            block[i] = static_cast<char>((i * 31 + k * 7) % 251 + 1);
        }
        const std::string bytes(block, count);
        writer.Queue(fd_, expected.size(), block, count, k % 2 == 0 ? &room : nullptr, 3);
        expected += bytes;
        if (k % 10 == 9) {
            // A rewrite of the block just queued, put once the writer is done with it.
            writer.Wait();
            const size_t at = expected.size() - count / 2;
            ASSERT_EQ(::pwrite(fd_, "REWRITTEN", 9, static_cast<off_t>(at)), 9);
            expected.replace(at, 9, "REWRITTEN");
        }
        if (k == 25) {
            writer.Drain();
        }
    }
    writer.Wait();
    EXPECT_EQ(writer.failure().error, 0);
    const std::string written = FileBytes(path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

// A write that fails is told with its errno and the tag of its file; the blocks queued
// after it are not written, and the writer takes more without blocking.
TEST_F(BlockWriterTest, AFailedWriteIsToldWithItsFileAndTheRestIsNotWritten) {
    const fs::path path = dir_ / "ISOSPC.SMH";
    { std::ofstream(path, std::ios::binary) << ""; }
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // takes no write
    ASSERT_GE(fd_, 0);
    const fs::path other = dir_ / "ISOCNV.SMH";
    const int otherFd = ::open(other.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(otherFd, 0);
    BlockWriter writer(kBlock);
    for (size_t k = 0; k < 6; ++k) {
        char* block = writer.TakeBlock();
        ASSERT_NE(block, nullptr);
        std::memset(block, 'x', kBlock);
        if (k == 1) {
            writer.Queue(fd_, 0, block, kBlock, nullptr, 5);
        } else {
            writer.Queue(otherFd, k * kBlock, block, kBlock, nullptr, 2);
        }
    }
    writer.Wait();
    const BlockWriter::Failure failure = writer.failure();
    EXPECT_EQ(failure.error, EBADF);
    EXPECT_EQ(failure.tag, 5);
    writer.Drain();
    struct stat state {};
    ASSERT_EQ(::fstat(otherFd, &state), 0);
    // Block 0 went out before the failure; none of the blocks after it did.
    EXPECT_LE(static_cast<size_t>(state.st_size), kBlock);
    ::close(otherFd);
}

}  // namespace
}  // namespace vorlane::sys
