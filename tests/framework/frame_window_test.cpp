/*
 * Checks the main window's menus, accelerators, toolbar, dialog bars, status bar and title against
 * the resource tables they are built from. A command is offered to the view first, then to the
 * document and then to the frame, and the first handler found takes it. Whether it is enabled
 * comes from an update handler or, without one, from whether anything handles it. Menu items are
 * refreshed when their menu opens, while the toolbar and the plain items of the menu bar are
 * refreshed in idle time, so a test must trigger the right refresh before it looks at an action.
 */
#include "framework/frame_window.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include "framework/recent_file_list.h"
#include "gui_fixture.h"
#include "resources/accelerators.h"
#include "resources/strings.h"

namespace vorlane::framework::testing {
namespace {

// The texts of a menu's entries as the user sees them; "-" for a separator.
QStringList Texts(const QList<QAction*>& actions) {
    // Mnemonic marks and the shortcut text after a tab are kept, so expected texts must contain
    // them too.
    QStringList texts;
    for (QAction* action : actions) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

QStringList Texts(std::span<const MenuEntry> entries) {
    // Gives the table the same form as the built menu, so the two can be compared as whole lists,
    // order included.
    QStringList texts;
    for (const MenuEntry& entry : entries) {
        texts << (entry.kind == MenuEntryKind::Separator ? QStringLiteral("-")
                                                         : ToQString(entry.text));
    }
    return texts;
}

using MenuBuilt = MainWindowTest;

TEST_F(MenuBuilt, BarAndPopupsHoldTheTablesEntriesInOrder) {
    QList<QAction*> top = frame_->menuBar()->actions();
    EXPECT_EQ(Texts(top), Texts(MainMenu()));
    for (const MenuEntry& entry : MainMenu()) {
        // Only popups have entries to compare. A popup nested in one of these is compared by its
        // own text, not by what it holds.
        if (entry.kind != MenuEntryKind::Popup) {
            continue;
        }
        QMenu* popup = Popup(ToQString(entry.text));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Texts(popup->actions()), Texts(entry.items)) << popup->title().toStdString();
    }
    // An item without text is still an item that sends its command.
    QAction* blank = MenuAction(cmd::kShowMode3);
    EXPECT_FALSE(blank->isSeparator());
    EXPECT_TRUE(blank->text().isEmpty());
    EXPECT_TRUE(Popup(QStringLiteral("Показать"))->actions().contains(blank));
}

TEST_F(MenuBuilt, ShortcutTextsStandInTheItems) {
    QStringList file = Texts(Popup(QStringLiteral("&Файл"))->actions());
    EXPECT_EQ(file.front(), QStringLiteral("&Загрузить...\tCtrl+O"));
    EXPECT_TRUE(file.contains(QStringLiteral("&Добавить\tCtrl+S")));
    EXPECT_TRUE(file.contains(QStringLiteral("&Печать...\tCtrl+P")));
    // The accelerators are the window's own keys, not the actions': the menu shows
    // the text of the table and nothing Qt adds to it.
    EXPECT_TRUE(MenuAction(cmd::kFileOpen)->shortcut().isEmpty());
}

TEST_F(MenuBuilt, EveryAcceleratorSendsItsCommand) {
    QList<QShortcut*> shortcuts = frame_->findChildren<QShortcut*>();
    // Equal counts, together with the search below, show that no accelerator is missing and no
    // extra shortcut exists.
    ASSERT_EQ(shortcuts.size(), static_cast<qsizetype>(MainAccelerators().size()));
    for (const Accelerator& accelerator : MainAccelerators()) {
        // The portable form is parsed the same way on any platform and in any language.
        QKeySequence keys = QKeySequence::fromString(QString::fromLatin1(accelerator.keys),
                                                     QKeySequence::PortableText);
        ASSERT_FALSE(keys.isEmpty()) << accelerator.keys;
        auto it = std::find_if(shortcuts.begin(), shortcuts.end(),
                               [&](QShortcut* s) { return s->key() == keys; });
        ASSERT_NE(it, shortcuts.end()) << accelerator.keys;
        // The shortcut carries its command number as a property.
        EXPECT_EQ((*it)->property(kCommandProperty).toInt(), accelerator.command);
    }
    int opened = 0;
    frame_->MapCommand(cmd::kFileOpen, [&] { ++opened; });
    QShortcut* ctrlO = *std::find_if(shortcuts.begin(), shortcuts.end(), [](QShortcut* s) {
        return s->key() == QKeySequence(Qt::CTRL | Qt::Key_O);
    });
    // The signal is emitted directly, so the window needs no focus and no real key press.
    emit ctrlO->activated();
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuBuilt, RecentFileStandInIsGrayedWhileTheListIsEmpty) {
    // The list has to be empty at this point, or the first half of the test fails.
    RecentFileList recent(QStringLiteral("vorlane-tests"), QStringLiteral("stand-in"), 4);
    frame_->SetRecentFileList(&recent);
    QMenu* file = Popup(QStringLiteral("&Файл"));
    QAction* standIn = MenuAction(cmd::kFileMruFile1);
    frame_->UpdateMenu(file);
    EXPECT_TRUE(standIn->isVisible());
    EXPECT_FALSE(standIn->isEnabled());

    recent.Add(QStringLiteral("/data/a.iso"));
    recent.Add(QStringLiteral("/data/b.iso"));
    frame_->UpdateMenu(file);
    QStringList texts = Texts(file->actions());
    // The newest file comes first: a.iso is added before b.iso, so b.iso is number 1 and a.iso
    // number 2.
    qsizetype at = texts.indexOf(QStringLiteral("&1 /data/b.iso"));
    ASSERT_GE(at, 0) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[at + 1], QStringLiteral("&2 /data/a.iso"));
    EXPECT_FALSE(standIn->isVisible());
    // Opening the menu again does not pile the entries up.
    frame_->UpdateMenu(file);
    EXPECT_EQ(Texts(file->actions()).count(QStringLiteral("&1 /data/b.iso")), 1);
    // Removing entry 0 moves the next one up, so two calls with 0 empty the list again.
    recent.Remove(0);
    recent.Remove(0);
}

using CommandEnabling = MainWindowTest;

TEST_F(CommandEnabling, UpdateHandlerDisablesTheMenuItem) {
    bool loaded = false;
    int shown = 0;
    // The command is handled by the view while its update handler sits on the frame: the two need
    // not be in the same place.
    view()->MapCommand(cmd::kShowCard, [&] { ++shown; });
    // Loaded is captured by reference, so setting it below changes the answer without mapping the
    // handler again.
    frame_->MapUpdate(cmd::kShowCard, [&](CommandUi& ui) { ui.Enable(loaded); });
    QMenu* show = Popup(QStringLiteral("Показать"));
    QAction* card = MenuAction(cmd::kShowCard);

    // Emitting aboutToShow stands for the user opening the menu and runs the update handlers of
    // its items.
    emit show->aboutToShow();
    EXPECT_FALSE(card->isEnabled());
    // A disabled command is refused with false, although the view has a handler for it.
    EXPECT_FALSE(frame_->ExecuteCommand(cmd::kShowCard));
    EXPECT_EQ(shown, 0);

    loaded = true;
    emit show->aboutToShow();
    EXPECT_TRUE(card->isEnabled());
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kShowCard));
    EXPECT_EQ(shown, 1);
}

