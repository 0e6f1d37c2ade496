// The real record files of tests/data/real read as a load reads them: record by
// record, each decoded by the encoding its field 100 gives.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "record/record_decoding.h"
#include "record/record_reader.h"
#include "settings/settings.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::RealDataPath;

// Keeps a record's raw bytes next to its decoded text, so that a test can take the directory from
// the bytes and check the text against it.
struct ScannedRecord {
    RawRecord raw;
    RecordEncoding encoding = kEncodingUnknown;
    RecordText decoded;
};

struct ScannedFile {
    std::vector<ScannedRecord> records;
    // The read result that stopped the scan. After Scan it is kEndOfData for a file that ended
    // cleanly or kUnterminated for trailing bytes that form no record; kComplete is only the
    // starting value, since the loop goes on while reads are complete.
    RecordRead end = RecordRead::kComplete;
};

ScannedFile Scan(const std::string& relative) {
    ScannedFile out;
    sys::InputFile file;
    EXPECT_TRUE(file.Open(RealDataPath(relative))) << relative;
    // The encoding state is global, so it is reset before the first record and again before
    // returning; otherwise one scanned file could affect the next.
    ResetEncodingsForLoad();
    while (true) {
        ScannedRecord record;
        out.end = ReadRecordBytes(file, record.raw);
        if (out.end != RecordRead::kComplete) {
            break;
        }
        // The second argument is the record's number counted from 1: the list is still empty at
        // the first record, which gives 0 + 1.
        record.encoding =
            ScanRecordEncoding(record.raw.bytes, static_cast<int>(out.records.size()) + 1);
        // DecodeRecord takes no encoding argument and works by the global input encoding. The
        // scope object sets it and must therefore stand before the call and live until after it.
        InputEncodingScope scope(record.encoding);
        DecodeRecord(record.raw.bytes, record.decoded);
        // The record is moved from, so this has to be the last use of it in the pass.
        out.records.push_back(std::move(record));
    }
    // Every record is read again, as the display reads it, from its index entry.
    for (const ScannedRecord& record : out.records) {
        RawRecord again;
        // The same open file is used after the loop has read to its end, so this read depends on
        // the stored offset and length and not on the current position.
        EXPECT_EQ(ReadRecordBytesAt(file, record.raw.offset, record.raw.length, again),
                  RecordRead::kComplete);
        EXPECT_EQ(again.bytes, record.raw.bytes) << relative << " at " << record.raw.offset;
    }
    ResetEncodingsForLoad();
    return out;
}

// Decodes one field's bytes without going through DecodeRecord, which gives the tests a second way
// to the same text. Any encoding other than the two code pages, kEncodingUnknown included, is read
// as UTF-8.
Text DecodeField(std::string_view bytes, RecordEncoding encoding) {
    switch (encoding) {
        case kEncodingCp866:
            return sys::DecodeCodePage(sys::CodePage::kCp866, bytes);
        case kEncodingCp1251:
            return sys::DecodeCodePage(sys::CodePage::kCp1251, bytes);
        default:
            return sys::DecodeUtf8(bytes);
    }
}

// Names one field by tag and by its number among the fields of that tag, the pair that GetField
// and GetFieldA take.
struct Entry {
    std::string tag;
    int occurrence;
};

std::vector<Entry> DirectoryOf(std::string_view bytes) {
    std::vector<Entry> entries;
    const int first = FindSubstringA(bytes, "\x1E");
    // The first 0x1E closes the directory. If it does not lie behind a whole leader there is no
    // directory to walk, and the list stays empty.
    if (first < kLeaderLength) {
        return entries;
    }
    std::map<std::string, int> seen;
    // A leftover shorter than a full entry is passed over here, while DirectoryMatchesData rejects
    // such a record.
    for (int at = kLeaderLength; at + kDirectoryEntryLength <= first; at += kDirectoryEntryLength) {
        std::string tag(bytes.substr(static_cast<size_t>(at), 3));
        // A new tag starts at 0 in the map and is raised before use, so occurrences count from 1:
        // three entries of tag 606 become 606/1, 606/2 and 606/3.
        entries.push_back({tag, ++seen[tag]});
    }
    return entries;
}

