/*
 * Sorts the arguments into window or batch use in two passes. The first only looks for something
 * shaped like an option, and finding one selects batch mode; the second runs in batch mode alone
 * and stores each option's value. The first error ends the second pass, and fields filled before
 * it stay filled.
 */
#include "shell/command_line.h"

namespace vorlane {

namespace {

bool IsOption(const std::string& arg) {
    // A lone "-" is no option: given by itself it becomes openFile.
    return arg.size() >= 2 && arg[0] == '-';
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (const std::string& arg : args) {
        if (IsOption(arg)) {
            line.batch = true;
        }
    }
    if (!line.batch) {
        if (args.size() == 1) {
            line.openFile = args[0];
        } else if (args.size() > 1) {
            line.batch = true;
            line.error = "лишние аргументы: укажите один файл или ключи -I -F -E -N -K";
        }
        return line;
    }
    for (size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (!IsOption(arg)) {
            line.error = "непонятный аргумент \"" + arg + "\"";
            break;
        }
        // Only a to z are folded: 'i' (105) less 32 is 'I' (73).
        const char letter =
            static_cast<char>(arg[1] >= 'a' && arg[1] <= 'z' ? arg[1] - 32 : arg[1]);
        std::string value = arg.substr(2);
        if (value.empty()) {
            if (i + 1 >= args.size()) {
                line.error = "у ключа " + arg + " нет значения";
                break;
            }
            // The next argument is taken even when it begins with a dash, and ++i keeps the loop
            // from parsing it again: "-I" "-F" sets input to "-F".
            value = args[++i];
        }
        switch (letter) {
            case 'I':
                line.input = value;
                break;
            case 'F':
                line.form = value;
                line.hasForm = true;
                break;
            case 'E':
                line.errorProtocol = value;
                line.hasErrorProtocol = true;
                break;
            case 'K':
                line.outputFile = value;
                line.hasOutputFile = true;
                break;
            case 'N':
                line.settingsFile = value;
                line.hasSettingsFile = true;
                break;
            default:
                line.error = "неизвестный ключ " + arg;
                break;
        }
    }
    // An empty argument after -I also ends here.
    if (line.error.empty() && line.input.empty()) {
        line.error = "не задан входной файл (-I)";
    }
    return line;
}

}  // namespace vorlane
