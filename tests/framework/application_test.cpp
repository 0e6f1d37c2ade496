/*
 * Runs the application framework with a small document, view and frame that count the calls made
 * to them. The fixture registers the three as a document template; the tests then create and open
 * documents through the application or through the frame's commands, and compare the counts, the
 * window and the recent file list. Dialogs and messages go to fake prompts, which supply the path
 * to open and keep what was shown. Stored settings outlive a test, so they are cleared before and
 * after each one.
 */
#include "framework/application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include "framework/recent_file_list.h"
#include "gui_fixture.h"
#include "resources/command_ids.h"

namespace vorlane::framework::testing {
namespace {

// What the framework calls on the program's document, view and frame.
struct Calls {
    int newDocument = 0;
    QStringList opened;
    int initialUpdates = 0;
    bool refuseClose = false;
    int closeRequests = 0;
};

class TestDocument : public Document {
  public:
    explicit TestDocument(Calls& calls) : calls_(calls) {}
    bool OnNewDocument() override {
        ++calls_.newDocument;
        return Document::OnNewDocument();
    }
    // Only notes the path and reports success, so the paths in the tests need not exist on the
    // disk.
    bool OnOpenDocument(const QString& path) override {
        calls_.opened << path;
        return true;
    }

  private:
    Calls& calls_;
};

class TestView : public EditView {
  public:
    explicit TestView(Calls& calls) : calls_(calls) {}
    // Counts the call and does nothing else, so a test can tell how often the view was told of a
    // new or opened document.
    void OnInitialUpdate() override { ++calls_.initialUpdates; }

  private:
    Calls& calls_;
};

class TestFrame : public FrameWindow {
  public:
    explicit TestFrame(Calls& calls) : calls_(calls) {}

  protected:
    // A result of -1 from the base is handed on before the menu is loaded.
    int OnCreate() override {
        if (FrameWindow::OnCreate() == -1) {
            return -1;
        }
        LoadMenu(MainMenu());
        return 0;
    }
    // The base closes the window, so leaving its call out is how a frame refuses to close. The
    // request is counted either way.
    void OnClose() override {
        ++calls_.closeRequests;
        if (!calls_.refuseClose) {
            FrameWindow::OnClose();
        }
    }

  private:
    Calls& calls_;
};

class SingleDocumentApp : public ::testing::Test {
  protected:
    void SetUp() override {
        // The recent file list is expected to be empty at the start, so entries left by an earlier
        // run have to go before the settings are loaded.
        QSettings(kOrganisation, QStringLiteral("quillet")).clear();
        app_.SetRegistryKey(kOrganisation);
        app_.LoadStdProfileSettings(4);
        app_.AddDocTemplate({
            [this] { return std::make_unique<TestDocument>(calls_); },
            [this] { return std::make_unique<TestFrame>(calls_); },
            [this] { return new TestView(calls_); },
        });
    }
    void TearDown() override {
        app_.DestroyMainWindow();
        QSettings(kOrganisation, QStringLiteral("quillet")).clear();
    }

    static inline const QString kOrganisation =
        QStringLiteral("Local AppWizard-Generated Applications");