TEST_F(CommandEnabling, WithoutUpdateHandlerAHandledCommandIsEnabledAndOtherDisabled) {
    view()->MapCommand(cmd::kChooseFont, [] {});
    frame_->IdleUpdate();
    EXPECT_TRUE(MenuAction(cmd::kChooseFont)->isEnabled());  // a plain item of the bar
    // Nothing handles this command yet, so it is disabled. Once the view maps it, the next idle
    // update enables it.
    EXPECT_FALSE(MenuAction(cmd::kNextRecord)->isEnabled());
    // The toolbar button that no handler serves is always shown disabled.
    EXPECT_FALSE(MenuAction(cmd::kUnhandledToolbarButton)->isEnabled());
    view()->MapCommand(cmd::kNextRecord, [] {});
    frame_->IdleUpdate();
    EXPECT_TRUE(MenuAction(cmd::kNextRecord)->isEnabled());
}

TEST_F(CommandEnabling, AcceleratorOfADisabledCommandDoesNothing) {
    int added = 0;
    frame_->MapCommand(cmd::kFileAdd, [&] { ++added; });
    // The key comes with no menu opened and no idle update run since this mapping, so the refusal
    // does not depend on either.
    frame_->MapUpdate(cmd::kFileAdd, [](CommandUi& ui) { ui.Enable(false); });
    for (QShortcut* shortcut : frame_->findChildren<QShortcut*>()) {
        if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_S)) {
            emit shortcut->activated();
        }
    }
    EXPECT_EQ(added, 0);
}

