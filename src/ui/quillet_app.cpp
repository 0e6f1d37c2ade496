#include "ui/quillet_app.h"

#include <memory>

#include "framework/fonts.h"
#include "framework/frame_window.h"
#include "ui/help_dialogs.h"
#include "ui/main_frame.h"
#include "ui/quillet_doc.h"
#include "ui/quillet_view.h"
#include "ui/window_globals.h"

namespace vorlane {

CQuilletApp::CQuilletApp(QString openFile) : openFile_(std::move(openFile)) {
    MapCommand(cmd::kAppAbout, [this] { OnAppAbout(); });
}

CQuilletApp::~CQuilletApp() = default;

bool CQuilletApp::InitInstance() {
    SetRegistryKey(QString::fromLatin1(kRegistryKey));
    LoadStdProfileSettings(cmd::kRecentFileCount);
    g_viewFont = framework::DefaultViewFont();
    AddDocTemplate({
        [] { return std::make_unique<CQuilletDoc>(); },
        [] { return std::make_unique<CMainFrame>(); },
        [] { return new CQuilletView; },
    });
    // The window comes up as New makes it: the view's first initial update prepares
    // the run and loads nothing. The file of the command line is then opened as
    // "Загрузить" opens one, so that it counts as loaded for every command. When it
    // cannot be opened (the user has been told), the window stays empty.
    if (!OnFileNew()) {
        return false;
    }
    if (!openFile_.isEmpty()) {
        OpenDocumentFile(openFile_);
    }
    MainWindow()->show();
    return true;
}

void CQuilletApp::OnAppAbout() {
    CAboutDlg dialog;
    dialog.DoModal();
}

}  // namespace vorlane
