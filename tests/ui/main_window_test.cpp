// The main window as the cataloguer uses it: what is enabled before and after a load,
// the bars after a load, the progress bar, the recent files, the print menu's
// message, the font, the help and about boxes, New, and the clean-up at close.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include "cardtext/form_marks.h"
#include "record/input_session.h"
#include "shell/help_text.h"
#include "ui/help_dialogs.h"
#include "ui/quillet_doc.h"
#include "window_fixture.h"

namespace vorlane::testing {
namespace {

// Tests that load this file compare the count bar and the saved reports with 81, so another file
// here means changing those literals as well.
const std::string kSmallFile = RealDataPath("nlr/TEST1.ISO");  // 81 records

// The commands that act on a loaded file: records, renderings, exports, settings
// dialogs, the restore of the initial settings and the output forms.
constexpr CommandId kNeedAFile[] = {
    cmd::kFileAdd,
    cmd::kFileSaveAs,
    cmd::kFileSaveAsList,
    cmd::kFileSaveAsMode5,
    cmd::kFileSaveAsListMode5,
    cmd::kFileSaveErrorRecordNumbers,
    cmd::kRestoreInitialSettings,
    cmd::kShowCard,
    cmd::kShowRusmarcFields,
    cmd::kShowMode3,
    cmd::kShowErrors,
    cmd::kPrevRecord,
    cmd::kNextRecord,
    cmd::kGotoRecord,
    cmd::kCheckKinds,
    cmd::kCheckedTags,
    cmd::kProtocolForm,
    cmd::kListForm,
    cmd::kMandatoryFields,
    cmd::kNonRepeatableFields,
    cmd::kBlock0Fields,
    cmd::kBlock1Fields,
    cmd::kBlock2Fields,
    cmd::kBlock3Fields,
    cmd::kBlock5Fields,
    cmd::kBlock6Fields,
    cmd::kBlock7Fields,
    cmd::kBlock8Fields,
    cmd::kDisplayEncoding,
    cmd::kAnalyticDisplay,
    cmd::kPrintForms,
};

// Enabled whether or not a file is loaded.
constexpr CommandId kAlwaysEnabled[] = {
    cmd::kFileOpen,         cmd::kFileNew,    cmd::kSaveSettingsFile,
    cmd::kLoadSettingsFile, cmd::kChooseFont, cmd::kHelp,
    cmd::kAppAbout,         cmd::kAppExit,    cmd::kPrintMenuBlankItem,
};

// Never enabled: the printing of the view, the card printing item and the toolbar
// button nothing serves.
constexpr CommandId kNeverEnabled[] = {
    cmd::kFilePrint,  cmd::kFilePrintPreview,       cmd::kFilePrintSetup,
    cmd::kPrintCards, cmd::kUnhandledToolbarButton,
};

using WindowEnabling = WindowTest;

// The three tables are checked through Enabled first, then a few commands are read again from
// their QAction, because a menu or toolbar shows what an update last wrote there.
TEST_F(WindowEnabling, BeforeALoadEveryCommandThatNeedsAFileIsDisabled) {
    for (CommandId id : kNeedAFile) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    for (CommandId id : kAlwaysEnabled) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (CommandId id : kNeverEnabled) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    // As the menu shows it when it opens, and the menu bar and toolbar when idle.
    QMenu* file = Popup(QStringLiteral("&Файл"));
    // Emitting the signal by hand runs the update tied to the menu's opening without popping the
    // menu up on the screen.
    emit file->aboutToShow();
    EXPECT_FALSE(frame()->CommandAction(cmd::kFileSaveAs)->isEnabled());
    EXPECT_TRUE(frame()->CommandAction(cmd::kFileOpen)->isEnabled());
    // Called directly, so the test does not depend on when the event loop falls idle. "След." and
    // "Шрифт" stand for one command that needs a file and one that does not.
    frame()->IdleUpdate();
    EXPECT_FALSE(frame()->CommandAction(cmd::kNextRecord)->isEnabled());
    EXPECT_TRUE(frame()->CommandAction(cmd::kChooseFont)->isEnabled());
}

// The list is a selection from kNeedAFile, not the whole of it. kPrevRecord is in it although
// record 1 is showing: stepping back is enabled by the load, not by the position.
TEST_F(WindowEnabling, ALoadEnablesTheRecordCommands) {
    Load(kSmallFile);
    for (CommandId id :
         {cmd::kShowCard, cmd::kNextRecord, cmd::kPrevRecord, cmd::kGotoRecord, cmd::kFileSaveAs,
          cmd::kFileSaveAsList, cmd::kFileSaveAsMode5, cmd::kFileSaveAsListMode5,
          cmd::kFileSaveErrorRecordNumbers, cmd::kRestoreInitialSettings, cmd::kCheckKinds,
          cmd::kDisplayEncoding, cmd::kPrintForms}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (CommandId id : kNeverEnabled) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    // kFileAdd is in kNeedAFile, yet a load alone does not enable it, so it cannot be checked with
    // the commands above.
    EXPECT_FALSE(Enabled(cmd::kFileAdd));
}

// New has to undo the load in several places at once: the enabling, the text of the view, the
// count bar and g_loadedFile. One of them left behind would show a file that is no longer there.
TEST_F(WindowEnabling, NewAfterALoadLeavesNoFileLoaded) {
    Load(kSmallFile);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kFileNew));
    EXPECT_FALSE(Enabled(cmd::kNextRecord));
    EXPECT_FALSE(Enabled(cmd::kFileSaveAs));
    EXPECT_TRUE(view()->toPlainText().isEmpty());
    EXPECT_TRUE(Count().isEmpty());
    EXPECT_EQ(g_loadedFile, nullptr);
    // The same file can be opened again.
    Load(kSmallFile);
    EXPECT_EQ(Count(), QStringLiteral("81"));
}

using WindowLoad = WindowTest;

TEST_F(WindowLoad, TheBarsShowRecordOneOfAll) {
    Load(kSmallFile);
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(Count(), QStringLiteral("81"));
    EXPECT_TRUE(EditText(g_barGotoNumber, ctrl::kRecordNumber).isEmpty());
    EXPECT_TRUE(EditText(g_barEndOfFileWarning, ctrl::kEndOfFileWarning).isEmpty());
    EXPECT_EQ(EditText(g_barSettingsStatus, ctrl::kSettingsStatus),
              QStringLiteral(" Действуют исходные настройки"));
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("TEST1.ISO - quillet"));
    // A start whose file cannot be opened leaves this counter at 2 (see WindowStart below); a
    // successful load brings it to 3.
    EXPECT_EQ(g_initialUpdateCount, 3);
}

