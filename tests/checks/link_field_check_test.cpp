// The check of one link field: repeated embedded fields, one block per embedded field,
// the $1 rules, the link against the record's hierarchical level, the undefined embedded
// tags, and what it counts.
#include "checks/link_field_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check_marks_fixture.h"
#include "check_test_support.h"
#include "checks/check_state.h"
#include "checks/coded_fields.h"
#include "checks/field_dispatch.h"
#include "checks/record_check.h"
#include "checks/value_checks.h"
#include "record/parsed_record.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "settings/default_format_profile.h"
#include "support/record_builder.h"
#include "sys/input_file.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::Field;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;
using testing::U8;

const Text kSetLevelMessage =
    u"В записи на физическую единицу код иерархического уровня в маркере должен иметь "
    u"значение, равное '2'";
const Text kHostLevelMessage =
    u" Для записи с иерархическими связями значение кода иерархического уровня в маркере "
    u"должно иметь значения, равные '1' или '2'";
const Text kFlatLevelMessage =
    u"В 'плоской' записи код иерархического уровня должен иметь значения, равные '0' или ' ' "
    u"(пробел)";
const Text kRepeatedHead = u"В записи повторяются следующие встроенные неповторяемые поля: ";
const Text kMissing1 = u"Отсутствует обязательное подполе $1";
const Text kEmpty1 = u"Подполе $1 не заполнено";
const Text kBareLink = u"Отсутствует ссылка в поле связи - $1001...";

Text FirstIndicator(TextView values) {
    return u"Первый индикатор должен иметь значения '" + Text(values) + u"'";
}
Text Missing(TextView codes) {
    return u"В поле отсутствуют следующие обязательные подполя: '" + Text(codes) + u"'";
}
Text Repeated(TextView codes) {
    return u"Подполя '" + Text(codes) + u"' не должны повторяться";
}
Text Undefined(TextView list) {
    return u"Теги полей " + Text(list) + u" не определены в формате RUSMARC";
}

Text RecordOfLevel(char16_t h) {
    Text leader = u"     nam0 22      i 450 ";
    leader[8] = h;
    return RecordBuilder().Leader(leader).Control("001", u"RU\\test\\1").BuildText();
}

const Text kLinkToSet = Subfields({Embedded("001", u"RU\\NLR\\set")});

// The link field check with a profile of the fixture's own, at the view's card width.
class LinkFieldCheckTest : public testing::FlagsCheckTest {
  protected:
    void SetUp() override {
        FlagsCheckTest::SetUp();
        SetProfile(200, u"01", u"", u"", u"a5z", u"");
        SetProfile(606, u"", u"", u"", u"", u"a2");
        SetProfile(105, u"", u"", u"", u"", u"");
    }

    void SetProfile(int tag, TextView ind1, TextView ind2, TextView allowed, TextView mandatory,
                    TextView nonRepeatable) {
        const size_t k = static_cast<size_t>(ProfileEntryOfTag(tag));
        ind1_[k] = ind1;
        ind2_[k] = ind2;
        allowed_[k] = allowed;
        mandatory_[k] = mandatory;
        nonRepeatable_[k] = nonRepeatable;
    }

    // Runs the check; errNoOut must come back as errNo, and no subfield delimiter may be
    // left in the result.
    Text Check(TextView tag, TextView record, TextView fieldData, int errNo = 0, int countFlag = 0,
               int markFlag = 0) {
        int errNoOut = -1;
        Text out = u"left over";
        CheckLinkField(errNo, errNoOut, tag, record, fieldData, nonRepeatableFields_, ind1_, ind2_,
                       allowed_, mandatory_, nonRepeatable_, out, 12, countFlag, markFlag,
                       g_checkState.caches);
        EXPECT_EQ(errNoOut, errNo);
        EXPECT_EQ(out.find(kSubfieldMarker), Text::npos) << U8(out);
        return out;
    }

