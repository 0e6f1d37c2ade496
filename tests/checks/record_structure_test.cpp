#include "checks/record_structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "checks/check_marks_fixture.h"
#include "checks/field_presence.h"
#include "checks/field_structure.h"
#include "checks/leader_check.h"
#include "record/parsed_record.h"
#include "settings/default_format_profile.h"
#include "support/mutated_records.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::FixtureEncoding;
using testing::FlagsCheckTest;
using testing::RecordBuilder;

struct FieldSpec {
    std::string tag;
    Text text;
};

std::string Digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

RecordBuilder Build(const std::vector<FieldSpec>& fields) {
    RecordBuilder builder;
    for (const FieldSpec& f : fields) {
        builder.Raw(f.tag, f.text);
    }
    return builder;
}

// Field `index` claims `extra` characters more than it holds (fewer when negative), and
// the starts of the later fields follow the claimed lengths, as in a record whose field
// was shortened without its directory being rebuilt.
RecordBuilder ClaimLonger(const std::vector<FieldSpec>& fields, size_t index, int extra) {
    RecordBuilder builder = Build(fields);
    long long start = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const long long length = static_cast<long long>(fields[i].text.size()) + 1;
        if (i == index) {
            builder.OverrideLength(i, Digits(length + extra, 4));
        } else if (i > index) {
            builder.OverrideStart(i, Digits(start + extra, 5));
        }
        start += length;
    }
    return builder;
}

class StructureCheckTest : public FlagsCheckTest {};

const std::vector<FieldSpec> kBook = {
    {"001", u"RU\\NLR\\1"},
    {"200",
     u"1 \x1F"
     u"aЗаглавие\x1F"
     u"fИ. Иванов"},
    {"700",
     u" 1\x1F"
     u"aИванов"},
};

// A record whose local field holds a stray field terminator inside its text.
const std::vector<FieldSpec> kWithStrayTerminator = {
    {"001", u"RU\\NLR\\2"},
    {"200",
     u"1 \x1F"
     u"aЗаглавие"},
    {"801",
     u" 0\x1F"
     u"aRU\x1F"
     u"bNLR"},
    {"995",
     u"  \x1F"
     u"aОФ\x1E"
     u"\x1F"
     u"bХран"},
};

// ---------------------------------------------------------------------------------
// The raw structure of the undecoded bytes.

struct RawCase {
    const char* name;
    RecordBuilder builder;
    int structureKind;
    int state;
    const char16_t* line;  // the message of line 1, when there is a finding
};

class RawStructureTest : public FlagsCheckTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawStructureTest, FindsTheFirstFault) {
    const RawCase& c = GetParam();
    SetKind(CheckKind::RecordStructure, c.structureKind);
    const std::string bytes = c.builder.BuildBytes(FixtureEncoding::kCp1251);
    g_recordLength = static_cast<int>(bytes.size());
    Text out = u"kept";
    int state = -1;
    CheckRawRecordStructure(nullptr, bytes, 0, out, 1, 0, 0, state);
    EXPECT_EQ(state, c.state);
    if (c.state == kRawStructureSound) {
        EXPECT_EQ(out, u"kept");
        return;
    }
    // The line, an empty line, and the field layout of the record.
    const Text decoded = sys::DecodeCodePage(sys::CodePage::kCp1251, bytes);
    const Text head = Line(1, c.line) + u"\r\n\r\n" + u"000: " + decoded.substr(0, 24) + u"\r\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
}

// The raw check as a plain walk states it: each whole entry's probe searched for a
// terminator, then, under the record-structure kind, the byte before the field and the
// field's length. What the check answers from its parse and its end-to-end shortcut must
// be this, on records broken in every small way.
int PlainRawState(const std::string& record, int structureKind) {
    const size_t end = record.find('\x1E');
    if (end == std::string::npos || end < 24) {
        return kRawStructureSound;
    }
    const std::string data = record.substr(end, record.size() - 1 - end);
    const auto number = [](const std::string& text) {
        size_t i = 0;
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        long long value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value = std::min(value * 10 + (text[i] - '0'), 2147483647LL);
        }
        return value;
    };
    for (size_t at = 24; at + 12 <= end; at += 12) {
        const std::string tag = record.substr(at, 3);
        const long long length = number(record.substr(at + 3, 4));
        const long long start = number(record.substr(at + 7, 5));
        if (length - 1 > 0 && start >= 0 &&
            start + length - 1 <= static_cast<long long>(data.size()) &&
            data.substr(static_cast<size_t>(start), static_cast<size_t>(length - 1))
                    .find('\x1E', 1) != std::string::npos) {
            return kRawLengthError;
        }
        if (structureKind == 0) {
            continue;
        }
        if (start < 0 || start >= static_cast<long long>(data.size()) ||
            data[static_cast<size_t>(start)] != '\x1E') {
            return kRawOffsetError;
        }
        if (tag != "001" && tag != "003" && length < 4) {
            return kRawShortField;
        }
    }
    return kRawStructureSound;
}

