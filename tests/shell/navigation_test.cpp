/*
 * Checks how RecordViewSession moves through a loaded file and what it shows in the view, the
 * status bars and the link selectors. Most tests hand the session a fake renderer: a command makes
 * the session call it, it fills the global link lists and the error flag from a table, and the
 * session turns those into bars and a go-to target. The session also reads and writes globals such
 * as g_currentRecordNumber and g_displayMode, so the file must be loaded first and OnFileLoaded
 * called before any other command. The last fixture repeats the main paths on a real file with the
 * program's own renderer.
 */
#include "shell/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "record/field_layout.h"
#include "record/input_session.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "shell/load.h"
#include "shell/shell_test_support.h"
#include "shell/text_exports.h"

namespace vorlane {
namespace {

using testing::BookRecord;
using testing::FixtureEncoding;
using testing::U8;

// What the stand-in renderer leaves for a record.
struct FakeRecord {
    // The three lists stand in the order in which a display command looks through them, which
    // decides the target when several have entries.
    std::vector<int> multiVolume;
    std::vector<int> analytic;
    std::vector<int> other;
    bool hasErrors = false;
};

// A file of 15 records whose rendering and link lists the test decides: the session
// is the window's, only the renderer stands in for the real one.
class NavigationTest : public testing::LoadedFileTest {
  protected:
    static constexpr int kRecords = 15;

    void SetUp() override {
        // The base fixture has to be set up before LoadRecords puts the 15 generated records, id1
        // to id15, in force.
        LoadedFileTest::SetUp();
        std::vector<std::string> records;
        for (int k = 1; k <= kRecords; ++k) {
            records.push_back(BookRecord(FromAscii("id" + std::to_string(k)), u"Заглавие")
                                  .BuildBytes(FixtureEncoding::kCp1251));
        }
        LoadRecords(records);
    }

    // Names both the record and the mode, so comparing the view with it proves that the right
    // record was rendered in the right mode. The fake renderer and the expectations share this one
    // function.
    Text Rendering(int k, DisplayMode mode) {
        return FromAscii("record " + std::to_string(k) + " mode " +
                         std::to_string(static_cast<int>(mode)));
    }

    // The returned function captures this and updates renders_, so a session that holds it must
    // not outlive the fixture; the tests keep their sessions local.
    ShowRenderer Renderer() {
        return [this](Text& out, sys::InputFile& file, DisplayMode mode, int k) {
            // Lets a test tell a command that was ignored from one that rendered the same record
            // again, which the view text alone would not show.
            ++renders_;
            // The show step puts the file at the record's entry and the length beside it.
            const RecordOffsetEntry entry = g_loadedFile->index->OffsetOf(k);
            EXPECT_EQ(file.Tell(), entry.offset);
            EXPECT_EQ(g_recordLength, entry.length);
            // The lists of the previous record must be cleared before each rendering. Otherwise a
            // renderer that only appends would carry old links over to the next record.
            EXPECT_TRUE(g_multiVolumeLinks.empty() && g_analyticLinks.empty() &&
                        g_otherLinks.empty());
            // A record the test did not describe gets a default entry from operator[]: no links
            // and no errors.
            const FakeRecord& fake = records_[k];
            g_multiVolumeLinks = fake.multiVolume;
            g_analyticLinks = fake.analytic;
            g_otherLinks = fake.other;
            g_recordHasErrors = fake.hasErrors ? 1 : 0;
            out = Rendering(k, mode);
        };
    }

