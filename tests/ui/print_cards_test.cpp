// "Печать" in the output-forms dialog of the window, with the print preview replaced
// by a PDF writer: the cards of a real record reach it, the form is marked printed and
// the next form of the queue is ticked.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "cardtext/form_marks.h"
#include "printing/form_table.h"
#include "shell/print_run.h"
#include "ui/print_forms_commands.h"
#include "ui/print_forms_fixture.h"

namespace vorlane {
namespace {

using testing::RealDataPath;

class PrintCardsWindowTest : public testing::PrintFormsWindowTest {
  protected:
    static std::set<FormNumber> Ticked() {
        std::set<FormNumber> ticked;
        for (FormNumber form = 0; form < kFormSlotCount; ++form) {
            if (g_formFlags[static_cast<size_t>(form)] == 1) {
                ticked.insert(form);
            }
        }
        return ticked;
    }
};

TEST_F(PrintCardsWindowTest, PrintingTheMainCardMarksItAndTicksTheNextForm) {
    Load(RealDataPath("nlr/TEST1.ISO"));
    OpenPrintMenu();
    ASSERT_EQ(Ticked(), std::set<FormNumber>{0});
    const FormNumber next = g_printQueue[1] - 1;
    ASSERT_GT(next, 0);
    const FormRow& dul = kFormTable[0];
    const FormRow& nextRow = kFormTable[static_cast<size_t>(next)];
    RunDialog([&](CPrintFormsDlg& dialog) {
        ASSERT_TRUE(dialog.CheckBox(dul.checkBoxId)->isChecked());
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for the next form";
        EXPECT_EQ(cardOutput_.shown, 1);
        EXPECT_EQ(cardOutput_.lastParent, &dialog) << "the cards are shown over the dialog";
        EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(u'\n').toStdString();
        EXPECT_EQ(dialog.Edit(dul.markEditId)->text(), QStringLiteral("+"));
        EXPECT_FALSE(dialog.CheckBox(dul.checkBoxId)->isChecked());
        EXPECT_TRUE(dialog.CheckBox(nextRow.checkBoxId)->isChecked());
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(g_formMarks[0], u"+");
    EXPECT_EQ(Ticked(), std::set<FormNumber>{next});
    QFile pdf(cardOutput_.pdfPath());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(PrintCardsWindowTest, AFormWithoutCardsShowsTheMessageAndPrintsNothing) {
    Load(RealDataPath("nlr/TEST1.ISO"));
    OpenPrintMenu();
    // The forms 541 have no card builder: they give no card.
    const FormRow& form541 = kFormTable[40];
    const Text markBefore = g_formMarks[40];
    RunDialog([&](CPrintFormsDlg& dialog) {
        dialog.CheckBox(form541.checkBoxId)->click();
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(cardOutput_.shown, 0);
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_TRUE(prompts_.messages.front().endsWith(framework::ToQString(kNoCardsMessage)));
    EXPECT_EQ(g_formMarks[40], markBefore);
}

}  // namespace
}  // namespace vorlane
