// The loaded file and the session: the input file, its path, the record count and the
// number of the record shown. The shell's load writes them; the record store, the
// display and the checks read them.
#pragma once

#include "record/wide_string.h"
#include "sys/input_file.h"

namespace vorlane {

// The loaded file and the session, whole. The names below are the program's names of
// its members.
struct InputSession {
    Text inputFilePath;
    sys::InputFile inputFile;
    int recordCount = 0;
    int currentRecordNumber = 0;
    int fileLoaded = 0;
};
extern InputSession g_session;

// The path of the file loaded in the window, as the file dialog gave it (case kept);
// empty until a file is loaded, and always empty in batch mode.
inline Text& g_inputFilePath = g_session.inputFilePath;

// The loaded input file: open from a load until the next load or the end of the run.
// The record readers read it at the positions of the record offset index; code that
// reads a linked record in the middle of other work borrows its position
// (sys::InputPositionScope).
inline sys::InputFile& g_inputFile = g_session.inputFile;

// The number of records the last load found, and the number of the record shown
// (0 while no record is shown).
inline int& g_recordCount = g_session.recordCount;
inline int& g_currentRecordNumber = g_session.currentRecordNumber;
// 1 once a file has been loaded.
inline int& g_fileLoaded = g_session.fileLoaded;

}  // namespace vorlane
