/*
 * Exercises IndexColumnFiles against real files in a temporary folder. One write call takes four
 * texts and four values; each non-empty text becomes a fixed-size row in the file of its column,
 * BBK1.STR to BBK4.STR, and an empty text leaves its column untouched. Rows are read back by
 * column and byte position, so the tests check append positions, row counts and raw bytes
 * together. Create must succeed before rows can be written, and calling it again empties the
 * files.
 */
#include "record/index_column_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace vorlane {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class IndexColumnFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // Two random numbers make a name clash unlikely; create_directory does not throw when the
        // folder already exists, so a clash would silently share files between runs.
        folder_ = fs::temp_directory_path() /
                  ("vorlane-columns-" + std::to_string(random()) + "-" + std::to_string(random()));
        fs::create_directory(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(folder_, ignored);
    }
    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path folder_;
};

TEST_F(IndexColumnFilesTest, RowsGoToTheColumnsOfTheirTexts) {
    IndexColumnFiles files(folder_);
    ASSERT_TRUE(files.Create()) << files.LastError();
    for (int column = 1; column <= 4; ++column) {
        EXPECT_TRUE(fs::exists(folder_ / ("BBK" + std::to_string(column) + ".STR")));
    }
    ASSERT_TRUE(files.WriteIndexColumnRows(u"Первая", u"", u"Третья", u"", 1, 2, 3, 4));
    ASSERT_TRUE(files.WriteIndexColumnRows(u"Ещё", u"", u"", u"Четвёртая", 5, 6, 7, -8));
    // Both calls gave column 1 a text, so its next row starts after two rows; column 3 got only
    // one.
    EXPECT_EQ(files.AppendPosition(1), 2 * IndexColumnFiles::kRowSize);
    EXPECT_EQ(files.AppendPosition(2), 0);
    EXPECT_EQ(files.AppendPosition(3), IndexColumnFiles::kRowSize);
    EXPECT_EQ(files.RowCount(1), 2);
    EXPECT_EQ(files.RowCount(2), 0);
    EXPECT_EQ(files.RowCount(4), 1);

    IndexColumnRow row;
    ASSERT_TRUE(files.ReadRow(1, IndexColumnFiles::kRowSize, row)) << files.LastError();
    EXPECT_EQ(row.text, u"Ещё");
    EXPECT_EQ(row.value, 5);
    EXPECT_EQ(row.length, 3);
    // Column 4 got its first row from the second call, yet it lies at 0: skipped columns are not
    // padded, so equal positions in two columns need not come from the same call.
    ASSERT_TRUE(files.ReadRow(4, 0, row));
    EXPECT_EQ(row.text, u"Четвёртая");
    EXPECT_EQ(row.value, -8);
    ASSERT_TRUE(files.ReadRow(3, 0, row));
    EXPECT_EQ(row.text, u"Третья");
}

TEST_F(IndexColumnFilesTest, RowLayoutIsLittleEndian) {
    IndexColumnFiles files(folder_);
    ASSERT_TRUE(files.Create());
    ASSERT_TRUE(files.WriteIndexColumnRows(u"Ab", u"", u"", u"", 0x01020304, 0, 0, 0));
    // Closed first, so the raw read does not depend on buffered bytes having reached the file.
    files.Close();
    const std::string bytes = Bytes(folder_ / "BBK1.STR");
    // 200 UTF-16 units take 400 bytes, then the value and the length take 4 each: 408.
    ASSERT_EQ(bytes.size(), 408u);
    // The explicit count is needed because the literal holds NULs and would otherwise end after
    // "A".
    EXPECT_EQ(bytes.substr(0, 6), std::string("A\0b\0\0\0", 6));
    EXPECT_EQ(bytes.substr(400, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(bytes.substr(404, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(Bytes(folder_ / "BBK2.STR").size(), 0u);
}

TEST_F(IndexColumnFilesTest, PositionsLongTextsAndRecreation) {
    IndexColumnFiles files(folder_);
    ASSERT_TRUE(files.Create());
    const Text longText(250, u'x');
    ASSERT_TRUE(files.WriteIndexColumnRows(u"", longText, u"", u"", 0, 9, 0, 0));
    IndexColumnRow row;
    ASSERT_TRUE(files.ReadRow(2, 0, row));
    EXPECT_EQ(row.text, Text(199, u'x'));  // the row holds 199 characters and its NUL
    EXPECT_EQ(row.length, 199);

    // The card builder sets the append position; a row written there replaces the old one.
    files.SetAppendPosition(2, 0);
    ASSERT_TRUE(files.WriteIndexColumnRows(u"", u"new", u"", u"", 0, 1, 0, 0));
    ASSERT_TRUE(files.ReadRow(2, 0, row));
    EXPECT_EQ(row.text, u"new");
    // Still 1, as the row was overwritten in place, not appended.
    EXPECT_EQ(files.RowCount(2), 1);

    // Positions that are not those of a whole row in the file are refused.
    EXPECT_FALSE(files.ReadRow(2, IndexColumnFiles::kRowSize, row));
    EXPECT_NE(files.LastError().find("BBK2.STR"), std::string::npos);
    // 5 falls inside the first row, not on a row boundary.
    EXPECT_FALSE(files.ReadRow(2, 5, row));
    EXPECT_FALSE(files.ReadRow(5, 0, row));

    // A new load truncates the files and starts the positions again.
    ASSERT_TRUE(files.Create());
    EXPECT_EQ(files.RowCount(2), 0);
    EXPECT_EQ(files.AppendPosition(2), 0);
}

TEST_F(IndexColumnFilesTest, FailuresAreReported) {
    IndexColumnFiles missing(folder_ / "no-such-folder");
    EXPECT_FALSE(missing.Create());
    EXPECT_NE(missing.LastError().find("BBK1.STR"), std::string::npos);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.WriteIndexColumnRows(u"a", u"", u"", u"", 0, 0, 0, 0));
    EXPECT_NE(missing.LastError().find("BBK1.STR"), std::string::npos);
    // Empty texts write nothing, so nothing can fail.
    EXPECT_TRUE(missing.WriteIndexColumnRows(u"", u"", u"", u"", 0, 0, 0, 0));
    IndexColumnRow row;
    EXPECT_FALSE(missing.ReadRow(1, 0, row));
    // -1 tells a file that is not open from an open one with 0 rows.
    EXPECT_EQ(missing.RowCount(1), -1);
}

TEST_F(IndexColumnFilesTest, RemoveDeletesTheFiles) {
    IndexColumnFiles files(folder_);
    ASSERT_TRUE(files.Create());
    ASSERT_TRUE(files.WriteIndexColumnRows(u"a", u"b", u"c", u"d", 0, 0, 0, 0));
    // Called without Close, so Remove must also leave the object closed.
    EXPECT_TRUE(files.Remove()) << files.LastError();
    EXPECT_FALSE(files.IsOpen());
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_TRUE(files.Remove());  // nothing left to delete is no failure
}

}  // namespace
}  // namespace vorlane
