// vorlane: RUSMARC records as catalogue cards, field layouts and error lists.
//
// Options on the command line run batch mode, which never makes a window: the choice
// is made before anything of the window exists, so that batch mode runs where there
// is no display. Otherwise the window opens, with the file the command line names.
//
// This file makes two executables. `vorlane` links the core alone, so that batch mode
// loads none of the window's libraries (their start-up alone costs more than checking
// a small file); when the window is wanted, it runs the window program built beside it
// (VORLANE_WINDOW_PROGRAM) in its own place, with the same arguments. That program is
// the whole of the program, window included (VORLANE_WINDOW).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "shell/batch_mode.h"
#include "shell/command_line.h"
#include "sys/file_io.h"
#include "sys/signal_cleanup.h"
#include "sys/utf8.h"
#include "sys/work_folder.h"

#ifdef VORLANE_WINDOW_PROGRAM
#include <unistd.h>

#include <cerrno>
#endif

#if VORLANE_WINDOW
#include <QApplication>
#include <QFile>

#include "framework/translations.h"
#include "ui/quillet_app.h"
#endif

namespace {

constexpr const char* kBatchUsage =
    "vorlane -I<файл> -E<протокол> -K<вывод> [-F<форма>] [-N<настройки>]";

#ifdef VORLANE_WINDOW_PROGRAM
// Runs the window program in this process's place; comes back only when it cannot. It is
// looked for in the folder of this executable as the system names it, never by a search
// path, the environment or the working folder, so that nobody but whoever installed the
// program chooses what the window runs.
int OpenWindowProgram(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path program = self.parent_path() / VORLANE_WINDOW_PROGRAM;
    int cause = error ? error.value() : 0;
    if (!error) {
        execv(program.c_str(), argv);
        cause = errno;
    }
    std::cerr << "vorlane: не удалось открыть окно: не запускается программа окна «"
              << (error ? std::string(VORLANE_WINDOW_PROGRAM) : program.string()) << "» ("
              << vorlane::sys::EncodeUtf8(vorlane::sys::DescribeSystemError(cause))
              << "); без окна программа работает в пакетном режиме: " << kBatchUsage << "\n";
    return 2;
}
#endif

vorlane::CommandLine ParseArguments(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return vorlane::ParseCommandLine(args);
}

int Run([[maybe_unused]] int argc, [[maybe_unused]] char** argv, const vorlane::CommandLine& line) {
    vorlane::sys::RemoveStaleWorkFolders();
    if (line.batch) {
        // The process ends right after the run: what the run is done with is freed behind.
        vorlane::BatchRunOptions options;
        options.freeBehind = true;
        return vorlane::RunBatch(line, std::cerr, options);
    }
#if VORLANE_WINDOW
    // Without a display the toolkit would stop the program with its own words.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::cerr << "vorlane: для окна нужен дисплей; без окна программа работает в пакетном "
                     "режиме: "
                  << kBatchUsage << "\n";
        return 2;
    }
    QApplication application(argc, argv);
    vorlane::framework::InstallQtTranslations(application);
    if (!line.openFile.empty()) {
        // The toolkit holds the path as text; the load finds these bytes again by it.
        std::error_code ignored;
        vorlane::sys::RememberGivenPath(
            std::filesystem::absolute(line.openFile, ignored).lexically_normal());
    }
    vorlane::CQuilletApp quillet(QFile::decodeName(line.openFile.c_str()));
    return quillet.Run();
#else
    std::cerr << "vorlane: эта сборка без окна; пакетный режим: " << kBatchUsage << "\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Batch mode tells a want of memory itself, with what it means for its files; this
    // is for what comes before and after it.
    const auto outOfMemory = [] {
        std::cerr << "vorlane: недостаточно памяти: программа остановлена\n";
        return 2;
    };
    vorlane::CommandLine line;
    try {
        line = ParseArguments(argc, argv);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
#ifdef VORLANE_WINDOW_PROGRAM
    // Before this run sets up anything (the clean-up thread, the blocked signals): the
    // window program sets up its own.
    if (!line.batch) {
        return OpenWindowProgram(argv);
    }
#endif
    const vorlane::sys::IoResult cleanup = vorlane::sys::InstallSignalCleanup();
    vorlane::sys::OpenStandardStreams();
    if (!cleanup) {
        std::cerr << "vorlane: " << vorlane::sys::EncodeUtf8(cleanup.message()) << "\n";
        return 2;
    }
    try {
        return Run(argc, argv, line);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}
