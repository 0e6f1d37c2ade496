#include "ui/print_forms_commands.h"

#include "framework/command_target.h"
#include "resources/command_ids.h"
#include "ui/window_globals.h"

namespace vorlane {

CPrintFormsDlg::CPrintFormsDlg(PrintFormsDialog& dialog, QWidget* parent)
    : CSettingsDialog(dialog, parent), forms_(dialog) {}

void CPrintFormsDlg::OnOK() {
    UpdateData(true);
    forms_.Print();
    ShowValues();
}

void PrintChosenForms(QWidget* /*parent*/) {
    // The cards of the chosen forms are not printed from here yet: the ticks stay as
    // "Печать" stored them and no mark changes.
}

void OnPrintForms(QWidget* parent) {
    QWidget* runParent = parent;
    PrintFormsDialog dialog([&runParent] { PrintChosenForms(runParent); });
    CPrintFormsDlg window(dialog, parent);
    runParent = &window;
    window.DoModal();
}

bool PrintFormsAvailable() {
    return g_initialUpdateCount >= 3;
}

void MapPrintFormsCommands(framework::CommandTarget& target, QWidget* window) {
    target.MapCommand(cmd::kPrintForms, [window] { OnPrintForms(window); });
    target.MapUpdate(cmd::kPrintForms,
                     [](framework::CommandUi& ui) { ui.Enable(PrintFormsAvailable()); });
}

}  // namespace vorlane