TEST_F(WindowLoad, TheProgressBarAdvancesAndEndsAtZero) {
    QProgressBar* progress = g_barProgress->Progress(ctrl::kProgress);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 100);
    std::vector<int> shown;
    // Connected before the load so that its first step is seen. The signal comes only when the
    // value changes, so the list holds distinct neighbours, not one entry for each call that sets
    // the bar.
    QObject::connect(progress, &QProgressBar::valueChanged,
                     [&](int value) { shown.push_back(value); });
    Load(kSmallFile);
    // An ASSERT, because the lines below index from the end of the list and would reach outside an
    // empty one. With steps 40, 100, 0 the sorted part is 40, 100, the entry at size - 2 is 100
    // and the last is 0.
    ASSERT_GE(shown.size(), 3u);
    // The closing 0 is left out of the range: it is the reset after the load and would break the
    // rising order.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1));
    EXPECT_EQ(shown[shown.size() - 2], 100);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(progress->value(), 0);
}

TEST_F(WindowLoad, AFileWithoutItsLastTerminatorIsWarnedOf) {
    std::string bytes = ReadFileBytes(RealDataPath("nlr/TEST2.ISO"));
    // The file's own first 100 bytes are put after its complete record, which gives a second
    // record that breaks off. The load therefore counts 1 record and the warning names record 2.
    bytes += bytes.substr(0, 100);
    // A name of this process's own: test runs beside each other never share the file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("vorlane-window-unterminated-" + std::to_string(QCoreApplication::applicationPid()) +
         ".iso");
    {
        // Closed before the load opens the same path, so that the bytes buffered by fwrite are in
        // the file by then.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    Load(path.string());
    EXPECT_EQ(Count(), QStringLiteral("1"));
    EXPECT_EQ(EditText(g_barEndOfFileWarning, ctrl::kEndOfFileWarning),
              QStringLiteral("В ЗАПИСИ 2 ОБНАРУЖЕН СИМВОЛ КОНЦА ФАЙЛА - Ox1A"));
    std::filesystem::remove(path);
}

