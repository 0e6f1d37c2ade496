// The settings dialogs and the settings-file commands as the user meets them in the
// main window: each dialog opened through its menu item (command 32818 has none), its
// controls clicked and typed in, and closed with OK, Cancel, Escape or the close box.
#include "ui/settings_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "framework/gui_fixture.h"
#include "record/input_session.h"
#include "settings/default_format_profile.h"
#include "settings/dialogs/block_format_dialogs.h"
#include "settings/dialogs/check_kinds_dialog.h"
#include "settings/dialogs/checked_tags_dialog.h"
#include "settings/dialogs/output_option_dialogs.h"
#include "settings/dialogs/settings_dialog_factory.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_fixture.h"
#include "sys/work_folder.h"
#include "ui/settings_dialog_window.h"

namespace vorlane {
namespace {

using framework::ToQString;
using framework::testing::FakePrompts;
using testing::SettingsSnapshot;

// The leading space belongs to the text: the tests compare the whole status string, so dropping it
// here would fail each check of the temporary state.
constexpr char16_t kTemporaryText[] = u" Действуют временные настройки пользователя";

// While it lives, the first modal window that opens gets step, and is closed with
// Cancel (and the test failed) if step leaves it open; a command that should open
// nothing can so never hang the test.
class WhileModal {
  public:
    // Construct this before sending the command. The zero timeout can fire only once an event loop
    // runs, and a modal dialog's own loop is the one that runs while the command is blocked. The
    // connection needs no context object: timer_ is a member, so it takes the connection with it
    // and Act cannot be called after the object is gone.
    explicit WhileModal(std::function<void(QWidget&)> step) : step_(std::move(step)) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start(0);
    }

    bool opened() const { return opened_; }

  private:
    // Runs inside the dialog's event loop, so the blocked command returns only after this handler
    // does and modal can still be asked whether it is visible after step has clicked OK. The timer
    // is single-shot and is restarted only while no modal window exists; once step has run, later
    // windows get no step.
    void Act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            timer_.start(10);  // not shown yet
            return;
        }
        // Set before step, so that opened() is true even when step gives up half-way on a failed
        // assertion.
        opened_ = true;
        step_(*modal);
        if (modal->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            modal->close();
        }
    }

    std::function<void(QWidget&)> step_;
    QTimer timer_;
    bool opened_ = false;
};

// Types text into the edit key by key, as the user does.
void Type(QLineEdit* edit, const QString& text) {
    // The edit inserts the event's text, so the unknown key code does not matter. Key events are
    // used rather than setText so that whatever the dialog does to typed input, such as refusing
    // characters past a limit, is exercised too. sendEvent handles each key before it returns, so
    // the caller can read the text at once.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

void Clear(QLineEdit* edit) {
    // Backspace deletes the whole selection in one press, so the old text goes the way a user
    // would remove it. With an empty edit nothing is selected and nothing changes.
    edit->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
}

// The key goes to the dialog itself, so the outcome does not depend on which control has the
// focus.
void PressEscape(QWidget& dialog) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &escape);
}

// The settings, their state and the loaded-file flag are globals that outlive a test. The fixture
// therefore puts them back to a known start both before and after each test, and holds the real
// frame with the settings commands mapped to it.
class SettingsDialogsTest : public framework::testing::MainWindowTest {
  protected:
    // The base class comes first because frame_ must exist before commands are mapped to it.
    // g_fileLoaded is saved and then set to 1, since the dialog commands and the restore command
    // are disabled while it is 0. Each progress percent the commands report is appended to
    // progress_.
    void SetUp() override {
        MainWindowTest::SetUp();
        ResetSettings();
        fileLoaded_ = g_fileLoaded;
        g_fileLoaded = 1;
        MapSettingsCommands(*frame_, frame_.get(),
                            [this](int percent) { progress_.push_back(percent); });
    }

    // Undoes SetUp before the base class takes the window down, so the next test finds the flag at
    // its former value and the settings at their defaults.
    void TearDown() override {
        g_fileLoaded = fileLoaded_;
        ResetSettings();
        MainWindowTest::TearDown();
    }

    // Also called in the middle of a test that goes through several dialogs. The two default
    // setters are followed by the encoding choice, the state, the file path and the status text,
    // which are reset one by one to the values the tests expect of an untouched program.
    static void ResetSettings() {
        SetDefaultSettings();
        SetDefaultFormatProfile();
        g_displayEncodingChosen = false;
        g_settingsState = SettingsState::Initial;
        g_settingsFilePath.clear();
        g_settingsStatusText.clear();
    }