    static Text Joined(std::initializer_list<Text> pieces) { return Lines(pieces); }

    Text nonRepeatableFields_ = u"200101";
    ProfileColumn ind1_{};
    ProfileColumn ind2_{};
    ProfileColumn allowed_{};
    ProfileColumn mandatory_{};
    ProfileColumn nonRepeatable_{};
};

// A 461 with one structure line of its own, a link to its set, two embedded 200 (a field
// that may occur once) of which the second has one structure finding, in a record of
// hierarchical level 1.
TEST_F(LinkFieldCheckTest, ReportOfASetLinkWithRepeatedTitle) {
    const Text field =
        Field({Embedded("001", u"RU\\NLR\\set"), Embedded("200", u"1 ", {{u'a', u"Первый"}}),
               Embedded("200", u"5 ", {{u'a', u"Второй"}})},
              u" 0");
    const Text out = Check(u"461", RecordOfLevel(u'1'), field, 1, 1);

    const Text expected =
        u"\r\n" + Joined({Line(2, kRepeatedHead + u"200"), Line(3, kSetLevelMessage),
                          u"   Встр. 200:", Line(1, FirstIndicator(u"01"))});
    EXPECT_EQ(U8(out), U8(expected));
    // The hierarchy line is wrapped: its continuation starts at column 10.
    EXPECT_NE(Line(3, kSetLevelMessage).find(u"\r\n          "), Text::npos);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::NonRepeatableFields], 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Indicators], 1);
}

TEST_F(LinkFieldCheckTest, NothingFoundGivesTheEmptyReport) {
    const Text field = Field(
        {Embedded("001", u"RU\\NLR\\set"), Embedded("200", u"1 ", {{u'a', u"Заглавие"}})}, u" 0");
    EXPECT_EQ(U8(Check(u"461", RecordOfLevel(u'2'), field, 3, 1)), "");
    EXPECT_EQ(
        U8(Check(u"464", RecordOfLevel(u'0'), Field({Embedded("700", u" 1", {{u'a', u"N"}})}))),
        "");
    for (int kind = 0; kind < kCheckKindCount; ++kind) {
        EXPECT_EQ(g_errorRecordsByCheckKind[kind], 0) << kind;
    }
}

// The three $1 lines are numbered 1 and belong to the embedded part.
TEST_F(LinkFieldCheckTest, SubfieldOneLines) {
    const Text bad200 = Subfields({Embedded("200", u"5 ", {{u'a', u"T"}})});
    struct Case {
        std::string name;
        Text tag;
        Text fieldData;
        char16_t level;
        Text expected;
    };
    const std::vector<Case> cases = {
        {"461 without $1", u"461", Field({{u'a', u"x"}}, u" 0"), u'1',
         Joined({Line(3, kFlatLevelMessage), Line(1, kMissing1)})},
        {"464 without $1", u"464", Field({{u'a', u"x"}}, u" 0"), u'1', Line(1, kMissing1)},
        {"only $1 empty at the end", u"464", u" 0\u001F1", u'0', Line(1, kMissing1)},
        {"empty $1, then an embedded 200", u"464", u" 0\u001F1" + bad200, u'0', Line(1, kEmpty1)},
        {"empty $1 after a checked 200", u"464", u" 0" + bad200 + u"\u001F1\u001F1" + bad200, u'0',
         Joined({u"   Встр. 200:", Line(1, FirstIndicator(u"01")), Line(1, kEmpty1)})},
        {"$1 at the end after others", u"464", u" 0" + bad200 + u"\u001F1", u'0',
         Joined({u"   Встр. 200:", Line(1, FirstIndicator(u"01"))})},
        {"a bare 001 is a link", u"461", u" 0\u001F1001", u'0',
         Joined({Line(3, kSetLevelMessage), Line(1, kBareLink)})},
        {"a bare 001 in a set volume", u"461", u" 0\u001F1001", u'2', Line(1, kBareLink)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U8(Check(c.tag, RecordOfLevel(c.level), c.fieldData, 2)), U8(c.expected));
    }
}

