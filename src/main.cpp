// vorlane: RUSMARC records as catalogue cards, field layouts and error lists.
#include <iostream>
#include <string>
#include <vector>

#include "shell/batch_mode.h"
#include "shell/command_line.h"
#include "sys/signal_cleanup.h"

int main(int argc, char** argv) {
    vorlane::sys::InstallSignalCleanup();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const vorlane::CommandLine line = vorlane::ParseCommandLine(args);
    if (line.batch) {
        return vorlane::RunBatch(line, std::cerr);
    }
    std::cerr << "vorlane: окно программы в этой сборке ещё не готово; "
                 "пакетный режим: vorlane -I<файл> -E<протокол> -K<вывод> [-F<форма>] [-N<настройки>]\n";
    return 2;
}
