/*
 * Opens the output-forms dialog and runs the print it asks for. The mapped command reaches
 * OnPrintForms, whose dialog is given PrintChosenForms as its callback; that passes the current
 * record to RunPrint with a function that shows the card document, and reports any message that
 * comes back.
 */
#include "ui/print_forms_commands.h"

#include <filesystem>

#include <QString>

#include "display/render_record.h"
#include "framework/card_printing.h"
#include "framework/command_target.h"
#include "framework/prompts.h"
#include "framework/text_convert.h"
#include "printing/print_types.h"
#include "resources/command_ids.h"
#include "shell/print_run.h"
#include "ui/window_globals.h"

namespace vorlane {

CPrintFormsDlg::CPrintFormsDlg(PrintFormsDialog& dialog, QWidget* parent)
    : CSettingsDialog(dialog, parent), forms_(dialog) {}

// The values in the window are taken over before Print uses them. The base OnOK is not called, so
// nothing here closes the window.
void CPrintFormsDlg::OnOK() {
    UpdateData(true);
    forms_.Print();
    ShowValues();
}

void PrintChosenForms(QWidget* parent) {
    const CardHandOver showCards = [parent](const std::filesystem::path& document, Text& message) {
        const PageSetup setup = *PageSetupOf(static_cast<int>(PrintType::kCatalogueCard));
        QString error;
        const CardHandOverResult shown =
            framework::CardPrinting().Show(parent, document, setup, error);
        message = framework::ToText(error);
        return shown;
    };
    const PrintRunOutcome outcome = RunPrint(g_currentRecord, BuildPrintCards, showCards);
    if (!outcome.message.empty()) {
        framework::MessageBox(framework::ToQString(outcome.message),
                              framework::MessageIcon::Warning, parent);
    }
}

void OnPrintForms(QWidget* parent) {
    // The callback is needed before the window exists, as the window is built on the dialog.
    // Capturing runParent by reference lets the later assignment make the window the parent of
    // messages and cards.
    QWidget* runParent = parent;
    PrintFormsDialog dialog([&runParent] { PrintChosenForms(runParent); });
    CPrintFormsDlg window(dialog, parent);
    runParent = &window;
    window.DoModal();
}

bool PrintFormsAvailable() {
    return g_initialUpdateCount >= 3;
}

// The handler keeps window as a plain pointer, so it must outlive the mapping.
void MapPrintFormsCommands(framework::CommandTarget& target, QWidget* window) {
    target.MapCommand(cmd::kPrintForms, [window] { OnPrintForms(window); });
    target.MapUpdate(cmd::kPrintForms,
                     [](framework::CommandUi& ui) { ui.Enable(PrintFormsAvailable()); });
}

}  // namespace vorlane
