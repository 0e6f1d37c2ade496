// The application object of the single-document program: one document, one main
// window and one view, made once by the first New or Open and reused by every later
// one; the framework's commands New, Open, the recent files and Exit; the settings
// key under which the recent-file list is kept.
//
// The program makes its QApplication first, then its one Application object.
#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "framework/command_target.h"

namespace vorlane::framework {

class Document;
class EditView;
class FrameWindow;
class RecentFileList;

// How the single-document window is made.
struct DocTemplate {
    std::function<std::unique_ptr<Document>()> createDocument;
    std::function<std::unique_ptr<FrameWindow>()> createFrame;
    std::function<EditView*()> createView;
};

class Application : public CommandTarget {
  public:
    Application();
    ~Application() override;

    // The one application object; nullptr while there is none.
    static Application* Instance();

    // The program's start. False ends the program at once.
    virtual bool InitInstance();
    // InitInstance, then the event loop while the main window lives; gives the
    // program's exit code.
    int Run();

    // The application's title (the caption of its messages), from the string table.
    QString AppTitle() const;

    // The settings go below organisation, in the application's title; the recent-file
    // list of size entries is read from there.
    void SetRegistryKey(const QString& organisation);
    void LoadStdProfileSettings(int recentFileCount = 4);
    RecentFileList* RecentFiles() const { return recentFiles_.get(); }
    void AddToRecentFileList(const QString& path);

    void AddDocTemplate(DocTemplate docTemplate) { template_ = std::move(docTemplate); }

    // New (57600): makes the window on the first call, then the document's
    // new-document step and the window's initial update.
    bool OnFileNew();
    // Open (57601): asks for a file and opens it.
    void OnFileOpen();
    // Opens path: makes the window on the first call, then the document's open step,
    // the path as the document's (and the first recent file), and the window's
    // initial update. A path that is the document's already is not opened again.
    // nullptr when the document refused the file.
    Document* OpenDocumentFile(const QString& path);
    // A recent file (57616 and on); an entry that cannot be opened leaves the list.
    void OnOpenRecentFile(int index);
    // Exit (57665): the close request of the main window.
    void OnAppExit();

    FrameWindow* MainWindow() const { return frame_.get(); }
    Document* GetDocument() const { return document_.get(); }
    // Destroys the main window at once, without its close request.
    void DestroyMainWindow();

  private:
    bool CreateDocumentWindow();

    DocTemplate template_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<FrameWindow> frame_;
    QString organisation_;
    std::unique_ptr<RecentFileList> recentFiles_;
};

}  // namespace vorlane::framework