    // Declared before the application, and so destroyed after it: the documents, views and frames
    // hold references to these counts.
    Calls calls_;
    Application app_;
    FakePrompts prompts_;
};

TEST_F(SingleDocumentApp, NewMakesTheWindowOnceAndUpdatesTheView) {
    ASSERT_TRUE(app_.OnFileNew());
    FrameWindow* frame = app_.MainWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(calls_.newDocument, 1);
    EXPECT_EQ(calls_.initialUpdates, 1);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - quillet"));
    // The template's view is both the first view of the document and the active one of the frame.
    EXPECT_EQ(app_.GetDocument()->FirstView(), frame->ActiveView());
    // New again, through its command: the same window and view.
    EXPECT_TRUE(frame->ExecuteCommand(cmd::kFileNew));
    EXPECT_EQ(app_.MainWindow(), frame);
    EXPECT_EQ(calls_.newDocument, 2);
    EXPECT_EQ(calls_.initialUpdates, 2);
}

TEST_F(SingleDocumentApp, OpenRecordsThePathAndUpdatesTheView) {
    ASSERT_TRUE(app_.OnFileNew());
    prompts_.openPath = QStringLiteral("/data/TEST1.ISO");
    EXPECT_TRUE(app_.MainWindow()->ExecuteCommand(cmd::kFileOpen));
    EXPECT_EQ(prompts_.lastFilter, QStringLiteral("Все файлы (*)"));
    EXPECT_EQ(calls_.opened, QStringList{QStringLiteral("/data/TEST1.ISO")});
    // One update came from the new document and the second from the opened one.
    EXPECT_EQ(calls_.initialUpdates, 2);
    EXPECT_EQ(app_.GetDocument()->PathName(), QStringLiteral("/data/TEST1.ISO"));
    EXPECT_EQ(app_.MainWindow()->windowTitle(), QStringLiteral("TEST1.ISO - quillet"));
    ASSERT_EQ(app_.RecentFiles()->Count(), 1);
    EXPECT_EQ(app_.RecentFiles()->Path(0), QStringLiteral("/data/TEST1.ISO"));
    // The path of the document itself is not opened again.
    app_.OpenDocumentFile(QStringLiteral("/data/TEST1.ISO"));
    EXPECT_EQ(calls_.initialUpdates, 2);
    // A cancelled dialog opens nothing.
    prompts_.openPath.clear();
    // The empty path stands for a cancelled dialog; the count of opened paths stays at 1.
    app_.MainWindow()->ExecuteCommand(cmd::kFileOpen);
    EXPECT_EQ(calls_.opened.size(), 1);
}

TEST_F(SingleDocumentApp, RelativePathsBecomeFull) {
    ASSERT_NE(app_.OpenDocumentFile(QStringLiteral("TEST2.ISO")), nullptr);
    EXPECT_EQ(calls_.opened, QStringList{QDir::current().absoluteFilePath("TEST2.ISO")});
    EXPECT_EQ(calls_.initialUpdates, 1);  // the window was made by the open itself
}

TEST_F(SingleDocumentApp, RecentFileCommandOpensItsEntry) {
    ASSERT_TRUE(app_.OnFileNew());
    app_.OpenDocumentFile(QStringLiteral("/data/a.iso"));
    app_.OpenDocumentFile(QStringLiteral("/data/b.iso"));
    // Recent files are counted from the latest, so after a and b the second command, entry 1, is
    // a. Opening it moves it back to the front.
    EXPECT_TRUE(app_.MainWindow()->ExecuteCommand(cmd::kFileMruFile1 + 1));
    EXPECT_EQ(calls_.opened.back(), QStringLiteral("/data/a.iso"));
    EXPECT_EQ(app_.RecentFiles()->Path(0), QStringLiteral("/data/a.iso"));
}

TEST_F(SingleDocumentApp, CloseRequestGoesThroughOnClose) {
    ASSERT_TRUE(app_.OnFileNew());
    FrameWindow* frame = app_.MainWindow();
    frame->show();
    calls_.refuseClose = true;
    // The command counts as handled even when the frame refuses to close, so visibility is what
    // tells the two outcomes apart.
    EXPECT_TRUE(frame->ExecuteCommand(cmd::kAppExit));
    EXPECT_EQ(calls_.closeRequests, 1);
    EXPECT_TRUE(frame->isVisible());
    calls_.refuseClose = false;
    frame->ExecuteCommand(cmd::kAppExit);
    EXPECT_EQ(calls_.closeRequests, 2);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(SingleDocumentApp, MessagesAreCaptionedWithTheApplicationsTitle) {
    MessageBox(QStringLiteral("Вы забыли загрузить список записей! (Файл - Загрузить...)"));
    EXPECT_EQ(prompts_.messages,
              QStringList{QStringLiteral(
                  "quillet: Вы забыли загрузить список записей! (Файл - Загрузить...)")});
}

}  // namespace
}  // namespace vorlane::framework::testing
