// The output-forms dialog in the main window: the command "Формы вывода библ.
// описаний" of the menu "Печать карточек" opens it modally over the main window, on the
// print state that the menu computed when it opened. "Печать" hands the ticks to the
// print run and leaves the dialog open, showing what the run left; "Выйти", Escape and
// the close box end it, and ticks that were not printed are dropped.
#pragma once

#include "printing/print_forms_dialog.h"
#include "ui/settings_dialog_window.h"

class QWidget;

namespace vorlane {

namespace framework {
class CommandTarget;
}

// The dialog's window: the settings dialogs' window, with "Печать" that never closes.
class CPrintFormsDlg : public CSettingsDialog {
  public:
    CPrintFormsDlg(PrintFormsDialog& dialog, QWidget* parent);

  protected:
    // "Печать" and Enter: the print run, then every control shows the new state.
    void OnOK() override;

  private:
    PrintFormsDialog& forms_;
};

// What "Печать" runs: prints the forms ticked in g_formFlags for g_currentRecord
// through the print preview over parent (the dialog), marks them printed and ticks
// the next form of the queue; what could not be printed is shown in a message.
void PrintChosenForms(QWidget* parent);

// The view's command 32816: the dialog, modal over parent, until the user leaves it.
void OnPrintForms(QWidget* parent);

// Whether a file of records has been loaded, so that the print menu has a record to
// work out the print state of.
bool PrintFormsAvailable();

// Maps the command on target, with the update that only enables it (after a load) or
// disables it; window is the dialog's parent.
void MapPrintFormsCommands(framework::CommandTarget& target, QWidget* window);

}  // namespace vorlane
