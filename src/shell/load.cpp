/*
 * Builds a new load completely on the side before it gives up the one in force. LoadInputFile
 * checks the path, makes a numbered work folder with the link index and, for the window, the
 * column files; a failure up to that point leaves the previous load untouched. Only then does it
 * call CloseLoadedFile, open g_inputFile, publish the new objects through g_linkIndex and
 * g_indexColumnFiles, and scan. Those two globals only borrow: the LoadedFile owns what they point
 * at, so CloseLoadedFile clears them before it destroys the objects.
 */
#include "shell/load.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "cardtext/card_layout_globals.h"
#include "display/loaded_index.h"
#include "printing/print_script.h"
#include "record/input_session.h"
#include "record/shown_record.h"
#include "settings/settings_file.h"
#include "shell/start_up.h"
#include "sys/utf8.h"
#include "sys/work_folder.h"

namespace vorlane {

// Assigned only once the scan has returned, so a hook that runs during the scan finds it null and
// reaches the index through g_linkIndex.
std::unique_ptr<LoadedFile> g_loadedFile;

namespace {

std::u16string Utf16(const std::string& utf8) {
    return sys::DecodeUtf8(utf8);
}

// Separates warnings with a line feed, with none before the first or after the last: A and then B
// give "A\nB".
void AddWarning(LoadOutcome& outcome, const std::u16string& text) {
    if (!outcome.warnings.empty()) {
        outcome.warnings += u"\n";
    }
    outcome.warnings += text;
}

// The message of an input that cannot be loaded, with its cause.
std::u16string InputFailure(const std::string& path, const std::u16string& cause) {
    return u"Не удалось открыть входной файл «" + sys::TextFromPath(path) + u"»: " + cause + u".";
}

}  // namespace

// The descriptor is only a probe; LoadInputFile opens the path again through g_inputFile, so that
// second open has a failure branch of its own.
sys::IoResult CheckInputFile(const std::string& path) {
    // Opened, not only looked at, so that what cannot be read is told now; and never
    // waited on, so that a named pipe is refused rather than holding the run.
    int error = 0;
    unsigned mode = 0;
    const int descriptor = sys::OpenRegularFile(path, error, mode);
    if (descriptor < 0) {
        return sys::IoResult::Failure(InputFailure(path, sys::DescribeOpenFailure(error, mode)));
    }
    ::close(descriptor);
    return sys::IoResult::Ok();
}

void CloseLoadedFile() {
    if (!g_loadedFile) {
        return;
    }
    if (g_linkIndex == g_loadedFile->index.get()) {
        g_linkIndex = nullptr;
    }
    g_loadedFile->index.reset();
    if (g_indexColumnFiles == g_loadedFile->columns.get()) {
        g_indexColumnFiles = nullptr;
    }
    g_loadedFile->columns.reset();
    std::error_code ignored;
    // With the error_code overload a folder that cannot be removed does not throw, and the load is
    // dropped all the same.
    std::filesystem::remove_all(g_loadedFile->folder, ignored);
    g_loadedFile.reset();
}

LoadOutcome LoadInputFile(const std::string& path, bool interactive, const ScanHooks& hooks) {
    // Advances even when the load fails later on, so a new folder never shares its name with the
    // one still in force: load-1, then load-2.
    static int loadNumber = 0;
    LoadOutcome outcome;

    if (const sys::IoResult input = CheckInputFile(path); !input) {
        outcome.message = input.message();
        return outcome;
    }

    auto loaded = std::make_unique<LoadedFile>();
    loaded->path = path;
    const sys::IoResult folder =
        sys::GetWorkSubfolder("load-" + std::to_string(++loadNumber), loaded->folder);
    if (!folder) {
        outcome.message = u"Не удалось создать рабочую папку: " + folder.message();
        return outcome;
    }
    std::string error;
    loaded->index = LinkIndex::Create(loaded->folder.string(), error);
    if (!loaded->index) {
        std::filesystem::remove_all(loaded->folder);
        outcome.message = Utf16(error);
        return outcome;
    }
    if (interactive) {
        loaded->columns = std::make_unique<IndexColumnFiles>(loaded->folder);
        if (!loaded->columns->Create()) {
            outcome.message = Utf16(loaded->columns->LastError());
            loaded->index.reset();
            std::filesystem::remove_all(loaded->folder);
            return outcome;
        }
    }

    // From here on the new load replaces the old one.
    CloseLoadedFile();
    ResetPerFileState();
    std::filesystem::path printFolder;
    const sys::IoResult script = GetPrintFolder(printFolder);
    // When no print folder could be had, its failure is carried on as the write's result, so one
    // branch reports either as a warning and the load goes on.
    const sys::IoResult written = script ? WritePrintScript(printFolder) : script;
    if (!written) {
        AddWarning(outcome, u"Не удалось записать сценарий печати карточек: " + written.message());
    }
    // Set only on success: a snapshot that failed is tried again at the next interactive load.
    static bool snapshotTaken = false;
    if (interactive && !snapshotTaken) {
        const SettingsFileOutcome snapshot = WriteInitialSettingsFile();
        snapshotTaken = snapshot.ok;
        if (!snapshot.ok) {
            AddWarning(outcome, snapshot.message);
        }
    }

    g_inputFile.Close();
    // Open returns only a yes or no, so the cause is read from errno; clearing it first keeps out
    // a stale value, and EIO stands in when none was set.
    errno = 0;
    if (!g_inputFile.Open(path)) {
        outcome.message = InputFailure(path, sys::DescribeSystemError(errno != 0 ? errno : EIO));
        g_recordCount = 0;
        g_currentRecordNumber = 0;
        g_fileLoaded = 0;
        return outcome;
    }
    g_linkIndex = loaded->index.get();
    g_indexColumnFiles = loaded->columns.get();
    InstallRecordFetcher(g_inputFile, *loaded->index);
    g_inputFilePath = interactive ? Utf16(path) : Text();
    g_fileLoaded = 1;
    g_multiVolumeLinks.clear();

    loaded->scan = ScanInputFile(g_inputFile, *loaded->index, hooks);
    g_recordCount = loaded->scan.recordCount;
    g_currentRecordNumber = g_recordCount > 0 ? 1 : 0;
    outcome.ok = loaded->scan.ok;
    if (!loaded->scan.ok) {
        outcome.message = loaded->scan.message;
    } else if (interactive && loaded->scan.recordCount == 0) {
        // Batch mode makes this its error; the window says it and shows the empty file.
        AddWarning(outcome, NoRecordMessage(path));
    }
    g_inputFile.Seek(0);
    // Moving the unique_ptr leaves the index and column files at their addresses, so the borrowed
    // pointers set before the scan stay valid.
    g_loadedFile = std::move(loaded);
    return outcome;
}

}  // namespace vorlane
