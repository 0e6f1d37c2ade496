// The record check on the real record files of tests/data/real, loaded as a load loads
// them (scanned, structure-checked, decoded and indexed), then every record checked as
// the display checks it.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checks/check_state.h"
#include "checks/driver_test_support.h"
#include "checks/field_structure.h"
#include "checks/record_check.h"
#include "checks/record_structure.h"
#include "record/link_index.h"
#include "record/parsed_record.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "shell/file_scan.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RealDataPath;
using testing::driver::Numbered;
using testing::driver::ReportLines;
using testing::driver::U8;
using Lines = std::vector<std::string>;

struct LoadedRecord {
    RecordText decoded;  // empty when the raw structure did not allow decoding
    int length = 0;
    int encoding = 0;
    bool endWithoutFieldEnd = false;
};

class RealFilesCheckTest : public testing::driver::CheckSettingsTest {
  protected:
    void SetUp() override {
        CheckSettingsTest::SetUp();
        char pattern[] = "/tmp/vorlane-check-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        index_.reset();
        std::filesystem::remove_all(folder_);
        ResetEncodingsForLoad();
        CheckSettingsTest::TearDown();
    }

    // Loads a real file of tests/data/real: its records and their link index.
    std::vector<LoadedRecord> Load(const std::string& relative) {
        std::string error;
        index_ = LinkIndex::Create(folder_, error);
        EXPECT_TRUE(index_) << error;
        ResetEncodingsForLoad();
        EXPECT_TRUE(file_.Open(RealDataPath(relative))) << relative;
        InstallRecordFetcher(file_, *index_);
        std::vector<LoadedRecord> records;
        ScanHooks hooks;
        hooks.rawStructureState = [](const RawRecord& raw, int recordNumber) {
            return RawStructureStateOf(raw.bytes, recordNumber);
        };
        hooks.afterRecord = [&](const RawRecord& raw, const TextView* decoded, int number, int) {
            LoadedRecord record;
            if (decoded != nullptr) {
                record.decoded = *decoded;
            }
            record.length = static_cast<int>(raw.length);
            record.encoding = index_->EncodingOf(number);
            record.endWithoutFieldEnd = raw.endWithoutFieldEnd;
            records.push_back(std::move(record));
        };
        EXPECT_TRUE(ScanInputFile(file_, *index_, hooks).ok) << relative;
        return records;
    }

    // Checks record n (1-based) of the loaded file as the display does.
    Text CheckLoaded(const std::vector<LoadedRecord>& records, int n, int countFlag = 0,
                     int markFlag = 0, Text report = {}) {
        const LoadedRecord& record = records.at(static_cast<size_t>(n - 1));
        g_recordLength = record.length;
        g_inputEncoding = record.encoding;
        g_recordEndWithoutFieldEnd = record.endWithoutFieldEnd ? 1 : 0;
        ClearLinkLists();
        int status = -1;
        CheckRecord(index_.get(), record.decoded, n, ProfileInForce(), report, countFlag, markFlag,
                    status);
        EXPECT_EQ(status, 0);
        return report;
    }

    std::string folder_;
    std::unique_ptr<LinkIndex> index_;
    sys::InputFile file_;
};

TEST_F(RealFilesCheckTest, EveryRecordOfEveryFileIsChecked) {
    const std::vector<std::string>& files = testing::RealRecordFiles();
    int checked = 0;
    int withFindings = 0;
    int withVolumes = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::vector<LoadedRecord> records = Load(name);
        for (size_t n = 1; n <= records.size(); ++n) {
            const Text report = CheckLoaded(records, static_cast<int>(n), 1);
            ++checked;
            withFindings += report.empty() ? 0 : 1;
            withVolumes += g_multiVolumeLinks.empty() ? 0 : 1;
            // Marking gives an empty report and lists the record at most once.
            g_errorRecordListFile.Clear();
            g_lastErrorRecordListed = 0;
            EXPECT_EQ(CheckLoaded(records, static_cast<int>(n), 0, 1), u"");
            EXPECT_LE(ListedLines().size(), 1u);
        }
    }
    EXPECT_GT(checked, 170);
    EXPECT_GT(withFindings, 0);
    // The sets of TEST1 find their volumes through the link index.
    EXPECT_GT(withVolumes, 0);
}

// The reports are written in buffers the checks keep from record to record: each record
// of every real file, checked after another of its file, has the report it has with
// nothing kept, also in a text that already holds a report.
TEST_F(RealFilesCheckTest, AReportAfterAnyOtherRecordIsTheOneWithNothingKept) {
    int withFindings = 0;
    for (const std::string& name : testing::RealRecordFiles()) {
        SCOPED_TRACE(name);
        const std::vector<LoadedRecord> records = Load(name);
        const int count = static_cast<int>(records.size());
        std::vector<Text> alone;
        for (int n = 1; n <= count; ++n) {
            g_checkState.caches.Reset();
            alone.push_back(CheckLoaded(records, n));
            withFindings += alone.back().empty() ? 0 : 1;
        }
        for (int n = 1; n <= count; ++n) {
            for (const int before : {n % count + 1, count + 1 - n}) {
                CheckLoaded(records, before);
                EXPECT_EQ(CheckLoaded(records, n, 0, 0, u"an older report"),
                          alone[static_cast<size_t>(n - 1)])
                    << "record " << n << " after record " << before;
            }
        }
    }
    EXPECT_GT(withFindings, 20);
}

