#include "record/input_session.h"

namespace vorlane {

Text g_inputFilePath;
sys::InputFile g_inputFile;
int g_recordCount = 0;
int g_currentRecordNumber = 0;
int g_fileLoaded = 0;

}  // namespace vorlane