    // The item of popup that sends the command, or nullptr.
    QAction* MenuItem(const QString& popup, CommandId id) const {
        QMenu* menu = Popup(popup);
        if (menu == nullptr) {
            return nullptr;
        }
        for (QAction* action : menu->actions()) {
            // An action without the property reads as 0, so the separator test keeps a search for
            // id 0 from ending on a separator. Only the popup's own items are searched, not those
            // of submenus.
            if (action->property(framework::kCommandProperty).toInt() == id &&
                !action->isSeparator()) {
                return action;
            }
        }
        return nullptr;
    }

    // Sends a dialog's command as the user does, through its item of "&Настройки", or
    // by its id when it has no item; step acts on the dialog while it is open. False
    // when no settings dialog opened.
    bool RunDialog(CommandId id, const std::function<void(CSettingsDialog&)>& step) {
        // Written by the step below and read after the command returns; it tells a settings dialog
        // from any other modal window.
        bool settingsDialog = false;
        // Must exist before the command is sent, because trigger() and ExecuteCommand() come back
        // only when the dialog has closed. A modal window of another type gets no step, so
        // WhileModal finds it still open, fails the test and closes it, and RunDialog returns
        // false.
        const WhileModal whileModal([&](QWidget& modal) {
            auto* dialog = dynamic_cast<CSettingsDialog*>(&modal);
            settingsDialog = dialog != nullptr;
            if (dialog != nullptr) {
                step(*dialog);
            }
        });
        if (id == cmd::kAnalyticDisplay) {
            frame_->ExecuteCommand(id);
        } else {
            QAction* item = MenuItem(QStringLiteral("&Настройки"), id);
            if (item == nullptr) {
                ADD_FAILURE() << "no menu item for " << id;
                // Leaving early destroys whileModal and its timer with it, so no pending step can
                // hit a dialog opened later.
                return false;
            }
            item->trigger();
        }
        return whileModal.opened() && settingsDialog;
    }

    // Sends a command of "&Файл" through its menu item.
    void RunFileCommand(CommandId id) {
        QAction* item = MenuItem(QStringLiteral("&Файл"), id);
        // A failed ASSERT leaves only this helper; the calling test goes on and its own checks
        // then fail as well.
        ASSERT_NE(item, nullptr) << id;
        item->trigger();
    }

    // The value of g_fileLoaded before the test, which TearDown writes back.
    int fileLoaded_ = 0;
    // Percents in the order the settings-file commands reported them; empty while no file work has
    // been done.
    std::vector<int> progress_;
    testing::ScratchFolder scratch_;
};

// ---------------------------------------------------------------------------------
// Every dialog.

TEST_F(SettingsDialogsTest, EveryDialogOpensFromItsCommandWithAControlForEachOfItsLayout) {
    // Goes through the templates of the program itself, so a dialog added there is covered here
    // without a change to the test.
    for (const int templateId : SettingsDialogTemplates()) {
        const DialogLayout& layout = *SettingsDialogLayout(templateId);
        SCOPED_TRACE(::testing::Message() << "dialog " << templateId);
        int labels = 0;
        for (const DialogControl& control : layout.controls) {
            // Static texts are checked by their number alone; the other kinds of control are
            // looked up by id in the switch below.
            labels += control.kind == ControlKind::StaticText ? 1 : 0;
        }
        const bool opened = RunDialog(layout.commandId, [&](CSettingsDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), ToQString(layout.caption));
            // Compares addresses, not contents: the dialog must work from the very layout object
            // that the lookup returned, not from a copy.
            EXPECT_EQ(&dialog.dialog().layout(), &layout);
            EXPECT_EQ(static_cast<int>(dialog.StaticTexts().size()), labels);
            for (const DialogControl& control : layout.controls) {
                switch (control.kind) {
                    case ControlKind::StaticText:
                        break;
                    case ControlKind::CheckBox:
                        // ASSERT here leaves the lambda, not the test. The Cancel click at its end
                        // is then skipped, and WhileModal closes the dialog, so the loop can go on
                        // with the next template.
                        ASSERT_NE(dialog.CheckBox(control.id), nullptr) << control.id;
                        EXPECT_EQ(dialog.CheckBox(control.id)->text(), ToQString(control.label));
                        break;
                    case ControlKind::RadioButton:
                        ASSERT_NE(dialog.RadioButton(control.id), nullptr) << control.id;
                        EXPECT_EQ(dialog.RadioButton(control.id)->text(), ToQString(control.label));
                        break;
                    case ControlKind::Edit:
                        ASSERT_NE(dialog.Edit(control.id), nullptr) << control.id;
                        break;
                }
            }
            dialog.CancelButton()->click();
        });
        EXPECT_TRUE(opened);
    }
}

