// The record commands of the window as the cataloguer uses them on a real file: record 1
// as a card after the load, next, previous and go to, a link picked in a selector, the
// renderings, and the exports with Add enabled only after a Save As.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextCursor>

#include "record/input_session.h"
#include "record/link_index.h"
#include "shell/navigation.h"
#include "window_fixture.h"

namespace vorlane::testing {
namespace {

// 81 records; record 2 is a set whose volumes stand before and after it.
const std::string kSetsFile = RealDataPath("nlr/TEST1.ISO");
constexpr int kSetRecord = 2;

QString Shown(TextView text) {
    QString shown = framework::ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

class RecordCommands : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Load(kSetsFile);
    }

    // What the user sees in the view.
    QString ViewText() const { return view()->toPlainText(); }

    // The rendering of a record in a mode, made apart from the window.
    static QString Rendering(int recordNumber, DisplayMode mode) {
        const RecordOffsetEntry entry = g_loadedFile->index->OffsetOf(recordNumber);
        const std::int64_t position = g_inputFile.Tell();
        g_inputFile.Seek(entry.offset);
        g_recordLength = entry.length;
        Text out;
        RenderShownRecord(out, g_inputFile, mode, recordNumber);
        g_inputFile.Seek(position);
        return Shown(out);
    }

    // As the user types into the go-to edit.
    static void TypeGotoNumber(const QString& text) {
        QLineEdit* edit = g_barGotoNumber->Edit(ctrl::kRecordNumber);
        edit->clear();
        edit->insert(text);
    }

    bool Run(CommandId id) { return frame()->ExecuteCommand(id); }

