#include "ui/quillet_view.h"

#include <QComboBox>
#include <QFile>

#include "checks/record_structure.h"
#include "framework/dialog_bar.h"
#include "framework/document.h"
#include "framework/frame_window.h"
#include "framework/prompts.h"
#include "framework/text_convert.h"
#include "settings/settings.h"
#include "shell/file_scan.h"
#include "shell/load.h"
#include "shell/shell_globals.h"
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

void SetBarNumber(framework::DialogBar* bar, int number) {
    SetBarText(bar, ctrl::kRecordNumber, framework::ToText(QString::number(number)));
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

void ClearLinkCombos() {
    for (int id : {ctrl::kMultiVolumeLinks, ctrl::kAnalyticLinks, ctrl::kOtherLinks}) {
        if (QComboBox* combo = BarCombo(LinkBar(id), id)) {
            combo->clear();
        }
    }
}

// The number in a text as the go-to rules read it: blanks, one sign, the digits that
// follow; 0 without leading digits.
int LeadingNumber(TextView text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    long long value = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        value = value * 10 + (text[at] - u'0');
        if (value > 0x7FFFFFFF) {
            value = 0x7FFFFFFF;
        }
        ++at;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

CQuilletView::CQuilletView() {
    // Long lines of a rendering wrap at the window's edge: no horizontal scrolling.
    SetWordWrap(true);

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
        PrepareRun();
    }
    // The file named on the command line is loaded by the first call already.
    if (g_initialUpdateCount != 1 || !g_documentPath.isEmpty()) {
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
        ShowNoFile();
        return;
    }

    BusyScope busy;
    framework::WaitCursor wait;
    ScanHooks hooks;
    hooks.rawStructureState = [](const RawRecord& raw, int recordNumber) {
        Text report;
        int state = 0;
        CheckRawRecordStructure(raw.bytes, 0, report, recordNumber, 0, 0, state);
        return state;
    };
    hooks.progress = ShowProgress;
    const LoadedFile* before = g_loadedFile.get();
    const LoadOutcome outcome = LoadInputFile(QFile::encodeName(path).toStdString(), true, hooks);
    ShowProgress(0);

    auto* frame = dynamic_cast<framework::FrameWindow*>(window());
    if (!outcome.ok) {
        framework::MessageBox(framework::ToQString(outcome.message),
                              framework::MessageIcon::Warning, frame);
    } else if (!outcome.warnings.empty() && frame != nullptr) {
        frame->SetMessageText(framework::ToQString(outcome.warnings));
    }
    const bool replaced = g_loadedFile.get() != before || g_loadedFile == nullptr;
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
        ShowNoFile();
        return;
    }

    // The first display: the bars of record 1, then its card.
    SetBarText(g_barCurrentRecord, ctrl::kRecordNumber, u"1");
    SetBarNumber(g_barRecordCount, g_recordCount);
    SetBarText(g_barGotoNumber, ctrl::kRecordNumber, u"");
    SetBarText(g_barErrorFlag, ctrl::kErrorFlag, u"");
    ShowSettingsState();
    ClearLinkCombos();
    SetBarText(g_barEndOfFileWarning, ctrl::kEndOfFileWarning,
               EndOfFileWarning(g_loadedFile->scan));
    OnShowCard();
}

void CQuilletView::ShowNoFile() {
    SetBarText(g_barCurrentRecord, ctrl::kRecordNumber, u"");
    SetBarText(g_barRecordCount, ctrl::kRecordNumber, u"");
    SetBarText(g_barGotoNumber, ctrl::kRecordNumber, u"");
    SetBarText(g_barErrorFlag, ctrl::kErrorFlag, u"");
    SetBarText(g_barEndOfFileWarning, ctrl::kEndOfFileWarning, u"");
    ClearLinkCombos();
    m_gotoRecord = 0;
    SetText(u"");
}

void CQuilletView::OnShowCard() {}
void CQuilletView::OnShowRusmarcFields() {}
void CQuilletView::OnShowMode3() {}
void CQuilletView::OnShowErrors() {}
void CQuilletView::OnNextRecord() {}
void CQuilletView::OnPrevRecord() {}
void CQuilletView::OnGotoRecord() {}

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

void CQuilletView::OnSelchangeMultiVolumeLinks() {
    OnSelchangeLinks(ctrl::kMultiVolumeLinks);
}

void CQuilletView::OnSelchangeAnalyticLinks() {
    OnSelchangeLinks(ctrl::kAnalyticLinks);
}

void CQuilletView::OnSelchangeOtherLinks() {
    OnSelchangeLinks(ctrl::kOtherLinks);
}

void CQuilletView::OnSelchangeLinks(int comboId) {
    if (QComboBox* combo = BarCombo(LinkBar(comboId), comboId)) {
        m_gotoRecord = LeadingNumber(framework::ToText(combo->currentText()));
    }
}

void CQuilletView::OnChangeGotoNumber() {
    if (g_barGotoNumber != nullptr) {
        m_gotoRecord = LeadingNumber(g_barGotoNumber->ItemText(ctrl::kRecordNumber));
    }
}

}  // namespace vorlane
