// The settings commands of the main window: the items of "&Настройки" (and command
// 32818, which no menu item, button or key sends), each opening its settings dialog,
// and the items of "&Файл" that save the settings to a settings file, load them from
// one and restore the initial settings taken at the first file load.
#pragma once

#include <vector>

#include "resources/command_ids.h"
#include "settings/settings_file.h"

class QWidget;

namespace vorlane {

namespace framework {
class CommandTarget;
}

// The commands that open a settings dialog, in the order of their templates.
std::vector<CommandId> SettingsDialogCommands();

// Opens the settings dialog of the command modally over parent, and closes it as the
// user decides: OK stores its values into the settings, Cancel stores nothing. Nothing
// happens after it closes (the record shown is not rendered again). False, and no
// dialog opened, for a command that opens no settings dialog.
bool RunSettingsDialogCommand(CommandId commandId, QWidget* parent);

// "Сохранить настройки формата в файле": asks for a file name (the settings-file
// filter; a file that exists is replaced only when the user agrees; a name without
// an extension is used as typed) and writes the settings in force to it.
void OnSaveSettingsFile(QWidget* parent, const SettingsProgress& progress);
// "Загрузить настройки из файла": asks for a settings file that exists and takes the
// settings from it; the status then names the file.
void OnLoadSettingsFile(QWidget* parent, const SettingsProgress& progress);
// "Восстановить исходные настройки": takes the settings back from the snapshot of the
// first file load.
void OnRestoreInitialSettings(QWidget* parent, const SettingsProgress& progress);
// Cancel in a file dialog does nothing. A file that cannot be written or read, or is
// no settings file, is reported in a message box with the reason, and the settings
// stay as they were; a save that had to shorten texts says so once it is done. The
// wait cursor shows while a file is written or read, and progress follows the
// records (0 to 99, then 0).

// What the main window calls once to serve all of the above: maps on target the
// command of every settings dialog and the three settings-file commands, with the
// update handlers that enable the dialog commands and the restore only while a file is
// loaded (g_fileLoaded); the save and the load are always enabled. window is the
// parent of the dialogs; progress is the window's progress bar.
void MapSettingsCommands(framework::CommandTarget& target, QWidget* window,
                         SettingsProgress progress);

}  // namespace vorlane
