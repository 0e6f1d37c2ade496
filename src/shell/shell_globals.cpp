/*
 * Holds the loaded file's path and the shared input file.
 */
#include "shell/shell_globals.h"

namespace vorlane {

Text g_inputFilePath;
sys::InputFile g_inputFile;

}  // namespace vorlane