TEST_F(SettingsDialogsTest, OkWithoutAChangeKeepsEverySettingAndMarksTheTemporaryState) {
    for (const int templateId : SettingsDialogTemplates()) {
        const DialogLayout& layout = *SettingsDialogLayout(templateId);
        SCOPED_TRACE(::testing::Message() << "dialog " << templateId);
        // Needed on each pass: the OK of an earlier dialog may have left the state temporary or
        // the encoding marked as chosen, which would spoil the expectations for this one.
        ResetSettings();
        const SettingsSnapshot before = SettingsSnapshot::Take();
        ASSERT_TRUE(RunDialog(layout.commandId,
                              [](CSettingsDialog& dialog) { dialog.OkButton()->click(); }));
        // The display-encoding dialog's OK is a choice even when it chose the same.
        SettingsSnapshot expected = before;
        // For template 173 the flag is expected to turn true though no button was clicked but OK;
        // for the others it must stay false, the value ResetSettings gave it.
        expected.encodings.displayChosen = templateId == 173;
        EXPECT_TRUE(SettingsSnapshot::Take() == expected);
        // The layout says whether its OK counts as a temporary change. Where it does not, both the
        // state and the status text must stay untouched, which guards against marking the state
        // for each dialog alike.
        if (layout.okMarksSettingsTemporary) {
            EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
            EXPECT_EQ(g_settingsStatusText, kTemporaryText);
        } else {
            EXPECT_EQ(g_settingsState, SettingsState::Initial);
            EXPECT_EQ(g_settingsStatusText, u"");
        }
    }
}

TEST_F(SettingsDialogsTest, CancelAfterChangesKeepsEverySettingAndTheState) {
    for (const int templateId : SettingsDialogTemplates()) {
        const DialogLayout& layout = *SettingsDialogLayout(templateId);
        SCOPED_TRACE(::testing::Message() << "dialog " << templateId);
        // No reset between passes, on purpose or not needed: if a cancelled dialog changed the
        // state or the status text, the checks at the end of its own pass show it.
        const SettingsSnapshot before = SettingsSnapshot::Take();
        ASSERT_TRUE(RunDialog(layout.commandId, [](CSettingsDialog& dialog) {
            // Change every control the user can change.
            for (const DialogControl& control : dialog.dialog().layout().controls) {
                if (control.kind == ControlKind::CheckBox) {
                    // One click flips a box, though a click on a group box may redraw others too.
                    // Radio buttons are clicked in layout order, so the last of a group ends up
                    // chosen. The aim is only that the controls differ from the stored values
                    // before Cancel.
                    dialog.CheckBox(control.id)->click();
                } else if (control.kind == ControlKind::RadioButton) {
                    dialog.RadioButton(control.id)->click();
                } else if (control.kind == ControlKind::Edit) {
                    Clear(dialog.Edit(control.id));
                    Type(dialog.Edit(control.id), QStringLiteral("9"));
                }
            }
            dialog.CancelButton()->click();
        }));
        EXPECT_TRUE(SettingsSnapshot::Take() == before);
        EXPECT_EQ(g_settingsState, SettingsState::Initial);
        EXPECT_EQ(g_settingsStatusText, u"");
    }
}

TEST_F(SettingsDialogsTest, TheAnalyticDisplayDialogHasNoMenuItem) {
    // Covers the items of the menu bar and those of the popups directly below it.
    for (QAction* top : frame_->menuBar()->actions()) {
        ASSERT_NE(top->property(framework::kCommandProperty).toInt(), cmd::kAnalyticDisplay);
        if (top->menu() != nullptr) {
            for (QAction* item : top->menu()->actions()) {
                EXPECT_NE(item->property(framework::kCommandProperty).toInt(),
                          cmd::kAnalyticDisplay)
                    << item->text().toStdString();
            }
        }
    }
}

TEST_F(SettingsDialogsTest, OnlyTheSettingsDialogCommandsOpenADialog) {
    for (const CommandId id : {cmd::kShowCard, cmd::kPrintForms, cmd::kSaveSettingsFile, 0}) {
        SCOPED_TRACE(::testing::Message() << "command " << id);
        // Only a guard: should a dialog open after all, it is closed at once and opened() reports
        // it, where otherwise the test would wait for a user.
        const WhileModal whileModal([](QWidget& modal) { modal.close(); });
        EXPECT_FALSE(RunSettingsDialogCommand(id, frame_.get()));
        EXPECT_FALSE(whileModal.opened());
    }
    // The counts must agree, so that no template is left without a command and no command without
    // a template.
    EXPECT_EQ(SettingsDialogCommands().size(), SettingsDialogTemplates().size());
}

