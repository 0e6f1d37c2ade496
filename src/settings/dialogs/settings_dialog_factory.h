// Every settings dialog by its template and by the view command that opens it, so that
// the window side can open any of them the same way: make the logic, build the window
// from its layout, and call Ok or Cancel when the user closes it.
#pragma once

#include <memory>
#include <span>

#include "settings/dialogs/settings_dialog.h"

namespace vorlane {

// The templates of all settings dialogs, ascending.
std::span<const int> SettingsDialogTemplates();

// The layout of the dialog of a template; nullptr for a template that is no settings
// dialog.
const DialogLayout* SettingsDialogLayout(int templateId);

// A dialog loaded from the settings in force; nullptr for a template or command that
// is no settings dialog's.
std::unique_ptr<SettingsDialog> MakeSettingsDialog(int templateId);
std::unique_ptr<SettingsDialog> MakeSettingsDialogForCommand(int commandId);

}  // namespace vorlane
