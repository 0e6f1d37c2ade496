// A main window made from the program's resource tables, with a document and a
// view of their own, for the tests of the window layer.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QToolBar>

#include "framework/dialog_bar.h"
#include "framework/document.h"
#include "framework/edit_view.h"
#include "framework/frame_window.h"
#include "framework/prompts.h"
#include "framework/rebar.h"
#include "framework/text_convert.h"
#include "resources/menu.h"
#include "resources/toolbar.h"

namespace vorlane::framework::testing {

// Answers the standard dialogs instead of the user and records the messages.
class FakePrompts : public UserPrompts {
  public:
    // The object registers itself as the prompts in use, and the destructor clears that with null
    // instead of restoring an earlier value. Keep one alive at a time: with two, the first to go
    // would unregister the other.
    FakePrompts() { SetPrompts(this); }
    ~FakePrompts() override { SetPrompts(nullptr); }

    // An empty openPath, which is the initial state, plays a user who cancels: path is overwritten
    // with an empty string and the result is false. A test that wants a file opened sets openPath
    // before it triggers the command.
    bool GetOpenFileName(QWidget*, const QString& filter, QString& path) override {
        lastFilter = filter;
        path = openPath;
        return !openPath.isEmpty();
    }
    bool GetSaveFileName(QWidget*, const QString& filter, QString& path) override {
        lastFilter = filter;
        path = savePath;
        return !savePath.isEmpty();
    }
    bool ChooseFont(QWidget*, QFont&) override { return false; }
    void ShowMessage(QWidget*, const QString& caption, const QString& text, MessageIcon) override {
        // Caption "A" and text "B" are recorded as "A: B"; the icon is dropped, so tests cannot
        // check it here.
        messages.push_back(caption + QStringLiteral(": ") + text);
    }

    QString openPath;
    QString savePath;
    QString lastFilter;
    QStringList messages;
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        document_ = std::make_unique<Document>();
        frame_ = std::make_unique<FrameWindow>();
        // The frame gets a plain pointer to the document, so the document is made first and must
        // outlive it. If Create fails, the assertion leaves SetUp and googletest skips the test
        // body, but TearDown still runs.
        ASSERT_TRUE(frame_->Create(document_.get(), [] { return new EditView; }));
        frame_->LoadMenu(MainMenu());
        frame_->LoadAccelerators(MainAccelerators());
        ReBar* rebar = frame_->CreateReBar();
        rebar->AddBar(frame_->CreateToolBar(MainToolbar()));
        for (const DialogBarTemplate& bar : MainDialogBars()) {
            DialogBar* dialogBar = frame_->CreateDialogBar(bar);
            rebar->AddBar(dialogBar);
            // The map does not own the bars; it only lets Bar() find them by template id.
            bars_[bar.id] = dialogBar;
        }
        frame_->CreateStatusBar(MainStatusPanes());
    }

    void TearDown() override {
        // The frame goes before the document whose pointer it was given.
        frame_.reset();
        document_.reset();
    }

    EditView* view() const { return frame_->ActiveView(); }

    QMenu* Popup(const QString& title) const {
        for (QAction* action : frame_->menuBar()->actions()) {
            // The whole action text is compared, so the title must include any "&" that marks its
            // access key. Submenus are not searched.
            if (action->menu() != nullptr && action->text() == title) {
                return action->menu();
            }
        }
        ADD_FAILURE() << "no popup " << title.toStdString();
        return nullptr;
    }

    // The item or plain menu-bar entry of the command.
    QAction* MenuAction(CommandId id) const { return frame_->CommandAction(id); }

    DialogBar* Bar(int templateId) const {
        auto it = bars_.find(templateId);
        // Like Popup(), this records a non-fatal failure and returns null, so the caller still has
        // to check the pointer before using it.
        if (it == bars_.end()) {
            ADD_FAILURE() << "no bar " << templateId;
            return nullptr;
        }
        return it->second;
    }

    std::unique_ptr<Document> document_;
    std::unique_ptr<FrameWindow> frame_;
    std::map<int, DialogBar*> bars_;
};

}  // namespace vorlane::framework::testing
