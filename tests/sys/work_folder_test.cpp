/*
 * Checks the per-process work folder and its subfolders against a real file system. Each test
 * starts with no work folder and with TMPDIR pointing at a fresh root, so its first request has to
 * create one there. The folder outlives a single call as state of the process, which is why the
 * fixture drops it both before and after every test.
 */
#include "sys/work_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

// Points TMPDIR at a folder of the test's own and puts everything back afterwards.
class WorkFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved ahead of the assertion below, since TearDown runs even when SetUp fails and would
        // otherwise unset a variable that had a value.
        if (const char* old = std::getenv("TMPDIR")) {
            oldTmpdir_ = old;
        }
        std::string pattern = fs::path(::testing::TempDir()) / "vorlane-root-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // A folder kept from earlier use would be handed out again, wherever TMPDIR points by
        // then.
        RemoveWorkFolder();
        ::setenv("TMPDIR", root_.c_str(), 1);
    }
    void TearDown() override {
        RemoveWorkFolder();
        if (oldTmpdir_) {
            ::setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static fs::perms Rights(const fs::path& path) {
        // The mask keeps the set-id and sticky bits too, so comparing with owner_all (0700) fails
        // on any extra bit.
        return fs::status(path).permissions() & fs::perms::all;
    }

    // Empty when TMPDIR was not set at all, which differs from set to an empty string.
    std::optional<std::string> oldTmpdir_;
    fs::path root_;
};

TEST_F(WorkFolderTest, IsMadeOnFirstUseForItsOwnerOnlyAndKeptForTheRun) {
    fs::path folder;
    ASSERT_TRUE(GetWorkFolder(folder).ok());
    EXPECT_EQ(folder.parent_path(), root_);
    EXPECT_EQ(folder.filename().native().rfind("vorlane-", 0), 0u);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Rights(folder), fs::perms::owner_all);

    fs::path again;
    ASSERT_TRUE(GetWorkFolder(again).ok());
    EXPECT_EQ(again, folder);
}

TEST_F(WorkFolderTest, SubfoldersAreOwnerOnlyAndOnlyPlainNamesAreAccepted) {
    fs::path sub;
    ASSERT_TRUE(GetWorkSubfolder("cards", sub).ok());
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_EQ(Rights(sub), fs::perms::owner_all);
    fs::path again;
    ASSERT_TRUE(GetWorkSubfolder("cards", again).ok());
    EXPECT_EQ(again, sub);

    // Joining an absolute name such as "/etc" to a path replaces the path, and ".." climbs out of
    // it.
    for (const char* bad : {"", ".", "..", "a/b", "/etc"}) {
        fs::path out = "untouched";
        EXPECT_FALSE(GetWorkSubfolder(bad, out)) << bad;
        EXPECT_EQ(out, "untouched");
    }
}

TEST_F(WorkFolderTest, RemovalTakesTheContentsAndTheNextUseMakesANewFolder) {
    fs::path folder;
    fs::path sub;
    ASSERT_TRUE(GetWorkFolder(folder).ok());
    ASSERT_TRUE(GetWorkSubfolder("print", sub).ok());
    ASSERT_TRUE(WriteWholeFile(sub / "card.txt", "x").ok());

    RemoveWorkFolder();
    EXPECT_FALSE(fs::exists(folder));
    RemoveWorkFolder();  // nothing left to remove

    fs::path next;
    ASSERT_TRUE(GetWorkFolder(next).ok());
    EXPECT_NE(next, folder);
    EXPECT_TRUE(fs::is_directory(next));
}

// Only existence is checked here: the new folder may or may not reuse the old name.
TEST_F(WorkFolderTest, AFolderRemovedFromOutsideIsMadeAgain) {
    fs::path folder;
    ASSERT_TRUE(GetWorkFolder(folder).ok());
    fs::remove_all(folder);
    fs::path next;
    ASSERT_TRUE(GetWorkFolder(next).ok());
    EXPECT_TRUE(fs::is_directory(next));
}

TEST_F(WorkFolderTest, AnUnusableTemporaryRootIsReported) {
    ::setenv("TMPDIR", (root_ / "missing").c_str(), 1);
    fs::path folder = "untouched";
    const IoResult result = GetWorkFolder(folder);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"missing"), std::u16string::npos);
    EXPECT_EQ(folder, "untouched");
}

}  // namespace
}  // namespace vorlane::sys
