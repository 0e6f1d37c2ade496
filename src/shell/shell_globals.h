// Values of the application shell that the record and card code reads.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// The path of the file loaded interactively, as the user chose it (case kept);
// empty until a file is loaded and in batch mode.
extern Text g_inputFilePath;

}  // namespace vorlane