// The bytes agree with their own directory: complete entries, each field inside the
// data and ended by its one 0x1E. What the structure checks call a sound record.
bool DirectoryMatchesData(std::string_view bytes) {
    const int first = FindSubstringA(bytes, "\x1E");
    if (first < kLeaderLength || (first - kLeaderLength) % kDirectoryEntryLength != 0) {
        return false;
    }
    // Field starts are counted from the byte after the directory's 0x1E, so start 0 is the first
    // byte of this view.
    const std::string_view data = bytes.substr(static_cast<size_t>(first) + 1);
    for (int at = kLeaderLength; at < first; at += kDirectoryEntryLength) {
        const int length = ReadDecimalA(bytes.substr(static_cast<size_t>(at) + 3, 4));
        const int start = ReadDecimalA(bytes.substr(static_cast<size_t>(at) + 7, 5));
        // The sign checks come first because the casts would turn a negative number into a huge
        // one. The last byte of the data lies outside every field: with 31 bytes, start 20 and
        // length 10 end at 30 and pass, while length 11 fails.
        if (length < 1 || start < 0 ||
            static_cast<size_t>(start) + static_cast<size_t>(length) > data.size() - 1) {
            return false;
        }
        const std::string_view field =
            data.substr(static_cast<size_t>(start), static_cast<size_t>(length));
        // The first 0x1E must also be the last byte: in a field of length 5 it has to be found at
        // index 4. An earlier one fails, and so does a missing one, as npos never equals that
        // index.
        if (field.find('\x1E') != field.size() - 1) {
            return false;
        }
    }
    return true;
}

// Every field of the decoded record is the decoded text of the bytes that the
// directory of the raw record points to, and no field is lost.
void ExpectFieldsAsDirectorySays(const ScannedRecord& record, const std::string& where) {
    // A fatal check leaves only this function, so the calling test goes on with its next record.
    ASSERT_TRUE(DirectoryMatchesData(record.raw.bytes)) << where;
    const std::vector<Entry> entries = DirectoryOf(record.raw.bytes);
    std::vector<int> decodedTags;
    GetDirectoryTags(record.decoded, decodedTags);
    // This must be fatal, because the loop below indexes decodedTags by the positions of entries.
    ASSERT_EQ(decodedTags.size(), entries.size()) << where;
    for (size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        EXPECT_EQ(decodedTags[k], ReadDecimalA(e.tag)) << where;
        std::string bytes;
        GetFieldA(e.tag, record.raw.bytes, bytes, e.occurrence);
        Text field;
        GetField(FromAscii(e.tag), record.decoded, field, e.occurrence);
        // The two sides take the steps in opposite order: one decodes the record and then cuts out
        // the field, the other cuts out the bytes and then decodes them. A directory not adjusted
        // to the decoded text would show up here.
        EXPECT_EQ(field, DecodeField(bytes, record.encoding)) << where << " " << e.tag;
        // The length is expected in units of the decoded text, not in bytes: a Cyrillic letter
        // takes two bytes in UTF-8 but counts as one here.
        EXPECT_EQ(GetFieldLength(FromAscii(e.tag), record.decoded, e.occurrence),
                  static_cast<int>(field.size()))
            << where << " " << e.tag;
    }
}

// What a file must give: its exact number of records and the one encoding that all of them are
// found to have.
struct SoundFile {
    const char* path;
    size_t records;
    RecordEncoding encoding;
};

class SoundFiles : public ::testing::TestWithParam<SoundFile> {};

TEST_P(SoundFiles, DecodeFieldForFieldAsTheirDirectoriesSay) {
    const SoundFile& f = GetParam();
    const ScannedFile scanned = Scan(f.path);
    EXPECT_EQ(scanned.end, RecordRead::kEndOfData) << f.path;
    ASSERT_EQ(scanned.records.size(), f.records) << f.path;
    for (size_t k = 0; k < scanned.records.size(); ++k) {
        const ScannedRecord& record = scanned.records[k];
        const std::string where = std::string(f.path) + " #" + std::to_string(k + 1);
        EXPECT_EQ(record.encoding, f.encoding) << where;
        EXPECT_FALSE(record.raw.endWithoutFieldEnd) << where;
        ExpectFieldsAsDirectorySays(record, where);
    }
}

// The encoding listed is the one the rule arrives at, even where the bytes are really UTF-8. The
// field comparison still holds for such files, since both sides decode with that same encoding.
INSTANTIATE_TEST_SUITE_P(
    SharedData, SoundFiles,
    ::testing::Values(SoundFile{"nlr/TEST1.ISO", 81, kEncodingCp1251},
                      SoundFile{"nlr/TEST2.ISO", 1, kEncodingCp1251},
                      SoundFile{"nlr-reordered/test1.iso", 81, kEncodingCp1251},
                      SoundFile{"marcrecord/rusmarc_1.iso", 1, kEncodingCp1251},
                      SoundFile{"marcrecord/rusmarc_2.iso", 1, kEncodingCp1251},
                      SoundFile{"neb/7-rusmarc.mrc", 1, kEncodingUtf8},
                      SoundFile{"neb/nlr-005177748.mrc", 1, kEncodingUtf8},
                      SoundFile{"neb/nlr-005177757-p9.mrc", 1, kEncodingUtf8},
                      SoundFile{"neb/nlr-009670326-language.mrc", 1, kEncodingUtf8},
                      SoundFile{"neb/nlr-009671045-series.mrc", 1, kEncodingUtf8},
                      SoundFile{"neb/rgb-01002988236-rusmarc.iso", 1, kEncodingUtf8},
                      SoundFile{"neb/rgb-01003543129-1-series.iso", 1, kEncodingUtf8},
                      SoundFile{"neb/rgb-01003543129-2-series.iso", 1, kEncodingUtf8},
                      SoundFile{"neb/rgb-01010085686-set.iso", 1, kEncodingUtf8},
                      SoundFile{"neb/rusmarc2marc.mrc", 1, kEncodingUtf8},
                      // Field 100 leads the rule to code page 1251 for UTF-8 bytes.
                      SoundFile{"nlr/ur.iso", 1, kEncodingCp1251},
                      SoundFile{"unimarc-fr/bib.mrc", 6, kEncodingCp1251}));

