/*
 * Keeps the one document and its window, and drives New, Open, the recent files and Exit through
 * them. New and Open both build the pair through CreateDocumentWindow while there is no frame;
 * otherwise they call SaveModified on the current document first and stop when it gives false.
 * AddDocTemplate has to come before the first of them, since an incomplete template makes the
 * creation fail. Run enters the event loop only when InitInstance has left a frame behind.
 */
#include "framework/application.h"

#include <QApplication>
#include <QFileInfo>

#include "framework/document.h"
#include "framework/edit_view.h"
#include "framework/frame_window.h"
#include "framework/prompts.h"
#include "framework/recent_file_list.h"
#include "framework/text_convert.h"
#include "resources/strings.h"

namespace vorlane::framework {

namespace {

Application* g_application = nullptr;

}  // namespace

Application::Application() {
    g_application = this;
    MapCommand(cmd::kFileNew, [this] { OnFileNew(); });
    MapCommand(cmd::kFileOpen, [this] { OnFileOpen(); });
    MapCommand(cmd::kAppExit, [this] { OnAppExit(); });
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        // i is captured by value, so each handler keeps its own slot: the id kFileMruFile1 + 2
        // opens entry 2.
        MapCommand(cmd::kFileMruFile1 + i, [this, i] { OnOpenRecentFile(i); });
    }
    // The stand-in item of the recent files is grayed while the list is empty.
    MapUpdate(cmd::kFileMruFile1, [this](CommandUi& ui) {
        ui.Enable(recentFiles_ != nullptr && recentFiles_->Count() > 0);
    });
}

Application::~Application() {
    frame_.reset();
    document_.reset();
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::Instance() {
    return g_application;
}

bool Application::InitInstance() {
    return true;
}

int Application::Run() {
    if (!InitInstance()) {
        return 0;
    }
    // The base InitInstance makes no window; without one nothing could end the event loop through
    // a close, so the program ends with 0.
    if (frame_ == nullptr) {
        return 0;
    }
    return QApplication::exec();
}

QString Application::AppTitle() const {
    return ToQString(LoadString(str::kAppTitle));
}

void Application::SetRegistryKey(const QString& organisation) {
    organisation_ = organisation;
}

void Application::LoadStdProfileSettings(int recentFileCount) {
    // Reads organisation_, so SetRegistryKey has to be called before this.
    recentFiles_ = std::make_unique<RecentFileList>(organisation_, AppTitle(), recentFileCount);
    recentFiles_->Load();
    // The assignment above destroyed any earlier list, so a frame that exists already is given the
    // new pointer.
    if (frame_ != nullptr) {
        frame_->SetRecentFileList(recentFiles_.get());
    }
}

void Application::AddToRecentFileList(const QString& path) {
    if (recentFiles_ != nullptr) {
        recentFiles_->Add(path);
    }
}

bool Application::CreateDocumentWindow() {
    if (!template_.createDocument || !template_.createFrame) {
        return false;
    }
    document_ = template_.createDocument();
    frame_ = template_.createFrame();
    // May hand over nullptr when the settings are not loaded yet; LoadStdProfileSettings then
    // gives the frame its list later.
    frame_->SetRecentFileList(recentFiles_.get());
    // On failure both objects are dropped, so that a null frame_ still means "no window" and the
    // next New or Open tries again.
    if (!frame_->Create(document_.get(), template_.createView)) {
        frame_.reset();
        document_.reset();
        return false;
    }
    return true;
}

bool Application::OnFileNew() {
    if (frame_ == nullptr) {
        if (!CreateDocumentWindow()) {
            return false;
        }
    } else if (!document_->SaveModified()) {
        return false;
    }
    if (!document_->OnNewDocument()) {
        return false;
    }
    frame_->InitialUpdateFrame();
    return true;
}

void Application::OnFileOpen() {
    QString path;
    // The document names no kind of file: the dialog lists them all, under a label in
    // the language of the dialog.
    if (Prompts().GetOpenFileName(frame_.get(), QStringLiteral("Все файлы (*)"), path)) {
        OpenDocumentFile(path);
    }
}

Document* Application::OpenDocumentFile(const QString& path) {
    QString fullPath = QFileInfo(path).absoluteFilePath();
    // Compared as absolute paths, so a relative path to the open file matches too. The test stands
    // before SaveModified and OnOpenDocument, so the document in memory is left as it is.
    if (document_ != nullptr && document_->PathName() == fullPath) {
        frame_->activateWindow();
        return document_.get();
    }
    bool created = false;
    if (frame_ == nullptr) {
        if (!CreateDocumentWindow()) {
            return nullptr;
        }
        created = true;
    } else if (!document_->SaveModified()) {
        return nullptr;
    }
    if (!document_->OnOpenDocument(fullPath)) {
        // Only a window made by this very call is taken down again; one that was there before
        // stays.
        if (created) {
            frame_.reset();
            document_.reset();
        }
        return nullptr;
    }
    document_->SetPathName(fullPath);
    AddToRecentFileList(fullPath);
    frame_->InitialUpdateFrame();
    return document_.get();
}

void Application::OnOpenRecentFile(int index) {
    // Handlers exist for all the slots, however short the list is: with two entries, indexes 0 and
    // 1 pass and 2 does nothing.
    if (recentFiles_ == nullptr || index < 0 || index >= recentFiles_->Count()) {
        return;
    }
    if (OpenDocumentFile(recentFiles_->Path(index)) == nullptr) {
        recentFiles_->Remove(index);
    }
}

void Application::OnAppExit() {
    if (frame_ != nullptr) {
        frame_->close();
    }
}

void Application::DestroyMainWindow() {
    frame_.reset();
}

}  // namespace vorlane::framework