TEST_F(StructureCheckTest, RawStructureAsThePlainWalkOnSmallBreaks) {
    const std::string sound = Build(kBook).Raw("300", u"ab").BuildBytes(FixtureEncoding::kCp1251);
    const size_t end = sound.find('\x1E');
    std::vector<std::string> records = {sound};
    // Every digit of the directory moved one up and one down; a terminator put at every
    // place of the data area; a byte of a field taken out.
    for (size_t at = 24; at < end; ++at) {
        for (const int delta : {-1, 1}) {
            std::string changed = sound;
            changed[at] = static_cast<char>(changed[at] + delta);
            records.push_back(changed);
        }
    }
    for (size_t at = end + 1; at + 1 < sound.size(); ++at) {
        std::string changed = sound;
        changed[at] = '\x1E';
        records.push_back(changed);
        std::string shorter = sound;
        shorter.erase(at, 1);
        records.push_back(shorter);
    }
    // A long field, its data counted in several stretches: a terminator at places across
    // them.
    const std::string longer =
        Build(kBook).Raw("300", Text(9000, u'x')).BuildBytes(FixtureEncoding::kCp1251);
    records.push_back(longer);
    for (size_t at = longer.find('\x1E') + 1; at + 1 < longer.size(); at += 97) {
        std::string changed = longer;
        changed[at] = '\x1E';
        records.push_back(changed);
    }
    for (const int kind : {0, 1}) {
        SetKind(CheckKind::RecordStructure, kind);
        for (const std::string& record : records) {
            Text out;
            int state = -1;
            CheckRawRecordStructure(nullptr, record, 0, out, 1, 0, 0, state);
            ASSERT_EQ(state, PlainRawState(record, kind)) << "kind " << kind << ": " << record;
        }
    }
}

// Every record of the real files and copies of them broken at random, checked as the scan
// checks them (the parse of the bytes in scope, vouched free of control characters when
// the reader would) and as any other caller does: the plain walk's state each time.
TEST_F(StructureCheckTest, RawStructureAsThePlainWalkOnMutatedRealRecords) {
    const std::vector<std::string> records = testing::MutatedRealRecords();
    ASSERT_GT(records.size(), 200u);
    for (const int kind : {0, 1}) {
        SetKind(CheckKind::RecordStructure, kind);
        for (const std::string& record : records) {
            // The bytes of a record end at its first NUL.
            const int expected = PlainRawState(record.substr(0, record.find('\0')), kind);
            Text out;
            int state = -1;
            CheckRawRecordStructure(nullptr, record, 0, out, 1, 0, 0, state);
            ASSERT_EQ(state, expected) << "kind " << kind << ": " << record;
            // No byte but the last below the record terminator: what the reader vouches.
            const bool controlFree = std::none_of(record.begin(), record.end() - 1, [](char c) {
                return static_cast<unsigned char>(c) < 0x1D;
            });
            const RecordBytesParseScope scope(record, controlFree);
            state = -1;
            CheckRawRecordStructure(nullptr, record, 0, out, 1, 0, 0, state);
            ASSERT_EQ(state, expected) << "in scope, kind " << kind << ": " << record;
        }
    }
}