TEST_F(CommandEnabling, UpdateOfAMenuRunsWhenItOpensOnly) {
    int updates = 0;
    frame_->MapUpdate(cmd::kPrintForms, [&](CommandUi& ui) {
        ++updates;
        ui.Enable(false);
    });
    frame_->IdleUpdate();
    EXPECT_EQ(updates, 0);  // idle time updates the toolbar and the bar's plain items
    emit Popup(QStringLiteral("Печать карточек"))->aboutToShow();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(MenuAction(cmd::kPrintForms)->isEnabled());
}

TEST_F(CommandEnabling, ViewComesBeforeDocumentFrameAndApplication) {
    QStringList ran;
    // The frame's handler runs neither time: first the document takes the command, then the view,
    // once it has a handler of its own. That is why ran ends with two entries and not more.
    frame_->MapCommand(cmd::kNextRecord, [&] { ran << QStringLiteral("frame"); });
    document_->MapCommand(cmd::kNextRecord, [&] { ran << QStringLiteral("document"); });
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kNextRecord));
    view()->MapCommand(cmd::kNextRecord, [&] { ran << QStringLiteral("view"); });
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kNextRecord));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("document"), QStringLiteral("view")}));
    EXPECT_FALSE(frame_->ExecuteCommand(cmd::kPrintMenuBlankItem));  // nothing handles it
}

TEST_F(CommandEnabling, TheViewsEditRulesDecideForTheClipboardCommands) {
    // The new text has no selection, so there is nothing to copy until selectAll. The test maps no
    // handler: the answer is the view's own.
    view()->SetText(u"текст записи");
    frame_->UpdateMenu(Popup(QStringLiteral("&Редактор")));
    EXPECT_FALSE(MenuAction(cmd::kEditCopy)->isEnabled());
    view()->selectAll();
    frame_->UpdateMenu(Popup(QStringLiteral("&Редактор")));
    EXPECT_TRUE(MenuAction(cmd::kEditCopy)->isEnabled());
    // There is one pane only.
    EXPECT_FALSE(frame_->ExecuteCommand(cmd::kNextPane));
}

using Bars = MainWindowTest;

TEST_F(Bars, ToolbarButtonsWithToolTipsAndPrompts) {
    QList<QAction*> buttons = frame_->ToolBar()->actions();
    ASSERT_EQ(buttons.size(), static_cast<qsizetype>(MainToolbar().size()));
    for (std::size_t i = 0; i < MainToolbar().size(); ++i) {
        const ToolbarButton& button = MainToolbar()[i];
        QAction* action = buttons[static_cast<qsizetype>(i)];
        // Command 0 in the table marks a separator.
        if (button.command == 0) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        // Button and menu item are one and the same action, so enabling or disabling it shows in
        // both places.
        EXPECT_EQ(action, MenuAction(button.command));
        EXPECT_EQ(action->statusTip(), ToQString(CommandStatusPrompt(button.command)));
        // Without a tip in the table there is nothing to compare: QAction then makes up a tool tip
        // from its text.
        if (!CommandToolTip(button.command).empty()) {
            EXPECT_EQ(action->toolTip(), ToQString(CommandToolTip(button.command)));
        }
    }
    EXPECT_EQ(MenuAction(cmd::kPrevRecord)->toolTip(), QStringLiteral("Previous"));
    EXPECT_EQ(MenuAction(cmd::kPrevRecord)->text(), QStringLiteral("Пред."));
    EXPECT_EQ(MenuAction(cmd::kFileOpen)->statusTip(), QStringLiteral("Open an existing document"));
}

TEST_F(Bars, RebarHoldsTheToolbarThenTheTenDialogBars) {
    ReBar* rebar = frame_->GetReBar();
    // One band for the toolbar and ten for the dialog bars, hence the shift by one in the loop
    // below.
    ASSERT_EQ(rebar->BandCount(), 11);
    EXPECT_EQ(rebar->BandBar(0), frame_->ToolBar());
    for (int i = 0; i < 10; ++i) {
        auto* bar = dynamic_cast<DialogBar*>(rebar->BandBar(i + 1));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->TemplateId(), MainDialogBars()[static_cast<std::size_t>(i)].id);
    }
    // The bands that do not fit the window's width go on to further rows.
    frame_->resize(735, 500);
    EXPECT_GT(rebar->heightForWidth(735), 2 * frame_->ToolBar()->sizeHint().height());
}