// Only 461 and 463 are held against the hierarchical level, by whether they link to
// another record.
TEST_F(LinkFieldCheckTest, HierarchyLevelRules) {
    const Text flat = Field({Embedded("700", u" 1", {{u'a', u"N"}})}, u" 0");
    const Text linked = u" 0" + kLinkToSet;
    struct Case {
        Text tag;
        bool link;
        char16_t level;
        Text message;  // empty: no line
    };
    const std::vector<Case> cases = {
        {u"461", true, u'2', u""},
        {u"461", true, u'1', kSetLevelMessage},
        {u"461", true, u'0', kSetLevelMessage},
        {u"463", true, u'2', u""},
        {u"463", true, u'1', u""},
        {u"463", true, u'0', kHostLevelMessage},
        {u"463", true, u' ', kHostLevelMessage},
        {u"461", false, u'0', u""},
        {u"461", false, u' ', u""},
        {u"461", false, u'2', kFlatLevelMessage},
        {u"463", false, u'1', kFlatLevelMessage},
        {u"463", false, u' ', u""},
        {u"464", true, u'0', u""},
        {u"464", false, u'2', u""},
        {u"423", true, u'0', u""},
        {u"604", false, u'1', u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.tag) + (c.link ? " linked, level " : " flat, level ") +
                     U8(Text(1, c.level)));
        const Text out = Check(c.tag, RecordOfLevel(c.level), c.link ? linked : flat, 4);
        EXPECT_EQ(U8(out), c.message.empty() ? "" : U8(Line(5, c.message)));
    }
    // The host rule keeps its leading blank: two blanks after the number's point.
    CardWidthScope wide(2000);
    EXPECT_EQ(U8(Check(u"463", RecordOfLevel(u'0'), linked, 4)),
              U8(u"     5.  " + kHostLevelMessage.substr(1)));
}

// Eleven undefined tags are named and a twelfth shows as "..."; each occurrence is named.
TEST_F(LinkFieldCheckTest, UndefinedEmbeddedTags) {
    const std::vector<std::string> tags = {"104", "109", "190", "240", "250", "260",
                                           "290", "350", "390", "699", "888", "777"};
    Text field = u" 0";
    for (const std::string& tag : tags) {
        field += Subfields({Embedded(tag, u"  ", {{u'a', u"x"}})});
    }
    const Text out = Check(u"464", RecordOfLevel(u'0'), field, 2, 1);
    EXPECT_EQ(U8(out),
              U8(Line(3, Undefined(u"104, 109, 190, 240, 250, 260, 290, 350, 390, 699, 888..."))));
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::TagsDefined], 1);

    const Text twice =
        Field({Embedded("104", u"  ", {{u'a', u"x"}}), Embedded("104", u"  ", {{u'a', u"y"}})});
    EXPECT_EQ(U8(Check(u"464", RecordOfLevel(u'0'), twice)), U8(Line(1, Undefined(u"104, 104"))));

    SetKind(CheckKind::TagsDefined, 0);
    EXPECT_EQ(U8(Check(u"464", RecordOfLevel(u'0'), field, 2, 1)), "");
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::TagsDefined], 1);
}

// The undefined-tags line follows the blocks and the hierarchy lines in number; a tag
// that quotes a subfield delimiter shows it as '$'. 623 has an entry and is undefined.
TEST_F(LinkFieldCheckTest, UndefinedTagsLineAfterTheBlocks) {
    SetProfile(623, u"", u"", u"", u"b", u"");
    const Text field =
        u" 0" + Subfields({Embedded("623", u"  ", {{u'a', u"x"}})}) + u"\u001F120\u001Faxx";
    const Text out = Check(u"463", RecordOfLevel(u'1'), field, 1);
    // The second embedded field's tag runs into its data, which then has no indicators.
    EXPECT_EQ(U8(out), U8(Joined({Line(2, kFlatLevelMessage), u"   Встр. 623:",
                                  Line(1, Missing(u"b")), u"   Встр. 020:",
                                  Line(1,
                                       u"Две позиции до первого разделителя подполя должны быть "
                                       u"отведены под индикаторы"),
                                  Line(2, u"В поле отсутствуют подполя"),
                                  Line(3, Undefined(u"623, 20$"))})));
}

