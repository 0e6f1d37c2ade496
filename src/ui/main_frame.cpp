#include "ui/main_frame.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QtGlobal>

#include "display/render_record.h"
#include "framework/application.h"
#include "framework/dialog_bar.h"
#include "framework/edit_view.h"
#include "framework/prompts.h"
#include "framework/rebar.h"
#include "framework/text_convert.h"
#include "printing/print_queue.h"
#include "record/field_layout.h"
#include "record/input_session.h"
#include "resources/strings.h"
#include "settings/settings.h"
#include "shell/faulty_records.h"
#include "shell/load.h"
#include "shell/navigation.h"
#include "shell/text_exports.h"
#include "sys/work_folder.h"
#include "ui/print_forms_commands.h"
#include "ui/settings_commands.h"
#include "ui/window_globals.h"

namespace vorlane {

WindowState g_window;

namespace {

QProgressBar* ProgressBar() {
    return g_barProgress != nullptr ? g_barProgress->Progress(ctrl::kProgress) : nullptr;
}

}  // namespace

void ShowProgress(int percent) {
    QProgressBar* progress = ProgressBar();
    if (progress == nullptr || percent <= progress->value()) {
        return;
    }
    progress->setValue(percent);
    if (BusyScope::Busy()) {
        // Everything that waits is handled now, the user's input too: the wait cursor
        // drops it. Input left waiting in the window system's queue would reach the
        // window only after the pass, and run.
        QCoreApplication::processEvents();
    }
}

BusyScope::BusyScope() {
    wait_.emplace();
    ++g_window.busyDepth;
}

BusyScope::~BusyScope() {
    // The wait cursor goes first: it drops the input that came in since the last step.
    wait_.reset();
    if (--g_window.busyDepth > 0) {
        return;
    }
    if (QProgressBar* progress = ProgressBar()) {
        progress->setValue(0);
    }
    if (g_window.closeDeferred) {
        g_window.closeDeferred = false;
        QTimer::singleShot(0, [] {
            framework::Application* app = framework::Application::Instance();
            if (app != nullptr && app->MainWindow() != nullptr) {
                app->MainWindow()->close();
            }
        });
    }
}

bool BusyScope::Busy() {
    return g_window.busyDepth > 0;
}

void BusyScope::DeferClose() {
    g_window.closeDeferred = true;
}

namespace {

framework::DialogBar** BarGlobal(int templateId) {
    switch (templateId) {
        case bar::kCurrentRecord:
            return &g_barCurrentRecord;
        case bar::kRecordCount:
            return &g_barRecordCount;
        case bar::kGotoNumber:
            return &g_barGotoNumber;
        case bar::kMultiVolumeLinks:
            return &g_barMultiVolumeLinks;
        case bar::kAnalyticLinks:
            return &g_barAnalyticLinks;
        case bar::kOtherLinks:
            return &g_barOtherLinks;
        case bar::kErrorFlag:
            return &g_barErrorFlag;
        case bar::kEndOfFileWarning:
            return &g_barEndOfFileWarning;
        case bar::kSettingsStatus:
            return &g_barSettingsStatus;
        case bar::kProgress:
            return &g_barProgress;
        default:
            return nullptr;
    }
}

// The window opens this far from the top left corner of the screen, when the screen has
// room for it.
constexpr int kPlacementOffset = 50;
// As tall as the screen allows, leaving the offset free below it too, but no taller.
constexpr int kTallestPlacement = 800;
// A column to spare beside the longest line, against the rounding of a font's metrics.
constexpr int kSpareColumns = 1;
// Room for the title bar and the borders the window system adds.
constexpr QMargins kFrameAllowance(4, 30, 4, 4);

void ReportCreateFailure(std::string_view text) {
    qWarning("%.*s", static_cast<int>(text.size()), text.data());
}

}  // namespace

CMainFrame::CMainFrame() {
    MapCommandEnabling();
    MapExportCommands();
    // The settings dialogs, and the settings files with the progress bar.
    MapSettingsCommands(*this, this, ShowProgress);
    // The output-forms dialog, over the main window.
    MapPrintFormsCommands(*this, this);
    // "Печать карт." does nothing (and is never enabled).
    MapCommand(cmd::kPrintCards, [] {});
}

CMainFrame::~CMainFrame() {
    g_settingsStatusSink = nullptr;
    for (const DialogBarTemplate& bar : MainDialogBars()) {
        if (framework::DialogBar** global = BarGlobal(bar.id)) {
            *global = nullptr;
        }
    }
}

void CMainFrame::MapCommandEnabling() {
    auto loaded = [](framework::CommandUi& ui) { ui.Enable(g_fileLoaded != 0); };
    auto never = [](framework::CommandUi& ui) { ui.Enable(false); };

    // The records and their renderings need a loaded file (the settings commands say
    // so themselves).
    for (CommandId id :
         {cmd::kShowCard, cmd::kShowRusmarcFields, cmd::kShowMode3, cmd::kShowErrors,
          cmd::kPrevRecord, cmd::kNextRecord, cmd::kGotoRecord, cmd::kFileSaveErrorRecordNumbers}) {
        MapUpdate(id, loaded);
    }
    // The printing of the view's text and its preview are not offered.
    for (CommandId id : {cmd::kFilePrint, cmd::kFilePrintDirect, cmd::kFilePrintPreview,
                         cmd::kFilePrintSetup, cmd::kPrintCards}) {
        MapUpdate(id, never);
    }
    // The item without text beside the output forms is enabled and does nothing.
    MapUpdate(cmd::kPrintMenuBlankItem, [](framework::CommandUi& ui) { ui.Enable(true); });
}

void CMainFrame::MapExportCommands() {
    using Save = std::function<ExportOutcome(const std::filesystem::path&)>;
    const std::pair<CommandId, Save> saves[] = {
        {cmd::kFileSaveAs,
         [](const std::filesystem::path& path) { return SaveShownRecordAs(path); }},
        {cmd::kFileSaveAsMode5,
         [](const std::filesystem::path& path) { return SaveShownRecordAsMode5(path); }},
        {cmd::kFileSaveAsList,
         [](const std::filesystem::path& path) { return SaveAllRecordsAs(path, ShowProgress); }},
        {cmd::kFileSaveAsListMode5,
         [](const std::filesystem::path& path) {
             return SaveAllRecordsAsMode5(path, ShowProgress);
         }},
        {cmd::kFileSaveErrorRecordNumbers,
         [](const std::filesystem::path& path) {
             return SaveErrorRecordNumbers(path, ShowProgress);
         }},
    };
    for (const auto& [id, save] : saves) {
        MapCommand(id, [this, save] { SaveToChosenFile(save); });
    }
    MapCommand(cmd::kFileAdd, [this] {
        if (g_initialUpdateCount >= 3) {
            ReportExport(AddShownRecord());
        }
    });

    // The renderings can be saved once the card has been shown; Add needs the file of
    // a Save As besides.
    auto cardShown = [](framework::CommandUi& ui) { ui.Enable(g_cardViewShown == 1); };
    for (CommandId id : {cmd::kFileSaveAs, cmd::kFileSaveAsList, cmd::kFileSaveAsMode5,
                         cmd::kFileSaveAsListMode5}) {
        MapUpdate(id, cardShown);
    }
    MapUpdate(cmd::kFileAdd, [](framework::CommandUi& ui) {
        ui.Enable(g_outputFileOpen != 0 && g_cardViewShown == 1);
    });
}

void CMainFrame::SaveToChosenFile(
    const std::function<ExportOutcome(const std::filesystem::path&)>& save) {
    if (g_initialUpdateCount < 3) {
        return;
    }
    QString path;
    if (!framework::Prompts().GetSaveFileName(this, framework::ToQString(kTextFilesFilterLabel),
                                              path)) {
        return;
    }
    ExportOutcome outcome;
    std::filesystem::path file;
    if (const sys::IoResult found = framework::ToPath(path, file); !found) {
        outcome.status = ExportStatus::kFailed;
        outcome.message = found.message();
    } else {
        const BusyScope busy;
        outcome = save(file);
    }
    ReportExport(outcome);
}

void CMainFrame::ReportExport(const ExportOutcome& outcome) {
    if (outcome.status == ExportStatus::kFailed) {
        framework::MessageBox(framework::ToQString(outcome.message),
                              framework::MessageIcon::Warning, this);
    }
}

int CMainFrame::OnCreate() {
    g_initialUpdateCount = 1;
    if (FrameWindow::OnCreate() == -1) {
        return -1;
    }
    LoadMenu(MainMenu());
    LoadAccelerators(MainAccelerators());
    for (QAction* entry : menuBar()->actions()) {
        QMenu* popup = entry->menu();
        if (popup != nullptr && popup->actions().contains(CommandAction(cmd::kPrintForms))) {
            printMenu_ = popup;
            connect(popup, &QMenu::aboutToShow, this, [this] { OnPrintMenuOpened(); });
        }
    }

    QToolBar* toolBar = CreateToolBar(MainToolbar());
    if (toolBar == nullptr) {
        ReportCreateFailure(kToolbarCreateFailed);
        return -1;
    }
    framework::ReBar* reBar = CreateReBar();
    if (reBar == nullptr) {
        ReportCreateFailure(kRebarCreateFailed);
        return -1;
    }
    reBar->AddBar(toolBar);
    ShowMenuTextsOnly();
    for (const DialogBarTemplate& bar : MainDialogBars()) {
        framework::DialogBar* dialogBar = CreateDialogBar(bar);
        framework::DialogBar** global = BarGlobal(bar.id);
        if (dialogBar == nullptr || global == nullptr) {
            ReportCreateFailure(kDialogBarCreateFailed);
            return -1;
        }
        *global = dialogBar;
        reBar->AddBar(dialogBar);
        if (!reBar->Contains(dialogBar)) {
            ReportCreateFailure(kDialogBarAddFailed);
            return -1;
        }
    }
    if (CreateStatusBar(MainStatusPanes()) == nullptr) {
        ReportCreateFailure(kStatusBarCreateFailed);
        return -1;
    }
    g_settingsStatusSink = [](TextView text) {
        if (g_barSettingsStatus != nullptr) {
            g_barSettingsStatus->SetItemText(ctrl::kSettingsStatus, text);
        }
    };

    g_fileLoaded = 0;
    SetNormalPlacement(
        framework::FitOnScreen(NormalPlacement(), screen()->availableGeometry(), kFrameAllowance));
    return 0;
}

QRect CMainFrame::NormalPlacement() const {
    // The widest rendering of a record read in a code page is its RUSMARC field layout
    // (a card is 66 columns): the view shows its lines whole, in the view's font. The
    // menu bar shows every menu, "&Справка" the last, whole.
    const int width =
        std::max(ActiveView()->WidthForColumns(kFieldLineLimit + kSpareColumns, g_viewFont),
                 menuBar()->sizeHint().width());
    const int height =
        std::min(screen()->availableGeometry().height() - 2 * kPlacementOffset, kTallestPlacement);
    return QRect(QPoint(kPlacementOffset, kPlacementOffset), QSize(width, height));
}

void CMainFrame::ShowMenuTextsOnly() {
    // A toolbar button and the menu entry of its command share one action, whose
    // image the menus would show; the menus show their texts alone.
    for (QAction* button : ToolBar()->actions()) {
        button->setIconVisibleInMenu(false);
    }
    // The menu bar shows an action's image in place of its text whatever the action
    // says, so its plain items get actions of their own that send the same command.
    QMenuBar* bar = menuBar();
    for (QAction* entry : bar->actions()) {
        if (entry->menu() != nullptr || entry->isSeparator() || entry->icon().isNull()) {
            continue;
        }
        const CommandId id = entry->property(framework::kCommandProperty).toInt();
        auto* textOnly = new QAction(entry->text(), this);
        textOnly->setProperty(framework::kCommandProperty, id);
        textOnly->setStatusTip(entry->statusTip());
        textOnly->setEnabled(entry->isEnabled());
        connect(textOnly, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        bar->insertAction(entry, textOnly);
        bar->removeAction(entry);
    }
}

void CMainFrame::OnPrintMenuOpened() {
    // Done when the user opens the menu, not by the update of its items (which runs
    // on every opening, while the window is idle and again when the command runs), so
    // that the dialog opens on the state of this opening; and never told twice at once.
    if (PrintFormsAvailable()) {
        ComputePrintMarksAndQueue(g_currentRecord);
        return;
    }
    if (noFileMessagePending_) {
        return;
    }
    noFileMessagePending_ = true;
    // After the opening: a message box inside it would fight the menu for the input.
    QTimer::singleShot(0, this, [this] {
        if (printMenu_ != nullptr) {
            printMenu_->close();
        }
        framework::MessageBox(framework::ToQString(kNoFileLoadedMessage),
                              framework::MessageIcon::Warning, this);
        noFileMessagePending_ = false;
    });
}

void CMainFrame::OnClose() {
    if (BusyScope::Busy()) {
        BusyScope::DeferClose();
        return;
    }
    if (!CanCloseFrame()) {
        return;
    }
    // The work files of the load and everything else of the run's private folder (the
    // initial-settings snapshot, the card print script and its document) go with the
    // window; the input file stays open until the process ends.
    CloseLoadedFile();
    sys::RemoveWorkFolder();
    FrameWindow::OnClose();
}

}  // namespace vorlane