TEST_F(WindowLoad, AMissingFileIsRefusedAndTheLoadedOneStays) {
    Load(kSmallFile);
    // A refusal shows as a null document together with one message. The checks after it make sure
    // that the failed attempt has touched neither the count, nor the enabling, nor the title of
    // the file loaded before.
    EXPECT_EQ(app_->OpenDocumentFile(QStringLiteral("/nonexistent/records.iso")), nullptr);
    // An ASSERT, since front() on an empty list is not allowed.
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_TRUE(prompts_.messages.front().contains(QStringLiteral(
        "Не удалось открыть входной файл «/nonexistent/records.iso»: нет такого файла или "
        "папки.")));
    EXPECT_EQ(Count(), QStringLiteral("81"));
    EXPECT_TRUE(Enabled(cmd::kNextRecord));
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("TEST1.ISO - quillet"));
}

// Three cases in turn: a name that only one file on the disk can match is found, a save reaches a
// folder with such a name, and a name shown alike for two files is refused until the system itself
// has given one of them.
TEST_F(WindowLoad, NamesThatAreNotUtf8AreTheFilesTheSystemHas) {
    // A folder and a file named in bytes that are not UTF-8, as names in code page 1251
    // copied from Windows are. The toolkit shows each such byte as U+FFFD.
    // A folder of each run of the test: a file the system gave stays known to the process.
    static int run = 0;
    // The process number keeps parallel runs apart and the counter keeps repeats within one
    // process apart (-1, -2 and so on). The folder with the unreadable name is a child of that
    // unique one, so removing the parent clears everything.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vorlane-window-names-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
         std::to_string(++run)) /
        "\xFF\xFE";
    // Leftovers of an earlier run with the same process number go first: copy_file without options
    // fails when its target exists.
    std::filesystem::remove_all(folder.parent_path());
    std::filesystem::create_directories(folder);
    // Gives a path the way the toolkit would show it. The step loses the original bytes, so the
    // program cannot get the path back by encoding the text again; it has to look at what is on
    // the disk.
    const auto shown = [](const std::filesystem::path& path) {
        return QFile::decodeName(QByteArray::fromStdString(path.native()));
    };
    // The dot ends the hex escape. A letter from a to f or a digit in its place would be read as
    // part of the escape and change the byte.
    const std::filesystem::path input = folder / "\xFF\xFE.iso";
    std::filesystem::copy_file(kSmallFile, input);
    ASSERT_NE(app_->OpenDocumentFile(shown(input)), nullptr)
        << prompts_.messages.join(u'|').toStdString();
    EXPECT_EQ(Count(), QStringLiteral("81"));
    // Compared as bytes: the path kept for the loaded file is the name on the disk, not the text
    // with U+FFFD in it.
    EXPECT_EQ(g_loadedFile->path, input.native());

    // Saves into that folder, as the file dialog hands back a name typed there.
    prompts_.savePath = shown(folder / "shown.txt");
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kFileSaveAs));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "shown.txt"));
    prompts_.savePath = shown(folder / "settings.frm");
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSaveSettingsFile));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "settings.frm"));
    // Also makes the count of 1 further down mean the refusal alone.
    EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(u'|').toStdString();

    // Two names shown alike: which of them is meant cannot be told from the text...
    const std::filesystem::path one = folder / "\xC0.iso";
    std::filesystem::copy_file(kSmallFile, one);
    // The second file differs in its one byte, C1 against C0, and both bytes are shown as U+FFFD,
    // so the two names give the same text. Its content is another file's.
    std::filesystem::copy_file(RealDataPath("nlr/TEST2.ISO"), folder / "\xC1.iso");
    EXPECT_EQ(app_->OpenDocumentFile(shown(one)), nullptr);
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_TRUE(prompts_.messages.front().contains(QStringLiteral("несколько файлов показаны как")))
        << prompts_.messages.front().toStdString();
    // ...but one the system gave (the command line's) is that very file.
    sys::RememberGivenPath(one);
    ASSERT_NE(app_->OpenDocumentFile(shown(one)), nullptr);
    // Tells the two files apart by their bytes: the remembered path was opened, not merely one of
    // the pair.
    EXPECT_EQ(g_loadedFile->path, one.native());
    // The input lies in the folder about to be removed, so the file is let go of first.
    CloseLoadedFile();
    std::filesystem::remove_all(folder.parent_path());
}

