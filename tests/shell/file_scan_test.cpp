#include "shell/file_scan.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "checks/record_structure.h"
#include "record/parsed_record.h"
#include "record/record_bytes.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "support/indexed_records.h"
#include "support/parse_description.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::CharacterSetCodeOf;
using testing::DescribeParse;
using testing::Embedded;
using testing::Field100For;
using testing::FixtureEncoding;
using testing::LeaderWith;
using testing::RecordBuilder;

std::string Record(TextView id, TextView title, const char* code, FixtureEncoding enc,
                   char16_t level = u'm', char16_t hierarchy = u'0', TextView setId = {}) {
    RecordBuilder b;
    b.Leader(LeaderWith(level, hierarchy)).Control("001", id);
    b.Field("100", u"  ", {{'a', Field100For(code)}});
    b.Field("200", u"1 ", {{'a', Text(title)}});
    if (!setId.empty()) {
        b.Field("461", u" 0", {Embedded("001", setId)});
    }
    return b.BuildBytes(enc);
}

class FileScanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlane-scan-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::string error;
        index_ = LinkIndex::Create(folder_, error);
        ASSERT_TRUE(index_) << error;
        ResetEncodingsForLoad();
        PrepareSettingsForFileLoad();
        g_multiVolumeLinks.clear();
    }
    void TearDown() override {
        index_.reset();
        std::filesystem::remove_all(folder_);
    }
    ScanResult Scan(std::string bytes, const ScanHooks& hooks = {}) {
        file_.OpenBytes(std::move(bytes));
        InstallRecordFetcher(file_, *index_);
        return ScanInputFile(file_, *index_, hooks);
    }
    Text Fetch(int number) {
        Text out;
        EXPECT_TRUE(FetchIndexedRecord(index_.get(), number, out));
        return out;
    }

    std::string folder_;
    std::unique_ptr<LinkIndex> index_;
    sys::InputFile file_;
};

TEST_F(FileScanTest, RealOffsetsAcrossLineEndsAndMixedEncodings) {
    const std::string r1 = Record(u"A", u"Первая", "89", FixtureEncoding::kCp1251);
    const std::string r2 = Record(u"B", u"Вторая", "79", FixtureEncoding::kCp866);
    const std::string r3 = Record(u"C", u"Третья", "50", FixtureEncoding::kUtf8);
    const ScanResult result = Scan(r1 + "\r\n" + r2 + "\n" + r3 + "\r\n");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.recordCount, 3);
    EXPECT_TRUE(result.recordEndSeen);  // a trailing line end raises no warning
    EXPECT_EQ(EndOfFileWarning(result), u"");
    EXPECT_EQ(index_->OffsetOf(2).offset, static_cast<int32_t>(r1.size() + 2));
    EXPECT_EQ(index_->OffsetOf(3).offset, static_cast<int32_t>(r1.size() + 2 + r2.size() + 1));
    EXPECT_EQ(index_->OffsetOf(3).length, static_cast<int32_t>(r3.size()));
    EXPECT_EQ(index_->EncodingOf(1), kEncodingCp1251);
    EXPECT_EQ(index_->EncodingOf(2), kEncodingCp866);
    EXPECT_EQ(index_->EncodingOf(3), kEncodingUtf8);
    // Each record is read back by its own encoding, whatever was scanned last.
    EXPECT_EQ(SubfieldText(u"a", FieldText(u"200", Fetch(1))), u"Первая");
    EXPECT_EQ(SubfieldText(u"a", FieldText(u"200", Fetch(2))), u"Вторая");
    EXPECT_EQ(SubfieldText(u"a", FieldText(u"200", Fetch(3))), u"Третья");
}

TEST_F(FileScanTest, DosEndOfFileInsideARecord) {
    const std::string r1 = Record(u"A", u"One", "89", FixtureEncoding::kCp1251);
    std::string r2 = Record(u"B", u"Two", "89", FixtureEncoding::kCp1251);
    r2.insert(30, 1, '\x1A');
    const ScanResult result = Scan(r1 + r2 + r1);
    EXPECT_EQ(result.recordCount, 1);
    EXPECT_FALSE(result.recordEndSeen);
    EXPECT_TRUE(result.endedAtDosEof);
    EXPECT_EQ(EndOfFileWarning(result), u"В ЗАПИСИ 2 ОБНАРУЖЕН СИМВОЛ КОНЦА ФАЙЛА - Ox1A");
}

