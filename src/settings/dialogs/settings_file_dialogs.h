// What the frame's settings-file commands ask of the file dialog before they save or
// load a settings file (settings_file.h); the restore command asks nothing. Cancel in
// the file dialog ends the command with no effect.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

inline constexpr int kSaveSettingsFileCommand = 32808;        // always enabled
inline constexpr int kLoadSettingsFileCommand = 32809;        // always enabled
inline constexpr int kRestoreInitialSettingsCommand = 32810;  // only while a file is loaded

enum class FileDialogMode {
    Save,
    Open,
};

// The options of one file dialog. Like every file dialog of the program it has no
// read-only check box, can be resized, starts with an empty name and adds no
// extension: a name typed without one is used as typed.
struct FileDialogOptions {
    FileDialogMode mode = FileDialogMode::Open;
    // Save: ask before replacing a file that exists.
    bool overwritePrompt = false;
    // Open: only a file that exists can be chosen.
    bool fileMustExist = false;
    TextView initialName;
    TextView defaultExtension;
    // One filter. The label promises "*.frm", and the pattern keeps that promise; a file
    // saved under a name without the extension is still opened by typing its name.
    TextView filterLabel;
    TextView filterPattern;
};

inline constexpr TextView kSettingsFileFilterLabel = u"настр.файлы (*.frm)";
inline constexpr TextView kSettingsFileFilterPattern = u"*.frm";

inline constexpr FileDialogOptions kSaveSettingsFileDialog = {
    .mode = FileDialogMode::Save,
    .overwritePrompt = true,
    .fileMustExist = false,
    .initialName = u"",
    .defaultExtension = u"",
    .filterLabel = kSettingsFileFilterLabel,
    .filterPattern = kSettingsFileFilterPattern,
};
inline constexpr FileDialogOptions kLoadSettingsFileDialog = {
    .mode = FileDialogMode::Open,
    .overwritePrompt = false,
    .fileMustExist = true,
    .initialName = u"",
    .defaultExtension = u"",
    .filterLabel = kSettingsFileFilterLabel,
    .filterPattern = kSettingsFileFilterPattern,
};

}  // namespace vorlane
