// Files synced by a thread of their own as they grow: every byte is where it was written,
// and a sync that fails on the way fails the file as a write does, so that it takes no
// target's place.
#include "sys/sync_behind.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "settings/settings_fixture.h"
#include "sys/file_io.h"
#include "sys/output_file.h"
#include "sys/utf8.h"

namespace vorlane::sys {
namespace {

class SyncBehindTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (scratch_.path() / name).string(); }
    std::string Read(const std::string& name) const {
        std::ifstream in(scratch_.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Options that look at the files all the time and sync them at every look, through
    // sync.
    static SyncBehind::Options EveryLook(std::function<int(int)> sync) {
        SyncBehind::Options options;
        options.everyBytes = 0;
        options.every = std::chrono::milliseconds(1);
        options.sync = std::move(sync);
        return options;
    }
    // Waits (a while at most) until done() holds.
    template <typename Done>
    static bool Await(Done done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    testing::ScratchFolder scratch_;
};

// Synced between its writes, through blocks written straight to the disk and through
// the page cache alike, a file holds every byte in order and takes its place; a device
// beside it is left out.
TEST_F(SyncBehindTest, AFileSyncedBetweenItsWritesHoldsEveryByte) {
    for (const OutputFile::Writing writing :
         {OutputFile::Writing::kDirect, OutputFile::Writing::kBehind}) {
        SCOPED_TRACE(static_cast<int>(writing));
        std::atomic<int> calls{0};
        OutputFile file(writing);
        OutputFile device;
        ASSERT_TRUE(file.Create(Path("k.txt")).ok());
        ASSERT_TRUE(device.Create("/dev/null").ok());
        SyncBehind behind(EveryLook([&](int descriptor) {
            ++calls;
            return ::fdatasync(descriptor);
        }));
        OutputFile* const files[] = {&file, &device, nullptr};
        behind.Start(files);
        std::string written;
        for (int piece = 0; piece < 12; ++piece) {
            // Pieces of uneven sizes, some of them more than a block.
            const std::string bytes(static_cast<size_t>(piece) * 700'001 % 3'000'017 + 1,
                                    static_cast<char>('a' + piece));
            ASSERT_TRUE(file.Write(bytes).ok());
            ASSERT_TRUE(device.Write(bytes).ok());
            written += bytes;
            const int before = behind.syncs();
            ASSERT_TRUE(Await([&] { return behind.syncs() > before; }));
        }
        behind.Stop();
        // Only the file was synced: one sync a look, and no look after the stop.
        EXPECT_EQ(calls.load(), behind.syncs());
        const int stopped = calls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(calls.load(), stopped);
        ASSERT_TRUE(file.Commit().ok());
        ASSERT_TRUE(device.Commit().ok());
        EXPECT_EQ(Read("k.txt"), written);
    }
}

// A sync behind the writes that fails is told by the file's Finish, with its cause, even
// when it fails while the stop is asked for; the commit then replaces no earlier file. A
// file system that takes no sync is no failure: the sync at the end does what it can.
TEST_F(SyncBehindTest, ASyncThatFailsOnTheWayFailsTheFile) {
    struct Case {
        int error;
        bool fails;
    };
    for (const Case c : {Case{EIO, true}, Case{ENOSPC, true}, Case{EINVAL, false}}) {
        SCOPED_TRACE(c.error);
        { std::ofstream(Path("p.txt"), std::ios::binary) << "earlier protocol"; }
        { std::ofstream(Path("k.txt"), std::ios::binary) << "earlier output"; }
        OutputFile protocol;
        OutputFile output;
        ASSERT_TRUE(protocol.Create(Path("p.txt")).ok());
        ASSERT_TRUE(output.Create(Path("k.txt")).ok());
        ASSERT_TRUE(protocol.Write("new protocol").ok());
        ASSERT_TRUE(output.Write("new output").ok());
        std::atomic<bool> syncing{false};
        SyncBehind behind(EveryLook([&](int) {
            syncing = true;
            // Still in the sync when the stop is asked for.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            errno = c.error;
            return -1;
        }));
        OutputFile* const files[] = {&protocol, &output};
        behind.Start(files);
        ASSERT_TRUE(Await([&] { return syncing.load(); }));
        behind.Stop();
        const IoResult finished = protocol.Finish();
        EXPECT_EQ(finished.ok(), !c.fails);
        const IoResult committed = CommitOutputs(files);
        EXPECT_EQ(committed.ok(), !c.fails);
        if (c.fails) {
            const std::string message = EncodeUtf8(committed.message());
            EXPECT_EQ(message.rfind("Ошибка записи в файл «" + Path("p.txt") +
                                        "»: " + EncodeUtf8(DescribeSystemError(c.error)),
                                    0),
                      0u)
                << message;
            EXPECT_EQ(Read("p.txt"), "earlier protocol");
            EXPECT_EQ(Read("k.txt"), "earlier output");
            protocol.Discard();
            output.Discard();
        } else {
            EXPECT_EQ(Read("p.txt"), "new protocol");
            EXPECT_EQ(Read("k.txt"), "new output");
        }
        size_t names = 0;
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
            (void)entry;
            ++names;
        }
        EXPECT_EQ(names, 2u);
    }
}

}  // namespace
}  // namespace vorlane::sys