TEST_F(FileScanTest, EmptyFileAndUnterminatedTail) {
    // A file without records has the warning only for a real byte 0x1A.
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string warning;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"MARCXML", testing::ReadFileBytes(testing::RealDataPath("neb/not-iso2709-marcxml.mrc")),
         u""},
        {"0x1A", "\x1A", u"В ЗАПИСИ 1 ОБНАРУЖЕН СИМВОЛ КОНЦА ФАЙЛА - Ox1A"},
        {"0x1A in junk", "junk\x1Ajunk", u"В ЗАПИСИ 1 ОБНАРУЖЕН СИМВОЛ КОНЦА ФАЙЛА - Ox1A"},
    };
    for (const Case& c : cases) {
        const ScanResult empty = Scan(c.bytes);
        EXPECT_EQ(empty.recordCount, 0) << c.what;
        EXPECT_EQ(EndOfFileWarning(empty), c.warning) << c.what;
    }

    const std::string r1 = Record(u"A", u"One", "89", FixtureEncoding::kCp1251);
    const ScanResult tail = Scan(r1 + r1.substr(0, 40));
    EXPECT_EQ(tail.recordCount, 1);
    EXPECT_FALSE(tail.recordEndSeen);
    EXPECT_FALSE(tail.endedAtDosEof);
}

TEST_F(FileScanTest, BrokenStructureIsIndexedButNotLinked) {
    const std::string set = Record(u"SET", u"Набор", "89", FixtureEncoding::kCp1251, u'm', u'1');
    const std::string vol =
        Record(u"V1", u"Том", "89", FixtureEncoding::kCp1251, u'm', u'2', u"SET");
    std::vector<int> decodedStates;
    ScanHooks hooks;
    hooks.rawStructureState = [](const RawRecord&, int number) { return number == 3 ? 2 : 0; };
    hooks.afterRecord = [&](const RawRecord&, const TextView* decoded, int, int state) {
        decodedStates.push_back(decoded == nullptr ? -state : state);
    };
    const ScanResult result = Scan(set + vol + vol, hooks);
    EXPECT_EQ(result.recordCount, 3);
    EXPECT_EQ(decodedStates, (std::vector<int>{0, 0, -2}));
    EXPECT_EQ(index_->Entries(LinkFile::kSet).size(), 1u);  // the broken twin adds no link
    Text fetched;
    LoadSetRecord(index_.get(), u"V1", fetched);
    EXPECT_EQ(SubfieldText(u"a", FieldText(u"200", fetched)), u"Набор");
    EXPECT_EQ(g_multiVolumeLinks.at(0), 1);
}