TEST_F(WindowLoad, TheFileJoinsTheRecentFilesUnderTheProgramsKey) {
    Load(kSmallFile);
    // A second QSettings object with the same organisation and application names sees what the
    // program stored, even before it is written to disk. A change to either name in the program
    // would leave this value empty.
    QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"),
                       QStringLiteral("quillet"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(),
              QString::fromStdString(kSmallFile));
}

using WindowSize = WindowTest;

// The window opened at 735 x 500: the view wrapped the lines of the RUSMARC field
// layout again.
TEST_F(WindowSize, OpensWithTheCardAndTheFieldLayoutUnwrappedWithinTheScreen) {
    // Checked before show(), on the size the window is given when it is built. geometry() leaves
    // out the frame that the window system draws.
    EXPECT_TRUE(frame()->screen()->availableGeometry().contains(frame()->geometry()))
        << frame()->width() << " x " << frame()->height();
    frame()->show();
    Load(RealDataPath("nlr/TEST2.ISO"));
    // Lets the pending resize and layout events run, since wrapping is known only once the view
    // has its final width.
    QApplication::processEvents();
    TextLayoutSeen card = SeeLayout(view());
    EXPECT_EQ(card.longest, 66);
    EXPECT_EQ(card.wrapped, 0);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kShowRusmarcFields));
    QApplication::processEvents();
    TextLayoutSeen fields = SeeLayout(view());
    // The field layout is the wider of the two, 75 against 66 for the card, so it sets the width
    // the view needs at the default font.
    EXPECT_EQ(fields.longest, 75);
    EXPECT_EQ(fields.wrapped, 0);
    // Every menu of the menu bar shows whole, "&Справка" at its end.
    QMenuBar* bar = frame()->menuBar();
    // Separators are skipped because they carry no text that could be cut. An item pushed off the
    // end of the bar fails the check and is named in the message.
    for (QAction* menu : bar->actions()) {
        if (!menu->isSeparator()) {
            EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(menu)))
                << menu->text().toStdString();
        }
    }
}

using WindowPrintMenu = WindowTest;

// The message belongs to the opening of the menu, not to the updates that follow it. The test
// therefore opens the menu once, runs the updates several times and expects one message, then
// opens it again and expects a second.
TEST_F(WindowPrintMenu, OpenedWithoutAFileTellsTheUserOnce) {
    QMenu* print = frame()->PrintMenu();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print, Popup(QStringLiteral("Печать карточек")));
    // A form is marked and the print state copied before the menu opens, so that the comparison
    // further down has a state to hold the opening against.
    g_formMarks[40] = g_markPrinted;
    const PrintState before = g_printState;
    emit print->aboutToShow();
    // The menu's own update and the idle updates say nothing more.
    frame()->UpdateMenu(print);
    // Idle update and event loop run twice, so that a message repeated by either of them, or
    // posted for later, would raise the count above 1.
    frame()->IdleUpdate();
    QApplication::processEvents();
    frame()->IdleUpdate();
    QApplication::processEvents();
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_EQ(prompts_.messages.front(),
              QStringLiteral("quillet: Вы забыли загрузить список записей! (Файл - Загрузить...)"));
    EXPECT_FALSE(frame()->CommandAction(cmd::kPrintForms)->isEnabled());
    EXPECT_TRUE(frame()->CommandAction(cmd::kPrintMenuBlankItem)->isEnabled());
    // The print state stays as it was.
    EXPECT_TRUE(g_printState == before);
    // g_formMarks is global and outlives the test, so the mark must not stay for the next one.
    g_formMarks[40].clear();
    // Each later opening tells once more.
    emit print->aboutToShow();
    QApplication::processEvents();
    // The messages add up over the test: one from the first opening, one from this one.
    EXPECT_EQ(prompts_.messages.size(), 2);
}