TEST_F(SettingsDialogsTest, TheDialogCommandsAndTheRestoreWaitForALoadedFile) {
    // Overrides the 1 that SetUp stored; TearDown still restores the value from before the test,
    // because that was saved separately.
    g_fileLoaded = 0;
    for (const CommandId id : SettingsDialogCommands()) {
        SCOPED_TRACE(::testing::Message() << "command " << id);
        const WhileModal whileModal([](QWidget& modal) { modal.close(); });
        EXPECT_FALSE(frame_->ExecuteCommand(id));
        EXPECT_FALSE(whileModal.opened());
    }
    EXPECT_FALSE(frame_->ExecuteCommand(cmd::kRestoreInitialSettings));
    // Save and load have no rule of their own: always enabled (the fake dialogs cancel).
    const FakePrompts prompts;
    // True although the user cancels: the result tells that the command was enabled and ran, not
    // that a file was written.
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kSaveSettingsFile));
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kLoadSettingsFile));
}

// ---------------------------------------------------------------------------------
// The dialogs one by one.

TEST_F(SettingsDialogsTest, CheckKindsClicksRedrawTheGroupBoxesAndOkStoresThem) {
    ASSERT_TRUE(RunDialog(cmd::kCheckKinds, [](CSettingsDialog& dialog) {
        // All kinds start ticked. Unticking Leader also unticks General and All, because a group
        // box is ticked only while its kinds are; FieldChecks stays ticked, as Leader is not among
        // its kinds.
        dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::Leader))->click();
        EXPECT_FALSE(dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::General))->isChecked());
        EXPECT_FALSE(dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::All))->isChecked());
        EXPECT_TRUE(dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::FieldChecks))->isChecked());
        dialog.RadioButton(CheckKindsDialog::kFullRecordsOnlyRadio)->click();
        EXPECT_FALSE(dialog.RadioButton(CheckKindsDialog::kAllRecordsRadio)->isChecked());
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_checkKinds[CheckKind::Leader], 0);
    EXPECT_EQ(g_checkKinds[CheckKind::General], 0);
    EXPECT_EQ(g_checkKinds[CheckKind::All], 0);
    EXPECT_EQ(g_checkKinds[CheckKind::CodedFields], 1);
    EXPECT_EQ(g_recordScope, kScopeFullRecordsOnly);
    EXPECT_EQ(g_settingsStatusText, kTemporaryText);

    // The next opening shows what OK stored; ticking the kind again ticks both groups.
    ASSERT_TRUE(RunDialog(cmd::kCheckKinds, [](CSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.RadioButton(CheckKindsDialog::kFullRecordsOnlyRadio)->isChecked());
        // Leader was the one kind switched off, so ticking it completes the set and the All box
        // follows.
        dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::Leader))->click();
        EXPECT_TRUE(dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::All))->isChecked());
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_checkKinds[CheckKind::All], 1);
}

TEST_F(SettingsDialogsTest, EscapeAndTheCloseBoxStoreNothing) {
    const std::vector<std::function<void(CSettingsDialog&)>> endings = {
        [](CSettingsDialog& dialog) { PressEscape(dialog); },
        [](CSettingsDialog& dialog) { dialog.close(); },
    };
    for (std::size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "ending " << i);
        ASSERT_TRUE(RunDialog(cmd::kCheckKinds, [&](CSettingsDialog& dialog) {
            // One click on the ticked All box unticks the kinds below it, so there is a visible
            // change that the ending must throw away. The loop further down finds each kind still
            // at its default 1.
            dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::All))->click();
            EXPECT_FALSE(dialog.CheckBox(CheckKindsDialog::BoxOf(CheckKind::Leader))->isChecked());
            endings[i](dialog);
        }));
        for (int k = 0; k < kCheckKindCount; ++k) {
            EXPECT_EQ(g_checkKinds[k], 1) << k;
        }
        EXPECT_EQ(g_settingsState, SettingsState::Initial);
    }
}

