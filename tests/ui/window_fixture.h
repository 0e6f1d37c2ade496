// The program's main window as the user gets it, made by its application object
// without a display, with the standard dialogs answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>

#include "framework/card_printing.h"
#include "framework/dialog_bar.h"
#include "framework/gui_fixture.h"
#include "framework/text_convert.h"
#include "shell/load.h"
#include "shell/navigation.h"
#include "shell/text_exports.h"
#include "support/record_builder.h"
#include "ui/main_frame.h"
#include "ui/quillet_app.h"
#include "ui/quillet_view.h"
#include "ui/window_globals.h"

namespace vorlane::testing {

// The test's answers to the standard dialogs; the font dialog picks chosenFont, or
// is the real one when realFontDialog is set.
class WindowPrompts : public framework::testing::FakePrompts {
  public:
    bool ChooseFont(QWidget* parent, QFont& font) override {
        ++fontDialogs;
        if (realFontDialog) {
            return UserPrompts::ChooseFont(parent, font);
        }
        if (chosenFont.family().isEmpty()) {
            return false;
        }
        font = chosenFont;
        return true;
    }

    QFont chosenFont{QString()};
    bool realFontDialog = false;
    int fontDialogs = 0;
};

// The cards that "Печать" hands over, written as a PDF into a folder of the test in
// place of the print preview, so that no test waits for a window.
class PdfCardOutput : public framework::CardPrintOutput {
  public:
    PdfCardOutput() { framework::SetCardPrintOutput(this); }
    ~PdfCardOutput() override { framework::SetCardPrintOutput(nullptr); }
    PdfCardOutput(const PdfCardOutput&) = delete;
    PdfCardOutput& operator=(const PdfCardOutput&) = delete;

    CardHandOverResult Show(QWidget* parent, const std::filesystem::path& document,
                            const PageSetup& setup, QString& error) override {
        ++shown;
        lastParent = parent;
        return framework::WriteCardDocumentPdf(document, setup, pdfPath(), error)
                   ? CardHandOverResult::kPrinted
                   : CardHandOverResult::kFailed;
    }
    QString pdfPath() const { return folder.filePath(QStringLiteral("cards.pdf")); }

    QTemporaryDir folder;
    int shown = 0;
    QWidget* lastParent = nullptr;
};

// A click on a widget as the window system delivers it: queued, to be handled when the
// program next looks at its events.
inline void PostClick(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            widget,
            new QMouseEvent(type, centre, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
}

// Digits typed into a widget, queued the same way.
inline void PostDigits(QWidget* widget, const QString& digits) {
    for (const QChar digit : digits) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QCoreApplication::postEvent(widget, new QKeyEvent(type, Qt::Key_0 + digit.digitValue(),
                                                              Qt::NoModifier, QString(digit)));
        }
    }
}

// How an edit lays its text out at its width, every line laid out, also those out of
// sight: how many lines were wrapped, how long the longest line is, and whether every
// piece of a line stands between the margins (nothing cut at the right edge).
struct TextLayoutSeen {
    int wrapped = 0;
    int longest = 0;
    bool fits = true;
};

inline TextLayoutSeen SeeLayout(QPlainTextEdit* edit) {
    TextLayoutSeen seen;
    QTextDocument* document = edit->document();
    const qreal room = edit->viewport()->width() - 2 * document->documentMargin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Asking for the block's place lays it out.
        (void)document->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        seen.wrapped += layout->lineCount() > 1 ? 1 : 0;
        seen.longest = std::max(seen.longest, static_cast<int>(block.text().size()));
        for (int i = 0; i < layout->lineCount(); ++i) {
            seen.fits = seen.fits && layout->lineAt(i).naturalTextWidth() <= room;
        }
    }
    return seen;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test starts as the program does, whatever the test before it left: no card
        // shown since a load, no Save As file to add to.
        g_exportState = ExportState{};
        app_ = std::make_unique<CQuilletApp>();
        ASSERT_TRUE(app_->InitInstance());
        ASSERT_NE(frame(), nullptr);
        ASSERT_NE(view(), nullptr);
    }

    void TearDown() override {
        app_.reset();
        CloseLoadedFile();
    }

    CMainFrame* frame() const { return dynamic_cast<CMainFrame*>(app_->MainWindow()); }
    CQuilletView* view() const { return dynamic_cast<CQuilletView*>(frame()->ActiveView()); }

    // Opens a file as Open does once the user has picked it.
    void Load(const std::string& path) {
        ASSERT_NE(app_->OpenDocumentFile(QString::fromStdString(path)), nullptr) << path;
    }

    // Whether the command is enabled, as its menu item and toolbar button show it.
    bool Enabled(CommandId id) const {
        framework::CommandUi ui(id);
        frame()->UpdateCommandUi(ui, true);
        return ui.enabled();
    }

    static QString EditText(framework::DialogBar* bar, int id) { return bar->Edit(id)->text(); }
    static QString Current() { return EditText(g_barCurrentRecord, ctrl::kRecordNumber); }
    static QString Count() { return EditText(g_barRecordCount, ctrl::kRecordNumber); }

    QMenu* Popup(const QString& title) const {
        for (QAction* action : frame()->menuBar()->actions()) {
            if (action->menu() != nullptr && action->text() == title) {
                return action->menu();
            }
        }
        ADD_FAILURE() << "no popup " << title.toStdString();
        return nullptr;
    }

    // Runs command while step acts on the modal dialog it opens, as the user would.
    void RunModal(CommandId command, std::function<void(QWidget* dialog)> step) {
        bool stepped = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            stepped = true;
            step(dialog);
        });
        frame()->ExecuteCommand(command);
        EXPECT_TRUE(stepped);
    }

    // Runs command while step acts on the dialog of type D it opens. A step that fails
    // half-way leaves the dialog open: it is closed then.
    template <typename D>
    void RunModalOf(CommandId command, const std::function<void(D&)>& step) {
        RunModal(command, [&](QWidget* modal) {
            auto* dialog = dynamic_cast<D*>(modal);
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->close();
            }
        });
    }

    // The toolbar button of a command, as its state is after the window's idle time.
    QWidget* ToolButton(CommandId id) const {
        frame()->IdleUpdate();
        return frame()->ToolBar()->widgetForAction(frame()->CommandAction(id));
    }

    WindowPrompts prompts_;
    PdfCardOutput cardOutput_;
    std::unique_ptr<CQuilletApp> app_;
};

}  // namespace vorlane::testing