TEST_F(WindowPrintMenu, OpenedWithAFileSaysNothing) {
    Load(kSmallFile);
    emit frame()->PrintMenu()->aboutToShow();
    QApplication::processEvents();
    EXPECT_TRUE(prompts_.messages.isEmpty());
    // The blank item is enabled, and nothing serves it when it is chosen.
    EXPECT_TRUE(Enabled(cmd::kPrintMenuBlankItem));
    EXPECT_FALSE(frame()->ExecuteCommand(cmd::kPrintMenuBlankItem));
}

// Two ways to answer "Шрифт": by default the prompts reply from chosenFont without a dialog, while
// RunFontDialog opens the real one and lets a step work on its widgets.
class WindowFont : public WindowTest {
  protected:
    // Runs "Шрифт" with Qt's own font dialog, while step acts on it as the user would.
    void RunFontDialog(const std::function<void(QFontDialog&)>& step) {
        // Set before the command runs, since the command opens the dialog itself. It stays set for
        // the rest of the test. The step has to accept or reject the dialog, or the modal run does
        // not end.
        prompts_.realFontDialog = true;
        RunModalOf(cmd::kChooseFont, step);
    }
};

TEST_F(WindowFont, StartsAsCourierNewOfTwelvePointsAndWrapsLines) {
    EXPECT_EQ(view()->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(view()->font().pointSize(), 12);
    // Wrapping and the missing scroll bar go together: with the bar off, a long line can be read
    // in full only if it wraps.
    EXPECT_EQ(view()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The load after the choice is the point: showing a new record must not bring back the starting
// font.
TEST_F(WindowFont, TheChosenFontHoldsAcrossLoads) {
    prompts_.chosenFont = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kChooseFont));
    EXPECT_EQ(prompts_.fontDialogs, 1);
    EXPECT_EQ(view()->font().family(), QStringLiteral("DejaVu Sans Mono"));
    Load(kSmallFile);
    EXPECT_EQ(view()->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(view()->font().pointSize(), 10);
}

// chosenFont is left unset, which the prompts report as a cancelled dialog. The count of 1 shows
// that the dialog was asked for, so the unchanged font is not the result of a command that did
// nothing.
TEST_F(WindowFont, CancelChangesNothing) {
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kChooseFont));
    EXPECT_EQ(prompts_.fontDialogs, 1);
    EXPECT_EQ(view()->font().family(), QStringLiteral("Courier New"));
}

// The font dialog itself, as the user meets it.
TEST_F(WindowFont, TheDialogOpensOnTheFontInUseAndOkWithoutAChangeKeepsIt) {
    Load(kSmallFile);
    const QFont before = view()->font();
    // The family actually drawn, which differs from the one asked for when "Courier New" is not
    // installed. The dialog works with installed families, so its current font is compared with
    // this one.
    const QString drawn = QFontInfo(before).family();
    RunFontDialog([&](QFontDialog& fonts) {
        EXPECT_EQ(fonts.currentFont().family(), drawn);
        EXPECT_EQ(fonts.currentFont().pointSize(), 12);
        fonts.accept();
    });
    // The whole font is compared, so an OK without a change must keep the requested family name
    // and not put the drawn substitute in its place.
    EXPECT_EQ(view()->font(), before);
    EXPECT_EQ(g_viewFont, before);
    EXPECT_TRUE(QFontInfo(view()->font()).fixedPitch());
    // The card and the field layout stay in the fixed-pitch font after the next load.
    Load(RealDataPath("nlr/TEST2.ISO"));
    EXPECT_EQ(view()->font(), before);
}

// Unlike an OK without a change, a new size takes the font from the dialog, so the view then names
// the drawn family instead of the requested one.
TEST_F(WindowFont, ASizePickedInTheDialogIsTakenInTheSameFamily) {
    const QString drawn = QFontInfo(view()->font()).family();
    RunFontDialog([&](QFontDialog& fonts) {
        QFont larger = fonts.currentFont();
        larger.setPointSize(16);
        fonts.setCurrentFont(larger);
        fonts.accept();
    });
    EXPECT_EQ(view()->font().family(), drawn);
    EXPECT_EQ(view()->font().pointSize(), 16);
    EXPECT_TRUE(QFontInfo(view()->font()).fixedPitch());
}