// The directory check's state as a plain walk of the decoded record states it: each whole
// entry's tag, the character before its field and its length, read from the text.
int PlainDirectoryState(TextView record, int structureKind, int tagsKind) {
    const size_t end = record.find(kFieldTerminator);
    if (end == TextView::npos || end < 24) {
        return kDirectorySound;
    }
    const TextView data = record.substr(end, record.size() - 1 - end);
    const auto number = [](TextView text) {
        size_t i = 0;
        while (i < text.size() && text[i] == u' ') {
            ++i;
        }
        long long value = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            value = std::min(value * 10 + (text[i] - u'0'), 2147483647LL);
        }
        return value;
    };
    int state = kDirectorySound;
    for (size_t at = 24; at + 12 <= end; at += 12) {
        const TextView tag = record.substr(at, 3);
        const long long length = number(record.substr(at + 3, 4));
        const long long start = number(record.substr(at + 7, 5));
        int undefined = 0;
        if (tagsKind != 0) {
            IsTagUndefined(tag, undefined);
        }
        if (structureKind != 0) {
            if (start < 0 || start >= static_cast<long long>(data.size()) ||
                data[static_cast<size_t>(start)] != kFieldTerminator) {
                return kDirectoryOffsetError;
            }
            if (tag != u"001" && tag != u"003" && length < 4) {
                return kDirectoryShortField;
            }
        }
        if (undefined == 1) {
            state = kDirectoryUndefinedTags;
        }
    }
    return state;
}

// Every record of the real files and copies of them broken at random, decoded one byte a
// character: the check's state is the plain walk's under each setting of its switches, the
// parse in scope or not, and a sound directory leaves no report.
TEST_F(StructureCheckTest, DirectoryAsThePlainWalkOnMutatedRealRecords) {
    for (const std::string& bytes : testing::MutatedRealRecords()) {
        Text record;
        for (const char c : bytes) {
            record.push_back(static_cast<unsigned char>(c));
        }
        for (const int structureKind : {0, 1}) {
            for (const int tagsKind : {0, 1}) {
                SetKind(CheckKind::RecordStructure, structureKind);
                SetKind(CheckKind::TagsDefined, tagsKind);
                const int expected = PlainDirectoryState(record, structureKind, tagsKind);
                for (const bool scoped : {false, true}) {
                    std::optional<RecordParseScope> scope;
                    if (scoped) {
                        scope.emplace(record);
                    }
                    Text out = u"before";
                    int state = -1;
                    CheckDirectory(record, 0, out, 1, 0, 0, state);
                    ASSERT_EQ(state, expected) << structureKind << tagsKind << scoped << bytes;
                    ASSERT_EQ(out.empty(), expected == kDirectorySound) << bytes;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RawStructureTest,
    ::testing::Values(
        RawCase{"sound", Build(kBook), 1, kRawStructureSound, nullptr},
        // A terminator two bytes before the end the directory gives is seen by the probe,
        // under any switch, and named by the field whose extent holds it.
        RawCase{"terminator_two_early_kind_off", ClaimLonger(kBook, 1, 2), 0, kRawLengthError,
                u"Ошибка в структуре записи - длина поля 200, указанная в справочнике, не "
                u"равна реальной длине поля"},
        RawCase{"terminator_two_early_kind_on", ClaimLonger(kBook, 1, 2), 1, kRawLengthError,
                u"Ошибка в структуре записи - длина поля 200, указанная в справочнике, не "
                u"равна реальной длине поля"},
        RawCase{"first_field_too_long", ClaimLonger(kBook, 0, 3), 0, kRawLengthError,
                u"Ошибка в структуре записи - длина поля 001, указанная в справочнике, не равна "
                u"реальной длине поля"},
        // A stray terminator inside a local field after 801 (its directory length counts
        // the stray byte): the local field is named, not the 801 before it.
        RawCase{"stray_terminator_inside_a_local_field", Build(kWithStrayTerminator), 1,
                kRawLengthError,
                u"Ошибка в структуре записи - длина поля 995, указанная в справочнике, не "
                u"равна реальной длине поля"},
        // One byte early escapes the probe; the next field then does not follow a
        // terminator.
        RawCase{"terminator_one_early_kind_on", ClaimLonger(kBook, 1, 1), 1, kRawOffsetError,
                u"Ошибка в длине или смещении - поле 700"},
        RawCase{"terminator_one_early_kind_off", ClaimLonger(kBook, 1, 1), 0, kRawStructureSound,
                nullptr},
        // The next field's probe then begins inside this one and meets its terminator.
        RawCase{"field_too_short", ClaimLonger(kBook, 1, -2), 0, kRawLengthError,
                u"Ошибка в структуре записи - длина поля 700, указанная в справочнике, не "
                u"равна реальной длине поля"},
        RawCase{"start_past_the_data", Build(kBook).OverrideStart(2, "99999"), 1, kRawOffsetError,
                u"Ошибка в длине или смещении - поле 700"},
        RawCase{"short_200", Build({{"001", u"x"}, {"200", u"1 "}}), 1, kRawShortField,
                u"Ошибка в структуре записи - поле 200"},
        RawCase{"short_200_kind_off", Build({{"001", u"x"}, {"200", u"1 "}}), 0, kRawStructureSound,
                nullptr},
        RawCase{"short_001_and_003_pass", Build({{"001", u"x"}, {"003", u"ab"}}), 1,
                kRawStructureSound, nullptr},
        RawCase{"blank_length_is_short", Build(kBook).OverrideLength(2, "    "), 1, kRawShortField,
                u"Ошибка в структуре записи - поле 700"}),
    [](const ::testing::TestParamInfo<RawCase>& p) { return std::string(p.param.name); });

TEST_F(StructureCheckTest, RawStructureNumbersOnCountsAndMarks) {
    const std::string bytes = ClaimLonger(kBook, 1, 2).BuildBytes(FixtureEncoding::kCp1251);
    g_recordLength = static_cast<int>(bytes.size());
    SetKind(CheckKind::RecordStructure, 0);
    Text out;
    int state = 0;
    CheckRawRecordStructure(nullptr, bytes, 4, out, 17, 1, 1, state);
    EXPECT_EQ(state, kRawLengthError);
    const Text line = Line(5,
                           u"Ошибка в структуре записи - длина поля 200, указанная в справочнике, "
                           u"не равна реальной длине поля");
    EXPECT_EQ(out.substr(0, line.size()), line);
    // Counted under the record-structure kind although that switch is off.
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::RecordStructure], 1);
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(17, u"RU\\NLR\\1")});

    ClearList();
    g_errorRecordsByCheckKind.fill(0);
    CheckRawRecordStructure(nullptr, bytes, 0, out, 17, 0, 0, state);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::RecordStructure], 0);
}