// The scan parses each record's bytes once and hands that parse to the structure check of
// the bytes, the field that tells the encoding and (for a code page) the parse of the
// decoded record; the reader tells which records hold no control character. Every answer
// made from them must be the answer of a fresh reading of a copy, which nothing vouches for:
// over sound, broken and control-laden records in the three encodings, and a real file.
TEST_F(FileScanTest, WhatTheScanReadsOnceAnswersAsAFreshReading) {
    std::string file;
    for (const FixtureEncoding enc :
         {FixtureEncoding::kCp1251, FixtureEncoding::kCp866, FixtureEncoding::kUtf8}) {
        const char* code = CharacterSetCodeOf(enc);
        RecordBuilder sound;
        sound.Control("001", u"ID").Field("100", u"  ", {{'a', Field100For(code)}});
        sound.Field("200", u"1 ", {{'a', u"Заглавие"}, {'e', u"сведения"}});
        sound.Field("700", u" 1", {{'a', u"Автор"}});
        const std::vector<std::pair<const char*, Text>> inFields = {{"control", u"до\x01после"},
                                                                    {"escape",
                                                                     u"a\x1B"
                                                                     u"b"},
                                                                    {"separator",
                                                                     u"a\x1C"
                                                                     u"b"},
                                                                    {"line feed", u"a\nb"},
                                                                    {"tab", u"a\tb"},
                                                                    {"none", u"обычный текст"}};
        for (const auto& [what, text] : inFields) {
            file += RecordBuilder(sound).Raw("300", text).BuildBytes(enc);
        }
        file +=
            RecordBuilder(sound).OverrideLength(2, "0099").BuildBytes(enc);  // over a terminator
        file += RecordBuilder(sound).OverrideStart(3, "00001").BuildBytes(enc);  // a wrong start
        file += RecordBuilder(sound).Raw("300", u"ab").BuildBytes(enc);          // a short field
        file += RecordBuilder(sound).OverrideLength(1, " 041").BuildBytes(enc);  // blank-padded
        file += RecordBuilder(sound).AppendToDirectory("70").BuildBytes(enc);    // a cut entry
        std::string withNul = RecordBuilder(sound).BuildBytes(enc);
        withNul[withNul.size() - 5] = '\0';  // read into a copy of its own, NUL as a blank
        file += withNul + "\r\n";
        std::string controlFirst = RecordBuilder(sound).BuildBytes(enc);
        controlFirst[0] = '\x05';
        file += controlFirst;
    }
    file += testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO"));

    int records = 0;
    int vouched = 0;
    ScanHooks hooks;
    hooks.rawStructureState = [&](const RawRecord& raw, int number) {
        const std::string copy(raw.bytes);
        Text scanned;
        Text fresh;
        int scannedState = -1;
        int freshState = -1;
        CheckRawRecordStructure(index_.get(), raw.bytes, 0, scanned, number, 0, 0, scannedState);
        CheckRawRecordStructure(index_.get(), copy, 0, fresh, number, 0, 0, freshState);
        EXPECT_EQ(scannedState, freshState) << number;
        EXPECT_EQ(scanned, fresh) << number;
        std::string scannedField = "x";
        std::string freshField = "y";
        GetFieldA("100", raw.bytes, scannedField, 1);
        GetFieldA("100", copy, freshField, 1);
        EXPECT_EQ(scannedField, freshField) << number;
        EXPECT_EQ(GetFieldLengthA("100", raw.bytes, 1), GetFieldLengthA("100", copy, 1)) << number;
        return scannedState;
    };
    hooks.afterRecord = [&](const RawRecord& raw, const TextView* decoded, int number, int) {
        ++records;
        if (decoded == nullptr) {
            return;
        }
        // The text as a fresh decoding of a copy of the bytes gives it.
        const std::string bytesCopy(raw.bytes);
        Text again = u"left over";
        {
            const InputEncodingScope decodeBy(index_->EncodingOf(number));
            DecodeRecord(bytesCopy, again);
        }
        EXPECT_EQ(again, *decoded) << number;
        const ParsedRecord* scoped = ScopedParseOf(*decoded);
        ASSERT_NE(scoped, nullptr) << number;
        vouched += scoped->controlFree() ? 1 : 0;
        const Text copy(*decoded);
        const auto check = [&](TextView record, Text& out, int& found) {
            Text part;
            CheckLineBreak(record, 0, part, found);
            out = part;
            int more = 0;
            CheckNonPrintingChars(record, 0, part, more);
            out += part;
            found = found * 10 + more;
            int state = 0;
            CheckDirectory(record, 0, part, number, 0, 0, state);
            out += part;
            found = found * 10 + state;
        };
        Text scanned;
        Text fresh;
        int scannedFound = -1;
        int freshFound = -2;
        check(*decoded, scanned, scannedFound);
        check(copy, fresh, freshFound);
        EXPECT_EQ(scannedFound, freshFound) << number;
        EXPECT_EQ(scanned, fresh) << number;
        EXPECT_EQ(DescribeParse(*scoped), DescribeParse(ParsedRecord(copy))) << number;
    };
    const ScanResult result = Scan(file, hooks);
    EXPECT_EQ(result.recordCount, 3 * 13 + 81);
    EXPECT_EQ(records, result.recordCount);
    // Sound records of the code pages and of the real file are vouched for; none with a
    // control character (each finding above is compared with the fresh reading's).
    EXPECT_GT(vouched, 81);
}