// The shortcut of the structure check decides every field of every real record as the
// full check does: each field it calls clean has no finding under any switch of the
// check, and nearly every field without finding is decided at once.
TEST_F(RealFilesCheckTest, TheStructureShortcutAgreesWithTheFullCheckOnEveryField) {
    const SubfieldRules linkRules(u" ", u"01", u"", u"1", u"");
    const SubfieldRules link604Rules(u" ", u" ", u"", u"1", u"");
    constexpr CheckKind kKinds[] = {
        CheckKind::All,
        CheckKind::Indicators,
        CheckKind::LinkSubfields,
        CheckKind::SubfieldOrder,
        CheckKind::SubfieldCodes,
        CheckKind::MandatorySubfields,
        CheckKind::NonRepeatableSubfields,
        CheckKind::EmptySubfields,
    };
    int fields = 0;
    int withoutFinding = 0;
    int decidedClean = 0;
    for (const std::string& name : testing::RealRecordFiles()) {
        SCOPED_TRACE(name);
        const std::vector<LoadedRecord> records = Load(name);
        for (size_t n = 0; n < records.size(); ++n) {
            const RecordText& record = records[n].decoded;
            const ParsedRecord parsed(record);
            for (const ParsedRecord::Entry& entry : parsed.entries()) {
                const int tag = entry.number;
                if (tag < 0 || tag == 5 || (!HasFieldCheckEntry(tag) && !IsCheckedLinkField(tag))) {
                    continue;
                }
                const FieldView field = parsed.Field(entry);
                const SubfieldRules& rules =
                    !IsCheckedLinkField(tag)
                        ? ProfileRulesOfTag(g_checkState.caches.profile, g_ind1Values, g_ind2Values,
                                            g_allowedSubfields, g_mandatorySubfields,
                                            g_nonRepeatableSubfields, tag)
                    : tag == 604 ? link604Rules
                                 : linkRules;
                for (const CheckKind off : kKinds) {
                    g_checkKinds.fill(1);
                    if (off != CheckKind::All) {
                        g_checkKinds[off] = 0;
                    }
                    Text full;
                    int last = 0;
                    CheckFieldStructureInFull(record, field.text(), entry.tag, 1, 0, last, rules,
                                              full, 1, 0, 0, &field);
                    const bool clean = FieldStructureSurelyClean(entry.tag, rules, field);
                    if (clean) {
                        EXPECT_EQ(full, u"") << U8(entry.tag) << " of record " << n + 1;
                    }
                    if (off == CheckKind::All) {
                        ++fields;
                        withoutFinding += full.empty() ? 1 : 0;
                        decidedClean += clean ? 1 : 0;
                    }
                }
            }
        }
    }
    g_checkKinds.fill(1);
    EXPECT_GT(fields, 2000);
    EXPECT_GT(decidedClean, withoutFinding * 9 / 10);
}

class RealRecordReportTest : public RealFilesCheckTest {
  protected:
    void SetUp() override {
        RealFilesCheckTest::SetUp();
        // The coded-data checks of block 1 have tests of their own.
        g_checkKinds[CheckKind::CodedFields] = 0;
    }
};

TEST_F(RealRecordReportTest, AFaultlessRecordHasAnEmptyReport) {
    const std::vector<LoadedRecord> records = Load("nlr/TEST2.ISO");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(ReportLines(CheckLoaded(records, 1)), Lines{});
}

TEST_F(RealRecordReportTest, LettersInAnIsbnAndABadCataloguingDate) {
    // 010 $a "0-АГ-И"; 801 $c "5.".
    const std::vector<LoadedRecord> records = Load("marcrecord/rusmarc_1.iso");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(ReportLines(CheckLoaded(records, 1)),
              (Lines{"010:",
                     Numbered(1,
                              "Неправильно заполнен ISBN! Возможны только цифры в группах или "
                              "знак дефис между группами"),
                     "801:", Numbered(1, "Дата должна занимать 8 байтов"),
                     Numbered(2, "В дате в одной из позиций обнаружена не цифра")}));
}

TEST_F(RealRecordReportTest, ACyrillicTypeOfRecordAndLocalSubfieldsOfHoldings) {
    // Leader/06 holds a Cyrillic "а"; both 899 carry a $9 that 899 does not allow.
    const std::vector<LoadedRecord> records = Load("marcrecord/rusmarc_2.iso");
    ASSERT_EQ(records.size(), 1u);
    const std::string holdingsLine =
        Numbered(1,
                 "Идентификатор подполя '9' недопустим для этого поля. Допустимы следующие "
                 "идентификаторы: '67abchijklmptxz'");
    EXPECT_EQ(ReportLines(CheckLoaded(records, 1)),
              (Lines{"000:",
                     Numbered(1,
                              "Значение 'тип записи', равное 'а', недопустимо (использован "
                              "символ кириллицы). Допустимы следующие значения: "
                              "'abcdefgijklmr'"),
                     "105:", Numbered(1, "В маркере в поз.6 должен стоять код 'a'"),
                     // The 801 embedded in its 461 repeats $a.
                     "461:", "   Встр. 801:", Numbered(1, "Подполя 'a' не должны повторяться"),
                     "899:", holdingsLine, "899:", holdingsLine}));
}

}  // namespace
}  // namespace vorlane
