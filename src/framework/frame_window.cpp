/*
 * Runs a single-document main window and routes its commands. Menu entries, toolbar buttons and
 * shortcuts carry a command id and end in ExecuteCommand(), which asks the view, the document, the
 * window and the application in turn. The same chain supplies the enabled and checked states,
 * refreshed when a menu opens and when the event loop goes idle, and receives the notifications of
 * dialog bars. Create() has to come first, since it makes the central layout and the view that the
 * other bars and the routing build on.
 */
#include "framework/frame_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "framework/application.h"
#include "framework/dialog_bar.h"
#include "framework/document.h"
#include "framework/edit_view.h"
#include "framework/rebar.h"
#include "framework/recent_file_list.h"
#include "framework/text_convert.h"
#include "resources/strings.h"

namespace vorlane::framework {

namespace {

// Commands at and above this id belong to the system menu: never disabled for want
// of a handler.
constexpr CommandId kFirstSystemCommand = 0xF000;

// ToolbarIcon centres its drawings on this size (18 across, 7.5 down), but some heights there are
// fixed numbers that fit 15 rows, so a change here needs a look at them.
const QSize kButtonImageSize(36, 15);

// False for an action without the command property, since an invalid variant does not convert to a
// number; id is then 0.
bool CommandOf(const QAction* action, CommandId& id) {
    bool ok = false;
    id = action->property(kCommandProperty).toInt(&ok);
    return ok;
}

// Draws the image with the palette's colours instead of loading a bitmap. None and Blank give a
// fully transparent icon that still takes the full button size.
QIcon ToolbarIcon(ToolbarImage image, const QPalette& palette) {
    QPixmap pixmap(kButtonImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = palette.color(QPalette::ButtonText);
    painter.setPen(QPen(ink, 1.5));
    const qreal midX = kButtonImageSize.width() / 2.0;
    const qreal midY = kButtonImageSize.height() / 2.0;
    auto arrow = [&](QPointF from, QPointF to) {
        painter.drawLine(from, to);
        // The shaft is taken from the tip backwards, because setLength() and setAngle() keep a
        // line's first point: both wings thus start at the tip, 5 pixels long and 35 degrees to
        // either side.
        QLineF shaft(to, from);
        QLineF wing1 = shaft;
        wing1.setLength(5);
        wing1.setAngle(shaft.angle() + 35);
        QLineF wing2 = shaft;
        wing2.setLength(5);
        wing2.setAngle(shaft.angle() - 35);
        painter.drawLine(wing1);
        painter.drawLine(wing2);
    };
    switch (image) {
        case ToolbarImage::None:
        case ToolbarImage::Blank:
            break;
        case ToolbarImage::NewDocument: {
            QPainterPath page;
            page.moveTo(midX - 5, 1);
            page.lineTo(midX + 2, 1);
            page.lineTo(midX + 5, 4);
            page.lineTo(midX + 5, 14);
            page.lineTo(midX - 5, 14);
            page.closeSubpath();
            painter.setBrush(palette.color(QPalette::Base));
            painter.drawPath(page);
            break;
        }
        case ToolbarImage::OpenFile: {
            QPainterPath folder;
            folder.moveTo(midX - 7, 3);
            folder.lineTo(midX - 2, 3);
            folder.lineTo(midX, 5);
            folder.lineTo(midX + 7, 5);
            folder.lineTo(midX + 7, 13);
            folder.lineTo(midX - 7, 13);
            folder.closeSubpath();
            painter.setBrush(QColor(0xE8, 0xC8, 0x60));
            painter.drawPath(folder);
            break;
        }
        case ToolbarImage::About: {
            QFont font = painter.font();
            font.setBold(true);
            font.setPixelSize(13);
            painter.setFont(font);
            painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case ToolbarImage::LeftArrow:
            arrow(QPointF(midX + 8, midY), QPointF(midX - 8, midY));
            break;
        case ToolbarImage::RightArrow:
            arrow(QPointF(midX - 8, midY), QPointF(midX + 8, midY));
            break;
        case ToolbarImage::SlantedArrow:
            arrow(QPointF(midX - 6, 13), QPointF(midX + 6, 2));
            break;
    }
    return QIcon(pixmap);
}

}  // namespace

FrameWindow::FrameWindow() {
    appTitle_ = ToQString(StringPart(LoadString(str::kMainFrame), 0));

    MapCommand(cmd::kViewToolbar, [this] {
        if (toolBar_ != nullptr) {
            ShowToolBar(!ToolBarShown());
        }
    });
    MapUpdate(cmd::kViewToolbar, [this](CommandUi& ui) {
        ui.Enable(toolBar_ != nullptr);
        ui.SetCheck(toolBar_ != nullptr && ToolBarShown() ? 1 : 0);
    });
    MapCommand(cmd::kViewStatusBar, [this] {
        // findChild() is used because statusBar() would create a bar where the window has none.
        if (QStatusBar* bar = findChild<QStatusBar*>()) {
            // isHidden() tells whether the bar itself was hidden; isVisible() would also be false
            // while the window is not shown yet.
            bar->setVisible(bar->isHidden());
        }
    });
    MapUpdate(cmd::kViewStatusBar, [this](CommandUi& ui) {
        QStatusBar* bar = findChild<QStatusBar*>();
        ui.Enable(bar != nullptr);
        ui.SetCheck(bar != nullptr && !bar->isHidden() ? 1 : 0);
    });
    // A window of one pane: there is no other pane to go to.
    MapUpdate(cmd::kNextPane, [](CommandUi& ui) { ui.Enable(false); });
    MapUpdate(cmd::kPrevPane, [](CommandUi& ui) { ui.Enable(false); });

    // aboutToBlock comes when the event loop has run out of work and is about to wait, which makes
    // it the idle moment for refreshing states. With this as context the connection ends with the
    // window.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { IdleUpdate(); });
    }
}

FrameWindow::~FrameWindow() {
    if (view_ != nullptr && document_ != nullptr) {
        // Unlinked from both sides, because the view is a child widget and is destroyed after this
        // body: its destructor then finds no document to call. The document is still used here, so
        // it has to outlive the window.
        document_->RemoveView(view_);
        view_->SetDocument(nullptr);
    }
}

bool FrameWindow::Create(Document* document, std::function<EditView*()> makeView) {
    document_ = document;
    makeView_ = std::move(makeView);
    return OnCreate() != -1;
}

int FrameWindow::OnCreate() {
    // The client widget holds a vertical layout, so that a rebar can later be put above the view.
    auto* client = new QWidget(this);
    clientLayout_ = new QVBoxLayout(client);
    clientLayout_->setContentsMargins(0, 0, 0, 0);
    clientLayout_->setSpacing(0);
    setCentralWidget(client);
    if (makeView_) {
        view_ = makeView_();
    }
    // Without a view the creation fails, and Create() returns false; the document has not been
    // touched by then.
    if (view_ == nullptr) {
        return -1;
    }
    // The client widget becomes the owner of the view, which is destroyed with it.
    view_->setParent(client);
    clientLayout_->addWidget(view_, 1);
    if (document_ != nullptr) {
        // Both directions are set: the view needs the document to sign off when destroyed, and the
        // document needs the view to clear that pointer if it goes first.
        view_->SetDocument(document_);
        document_->AddView(view_);
    }
    return 0;
}

void FrameWindow::InitialUpdateFrame() {
    if (view_ != nullptr) {
        // The title comes after the view's update, so a title changed during that update is shown.
        view_->OnInitialUpdate();
    }
    UpdateFrameTitle();
}

void FrameWindow::SetAppTitle(const QString& title) {
    appTitle_ = title;
    UpdateFrameTitle();
}

void FrameWindow::UpdateFrameTitle() {
    if (document_ == nullptr) {
        setWindowTitle(appTitle_);
    } else {
        setWindowTitle(document_->Title() + QStringLiteral(" - ") + appTitle_);
    }
}

void FrameWindow::LoadMenu(std::span<const MenuEntry> menu) {
    QMenuBar* bar = menuBar();
    bar->clear();
    // These refer to the menu being replaced. FillMenu sets them again if the new menu has a
    // recent-file entry; otherwise they stay null and UpdateMenu refreshes no list.
    recentFileMenu_ = nullptr;
    recentFilePlaceholder_ = nullptr;
    recentFileActions_.clear();
    for (const MenuEntry& entry : menu) {
        switch (entry.kind) {
            case MenuEntryKind::Popup: {
                QMenu* popup = bar->addMenu(ToQString(entry.text));
                FillMenu(popup, entry.items);
                break;
            }
            case MenuEntryKind::Item: {
                QAction* action = CommandAction(entry.command);
                action->setText(ToQString(entry.text));
                action->setEnabled(!entry.grayed);
                bar->addAction(action);
                break;
            }
            case MenuEntryKind::Separator:
                bar->addSeparator();
                break;
        }
    }
}

void FrameWindow::FillMenu(QMenu* menu, std::span<const MenuEntry> items) {
    // Submenus get their own connection through the recursion below, so each popup is updated just
    // before it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    for (const MenuEntry& entry : items) {
        switch (entry.kind) {
            case MenuEntryKind::Popup:
                FillMenu(menu->addMenu(ToQString(entry.text)), entry.items);
                break;
            case MenuEntryKind::Item: {
                QAction* action = CommandAction(entry.command);
                action->setText(ToQString(entry.text));
                // Only the starting state: UpdateMenu runs the command's update rules when the
                // menu opens.
                action->setEnabled(!entry.grayed);
                menu->addAction(action);
                // Remembers the place of the recent-file list. The entry stays in the menu as the
                // anchor before which RefreshRecentFiles inserts the files.
                if (entry.command == cmd::kFileMruFile1) {
                    recentFileMenu_ = menu;
                    recentFilePlaceholder_ = action;
                }
                break;
            }
            case MenuEntryKind::Separator:
                menu->addSeparator();
                break;
        }
    }
}

void FrameWindow::LoadAccelerators(std::span<const Accelerator> table) {
    for (const Accelerator& accelerator : table) {
        // The length is passed along, so the key text need not end in a null. Portable text reads
        // names such as Ctrl the same way in every locale.
        QKeySequence keys = QKeySequence::fromString(
            QString::fromLatin1(accelerator.keys.data(),
                                static_cast<qsizetype>(accelerator.keys.size())),
            QKeySequence::PortableText);
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setProperty(kCommandProperty, accelerator.command);
        CommandId id = accelerator.command;
        // Going through ExecuteCommand() means a shortcut does nothing while its command is
        // disabled. The id is captured by value, as the table entry may be gone by then.
        connect(shortcut, &QShortcut::activated, this, [this, id] { ExecuteCommand(id); });
    }
}

// Returns the one action of a command, made at the first request. A menu entry and a toolbar
// button of the same id share it, so text, enabled state and check mark change in both together.
QAction* FrameWindow::CommandAction(CommandId id) {
    auto it = actions_.find(id);
    if (it != actions_.end()) {
        return it->second;
    }
    auto* action = new QAction(this);
    action->setProperty(kCommandProperty, id);
    action->setStatusTip(ToQString(CommandStatusPrompt(id)));
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    actions_.emplace(id, action);
    return action;
}

QToolBar* FrameWindow::CreateToolBar(std::span<const ToolbarButton> buttons) {
    toolBar_ = new QToolBar(this);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(kButtonImageSize);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButton& button : buttons) {
        // Command 0 marks a gap between buttons.
        if (button.command == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* action = CommandAction(button.command);
        action->setIcon(ToolbarIcon(button.image, palette()));
        QString tip = ToQString(CommandToolTip(button.command));
        // A text already set by the menu is kept, because the action is shared and the menu would
        // otherwise show the tool tip. The order of loading does not matter: LoadMenu writes its
        // own text over a tip.
        if (action->text().isEmpty()) {
            action->setText(tip);
        }
        if (!tip.isEmpty()) {
            action->setToolTip(tip);
        }
        toolBar_->addAction(action);
    }
    return toolBar_;
}

ReBar* FrameWindow::CreateReBar() {
    reBar_ = new ReBar(centralWidget());
    // Index 0 puts the rebar above the view, and stretch 0 leaves the spare height to the view.
    // The layout exists only after OnCreate().
    if (clientLayout_ != nullptr) {
        clientLayout_->insertWidget(0, reBar_, 0);
    }
    return reBar_;
}

DialogBar* FrameWindow::CreateDialogBar(const DialogBarTemplate& bar) {
    auto* dialogBar = new DialogBar(bar, this);
    // Joins the bar to the command chain: a change in one of its controls reaches the view first,
    // then the document, the window and the application.
    dialogBar->SetNotificationSink(
        [this](int controlId, Notification code) { RouteNotification(controlId, code); });
    return dialogBar;
}

QStatusBar* FrameWindow::CreateStatusBar(std::span<const CommandId> panes) {
    auto* bar = new QStatusBar(this);
    setStatusBar(bar);
    for (CommandId pane : panes) {
        // The message pane takes the spare width by its stretch of 1; the other panes are
        // permanent widgets, which stay visible while a temporary message covers this label.
        if (pane == cmd::kStatusMessagePane) {
            idleMessage_ = new QLabel(ToQString(LoadString(str::kIdleMessage)), bar);
            bar->addWidget(idleMessage_, 1);
            continue;
        }
        // The pane is as wide as its text; the text shows while the key is locked,
        // which the window cannot learn here, so the pane stays blank.
        auto* indicator = new QLabel(bar);
        indicator->setFrameShape(QFrame::Panel);
        indicator->setFrameShadow(QFrame::Sunken);
        indicator->setProperty(kCommandProperty, pane);
        // The pane's id is also the id of its string, used here for measuring alone: a text of 30
        // pixels gives a minimum width of 38.
        QString text = ToQString(LoadString(pane));
        indicator->setMinimumWidth(QFontMetrics(indicator->font()).horizontalAdvance(text) + 8);
        bar->addPermanentWidget(indicator);
    }
    return bar;
}

bool FrameWindow::ToolBarShown() const {
    // A tool bar placed in the rebar is shown and hidden by the rebar, so its state is asked
    // there. Callers check first that there is a tool bar, as the last line uses it directly.
    if (reBar_ != nullptr && reBar_->Contains(toolBar_)) {
        return reBar_->IsBarVisible(toolBar_);
    }
    return !toolBar_->isHidden();
}

void FrameWindow::ShowToolBar(bool shown) {
    // Follows the same choice as ToolBarShown(); if the two differed, the toggle command would
    // read one state and change another.
    if (reBar_ != nullptr && reBar_->Contains(toolBar_)) {
        reBar_->SetBarVisible(toolBar_, shown);
    } else {
        toolBar_->setVisible(shown);
    }
}

void FrameWindow::SetMessageText(const QString& text) {
    if (QStatusBar* bar = findChild<QStatusBar*>()) {
        // Clearing the temporary message brings the idle label back into view.
        if (text.isEmpty()) {
            bar->clearMessage();
        } else {
            bar->showMessage(text);
        }
    }
}

void FrameWindow::SetNormalPlacement(const QRect& placement) {
    move(placement.topLeft());
    resize(placement.size());
}

// Moves and, if need be, shrinks the window with its frame into the available area. With 1920 x
// 1080 available at the origin and margins of 8, 30, 8, 8, a 400 x 300 window at (1800, 100) has
// an outer left of 1792 and width of 416; its right edge moves to 1919, its left to 1504, and the
// result starts at (1512, 100).
QRect FitOnScreen(const QRect& wanted, const QRect& available, const QMargins& frame) {
    QRect outer = wanted.marginsAdded(frame);
    // The size is limited before any move. The outer rectangle then fits, so pulling in the right
    // or bottom edge cannot push the opposite one out.
    outer.setSize(outer.size().boundedTo(available.size()));
    if (outer.right() > available.right()) {
        outer.moveRight(available.right());
    }
    if (outer.bottom() > available.bottom()) {
        outer.moveBottom(available.bottom());
    }
    if (outer.left() < available.left()) {
        outer.moveLeft(available.left());
    }
    if (outer.top() < available.top()) {
        outer.moveTop(available.top());
    }
    return outer.marginsRemoved(frame);
}

// The order is the priority: the first target that handles something ends the search. The chain is
// built anew on each call, so it follows the current view and document.
std::vector<CommandTarget*> FrameWindow::RoutingChain() const {
    std::vector<CommandTarget*> chain;
    if (view_ != nullptr) {
        chain.push_back(view_);
    }
    if (document_ != nullptr) {
        chain.push_back(document_);
    }
    chain.push_back(const_cast<FrameWindow*>(this));
    if (Application* app = Application::Instance()) {
        chain.push_back(app);
    }
    return chain;
}

bool FrameWindow::ExecuteCommand(CommandId id) {
    std::vector<CommandTarget*> chain = RoutingChain();
    // The update rules are asked again at the moment of execution, since the state shown by an
    // action may be out of date. The first target with a rule decides: cut without a selection is
    // disabled by the view, and false is returned before a handler runs.
    CommandUi probe(id);
    for (CommandTarget* target : chain) {
        if (target->HandleUpdate(probe)) {
            break;
        }
    }
    if (!probe.enabled()) {
        return false;
    }
    for (CommandTarget* target : chain) {
        if (target->HandleCommand(id)) {
            return true;
        }
    }
    return false;
}

void FrameWindow::UpdateCommandUi(CommandUi& ui, bool disableIfNoHandler) {
    std::vector<CommandTarget*> chain = RoutingChain();
    for (CommandTarget* target : chain) {
        if (target->HandleUpdate(ui)) {
            return;
        }
    }
    // Reached when no target took the update. The command is then enabled exactly when some target
    // has a handler for it, unless its enabled state was already set on the way.
    if (disableIfNoHandler && !ui.enableChanged()) {
        bool handled = false;
        for (CommandTarget* target : chain) {
            handled = handled || target->HasCommandHandler(ui.id());
        }
        ui.Enable(handled);
    }
}

void FrameWindow::UpdateActions(const QList<QAction*>& actions, bool disableIfNoHandler) {
    for (QAction* action : actions) {
        CommandId id = 0;
        // Hidden actions are skipped too, which leaves out the recent-file placeholder while files
        // are listed. CommandOf() comes last and fills id for the lines below.
        if (action->isSeparator() || action->menu() != nullptr || !action->isVisible() ||
            !CommandOf(action, id)) {
            continue;
        }
        CommandUi ui(id, action);
        // System commands, from 0xF000 up, keep their state when nothing handles them.
        UpdateCommandUi(ui, disableIfNoHandler && id < kFirstSystemCommand);
    }
}

void FrameWindow::UpdateMenu(QMenu* menu) {
    // The list is rebuilt before actions() is read below, so the new entries get their states in
    // the same pass.
    if (menu == recentFileMenu_) {
        RefreshRecentFiles();
    }
    UpdateActions(menu->actions(), true);
}

void FrameWindow::IdleUpdate() {
    if (toolBar_ != nullptr) {
        UpdateActions(toolBar_->actions(), true);
    }
    // menuWidget() is asked because menuBar() would create a bar where none exists. Entries with a
    // popup are passed over by UpdateActions; those popups are updated as they open.
    if (auto* bar = qobject_cast<QMenuBar*>(menuWidget())) {
        UpdateActions(bar->actions(), true);
    }
}

bool FrameWindow::RouteNotification(int controlId, Notification code) {
    for (CommandTarget* target : RoutingChain()) {
        if (target->HandleNotification(controlId, code)) {
            return true;
        }
    }
    return false;
}

// Replaces the listed files with the current ones. It uses the menu and the placeholder without a
// test, so it may run only once FillMenu has found the recent-file entry.
void FrameWindow::RefreshRecentFiles() {
    for (QAction* action : recentFileActions_) {
        // These actions are made below and kept outside actions_, so they can be deleted here
        // without leaving a stale entry in the shared map.
        recentFileMenu_->removeAction(action);
        delete action;
    }
    recentFileActions_.clear();
    int count = recentFiles_ != nullptr ? recentFiles_->Count() : 0;
    recentFilePlaceholder_->setVisible(count == 0);
    QString currentDir = QDir::currentPath();
    for (int i = 0; i < count; ++i) {
        // Ids run on from the first: entry 0 has kFileMruFile1 itself, entry 2 that id plus 2.
        CommandId id = cmd::kFileMruFile1 + i;
        auto* action = new QAction(recentFiles_->MenuText(i, currentDir), recentFileMenu_);
        action->setProperty(kCommandProperty, id);
        action->setStatusTip(ToQString(CommandStatusPrompt(id)));
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        // Inserting each file before the same placeholder keeps the list's order: 0, then 0 1,
        // then 0 1 2.
        recentFileMenu_->insertAction(recentFilePlaceholder_, action);
        recentFileActions_.push_back(action);
    }
}

bool FrameWindow::CanCloseFrame() {
    return document_ == nullptr || document_->SaveModified();
}

void FrameWindow::OnClose() {
    if (CanCloseFrame()) {
        // Permission is given through this flag, so a close that does not get here leaves the
        // window open.
        closeAllowed_ = true;
    }
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    // Reset first, so that permission from an earlier attempt does not count for this one.
    closeAllowed_ = false;
    OnClose();
    if (closeAllowed_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace vorlane::framework