    std::map<int, FakeRecord> records_;
    int renders_ = 0;
};

TEST_F(NavigationTest, ALoadEndsOnTheCardOfRecordOne) {
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    EXPECT_EQ(g_displayMode, DisplayMode::Card);
    EXPECT_EQ(g_cardViewShown, 1);
    EXPECT_EQ(g_currentRecordNumber, 1);
    EXPECT_EQ(U8(session.viewText()), U8(Rendering(1, DisplayMode::Card)));
    const RecordBars& bars = session.bars();
    EXPECT_EQ(U8(bars.currentRecord), "1");
    EXPECT_EQ(U8(bars.recordCount), "15");
    EXPECT_EQ(U8(bars.gotoNumber), "");
    EXPECT_EQ(session.gotoTarget(), 0);
    EXPECT_EQ(U8(bars.errorFlag), "");
    EXPECT_EQ(U8(bars.endOfFileWarning), "");
    EXPECT_EQ(U8(bars.settingsStatus), " Действуют исходные настройки");
    EXPECT_TRUE(bars.multiVolumeLinks.items.empty());
}

TEST_F(NavigationTest, MovesOffEitherEndChangeNothing) {
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    // Typing a number gives the bars something to lose, so the comparison below would notice if a
    // refused move reset the go-to edit.
    session.OnChangeGotoNumber(u"7");
    // A copy, so that it keeps the old state whatever the session changes later.
    const RecordBars before = session.bars();
    const int renders = renders_;
    session.OnPrevRecord();
    EXPECT_EQ(renders_, renders);
    EXPECT_EQ(session.bars(), before);
    EXPECT_EQ(g_currentRecordNumber, 1);

    // Fourteen steps lead from record 1 to record 15, the last.
    for (int k = 2; k <= kRecords; ++k) {
        session.OnNextRecord();
    }
    EXPECT_EQ(g_currentRecordNumber, kRecords);
    const RecordBars last = session.bars();
    const Text view = session.viewText();
    const int rendersAtLast = renders_;
    session.OnNextRecord();
    EXPECT_EQ(renders_, rendersAtLast);
    EXPECT_EQ(session.bars(), last);
    EXPECT_EQ(session.viewText(), view);
    EXPECT_EQ(g_currentRecordNumber, kRecords);
    // Going back gives 14 and not 15, so the refused step past the end was not counted anywhere.
    session.OnPrevRecord();
    EXPECT_EQ(U8(session.bars().currentRecord), "14");
}

TEST_F(NavigationTest, GoToWithoutATargetInTheFileDoesNothing) {
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    // Leaves record 1, so that a go-to wrongly falling back to the first record would be seen.
    session.OnNextRecord();
    // With 15 records the valid targets are 1 to 15. The cases cover no number, the values just
    // outside at 0 and 16, a negative one, and one too large for a 32-bit int.
    for (const char16_t* typed : {u"", u"0", u"-3", u"16", u"abc", u"99999999999"}) {
        SCOPED_TRACE(U8(typed));
        session.OnChangeGotoNumber(typed);
        // Taken after the typing, which itself changes the bars; only the go-to command has to
        // leave them alone.
        const RecordBars before = session.bars();
        const int renders = renders_;
        session.OnGotoRecord();
        EXPECT_EQ(renders_, renders);
        EXPECT_EQ(session.bars(), before);
        EXPECT_EQ(g_currentRecordNumber, 2);
        EXPECT_EQ(U8(session.viewText()), U8(Rendering(2, DisplayMode::Card)));
    }
}

TEST_F(NavigationTest, TheGoToEditReadsAsADecimalNumber) {
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    // Leading blanks and a sign are accepted and reading stops at the first other character, so
    // "9x" gives 9 while "x9" and the empty text give 0. A negative number is kept as read; it is
    // the go-to command that refuses it.
    const std::vector<std::pair<const char16_t*, int>> cases = {
        {u"12", 12}, {u"  12", 12}, {u"+12", 12}, {u"-4", -4}, {u"9x", 9}, {u"x9", 0}, {u"", 0}};
    for (const auto& [typed, target] : cases) {
        session.OnChangeGotoNumber(typed);
        EXPECT_EQ(session.gotoTarget(), target) << U8(typed);
    }
}

TEST_F(NavigationTest, AGoToFollowsTheFirstOtherLinkOfTheRecordItShows) {
    records_[12].other = {3, 5};
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    session.OnChangeGotoNumber(u"12");
    session.OnGotoRecord();
    EXPECT_EQ(g_currentRecordNumber, 12);
    EXPECT_EQ(U8(session.bars().currentRecord), "12");
    EXPECT_EQ(U8(session.viewText()), U8(Rendering(12, DisplayMode::Card)));
    EXPECT_EQ(session.bars().otherLinks.items, (std::vector<Text>{u"3", u"5"}));
    EXPECT_EQ(session.bars().otherLinks.selected, 0);
    // The first other link has replaced the typed 12 as the target, though the edit still holds
    // 12. Repeated go-to commands therefore run 12, 3, 12.
    EXPECT_EQ(session.gotoTarget(), 3);
    session.OnGotoRecord();
    EXPECT_EQ(g_currentRecordNumber, 3);
    // Record 3 has no other links: the target is the typed number again.
    EXPECT_EQ(session.gotoTarget(), 12);
    session.OnGotoRecord();
    EXPECT_EQ(g_currentRecordNumber, 12);
}

// After a go-to only the other links may take over the target. Record 12 has a multi-volume link
// to 4 and an analytic link to 6, yet the target stays at the typed 12.
TEST_F(NavigationTest, AGoToToARecordWithoutOtherLinksKeepsTheTypedTarget) {
    records_[12].multiVolume = {4};
    records_[12].analytic = {6};
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    session.OnChangeGotoNumber(u"12");
    session.OnGotoRecord();
    EXPECT_EQ(session.gotoTarget(), 12);
    session.OnGotoRecord();
    EXPECT_EQ(g_currentRecordNumber, 12);
}

// The lists are tried as multi-volume, analytic, other, and a later list with entries wins over an
// earlier one. With {4, 5}, {7, 8} and an empty third list the target is 7; with {4}, {7}, {9} it
// is 9. With three empty lists it stays 0, as nothing was typed.
TEST_F(NavigationTest, ADisplayCommandTargetsTheFirstNumberOfTheLastListThatHasAny) {
    struct Case {
        FakeRecord links;
        int target;
    };
    const std::vector<Case> cases = {
        {{{4, 5}, {7, 8}, {}}, 7}, {{{4, 5}, {}, {}}, 4}, {{{4}, {7}, {9}}, 9},
        {{{}, {}, {9}}, 9},        {{{}, {}, {}}, 0},
    };
    for (const Case& c : cases) {
        records_[1] = c.links;
        // A new session for each case, so that no target is left over from the one before.
        RecordViewSession session(Renderer());
        session.OnFileLoaded();
        EXPECT_EQ(session.gotoTarget(), c.target);
        // OnFileLoaded has already shown the card; a second display command must arrive at the
        // same target.
        session.OnShowErrors();
        EXPECT_EQ(session.gotoTarget(), c.target);
    }
}

// Selector positions count from 0. The target starts at 7, the pick of entry 1 makes it 8, the
// pick of a missing entry leaves it at 8, and entry 0 of the other selector makes it 2. Only the
// go-to command then moves to the picked record.
TEST_F(NavigationTest, APickInASelectorSetsTheTargetAndShowsNothing) {
    records_[1].analytic = {7, 8};
    records_[1].multiVolume = {2};
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    const int renders = renders_;
    session.OnSelchangeAnalyticLinks(1);
    EXPECT_EQ(renders_, renders);
    EXPECT_EQ(session.gotoTarget(), 8);
    EXPECT_EQ(session.bars().analyticLinks.selected, 1);
    EXPECT_EQ(g_currentRecordNumber, 1);
    session.OnSelchangeMultiVolumeLinks(5);  // no such entry
    EXPECT_EQ(session.gotoTarget(), 8);
    session.OnSelchangeMultiVolumeLinks(0);
    EXPECT_EQ(session.gotoTarget(), 2);
    session.OnSelchangeAnalyticLinks(1);
    session.OnGotoRecord();
    EXPECT_EQ(g_currentRecordNumber, 8);
    EXPECT_EQ(U8(session.viewText()), U8(Rendering(8, DisplayMode::Card)));
}

// A move writes the record number, and that write sets the target from the go-to edit again. Here
// the target goes from the link 9 back to the typed 5 once the next record is shown.
TEST_F(NavigationTest, TheProgramsOwnWriteOfTheRecordNumberReadsTheGoToEditAgain) {
    records_[1].multiVolume = {9};
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    session.OnChangeGotoNumber(u"5");
    session.OnShowCard();
    EXPECT_EQ(session.gotoTarget(), 9);  // display commands do not write the record number
    session.OnNextRecord();
    EXPECT_EQ(session.gotoTarget(), 5);
}

TEST_F(NavigationTest, ADisplayCommandKeepsTheRecordAndTheMovesKeepTheMode) {
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    session.OnNextRecord();
    session.OnShowRusmarcFields();
    EXPECT_EQ(g_currentRecordNumber, 2);
    EXPECT_EQ(U8(session.viewText()), U8(Rendering(2, DisplayMode::RusmarcFields)));
    session.OnNextRecord();
    EXPECT_EQ(U8(session.viewText()), U8(Rendering(3, DisplayMode::RusmarcFields)));
    session.OnShowMode3();
    // The view is not replaced by a mode of its own for good: the next display command sets the
    // mode again, as the error list below shows.
    EXPECT_EQ(g_displayMode, DisplayMode::Blank);
    session.OnShowErrors();
    EXPECT_EQ(U8(session.viewText()), U8(Rendering(3, DisplayMode::ErrorList)));

    // A new load returns to record 1 and its card, and Add needs a new Save As.
    g_outputFileOpen = 1;
    LoadShared("nlr/TEST2.ISO");
    session.OnFileLoaded();
    EXPECT_EQ(g_displayMode, DisplayMode::Card);
    EXPECT_EQ(g_currentRecordNumber, 1);
    EXPECT_EQ(U8(session.bars().recordCount), "1");
    EXPECT_EQ(g_outputFileOpen, 0);
}

TEST_F(NavigationTest, TheStatusBarsFollowTheRecordAndTheSettings) {
    records_[2].hasErrors = true;
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    EXPECT_EQ(U8(session.bars().errorFlag), "");
    session.OnNextRecord();
    EXPECT_EQ(U8(session.bars().errorFlag), "В записи есть ошибки!");
    // Only the globals change here; the bar takes up the new text with the next move.
    g_settingsState = SettingsState::FromFile;
    g_settingsFilePath = u"/home/user/my.frm";
    session.OnNextRecord();
    EXPECT_EQ(U8(session.bars().errorFlag), "");
    EXPECT_EQ(U8(session.bars().settingsStatus), " Действуют настройки из файла /home/user/my.frm");
    // A state of 7 gets the text for temporary user settings, and OnSettingsStateChanged refreshes
    // the bar without a move to another record.
    g_settingsState = static_cast<SettingsState>(7);
    session.OnSettingsStateChanged();
    EXPECT_EQ(U8(session.bars().settingsStatus), " Действуют временные настройки пользователя");
}

// The first entry below 1 ends a list, whatever follows it: {7, -1, 8} shows only 7, and {0, 3}
// shows nothing. The second list then counts as empty with selection -1, so the target comes from
// the analytic links although the other links are tried later.
TEST_F(NavigationTest, ALinkListEndsAtItsFirstEntryThatIsNoRecordNumber) {
    records_[1].analytic = {7, -1, 8};
    records_[1].other = {0, 3};
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    EXPECT_EQ(session.bars().analyticLinks.items, (std::vector<Text>{u"7"}));
    EXPECT_TRUE(session.bars().otherLinks.items.empty());
    EXPECT_EQ(session.bars().otherLinks.selected, -1);
    EXPECT_EQ(session.gotoTarget(), 7);
}

TEST_F(NavigationTest, AFileWithoutRecordsShowsAnEmptyViewAndSaysSo) {
    LoadBytes("");
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    EXPECT_EQ(renders_, 0);
    EXPECT_EQ(U8(session.viewText()), "");
    EXPECT_EQ(U8(session.bars().currentRecord), "0");
    EXPECT_EQ(U8(session.bars().recordCount), "0");
    // No byte 0x1A in the file: the no-record message of the load says what there is.
    EXPECT_EQ(U8(session.bars().endOfFileWarning), "");
    EXPECT_TRUE(g_currentRecord.empty());
    // Even 1 is out of range when the count is 0, so neither this go-to nor the commands after it
    // reach the renderer.
    session.OnChangeGotoNumber(u"1");
    session.OnGotoRecord();
    session.OnNextRecord();
    session.OnPrevRecord();
    session.OnShowErrors();
    EXPECT_EQ(renders_, 0);
    EXPECT_EQ(U8(session.viewText()), "");
    EXPECT_EQ(U8(session.bars().currentRecord), "0");
}

TEST_F(NavigationTest, WithNoFileLoadedTheCommandsDoNothing) {
    // The fixture has loaded a file already, so it must be closed before the session is made.
    CloseLoadedFile();
    RecordViewSession session(Renderer());
    session.OnFileLoaded();
    session.OnShowCard();
    session.OnNextRecord();
    EXPECT_EQ(renders_, 0);
    EXPECT_EQ(g_cardViewShown, 0);
    // Empty and not "0": without a file the bars are never filled in, whereas a loaded file
    // without records does show a zero.
    EXPECT_EQ(U8(session.bars().recordCount), "");
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

// The session as the window uses it, on a real file: the records are read, checked
// and rendered by the program's own renderer.
class RealFileNavigationTest : public testing::LoadedFileTest {
  protected:
    // The session is a member and exists before SetUp runs, so it becomes usable only once the
    // file is loaded and OnFileLoaded has been called.
    void SetUp() override {
        LoadedFileTest::SetUp();
        LoadShared("nlr/TEST1.ISO");
        session_.OnFileLoaded();
    }
    // Typing the number first replaces any target taken from a link. The ASSERT only leaves this
    // helper, so after a failure the calling test still runs on.
    void GoTo(int k) {
        session_.OnChangeGotoNumber(FromAscii(std::to_string(k)));
        session_.OnGotoRecord();
        ASSERT_EQ(g_currentRecordNumber, k);
    }
    RecordViewSession session_;
};

TEST_F(RealFileNavigationTest, ShowsTheCardOfRecordOneAndStepsThroughTheFile) {
    EXPECT_EQ(U8(session_.bars().currentRecord), "1");
    EXPECT_EQ(U8(session_.bars().recordCount), "81");
    EXPECT_EQ(U8(session_.bars().endOfFileWarning), "");
    // A copy of the record's text, needed to compare after the step forward and back has replaced
    // the global.
    const Text first = g_currentRecord;
    EXPECT_EQ(U8(FieldText(u"001", first)), "RU\\NLR\\bibl\\3415");
    session_.OnNextRecord();
    EXPECT_EQ(U8(session_.bars().currentRecord), "2");
    EXPECT_NE(g_currentRecord, first);
    session_.OnPrevRecord();
    EXPECT_EQ(g_currentRecord, first);
    GoTo(6);  // a record by itself: its card
    EXPECT_NE(session_.viewText().find(u"Светильник   Сибири"), Text::npos)
        << U8(session_.viewText());
}

TEST_F(RealFileNavigationTest, TheDisplayModesRenderTheSameRecord) {
    GoTo(5);
    session_.OnShowRusmarcFields();
    // The expected text is computed from the record now in force, so the check covers the
    // session's choice of record, mode and encoding and not the layout itself.
    EXPECT_EQ(U8(session_.viewText()), U8(FormatFieldLayout(g_currentRecord, g_inputEncoding)));
    session_.OnShowMode3();  // a sound record: nothing
    EXPECT_EQ(U8(session_.viewText()), "");
    session_.OnShowErrors();
    // The flag and the error list must agree: both empty or both filled, whichever holds for this
    // record.
    EXPECT_EQ(session_.bars().errorFlag.empty(), session_.viewText().empty());
    EXPECT_EQ(g_currentRecordNumber, 5);
}

TEST_F(RealFileNavigationTest, TheCardOfAVolumeLeadsToItsSetAndTheSetBack) {
    // Record 1 is a volume of the set that record 2 describes.
    session_.OnShowCard();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(session_.bars().multiVolumeLinks.numbers.empty());
    EXPECT_EQ(session_.bars().multiVolumeLinks.numbers.front(), 2);
    EXPECT_EQ(session_.gotoTarget(), 2);
    session_.OnGotoRecord();
    EXPECT_EQ(g_currentRecordNumber, 2);
    EXPECT_EQ(U8(session_.bars().currentRecord), "2");
    // A display command shows record 2 again in another mode, and the volume links must still be
    // filled in.
    session_.OnShowErrors();
    const std::vector<int>& volumes = session_.bars().multiVolumeLinks.numbers;
    // The set must list its volumes at both ends of the file, record 1 and record 81, the last.
    EXPECT_NE(std::find(volumes.begin(), volumes.end(), 1), volumes.end());
    EXPECT_NE(std::find(volumes.begin(), volumes.end(), 81), volumes.end());
}

}  // namespace
}  // namespace vorlane
