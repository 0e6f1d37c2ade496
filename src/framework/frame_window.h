// The main window of the single-document application: the menu bar, the
// accelerators, the toolbar, the rebar of dialog bars, the status bar and the view,
// built from the resource tables, and the routing of their commands.
//
// Commands go to the view, the document, the frame and the application in this
// order (see command_target.h). A command runs only when its update handler, if it
// has one, leaves it enabled. Menu items are updated as their popup opens; the
// toolbar buttons and the plain items of the menu bar while the program is idle.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

#include <QMainWindow>

#include "framework/command_target.h"
#include "resources/accelerators.h"
#include "resources/dialog_bars.h"
#include "resources/menu.h"
#include "resources/toolbar.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QVBoxLayout;

namespace vorlane::framework {

class DialogBar;
class Document;
class EditView;
class ReBar;
class RecentFileList;

// The id of the command that a menu item or toolbar button sends, kept on its
// QAction under this property name.
inline constexpr char kCommandProperty[] = "vorlaneCommand";

// The place of a window on a screen whose free area is available: wanted (the window
// without its frame), moved in from the edges of the area and made smaller only as far
// as the area needs, with room for the frame the window system adds around it.
QRect FitOnScreen(const QRect& wanted, const QRect& available, const QMargins& frame);

class FrameWindow : public QMainWindow, public CommandTarget {
  public:
    FrameWindow();
    ~FrameWindow() override;

    // Runs OnCreate with the document and the maker of the view; false when
    // OnCreate refused the window.
    bool Create(Document* document, std::function<EditView*()> makeView);
    // After New or Open: the view's initial update, then the title.
    void InitialUpdateFrame();

    EditView* ActiveView() const { return view_; }
    Document* ActiveDocument() const { return document_; }

    // The title: the document's title, " - " and the application's title.
    void SetAppTitle(const QString& title);
    void UpdateFrameTitle();

    // --- Building from the resource tables.

    // The menu bar. The item of cmd::kFileMruFile1 stands for the recent files.
    void LoadMenu(std::span<const MenuEntry> menu);
    void LoadAccelerators(std::span<const Accelerator> table);
    // A toolbar of the buttons, for the rebar (or the window's top edge). Each
    // button shows its command's tool tip and, in the status bar, its prompt.
    QToolBar* CreateToolBar(std::span<const ToolbarButton> buttons);
    // The rebar above the view.
    ReBar* CreateReBar();
    // A dialog bar whose notifications go the way of the commands.
    DialogBar* CreateDialogBar(const DialogBarTemplate& bar);
    // The status bar: the message pane, which shows the prompts and otherwise the
    // idle message, then the indicator panes.
    QStatusBar* CreateStatusBar(std::span<const CommandId> panes);
    void SetRecentFileList(RecentFileList* list) { recentFiles_ = list; }

    QToolBar* ToolBar() const { return toolBar_; }
    ReBar* GetReBar() const { return reBar_; }

    // The toolbar in its band of the rebar, or on its own.
    bool ToolBarShown() const;
    void ShowToolBar(bool shown);

    // The action of a command: its menu item and toolbar button share it.
    QAction* CommandAction(CommandId id);

    // --- Routing.

    // Runs the command unless its update handler disables it; false when it did
    // not run or nothing handles it.
    bool ExecuteCommand(CommandId id);
    // Offers ui to the update handlers. Without one, and when asked to, the command
    // is enabled exactly when some target has a command handler for it.
    void UpdateCommandUi(CommandUi& ui, bool disableIfNoHandler);
    // What opening the popup does to its items.
    void UpdateMenu(QMenu* menu);
    // What the idle time does to the toolbar and the plain items of the menu bar.
    void IdleUpdate();
    bool RouteNotification(int controlId, Notification code);

    // The message pane: text, or the idle message for an empty text.
    void SetMessageText(const QString& text);

    // The normal position and size of the window on the screen, without the frame the
    // window system adds around it.
    void SetNormalPlacement(const QRect& placement);

  protected:
    // The window's own parts. The base makes the view; 0 on success, -1 refuses
    // the window.
    virtual int OnCreate();
    // Whether the window may close now: the document is asked.
    virtual bool CanCloseFrame();
    // The close request. The base closes the window when CanCloseFrame allows it.
    virtual void OnClose();

    void closeEvent(QCloseEvent* event) override;

  private:
    std::vector<CommandTarget*> RoutingChain() const;
    void FillMenu(QMenu* menu, std::span<const MenuEntry> items);
    void RefreshRecentFiles();
    void UpdateActions(const QList<QAction*>& actions, bool disableIfNoHandler);

    Document* document_ = nullptr;
    std::function<EditView*()> makeView_;
    EditView* view_ = nullptr;
    QVBoxLayout* clientLayout_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    ReBar* reBar_ = nullptr;
    QLabel* idleMessage_ = nullptr;
    QString appTitle_;
    bool closeAllowed_ = false;
    std::map<CommandId, QAction*> actions_;

    RecentFileList* recentFiles_ = nullptr;
    QMenu* recentFileMenu_ = nullptr;
    QAction* recentFilePlaceholder_ = nullptr;
    std::vector<QAction*> recentFileActions_;
};

}  // namespace vorlane::framework
