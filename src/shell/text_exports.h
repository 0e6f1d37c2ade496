// Saving what the window shows, or what the checks find, as UTF-16LE text files with a
// byte-order mark. The window asks for the file name (the save dialog, with the filter
// below) and calls these; cancelling the dialog simply calls nothing.
//
// Every file is written in full or not at all: the text is made first and then written
// safely (sys::WriteFileAtomically), and a failed write comes back as kFailed with the
// message for the user, so the window never reports as saved what was not.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "record/wide_string.h"
#include "sys/input_file.h"

namespace vorlane {

// The label of the one filter of the save dialog (it carries no pattern of its own).
inline constexpr TextView kTextFilesFilterLabel = u"TXT-файлы (*.txt)";

enum class ExportStatus {
    kWritten,  // the file holds everything the command had to write
    kNotRun,   // nothing to do: no file loaded, or Add with no file of a Save As
    kFailed,   // the file could not be written; message says why
};

struct ExportOutcome {
    ExportStatus status = ExportStatus::kNotRun;
    Text message;  // kFailed only: what failed, naming the file
    bool written() const { return status == ExportStatus::kWritten; }
};

// Told the whole percentage of the records done, after each record, and 0 at the end.
using ExportProgress = std::function<void(int percent)>;

// Walks the record offset index of the loaded file: for every record k from 1 on, the
// input file is moved to the record's offset and g_recordLength set to its length, then
// visit(k) runs; progress hears k × 100 / count after each record and 0 at the end.
void ForEachLoadedRecord(const std::function<void(int recordNumber)>& visit,
                         const ExportProgress& progress);

// Keeps the state of the record shown while a pass reads, checks or renders other
// records: the decoded record and its length, its encodings, its per-record flags and
// link lists, and the input position, given back on every path.
class ShownRecordScope {
  public:
    ShownRecordScope();
    ~ShownRecordScope();
    ShownRecordScope(const ShownRecordScope&) = delete;
    ShownRecordScope& operator=(const ShownRecordScope&) = delete;

  private:
    Text currentRecord_;
    int recordLength_;
    int inputEncoding_;
    std::int32_t displayEncoding_;
    char16_t recordTypeCode_;
    Text collectiveHeadingTag_;
    int recordEndWithoutFieldEnd_;
    int recordHasErrors_;
    int lineFeedSeen_;
    int ownHoldingsRecord_;
    std::vector<int> multiVolumeLinks_;
    std::vector<int> analyticLinks_;
    std::vector<int> otherLinks_;
    std::int64_t inputPosition_;
};

}  // namespace vorlane
