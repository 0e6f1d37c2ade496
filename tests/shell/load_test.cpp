/*
 * Checks what loading an input file does to the work folder on disk and to the global state that
 * the rest of the program reads. A successful LoadInputFile puts a new g_loadedFile in force, with
 * its own folder and index, and sets the record count and link index to match. A failed one leaves
 * the previous load fully usable. The tests share these globals within one process, so each starts
 * with PrepareRun and ends with CloseLoadedFile.
 */
#include "shell/load.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "display/loaded_index.h"
#include "record/input_session.h"
#include "settings/settings_fixture.h"
#include "shell/start_up.h"
#include "support/record_builder.h"
#include "sys/file_io.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

class LoadTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareRun(); }
    // Some tests have already closed the file themselves, so CloseLoadedFile has to accept a call
    // with nothing loaded.
    void TearDown() override { CloseLoadedFile(); }
};

TEST_F(LoadTest, LoadsARealFileIntoWorkFilesOfItsOwn) {
    const LoadOutcome outcome = LoadInputFile(testing::RealDataPath("nlr/TEST1.ISO"), true);
    // Fatal, because the checks below go through g_loadedFile.
    ASSERT_TRUE(outcome.ok) << sys::EncodeUtf8(outcome.message);
    EXPECT_EQ(g_recordCount, 81);
    EXPECT_EQ(g_currentRecordNumber, 1);
    EXPECT_EQ(g_fileLoaded, 1);
    ASSERT_TRUE(g_loadedFile);
    EXPECT_TRUE(std::filesystem::exists(g_loadedFile->folder / "ISOCNV.SMH"));
    // The offset file holds one fixed-size entry per record and nothing else, so its size follows
    // from the count of 81.
    EXPECT_EQ(std::filesystem::file_size(g_loadedFile->folder / "ISOCNV.SMH"),
              81u * kOffsetEntrySize);
    EXPECT_TRUE(std::filesystem::exists(g_loadedFile->folder / "BBK1.STR"));
    EXPECT_EQ(sys::EncodeUtf8(g_inputFilePath), testing::RealDataPath("nlr/TEST1.ISO"));
    Text record;
    // Records count from 1, so 81 is the last one; fetching it shows that the index reaches the
    // end of the file.
    ASSERT_TRUE(FetchIndexedRecord(g_loadedFile->index.get(), 81, record));
    EXPECT_FALSE(FieldText(u"001", record).empty());
}

// A file of any size the file system holds may be loaded: a sparse one of 5 GiB (no room
// on the disk for it) is not refused.
TEST_F(LoadTest, AFileLargerThanFourGiBIsNotRefused) {
    // The process id in the name keeps test runs going on at the same time from sharing the file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vorlane-load-large-" + std::to_string(::getpid()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is resized.
    std::ofstream(path, std::ios::binary)
        << testing::ReadFileBytes(testing::RealDataPath("nlr/TEST2.ISO"));
    // 5 << 30 is 5368709120, above the 4294967296 that 32 bits can count. The std::uintmax_t
    // operand matters, as the same shift in a 32-bit int would overflow.
    std::filesystem::resize_file(path, std::uintmax_t{5} << 30);
    const sys::IoResult checked = CheckInputFile(path.string());
    // Removed before the result is checked, so a failed expectation does not leave the file
    // behind.
    std::filesystem::remove(path);
    EXPECT_TRUE(checked.ok()) << sys::EncodeUtf8(checked.message());
}

TEST_F(LoadTest, AFileThatCannotBeOpenedKeepsThePreviousLoad) {
    ASSERT_TRUE(LoadInputFile(testing::RealDataPath("nlr/TEST2.ISO"), true).ok);
    // Held as a copy, so the check after the failed load compares against the old value and not
    // against whatever g_loadedFile holds by then.
    const std::filesystem::path folder = g_loadedFile->folder;
    const LoadOutcome outcome = LoadInputFile("/nonexistent/file.iso", true);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(u"/nonexistent/file.iso"), std::u16string::npos);
    EXPECT_EQ(g_recordCount, 1);
    EXPECT_EQ(g_loadedFile->folder, folder);
    EXPECT_TRUE(std::filesystem::exists(folder / "ISOCNV.SMH"));
    Text record;
    EXPECT_TRUE(FetchIndexedRecord(g_loadedFile->index.get(), 1, record));
}

TEST_F(LoadTest, ANewLoadRemovesTheWorkFilesOfTheOldOne) {
    // The false marks a batch load: besides making no column files, it leaves g_inputFilePath
    // empty, while the interactive load in the first test fills it.
    ASSERT_TRUE(LoadInputFile(testing::RealDataPath("nlr/TEST2.ISO"), false).ok);
    const std::filesystem::path old = g_loadedFile->folder;
    EXPECT_FALSE(std::filesystem::exists(old / "BBK1.STR"));  // batch loads make no column files
    EXPECT_TRUE(g_inputFilePath.empty());
    ASSERT_TRUE(LoadInputFile(testing::RealDataPath("nlr/ur.iso"), true).ok);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_NE(g_loadedFile->folder, old);
}

// The renders read the links of the load in force, through a load that fails and a new
// load, and none once it is closed (its index is gone with it).
TEST_F(LoadTest, TheRendersReadTheIndexOfTheLoadInForceAndNoneOnceItIsClosed) {
    EXPECT_EQ(g_linkIndex, nullptr);
    ASSERT_TRUE(LoadInputFile(testing::RealDataPath("nlr/TEST2.ISO"), false).ok);
    EXPECT_EQ(g_linkIndex, g_loadedFile->index.get());
    const LinkIndex* const first = g_linkIndex;
    EXPECT_FALSE(LoadInputFile("/nonexistent/file.iso", false).ok);
    // The same pointer as before the failure, so the old index was kept and not rebuilt.
    EXPECT_EQ(g_linkIndex, first);
    ASSERT_TRUE(LoadInputFile(testing::RealDataPath("nlr/ur.iso"), true).ok);
    // Compared with the index of the new load and not with first, since memory that has been freed
    // may be handed out again at the same address.
    EXPECT_EQ(g_linkIndex, g_loadedFile->index.get());
    CloseLoadedFile();
    EXPECT_EQ(g_linkIndex, nullptr);
}

// Finding no records is not a failure: the load succeeds with a count of 0 and reports the matter
// in warnings. The three inputs are an empty file, one with line ends only, and one in another
// format.
TEST_F(LoadTest, AFileWithoutRecordsSaysSoAndShowsNoEndOfFileWarning) {
    const std::string files[] = {
        "", "\r\n\r\n",
        testing::ReadFileBytes(testing::RealDataPath("neb/not-iso2709-marcxml.mrc"))};
    for (const std::string& bytes : files) {
        testing::ScratchFolder scratch;
        // The Cyrillic name also checks that the path comes through the UTF-8 decoding intact in
        // the message.
        const std::filesystem::path path = scratch / "Пустой.iso";
        ASSERT_TRUE(sys::WriteWholeFile(path, bytes).ok());
        const LoadOutcome outcome = LoadInputFile(path.string(), true);
        ASSERT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.warnings, u"В файле «" + sys::DecodeUtf8(path.string()) +
                                        u"» не найдено ни одной записи ISO 2709.");
        EXPECT_EQ(g_recordCount, 0);
        EXPECT_EQ(EndOfFileWarning(g_loadedFile->scan), u"");
        // Closes this load before the next pass writes its own file and loads it.
        CloseLoadedFile();
    }
}

}  // namespace
}  // namespace vorlane
