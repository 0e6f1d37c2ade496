/*
 * Checks the global settings: their start-up values, their copying as one object, the status text
 * for each state, and the choice of encoding. The tests write the globals directly and rely on the
 * fixture to bring back the start-up state before and after each one. Expected values are mostly
 * written out as literals, so a changed default shows up here. Where a function must leave a
 * setting alone, the test first gives that setting a value other than its start-up one.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "cardtext/tracing.h"
#include "checks/check_report.h"
#include "record/shown_record.h"
#include "settings/settings_fixture.h"

namespace vorlane {
namespace {

using testing::SettingsTest;

TEST_F(SettingsTest, StartUpSwitchesAndOptions) {
    for (int k = 0; k < kCheckKindCount; ++k) {
        EXPECT_EQ(g_checkKinds[k], 1) << k;
    }
    EXPECT_EQ(g_recordScope, 0);
    for (int b = 0; b < kBlockSwitchCount; ++b) {
        EXPECT_EQ(g_blockSwitches[b], 1) << b;
    }
    EXPECT_EQ(g_protocolLayout, 1);
    // Copied into a vector so that one comparison covers both the values and their number: seven
    // options, with only index 3 on.
    const std::vector<std::int32_t> options(g_listOptions.begin(), g_listOptions.end());
    EXPECT_EQ(options, (std::vector<std::int32_t>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Win1251);
    EXPECT_FALSE(g_displayEncodingChosen);
    EXPECT_EQ(g_analyticDisplayMode, AnalyticDisplayMode::WithCommonTitle);
}

// Each setting changed through the name the program gives it: a copy of the settings
// in force taken before is then unequal to them, and copying it back gives every setting
// back, so that nothing a dialog, a settings file or a test changes is left out of the
// copy.
TEST_F(SettingsTest, OneCopyOfTheSettingsSavesAndGivesBackEveryMember) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The profile arrays are indexed by entry and not by tag, so tag 200 has to be translated
    // first.
    const int entry = ProfileEntryOfTag(200);
    // Every change must differ from the start-up value, or the inequality check below fails for
    // it. For example, tag 999 starts at 0 and is set to 1, while the protocol layout starts at 1
    // and is set to 0.
    const std::vector<Change> changes = {
        {"g_checkKinds", [] { g_checkKinds[CheckKind::FieldContents] = 0; }},
        {"g_recordScope", [] { g_recordScope = kScopeFullRecordsOnly; }},
        {"g_blockSwitches", [] { g_blockSwitches[10] = 0; }},
        {"g_tagSwitches", [] { g_tagSwitches[999] = 1; }},
        {"g_ind1Values", [entry] { g_ind1Values[entry] = u"9"; }},
        {"g_ind2Values", [entry] { g_ind2Values[entry] = u"9"; }},
        {"g_allowedSubfields", [entry] { g_allowedSubfields[entry] += u'x'; }},
        {"g_mandatorySubfields", [entry] { g_mandatorySubfields[entry] += u'x'; }},
        {"g_nonRepeatableSubfields", [entry] { g_nonRepeatableSubfields[entry] += u'x'; }},
        {"g_mandatoryFields", [] { g_mandatoryFields += u"999"; }},
        {"g_nonRepeatableFields", [] { g_nonRepeatableFields.clear(); }},
        {"g_protocolLayout", [] { g_protocolLayout = 0; }},
        {"g_listOptions (saved)", [] { g_listOptions[ListOption::SequenceNumber] = 1; }},
        {"g_listOptions (not saved)", [] { g_listOptions[ListOption::ExchangeFundForm] = 1; }},
    };
    // Taken right after the fixture's reset, this is the fixed reference for every later restore.
    const Settings atStartUp = g_settings;
    // Each change is undone before the next one is made, so a failure points to the one setting
    // named in its message.
    for (const Change& change : changes) {
        const Settings saved = g_settings;
        change.apply();
        EXPECT_FALSE(g_settings == saved) << change.name << " is not in the settings";
        g_settings = saved;
        EXPECT_TRUE(g_settings == atStartUp) << change.name;
    }

    // All at once, then one copy back.
    const Settings saved = g_settings;
    for (const Change& change : changes) {
        change.apply();
    }
    // The values are then read back through their own names, so the result does not rest on the
    // comparison operator alone.
    g_settings = saved;
    EXPECT_EQ(g_checkKinds[CheckKind::FieldContents], 1);
    EXPECT_EQ(g_recordScope, kScopeAllRecords);
    EXPECT_EQ(g_blockSwitches[10], 1);
    EXPECT_EQ(g_tagSwitches[999], 0);
    EXPECT_EQ(g_ind1Values[entry], u"01");
    EXPECT_EQ(g_mandatoryFields, kDefaultMandatoryFields);
    EXPECT_EQ(g_nonRepeatableFields, kDefaultNonRepeatableFields);
    EXPECT_EQ(g_protocolLayout, 1);
    EXPECT_EQ(g_listOptions[ListOption::ExchangeFundForm], 0);
    EXPECT_TRUE(g_settings == atStartUp);
}

TEST_F(SettingsTest, StartUpChecksTheListedTagsAndNoOther) {
    // The two counts add up to kTagCount, so no switch holds anything but 0 or 1.
    EXPECT_EQ(std::count(g_tagSwitches.begin(), g_tagSwitches.end(), 1), 209);
    EXPECT_EQ(std::count(g_tagSwitches.begin(), g_tagSwitches.end(), 0), kTagCount - 209);
    // The order matters for the next check too: adjacent_find compares only neighbours, so it
    // finds every duplicate only in a sorted list.
    EXPECT_TRUE(std::is_sorted(kDefaultCheckedTags.begin(), kDefaultCheckedTags.end()));
    EXPECT_EQ(std::adjacent_find(kDefaultCheckedTags.begin(), kDefaultCheckedTags.end()),
              kDefaultCheckedTags.end());
    struct Case {
        int tag;
        int on;
    };
    // 355 has no box in the checked-tags dialog but is checked.
    for (const Case c :
         {Case{1, 1}, Case{0, 0}, Case{2, 0}, Case{10, 1}, Case{183, 1}, Case{355, 1}, Case{400, 0},
          Case{412, 1}, Case{986, 1}, Case{900, 0}, Case{999, 0}}) {
        EXPECT_EQ(g_tagSwitches[c.tag], c.on) << c.tag;
    }
}

TEST_F(SettingsTest, StartUpFieldLists) {
    EXPECT_EQ(g_mandatoryFields,
              u"001029039100101105110120123200206210215229230239300337679686801852856899");
    // Tags are stored as three digits each with no separator, so 72 characters are 24 tags, and
    // the 102 below are 34.
    EXPECT_EQ(g_mandatoryFields.size(), 72u);
    EXPECT_EQ(g_nonRepeatableFields,
              u"001003005100101102105106110120121124125126127131140200207208211215229239305322"
              u"324327345700710720740802");
    EXPECT_EQ(g_nonRepeatableFields.size(), 102u);
}

TEST_F(SettingsTest, ReportNamesDifferFromTheLabelsForLinkAndContentChecks) {
    EXPECT_EQ(g_checkKindNames[CheckKind::All], u"Все виды проверок");
    EXPECT_EQ(g_checkKindNames[CheckKind::Leader], u"Проверка маркера");
    EXPECT_EQ(g_checkKindNames[CheckKind::LinkSubfields],
              u"Проверка заполнения подполей связи $6($9 для 700-702)");
    EXPECT_EQ(g_checkKindNames[CheckKind::FieldContents], u"Проверка содержания подполей");
    EXPECT_EQ(Text(kCheckKindLabels[15]),
              u"Проверка заполнения подполей связи - $6 ($9 для 700-702)");
    EXPECT_EQ(Text(kCheckKindLabels[16]), u"Проверка содержания полей");
    // Kinds 0 to 14 use one text for both the label and the report name; 15 and 16 are left out
    // because theirs differ.
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(g_checkKindNames[k], kCheckKindLabels[k]) << k;
    }
    // Entry 0 is the name for all tags, which shifts the blocks by one: block 0 is at index 1 and
    // block 9 at index 10.
    EXPECT_EQ(g_blockNames[0], u"Все теги");
    EXPECT_EQ(g_blockNames[1], u"0-й блок");
    EXPECT_EQ(g_blockNames[10], u"9-й блок");
    EXPECT_EQ(Text(kListOptionLabels[3]),
              u"Св. описание  многотома полное / только общую часть без спецификаций ");
}

// Setting the defaults writes no status text and leaves the state and the file path as they were.
// Both get values other than the start-up ones first, so that a reset of either would be noticed.
TEST_F(SettingsTest, TheStatusEditIsEmptyUntilTheStateIsFirstShown) {
    g_settingsState = SettingsState::FromFile;
    g_settingsFilePath = u"/data/a.frm";
    SetDefaultSettings();
    EXPECT_EQ(g_settingsStatusText, u"");
    EXPECT_EQ(g_settingsState, SettingsState::FromFile);
    EXPECT_EQ(g_settingsFilePath, u"/data/a.frm");
}

TEST_F(SettingsTest, EachStateShowsItsText) {
    std::vector<Text> shown;
    // The sink refers to a local vector, so it must not be called once this test body has ended;
    // the fixture's reset removes it. Each view is copied into a Text of its own.
    g_settingsStatusSink = [&shown](TextView text) { shown.emplace_back(text); };
    g_settingsFilePath = u"/home/cat/Отдел.frm";
    struct Case {
        SettingsState state;
        const char16_t* text;
    };
    // The path is set for all four cases but appears only in the FromFile text. The value 7 gets
    // the same text as UserTemporary.
    const Case cases[] = {
        {SettingsState::Initial, u" Действуют исходные настройки"},
        {SettingsState::FromFile, u" Действуют настройки из файла /home/cat/Отдел.frm"},
        {SettingsState::UserTemporary, u" Действуют временные настройки пользователя"},
        {static_cast<SettingsState>(7), u" Действуют временные настройки пользователя"},
    };
    for (const Case& c : cases) {
        g_settingsState = c.state;
        ShowSettingsState();
        EXPECT_EQ(g_settingsStatusText, c.text);
        // Stops the test here if nothing was shown, since back() on an empty vector is undefined.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.text);
    }
    // One call to the sink for each ShowSettingsState, four in all.
    EXPECT_EQ(shown.size(), 4u);
}

TEST_F(SettingsTest, AFileLoadKeepsTheStateInForceAndForgetsTheChosenEncoding) {
    g_settingsFilePath = u"/data/dept.frm";
    g_settingsState = SettingsState::FromFile;
    g_displayEncoding = DisplayEncoding::Dos;
    g_displayEncodingChosen = true;
    g_checkKinds[CheckKind::Leader] = 0;

    // Only the mark that the user chose an encoding is cleared. The encoding itself stays Dos and
    // the leader check stays off, although start-up has Win1251 and 1.
    PrepareSettingsForFileLoad();
    ShowSettingsState();  // as the load does at its end

    EXPECT_EQ(g_settingsStatusText, u" Действуют настройки из файла /data/dept.frm");
    EXPECT_EQ(g_settingsState, SettingsState::FromFile);
    EXPECT_FALSE(g_displayEncodingChosen);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Dos);
    EXPECT_EQ(g_checkKinds[CheckKind::Leader], 0);
}

TEST_F(SettingsTest, RecordsAreReadByTheirOwnEncodingUnlessTheUserChoseOne) {
    EXPECT_EQ(RecordEncodingOf(DisplayEncoding::Dos), 79);
    EXPECT_EQ(RecordEncodingOf(DisplayEncoding::Win1251), 89);
    EXPECT_EQ(RecordEncodingOf(DisplayEncoding::Utf8), 50);
    EXPECT_EQ(DisplayEncodingOf(79), DisplayEncoding::Dos);
    EXPECT_EQ(DisplayEncodingOf(50), DisplayEncoding::Utf8);
    EXPECT_EQ(DisplayEncodingOf(89), DisplayEncoding::Win1251);
    // A code that is none of the three known ones falls back to Win1251.
    EXPECT_EQ(DisplayEncodingOf(0), DisplayEncoding::Win1251);

    // While the flag is false the record's own code comes back unchanged, even though the display
    // encoding is Dos. Once it is true, both 50 and 89 give 79, the code for Dos.
    g_displayEncoding = DisplayEncoding::Dos;
    g_displayEncodingChosen = false;
    EXPECT_EQ(EncodingForReading(50), 50);
    g_displayEncodingChosen = true;
    EXPECT_EQ(EncodingForReading(50), 79);
    EXPECT_EQ(EncodingForReading(89), 79);
}

}  // namespace
}  // namespace vorlane
