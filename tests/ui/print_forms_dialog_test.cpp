// The output-forms dialog as the user meets it: the print menu opened after a load,
// the dialog opened from its item, boxes clicked, "Печать" pressed, and the dialog
// left with "Выйти", Escape or the close box.
#include "ui/print_forms_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "cardtext/form_marks.h"
#include "ui/print_forms_fixture.h"

namespace vorlane {
namespace {

using testing::RealDataPath;

class PrintFormsWindowTest : public testing::PrintFormsWindowTest {
  protected:
    static constexpr int kDulBox = 2138;  // form 0 "ДУЛ"
    static constexpr int kDulMark = 2221;
    static constexpr int kGirtBox = 2146;   // form 8 "ГИРТ"
    static constexpr int kTitleBox = 2163;  // form 27 "ДО 200"
};

TEST_F(PrintFormsWindowTest, OpensFromThePrintMenuOnTheRecordsStateAndPrintKeepsItOpen) {
    Load(RealDataPath("nlr/TEST1.ISO"));
    OpenPrintMenu();
    ASSERT_TRUE(Enabled(cmd::kPrintForms));
    // The updates of the items, also the one when the command runs, change nothing.
    g_formMarks[40] = g_markPrinted;
    std::array<std::int32_t, kFormSlotCount> afterPrint{};
    frame()->UpdateMenu(frame()->PrintMenu());
    frame()->IdleUpdate();
    RunDialog([&](CPrintFormsDlg& dialog) {
        EXPECT_EQ(dialog.parentWidget(), frame());
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Формы вывода"));
        EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("Печать"));
        EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Выйти"));
        QCheckBox* dul = dialog.CheckBox(kDulBox);
        ASSERT_NE(dul, nullptr);
        EXPECT_EQ(dul->text(), QStringLiteral("ДУЛ"));
        EXPECT_TRUE(dul->isChecked());
        EXPECT_EQ(dialog.Edit(kDulMark)->text(), QStringLiteral(">"));
        EXPECT_TRUE(dialog.Edit(kDulMark)->isReadOnly());
        EXPECT_EQ(dialog.Edit(2266)->text(), QStringLiteral("+"));  // form 40
        EXPECT_FALSE(dialog.CheckBox(2141)->isEnabled());
        EXPECT_FALSE(dialog.Edit(2223)->isEnabled());

        dialog.CheckBox(kTitleBox)->click();
        EXPECT_TRUE(dialog.CheckBox(kTitleBox)->isChecked());
        EXPECT_FALSE(dul->isChecked());
        // "Печать" hands the ticks to the print run and leaves the dialog open, which
        // then shows the ticks the run left.
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        afterPrint = g_formFlags;
        EXPECT_EQ(dialog.CheckBox(kTitleBox)->isChecked(), g_formFlags[27] == 1);
        // A tick that is never printed is dropped when the dialog ends.
        dialog.CheckBox(kGirtBox)->click();
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(g_formFlags[8], 0);
    EXPECT_EQ(g_formFlags, afterPrint);
    // The menu opened again starts the record's printing afresh.
    OpenPrintMenu();
    EXPECT_EQ(g_formFlags[27], 0);
    EXPECT_EQ(g_formFlags[0], 1);
    EXPECT_EQ(g_formMarks[40], u"");
}

TEST_F(PrintFormsWindowTest, EscapeAndTheCloseBoxDropTheTicks) {
    Load(RealDataPath("nlr/TEST1.ISO"));
    const std::vector<std::function<void(CPrintFormsDlg&)>> endings = {
        [](CPrintFormsDlg& dialog) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &escape);
        },
        [](CPrintFormsDlg& dialog) { dialog.close(); },
    };
    for (std::size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "ending " << i);
        OpenPrintMenu();
        RunDialog([&](CPrintFormsDlg& dialog) {
            dialog.CheckBox(kGirtBox)->click();
            endings[i](dialog);
        });
        EXPECT_EQ(g_formFlags[8], 0);
        EXPECT_EQ(g_formFlags[0], 1);
    }
}

}  // namespace
}  // namespace vorlane
