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
#include "ui/window_fixture.h"

namespace vorlane {
namespace {

using testing::RealDataPath;

class PrintCardsWindowTest : public testing::WindowTest {
  protected:
    void TearDown() override {
        g_printState = saved_;
        testing::WindowTest::TearDown();
    }

    void OpenPrintMenu() {
        emit frame()->PrintMenu()->aboutToShow();
        QApplication::processEvents();
    }

    void RunDialog(const std::function<void(CPrintFormsDlg&)>& step) {
        RunModal(cmd::kPrintForms, [&](QWidget* modal) {
            auto* dialog = dynamic_cast<CPrintFormsDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
            dialog->CancelButton()->click();
        });
    }

    static std::set<FormNumber> Ticked() {
        std::set<FormNumber> ticked;
        for (FormNumber form = 0; form < kFormSlotCount; ++form) {
            if (g_formFlags[static_cast<size_t>(form)] == 1) {
                ticked.insert(form);
            }
        }
        return ticked;
    }

  private:
    PrintState saved_ = g_printState;
};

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
    });
    EXPECT_EQ(cardOutput_.shown, 0);
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_TRUE(prompts_.messages.front().endsWith(framework::ToQString(kNoCardsMessage)));
    EXPECT_EQ(g_formMarks[40], markBefore);
}

}  // namespace
}  // namespace vorlane
