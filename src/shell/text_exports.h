// Saving what the window shows, or what the checks find, as UTF-16LE text files with a
// byte-order mark. The window asks for the file name (the save dialog, with the filter
// below) and calls these; cancelling the dialog simply calls nothing.
//
// Every file is written in full or not at all: the text is made first and then written
// safely (sys::WriteFileAtomically), and a failed write comes back as kFailed with the
// message for the user, so the window never reports as saved what was not.
#pragma once

#include <cstdint>
#include <filesystem>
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

// What the view's text exports may do, whole. The names are the program's names of its
// members (g_cardViewShown: navigation.h).
struct ExportState {
    int cardViewShown = 0;
    int outputFileOpen = 0;
    std::filesystem::path saveAsFile;
};
extern ExportState g_exportState;

// 1 while the file of the last "Сохранить Как" is there for "Добавить": set by a Save As
// that wrote its file, cleared by a Save As that could not and by every load.
inline int& g_outputFileOpen = g_exportState.outputFileOpen;

// The file of the last Save As that wrote its file (empty while g_outputFileOpen is 0).
const std::filesystem::path& SaveAsFilePath();
// Every load: Add needs a new Save As.
void ForgetSaveAsFile();

// "Сохранить Как": the record shown, rendered for export in the display mode in force,
// followed by three line feeds, into a new file at path, which Add then appends to.
// Not run while no file is loaded. A file without records gets the byte-order mark only.
ExportOutcome SaveShownRecordAs(const std::filesystem::path& path);
// The same in the display mode that renders nothing but a structure error.
ExportOutcome SaveShownRecordAsMode5(const std::filesystem::path& path);
// "Добавить": the record shown, rendered for export in the display mode in force now and
// followed by three line feeds, appended to the file of the last Save As; not run while
// there is none. The file is rewritten safely, so it either keeps what it held or gains
// the whole text.
ExportOutcome AddShownRecord();

// "Сохранить Как (список)": every record of the loaded file, rendered in the display
// mode in force with the error-list header, the checks counting, each non-empty text
// followed by three line feeds (but for the records of whole sets while the exchange-fund
// list form is on, which are counted and not written), then, in the error-list mode, the
// quality summary. The counters start from 0.
ExportOutcome SaveAllRecordsAs(const std::filesystem::path& path,
                               const ExportProgress& progress = {});
// Every record rendered in the mode that shows nothing but a structure error: the texts
// of the broken records, joined without separators.
ExportOutcome SaveAllRecordsAsMode5(const std::filesystem::path& path,
                                    const ExportProgress& progress = {});

// The quality summary of the counters of the last counting pass, for recordsWalked
// records of which recordsWithText had a text: the records with errors per kind of check
// (each count from column 62) when any kind counted one, and per tag when any tag did.
Text FormatQualitySummary(int recordsWalked, int recordsWithText);

// Walks the record offset index of the loaded file: for every record k from 1 on, the
// input file is moved to the record's offset and g_recordLength set to its length, then
// visit(k) runs; progress hears k × 100 / count after each record and 0 at the end.
void ForEachLoadedRecord(const std::function<void(int recordNumber)>& visit,
                         const ExportProgress& progress);

}  // namespace vorlane