// The record's bytes with the data of the fields of the given entries (0-based) moved after
// those of all the others, each entry's start rewritten: the same fields, in another order
// in the data area than in the directory.
std::string WithDataMovedToTheEnd(const std::string& bytes, const std::vector<size_t>& moved) {
    const size_t base = std::stoul(bytes.substr(12, 5));
    const size_t entries = (base - 1 - 24) / 12;
    const auto entryAt = [&](size_t k) { return 24 + k * 12; };
    std::vector<size_t> order;
    for (size_t k = 0; k < entries; ++k) {
        if (std::find(moved.begin(), moved.end(), k) == moved.end()) {
            order.push_back(k);
        }
    }
    order.insert(order.end(), moved.begin(), moved.end());
    std::string out = bytes.substr(0, base);
    std::string area;
    for (const size_t k : order) {
        const size_t length = std::stoul(bytes.substr(entryAt(k) + 3, 4));
        const size_t start = std::stoul(bytes.substr(entryAt(k) + 7, 5));
        const std::string newStart = std::to_string(area.size());
        out.replace(entryAt(k) + 7, 5, std::string(5 - newStart.size(), '0') + newStart);
        area += bytes.substr(base + start, length);
    }
    return out + area + "\x1D";
}

// Where no hook reads the decoded records, a record that the link index has nothing of
// (Leader/08 neither "1" nor "2", no field of block 4) is not decoded, and a sound one is
// decoded only in the part the index reads: the index, its work files and its offsets are
// those of a scan that decodes every record. Over the real files, TEST1 twice (its
// identifiers repeated), and records at every level, with other links, with a 461 at level
// "0", with a byte above 0x7F in the leader, with two 001, with links whose fields stand
// in the data area in another order than their entries, with an ill-formed UTF-8 sequence
// at a link field's end, and broken ones.
TEST_F(FileScanTest, ARecordWithNothingToIndexIsNotDecodedAndTheIndexStaysTheSame) {
    std::string file = testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO"));
    file += file;
    for (const std::string& name : testing::RealRecordFiles()) {
        file += testing::ReadFileBytes(testing::RealDataPath(name));
    }
    for (const FixtureEncoding enc :
         {FixtureEncoding::kCp1251, FixtureEncoding::kCp866, FixtureEncoding::kUtf8}) {
        const char* code = CharacterSetCodeOf(enc);
        for (const char16_t hierarchy : {u'0', u'1', u'2', u' '}) {
            for (const char16_t level : {u'm', u'a'}) {
                file += Record(u"S", u"Набор", code, enc, level, hierarchy);
                file += Record(u"V", u"Том", code, enc, level, hierarchy, u"S");
                RecordBuilder other;
                other.Leader(LeaderWith(level, hierarchy)).Control("001", u"O");
                other.Field("100", u"  ", {{'a', Field100For(code)}});
                other.Field("451", u" 0", {Embedded("001", u"S")});
                file += other.BuildBytes(enc);
            }
        }
        Text leader = LeaderWith(u'm', u'1');
        leader[6] = u'а';  // Cyrillic: two bytes in UTF-8, before Leader/08
        RecordBuilder shifted;
        shifted.Leader(leader).Control("001", u"L").Field("100", u"  ", {{'a', Field100For(code)}});
        file += shifted.BuildBytes(enc);
        file += RecordBuilder()
                    .Control("001", u"B")
                    .Field("461", u" 0", {Embedded("001", u"S")})
                    .OverrideLength(1, "0099")
                    .BuildBytes(enc);
        RecordBuilder mixed;
        mixed.Leader(LeaderWith(u'a', u'2')).Control("001", u"M1").Control("001", u"M2");
        mixed.Field("100", u"  ", {{'a', Field100For(code)}});
        mixed.Field("463", u" 1", {Embedded("001", u"Ж1"), Embedded("200", u"Часть")});
        mixed.Field("200", u"1 ", {{'a', u"Заглавие"}});
        mixed.Field("461", u" 0", {Embedded("001", u"S")});
        mixed.Field("488", u" 0", {Embedded("001", u"Ё")});
        file += mixed.BuildBytes(enc);
        // The same fields, the data of the first 001 and of the 463 after all the others.
        file += WithDataMovedToTheEnd(mixed.BuildBytes(enc), {0, 3});
        if (enc == FixtureEncoding::kUtf8) {
            // A lead byte that nothing continues, just before a link field's terminator.
            RecordBuilder cut;
            cut.Leader(LeaderWith(u'm', u'0')).Control("001", u"C");
            cut.Field("100", u"  ", {{'a', Field100For(code)}});
            cut.Field("461", u" 0", {Embedded("001", u"SЖ")});
            std::string ill = cut.BuildBytes(enc);
            const size_t zh = ill.rfind("\xD0\x96");
            ASSERT_NE(zh, std::string::npos);
            ill[zh + 1] = '\xD0';
            file += ill;
        }
    }

    // The index, its work files and its offsets, as text.
    const auto describe = [](const LinkIndex& index, const std::string& folder) {
        std::string text;
        for (const LinkFile which :
             {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther, LinkFile::kHost}) {
            const LinkIndex::EntryList entries = index.Entries(which);
            for (size_t k = 0; k < entries.size(); ++k) {
                const LinkIndexEntry e = entries[k];
                text += sys::EncodeUtf8(e.id1) + "|" + sys::EncodeUtf8(e.id2) + "|" +
                        std::to_string(e.flag) + "|" + std::to_string(e.tag) + "|" +
                        std::to_string(e.recordNumber) + "|" + std::to_string(e.offset) + "|" +
                        std::to_string(e.length) + "\n";
            }
            text += "--\n";
        }
        for (int32_t n = 1; n <= index.RecordCount(); ++n) {
            text += std::to_string(index.OffsetOf(n).offset) + " " +
                    std::to_string(index.OffsetOf(n).length) + " " +
                    std::to_string(index.EncodingOf(n)) + "\n";
        }
        for (const char* name :
             {"ISOCNV.SMH", "ISOSPC.SMH", "ISOOSH.SMH", "ISO464.SMH", "ISOANL.SMH", "ISODRG.SMH"}) {
            text += name + std::string(":") + testing::ReadFileBytes(folder + "/" + name) + "\n";
        }
        return text;
    };

    int decoded = 0;
    ScanHooks reading;
    reading.rawStructureState = [](const RawRecord& raw, int number) {
        return RawStructureStateOf(raw.bytes, number);
    };
    reading.afterRecord = [&](const RawRecord&, const TextView* text, int, int) {
        decoded += text != nullptr ? 1 : 0;
    };
    const ScanResult all = Scan(file, reading);
    ASSERT_TRUE(all.ok);
    const std::string expected = describe(*index_, folder_);

    const std::string second = folder_ + "/second";
    std::filesystem::create_directory(second);
    std::string error;
    std::unique_ptr<LinkIndex> index = LinkIndex::Create(second, error);
    ASSERT_TRUE(index) << error;
    ResetEncodingsForLoad();
    int left = 0;
    ScanHooks notReading = reading;
    notReading.afterRecordReadsText = false;
    notReading.afterRecord = [&](const RawRecord&, const TextView* text, int, int) {
        left += text == nullptr ? 1 : 0;
    };
    sys::InputFile again;
    again.OpenBytes(file);
    const ScanResult some = ScanInputFile(again, *index, notReading);
    ASSERT_TRUE(some.ok);
    EXPECT_EQ(some.recordCount, all.recordCount);
    EXPECT_EQ(describe(*index, second), expected);
    EXPECT_GT(left - (all.recordCount - decoded), 30) << "records left undecoded";
}

