// "Печать" in the output-forms dialog of the window, with the print preview replaced
// by a PDF writer: the cards of a real record reach it, the form is marked printed and
// the next form of the queue is ticked. Through the print preview itself: a PDF saved
// from it marks the form printed, and the preview closed unprinted marks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTimer>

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

// The print preview over the output-forms dialog, in place of the PDF writer, while
// the test acts on it.
class PrintPreviewWindowTest : public PrintCardsWindowTest {
  protected:
    void SetUp() override {
        PrintCardsWindowTest::SetUp();
        framework::SetCardPrintOutput(nullptr);
        Load(RealDataPath("nlr/TEST1.ISO"));
        OpenPrintMenu();
        ASSERT_EQ(Ticked(), std::set<FormNumber>{0});
        next_ = g_printQueue[1] - 1;
        ASSERT_GT(next_, 0);
    }

    // "Печать" for the form ticked, with step acting on the print preview it opens.
    void PrintThroughThePreview(const std::function<void(QPrintPreviewDialog&)>& step) {
        RunDialog([&](CPrintFormsDlg& dialog) {
            bool previewed = false;
            QTimer::singleShot(0, [&] {
                auto* preview =
                    qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(preview, nullptr);
                EXPECT_EQ(preview->parentWidget(), &dialog);
                previewed = true;
                step(*preview);
            });
            dialog.OkButton()->click();
            EXPECT_TRUE(previewed);
            EXPECT_TRUE(dialog.isVisible());
            shownMark_ = dialog.Edit(kFormTable[0].markEditId)->text();
            dulTicked_ = dialog.CheckBox(kFormTable[0].checkBoxId)->isChecked();
            nextTicked_ =
                dialog.CheckBox(kFormTable[static_cast<size_t>(next_)].checkBoxId)->isChecked();
            dialog.CancelButton()->click();
        });
    }

    FormNumber next_ = 0;
    QString shownMark_;
    bool dulTicked_ = false;
    bool nextTicked_ = false;
};

// Escape in the preview marked "ДУЛ" printed and ticked the next form, though nothing
// was printed or saved.
TEST_F(PrintPreviewWindowTest, ClosingThePreviewUnprintedMarksNothing) {
    const Text markBefore = g_formMarks[0];
    ASSERT_NE(markBefore, g_markPrinted);
    PrintThroughThePreview([](QPrintPreviewDialog& preview) {
        QCoreApplication::postEvent(
            &preview, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(u'\n').toStdString();
    EXPECT_EQ(shownMark_, framework::ToQString(markBefore));
    EXPECT_TRUE(dulTicked_);
    EXPECT_FALSE(nextTicked_);
    EXPECT_EQ(g_formMarks[0], markBefore);
    EXPECT_EQ(Ticked(), std::set<FormNumber>{0});
}

TEST_F(PrintPreviewWindowTest, ACardsPdfSavedFromThePreviewMarksTheFormPrinted) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("cards.pdf"));
    PrintThroughThePreview([&](QPrintPreviewDialog& preview) {
        // The print button asks where the cards go: the PDF file of the test.
        QTimer::singleShot(0, [&] {
            auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(print, nullptr);
            // "Print to File (PDF)", after the printers of the system, if it has any.
            auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            printers->setCurrentIndex(printers->count() - 1);
            auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            file->setText(pdf);
            print->accept();
        });
        const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : preview.findChildren<QAction*>()) {
            if (action->text() == printText) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no print button";
        preview.reject();
    });
    EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(u'\n').toStdString();
    EXPECT_EQ(shownMark_, QStringLiteral("+"));
    EXPECT_FALSE(dulTicked_);
    EXPECT_TRUE(nextTicked_);
    EXPECT_EQ(g_formMarks[0], u"+");
    EXPECT_EQ(Ticked(), std::set<FormNumber>{next_});
    QFile saved(pdf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.read(5) == "%PDF-");
}

}  // namespace
}  // namespace vorlane
