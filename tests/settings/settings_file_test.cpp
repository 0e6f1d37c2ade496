#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "checks/check_report.h"
#include "settings/settings.h"
#include "settings/settings_fixture.h"
#include "support/file_size_limit_scope.h"
#include "sys/file_io.h"
#include "sys/work_folder.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
namespace layout = settings_layout;

// Gives every setting the file holds a value other than its default.
void ChangeEverySavedSetting() {
    for (int k = 0; k < kCheckKindCount; ++k) {
        g_checkKinds[k] = k % 2;
    }
    g_recordScope = 1;
    for (int b = 0; b < kBlockSwitchCount; ++b) {
        g_blockSwitches[b] = (b + 1) % 2;
    }
    for (int t = 0; t < kTagCount; ++t) {
        g_tagSwitches[t] = 1 - g_tagSwitches[t];
    }
    g_protocolLayout = 0;
    for (int o = 0; o < kSavedListOptionCount; ++o) {
        g_listOptions[o] = 1 - g_listOptions[o];
    }
    g_mandatoryFields = u"200700";
    g_nonRepeatableFields = u"001";
    for (int e = 0; e < kProfileEntryCount; ++e) {
        g_ind1Values[e] = Text(1, static_cast<char16_t>(u'0' + e % 10));
        g_ind2Values[e] = e % 3 == 0 ? Text() : Text(u" 1");
        g_allowedSubfields[e] = Text(e % 50, u'a');
        g_mandatorySubfields[e] = u"Ж";
        g_nonRepeatableSubfields[e] = e == 999 ? Text(u"last") : Text();
    }
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return static_cast<std::int32_t>(v);
}