TEST_F(StructureCheckTest, RawStructureWithoutDirectoryFindsNothing) {
    Text out = u"kept";
    int state = -1;
    CheckRawRecordStructure(nullptr, std::string(40, 'x') + "\x1D", 0, out, 1, 1, 1, state);
    EXPECT_EQ(state, kRawStructureSound);
    EXPECT_EQ(out, u"kept");
    // The bytes end at a NUL, so the broken field behind it is never seen.
    std::string bytes = ClaimLonger(kBook, 1, 2).BuildBytes(FixtureEncoding::kCp1251);
    bytes[10] = '\0';
    CheckRawRecordStructure(nullptr, bytes, 0, out, 1, 1, 1, state);
    EXPECT_EQ(state, kRawStructureSound);
    EXPECT_TRUE(Listed().empty());
}

// ---------------------------------------------------------------------------------
// The directory of the decoded record.

RecordBuilder WithTags(const std::vector<std::string>& tags) {
    RecordBuilder builder;
    builder.Control("001", u"id");
    for (const std::string& tag : tags) {
        builder.Raw(tag,
                    u"  \x1F"
                    u"ax");
    }
    return builder;
}

TEST_F(StructureCheckTest, DirectoryOfASoundRecordEmptiesTheReport) {
    Text out = u"old";
    int state = -1;
    CheckDirectory(Build(kBook).BuildText(), 0, out, 1, 1, 1, state);
    EXPECT_EQ(state, kDirectorySound);
    EXPECT_EQ(out, u"");
    EXPECT_TRUE(Listed().empty());
}

TEST_F(StructureCheckTest, DirectoryNamesElevenUndefinedTagsThenDots) {
    const std::vector<std::string> undefined = {"104", "107", "108", "109", "111", "112",
                                                "113", "114", "118", "119", "129", "132"};
    Text out;
    int state = 0;
    CheckDirectory(WithTags(undefined).BuildText(), 2, out, 9, 1, 1, state);
    EXPECT_EQ(state, kDirectoryUndefinedTags);
    EXPECT_EQ(out, Line(3,
                        u"Теги полей 104, 107, 108, 109, 111, 112, 113, 114, 118, 119, "
                        u"129... не определены в формате RUSMARC"));
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::TagsDefined], 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::RecordStructure], 0);
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(9, u"id")});

    // Eleven fit without the dots; defined and local tags are not named.
    std::vector<std::string> eleven(undefined.begin(), undefined.end() - 1);
    eleven.insert(eleven.begin(), {"200", "689", "999"});
    CheckDirectory(WithTags(eleven).BuildText(), 0, out, 9, 0, 0, state);
    EXPECT_EQ(out, Line(1,
                        u"Теги полей 104, 107, 108, 109, 111, 112, 113, 114, 118, 119, "
                        u"129 не определены в формате RUSMARC"));
}