// An embedded field of block 4, or of block 9 but 899, is only looked up as a tag.
TEST_F(LinkFieldCheckTest, TagsWithoutEntryGetNoBlock) {
    SetProfile(899, u"", u"", u"", u"j", u"");
    SetProfile(901, u"", u"", u"", u"j", u"");
    const Text field =
        Field({Embedded("461", u" 0", {{u'a', u"x"}}), Embedded("901", u"  ", {{u'a', u"x"}}),
               Embedded("899", u"  ", {{u'a', u"x"}})});
    EXPECT_EQ(U8(Check(u"464", RecordOfLevel(u'0'), field)),
              U8(Joined({u"   Встр. 899:", Line(1, Missing(u"j"))})));
}

// Embedded fields with findings give one heading each, numbered from 1; the others leave
// no trace.
TEST_F(LinkFieldCheckTest, OneBlockPerEmbeddedFieldWithFindings) {
    SetProfile(700, u"", u"01", u"", u"a", u"");
    SetProfile(701, u"", u"01", u"", u"a", u"");
    const Text field =
        Field({Embedded("700", u" 5", {{u'b', u"N"}}), Embedded("701", u" 1", {{u'a', u"N"}}),
               Embedded("701", u" 1", {{u'a', u"N"}, {u'4', u"07"}})});
    Text relator;
    int last = 0;
    CheckRelatorCode(u"07", 0, last, relator);
    ASSERT_FALSE(relator.empty());
    EXPECT_EQ(U8(Check(u"464", RecordOfLevel(u'0'), field)),
              U8(Joined({u"   Встр. 700:", Line(1, u"Второй индикатор должен иметь значения '01'"),
                         Line(2, Missing(u"a")), u"   Встр. 701:", relator})));
}

// The content findings of embedded coded-data fields count the link field once.
TEST_F(LinkFieldCheckTest, CodedFindingsCountedOncePerLinkField) {
    const Text bad105 = Subfields({Embedded("105", u"  ", {{u'a', u"Y"}})});
    Text content;
    int last = 0;
    CheckField105(u"  \u001FaY", 1, 0, last, content);
    ASSERT_FALSE(content.empty());

    const Text record = RecordOfLevel(u'0');
    Check(u"464", record, u" 0" + bad105 + bad105, 0, 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::CodedFields], 1);
    Check(u"464", record, u" 0" + bad105, 0, 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::CodedFields], 2);
    Check(u"464", record, u" 0" + bad105, 0, 0);
    Check(u"464", record, u" 0" + Subfields({Embedded("801", u" 0", {{u'c', u"1"}})}), 0, 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::CodedFields], 2);
}

// The structure checks of the embedded fields mark the record under the embedded tag;
// the link field check marks nothing itself.
TEST_F(LinkFieldCheckTest, MarksComeFromTheStructureChecks) {
    const Text field =
        Field({Embedded("200", u"5 ", {{u'a', u"T"}}), Embedded("200", u"1 ", {{u'a', u"T"}}),
               Embedded("104", u"  ", {{u'a', u"x"}})});
    const Text record = RecordOfLevel(u'2');
    EXPECT_FALSE(Check(u"461", record, field, 0, 0, 1).empty());
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(12, u"RU\\test\\1")});
}

