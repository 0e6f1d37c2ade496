// The program's command line, as the shell gives it: `vorlane` alone opens the window,
// `vorlane FILE` opens FILE in the window, and any of the options -I<file> -F<form>
// -E<file> -N<file> -K<file> runs batch mode without a window. A value may be attached
// to its option or be the next argument; option letters are taken in either case and
// paths keep theirs.
#pragma once

#include <string>
#include <vector>

namespace vorlane {

struct CommandLine {
    bool batch = false;
    std::string openFile;       // the window's file to open, when one was given
    std::string input;          // -I
    std::string form;           // -F, as given
    std::string errorProtocol;  // -E
    std::string outputFile;     // -K
    std::string settingsFile;   // -N
    bool hasForm = false;
    bool hasErrorProtocol = false;
    bool hasOutputFile = false;
    bool hasSettingsFile = false;
    std::string error;  // non-empty: the line cannot be used (batch mode then exits 2)
};

// args are the arguments after the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vorlane