TEST_F(StructureCheckTest, DirectoryOffsetErrorReplacesTheUndefinedTags) {
    const RecordBuilder builder = WithTags({"104", "200", "700"}).OverrideStart(3, "00001");
    Text out;
    int state = 0;
    CheckDirectory(builder.BuildText(), 0, out, 5, 1, 1, state);
    EXPECT_EQ(state, kDirectoryOffsetError);
    EXPECT_EQ(out, Line(1, u"Ошибка в длине или смещении"));
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::RecordStructure], 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::TagsDefined], 0);
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(5, u"id")});
}

TEST_F(StructureCheckTest, DirectoryFindingsFollowTheirSwitches) {
    const Text record = WithTags({"104", "200", "700"}).OverrideStart(3, "00001").BuildText();
    struct Case {
        int structureKind;
        int tagsKind;
        int state;
    };
    for (const Case& c : {Case{1, 0, kDirectoryOffsetError}, Case{0, 1, kDirectoryUndefinedTags},
                          Case{0, 0, kDirectorySound}}) {
        SetKind(CheckKind::RecordStructure, c.structureKind);
        SetKind(CheckKind::TagsDefined, c.tagsKind);
        Text out = u"old";
        int state = -1;
        CheckDirectory(record, 0, out, 1, 0, 0, state);
        EXPECT_EQ(state, c.state) << c.structureKind << c.tagsKind;
        EXPECT_EQ(out.empty(), c.state == kDirectorySound);
    }
}

TEST_F(StructureCheckTest, DirectoryShortFieldOutside001And003) {
    Text out;
    int state = 0;
    CheckDirectory(Build({{"001", u"x"}, {"003", u"ab"}, {"200", u"1 "}}).BuildText(), 0, out, 1, 1,
                   0, state);
    EXPECT_EQ(state, kDirectoryShortField);
    EXPECT_EQ(out, Line(1, u"Ошибка в структуре записи - поле 200"));
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::RecordStructure], 1);

    CheckDirectory(Build({{"001", u"x"}, {"003", u"ab"}}).BuildText(), 0, out, 1, 1, 0, state);
    EXPECT_EQ(state, kDirectorySound);
    // A record without any field terminator has no directory.
    CheckDirectory(Text(30, u'1') + u"\x1D", 0, out, 1, 1, 0, state);
    EXPECT_EQ(state, kDirectorySound);
}

// ---------------------------------------------------------------------------------
// Line breaks and control characters.