// The dialog offered proportional fonts, which break every card's columns, and its
// sample, squeezed to no height, showed nothing.
TEST_F(WindowFont, TheDialogOffersFixedPitchFontsWithACyrillicSample) {
    const QString drawn = QFontInfo(view()->font()).family();
    RunFontDialog([&](QFontDialog& fonts) {
        QStringList families;
        // The dialog has several lists, for families, styles and sizes. They are told apart by
        // content: the one that holds the family in use is the list of families.
        for (QListView* list : fonts.findChildren<QListView*>()) {
            QStringList entries;
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                entries << list->model()->index(row, 0).data().toString();
            }
            if (entries.contains(drawn)) {
                families = entries;
            }
        }
        ASSERT_FALSE(families.isEmpty()) << "no list of families holds " << drawn.toStdString();
        for (const QString& family : families) {
            EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
        }
        // Guards the loop above against passing for nothing: on a system with fixed-pitch fonts
        // only, an unfiltered list would satisfy it too. With 3 fixed and 5 proportional families
        // the sum is 5.
        int proportional = 0;
        for (const QString& family : QFontDatabase::families()) {
            proportional += QFontDatabase::isFixedPitch(family) ? 0 : 1;
        }
        EXPECT_GT(proportional, 0) << "the system has proportional fonts to leave out";

        // The name is one that Qt gives the edit inside its own dialog, so this lookup depends on
        // the Qt in use and on the dialog not being the platform's.
        auto* sample = fonts.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
        ASSERT_NE(sample, nullptr);
        // Run at two sizes. The height is measured against the sample's own font, so the demand
        // grows with it: an edit high enough at 12 points may be too low at 28.
        const auto expectShown = [sample](const char* when) {
            EXPECT_EQ(sample->text(), QStringLiteral("Каталожная карточка")) << when;
            EXPECT_TRUE(sample->isVisible()) << when;
            EXPECT_GE(sample->height(), QFontMetrics(sample->font()).height()) << when;
        };
        expectShown("opened");
        QFont larger = fonts.currentFont();
        larger.setPointSize(28);
        fonts.setCurrentFont(larger);
        // The layout answers the new font through events, so the height is right only after they
        // have run.
        QApplication::processEvents();
        EXPECT_EQ(sample->font().pointSize(), 28);
        expectShown("at 28 points");
        // Leaves without taking the 28 points, which the check for 12 after the dialog confirms.
        fonts.reject();
    });
    EXPECT_EQ(QFontInfo(view()->font()).family(), drawn);
    EXPECT_EQ(view()->font().pointSize(), 12);
}

using WindowHelp = WindowTest;

TEST_F(WindowHelp, HelpShowsTheWholeTextReadOnly) {
    RunModal(cmd::kHelp, [](QWidget* dialog) {
        auto* help = dynamic_cast<CHelpDlg*>(dialog);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Справка"));
        // No parent: the help is a top-level window of its own and not a child of the main window.
        EXPECT_EQ(help->parentWidget(), nullptr);
        QPlainTextEdit* edit = help->TextEdit();
        EXPECT_TRUE(edit->isReadOnly());
        QString text = edit->toPlainText();
        QString expected = framework::ToQString(GetHelpText());
        // The edit hands its text back with plain line feeds, so the CR LF pairs of the source
        // text are reduced before the comparison.
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(text, expected);
        // 54 line feeds make 55 lines. Together with the ending checked next, this fixes the text
        // itself, where the comparison above only fixes that the edit shows what GetHelpText
        // returns.
        EXPECT_EQ(text.count(QLatin1Char('\n')), 54);
        EXPECT_TRUE(text.endsWith(QStringLiteral(
            "должен быть создан предварительно в режиме пользовательского интерфейса.")));
        // With the cursor at 0 the text opens at its top.
        EXPECT_EQ(edit->textCursor().position(), 0);
        // The text wraps at the edge of the edit: none of it is cut.
        EXPECT_TRUE(SeeLayout(edit).fits);
        // frameGeometry() includes the title bar and borders, so the window must fit the screen
        // together with them.
        EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));
        // Ends the modal run, so that RunModal can return.
        dialog->close();
    });
}