TEST_F(Bars, ToolbarAndStatusBarToggleWithTheirChecks) {
    // The check marks are set when the menu is updated, so the update is repeated after the two
    // commands before they are read again.
    frame_->UpdateMenu(Popup(QStringLiteral("&Вид")));
    QAction* toolbar = MenuAction(cmd::kViewToolbar);
    QAction* statusBar = MenuAction(cmd::kViewStatusBar);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(statusBar->isChecked());
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kViewToolbar));
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kViewStatusBar));
    frame_->UpdateMenu(Popup(QStringLiteral("&Вид")));
    EXPECT_FALSE(toolbar->isChecked());
    EXPECT_FALSE(statusBar->isChecked());
    EXPECT_FALSE(frame_->ToolBarShown());
    // isHidden tells whether the bar itself was hidden. isVisible would also be false when just
    // the window is not on the screen.
    EXPECT_TRUE(frame_->statusBar()->isHidden());
}

TEST_F(Bars, StatusBarShowsTheIdleMessageBetweenPrompts) {
    QStatusBar* bar = frame_->statusBar();
    QList<QLabel*> labels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(labels.isEmpty());
    // The idle message is a label of its own, so it is still there after a prompt has been shown
    // and cleared.
    EXPECT_EQ(labels.front()->text(), QStringLiteral("Ready"));
    frame_->SetMessageText(QStringLiteral("Open an existing document"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Open an existing document"));
    // An empty text takes the prompt away.
    frame_->SetMessageText(QString());
    EXPECT_TRUE(bar->currentMessage().isEmpty());
}

TEST(WindowPlacement, FitsTheScreenMovingAndShrinkingOnlyAsFarAsNeeded) {
    // Left, top, right and bottom: the window frame adds 8 pixels to the width and 34 to the
    // height.
    const QMargins frame(4, 30, 4, 4);
    // Position and size are without the frame. With it the window covers 768 x 702 pixels from
    // (46, 20), so its lower edge is at 722.
    const QRect wanted(QPoint(50, 50), QSize(760, 668));
    struct Case {
        const char* screen;
        QRect available;
        QRect placed;
    };
    // The expected places follow from the frame. On 720 lines the lower edge at 722 is 2 too low,
    // so y goes from 50 to 48. On 600 lines the height is cut to 600 - 34 = 566 and y is the top
    // margin, 30. On 800 columns x is at most 800 - 4 - 760 = 36. On 640 columns the width is 640
    // - 8 = 632. A panel ending at 64 pushes x to 64 + 4 = 68.
    const Case cases[] = {
        // Room enough: where and as large as wanted.
        {"1366 x 768", QRect(0, 0, 1366, 768), wanted},
        {"1920 x 1080, a panel at the left", QRect(64, 0, 1856, 1080),
         QRect(QPoint(68, 50), QSize(760, 668))},
        // Too low: moved up, then shorter.
        {"1366 x 720", QRect(0, 0, 1366, 720), QRect(QPoint(50, 48), QSize(760, 668))},
        {"1024 x 600", QRect(0, 0, 1024, 600), QRect(QPoint(50, 30), QSize(760, 566))},
        // Too narrow as well: moved left, then narrower.
        {"800 x 600", QRect(0, 0, 800, 600), QRect(QPoint(36, 30), QSize(760, 566))},
        {"640 x 480", QRect(0, 0, 640, 480), QRect(QPoint(4, 30), QSize(632, 446))},
    };
    for (const Case& c : cases) {
        const QRect placed = FitOnScreen(wanted, c.available, frame);
        EXPECT_EQ(placed, c.placed) << c.screen;
        // Checks the rule itself, apart from the worked numbers: the window with its frame lies
        // inside the available area.
        EXPECT_TRUE(c.available.contains(placed.marginsAdded(frame))) << c.screen;
    }
}

TEST_F(MainWindowTest, TitleIsTheDocumentsThenTheApplications) {
    // Without a path the document counts as untitled.
    frame_->UpdateFrameTitle();
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Untitled - quillet"));
    document_->SetPathName(QStringLiteral("/data/TEST1.ISO"));
    // The title is built again after the path is set, and it shows the file name without its
    // folder.
    frame_->UpdateFrameTitle();
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("TEST1.ISO - quillet"));
}

}  // namespace
}  // namespace vorlane::framework::testing