    static QComboBox* Combo(framework::DialogBar* bar, int id) { return bar->Combo(id); }
};

TEST_F(RecordCommands, TheLoadShowsRecordOneAsACard) {
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(Count(), QStringLiteral("81"));
    EXPECT_EQ(ViewText(), Rendering(1, DisplayMode::Card));
    EXPECT_TRUE(Enabled(cmd::kFileSaveAs));

    Load(RealDataPath("nlr/TEST2.ISO"));
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(Count(), QStringLiteral("1"));
    const QString card = Rendering(1, DisplayMode::Card);
    EXPECT_TRUE(card.contains(QStringLiteral("Светильник")));
    EXPECT_EQ(ViewText(), card);
}

TEST_F(RecordCommands, TheCardOfASetOffersItsVolumes) {
    TypeGotoNumber(QString::number(kSetRecord));
    ASSERT_TRUE(Run(cmd::kGotoRecord));
    ASSERT_TRUE(Run(cmd::kShowCard));
    EXPECT_TRUE(ViewText().contains(QStringLiteral("Задачи и этюды")));
    EXPECT_EQ(ViewText(), Rendering(kSetRecord, DisplayMode::Card));
    // The card leaves the first volume as the target.
    QComboBox* volumes = Combo(g_barMultiVolumeLinks, ctrl::kMultiVolumeLinks);
    ASSERT_GT(volumes->count(), 1);
    EXPECT_EQ(volumes->currentIndex(), 0);
    EXPECT_EQ(view()->GotoTarget(), volumes->itemText(0).toInt());
}

TEST_F(RecordCommands, NextAndPreviousStepAndStopAtTheEnds) {
    const QString first = ViewText();
    ASSERT_TRUE(Run(cmd::kPrevRecord));
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(ViewText(), first);

    ASSERT_TRUE(Run(cmd::kNextRecord));
    EXPECT_EQ(Current(), QStringLiteral("2"));
    EXPECT_EQ(ViewText(), Rendering(2, DisplayMode::Card));
    ASSERT_TRUE(Run(cmd::kPrevRecord));
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(ViewText(), first);

    TypeGotoNumber(QStringLiteral("81"));
    ASSERT_TRUE(Run(cmd::kGotoRecord));
    ASSERT_EQ(Current(), QStringLiteral("81"));
    const QString last = ViewText();
    ASSERT_TRUE(Run(cmd::kNextRecord));
    EXPECT_EQ(Current(), QStringLiteral("81"));
    EXPECT_EQ(ViewText(), last);
}

TEST_F(RecordCommands, GoToShowsTheTypedNumberWithinTheFileOnly) {
    TypeGotoNumber(QStringLiteral("12"));
    EXPECT_EQ(view()->GotoTarget(), 12);
    ASSERT_TRUE(Run(cmd::kGotoRecord));
    EXPECT_EQ(Current(), QStringLiteral("12"));
    EXPECT_EQ(ViewText(), Rendering(12, DisplayMode::Card));
    const QString twelve = ViewText();
    for (const QString& typed : {QStringLiteral(""), QStringLiteral("0"), QStringLiteral("-3"),
                                 QStringLiteral("82"), QStringLiteral("abc")}) {
        TypeGotoNumber(typed);
        ASSERT_TRUE(Run(cmd::kGotoRecord));
        EXPECT_EQ(Current(), QStringLiteral("12")) << typed.toStdString();
        EXPECT_EQ(ViewText(), twelve);
    }
    // Blanks and a sign before the digits, and what follows them, as the rule reads.
    TypeGotoNumber(QStringLiteral("  +7 и далее"));
    EXPECT_EQ(view()->GotoTarget(), 7);
}

TEST_F(RecordCommands, ALinkPickedInASelectorIsReachedWithGoTo) {
    TypeGotoNumber(QString::number(kSetRecord));
    ASSERT_TRUE(Run(cmd::kGotoRecord));
    QComboBox* volumes = Combo(g_barMultiVolumeLinks, ctrl::kMultiVolumeLinks);
    ASSERT_GT(volumes->count(), 2);
    const int picked = volumes->itemText(2).toInt();
    ASSERT_NE(picked, kSetRecord);
    ASSERT_NE(picked, volumes->itemText(0).toInt());
    // The user picks the third entry: the target moves, nothing is shown yet.
    volumes->setCurrentIndex(2);
    emit volumes->activated(2);
    EXPECT_EQ(view()->GotoTarget(), picked);
    EXPECT_EQ(Current(), QString::number(kSetRecord));
    ASSERT_TRUE(Run(cmd::kGotoRecord));
    EXPECT_EQ(Current(), QString::number(picked));
    EXPECT_EQ(ViewText(), Rendering(picked, DisplayMode::Card));
    // The volume names its set, and the program's own filling of the selector moved
    // nothing: the target is the go-to edit's number again.
    EXPECT_EQ(Combo(g_barMultiVolumeLinks, ctrl::kMultiVolumeLinks)->itemText(0),
              QString::number(kSetRecord));
    EXPECT_EQ(view()->GotoTarget(), kSetRecord);
}

TEST_F(RecordCommands, TheRenderingsKeepTheRecordAndTheMovesKeepTheRendering) {
    ASSERT_TRUE(Run(cmd::kShowRusmarcFields));
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(ViewText(), Rendering(1, DisplayMode::RusmarcFields));
    EXPECT_NE(ViewText(), Rendering(1, DisplayMode::Card));
    ASSERT_TRUE(Run(cmd::kNextRecord));
    EXPECT_EQ(ViewText(), Rendering(2, DisplayMode::RusmarcFields));
    ASSERT_TRUE(Run(cmd::kShowErrors));
    EXPECT_EQ(ViewText(), Rendering(2, DisplayMode::ErrorList));
    // The item without text shows nothing for a sound record.
    ASSERT_TRUE(Run(cmd::kShowMode3));
    EXPECT_TRUE(ViewText().isEmpty());
    // A new load comes back to the card of record 1.
    Load(RealDataPath("nlr-reordered/test1.iso"));
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(ViewText(), Rendering(1, DisplayMode::Card));
}

TEST_F(RecordCommands, TypingIntoTheViewChangesNothingShown) {
    ASSERT_TRUE(Run(cmd::kNextRecord));
    const QString card = Rendering(2, DisplayMode::Card);
    ASSERT_EQ(ViewText(), card);
    view()->setFocus();
    view()->moveCursor(QTextCursor::End);
    for (const auto& [key, text] :
         {std::pair{Qt::Key_A, QStringLiteral("a")},
          std::pair{Qt::Key_Return, QStringLiteral("\r")}, std::pair{Qt::Key_Backspace, QString()},
          std::pair{Qt::Key_Delete, QString()}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view(), &press);
    }
    EXPECT_EQ(ViewText(), card);
    // Nor can the text be cut or pasted; it can be copied.
    view()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("вставка"));
    EXPECT_FALSE(Run(cmd::kEditCut));
    EXPECT_FALSE(Run(cmd::kEditPaste));
    EXPECT_TRUE(Run(cmd::kEditCopy));
    EXPECT_EQ(ViewText(), card);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), card);
}

class Exports : public RecordCommands {
  protected:
    void SetUp() override {
        RecordCommands::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorlane-window-exports-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        RecordCommands::TearDown();
    }