TEST_F(WindowHelp, AboutComesFromTheToolbar) {
    RunModal(cmd::kAppAbout, [](QWidget* dialog) {
        EXPECT_NE(dynamic_cast<CAboutDlg*>(dialog), nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About VORLANE"));
        bool version = false;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // The flag stays true once a label matches, so the order of the labels and the other
            // texts do not matter.
            version = version || label->text() == QStringLiteral("Version 1.6");
        }
        EXPECT_TRUE(version);
        dialog->findChild<QPushButton*>()->click();
    });
}

using WindowClose = WindowTest;

TEST_F(WindowClose, RemovesTheWorkFilesAndTheWorkFolder) {
    Load(kSmallFile);
    ASSERT_NE(g_loadedFile, nullptr);
    // Both paths are copied before the close, because g_loadedFile is null after it. The load's
    // own folder lies inside the work folder, hence the parent.
    const std::filesystem::path loadFolder = g_loadedFile->folder;
    const std::filesystem::path workFolder = loadFolder.parent_path();
    // Without this the checks after the close would also pass for a folder that was never made.
    ASSERT_TRUE(std::filesystem::exists(loadFolder));
    EXPECT_TRUE(frame()->close());
    EXPECT_EQ(g_loadedFile, nullptr);
    EXPECT_FALSE(std::filesystem::exists(loadFolder));
    EXPECT_FALSE(std::filesystem::exists(workFolder));
}

// The clean-up at close has to cope with a null g_loadedFile.
TEST_F(WindowClose, BeforeAnyLoadClosesCleanly) {
    EXPECT_TRUE(frame()->close());
    EXPECT_EQ(g_loadedFile, nullptr);
}

}  // namespace
}  // namespace vorlane::testing

namespace vorlane::testing {
namespace {

// The UTF-16 text of a file written by an export, without its byte-order mark.
QString SavedText(const std::filesystem::path& path) {
    const std::string bytes = ReadFileBytes(path.string());
    // FF FE is the byte-order mark of little-endian UTF-16. Without it the failure is recorded and
    // an empty text returned, so the caller's comparison fails too instead of reading the bytes
    // wrongly.
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") {
        ADD_FAILURE() << path << " has no byte-order mark";
        return {};
    }
    // Skips the two bytes of the mark and counts in 16-bit units: 10 bytes give (10 - 2) / 2 = 4.
    // The cast takes the bytes in the machine's own order, which must be little-endian here.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                              static_cast<qsizetype>((bytes.size() - 2) / 2));
}

// Builds its own application instead of using WindowTest, because the file name has to be given to
// the constructor before InitInstance opens it.
TEST(WindowStart, AFileOfTheCommandLineCountsAsLoadedForEveryCommand) {
    // Declared before the application, so it is in place for messages raised during the start and
    // is destroyed after the application.
    WindowPrompts prompts;
    CQuilletApp app(QString::fromStdString(RealDataPath("nlr/TEST1.ISO")));
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("TEST1.ISO - quillet"));
    EXPECT_EQ(g_barRecordCount->Edit(ctrl::kRecordNumber)->text(), QStringLiteral("81"));
    EXPECT_EQ(g_barCurrentRecord->Edit(ctrl::kRecordNumber)->text(), QStringLiteral("1"));
    // As after a start without a file and "Загрузить".
    EXPECT_EQ(g_initialUpdateCount, 3);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vorlane-window-start-" + std::to_string(QCoreApplication::applicationPid()));
    // Exports go into a folder of this process, removed at the end of the test.
    std::filesystem::create_directories(folder);
    const std::filesystem::path shown = folder / "shown.txt";
    prompts.savePath = QString::fromStdString(shown.string());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::kFileSaveAs));
    auto* view = dynamic_cast<CQuilletView*>(frame->ActiveView());
    ASSERT_NE(view, nullptr);
    const QString firstLine = view->toPlainText().section(QLatin1Char('\n'), 0, 0);
    // An empty first line would reduce the next check to a file that starts with a line break. The
    // export ends its lines with CR LF where the view has a line feed, hence the pair added there.
    ASSERT_FALSE(firstLine.isEmpty());
    EXPECT_TRUE(SavedText(shown).startsWith(firstLine + QStringLiteral("\r\n")));

    // The passes over all records and the print menu see the file too.
    const std::filesystem::path faulty = folder / "faulty.txt";
    // Each save takes the path that is set when its command runs, so the path changes before the
    // next command.
    prompts.savePath = QString::fromStdString(faulty.string());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::kFileSaveErrorRecordNumbers));
    EXPECT_TRUE(SavedText(faulty).contains(QStringLiteral("Всего записей - 81")));
    emit frame->PrintMenu()->aboutToShow();
    QApplication::processEvents();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();

    // No fixture cleans up here: the window goes first, then the loaded file, then the folder with
    // the exports.
    app.DestroyMainWindow();
    CloseLoadedFile();
    std::filesystem::remove_all(folder);
}

