/*
 * Checks the small bars of controls that are built from templates looked up by bar id: which
 * controls come out and in what state, how wide the bar gets, and how text goes in and out by
 * control id. The plain tests build a DialogBar on its own. The notification tests use the bars of
 * the main window, where handlers mapped on the view count edit changes and collect combo picks.
 * Several bars use the same control id, so a control is found by its bar first and its id second.
 */
#include "framework/dialog_bar.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "gui_fixture.h"

namespace vorlane::framework::testing {
namespace {

TEST(DialogBar, ControlsOfTheTemplateInOrder) {
    DialogBar gotoBar(*FindDialogBar(bar::kGotoNumber));
    ASSERT_EQ(gotoBar.Controls().size(), 2u);
    auto* label = qobject_cast<QLabel*>(gotoBar.Controls()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Номер"));
    EXPECT_EQ(gotoBar.Controls()[1], gotoBar.Edit(ctrl::kRecordNumber));
    EXPECT_TRUE(gotoBar.Edit(ctrl::kRecordNumber)->isEnabled());

    // The same control id as on the go-to bar, but here the edit is disabled: the state belongs to
    // the bar's template, not to the id.
    DialogBar current(*FindDialogBar(bar::kCurrentRecord));
    EXPECT_FALSE(current.Edit(ctrl::kRecordNumber)->isEnabled());

    DialogBar links(*FindDialogBar(bar::kOtherLinks));
    QComboBox* combo = links.Combo(ctrl::kOtherLinks);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(qobject_cast<QLabel*>(links.Controls()[0])->text(),
              QStringLiteral("Другие связи 4-го блока"));

    DialogBar progress(*FindDialogBar(bar::kProgress));
    ASSERT_NE(progress.Progress(ctrl::kProgress), nullptr);
    EXPECT_EQ(progress.Progress(ctrl::kProgress)->maximum(), 100);
    // Asking for an id that this bar does not hold gives null, so a caller has to check before
    // using the result.
    EXPECT_EQ(progress.Control(ctrl::kMultiVolumeLinks), nullptr);
}

TEST(DialogBar, TheStatusTextsAreReadOnlyNotGrayed) {
    for (const auto& [barId, editId] : {std::pair{bar::kErrorFlag, ctrl::kErrorFlag},
                                        std::pair{bar::kEndOfFileWarning, ctrl::kEndOfFileWarning},
                                        std::pair{bar::kSettingsStatus, ctrl::kSettingsStatus}}) {
        SCOPED_TRACE(barId);
        DialogBar status(*FindDialogBar(barId));
        QLineEdit* edit = status.Edit(editId);
        ASSERT_NE(edit, nullptr);
        // Enabled, so drawn in the normal text colour; the user's keys leave it as
        // it is.
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_TRUE(edit->isReadOnly());
        status.SetItemText(editId, u"В записи есть ошибки!");
        // The key goes straight to the edit with sendEvent, so the bar needs neither focus nor a
        // visible window.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(edit, &key);
        EXPECT_EQ(edit->text(), QStringLiteral("В записи есть ошибки!"));
    }
    // The record numbers stay grayed: the user types only the go-to number.
    DialogBar count(*FindDialogBar(bar::kRecordCount));
    // Disabled and read-only are two separate flags: this edit is disabled but not read-only, the
    // reverse of the status texts above.
    EXPECT_FALSE(count.Edit(ctrl::kRecordNumber)->isEnabled());
    EXPECT_FALSE(count.Edit(ctrl::kRecordNumber)->isReadOnly());
}

TEST(DialogBar, SizedFromItsDialogUnits) {
    DialogBar narrow(*FindDialogBar(bar::kCurrentRecord));  // 56 units wide
    DialogBar wide(*FindDialogBar(bar::kSettingsStatus));   // 251 units wide
    EXPECT_EQ(narrow.width(), DialogUnitsToPixels(QSize(56, 15), narrow.font()).width());
    // 251 / 56 is about 4.5, so a factor of 4 leaves room for rounding to pixels.
    EXPECT_GT(wide.width(), 4 * narrow.width());
}

TEST(DialogBar, ItemTextOfEditsAndCombos) {
    DialogBar count(*FindDialogBar(bar::kRecordCount));
    count.SetItemText(ctrl::kRecordNumber, u"125");
    EXPECT_EQ(count.Edit(ctrl::kRecordNumber)->text(), QStringLiteral("125"));
    EXPECT_EQ(count.ItemText(ctrl::kRecordNumber), u"125");
    EXPECT_EQ(count.ItemText(ctrl::kMultiVolumeLinks), u"");  // no such control
}

// The go-to rules of the record bars rest on these two notifications.
class BarNotifications : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The handler is mapped by control id alone, so the edits of the current-record,
        // record-count and go-to bars all feed this one counter.
        view()->MapNotification(ctrl::kRecordNumber, Notification::EditChange,
                                [this] { ++editChanges; });
        // The handler reads the combo itself, so the new item must already be current when the
        // notification is sent.
        view()->MapNotification(ctrl::kOtherLinks, Notification::SelectionChange, [this] {
            picked << Bar(bar::kOtherLinks)->Combo(ctrl::kOtherLinks)->currentText();
        });
    }

    int editChanges = 0;
    QStringList picked;
};

TEST_F(BarNotifications, EveryWriteOfAnEditReportsAChange) {
    DialogBar* current = Bar(bar::kCurrentRecord);
    current->SetItemText(ctrl::kRecordNumber, u"1");
    EXPECT_EQ(editChanges, 1);
    current->SetItemText(ctrl::kRecordNumber, u"1");  // the same text is written again
    // QLineEdit's textChanged stays silent when the text is unchanged, so this second report
    // cannot come from that signal alone.
    EXPECT_EQ(editChanges, 2);
    // The program's own setText and the user's typing alike.
    Bar(bar::kRecordCount)->Edit(ctrl::kRecordNumber)->setText(QStringLiteral("40"));
    EXPECT_EQ(editChanges, 3);
    QLineEdit* gotoEdit = Bar(bar::kGotoNumber)->Edit(ctrl::kRecordNumber);
    gotoEdit->insert(QStringLiteral("7"));
    EXPECT_EQ(editChanges, 4);
}

TEST_F(BarNotifications, ComboReportsTheUsersPickNotTheProgramsFill) {
    QComboBox* combo = Bar(bar::kOtherLinks)->Combo(ctrl::kOtherLinks);
    combo->clear();
    combo->addItems({QStringLiteral("12"), QStringLiteral("30")});
    // The index really moves here, from 0 to 1 and back, so a report on index changes as such
    // would show up in picked. Ending on 0 makes the Down key below land on item 1, which is "30".
    combo->setCurrentIndex(0);
    combo->setCurrentIndex(1);
    combo->setCurrentIndex(0);
    EXPECT_TRUE(picked.isEmpty());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &down);
    EXPECT_EQ(picked, QStringList{QStringLiteral("30")});
    EXPECT_EQ(editChanges, 0);  // the combo's own edit is not one of the record edits
}

}  // namespace
}  // namespace vorlane::framework::testing
