// vorlane: RUSMARC records as catalogue cards, field layouts and error lists.
//
// Options on the command line run batch mode, which never makes a window: the choice
// is made before anything of the window exists, so that batch mode runs where there
// is no display. Otherwise the window opens, with the file the command line names.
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

#if VORLANE_WINDOW
#include <QApplication>
#include <QFile>

#include "framework/translations.h"
#include "ui/quillet_app.h"
#endif

namespace {

int Run(int argc, char** argv) {
    vorlane::sys::RemoveStaleWorkFolders();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vorlane::CommandLine line = vorlane::ParseCommandLine(args);
    if (line.batch) {
        return vorlane::RunBatch(line, std::cerr);
    }
#if VORLANE_WINDOW
    // Without a display the toolkit would stop the program with its own words.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::cerr
            << "vorlane: для окна нужен дисплей; без окна программа работает в пакетном "
               "режиме: vorlane -I<файл> -E<протокол> -K<вывод> [-F<форма>] [-N<настройки>]\n";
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
    std::cerr << "vorlane: эта сборка без окна; пакетный режим: "
                 "vorlane -I<файл> -E<протокол> -K<вывод> [-F<форма>] [-N<настройки>]\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const vorlane::sys::IoResult cleanup = vorlane::sys::InstallSignalCleanup();
    vorlane::sys::OpenStandardStreams();
    if (!cleanup) {
        std::cerr << "vorlane: " << vorlane::sys::EncodeUtf8(cleanup.message()) << "\n";
        return 2;
    }
    // Batch mode tells a want of memory itself, with what it means for its files; this
    // is for what comes before and after it.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "vorlane: недостаточно памяти: программа остановлена\n";
        return 2;
    }
}