// An index's offset entries, encodings and link entries of every link file, as text.
std::string DescribeIndex(const LinkIndex& index) {
    std::string text;
    for (int32_t n = 1; n <= index.RecordCount(); ++n) {
        text += std::to_string(index.OffsetOf(n).offset) + " " +
                std::to_string(index.OffsetOf(n).length) + " " +
                std::to_string(index.EncodingOf(n)) + "\n";
    }
    for (const LinkFile which :
         {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther, LinkFile::kHost}) {
        const LinkIndex::EntryList entries = index.Entries(which);
        for (size_t k = 0; k < entries.size(); ++k) {
            const LinkIndexEntry e = entries[k];
            text += std::to_string(static_cast<int>(which)) + ": " + sys::EncodeUtf8(e.id1) + "|" +
                    sys::EncodeUtf8(e.id2) + "|" + std::to_string(e.flag) + "|" +
                    std::to_string(e.tag) + "|" + std::to_string(e.recordNumber) + "|" +
                    std::to_string(e.offset) + "|" + std::to_string(e.length) + "\n";
        }
    }
    return text;
}

// A file whose records link in every way the index keeps: a set and its volume, a host
// and its analytic (by 463 and by 423), and another link (488); the identifiers begin
// with prefix.
std::string LinkingFile(const std::u16string& prefix, FixtureEncoding enc) {
    const char* code = enc == FixtureEncoding::kCp1251 ? "89" : "50";
    const Text set = prefix + u"SET";
    const Text host = prefix + u"HOST";
    std::string file = Record(set, u"Набор", code, enc, u'm', u'1');
    file += Record(prefix + u"V1", u"Том", code, enc, u'm', u'2', set);
    file += Record(host, u"Сборник", code, enc, u'm', u'1');
    RecordBuilder analytic;
    analytic.Leader(LeaderWith(u'a', u'2')).Control("001", prefix + u"AN");
    analytic.Field("100", u"  ", {{'a', Field100For(code)}});
    analytic.Field("200", u"1 ", {{'a', u"Статья"}});
    analytic.Field("423", u" 0", {Embedded("001", host)});
    analytic.Field("463", u" 0", {Embedded("001", host)});
    analytic.Field("488", u" 0", {Embedded("001", set)});
    file += analytic.BuildBytes(enc);
    return file;
}