TEST(WindowStart, AFileThatCannotBeOpenedLeavesAnEmptyWindow) {
    WindowPrompts prompts;
    CQuilletApp app(QStringLiteral("/nonexistent/records.iso"));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(app.MainWindow()->isVisible());
    EXPECT_EQ(g_fileLoaded, 0);
    // One less than after a successful load, since no record is displayed from a file.
    EXPECT_EQ(g_initialUpdateCount, 2);
    app.DestroyMainWindow();
}

using WindowMenuBar = WindowTest;

TEST_F(WindowMenuBar, ThePlainItemsShowTheirTextsAndSendTheirCommands) {
    QStringList texts;
    for (QAction* entry : frame()->menuBar()->actions()) {
        // Entries with a submenu are the popups; what is left are the commands placed directly on
        // the bar. Their order on the bar is part of the comparison below.
        if (entry->menu() == nullptr && !entry->isSeparator()) {
            texts << entry->text();
            EXPECT_TRUE(entry->icon().isNull()) << entry->text().toStdString();
        }
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Пред."), QStringLiteral("След."),
                                  QStringLiteral("Перейти"), QStringLiteral("Шрифт")}));
    // The popups show no toolbar images either.
    EXPECT_FALSE(frame()->CommandAction(cmd::kFileOpen)->isIconVisibleInMenu());
    // "След." on the menu bar steps like the toolbar's arrow.
    Load(kSmallFile);
    // The entry is found by its text and triggered as a click would do it. Were the text missing,
    // nothing would step and the current record would stay 1.
    for (QAction* entry : frame()->menuBar()->actions()) {
        if (entry->text() == QStringLiteral("След.")) {
            entry->trigger();
        }
    }
    EXPECT_EQ(Current(), QStringLiteral("2"));
    frame()->ExecuteCommand(cmd::kPrevRecord);
    EXPECT_EQ(Current(), QStringLiteral("1"));
}

}  // namespace
}  // namespace vorlane::testing

namespace vorlane::testing {
namespace {

using WindowCloseDuringLoad = WindowTest;

TEST_F(WindowCloseDuringLoad, WaitsForTheLoadToEnd) {
    QProgressBar* progress = g_barProgress->Progress(ctrl::kProgress);
    bool refused = false;
    bool asked = false;
    QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
        // Asks once, at the first step above 0, which is in the middle of the load because the
        // signal is handled inside it. The flag is set before close(), so a further change of the
        // bar during that call does not ask again.
        if (!asked && value > 0) {
            asked = true;
            // close() returns false when the window does not accept it. The request is kept,
            // though: the window closes later without being asked again.
            refused = !frame()->close();
        }
    });
    Load(kSmallFile);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(refused);
    // The refused close must leave the load whole: all 81 records counted and the work folder
    // still in place.
    ASSERT_NE(g_loadedFile, nullptr);
    const std::filesystem::path loadFolder = g_loadedFile->folder;
    EXPECT_EQ(Count(), QStringLiteral("81"));
    EXPECT_TRUE(std::filesystem::exists(loadFolder));
    // Then the window closes as asked, and takes its work files with it.
    QApplication::processEvents();
    EXPECT_FALSE(frame()->isVisible());
    EXPECT_EQ(g_loadedFile, nullptr);
    EXPECT_FALSE(std::filesystem::exists(loadFolder));
}

}  // namespace
}  // namespace vorlane::testing