// The own-holdings adjustments hold for the record at hand only.
TEST_F(LinkFieldCheckTest, OwnHoldingsAdjustmentForOneRecordOnly) {
    const Text field = Field({Embedded("606", u"  ", {{u'a', u"S"}, {u'2', u"x"}, {u'2', u"y"}})});
    const Text record = RecordOfLevel(u'0');
    const Text expected = Joined({u"   Встр. 606:", Line(1, Repeated(u"2"))});
    EXPECT_EQ(U8(Check(u"604", record, field)), U8(expected));
    g_ownHoldingsRecord = 1;
    EXPECT_EQ(U8(Check(u"604", record, field)), "");
    g_ownHoldingsRecord = 0;
    EXPECT_EQ(U8(Check(u"604", record, field)), U8(expected));
    EXPECT_EQ(U8(nonRepeatable_[ProfileEntryOfTag(606)]), "a2");
}

// In 481 and 482 the embedded title needs no $5, and $z only with $d.
TEST_F(LinkFieldCheckTest, TitleInASeeAlsoLink) {
    const Text record = RecordOfLevel(u'0');
    EXPECT_EQ(U8(Check(u"481", record, Field({Embedded("200", u"1 ", {{u'a', u"T"}})}))),
              U8(Joined({u"   Встр. 200:", Line(1, Missing(u"5"))})));
    EXPECT_EQ(
        U8(Check(u"481", record, Field({Embedded("200", u"1 ", {{u'a', u"T"}, {u'd', u"P"}})}))),
        U8(Joined({u"   Встр. 200:", Line(1, Missing(u"5z"))})));
    EXPECT_EQ(U8(Check(u"470", record, Field({Embedded("200", u"1 ", {{u'a', u"T"}})}))), "");
}

// The record check runs the link field check after the link field's own structure check:
// its lines number on from those, and its embedded-field lines from 1.
TEST_F(LinkFieldCheckTest, InTheRecordCheck) {
    const Text record = RecordBuilder()
                            .Leader(u"     nam1 22      i 450 ")
                            .Control("001", u"RU\\test\\1")
                            .Field("461", u" 2", {{u'a', u"x"}})
                            .BuildText();
    const Text report = CheckRecordWithDefaultSettings(record);
    const Text expected =
        Joined({u"461:", Line(1, u"Второй индикатор должен иметь значения '01'"),
                Line(2, Missing(u"1")), Line(3, kFlatLevelMessage), Line(1, kMissing1)});
    EXPECT_NE(report.find(expected), Text::npos) << U8(report);
}

// The records of every file of the real collection, decoded as a load decodes them.
struct SharedRecord {
    std::string file;
    int number = 0;
    RecordEncoding encoding = kEncodingUnknown;
    RecordText text;
};

std::vector<SharedRecord> ReadSharedRecords() {
    std::vector<SharedRecord> records;
    const std::filesystem::path root = testing::RealDataPath("");
    EXPECT_TRUE(std::filesystem::is_directory(root)) << root;
    if (!std::filesystem::is_directory(root)) {
        return records;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || extension == ".md" || extension == ".txt") {
            continue;
        }
        sys::InputFile file;
        EXPECT_TRUE(file.Open(entry.path().string())) << entry.path();
        ResetEncodingsForLoad();
        for (int number = 1;; ++number) {
            RawRecord raw;
            if (ReadRecordBytes(file, raw) != RecordRead::kComplete) {
                break;
            }
            SharedRecord record;
            record.file = entry.path().string();
            record.number = number;
            record.encoding = ScanRecordEncoding(raw.bytes, number);
            InputEncodingScope scope(record.encoding);
            DecodeRecord(raw.bytes, record.text);
            records.push_back(std::move(record));
        }
        ResetEncodingsForLoad();
    }
    return records;
}

