#include "shell/export_dependencies.h"

#include <cstdint>

#include "record/record_reader.h"
#include "shell/shell_globals.h"

namespace vorlane {

// Stands in for the export rendering until it is built: the record as the view renders
// it. The commands that call it keep the state of the record shown around it.
bool RenderRecordForExport(sys::InputFile& dataFile, DisplayMode mode, Text& out) {
    const std::int64_t at = dataFile.Tell();
    RawRecord raw;
    if (ReadRecordBytes(dataFile, raw) != RecordRead::kComplete) {
        dataFile.Seek(at);
        return false;
    }
    dataFile.Seek(at);
    Text text;
    int hierarchicalLevel = 0;
    RenderRecord(text, dataFile, mode, 0, 0, 0, 0, g_currentRecordNumber, hierarchicalLevel);
    out.swap(text);
    return true;
}

}  // namespace vorlane
