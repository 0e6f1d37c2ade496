// The four column files of the reverse-side index card, "BBK1.STR" to "BBK4.STR":
// the card builder appends one row per column text and reads the rows back to lay
// the columns out. They live in the program's work folder, are created empty at every
// interactive load and removed when the main window closes.
//
// Row layout (408 bytes, little-endian):
//   0  200 UTF-16 units  the column text, NUL-terminated (at most 199 characters)
//   400 int32            a number the caller gives with the text
//   404 int32            the number of characters of the text as stored
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "record/wide_string.h"

namespace vorlane {

struct IndexColumnRow {
    Text text;
    std::int32_t value = 0;
    std::int32_t length = 0;
};

class IndexColumnFiles {
  public:
    static constexpr int kColumnCount = 4;
    static constexpr int kRowSize = 408;
    static constexpr int kTextUnits = 200;  // the text field, its NUL included
    static constexpr int kMaxTextLength = kTextUnits - 1;

    explicit IndexColumnFiles(std::filesystem::path folder);
    ~IndexColumnFiles();
    IndexColumnFiles(const IndexColumnFiles&) = delete;
    IndexColumnFiles& operator=(const IndexColumnFiles&) = delete;

    // "BBK1.STR" for column 1 to "BBK4.STR" for column 4.
    static std::string FileName(int column);
    std::filesystem::path FilePath(int column) const;

    // Creates the four files empty (truncating old ones) and opens them for reading
    // and writing; the append positions start at 0. false with LastError() on failure,
    // and then no file stays open.
    bool Create();
    // Closes the files (they stay on disk).
    void Close();
    // Closes and deletes the files; false with LastError() when one cannot be deleted.
    bool Remove();
    bool IsOpen() const;

    // The byte position at which the next row of a column is written; the card builder
    // sets it before each use.
    long AppendPosition(int column) const;
    void SetAppendPosition(int column, long position);
    void ResetAppendPositions();

    // For each column i whose text i is non-empty, writes the row {text i (cut to 199
    // characters), value i, its length} at the column's append position and advances
    // that position by kRowSize. false with LastError() when a file is not open or a
    // write fails; the rows before the failure stay written.
    bool WriteIndexColumnRows(TextView text1, TextView text2, TextView text3, TextView text4,
                              int value1, int value2, int value3, int value4);

    // Reads the row at byte position of a column; false with LastError() when the file is
    // not open, the position is not that of a whole row in the file, or the read fails.
    bool ReadRow(int column, long position, IndexColumnRow& row);
    // The number of whole rows in a column file; -1 with LastError() on failure.
    long RowCount(int column);

    // A message for the user about the last failure.
    const std::string& LastError() const { return lastError_; }

  private:
    bool Fail(std::string message);
    bool ValidColumn(int column);

    std::filesystem::path folder_;
    std::FILE* files_[kColumnCount] = {};
    long appendPositions_[kColumnCount] = {};
    std::string lastError_;
};

}  // namespace vorlane
