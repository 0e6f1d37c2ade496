// State of the application shell that the card text and the checks read.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// The path of the file loaded in the window, as the file dialog gave it (case kept);
// empty until a file is loaded, and always empty in batch mode.
extern Text g_inputFilePath;

}  // namespace vorlane