TEST_F(StructureCheckTest, LineBreakIsQuotedWithTwentyCharactersAround) {
    const Text after20 = u"abcdefghijklmnopqrst";
    const Text before20 = u"ABCDEFGHIJKLMNOPQRST";
    const Text message =
        u"Запись содержит символ <возврат каретки> - десятичный код 13, - в строке текста: '";
    struct Case {
        Text record;
        Text context;
    };
    const std::vector<Case> cases = {
        // Fewer than 20 before: nothing of them is quoted.
        {u"01234\n" + after20 + u"xyz", u"... <ВК> " + after20 + u"..."},
        {u"0123456" + before20 + u"\n" + after20, u"..." + before20 + u" <ВК> " + after20 + u"..."},
        {u"\n" + after20, u" <ВК> " + after20 + u"..."},
        {before20 + u"\nshort", u"..." + before20 + u" <ВК> ..."},
    };
    for (const Case& c : cases) {
        Text out;
        int found = 0;
        CheckLineBreak(c.record, 1, out, found);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(out, Line(2, message + c.context + u"'"));
    }
    Text out = u"old";
    int found = 1;
    CheckLineBreak(u"no line break\r here", 0, out, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(out, u"");
    EXPECT_TRUE(Listed().empty());
}

TEST_F(StructureCheckTest, ControlCharactersOneLinePerFieldButTheFirst) {
    const Text record = Build({{"001", u"id\x07"},
                               {"200",
                                u"1 \x1F"
                                u"ab\x07"
                                u"c\x01"
                                u"d"},
                               {"300",
                                u"  \x1F"
                                u"aclean"},
                               {"700",
                                u" 1\x1F"
                                u"a\x02"
                                u"x"}})
                            .BuildText();
    g_recordLength = static_cast<int>(record.size());
    Text out;
    int found = 0;
    CheckNonPrintingChars(record, 3, out, found);
    EXPECT_EQ(found, 1);
    const Text tail = u"' - обнаружен непечатный символ с десятичным кодом ";
    EXPECT_EQ(out, Lines({Line(4,
                               u"В поле 200 после текста: '1 \x1F"
                               u"ab" +
                                   tail + u"7"),
                          Line(5,
                               u"В поле 700 после текста: ' 1\x1F"
                               u"a" +
                                   tail + u"2")}));
}

TEST_F(StructureCheckTest, ControlCharactersOnlyWithinTheRecordLength) {
    const Text record = Build({{"001", u"id"},
                               {"200",
                                u"1 \x1F"
                                u"a\x07"},
                               {"700",
                                u" 1\x1F"
                                u"a\x02"}})
                            .BuildText();
    Text out = u"old";
    int found = 1;
    // Longer than the record text: no data area at all.
    g_recordLength = static_cast<int>(record.size()) + 1;
    CheckNonPrintingChars(record, 0, out, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(out, u"");
    // Shorter: the fields past it are not examined.
    g_recordLength = static_cast<int>(record.size()) - 4;
    CheckNonPrintingChars(record, 0, out, found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(out.find(u"700"), Text::npos);
    EXPECT_NE(out.find(u"200"), Text::npos);
}

// The first control character and the line break are found wherever they stand in the
// text (the search passes over several characters at a time), and characters of the
// high ranges or just at the limits are not taken for them.
TEST_F(StructureCheckTest, ControlCharactersAndLineBreaksAtEveryPlace) {
    const Text tail = u"' - обнаружен непечатный символ с десятичным кодом ";
    for (size_t length = 1; length <= 19; ++length) {
        for (size_t at = 0; at < length; ++at) {
            for (const char16_t control : {char16_t{0x01}, char16_t{0x0A}, char16_t{0x1C}}) {
                // Letters, the terminator-like 0x1D..0x1F, and characters from 0x8000 on.
                Text value;
                for (size_t k = 0; k < length; ++k) {
                    const char16_t filler[] = {u'z', 0x1F, 0x8000, 0xFFFF, 0x1D, u'Я'};
                    value += k == at ? control : filler[k % 6];
                }
                const Text field = u"1 " + value;
                const Text record = Build({{"001", u"id"}, {"200", field}}).BuildText();
                g_recordLength = static_cast<int>(record.size());
                Text out;
                int found = 0;
                CheckNonPrintingChars(record, 0, out, found);
                EXPECT_EQ(found, 1) << length << " " << at;
                EXPECT_EQ(out, Line(1, u"В поле 200 после текста: '" + field.substr(0, at + 2) +
                                           tail + FromAscii(std::to_string(control))))
                    << length << " " << at;
                CheckLineBreak(record, 0, out, found);
                EXPECT_EQ(found, control == 0x0A ? 1 : 0) << length << " " << at;
            }
        }
    }
    const Text high =
        Build({{"001", u"id"}, {"200", u"1 \x1F\x1D\x1E\x8000\xFFFF\x800A\x0B0A"}}).BuildText();
    g_recordLength = static_cast<int>(high.size());
    Text out;
    int found = 1;
    CheckLineBreak(high, 0, out, found);
    EXPECT_EQ(found, 0);
}

// ---------------------------------------------------------------------------------
// Every real record of tests/data/real goes through every check of this folder.

struct SweepResult {
    int records = 0;
    int rawFaults = 0;
    int directoryOffsetErrors = 0;
    Text leaderReports;
};

// Runs the checks of one decoded record and of its fields against the default profile.
void CheckDecoded(const Text& record, int number, SweepResult& result) {
    Text out;
    int state = 0;
    CheckLineBreak(record, 0, out, state);
    CheckDirectory(record, 0, out, number, 1, 1, state);
    result.directoryOffsetErrors += state == kDirectoryOffsetError ? 1 : 0;
    CheckNonPrintingChars(record, 0, out, state);
    CheckLeader(record, 0, out);
    result.leaderReports += out;
    out.clear();
    CheckMandatoryFields(record, kDefaultMandatoryFields, out);
    CheckNonRepeatableFields(record, kDefaultNonRepeatableFields, out);
    std::vector<int> tags;
    GetDirectoryTags(record, tags);
    std::vector<int> seen(1000, 0);
    for (int tag : tags) {
        if (tag < 1 || tag > 999) {
            continue;
        }
        const int entry = ProfileEntryOfTag(tag);
        const Text tagText = FromAscii(std::to_string(1000 + tag).substr(1));
        const int occurrence = ++seen[static_cast<size_t>(tag)];
        Text field;
        GetField(tagText, record, field, occurrence);
        int last = 0;
        CheckFieldStructure(record, field, tagText, occurrence, 0, last, g_ind1Values[entry],
                            g_ind2Values[entry], g_allowedSubfields[entry],
                            g_mandatorySubfields[entry], g_nonRepeatableSubfields[entry], out,
                            number, 1, 1);
        if (tag / 100 == 4) {
            CheckNonRepeatableEmbeddedFields(field, last, last, kDefaultNonRepeatableFields, out,
                                             state);
        }
    }
}

SweepResult Sweep(const std::string& relative) {
    const std::string bytes = testing::ReadFileBytes(testing::RealDataPath(relative));
    SweepResult result;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\x1D', from);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string raw = bytes.substr(from, end - from);
        from = end;
        const int number = ++result.records;
        g_recordLength = static_cast<int>(raw.size());
        Text out;
        int state = 0;
        CheckRawRecordStructure(nullptr, raw, 0, out, number, 1, 1, state);
        result.rawFaults += state != kRawStructureSound ? 1 : 0;
        CheckDecoded(sys::DecodeCodePage(sys::CodePage::kCp1251, raw), number, result);
        CheckDecoded(sys::DecodeUtf8(raw), number, result);
    }
    return result;
}

class RealRecordsTest : public StructureCheckTest {
  protected:
    void SetUp() override {
        StructureCheckTest::SetUp();
        SetDefaultFormatProfile();
    }
};

TEST_F(RealRecordsTest, EveryFileIsCheckedWithoutACrash) {
    for (const char* file :
         {"nlr/TEST2.ISO", "nlr/ur.iso", "marcrecord/rusmarc_1.iso", "neb/7-rusmarc.mrc",
          "neb/damaged-rsl-10-broken.mrc", "neb/marc21-twin-01002988236.mrc",
          "neb/nlr-005177748.mrc", "neb/nlr-005177757-p9.mrc", "neb/nlr-009670326-language.mrc",
          "neb/nlr-009671045-series.mrc", "neb/not-iso2709-marcxml.mrc",
          "neb/rgb-01002988236-rusmarc.iso", "neb/rgb-01003543129-1-series.iso",
          "neb/rgb-01003543129-2-series.iso", "neb/rgb-01010085686-set.iso", "neb/rusmarc2marc.mrc",
          "unimarc-fr/bib.mrc"}) {
        EXPECT_GT(Sweep(file).records, 0) << file;
    }
}

TEST_F(RealRecordsTest, CleanFilesHaveASoundStructure) {
    for (const char* file : {"nlr/TEST1.ISO", "nlr-reordered/test1.iso"}) {
        const SweepResult result = Sweep(file);
        EXPECT_EQ(result.records, 81) << file;
        EXPECT_EQ(result.rawFaults, 0) << file;
    }
}

TEST_F(RealRecordsTest, DamagedFilesAreFound) {
    const SweepResult damaged = Sweep("neb/damaged-marc21-1251-split.mrc");
    EXPECT_GT(damaged.rawFaults, 0);
    // A Cyrillic letter in the type of record.
    const SweepResult cyrillic = Sweep("marcrecord/rusmarc_2.iso");
    // (The line is justified, so only its words are sought.)
    EXPECT_NE(cyrillic.leaderReports.find(u"'а'"), Text::npos);
    EXPECT_NE(cyrillic.leaderReports.find(u"кириллицы"), Text::npos);
}

}  // namespace
}  // namespace vorlane