TEST_F(SettingsDialogsTest, EnterInAnEditIsOk) {
    ASSERT_TRUE(RunDialog(cmd::kMandatoryFields, [](CSettingsDialog& dialog) {
        QLineEdit* edit = dialog.Edit(1211);
        Clear(edit);
        Type(edit, QStringLiteral("700"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent to the edit, not to the dialog: the line edit passes Return on to its parent, and
        // the dialog takes it as OK. If that did not happen, the dialog would stay open and
        // WhileModal would fail the test.
        QCoreApplication::sendEvent(edit, &enter);
    }));
    EXPECT_EQ(g_mandatoryFields, u"700");
}

TEST_F(SettingsDialogsTest, ClearingAllTagsLeavesTheUnhandledTagsTicked) {
    ASSERT_TRUE(RunDialog(cmd::kCheckedTags, [](CSettingsDialog& dialog) {
        // Tag 3 keeps its tick although the box for all tags was cleared, while tag 700 loses its
        // own. Tag 355 behaves like tag 3, as its stored switch shows after OK.
        dialog.CheckBox(CheckedTagsDialog::kAllTagsBox)->click();
        EXPECT_FALSE(dialog.CheckBox(CheckedTagsDialog::BlockBoxOf(7))->isChecked());
        EXPECT_FALSE(dialog.CheckBox(CheckedTagsDialog::FindTagBox(700)->id)->isChecked());
        EXPECT_TRUE(dialog.CheckBox(CheckedTagsDialog::FindTagBox(3)->id)->isChecked());
        // Ticking block 2 again ticks its handled tags, not "Все теги".
        dialog.CheckBox(CheckedTagsDialog::BlockBoxOf(2))->click();
        EXPECT_TRUE(dialog.CheckBox(CheckedTagsDialog::FindTagBox(200)->id)->isChecked());
        EXPECT_FALSE(dialog.CheckBox(CheckedTagsDialog::kAllTagsBox)->isChecked());
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_tagSwitches[700], 0);
    EXPECT_EQ(g_tagSwitches[200], 1);
    EXPECT_EQ(g_tagSwitches[3], 1);
    EXPECT_EQ(g_tagSwitches[355], 1);
    // A block is stored one place above its number: block 2 at index 3, block 7 at index 8. Index
    // 0 is off because the box for all tags ends unticked.
    EXPECT_EQ(g_blockSwitches[0], 0);
    EXPECT_EQ(g_blockSwitches[3], 1);  // block 2
    EXPECT_EQ(g_blockSwitches[8], 0);  // block 7
}

TEST_F(SettingsDialogsTest, OutputOptionBoxesAreStoredOnOk) {
    ASSERT_TRUE(RunDialog(cmd::kListForm, [](CSettingsDialog& dialog) {
        // The first two options start off and the third starts on, so one click each must end in
        // 1, 1 and 0. This shows that OK stores both directions of a change.
        dialog.CheckBox(ListFormDialog::BoxOf(ListOption::DepartmentForm))->click();
        dialog.CheckBox(ListFormDialog::BoxOf(ListOption::ExchangeFundForm))->click();
        dialog.CheckBox(ListFormDialog::BoxOf(ListOption::FullSetDescription))->click();
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_listOptions[ListOption::DepartmentForm], 1);
    EXPECT_EQ(g_listOptions[ListOption::ExchangeFundForm], 1);
    EXPECT_EQ(g_listOptions[ListOption::FullSetDescription], 0);

    ASSERT_TRUE(RunDialog(cmd::kProtocolForm, [](CSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.CheckBox(ProtocolFormDialog::kFieldLayoutBox)->isChecked());
        dialog.CheckBox(ProtocolFormDialog::kFieldLayoutBox)->click();
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_protocolLayout, 0);
}

TEST_F(SettingsDialogsTest, FieldListEditShowsCommasAndOkStoresWhatIsTypedWithoutThem) {
    ASSERT_TRUE(RunDialog(cmd::kMandatoryFields, [](CSettingsDialog& dialog) {
        QLineEdit* edit = dialog.Edit(1211);
        ASSERT_NE(edit, nullptr);
        // The setting itself is a run of three-character tags without separators; the commas exist
        // only in the edit.
        EXPECT_TRUE(edit->text().startsWith(QStringLiteral("001,029,039,100,")));
        EXPECT_TRUE(edit->text().endsWith(QStringLiteral(",856,899")));
        Clear(edit);
        Type(edit, QStringLiteral("001,100, 200"));
        dialog.OkButton()->click();
    }));
    // Twelve characters typed, two of them commas, give ten stored. Only commas are dropped: the
    // space before 200 stays, so the text is not trimmed or checked for being a list of tags.
    EXPECT_EQ(g_mandatoryFields, u"001100 200");
    // The other field list has its own dialog and must not be touched by this one.
    EXPECT_EQ(g_nonRepeatableFields, kDefaultNonRepeatableFields);
}

TEST_F(SettingsDialogsTest, FieldListEditRefusesWhatASettingsFileCouldNotHold) {
    // Fills the list to 66 tags of three characters, 198 in all, one below the limit of 199. The
    // edit then shows 263 characters with its commas, so a limit counted on the shown text would
    // refuse the typing below.
    g_nonRepeatableFields.clear();
    for (int i = 0; i < 66; ++i) {
        g_nonRepeatableFields += u"100";
    }
    ASSERT_TRUE(RunDialog(cmd::kNonRepeatableFields, [](CSettingsDialog& dialog) {
        QLineEdit* edit = dialog.Edit(1212);
        EXPECT_EQ(edit->cursorPosition(), 0);  // the start of the list shows
        // The cursor stands at the start when the dialog opens; without this move the typed
        // characters would go in front of the list.
        edit->end(false);
        // 198 characters and 65 commas; the comma typed next does not count, the
        // digit after it is the 199th, the one after that is refused.
        Type(edit, QStringLiteral(",12"));
        EXPECT_TRUE(edit->text().endsWith(QStringLiteral("100,1"))) << edit->text().toStdString();
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_nonRepeatableFields.size(), 199u);
    EXPECT_EQ(g_nonRepeatableFields.back(), u'1');
}

TEST_F(SettingsDialogsTest, BlockFormatRowsComeFromTheProfileAndOkStoresTheEditsAsTyped) {
    const int block = 0;
    const std::span<const int> rows = BlockFormatDialog::RowTags(block);
    const int edit010 = BlockFormatDialog::EditOf(block, 10, ProfileField::Ind1Values);
    const int edit079 = BlockFormatDialog::EditOf(block, 79, ProfileField::AllowedSubfields);
    // A copy taken before the dialog opens, so it can show afterwards that OK left the untouched
    // rows as they were.
    const Text allowed079 = g_allowedSubfields[ProfileEntryOfTag(79)];
    ASSERT_TRUE(RunDialog(cmd::kBlock0Fields, [&](CSettingsDialog& dialog) {
        int tagLabels = 0;
        for (const QLabel* label : dialog.StaticTexts()) {
            tagLabels += label->text() == QStringLiteral("010") ? 1 : 0;
        }
        EXPECT_EQ(tagLabels, 1);
        // One edit for each profile field of each row, with no further line edits in the dialog.
        EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(),
                  static_cast<qsizetype>(rows.size() * kProfileFieldCount));
        EXPECT_EQ(dialog.Edit(edit079)->text(), ToQString(allowed079));
        QLineEdit* edit = dialog.Edit(edit010);
        Clear(edit);
        // The leading space and the mixed case are the point: the stored value must equal this
        // text exactly, neither trimmed nor changed in case.
        Type(edit, QStringLiteral(" 01Aa"));
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_ind1Values[ProfileEntryOfTag(10)], u" 01Aa");
    EXPECT_EQ(g_allowedSubfields[ProfileEntryOfTag(79)], allowed079);
    EXPECT_EQ(g_settingsStatusText, kTemporaryText);
}

TEST_F(SettingsDialogsTest, BlockFormatEditsHoldNoMoreThanTheProfileKeeps) {
    const int ind1 = BlockFormatDialog::EditOf(7, 700, ProfileField::Ind1Values);
    const int allowed = BlockFormatDialog::EditOf(7, 700, ProfileField::AllowedSubfields);
    ASSERT_TRUE(RunDialog(cmd::kBlock7Fields, [&](CSettingsDialog& dialog) {
        Clear(dialog.Edit(ind1));
        // Ten characters typed, nine kept: the last one, 9, is refused while typing, so OK has
        // nothing left to cut.
        Type(dialog.Edit(ind1), QStringLiteral("0123456789"));
        EXPECT_EQ(dialog.Edit(ind1)->text(), QStringLiteral("012345678"));
        Clear(dialog.Edit(allowed));
        // Sixty characters typed against a limit of 49. The limit belongs to the field, not to the
        // dialog: the indicator edit of the same row holds nine.
        Type(dialog.Edit(allowed), QString(60, QLatin1Char('a')));
        EXPECT_EQ(dialog.Edit(allowed)->text().size(), 49);
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_ind1Values[ProfileEntryOfTag(700)], u"012345678");
    EXPECT_EQ(g_allowedSubfields[ProfileEntryOfTag(700)], Text(49, u'a'));
}

TEST_F(SettingsDialogsTest, ATallBlockDialogOpensWithinTheScreenAndScrolls) {
    ASSERT_TRUE(RunDialog(cmd::kBlock1Fields, [](CSettingsDialog& dialog) {
        const QRect available = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.height(), available.height());
        EXPECT_LE(dialog.width(), available.width());
        QScrollArea* scroll = dialog.ScrollArea();
        // On a screen tall enough for the whole content the scroll bar has no range, so the check
        // applies only when the content is higher than the viewport.
        if (scroll->widget()->sizeHint().height() > scroll->viewport()->height()) {
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        }
        // The last row is there to be reached.
        QLineEdit* last =
            dialog.Edit(BlockFormatDialog::EditOf(1, 183, ProfileField::NonRepeatableSubfields));
        ASSERT_NE(last, nullptr);
        // A widget scrolled out of the viewport has an empty visible region, so without this call
        // the next check would fail on a low screen.
        scroll->ensureWidgetVisible(last);
        EXPECT_FALSE(last->visibleRegion().isEmpty());
        dialog.OkButton()->click();
    }));
}

TEST_F(SettingsDialogsTest, DisplayEncodingOkSetsTheChoiceAndCancelLeavesIt) {
    ASSERT_TRUE(RunDialog(cmd::kDisplayEncoding, [](CSettingsDialog& dialog) {
        // Button 2068 stands for the default Win1251. Clicking 2067 and cancelling must leave both
        // the encoding and the chosen flag as they were.
        EXPECT_TRUE(dialog.RadioButton(2068)->isChecked());
        dialog.RadioButton(2067)->click();
        dialog.CancelButton()->click();
    }));
    EXPECT_FALSE(g_displayEncodingChosen);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Win1251);

    ASSERT_TRUE(RunDialog(cmd::kDisplayEncoding, [](CSettingsDialog& dialog) {
        // Button 2069 stores Utf8. The state stays Initial after OK, since this dialog's choice is
        // recorded in g_displayEncodingChosen and not as a temporary setting.
        dialog.RadioButton(2069)->click();
        EXPECT_FALSE(dialog.RadioButton(2068)->isChecked());
        dialog.OkButton()->click();
    }));
    EXPECT_TRUE(g_displayEncodingChosen);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Utf8);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_EQ(g_settingsStatusText, u"");
}

TEST_F(SettingsDialogsTest, AnalyticDisplayOpensByItsCommandAlone) {
    ASSERT_TRUE(RunDialog(cmd::kAnalyticDisplay, [](CSettingsDialog& dialog) {
        // 2347 is the button of the default mode and 2346 that of WithoutCommonTitle. OK stores
        // the mode but leaves the settings state alone.
        EXPECT_TRUE(dialog.RadioButton(2347)->isChecked());
        dialog.RadioButton(2346)->click();
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_analyticDisplayMode, AnalyticDisplayMode::WithoutCommonTitle);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
}

TEST_F(SettingsDialogsTest, ARadioGroupWithAValueOfNoButtonShowsNoneChosen) {
    g_recordScope = 5;  // only a settings file can bring it
    ASSERT_TRUE(RunDialog(cmd::kCheckKinds, [](CSettingsDialog& dialog) {
        EXPECT_FALSE(dialog.RadioButton(CheckKindsDialog::kAllRecordsRadio)->isChecked());
        EXPECT_FALSE(dialog.RadioButton(CheckKindsDialog::kFullRecordsOnlyRadio)->isChecked());
        // With no button chosen, OK has no new value to store and must leave the 5 in place, not
        // fall back to the first button.
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(g_recordScope, 5);
}

// ---------------------------------------------------------------------------------
// Settings files.

TEST_F(SettingsDialogsTest, SaveWritesTheFileUnderTheNameAsTyped) {
    FakePrompts prompts;
    // The name has no extension, and the file must appear under exactly this path: nothing adds
    // ".frm", although the dialog's filter names it.
    const std::filesystem::path path = scratch_ / "my settings";
    prompts.savePath = QString::fromStdString(path.string());
    RunFileCommand(cmd::kSaveSettingsFile);
    EXPECT_EQ(prompts.lastFilter, QStringLiteral("настр.файлы (*.frm)"));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), kSettingsFileSize);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    ASSERT_FALSE(progress_.empty());
    // The progress starts at 0, reaches 99 as its last step and then returns to 0, which clears
    // the indicator for the next command.
    EXPECT_EQ(progress_.front(), 0);
    EXPECT_EQ(progress_[progress_.size() - 2], 99);
    EXPECT_EQ(progress_.back(), 0);
}

TEST_F(SettingsDialogsTest, CancelInTheFileDialogDoesNothing) {
    FakePrompts prompts;  // no paths: both dialogs are cancelled
    // A value other than the default, so that a load which went ahead or reset the settings would
    // be seen.
    g_checkKinds[CheckKind::Leader] = 0;
    RunFileCommand(cmd::kSaveSettingsFile);
    RunFileCommand(cmd::kLoadSettingsFile);
    EXPECT_EQ(g_checkKinds[CheckKind::Leader], 0);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Cancelling comes before any work, so not even the starting 0 is reported.
    EXPECT_TRUE(progress_.empty());
}

TEST_F(SettingsDialogsTest, LoadBringsTheSettingsBackAndNamesTheFile) {
    FakePrompts prompts;
    const std::filesystem::path path = scratch_ / "saved.frm";
    prompts.savePath = QString::fromStdString(path.string());
    RunFileCommand(cmd::kSaveSettingsFile);

    // Changes one value of each sort after the save: a switch, a field list and an entry of the
    // format profile. Each of them must come back from the file.
    g_checkKinds[CheckKind::Leader] = 0;
    g_mandatoryFields = u"001";
    g_ind2Values[ProfileEntryOfTag(200)] = u"9";
    prompts.openPath = prompts.savePath;
    RunFileCommand(cmd::kLoadSettingsFile);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    EXPECT_EQ(g_checkKinds[CheckKind::Leader], 1);
    EXPECT_EQ(g_mandatoryFields, kDefaultMandatoryFields);
    EXPECT_NE(g_ind2Values[ProfileEntryOfTag(200)], u"9");
    EXPECT_EQ(g_settingsState, SettingsState::FromFile);
    const Text shownPath = framework::ToText(prompts.openPath);
    EXPECT_EQ(g_settingsFilePath, shownPath);
    // The path in the status text is the one picked in the dialog, converted to the program's text
    // type, behind a fixed prefix that again starts with a space.
    EXPECT_EQ(g_settingsStatusText, u" Действуют настройки из файла " + shownPath);
}

TEST_F(SettingsDialogsTest, AFileThatIsNoSettingsFileIsRefusedWithTheReason) {
    FakePrompts prompts;
    const std::filesystem::path path = scratch_ / "short.frm";
    // The stream is a temporary, closed at the end of this statement, so its twelve bytes are on
    // disk before the load reads them.
    std::ofstream(path) << "not settings";
    prompts.openPath = QString::fromStdString(path.string());
    g_checkKinds[CheckKind::Leader] = 0;
    RunFileCommand(cmd::kLoadSettingsFile);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("не является файлом настроек")))
        << prompts.messages[0].toStdString();
    // Still 0, so the refused file neither changed the settings in part nor set them back to
    // defaults.
    EXPECT_EQ(g_checkKinds[CheckKind::Leader], 0);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_EQ(g_settingsFilePath, u"");
}

TEST_F(SettingsDialogsTest, ASaveThatCannotWriteSaysSo) {
    FakePrompts prompts;
    // The folder "no folder" is never made, so the file cannot be created in it and the save fails
    // on opening.
    prompts.savePath = QString::fromStdString((scratch_ / "no folder" / "x.frm").string());
    RunFileCommand(cmd::kSaveSettingsFile);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("Настройки не сохранены.")))
        << prompts.messages[0].toStdString();
}

TEST_F(SettingsDialogsTest, RestoreBringsBackTheSnapshotOfTheFirstLoad) {
    FakePrompts prompts;
    // Taken while the settings are still at their defaults; the switch is changed only afterwards,
    // so a restored 1 can come only from this snapshot.
    ASSERT_TRUE(WriteInitialSettingsFile().ok);
    g_tagSwitches[700] = 0;
    g_settingsState = SettingsState::UserTemporary;
    RunFileCommand(cmd::kRestoreInitialSettings);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(g_tagSwitches[700], 1);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_EQ(g_settingsStatusText, u" Действуют исходные настройки");
    EXPECT_EQ(progress_.back(), 0);
}

TEST_F(SettingsDialogsTest, RestoreWithoutASnapshotChangesNothingAndSaysWhy) {
    FakePrompts prompts;
    // Takes away the folder in which the snapshot is kept, so the restore finds nothing to read.
    sys::RemoveWorkFolder();
    g_tagSwitches[700] = 0;
    g_settingsState = SettingsState::UserTemporary;
    RunFileCommand(cmd::kRestoreInitialSettings);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(
        prompts.messages[0].contains(QStringLiteral("Исходные настройки не восстановлены.")))
        << prompts.messages[0].toStdString();
    // A failed restore keeps both the changed switch and the temporary state, so the user's
    // settings are not lost and the state still describes them.
    EXPECT_EQ(g_tagSwitches[700], 0);
    EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
}

}  // namespace
}  // namespace vorlane