// The text dump of TEST1.ISO made by another program: "tag: " and the field text
// with "$" for U+001F, one line per field, records opened by "marker: " + leader.
std::map<Text, std::vector<Text>> DumpedRecordsById() {
    const Text dump = sys::DecodeUtf8(testing::ReadFileBytes(RealDataPath("nlr/TEST1.txt")));
    std::map<Text, std::vector<Text>> byId;
    std::vector<Text> current;
    // Stores the collected lines under the text of their 001 line and starts afresh. A group
    // without a 001 line is dropped, and a repeated identifier keeps the later group.
    const auto flush = [&]() {
        for (const Text& line : current) {
            if (line.rfind(u"001: ", 0) == 0) {
                // Five characters are cut off, the length of "001: ", which leaves the bare
                // identifier as the key.
                byId[line.substr(5)] = current;
            }
        }
        current.clear();
    };
    size_t from = 0;
    while (from < dump.size()) {
        size_t end = dump.find(u'\n', from);
        if (end == Text::npos) {
            end = dump.size();
        }
        const Text line = dump.substr(from, end - from);
        from = end + 1;
        // The marker line belongs to the new record, so the previous one is flushed before this
        // line is added. At the first marker nothing has been collected and the flush stores
        // nothing.
        if (line.rfind(u"marker: ", 0) == 0) {
            flush();
        }
        // A few records end with a line of one blank in the dump.
        if (line.find_first_not_of(u' ') != Text::npos) {
            current.push_back(line);
        }
    }
    // No marker follows the last record, so it has to be stored here.
    flush();
    return byId;
}

TEST(RealFiles, Test1AgreesWithAnIndependentDump) {
    const std::map<Text, std::vector<Text>> dumped = DumpedRecordsById();
    const ScannedFile scanned = Scan("nlr/TEST1.ISO");
    // The dump leaves out one of the 81 records.
    ASSERT_EQ(dumped.size(), 80u);
    size_t compared = 0;
    for (const ScannedRecord& record : scanned.records) {
        // The decoded record is written out in the dump's own form, leader first and then the
        // fields in directory order, so that whole line lists can be compared.
        std::vector<Text> lines = {u"marker: " + record.decoded.substr(0, kLeaderLength)};
        for (const Entry& e : DirectoryOf(record.raw.bytes)) {
            Text field;
            GetField(FromAscii(e.tag), record.decoded, field, e.occurrence);
            ReplaceChar(field, kSubfieldMarker, u'$');
            lines.push_back(FromAscii(e.tag) + u": " + field);
        }
        // Records are matched by identifier and not by position, because the one left out of the
        // dump would shift all that follow it.
        const auto dump = dumped.find(FieldText(u"001", record.decoded));
        if (dump != dumped.end()) {
            EXPECT_EQ(lines, dump->second);
            ++compared;
        }
    }
    // Catches a dumped record that no scanned record matched, which the loop alone would pass over
    // in silence.
    EXPECT_EQ(compared, dumped.size());
}

TEST(RealFiles, ReorderedDirectoriesGiveTheSameRecords) {
    const ScannedFile plain = Scan("nlr/TEST1.ISO");
    const ScannedFile reordered = Scan("nlr-reordered/test1.iso");
    ASSERT_EQ(plain.records.size(), reordered.records.size());
    int reorderedRecords = 0;
    for (size_t k = 0; k < plain.records.size(); ++k) {
        const RecordText& a = plain.records[k].decoded;
        const RecordText& b = reordered.records[k].decoded;
        // Adds 1 when the raw bytes differ. The final check needs at least one such record, or the
        // test would merely compare equal files.
        reorderedRecords += plain.records[k].raw.bytes != reordered.records[k].raw.bytes;
        // Fields are looked up by tag and occurrence, so different tags may change places, but
        // repeated fields of one tag must keep their order among themselves.
        for (const Entry& e : DirectoryOf(plain.records[k].raw.bytes)) {
            const Text tag = FromAscii(e.tag);
            Text fa;
            Text fb;
            GetField(tag, a, fa, e.occurrence);
            GetField(tag, b, fb, e.occurrence);
            EXPECT_EQ(fa, fb) << k << " " << e.tag;
        }
    }
    EXPECT_GT(reorderedRecords, 0);
}

