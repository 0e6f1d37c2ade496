#include "ui/quillet_view.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "checks/record_structure.h"
#include "framework/dialog_bar.h"
#include "framework/document.h"
#include "framework/frame_window.h"
#include "framework/prompts.h"
#include "framework/text_convert.h"
#include "record/input_session.h"
#include "shell/file_scan.h"
#include "shell/load.h"
#include "shell/start_up.h"
#include "ui/help_dialogs.h"
#include "ui/quillet_doc.h"
#include "ui/window_globals.h"

namespace vorlane {

namespace {

void SetBarText(framework::DialogBar* bar, int controlId, TextView text) {
    if (bar != nullptr) {
        bar->SetItemText(controlId, text);
    }
}

QComboBox* BarCombo(framework::DialogBar* bar, int comboId) {
    return bar != nullptr ? bar->Combo(comboId) : nullptr;
}

framework::DialogBar* LinkBar(int comboId) {
    switch (comboId) {
        case ctrl::kMultiVolumeLinks:
            return g_barMultiVolumeLinks;
        case ctrl::kAnalyticLinks:
            return g_barAnalyticLinks;
        default:
            return g_barOtherLinks;
    }
}

// The program's write of an edit; an edit is rewritten only when its text changes, so
// that what the user is typing stays as it is.
void WriteEdit(framework::DialogBar* bar, int controlId, TextView text) {
    QLineEdit* edit = bar != nullptr ? bar->Edit(controlId) : nullptr;
    const QString shown = framework::ToQString(text);
    if (edit != nullptr && edit->text() != shown) {
        edit->setText(shown);
    }
}

void FillCombo(int comboId, const LinkSelector& selector) {
    QComboBox* combo = BarCombo(LinkBar(comboId), comboId);
    if (combo == nullptr) {
        return;
    }
    combo->clear();
    for (const Text& item : selector.items) {
        combo->addItem(framework::ToQString(item));
    }
    combo->setCurrentIndex(selector.selected);
}

}  // namespace

CQuilletView::CQuilletView() {
    // Long lines of a rendering wrap at the window's edge: no horizontal scrolling.
    SetWordWrap(true);
    // What is shown is what the file holds: the view takes no typing, cut or paste,
    // which the next rendering would lose without a word.
    SetReadOnly(true);

    MapCommand(cmd::kShowCard, [this] { OnShowCard(); });
    MapCommand(cmd::kShowRusmarcFields, [this] { OnShowRusmarcFields(); });
    MapCommand(cmd::kNextRecord, [this] { OnNextRecord(); });
    MapCommand(cmd::kPrevRecord, [this] { OnPrevRecord(); });
    MapCommand(cmd::kGotoRecord, [this] { OnGotoRecord(); });
    MapCommand(cmd::kShowErrors, [this] { OnShowErrors(); });
    MapCommand(cmd::kShowMode3, [this] { OnShowMode3(); });
    MapCommand(cmd::kChooseFont, [this] { OnChooseFont(); });
    MapCommand(cmd::kHelp, [this] { OnHelp(); });
    MapNotification(ctrl::kMultiVolumeLinks, framework::Notification::SelectionChange,
                    [this] { OnSelchangeMultiVolumeLinks(); });
    MapNotification(ctrl::kAnalyticLinks, framework::Notification::SelectionChange,
                    [this] { OnSelchangeAnalyticLinks(); });
    MapNotification(ctrl::kOtherLinks, framework::Notification::SelectionChange,
                    [this] { OnSelchangeOtherLinks(); });
    MapNotification(ctrl::kRecordNumber, framework::Notification::EditChange,
                    [this] { OnChangeGotoNumber(); });
}

CQuilletView::~CQuilletView() = default;

void CQuilletView::OnInitialUpdate() {
    EditView::OnInitialUpdate();
    setFont(g_viewFont);
    if (g_initialUpdateCount == 1) {
        // The start-up call: the run is prepared, nothing is loaded.
        PrepareRun();
    } else {
        LoadDocumentFile();
    }
    ++g_initialUpdateCount;
}

void CQuilletView::LoadDocumentFile() {
    const QString path = g_documentPath;
    g_documentPath.clear();
    if (path.isEmpty()) {
        // New: no file to load. What was loaded goes, and the window shows nothing.
        CloseLoadedFile();
        g_fileLoaded = 0;
        g_recordCount = 0;
        g_currentRecordNumber = 0;
        session_.OnFileLoaded();
        ShowSession();
        return;
    }

    LoadOutcome outcome;
    {
        // The load is one pass, to the first display of its record 1: the window takes
        // input again only when the record is shown. What it has to say comes after.
        const BusyScope busy;
        ScanHooks hooks;
        hooks.rawStructureState = [](const RawRecord& raw, int recordNumber) {
            return RawStructureStateOf(raw.bytes, recordNumber);
        };
        hooks.progress = ShowProgress;
        const LoadedFile* before = g_loadedFile.get();
        std::filesystem::path file;
        const sys::IoResult found = framework::ToPath(path, file);
        if (found) {
            outcome = LoadInputFile(file.native(), true, hooks);
        } else {
            outcome.message = found.message();
        }
        ShowLoadedFile(g_loadedFile.get() != before || g_loadedFile == nullptr);
    }

    auto* frame = dynamic_cast<framework::FrameWindow*>(window());
    if (!outcome.ok) {
        framework::MessageBox(framework::ToQString(outcome.message),
                              framework::MessageIcon::Warning, frame);
    } else if (!outcome.warnings.empty() && frame != nullptr) {
        frame->SetMessageText(framework::ToQString(outcome.warnings));
    }
}

void CQuilletView::ShowLoadedFile(bool replaced) {
    if (!replaced) {
        // The file loaded before stays in force, and so does its name in the title.
        if (framework::Document* document = GetDocument()) {
            document->SetPathName(QFile::decodeName(g_loadedFile->path.c_str()));
        }
        return;
    }
    if (g_loadedFile == nullptr) {
        if (framework::Document* document = GetDocument()) {
            document->SetPathName(QString());
        }
    }
    // Record 1 of the new file as its card, or an empty view when nothing was loaded.
    session_.OnFileLoaded();
    ShowSession();
}

void CQuilletView::ShowSession() {
    const RecordBars& bars = session_.bars();
    showingSession_ = true;
    WriteEdit(g_barCurrentRecord, ctrl::kRecordNumber, bars.currentRecord);
    WriteEdit(g_barRecordCount, ctrl::kRecordNumber, bars.recordCount);
    WriteEdit(g_barGotoNumber, ctrl::kRecordNumber, bars.gotoNumber);
    FillCombo(ctrl::kMultiVolumeLinks, bars.multiVolumeLinks);
    FillCombo(ctrl::kAnalyticLinks, bars.analyticLinks);
    FillCombo(ctrl::kOtherLinks, bars.otherLinks);
    SetBarText(g_barErrorFlag, ctrl::kErrorFlag, bars.errorFlag);
    SetBarText(g_barEndOfFileWarning, ctrl::kEndOfFileWarning, bars.endOfFileWarning);
    SetBarText(g_barSettingsStatus, ctrl::kSettingsStatus, bars.settingsStatus);
    SetText(session_.viewText());
    showingSession_ = false;
}

void CQuilletView::OnShowCard() {
    session_.OnShowCard();
    ShowSession();
}

void CQuilletView::OnShowRusmarcFields() {
    session_.OnShowRusmarcFields();
    ShowSession();
}

void CQuilletView::OnShowMode3() {
    session_.OnShowMode3();
    ShowSession();
}

void CQuilletView::OnShowErrors() {
    session_.OnShowErrors();
    ShowSession();
}

void CQuilletView::OnNextRecord() {
    session_.OnNextRecord();
    ShowSession();
}

void CQuilletView::OnPrevRecord() {
    session_.OnPrevRecord();
    ShowSession();
}

void CQuilletView::OnGotoRecord() {
    session_.OnGotoRecord();
    ShowSession();
}

void CQuilletView::OnChooseFont() {
    QFont chosen = g_viewFont;
    if (!framework::Prompts().ChooseFont(window(), chosen)) {
        return;
    }
    g_viewFont = chosen;
    setFont(g_viewFont);
}

void CQuilletView::OnHelp() {
    // Without a parent, as a window of its own.
    CHelpDlg dialog;
    dialog.DoModal();
}

int CQuilletView::PickedLink(int comboId) {
    QComboBox* combo = BarCombo(LinkBar(comboId), comboId);
    return combo != nullptr ? combo->currentIndex() : -1;
}

void CQuilletView::OnSelchangeMultiVolumeLinks() {
    if (!showingSession_) {
        session_.OnSelchangeMultiVolumeLinks(PickedLink(ctrl::kMultiVolumeLinks));
    }
}

void CQuilletView::OnSelchangeAnalyticLinks() {
    if (!showingSession_) {
        session_.OnSelchangeAnalyticLinks(PickedLink(ctrl::kAnalyticLinks));
    }
}

void CQuilletView::OnSelchangeOtherLinks() {
    if (!showingSession_) {
        session_.OnSelchangeOtherLinks(PickedLink(ctrl::kOtherLinks));
    }
}

void CQuilletView::OnChangeGotoNumber() {
    // The user types only into the go-to edit, and whichever edit changed, the rule
    // reads the go-to edit.
    if (!showingSession_ && g_barGotoNumber != nullptr) {
        session_.OnChangeGotoNumber(g_barGotoNumber->ItemText(ctrl::kRecordNumber));
    }
}

}  // namespace vorlane