// A scan writes everything it finds, offsets and links, into the index it is given and
// into no other: two indexes side by side, each scanned from a file of its own while the
// other stands, hold what a scan of their file alone gives, whichever is scanned first.
TEST_F(FileScanTest, AScanPutsItsLinksIntoTheIndexItIsGivenAndNoOther) {
    const std::string first = LinkingFile(u"A-", FixtureEncoding::kCp1251);
    const std::string second =
        LinkingFile(u"B-", FixtureEncoding::kUtf8) + LinkingFile(u"C-", FixtureEncoding::kCp1251);
    const auto alone = [](const std::string& bytes) {
        std::unique_ptr<LinkIndex> index = LinkIndex::CreateInMemory();
        sys::InputFile file;
        file.OpenBytes(bytes);
        ResetEncodingsForLoad();
        EXPECT_TRUE(ScanInputFile(file, *index, {}).ok);
        return DescribeIndex(*index);
    };
    const std::string firstAlone = alone(first);
    const std::string secondAlone = alone(second);
    ASSERT_NE(firstAlone.find("0: A-V1|A-SET|0|461"), std::string::npos) << firstAlone;
    ASSERT_NE(firstAlone.find("1: A-AN|A-HOST|0|463"), std::string::npos) << firstAlone;
    ASSERT_NE(firstAlone.find("2: A-AN|A-SET|0|488"), std::string::npos) << firstAlone;
    ASSERT_NE(firstAlone.find("3: A-HOST|NULL|0|464"), std::string::npos) << firstAlone;

    // The fixture's index (with its work files) and one in memory, each scanned in turn.
    std::unique_ptr<LinkIndex> other = LinkIndex::CreateInMemory();
    sys::InputFile otherFile;
    otherFile.OpenBytes(first);
    ResetEncodingsForLoad();
    ASSERT_TRUE(ScanInputFile(otherFile, *other, {}).ok);
    EXPECT_EQ(DescribeIndex(*index_), "");
    EXPECT_EQ(DescribeIndex(*other), firstAlone);

    ResetEncodingsForLoad();
    ASSERT_TRUE(Scan(second).ok);
    EXPECT_EQ(DescribeIndex(*index_), secondAlone);
    EXPECT_EQ(DescribeIndex(*other), firstAlone);
    EXPECT_EQ(index_->RecordCount(), 8);
    EXPECT_EQ(other->RecordCount(), 4);
}