// Every link field of the real files, checked with the built-in profile, as a record of
// the own holdings and as another: no delimiter in the result, errNoOut = errNo.
TEST_F(LinkFieldCheckTest, RealFiles) {
    SetDefaultFormatProfile();
    int linkFields = 0;
    int reports = 0;
    for (const SharedRecord& record : ReadSharedRecords()) {
        SCOPED_TRACE(record.file + " record " + std::to_string(record.number));
        std::vector<int> tags;
        GetDirectoryTags(record.text, tags);
        std::vector<int> seen(kTagCount, 0);
        for (int tag : tags) {
            if (tag < 0 || tag >= kTagCount ||
                !(tag / 100 == 4 || tag == 604 || tag == 576 || tag == 577)) {
                continue;
            }
            const int occurrence = ++seen[static_cast<size_t>(tag)];
            const Text tagText = FromAscii(std::to_string(tag));
            Text fieldData;
            GetField(tagText, record.text, fieldData, occurrence);
            ++linkFields;
            for (int own : {0, 1}) {
                g_ownHoldingsRecord = own;
                int errNoOut = -1;
                Text out;
                CheckLinkField(1, errNoOut, tagText, record.text, fieldData, g_nonRepeatableFields,
                               g_ind1Values, g_ind2Values, g_allowedSubfields, g_mandatorySubfields,
                               g_nonRepeatableSubfields, out, record.number, 1, 1,
                               g_checkState.caches);
                EXPECT_EQ(errNoOut, 1);
                EXPECT_EQ(out.find(kSubfieldMarker), Text::npos);
                reports += out.empty() ? 0 : 1;
                // The same field in the record in scope, as the record check gives it: its
                // embedded fields are then read from the markers of the record's parse.
                const RecordParseScope scope(record.text);
                const TextView inPlace = FieldOf(tagText, record.text, occurrence);
                ASSERT_EQ(inPlace, fieldData);
                Text outInPlace;
                CheckLinkField(1, errNoOut, tagText, record.text, inPlace, g_nonRepeatableFields,
                               g_ind1Values, g_ind2Values, g_allowedSubfields, g_mandatorySubfields,
                               g_nonRepeatableSubfields, outInPlace, record.number, 1, 1,
                               g_checkState.caches);
                EXPECT_EQ(testing::U8(outInPlace), testing::U8(out));
                // And with that view handed over, as the field loop hands it.
                const ParsedRecord* parse = ScopedParseOf(record.text);
                ASSERT_NE(parse, nullptr);
                const FieldView view = parse->Field(*parse->Find(tagText, occurrence));
                ASSERT_EQ(view.text().data(), inPlace.data());
                Text outWithView;
                CheckLinkField(1, errNoOut, tagText, record.text, inPlace, g_nonRepeatableFields,
                               g_ind1Values, g_ind2Values, g_allowedSubfields, g_mandatorySubfields,
                               g_nonRepeatableSubfields, outWithView, record.number, 1, 1,
                               g_checkState.caches, &view);
                EXPECT_EQ(testing::U8(outWithView), testing::U8(out));
            }
            g_ownHoldingsRecord = 0;
        }
    }
    EXPECT_GT(linkFields, 60);
    EXPECT_GT(reports, 0);
}

// The record check with the link field check in its dispatch: every record of the real
// files gets its whole error list, the embedded fields' blocks among it.
TEST_F(LinkFieldCheckTest, RealFilesWholeRecordCheck) {
    int records = 0;
    int embeddedBlocks = 0;
    for (const SharedRecord& record : ReadSharedRecords()) {
        SCOPED_TRACE(record.file + " record " + std::to_string(record.number));
        InputEncodingScope scope(record.encoding);
        const Text report = CheckRecordWithDefaultSettings(record.text);
        EXPECT_EQ(report.find(kSubfieldMarker), Text::npos);
        embeddedBlocks += report.find(u"   Встр. ") != Text::npos ? 1 : 0;
        ++records;
    }
    EXPECT_GT(records, 90);
    EXPECT_GT(embeddedBlocks, 0);
}

}  // namespace
}  // namespace vorlane
