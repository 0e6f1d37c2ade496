// What the text exports need of the export rendering, declared here until the export
// rendering (display/export_render.h) declares it; then this header includes that one.
#pragma once

#include "display/render_record.h"
#include "record/wide_string.h"
#include "sys/input_file.h"

namespace vorlane {

// The export rendering of the record at the position of dataFile in mode: the text
// that "Сохранить Как" and "Добавить" write for it, without the three line feeds the
// commands put after it. false, with out left as it was, when the data end before the
// record does: nothing is written for it. The export changes none of the per-record
// values of the record shown (the commands keep them besides).
bool RenderRecordForExport(sys::InputFile& dataFile, DisplayMode mode, Text& out);

}  // namespace vorlane