// A linked record read with its parse (a set, read for the card of each of its volumes) is
// the text read alone and parsed anew, field for field: over every record of the real files
// at its offset and at each place a host entry gives, and over records of the three
// encodings that a parse from what the decoding learnt cannot take (entries over a
// terminator, out of the data or cut short, fields in another order than their entries,
// an empty field, an ill-formed UTF-8 sequence, a terminator in the directory).
TEST_F(FileScanTest, ARecordReadWithItsParseAsReadAndParsedAnew) {
    std::string file = testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO"));
    for (const std::string& name : testing::RealRecordFiles()) {
        file += testing::ReadFileBytes(testing::RealDataPath(name));
    }
    for (const FixtureEncoding enc :
         {FixtureEncoding::kCp1251, FixtureEncoding::kCp866, FixtureEncoding::kUtf8}) {
        RecordBuilder set;
        set.Leader(LeaderWith(u'm', u'1')).Control("001", u"S");
        set.Field("100", u"  ", {{'a', Field100For(CharacterSetCodeOf(enc))}});
        set.Field("200", u"1 ", {{'a', u"Набор"}, {'e', u"сведения"}});
        set.Field("700", u" 1", {{'a', u"Автор"}});
        file += set.BuildBytes(enc);
        file += RecordBuilder(set).OverrideLength(2, "0099").BuildBytes(enc);
        file += RecordBuilder(set).OverrideStart(3, "09999").BuildBytes(enc);
        file += RecordBuilder(set).OverrideLength(1, " 041").BuildBytes(enc);
        file += RecordBuilder(set).AppendToDirectory("70").BuildBytes(enc);
        file += RecordBuilder(set).Raw("300", u"").BuildBytes(enc);
        file += WithDataMovedToTheEnd(set.BuildBytes(enc), {0, 2});
        std::string inDirectory = set.BuildBytes(enc);
        inDirectory[24 + 12 + 3] = '\x1E';
        file += inDirectory;
        if (enc == FixtureEncoding::kUtf8) {
            std::string ill = set.BuildBytes(enc);
            const size_t a = ill.find("\xD0\x90");  // "А" of the 700
            ASSERT_NE(a, std::string::npos);
            ill[a + 1] = '\xD0';
            file += ill;
        }
    }
    ASSERT_TRUE(Scan(file).ok);

    const auto expectAlike = [this](int32_t number, const RecordOffsetEntry& place,
                                    const std::string& where) {
        RecordText alone;
        const bool readAlone = index_->ReadRecord(number, place, alone);
        ParsedRecord anew;
        anew.Parse(alone);
        RecordText read;
        ParsedRecord parsed;
        ASSERT_EQ(index_->ReadRecord(number, place, read, parsed), readAlone) << where;
        ASSERT_EQ(read, alone) << where;
        EXPECT_EQ(parsed.record().data(), read.data()) << where;
        EXPECT_EQ(DescribeParse(parsed), DescribeParse(anew)) << where;
        // What the decoding learnt may vouch for less than a parse anew finds, never more.
        EXPECT_TRUE(!parsed.fieldsEndToEnd() || anew.fieldsEndToEnd()) << where;
    };
    ParsedRecord reused;  // each parse into the tables of the one before
    for (int32_t n = 1; n <= index_->RecordCount(); ++n) {
        const std::string where = "record " + std::to_string(n);
        expectAlike(n, index_->OffsetOf(n), where);
        RecordText read;
        ASSERT_TRUE(index_->ReadRecord(n, index_->OffsetOf(n), read, reused)) << where;
        ParsedRecord anew;
        anew.Parse(read);
        EXPECT_EQ(DescribeParse(reused), DescribeParse(anew)) << where << " reused";
    }
    const LinkIndex::EntryList hosts = index_->Entries(LinkFile::kHost);
    int sets = 0;
    for (size_t k = 0; k < hosts.size(); ++k) {
        const LinkIndexEntry host = hosts[k];
        if (host.recordNumber > 0) {
            sets += host.tag == kHostEntrySet ? 1 : 0;
            expectAlike(host.recordNumber, {host.offset, host.length},
                        "host entry " + std::to_string(k));
        }
    }
    EXPECT_GT(sets, 3);
}

TEST_F(FileScanTest, RealFileIndexesEveryRecord) {
    const ScanResult result = Scan(testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    EXPECT_EQ(result.recordCount, 81);
    EXPECT_TRUE(result.recordEndSeen);
    EXPECT_GT(index_->Entries(LinkFile::kSet).size(), 0u);
    for (int k = 1; k <= result.recordCount; ++k) {
        EXPECT_FALSE(FieldText(u"001", Fetch(k)).empty()) << k;
    }
}

}  // namespace
}  // namespace vorlane