void PutInt32At(std::string& bytes, std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// A slot of units UTF-16 units holding text, then zeros.
std::string SlotBytes(const std::u16string& text, std::size_t units) {
    std::string bytes = sys::EncodeUtf16Le(text);
    bytes.resize(units * 2, '\0');
    return bytes;
}

class SettingsFileTest : public testing::SettingsTest {
  protected:
    Text PathText(const std::string& name) const { return sys::TextFromPath(scratch_ / name); }
};

TEST_F(SettingsFileTest, ASavedFileHasTheLayoutOfTheFilesInUse) {
    g_ind1Values[ProfileEntryOfTag(10)] = u"01";
    g_checkKinds[CheckKind::NonRepeatableFields] = 0;
    g_recordScope = 1;
    g_blockSwitches[3] = 0;
    g_tagSwitches[700] = 0;
    g_protocolLayout = 0;
    g_listOptions[ListOption::SubjectHeadings] = 1;
    g_listOptions[ListOption::DepartmentForm] = 1;  // not in the file
    const Text path = PathText("layout.frm");
    ASSERT_TRUE(SaveSettingsFile(path, {}).ok);

    const std::string bytes = Slurp(sys::PathFromText(path));
    ASSERT_EQ(bytes.size(), 5'280'000u);
    // Every record carries the same header.
    for (int k = 1; k < kSettingsRecordCount; ++k) {
        ASSERT_EQ(std::memcmp(bytes.data(), bytes.data() + 5280 * k, 4940), 0) << k;
    }
    EXPECT_EQ(Int32At(bytes, 5 * 4), 0);
    EXPECT_EQ(Int32At(bytes, 6 * 4), 1);
    EXPECT_EQ(Int32At(bytes, 68), 1);
    EXPECT_EQ(Int32At(bytes, 72 + 3 * 4), 0);
    EXPECT_EQ(Int32At(bytes, 72 + 4 * 4), 1);
    EXPECT_EQ(Int32At(bytes, 116 + 700 * 4), 0);
    EXPECT_EQ(Int32At(bytes, 116 + 701 * 4), 1);
    EXPECT_EQ(Int32At(bytes, 4116), 0);
    for (int o = 0; o < 5; ++o) {
        EXPECT_EQ(Int32At(bytes, 4120 + 4 * o), o == 3 || o == 4 ? 1 : 0) << o;
    }
    EXPECT_EQ(bytes.substr(4140, 400), SlotBytes(kDefaultMandatoryFields, 200));
    EXPECT_EQ(bytes.substr(4540, 400), SlotBytes(kDefaultNonRepeatableFields, 200));

    // Tag 010 is entry 9: record 9 at byte 47,520, its indicator-1 slot at 52,460.
    EXPECT_EQ(bytes.substr(52'460, 20), SlotBytes(u"01", 10));
    EXPECT_EQ(bytes.substr(47'520 + 4960, 20), SlotBytes(u"", 10));
    EXPECT_EQ(bytes.substr(47'520 + 4980, 100), SlotBytes(u"67abdz9", 50));
    EXPECT_EQ(bytes.substr(47'520 + 5080, 100), SlotBytes(u"", 50));
    EXPECT_EQ(bytes.substr(47'520 + 5180, 100), SlotBytes(u"7abd", 50));
    // Tag 101, record 100.
    EXPECT_EQ(bytes.substr(5280 * 100 + 4940, 20), SlotBytes(u"012|", 10));
}

TEST_F(SettingsFileTest, SaveThenLoadGivesBackWhatTheFileHoldsAndNoMore) {
    ChangeEverySavedSetting();
    Settings saved = g_settings;
    const Text path = PathText("all.frm");
    ASSERT_TRUE(SaveSettingsFile(path, {}).ok);

    ResetToStartUp();
    ASSERT_FALSE(g_settings == saved);
    g_listOptions[ListOption::DepartmentForm] = 1;
    g_listOptions[ListOption::ExchangeFundForm] = 1;
    g_displayEncoding = DisplayEncoding::Utf8;
    g_displayEncodingChosen = true;
    g_analyticDisplayMode = AnalyticDisplayMode::WithoutCommonTitle;
    g_errorRecordsByTag[100] = 5;

    const SettingsFileOutcome outcome = LoadSettingsFile(path, {});
    ASSERT_TRUE(outcome.ok) << std::string(outcome.message.begin(), outcome.message.end());
    // Options 5 and 6 are not in the file: they keep what they had before the load.
    saved.listOptions[ListOption::DepartmentForm] = 1;
    saved.listOptions[ListOption::ExchangeFundForm] = 1;
    EXPECT_TRUE(g_settings == saved);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Utf8);
    EXPECT_TRUE(g_displayEncodingChosen);
    EXPECT_EQ(g_analyticDisplayMode, AnalyticDisplayMode::WithoutCommonTitle);
    EXPECT_EQ(g_errorRecordsByTag[100], 5);
}

TEST_F(SettingsFileTest, SettingsWrittenAndReadBackAreEqualToThemselves) {
    ChangeEverySavedSetting();
    const Settings written = g_settings;
    ResetToStartUp();
    const Settings atStartUp = g_settings;

    // From settings to bytes and back into other settings, the settings in force aside.
    const std::string bytes = WriteSettingsFile(written, {});
    ASSERT_EQ(bytes.size(), kSettingsFileSize);
    Settings read;
    ASSERT_FALSE(read == written);
    ASSERT_TRUE(ReadSettingsFile(bytes, {}, read));
    EXPECT_TRUE(read == written);
    EXPECT_TRUE(g_settings == atStartUp);
    EXPECT_EQ(bytes, WriteSettingsFile(read, {}));

    // List options 5 and 6 are not in the file: the read leaves them as they were.
    read.listOptions[ListOption::DepartmentForm] = 1;
    ASSERT_TRUE(ReadSettingsFile(bytes, {}, read));
    EXPECT_EQ(read.listOptions[ListOption::DepartmentForm], 1);
    EXPECT_EQ(read.listOptions[ListOption::ExchangeFundForm], 0);

    // Bytes of another length change nothing.
    Settings untouched = atStartUp;
    EXPECT_FALSE(ReadSettingsFile(bytes.substr(1), {}, untouched));
    EXPECT_TRUE(untouched == atStartUp);
}

// A file written into bytes that hold something already (nothing, a few bytes, the file
// of other settings, more bytes than a file) is the file written anew, with the same
// count of texts cut.
TEST_F(SettingsFileTest, AFileWrittenOverEarlierBytesIsTheFileWrittenAnew) {
    ChangeEverySavedSetting();
    g_allowedSubfields[5] = Text(60, u'b');
    const Settings changed = g_settings;
    int cut = 0;
    const std::string expected = WriteSettingsFile(changed, {}, &cut);
    ASSERT_EQ(cut, 1);
    ResetToStartUp();
    const std::string other = WriteSettingsFile({});
    ASSERT_NE(other, expected);
    for (std::string bytes :
         {std::string(), std::string("earlier"), other, std::string(kSettingsFileSize + 7, 'x')}) {
        int cutInto = -1;
        WriteSettingsFileInto(bytes, changed, {}, &cutInto);
        EXPECT_TRUE(bytes == expected);
        EXPECT_EQ(cutInto, 1);
    }
}

// A file read into settings whose texts are longer than the file's (and longer than any
// slot holds) leaves the file's texts, and nothing of those before.
TEST_F(SettingsFileTest, AFileReadOverLongerTextsLeavesTheFilesTextsAlone) {
    const std::string bytes = WriteSettingsFile({});
    const FormatProfile written = g_settings.profile;
    g_mandatoryFields = Text(250, u'9');
    g_nonRepeatableFields = Text(199, u'8');
    for (int e = 0; e < kProfileEntryCount; ++e) {
        for (ProfileColumn* column : {&g_ind1Values, &g_ind2Values, &g_allowedSubfields,
                                      &g_mandatorySubfields, &g_nonRepeatableSubfields}) {
            (*column)[e] = Text(60, u'z');
        }
    }
    ASSERT_TRUE(ReadSettingsFile(bytes, {}));
    EXPECT_TRUE(g_settings.profile == written);
}

TEST_F(SettingsFileTest, LoadingShowsTheFileInForceAndSavingChangesNoState) {
    std::vector<Text> shown;
    g_settingsStatusSink = [&shown](TextView text) { shown.emplace_back(text); };
    const Text path = PathText("Настройки отдела.frm");
    g_settingsState = SettingsState::UserTemporary;
    ASSERT_TRUE(SaveSettingsFile(path, {}).ok);
    EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
    EXPECT_TRUE(shown.empty());

    ASSERT_TRUE(LoadSettingsFile(path, {}).ok);
    EXPECT_EQ(g_settingsState, SettingsState::FromFile);
    EXPECT_EQ(g_settingsFilePath, path);
    EXPECT_EQ(g_settingsStatusText, u" Действуют настройки из файла " + path);
    EXPECT_EQ(shown, std::vector<Text>{g_settingsStatusText});
}

TEST_F(SettingsFileTest, AFileOfTheWrongSizeIsRefusedAndNothingChanges) {
    std::string good;
    {
        const Text path = PathText("good.frm");
        ASSERT_TRUE(SaveSettingsFile(path, {}).ok);
        good = Slurp(sys::PathFromText(path));
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated.frm", good.substr(0, good.size() - 1)},
        {"oversized.frm", good + '\0'},
        {"empty.frm", ""},
        {"text.frm", "not a settings file"},
    };
    g_checkKinds[CheckKind::Leader] = 0;  // a state that a wrong read would undo
    g_settingsState = SettingsState::UserTemporary;
    g_settingsFilePath = u"/earlier.frm";
    g_settingsStatusText = u"shown before";
    const Settings before = g_settings;
    for (const Case& c : cases) {
        Spit(scratch_ / c.name, c.bytes);
        const Text path = PathText(c.name);
        const SettingsFileOutcome outcome = LoadSettingsFile(path, {});
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_NE(outcome.message.find(path), Text::npos) << c.name << ": names the file";
        EXPECT_NE(outcome.message.find(u"не является файлом настроек"), Text::npos) << c.name;
        EXPECT_TRUE(g_settings == before) << c.name;
        EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
        EXPECT_EQ(g_settingsFilePath, u"/earlier.frm");
        EXPECT_EQ(g_settingsStatusText, u"shown before");

        EXPECT_FALSE(ReadBatchSettingsFile(path).ok) << c.name;
        EXPECT_TRUE(g_settings == before) << c.name;
    }
    EXPECT_FALSE(ReadSettingsFile(good.substr(1), {}));
    EXPECT_TRUE(g_settings == before);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsReportedAndNothingChanges) {
    const Settings before = g_settings;
    for (const char* name : {"missing.frm", "folder.frm"}) {
        if (std::string(name) == "folder.frm") {
            fs::create_directory(scratch_ / name);
        }
        const Text path = PathText(name);
        const SettingsFileOutcome outcome = LoadSettingsFile(path, {});
        EXPECT_FALSE(outcome.ok) << name;
        EXPECT_NE(outcome.message.find(path), Text::npos) << name;
        EXPECT_NE(outcome.message.find(u"Настройки не изменены."), Text::npos) << name;
        EXPECT_TRUE(g_settings == before);
        EXPECT_EQ(g_settingsState, SettingsState::Initial);
        EXPECT_EQ(g_settingsFilePath, u"");
    }
}

TEST_F(SettingsFileTest, OddValuesOfAFileOfTheRightSizeAreTakenAsTheyStand) {
    const Text path = PathText("odd.frm");
    ASSERT_TRUE(SaveSettingsFile(path, {}).ok);
    std::string bytes = Slurp(sys::PathFromText(path));
    PutInt32At(bytes, layout::kRecordScope, 2);
    PutInt32At(bytes, layout::kTagSwitches + 4 * 200, 7);
    PutInt32At(bytes, layout::kCheckKinds + 4 * 3, -1);
    bytes.replace(layout::kMandatoryFields, 400, SlotBytes(u"001100 200", 200));
    bytes.replace(layout::kNonRepeatableFields, 400, SlotBytes(u"001,1", 200));
    // Only record 0's header counts.
    PutInt32At(bytes, 5280 + layout::kRecordScope, 5);
    // A slot without terminator gives its units less one; what follows a terminator
    // is ignored.
    bytes.replace(5280 * 9 + layout::kInd1Values, 20, std::string(20, 'x'));
    bytes.replace(5280 * 9 + layout::kAllowedSubfields, 100,
                  SlotBytes(std::u16string(u"ab\0zz", 5), 50));
    Spit(sys::PathFromText(path), bytes);

    ASSERT_TRUE(LoadSettingsFile(path, {}).ok);
    EXPECT_EQ(g_recordScope, 2);
    EXPECT_EQ(g_tagSwitches[200], 7);
    EXPECT_EQ(g_checkKinds[CheckKind::TagsDefined], -1);
    EXPECT_EQ(g_mandatoryFields, u"001100 200");
    EXPECT_EQ(g_nonRepeatableFields, u"001,1");
    EXPECT_EQ(g_ind1Values[9], Text(9, u'\u7878'));
    EXPECT_EQ(g_allowedSubfields[9], u"ab");
}

TEST_F(SettingsFileTest, TextsLongerThanTheirSlotsAreCutAndTheSaveSaysSo) {
    const Text tags66 = [] {
        Text t;
        for (int i = 0; i < 70; ++i) {
            t += u"200";
        }
        return t;
    }();
    g_mandatoryFields = tags66;               // 210 characters
    g_nonRepeatableFields = Text(199, u'1');  // fits exactly
    g_ind1Values[0] = u"0123456789AB";        // 12 characters
    g_allowedSubfields[998] = Text(60, u'a');
    const Text path = PathText("long.frm");
    const SettingsFileOutcome outcome = SaveSettingsFile(path, {});
    ASSERT_TRUE(outcome.ok);
    EXPECT_NE(outcome.message.find(u"сокращено строк — 3"), Text::npos);

    ResetToStartUp();
    ASSERT_TRUE(LoadSettingsFile(path, {}).ok);
    EXPECT_EQ(g_mandatoryFields, tags66.substr(0, 198));
    EXPECT_EQ(g_nonRepeatableFields, Text(199, u'1'));
    EXPECT_EQ(g_ind1Values[0], u"012345678");
    EXPECT_EQ(g_allowedSubfields[998], Text(49, u'a'));

    ResetToStartUp();
    EXPECT_TRUE(SaveSettingsFile(path, {}).message.empty()) << "no warning when all fits";
}

TEST_F(SettingsFileTest, AFailedSaveSaysSoAndLeavesTheOldFile) {
    const Text missing = sys::TextFromPath(scratch_ / "no-folder" / "a.frm");
    SettingsFileOutcome outcome = SaveSettingsFile(missing, {});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(u"Настройки не сохранены."), Text::npos);
    EXPECT_NE(outcome.message.find(missing), Text::npos);

    fs::create_directory(scratch_ / "dir.frm");
    outcome = SaveSettingsFile(PathText("dir.frm"), {});
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(fs::is_directory(scratch_ / "dir.frm"));

    // A save over an existing file replaces it whole.
    Spit(scratch_ / "old.frm", std::string(10'000'000, 'x'));
    ASSERT_TRUE(SaveSettingsFile(PathText("old.frm"), {}).ok);
    EXPECT_EQ(fs::file_size(scratch_ / "old.frm"), kSettingsFileSize);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.path()), {}), 2);
}

TEST_F(SettingsFileTest, ASaveThatFailsMidwayLeavesTheEarlierFileWhole) {
    const Text path = PathText("dept.frm");
    g_recordScope = 1;
    ASSERT_TRUE(SaveSettingsFile(path, {}).ok);
    const std::string earlier = Slurp(sys::PathFromText(path));

    g_recordScope = 0;
    const SettingsFileOutcome outcome = [&] {
        // The disk fills up a fifth of the way through.
        const testing::FileSizeLimitScope limit(1'000'000);
        EXPECT_TRUE(limit.ok());
        return SaveSettingsFile(path, {});
    }();

    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message.rfind(u"Настройки не сохранены.", 0), 0u);
    EXPECT_NE(outcome.message.find(path), Text::npos);
    EXPECT_EQ(Slurp(sys::PathFromText(path)), earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.path()), {}), 1);
}

TEST_F(SettingsFileTest, ProgressFollowsTheRecordsAndEndsAtZero) {
    std::vector<int> seen;
    const SettingsProgress progress = [&seen](int percent) { seen.push_back(percent); };
    const std::string bytes = WriteSettingsFile(progress);
    ASSERT_EQ(seen.size(), 1001u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[10], 1);
    EXPECT_EQ(seen[999], 99);
    EXPECT_EQ(seen[1000], 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end() - 1));

    seen.clear();
    ASSERT_TRUE(ReadSettingsFile(bytes, progress));
    ASSERT_EQ(seen.size(), 1001u);
    EXPECT_EQ(seen[999], 99);
    EXPECT_EQ(seen[1000], 0);

    seen.clear();
    EXPECT_FALSE(ReadSettingsFile(bytes.substr(5280), progress));
    EXPECT_TRUE(seen.empty());
}

TEST_F(SettingsFileTest, RestoreBringsBackTheSnapshotOfTheWorkFolder) {
    g_mandatoryFields = u"200";
    g_tagSwitches[355] = 0;
    ASSERT_TRUE(WriteInitialSettingsFile().ok);
    EXPECT_EQ(g_settingsStatusText, u"") << "the snapshot shows nothing";
    const Settings atSnapshot = g_settings;

    fs::path snapshot;
    fs::path folder;
    ASSERT_TRUE(GetInitialSettingsFilePath(snapshot).ok());
    ASSERT_TRUE(sys::GetWorkFolder(folder).ok());
    EXPECT_EQ(snapshot, folder / "SUMMAR.UST");
    EXPECT_EQ(fs::file_size(snapshot), kSettingsFileSize);

    ChangeEverySavedSetting();
    g_settingsState = SettingsState::UserTemporary;
    std::vector<int> seen;
    ASSERT_TRUE(RestoreInitialSettings([&seen](int p) { seen.push_back(p); }).ok);
    EXPECT_TRUE(g_settings == atSnapshot);
    EXPECT_EQ(g_mandatoryFields, u"200");
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_EQ(g_settingsStatusText, u" Действуют исходные настройки");
    EXPECT_EQ(seen.size(), 1001u);
}

TEST_F(SettingsFileTest, RestoreWithoutASnapshotChangesNothing) {
    sys::RemoveWorkFolder();
    g_settingsState = SettingsState::UserTemporary;
    g_tagSwitches[1] = 0;
    const Settings before = g_settings;
    const SettingsFileOutcome outcome = RestoreInitialSettings({});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(u"SUMMAR.UST"), Text::npos);
    EXPECT_TRUE(g_settings == before);
    EXPECT_EQ(g_settingsState, SettingsState::UserTemporary);
    EXPECT_EQ(g_settingsStatusText, u"");
}

TEST_F(SettingsFileTest, TheBatchSettingsFileLeavesStateAndPathAlone) {
    ChangeEverySavedSetting();
    const Settings saved = g_settings;
    const Text path = PathText("batch.frm");
    ASSERT_TRUE(SaveSettingsFile(path, {}).ok);
    ResetToStartUp();

    ASSERT_TRUE(ReadBatchSettingsFile(path).ok);
    EXPECT_TRUE(g_settings == saved);
    EXPECT_EQ(g_settingsState, SettingsState::Initial);
    EXPECT_EQ(g_settingsFilePath, u"");
    EXPECT_EQ(g_settingsStatusText, u"");
}

}  // namespace
}  // namespace vorlane