    // The next save dialog answers with this file of the test's folder.
    std::filesystem::path Answer(const std::string& name) {
        const std::filesystem::path path = folder_ / name;
        prompts_.savePath = QString::fromStdString(path.string());
        return path;
    }

    static std::string Bytes(const std::filesystem::path& path) {
        return ReadFileBytes(path.string());
    }

    std::filesystem::path folder_;
};

TEST_F(Exports, AddStaysDisabledUntilASaveAs) {
    EXPECT_TRUE(Enabled(cmd::kFileSaveAs));
    EXPECT_FALSE(Enabled(cmd::kFileAdd));
    // Cancel in the dialog saves nothing and opens nothing for Add.
    prompts_.savePath.clear();
    ASSERT_TRUE(Run(cmd::kFileSaveAs));
    EXPECT_FALSE(Enabled(cmd::kFileAdd));

    const std::filesystem::path file = Answer("shown.txt");
    ASSERT_TRUE(Run(cmd::kFileSaveAs));
    EXPECT_EQ(prompts_.lastFilter, QStringLiteral("TXT-файлы (*.txt)"));
    const std::string saved = Bytes(file);
    ASSERT_GT(saved.size(), 2u);
    EXPECT_EQ(saved.substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(Enabled(cmd::kFileAdd));

    ASSERT_TRUE(Run(cmd::kNextRecord));
    ASSERT_TRUE(Run(cmd::kFileAdd));
    const std::string added = Bytes(file);
    EXPECT_GT(added.size(), saved.size());
    EXPECT_EQ(added.substr(0, saved.size()), saved);

    // Every load asks for a new Save As.
    Load(RealDataPath("nlr/TEST2.ISO"));
    EXPECT_FALSE(Enabled(cmd::kFileAdd));
    EXPECT_TRUE(Enabled(cmd::kFileSaveAs));
    EXPECT_TRUE(prompts_.messages.isEmpty());
}

TEST_F(Exports, TheListsOfAllRecordsAdvanceTheProgressBar) {
    QProgressBar* progress = g_barProgress->Progress(ctrl::kProgress);
    int highest = 0;
    QObject::connect(progress, &QProgressBar::valueChanged,
                     [&](int value) { highest = std::max(highest, value); });
    const std::filesystem::path all = Answer("all.txt");
    ASSERT_TRUE(Run(cmd::kFileSaveAsList));
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(progress->value(), 0);
    const std::filesystem::path one = Answer("one.txt");
    ASSERT_TRUE(Run(cmd::kFileSaveAs));
    EXPECT_GT(Bytes(all).size(), 10 * Bytes(one).size());
    // The record shown is still the one on screen.
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(ViewText(), Rendering(1, DisplayMode::Card));

    const std::filesystem::path faulty = Answer("faulty.txt");
    ASSERT_TRUE(Run(cmd::kFileSaveErrorRecordNumbers));
    const std::string list = Bytes(faulty);
    ASSERT_GT(list.size(), 2u);
    const std::u16string text(reinterpret_cast<const char16_t*>(list.data() + 2),
                              (list.size() - 2) / 2);
    EXPECT_EQ(text.rfind(u"Вид проверки: ", 0), 0u);
}

TEST_F(Exports, ClicksDuringAPassAreDroppedNotReplayedAfterIt) {
    QWidget* next = ToolButton(cmd::kNextRecord);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isEnabled());
    // Outside a pass a click steps on.
    PostClick(next);
    QApplication::processEvents();
    ASSERT_EQ(Current(), QStringLiteral("2"));
    ASSERT_TRUE(Run(cmd::kPrevRecord));

    QProgressBar* progress = g_barProgress->Progress(ctrl::kProgress);
    int posted = 0;
    QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
        if (value > 0 && posted < 3) {
            PostClick(next);
            ++posted;
        }
    });
    Answer("all.txt");
    ASSERT_TRUE(Run(cmd::kFileSaveAsList));
    QApplication::processEvents();
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_EQ(ViewText(), Rendering(1, DisplayMode::Card));
    // Once the pass is over the window takes clicks again.
    PostClick(next);
    QApplication::processEvents();
    EXPECT_EQ(Current(), QStringLiteral("2"));
}

TEST_F(Exports, AFileThatCannotBeWrittenIsReported) {
    prompts_.savePath = QString::fromStdString((folder_ / "no-such-folder" / "x.txt").string());
    ASSERT_TRUE(Run(cmd::kFileSaveAs));
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_FALSE(Enabled(cmd::kFileAdd));
}

}  // namespace
}  // namespace vorlane::testing
