#include "shell/shell_globals.h"

namespace vorlane {

Text g_inputFilePath;

}  // namespace vorlane
