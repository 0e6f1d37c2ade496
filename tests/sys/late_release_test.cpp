#include "sys/late_release.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

class LateReleaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlane-late-release-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void Write(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // This process's descriptors of files in the test's folder, whether or not they
    // still have a name there.
    int DescriptorsOfTheFolder() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const fs::path named = fs::read_symlink(entry.path(), ec);
            count += !ec && named.native().rfind(dir_.native() + "/", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    fs::path dir_;
};

// Only regular files are held, links not followed in a folder, and a pipe's name is
// never opened for reading (which would wait for a writer).
TEST_F(LateReleaseTest, OnlyRegularFilesAreHeld) {
    Write("a", "the file's bytes");
    Write("b", "another");
    fs::create_directory(Path("sub"));
    Write("sub/c", "in a subfolder");
    fs::create_symlink(Path("a"), Path("link"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    LateRelease late;
    for (const char* name : {"fifo", "sub", "missing"}) {
        late.Hold(Path(name));
    }
    EXPECT_EQ(late.held(), 0u);
    late.Hold(Path("link"));  // a name given is followed
    EXPECT_EQ(late.held(), 1u);
    late.HoldFilesIn(dir_);
    EXPECT_EQ(late.held(), 3u);  // a and b again; not sub/c, not the link, not the pipe
    late.HoldFilesIn(Path("missing"));
    EXPECT_EQ(late.held(), 3u);
}

// A file whose name is gone stays while held; once handed on, the last descriptors are
// the process's, which holds nothing else of the caller's (a reader of the caller's
// standard error sees its end when the caller ends) and ends by itself.
TEST_F(LateReleaseTest, TheFilesGoWithAProcessThatHoldsNothingElse) {
    Write("earlier", std::string(1 << 20, 'e'));
    Write("work", "entries");
    int stream[2] = {-1, -1};
    ASSERT_EQ(::pipe(stream), 0);  // inherited, as a caller's standard error is
    pid_t helper = -1;
    {
        LateRelease late;
        late.Hold(Path("earlier"));
        late.Hold(Path("work"));
        ASSERT_EQ(late.held(), 2u);
        fs::remove(Path("earlier"));
        fs::remove(Path("work"));
        EXPECT_EQ(DescriptorsOfTheFolder(), 2);
        helper = late.ReleaseBehind();
        EXPECT_EQ(late.held(), 0u);
        EXPECT_EQ(DescriptorsOfTheFolder(), 0);
    }
    ASSERT_GT(helper, 0);
    ::close(stream[1]);
    pollfd end{stream[0], POLLIN, 0};
    ASSERT_EQ(::poll(&end, 1, 10000), 1) << "the process kept the caller's stream open";
    char byte = 0;
    EXPECT_EQ(::read(stream[0], &byte, 1), 0);
    ::close(stream[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Nothing held: no process is made. Files held and not handed on are closed with the
// holder.
TEST_F(LateReleaseTest, NothingHeldMakesNoProcessAndAHolderClosesWhatItHolds) {
    LateRelease none;
    EXPECT_EQ(none.ReleaseBehind(), -1);
    Write("a", "bytes");
    {
        LateRelease late;
        late.Hold(Path("a"));
        EXPECT_EQ(DescriptorsOfTheFolder(), 1);
    }
    EXPECT_EQ(DescriptorsOfTheFolder(), 0);
}

}  // namespace
}  // namespace vorlane::sys
