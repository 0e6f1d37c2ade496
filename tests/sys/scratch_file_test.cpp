#include "sys/scratch_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_size_limit_scope.h"
#include "sys/utf8.h"
#include "sys/work_folder.h"

namespace vorlane::sys {
namespace {

// The names in the run's work folder.
std::vector<std::string> WorkFolderNames() {
    std::filesystem::path folder;
    EXPECT_TRUE(GetWorkFolder(folder).ok());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Pieces of every size, some larger than a block that is written at once, are read back
// whole in order, those still waiting to be written among them, and each where Append
// said it begins; nothing of them has a name in the work folder.
TEST(ScratchFile, WhatIsAppendedIsReadBackWhereItBegan) {
    const std::vector<std::string> before = WorkFolderNames();
    ScratchFile file;
    std::vector<std::string> pieces;
    std::vector<std::uint64_t> starts;
    for (size_t k = 0; k < 300; ++k) {
        const size_t size = k % 50 == 7 ? (size_t{3} << 19) + k : k * 37 % 5000;
        pieces.push_back(std::string(size, static_cast<char>('a' + k % 26)) + std::to_string(k));
        std::uint64_t at = 0;
        ASSERT_TRUE(file.Append(pieces.back(), at).ok());
        starts.push_back(at);
    }
    EXPECT_EQ(WorkFolderNames(), before);
    std::uint64_t expectedAt = 0;
    std::string back;
    for (size_t k = 0; k < pieces.size(); ++k) {
        EXPECT_EQ(starts[k], expectedAt);
        expectedAt += pieces[k].size();
        ASSERT_TRUE(file.Read(starts[k], pieces[k].size(), back).ok());
        ASSERT_EQ(back, pieces[k]) << "piece " << k;
    }
    EXPECT_EQ(file.Size(), expectedAt);
    // Appends after reads go on at the end.
    std::uint64_t at = 0;
    ASSERT_TRUE(file.Append("tail", at).ok());
    EXPECT_EQ(at, expectedAt);
    ASSERT_TRUE(file.Read(at, 4, back).ok());
    EXPECT_EQ(back, "tail");
    ASSERT_TRUE(file.Read(starts[1], pieces[1].size(), back).ok());
    EXPECT_EQ(back, pieces[1]);
}

// After Flush a forked process (a worker of batch mode's output pass) reads what was
// appended and writes nothing to the file it shares: what this process appends later
// reads back where Append said.
TEST(ScratchFile, AProcessForkedAfterAFlushOnlyReads) {
    ScratchFile file;
    const std::string first(1000, 'a');
    std::uint64_t firstAt = 0;
    ASSERT_TRUE(file.Append(first, firstAt).ok());
    ASSERT_TRUE(file.Flush().ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string back;
        ::_exit(file.Read(firstAt, first.size(), back).ok() && back == first ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string second(size_t{2} << 20, 'b');
    std::uint64_t secondAt = 0;
    ASSERT_TRUE(file.Append(second, secondAt).ok());
    std::string back;
    ASSERT_TRUE(file.Read(secondAt, second.size(), back).ok());
    EXPECT_EQ(back, second);
    ASSERT_TRUE(file.Read(firstAt, first.size(), back).ok());
    EXPECT_EQ(back, first);
}

// A write that fails (a file-size limit, as a full disk would) says so with its cause.
TEST(ScratchFile, AFailedWriteSaysWhy) {
    ScratchFile file;
    const IoResult appended = [&] {
        const testing::FileSizeLimitScope limit(4096);
        EXPECT_TRUE(limit.ok());
        std::uint64_t at = 0;
        return file.Append(std::string(size_t{2} << 20, 'x'), at);
    }();
    ASSERT_FALSE(appended);
    EXPECT_NE(appended.message().find(u"Не удалось записать рабочий файл"), std::u16string::npos)
        << EncodeUtf8(appended.message());
    EXPECT_NE(appended.message().find(u"файл слишком велик"), std::u16string::npos);
}

}  // namespace
}  // namespace vorlane::sys
