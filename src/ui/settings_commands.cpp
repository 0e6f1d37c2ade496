/*
 * Connects the settings commands to their dialogs and to the settings-file operations.
 * MapSettingsCommands registers handlers that keep the parent window and the progress callback. A
 * dialog command builds its dialog from the command id and runs it modally, while save and load
 * first ask for a file name. The file operations and the restore run inside a busy scope and
 * return an outcome, whose message, if it has one, is shown afterwards.
 */
#include "ui/settings_commands.h"

#include <filesystem>
#include <memory>

#include <QString>

#include "framework/command_target.h"
#include "framework/prompts.h"
#include "framework/text_convert.h"
#include "record/input_session.h"
#include "settings/dialogs/settings_dialog_factory.h"
#include "settings/dialogs/settings_file_dialogs.h"
#include "ui/settings_dialog_window.h"
#include "ui/window_globals.h"

namespace vorlane {
namespace {

using framework::ToQString;
using framework::ToText;

// The file name chosen in the file dialog that options describe; false on Cancel.
// The framework's dialogs already have what every file dialog of the program has: no
// read-only box, resizable, an empty name to start with, no extension added, the
// overwrite prompt when saving and only existing files when opening.
bool AskFileName(const FileDialogOptions& options, QWidget* parent, std::filesystem::path& path) {
    const QString filter = ToQString(options.filterLabel);
    QString chosen;
    const bool ok = options.mode == FileDialogMode::Save
                        ? framework::Prompts().GetSaveFileName(parent, filter, chosen)
                        : framework::Prompts().GetOpenFileName(parent, filter, chosen);
    // An accepted dialog without a name counts as Cancel, so the callers never go on with an empty
    // path.
    if (!ok || chosen.isEmpty()) {
        return false;
    }
    // A name that cannot be turned into a path is reported here, so the callers simply return on
    // false.
    if (const sys::IoResult found = framework::ToPath(chosen, path); !found) {
        framework::MessageBox(ToQString(found.message()), framework::MessageIcon::Warning, parent);
        return false;
    }
    return true;
}

// A failure, or a success with a warning, as the settings command described it.
void Report(const SettingsFileOutcome& outcome, QWidget* parent) {
    if (outcome.message.empty()) {
        return;
    }
    framework::MessageBox(
        ToQString(outcome.message),
        outcome.ok ? framework::MessageIcon::Information : framework::MessageIcon::Warning, parent);
}

// New sets g_fileLoaded back to 0, so these commands are disabled again after it, not just before
// the first load.
void EnableWhileFileLoaded(framework::CommandUi& ui) {
    ui.Enable(g_fileLoaded != 0);
}

}  // namespace

std::vector<CommandId> SettingsDialogCommands() {
    std::vector<CommandId> commands;
    for (const int templateId : SettingsDialogTemplates()) {
        // The layout is used without a null check: each template listed must have one.
        commands.push_back(SettingsDialogLayout(templateId)->commandId);
    }
    return commands;
}

bool RunSettingsDialogCommand(CommandId commandId, QWidget* parent) {
    const std::unique_ptr<SettingsDialog> dialog = MakeSettingsDialogForCommand(commandId);
    if (dialog == nullptr) {
        return false;
    }
    // The window works on *dialog by reference; declared second, it is destroyed first, so the
    // dialog outlives it.
    CSettingsDialog window(*dialog, parent);
    window.DoModal();
    return true;
}

void OnSaveSettingsFile(QWidget* parent, const SettingsProgress& progress) {
    std::filesystem::path path;
    if (!AskFileName(kSaveSettingsFileDialog, parent, path)) {
        return;
    }
    SettingsFileOutcome outcome;
    {
        // The inner block ends the busy scope before Report, whose message box waits for the user.
        const BusyScope busy;
        outcome = SaveSettingsFile(path, progress);
    }
    Report(outcome, parent);
}

void OnLoadSettingsFile(QWidget* parent, const SettingsProgress& progress) {
    std::filesystem::path path;
    if (!AskFileName(kLoadSettingsFileDialog, parent, path)) {
        return;
    }
    SettingsFileOutcome outcome;
    {
        const BusyScope busy;
        outcome = LoadSettingsFile(path, progress);
    }
    Report(outcome, parent);
}

void OnRestoreInitialSettings(QWidget* parent, const SettingsProgress& progress) {
    SettingsFileOutcome outcome;
    {
        const BusyScope busy;
        outcome = RestoreInitialSettings(progress);
    }
    Report(outcome, parent);
}

void MapSettingsCommands(framework::CommandTarget& target, QWidget* window,
                         SettingsProgress progress) {
    for (const CommandId id : SettingsDialogCommands()) {
        // The id is captured by value, since the loop variable is gone when the command runs;
        // window is a bare pointer and must outlive the mapping.
        target.MapCommand(id, [id, window] { RunSettingsDialogCommand(id, window); });
        target.MapUpdate(id, EnableWhileFileLoaded);
    }
    target.MapCommand(kSaveSettingsFileCommand,
                      [window, progress] { OnSaveSettingsFile(window, progress); });
    target.MapCommand(kLoadSettingsFileCommand,
                      [window, progress] { OnLoadSettingsFile(window, progress); });
    target.MapCommand(kRestoreInitialSettingsCommand,
                      [window, progress] { OnRestoreInitialSettings(window, progress); });
    target.MapUpdate(kRestoreInitialSettingsCommand, EnableWhileFileLoaded);
}

}  // namespace vorlane