TEST(RealFiles, Utf8UnderAWrongField100IsReadByTheRuleUntilTheUserChooses) {
    // ur.iso declares "89" and bib.mrc "01" "03" (which falls back to 1251): both are
    // UTF-8 and show as UTF-8 read in code page 1251 until UTF-8 is chosen.
    for (const char* path : {"nlr/ur.iso", "unimarc-fr/bib.mrc"}) {
        const ScannedFile scanned = Scan(path);
        ASSERT_FALSE(scanned.records.empty());
        const ScannedRecord& record = scanned.records[0];
        ASSERT_EQ(record.encoding, kEncodingCp1251);
        std::string bytes;
        GetFieldA("200", record.raw.bytes, bytes, 1);
        // "РџР•Р”РђР“РћР“Р..." for "ПЕДАГОГИ...", "imprimГ©e" for "imprimée".
        const Text shown = FieldText(u"200", record.decoded);
        EXPECT_EQ(shown, sys::DecodeCodePage(sys::CodePage::kCp1251, bytes)) << path;
        EXPECT_NE(shown, sys::DecodeUtf8(bytes)) << path;
        g_displayEncoding = DisplayEncoding::Utf8;
        g_displayEncodingChosen = true;
        {
            // The encoding found by the rule goes in and the user's choice comes out. The inner
            // block ends this scope before the globals are put back below.
            InputEncodingScope chosen(SelectRecordEncoding(record.encoding));
            EXPECT_EQ(g_inputEncoding, kEncodingUtf8);
            Text decoded;
            DecodeRecord(record.raw.bytes, decoded);
            EXPECT_EQ(FieldText(u"200", decoded), sys::DecodeUtf8(bytes)) << path;
        }
        // The display settings are globals that outlast this pass, so they are restored before the
        // next path is scanned and before other tests run.
        PrepareSettingsForFileLoad();
        ResetEncodingsForLoad();
        g_displayEncoding = DisplayEncoding::Win1251;
    }
}

TEST(RealFiles, DamagedFilesGiveBrokenRecordsOrNone) {
    // Every record length and offset wrong, LF between the records.
    const ScannedFile split = Scan("neb/damaged-marc21-1251-split.mrc");
    EXPECT_EQ(split.end, RecordRead::kEndOfData);
    ASSERT_EQ(split.records.size(), 6u);
    for (const ScannedRecord& record : split.records) {
        // The first five bytes of a leader hold the record length. A line feed among them would
        // mean that the separator between records had been taken into the next record.
        EXPECT_EQ(record.raw.bytes.substr(0, 5).find('\n'), std::string::npos);
        EXPECT_FALSE(DirectoryMatchesData(record.raw.bytes)) << record.raw.offset;
    }

    // A leader shifted by a two-byte letter: the fields are sound, the leader is not.
    const ScannedFile shifted = Scan("neb/damaged-rsl-10-broken.mrc");
    ASSERT_EQ(shifted.records.size(), 1u);
    ExpectFieldsAsDirectorySays(shifted.records[0], "damaged-rsl-10-broken");
    EXPECT_GE(CharAt(shifted.records[0].decoded, 18), 0x80);
    // Here the global is set by hand, so nothing restores it automatically; the assignment after
    // the decoding puts code page 1251 back.
    g_inputEncoding = kEncodingUtf8;
    Text asUtf8;
    DecodeRecord(shifted.records[0].raw.bytes, asUtf8);
    g_inputEncoding = kEncodingCp1251;
    EXPECT_EQ(CharAt(asUtf8, 18), u'\uFFFD');
    // The field is still found although a leader character became U+FFFD, so the bad byte did not
    // disturb the lookup through the directory.
    EXPECT_EQ(FieldText(u"001", asUtf8), u"000027433");

    // Not ISO 2709 at all: no record terminator, so no record.
    const ScannedFile xml = Scan("neb/not-iso2709-marcxml.mrc");
    EXPECT_TRUE(xml.records.empty());
    EXPECT_EQ(xml.end, RecordRead::kUnterminated);

    // MARC21 is read like any ISO 2709 record.
    const ScannedFile marc21 = Scan("neb/marc21-twin-01002988236.mrc");
    ASSERT_EQ(marc21.records.size(), 1u);
    ExpectFieldsAsDirectorySays(marc21.records[0], "marc21-twin");
}

}  // namespace
}  // namespace vorlane
