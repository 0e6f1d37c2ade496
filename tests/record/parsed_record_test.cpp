#include "record/parsed_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "record/record_bytes.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/record_text.h"
#include "support/mutated_records.h"
#include "support/parse_description.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/input_file.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FixtureEncoding;
using testing::RecordBuilder;
using testing::Subfields;

// The field lookup as a walk of the directory from its first entry on every call: what
// the parse must answer, broken directories included.
template <typename Char>
struct DirectoryWalk {
    using View = std::basic_string_view<Char>;

    static View Piece(View entry, size_t from, size_t count) {
        return from + count > entry.size() ? View{} : entry.substr(from, count);
    }

    // kNoDirectory when the record has none, -1 when there is no such entry or it has no
    // length, else the length less the terminator; field gets the text (cut by maxLen).
    static constexpr int kNoDirectory = -1000000;
    static int Find(View record, View tag, int n, int maxLen, View& field) {
        field = {};
        const size_t first = record.find(static_cast<Char>(0x1E));
        if (first == View::npos || first < 24) {
            return kNoDirectory;
        }
        const View directory = record.substr(24, first - 24);
        const size_t dataEnd = record.size() - 1;
        const View data =
            dataEnd > first + 1 ? record.substr(first + 1, dataEnd - first - 1) : View{};
        int counter = 1;
        for (size_t at = 0; at < directory.size(); at += 12) {
            const View entry = directory.substr(at, 12);
            if (Piece(entry, 0, 3) != tag || counter++ != n) {
                continue;
            }
            const View lengthText = Piece(entry, 3, 4);
            if (lengthText.empty()) {
                return -1;
            }
            const int length = ReadDecimalOf(lengthText);
            const int start = ReadDecimalOf(Piece(entry, 7, 5));
            const long long count = (maxLen > 0 && maxLen < length ? maxLen : length) - 1LL;
            if (length >= 2 && start >= 0 && count > 0 &&
                start + length - 1LL <= static_cast<long long>(data.size())) {
                field = data.substr(static_cast<size_t>(start), static_cast<size_t>(count));
            }
            return length - 1;
        }
        return -1;
    }
};

struct Fixture {
    const char* what;
    Text record;
};

std::vector<Fixture> BrokenDirectories() {
    RecordBuilder sound;
    sound.Control("001", u"ID")
        .Field("200", u"1 ", {{'a', u"Заглавие"}, {'b', u""}, {'a', u"Второе"}})
        .Field("700", u" 1", {{'a', u"Автор"}})
        .Field("200", u"1 ", {{'a', u"Ещё"}})
        .Field("461", u" 0",
               {Embedded("001", u"RU\\set"), Embedded("200", u"1 ", {{'a', u"Собрание"}}),
                Embedded("700", u" 1", {{'a', u"X"}, {'a', u"Y"}})})
        .Raw("A01", u"не цифры")
        .Raw("300", u"")
        .Raw("301", Text(u"x") + testing::kSubfieldMark);
    RecordBuilder outside = sound;
    outside.OverrideStart(2, "99999").OverrideLength(1, "0000");
    RecordBuilder overrun = sound;  // 001's length runs over its terminator into 200
    overrun.OverrideLength(0, "0009");
    RecordBuilder odd = sound;  // numbers a C conversion and the structure checks read apart
    odd.OverrideLength(2, " +12").OverrideStart(3, "\t0003").OverrideLength(4, "-001");
    RecordBuilder noEnd = sound;
    noEnd.DropFieldEnd(1).DropRecordEnd();
    Text cut = sound.BuildText();
    cut.erase(kLeaderLength + 2 * kDirectoryEntryLength + 5, 7);  // an entry cut short
    Text fragment = RecordBuilder(sound).AppendToDirectory("70000").BuildText();
    Text tiny = RecordBuilder(sound).AppendToDirectory("20").BuildText();
    Text early = sound.BuildText();
    early[10] = kFieldTerminator;
    return {
        {"sound", sound.BuildText()},
        {"entries pointing outside", outside.BuildText()},
        {"a length over a terminator", overrun.BuildText()},
        {"signed and blank numbers", odd.BuildText()},
        {"missing terminators", noEnd.BuildText()},
        {"a cut entry", cut},
        {"a fragment with a short length", fragment},
        {"a fragment of two characters", tiny},
        {"a terminator in the leader", early},
        {"no directory", u"short"},
        {"junk before the first terminator", Text(3000, u'x') + u"\x1E" + u"rest\x1E\x1D"},
        {"empty", u""},
    };
}

// The tags asked for: every three-character piece of the directory and a few others.
std::vector<Text> TagsToAsk(TextView record) {
    std::vector<Text> tags = {u"999", u"", u"00", u"20", u"0010"};
    const size_t end = std::min(record.find(kFieldTerminator), record.size());
    for (size_t at = kLeaderLength; at + 3 <= end; at += kDirectoryEntryLength) {
        tags.emplace_back(record.substr(at, 3));
    }
    return tags;
}

TEST(ParsedRecord, AnswersEveryFieldAsTheDirectoryWalkDoes) {
    ParsedRecord parsed;
    for (const Fixture& f : BrokenDirectories()) {
        parsed.Parse(f.record);
        const ParsedRecordScope scope(parsed);
        const Text copy = f.record;  // outside the scope: the kept directories answer
        for (const Text& tag : TagsToAsk(f.record)) {
            for (int n = 0; n <= 4; ++n) {
                for (int maxLen : {0, 1, 2, 5}) {
                    TextView expected;
                    const int length =
                        DirectoryWalk<char16_t>::Find(f.record, tag, n, maxLen, expected);
                    const std::string where = std::string(f.what) + " tag " + sys::EncodeUtf8(tag) +
                                              " #" + std::to_string(n) + " max " +
                                              std::to_string(maxLen);
                    EXPECT_EQ(parsed.valid(), length != DirectoryWalk<char16_t>::kNoDirectory)
                        << where;
                    EXPECT_EQ(parsed.FieldMax(tag, n, maxLen), expected) << where;
                    EXPECT_EQ(parsed.FieldLength(tag, n),
                              length == DirectoryWalk<char16_t>::kNoDirectory ? -1 : length)
                        << where;
                    for (const Text* record : {&f.record, &copy}) {
                        Text out = u"before";
                        GetFieldMax(tag, *record, out, n, maxLen == 0 ? 1000 : maxLen);
                        EXPECT_EQ(out, maxLen == 0 ? FieldOf(tag, *record, n)
                                                   : FieldMaxOf(tag, *record, n, maxLen))
                            << where;
                        if (maxLen == 0) {
                            GetField(tag, *record, out, n);
                            EXPECT_EQ(out, expected) << where;
                            EXPECT_EQ(GetFieldLength(tag, *record, n),
                                      length == DirectoryWalk<char16_t>::kNoDirectory ? -1 : length)
                                << where;
                        }
                    }
                }
            }
        }
    }
}

// The undecoded bytes (one byte a character in code page 1251) answer as the text does.
TEST(ParsedRecord, BytesAnswerAsTheText) {
    ParsedRecordBytes parsed;
    for (const Fixture& f : BrokenDirectories()) {
        std::string bytes;
        for (const char16_t c : f.record) {
            bytes.push_back(static_cast<char>(c < 0x80 ? c : u'?'));
        }
        parsed.Parse(bytes);
        for (const Text& tagText : TagsToAsk(f.record)) {
            std::string tag;
            for (const char16_t c : tagText) {
                tag.push_back(static_cast<char>(c < 0x80 ? c : u'?'));
            }
            for (int n = 0; n <= 3; ++n) {
                std::string_view expected;
                const int length = DirectoryWalk<char>::Find(bytes, tag, n, 0, expected);
                EXPECT_EQ(parsed.FieldText(tag, n), expected) << f.what << " " << tag << " #" << n;
                std::string out = "before";
                GetFieldA(tag, bytes, out, n);
                EXPECT_EQ(out, expected) << f.what << " " << tag << " #" << n;
                EXPECT_EQ(GetFieldLengthA(tag, bytes, n),
                          length == DirectoryWalk<char16_t>::kNoDirectory ? -1 : length);
            }
        }
    }
}

// Every record of the real files as its bytes and as those bytes widened one to one,
// with where it stands: each file split after each record terminator.
template <typename Visit>
void ForEachRealRecord(Visit visit) {
    for (const char* file : {"nlr/TEST1.ISO", "nlr/TEST2.ISO", "neb/7-rusmarc.mrc",
                             "unimarc-fr/bib.mrc", "neb/damaged-rsl-10-broken.mrc"}) {
        std::ifstream in(testing::RealDataPath(file), std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        ASSERT_FALSE(all.empty()) << file;
        for (size_t from = 0; from < all.size();) {
            const size_t end = std::min(all.find('\x1D', from), all.size() - 1) + 1;
            const std::string bytes = all.substr(from, end - from);
            Text text;
            for (const char c : bytes) {
                text.push_back(static_cast<unsigned char>(c));
            }
            visit(std::string(file) + " at " + std::to_string(from), bytes, text);
            from = end;
        }
    }
}

// The entries keep what the directory states: the structure checks read the characters.
// Every record of the real files, its bytes widened one to one: every entry's field and
// every subfield of it as the walk and the text searches give them.
TEST(ParsedRecord, RealFilesAnswerAsTheDirectoryWalk) {
    ParsedRecord parsed;
    ParsedRecordBytes parsedBytes;
    size_t records = 0;
    ForEachRealRecord([&](const std::string& at, const std::string& bytes, const Text& text) {
        parsed.Parse(text);
        parsedBytes.Parse(bytes);
        ++records;
        const std::vector<Text> tags = TagsToAsk(text);
        for (size_t k = 5; k < tags.size(); ++k) {
            const Text& tag = tags[k];
            const int n = static_cast<int>(
                std::count(tags.begin() + 5, tags.begin() + static_cast<long>(k) + 1, tag));
            TextView expected;
            const int length = DirectoryWalk<char16_t>::Find(text, tag, n, 0, expected);
            const std::string where = at + " " + sys::EncodeUtf8(tag);
            ASSERT_EQ(parsed.FieldText(tag, n), expected) << where;
            ASSERT_EQ(parsed.FieldLength(tag, n), length) << where;
            const std::string tagBytes(tag.begin(), tag.end());
            std::string_view expectedBytes;
            DirectoryWalk<char>::Find(bytes, tagBytes, n, 0, expectedBytes);
            ASSERT_EQ(parsedBytes.FieldText(tagBytes, n), expectedBytes) << where;
            const FieldView field = parsed.Field(tag, n);
            for (const char16_t code : {u'a', u'b', u'1', u'9'}) {
                for (int m = 1; m <= 3; ++m) {
                    ASSERT_EQ(field.Subfield(code, m), SubfieldOf(Text(1, code), expected, m))
                        << where;
                }
            }
        }
    });
    EXPECT_GT(records, 50u);
}

// A record decoded one character per byte (a code page) takes over the parse of its bytes:
// everything it answers is what a parse of the decoded text answers, broken directories
// and every record of the real files included.
TEST(ParsedRecord, TakenOverFromTheBytesAsParsedFromTheText) {
    std::vector<Text> records;
    for (const Fixture& f : BrokenDirectories()) {
        records.push_back(f.record);
    }
    for (const char* file : {"nlr/TEST1.ISO", "nlr/TEST2.ISO", "neb/damaged-rsl-10-broken.mrc"}) {
        const std::string all = testing::ReadFileBytes(testing::RealDataPath(file));
        for (size_t from = 0; from < all.size();) {
            const size_t end = std::min(all.find('\x1D', from), all.size() - 1) + 1;
            records.push_back(
                sys::DecodeCodePage(sys::CodePage::kCp1251, all.substr(from, end - from)));
            from = end;
        }
    }
    ParsedRecordBytes bytesParse;
    ParsedRecord alike;
    ParsedRecord parsed;
    for (const sys::CodePage page : {sys::CodePage::kCp1251, sys::CodePage::kCp866}) {
        for (const Text& record : records) {
            const std::string bytes = sys::EncodeCodePage(page, record);
            const Text decoded = sys::DecodeCodePage(page, bytes);
            bytesParse.Parse(bytes);
            alike.Parse(decoded, {.bytes = &bytesParse, .bytePlaces = true});
            parsed.Parse(decoded);
            ASSERT_EQ(testing::DescribeParse(alike), testing::DescribeParse(parsed))
                << sys::EncodeUtf8(decoded.substr(0, 40));
            EXPECT_FALSE(alike.controlFree());
            // A copy of the text takes over the parse of the text.
            const Text copy = decoded;
            ParsedRecord ofCopy;
            ofCopy.Parse(copy, {.copyOf = &alike});
            ASSERT_EQ(testing::DescribeParse(ofCopy), testing::DescribeParse(ParsedRecord(copy)))
                << sys::EncodeUtf8(decoded.substr(0, 40));
        }
    }
    // Bytes of another length, or parsed without their markers, are not taken over.
    bytesParse.Parse("00010nam");
    alike.Parse(records[0], {.bytes = &bytesParse, .bytePlaces = true});
    parsed.Parse(records[0]);
    EXPECT_EQ(testing::DescribeParse(alike), testing::DescribeParse(parsed));
}

// UTF-8 records that try the decoding and the handover of its layout: every broken
// directory, multi-byte characters at field and subfield edges, ill-formed UTF-8, data
// areas that do not hold their fields one after the other, and every real record.
std::vector<std::string> Utf8Records() {
    std::vector<std::string> records;
    for (const Fixture& f : BrokenDirectories()) {
        // The directory counts characters, not bytes: fields are cut inside characters.
        records.push_back(sys::EncodeUtf8(f.record));
    }
    RecordBuilder edges;
    edges.Control("001", u"Ё")
        .Field("200", u"1 ", {{u'я', u"ЁЖ"}, {'a', u"𝄞"}, {'b', u"ё"}})
        .Raw("300", Text(u"Ж") + testing::kSubfieldMark)
        .Raw("301", Text(1, testing::kSubfieldMark) + u"Жж𝄞")
        .Raw("302", u"")
        .Raw("A0\u0416", u"тег не цифры");
    records.push_back(edges.BuildBytes(FixtureEncoding::kUtf8));
    RecordBuilder shifted = edges;  // a start one byte into a character
    shifted.OverrideStart(1, "00004");
    records.push_back(shifted.BuildBytes(FixtureEncoding::kUtf8));
    // Ill-formed UTF-8 inside fields: a lone continuation byte, a cut sequence, an
    // overlong form, a surrogate, a byte that never starts one.
    const std::string good =
        RecordBuilder(edges).Raw("900", u"ABCDEF").BuildBytes(FixtureEncoding::kUtf8);
    for (const char* bad : {"\x80", "\xD0", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "\xF0\x9D\x84"}) {
        std::string bytes = good;
        const size_t at = bytes.rfind("ABCDEF");
        bytes.replace(at + 2, std::string_view(bad).size(), bad);
        records.push_back(bytes);
    }
    // A terminator in the leader or in a tag, a field too long for four digits, a data
    // area too long for five.
    std::string early = good;
    early[5] = '\x1E';
    records.push_back(early);
    // Leader bytes outside ASCII, each written as U+FFFD: in the first sixteen and in the
    // last eight.
    for (const size_t at : {size_t{3}, size_t{15}, size_t{16}, size_t{23}}) {
        std::string odd = good;
        odd[at] = at % 2 == 0 ? '\xFF' : '\xD0';
        records.push_back(odd);
    }
    records.push_back(RecordBuilder(edges)
                          .Raw("3\x1E"
                               "5",
                               u"x")
                          .BuildBytes(FixtureEncoding::kUtf8));
    records.push_back(RecordBuilder()
                          .Raw("200", Text(9998, u'x'))
                          .Raw("201", Text(9999, u'y'))
                          .BuildBytes(FixtureEncoding::kUtf8));
    RecordBuilder many;
    for (int k = 0; k < 12; ++k) {
        many.Raw("330", Text(9000, u'z'));
    }
    records.push_back(many.BuildBytes(FixtureEncoding::kUtf8));
    records.push_back("");
    records.push_back("short");
    // Data areas that are not the fields one after the other, each with its terminator:
    // a terminator inside a field, a field's terminator that is another byte (after a
    // lead byte it would complete), bytes after the last field, a gap between fields.
    records.push_back(RecordBuilder(edges)
                          .Raw("310", Text(u"ж") + kFieldTerminator + u"ж")
                          .BuildBytes(FixtureEncoding::kUtf8));
    {
        std::string bytes =
            RecordBuilder().Raw("200", u"ab").Raw("201", u"cd").BuildBytes(FixtureEncoding::kUtf8);
        const size_t at = bytes.rfind("ab");
        bytes[at + 1] = '\xD0';
        bytes[at + 2] = '\x96';
        records.push_back(bytes);
        std::string longer = good;
        longer.insert(longer.size() - 1, "\xD0\x96z");
        records.push_back(longer);
    }
    records.push_back(
        RecordBuilder(edges).OverrideStart(2, "00009").BuildBytes(FixtureEncoding::kUtf8));
    // The decoded text's terminators and markers fall at every place of the blocks the
    // decoder takes at once.
    for (size_t pad = 0; pad < 34; ++pad) {
        records.push_back(RecordBuilder()
                              .Control("001", Text(pad, u'ы'))
                              .Field("200", u"1 ", {{'a', Text(pad % 5, u'a')}, {'e', u"ЖЖ"}})
                              .Raw("300", Text(pad, u'x') + u"Ё")
                              .BuildBytes(FixtureEncoding::kUtf8));
    }
    // Every record of the real files, UTF-8 or not.
    for (const char* file :
         {"nlr/TEST1.ISO", "nlr/TEST2.ISO", "nlr/ur.iso", "neb/damaged-rsl-10-broken.mrc",
          "neb/rgb-01002988236-rusmarc.iso", "neb/rgb-01003543129-1-series.iso",
          "neb/rgb-01003543129-2-series.iso", "neb/rgb-01010085686-set.iso", "neb/7-rusmarc.mrc",
          "neb/nlr-005177748.mrc", "neb/rusmarc2marc.mrc", "marcrecord/rusmarc_1.iso",
          "marcrecord/rusmarc_2.iso", "unimarc-fr/bib.mrc"}) {
        const std::string all = testing::ReadFileBytes(testing::RealDataPath(file));
        for (size_t from = 0; from < all.size();) {
            const size_t end = std::min(all.find('\x1D', from), all.size() - 1) + 1;
            records.push_back(all.substr(from, end - from));
            from = end;
        }
    }
    return records;
}

// The decoded text of a UTF-8 record as the decoding lays it out, made field by field: the
// leader, each kept entry rebuilt, each field's bytes decoded on their own.
Text DecodedFieldByField(const std::string& bytes) {
    const ParsedRecordBytes parse(bytes);
    const auto ascii = [](std::string_view piece) {
        Text out;
        for (const char c : piece) {
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c)
                                                               : u'\uFFFD');
        }
        return out;
    };
    // A number in width digits, or its first width digits, and their value.
    const auto digits = [](long long value, size_t width, Text& out) {
        std::string text = std::to_string(value);
        text = text.size() > width ? text.substr(0, width)
                                   : std::string(width - text.size(), '0') + text;
        out += Text(text.begin(), text.end());
        return std::stoll(text);
    };
    Text directory;
    Text fields;
    if (parse.valid()) {
        const std::string_view data = parse.data();
        long long start = 0;
        for (size_t k = 0; k < parse.directory().size() / 12; ++k) {
            const DirectoryEntryBytes& entry = parse.entries()[k];
            if (entry.length < 1 || entry.start < 0 ||
                entry.start + entry.length - 1 > static_cast<long long>(data.size())) {
                continue;
            }
            const Text field = sys::DecodeUtf8(data.substr(static_cast<size_t>(entry.start),
                                                           static_cast<size_t>(entry.length - 1)));
            fields += kFieldTerminator + field;
            directory += ascii(entry.tag);
            const long long length = digits(static_cast<long long>(field.size()) + 1, 4, directory);
            start = digits(start, 5, directory) + length;
        }
    }
    return ascii(std::string_view(bytes).substr(0, 24)) + directory + fields + kFieldTerminator +
           u"\x1D";
}

TEST(Utf8Decoding, WholeDataAreaAsFieldByField) {
    RecordText decoded;
    WrittenLayout layout;
    size_t whole = 0;
    const std::vector<std::string> records = Utf8Records();
    for (const std::string& bytes : records) {
        ConvertUtf8RecordToWide(bytes, decoded, layout);
        ASSERT_EQ(decoded, DecodedFieldByField(bytes)) << bytes.substr(0, 40);
        whole += layout.markersFound ? 1 : 0;
        // As the scan decodes it, with the bytes' parse in scope.
        const RecordBytesParseScope scope(bytes);
        ConvertUtf8RecordToWide(bytes, decoded, layout);
        ASSERT_EQ(decoded, DecodedFieldByField(bytes)) << bytes.substr(0, 40);
    }
    // Most records, the real ones among them, are decoded whole.
    EXPECT_GT(whole, records.size() * 3 / 4);
}

// The decoded text is written into the storage the text before it left (the scan's, reused
// from record to record): whatever room that holds, shorter than the text, as long or
// longer than its bytes, the text and the layout told are those of a decoding into none.
TEST(Utf8Decoding, IntoTheRoomOfTheTextBeforeAsIntoNone) {
    std::vector<std::string> records = Utf8Records();
    const std::vector<std::string> mutated = testing::MutatedRealRecords();
    records.insert(records.end(), mutated.begin(), mutated.end());
    const auto markersOf = [](const WrittenLayout& layout) {
        return layout.markersFound ? std::vector<int>(layout.markers.begin(),
                                                      layout.markers.begin() + layout.markerTotal)
                                   : std::vector<int>{};
    };
    RecordText decoded;
    WrittenLayout layout;
    for (const std::string& bytes : records) {
        RecordText fresh;
        WrittenLayout freshLayout;
        ConvertUtf8RecordToWide(bytes, fresh, freshLayout);
        // Rooms shorter than the text, as long, and longer than its bytes.
        std::vector<size_t> rooms = {0, 1, 25, fresh.size() - 1, fresh.size(), fresh.size() + 1};
        for (size_t step = 0; step <= 16; ++step) {
            rooms.push_back(step * (bytes.size() + 80) / 16);
        }
        for (const size_t room : rooms) {
            decoded.assign(room, u'\uFFFF');
            ConvertUtf8RecordToWide(bytes, decoded, layout);
            ASSERT_EQ(decoded, fresh) << room << " " << bytes.substr(0, 40);
            ASSERT_EQ(layout.markersFound, freshLayout.markersFound) << room;
            EXPECT_EQ(layout.fieldSizes, freshLayout.fieldSizes) << room;
            EXPECT_EQ(markersOf(layout), markersOf(freshLayout)) << room;
            if (layout.markersFound) {
                EXPECT_EQ(layout.fieldMarkers, freshLayout.fieldMarkers) << room;
            }
        }
    }
}

// A UTF-8 record's decoder tells the size of each field it wrote, and for a record decoded
// whole its markers: the parse built from them answers as a parse of the decoded text,
// whatever the bytes were.
TEST(ParsedRecord, WrittenByTheUtf8DecodingAsParsedFromTheText) {
    const std::vector<std::string> records = Utf8Records();
    RecordText decoded;
    std::vector<int> sizes;
    WrittenLayout layout;
    ParsedRecordBytes bytesParse;
    ParsedRecord written;
    ParsedRecord parsed;
    size_t endToEnd = 0;
    for (const std::string& bytes : records) {
        ConvertUtf8RecordToWide(bytes, decoded, &sizes);
        parsed.Parse(decoded);
        // The sizes alone: the markers are looked for in the data area.
        WrittenLayout sizesOnly;
        sizesOnly.fieldSizes = sizes;
        written.Parse(decoded, {.layout = &sizesOnly});
        ASSERT_EQ(testing::DescribeParse(written), testing::DescribeParse(parsed))
            << bytes.substr(0, 40);
        EXPECT_FALSE(written.controlFree());
        // With the tag tables of the bytes' parse, as the scan builds it.
        bytesParse.Parse(bytes);
        written.Parse(decoded, {.bytes = &bytesParse, .layout = &sizesOnly});
        ASSERT_EQ(testing::DescribeParse(written), testing::DescribeParse(parsed))
            << bytes.substr(0, 40);
        // From the layout, the markers found as the record was decoded.
        ConvertUtf8RecordToWide(bytes, decoded, layout);
        written.Parse(decoded, {.layout = &layout});
        ASSERT_EQ(testing::DescribeParse(written), testing::DescribeParse(parsed))
            << bytes.substr(0, 40);
        // The fields lie end to end as the decoder found every terminator, each ending a
        // field (an empty field not counted); never told where they do not.
        if (layout.markersFound) {
            EXPECT_EQ(written.fieldsEndToEnd(), parsed.fieldsEndToEnd()) << bytes.substr(0, 40);
            endToEnd += written.fieldsEndToEnd() ? 1 : 0;
        } else {
            EXPECT_TRUE(!written.fieldsEndToEnd() || parsed.fieldsEndToEnd())
                << bytes.substr(0, 40);
        }
        written.Parse(decoded, {.bytes = &bytesParse, .layout = &layout});
        ASSERT_EQ(testing::DescribeParse(written), testing::DescribeParse(parsed))
            << bytes.substr(0, 40);
        // A copy of the text takes over that parse.
        const Text copy = decoded;
        ParsedRecord ofCopy;
        ofCopy.Parse(copy, {.copyOf = &written});
        ASSERT_EQ(testing::DescribeParse(ofCopy), testing::DescribeParse(ParsedRecord(copy)))
            << bytes.substr(0, 40);
        // The parses the scan puts in scope for such a record, vouched or not.
        for (const WrittenLayout* told : {&layout, &sizesOnly}) {
            for (const bool controlFree : {false, true}) {
                const RecordParseScope scope(
                    decoded, {.bytes = &bytesParse, .layout = told, .controlFree = controlFree});
                EXPECT_EQ(&scope.parsed(), ScopedParseOf(decoded));
                EXPECT_EQ(scope.parsed().controlFree(), controlFree);
                EXPECT_EQ(testing::DescribeParse(scope.parsed()), testing::DescribeParse(parsed));
            }
        }
    }
    EXPECT_GT(endToEnd, records.size() / 2);
}

// A record's bytes decoded and parsed by what the decoding learnt (the scan's and the
// card's way) give the text DecodeRecord gives and the parse of that text, whatever the
// bytes and the encoding, and put that parse in scope.
TEST(ParsedRecord, DecodedAndParsedAsTheTextDecodedAndParsed) {
    std::vector<std::string> records = Utf8Records();
    const std::vector<std::string> mutated = testing::MutatedRealRecords();
    records.insert(records.end(), mutated.begin(), mutated.end());
    RecordText decoded;
    RecordText plain;
    for (const RecordEncoding encoding :
         {kEncodingCp866, kEncodingCp1251, kEncodingUtf8, kEncodingUnknown}) {
        for (const std::string& bytes : records) {
            for (const bool controlFree : {false, true}) {
                {
                    const InputEncodingScope decodeBy(encoding);
                    DecodeRecord(bytes, plain);
                }
                const ParsedRecord parsed(plain);
                RecordBytesParseScope bytesParsed(bytes, controlFree, false);
                const DecodingLearnt learnt = DecodeForParse(bytes, encoding, bytesParsed, decoded);
                const RecordParseScope scope(decoded, learnt);
                ASSERT_EQ(decoded, plain) << encoding << " " << bytes.substr(0, 40);
                EXPECT_EQ(&scope.parsed(), ScopedParseOf(decoded));
                ASSERT_EQ(testing::DescribeParse(scope.parsed()), testing::DescribeParse(parsed))
                    << encoding << " " << bytes.substr(0, 40);
                // The reader's vouching holds for the text of a known encoding.
                EXPECT_EQ(scope.parsed().controlFree(), controlFree && encoding != kEncodingUnknown)
                    << encoding;
            }
        }
    }
}

// The parse as a plain reading states it, entry by entry with nothing found ahead: each
// entry's pieces and numbers, where its field lies and how many markers stand before and
// in it (counted in the data area), the entries of each tag, and whether the fields lie
// end to end as the structure checks read the numbers. The parse, which reads the
// directory's digits twelve at a time, finds the markers and terminators in one pass,
// places the markers of fields that follow each other by their terminators and groups
// tags that come in order without sorting, must answer just this.
template <typename Char>
void ExpectParsedAsThePlainReading(const BasicParsedRecord<Char>& parsed,
                                   std::basic_string_view<Char> record, const std::string& where) {
    using View = std::basic_string_view<Char>;
    const size_t first = record.find(static_cast<Char>(0x1E));
    if (first == View::npos || first < 24) {
        ASSERT_FALSE(parsed.valid()) << where;
        ASSERT_TRUE(parsed.entries().empty()) << where;
        return;
    }
    ASSERT_TRUE(parsed.valid()) << where;
    const View directory = record.substr(24, first - 24);
    const View data = record.size() - 1 > first + 1
                          ? record.substr(first + 1, record.size() - 2 - first)
                          : View{};
    const auto piece = [](View entry, size_t from, size_t count) {
        return from + count > entry.size() ? View{} : entry.substr(from, count);
    };
    const auto stated = [](View text) {
        size_t i = 0;
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        return ReadDigitRun(text, i);
    };
    const auto markersIn = [&data](size_t from, size_t to) {
        return static_cast<int>(std::count(data.begin() + static_cast<long>(from),
                                           data.begin() + static_cast<long>(to),
                                           static_cast<Char>(0x1F)));
    };
    const size_t entryCount = (directory.size() + 11) / 12;
    ASSERT_EQ(parsed.entries().size(), entryCount) << where;
    size_t whole = 0;
    std::vector<std::vector<int>> byTag(1000);
    // The structure checks' reading: from the directory's own terminator on.
    const View checked =
        record.size() - 1 > first ? record.substr(first, record.size() - 1 - first) : View{};
    bool endToEnd = !checked.empty();
    long long next = 0;
    for (size_t k = 0; k < entryCount; ++k) {
        const View entry = directory.substr(k * 12, 12);
        const auto& got = parsed.entries()[k];
        const std::string at = where + " entry " + std::to_string(k);
        const View tag = piece(entry, 0, 3);
        const View lengthText = piece(entry, 3, 4);
        const View startText = piece(entry, 7, 5);
        ASSERT_EQ(got.tag, tag) << at;
        ASSERT_EQ(got.tag.data(), tag.empty() ? got.tag.data() : tag.data()) << at;
        ASSERT_EQ(got.lengthText(), lengthText) << at;
        ASSERT_EQ(got.startText(), startText) << at;
        // Views of the entry's own characters.
        ASSERT_TRUE(lengthText.empty() || got.lengthText().data() == lengthText.data()) << at;
        ASSERT_TRUE(startText.empty() || got.startText().data() == startText.data()) << at;
        ASSERT_EQ(got.number, DigitTagNumberOf(tag)) << at;
        ASSERT_EQ(got.whole, entry.size() == 12) << at;
        ASSERT_EQ(got.hasLength, !lengthText.empty()) << at;
        const int length = lengthText.empty() ? 0 : ReadDecimalOf(lengthText);
        const int start = lengthText.empty() ? 0 : ReadDecimalOf(startText);
        ASSERT_EQ(got.length, length) << at;
        ASSERT_EQ(got.start, start) << at;
        ASSERT_EQ(got.statedLength, stated(lengthText)) << at;
        ASSERT_EQ(got.statedStart, stated(startText)) << at;
        const bool inside = !lengthText.empty() && length >= 2 && start >= 0 &&
                            start + length - 1LL <= static_cast<long long>(data.size());
        ASSERT_EQ(got.fieldBegin, inside ? start : -1) << at;
        ASSERT_EQ(got.fieldSize, inside ? length - 1 : 0) << at;
        ASSERT_EQ(got.firstMarker, inside ? markersIn(0, static_cast<size_t>(start)) : 0) << at;
        ASSERT_EQ(got.markerCount, inside ? markersIn(static_cast<size_t>(start),
                                                      static_cast<size_t>(start + length - 1))
                                          : 0)
            << at;
        // Each marker of the field where it stands.
        const auto field = parsed.Field(got);
        for (int m = 0; m < field.MarkerCount(); ++m) {
            ASSERT_EQ(field.text()[static_cast<size_t>(field.Marker(m))], static_cast<Char>(0x1F))
                << at << " marker " << m;
            ASSERT_TRUE(m == 0 || field.Marker(m) > field.Marker(m - 1)) << at << " marker " << m;
        }
        if (got.number >= 0) {
            byTag[static_cast<size_t>(got.number)].push_back(static_cast<int>(k));
        }
        if (entry.size() == 12) {
            ++whole;
            const long long statedLength = stated(lengthText);
            const long long statedStart = stated(startText);
            const long long end = statedStart + statedLength;
            endToEnd = endToEnd && statedStart == next && statedLength >= 2 &&
                       end < static_cast<long long>(checked.size()) &&
                       checked[static_cast<size_t>(end)] == static_cast<Char>(0x1E);
            next = end;
        }
    }
    ASSERT_EQ(parsed.WholeEntryCount(), whole) << where;
    const size_t terminators =
        static_cast<size_t>(std::count(data.begin(), data.end(), static_cast<Char>(0x1E)));
    ASSERT_EQ(parsed.fieldsEndToEnd(), endToEnd && terminators == whole) << where;
    for (int number = 0; number < 1000; ++number) {
        const std::vector<int>& entries = byTag[static_cast<size_t>(number)];
        ASSERT_EQ(parsed.Count(number), static_cast<int>(entries.size())) << where << " " << number;
        for (size_t n = 0; n <= entries.size(); ++n) {
            ASSERT_EQ(parsed.IndexOf(number, static_cast<int>(n) + 1),
                      n < entries.size() ? entries[n] : -1)
                << where << " " << number << " #" << n + 1;
        }
    }
    // The tags in order: three digits each, none below the one before.
    bool inOrder = true;
    for (size_t k = 0; k < parsed.entries().size(); ++k) {
        const int number = parsed.entries()[k].number;
        inOrder = inOrder && number >= 0 && (k == 0 || number >= parsed.entries()[k - 1].number);
    }
    ASSERT_EQ(parsed.TagsInOrder(), inOrder) << where;
    // The tags with entries, each once, in the order of their first entries.
    std::vector<int> used;
    for (const auto& entry : parsed.entries()) {
        if (entry.number >= 0 && std::find(used.begin(), used.end(), entry.number) == used.end()) {
            used.push_back(entry.number);
        }
    }
    ASSERT_EQ(std::vector<int>(parsed.UsedTags().begin(), parsed.UsedTags().end()), used) << where;
}

TEST(ParsedRecord, ParsedAsThePlainReadingOnBrokenAndMutatedRecords) {
    std::vector<std::string> records;
    for (const Fixture& f : BrokenDirectories()) {
        std::string bytes;
        for (const char16_t c : f.record) {
            bytes.push_back(static_cast<char>(c < 0x80 ? c : u'?'));
        }
        records.push_back(bytes);
    }
    // Tags in order and out of it, repeated, and a non-digit tag among them; tag 000 first,
    // a tag that comes back after others, the order broken at the first pair or at the
    // last entry, each after a record of other tags.
    for (const char* tags :
         {"001100200200200700", "700200001200", "001A01100", "100100100", "000000001",
          "001100200100", "200100", "100200200150300", "001200999000", "001100200"}) {
        RecordBuilder builder;
        for (const char* tag = tags; *tag != '\0'; tag += 3) {
            builder.Field(std::string(tag, 3), u"  ", {{'a', u"x"}, {'b', u"yz"}});
        }
        records.push_back(builder.BuildBytes(FixtureEncoding::kCp1251));
    }
    // Long fields: the terminators counted over many steps of the search.
    for (const size_t length : {4000u, 4100u, 9000u, 70000u}) {
        std::string sound = RecordBuilder()
                                .Raw("300", Text(length, u'x'))
                                .Raw("301", Text(length / 3, u'y'))
                                .BuildBytes(FixtureEncoding::kCp1251);
        records.push_back(sound);
        for (const size_t at : {length / 2, length + 5, sound.size() - 3}) {
            std::string changed = sound;
            changed[at] = '\x1E';
            records.push_back(changed);
        }
    }
    // Markers and terminators at every place of the sixteen-byte blocks the markers are
    // found in: fields of each length from 1 to 40 characters, a marker first and last in
    // a field, markers side by side, an empty field, and a terminator or marker moved
    // across a block's edge.
    for (size_t shift = 0; shift < 16; ++shift) {
        RecordBuilder builder;
        builder.Raw("001", Text(shift + 1, u'i'));
        for (size_t length = 1; length <= 40; length += 3) {
            Text value(length, u'v');
            value[0] = 0x1F;
            value[length - 1] = 0x1F;
            if (length > 4) {
                value[length / 2] = 0x1F;
                value[length / 2 + 1] = 0x1F;
            }
            builder.Raw("200", value);
        }
        builder.Raw("330", u"\x1Fa" + Text(shift, u'z'));
        const std::string sound = builder.BuildBytes(FixtureEncoding::kCp1251);
        records.push_back(sound);
        records.push_back(
            RecordBuilder(builder).Raw("300", Text()).BuildBytes(FixtureEncoding::kCp1251));
        for (const size_t at : {size_t{40}, size_t{47}, size_t{48}, sound.size() - 2}) {
            for (const char byte : {'\x1E', '\x1F', 'q'}) {
                std::string changed = sound;
                const size_t dataAt = sound.find('\x1E') + 1 + at % 64;
                changed[std::min(dataAt, sound.size() - 2)] = byte;
                records.push_back(changed);
            }
        }
    }
    const std::vector<std::string> mutated = testing::MutatedRealRecords();
    records.insert(records.end(), mutated.begin(), mutated.end());
    ASSERT_GT(records.size(), 200u);
    // Both ways of placing the markers and of grouping the tags are taken, many times.
    size_t endToEnd = 0;
    size_t inOrder = 0;
    size_t counted = 0;
    size_t countedEndToEnd = 0;
    ParsedRecordBytes parsed;
    for (size_t k = 0; k < records.size(); ++k) {
        const std::string& bytes = records[k];
        const std::string where = "record " + std::to_string(k);
        parsed.Parse(bytes);
        endToEnd += parsed.fieldsEndToEnd() ? 1 : 0;
        inOrder +=
            std::is_sorted(parsed.entries().begin(), parsed.entries().end(),
                           [](const auto& a, const auto& b) { return a.number < b.number; }) &&
                    std::all_of(parsed.entries().begin(), parsed.entries().end(),
                                [](const auto& e) { return e.number >= 0; })
                ? 1
                : 0;
        ExpectParsedAsThePlainReading<char>(parsed, bytes, where);
        {
            // As the scan parses the bytes: their layout first, their markers when asked.
            RecordBytesParseScope scope(bytes, false, false);
            EXPECT_EQ(scope.parsed().fieldsEndToEnd(), parsed.fieldsEndToEnd()) << where;
            scope.ReadMarkers();
            ExpectParsedAsThePlainReading<char>(scope.parsed(), bytes, where + " in two steps");
        }
        {
            // As the scan reads them: told the field terminators the reader counted.
            sys::InputFile file;
            file.OpenBytes(bytes);
            RawRecord raw;
            if (ReadRecordBytes(file, raw) == RecordRead::kComplete && raw.fieldEnds >= 0) {
                ++counted;
                const ParsedRecordBytes alone(raw.bytes);
                RecordBytesParseScope scope(raw.bytes, raw.controlFree, false, raw.fieldEnds);
                EXPECT_EQ(scope.parsed().fieldsEndToEnd(), alone.fieldsEndToEnd()) << where;
                countedEndToEnd += alone.fieldsEndToEnd() ? 1 : 0;
                scope.ReadMarkers();
                ExpectParsedAsThePlainReading<char>(scope.parsed(), raw.bytes, where + " as read");
            }
        }
        Text text;
        for (const char c : bytes) {
            text.push_back(static_cast<unsigned char>(c));
        }
        const ParsedRecord parsedText(text);
        ExpectParsedAsThePlainReading<char16_t>(parsedText, text, where + " as text");
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(endToEnd, 100u);
    EXPECT_GT(records.size() - endToEnd, 100u);
    EXPECT_GT(countedEndToEnd, 100u);
    EXPECT_GT(counted - countedEndToEnd, 50u);
    EXPECT_GT(inOrder, 100u);
    EXPECT_GT(records.size() - inOrder, 50u);
}

// A record laid out as written (its fields end to end in directory order, each closed by
// its own terminator, entries of digits) parsed from its field sizes answers as parsed
// from its bytes; one whose sizes do not give its length is parsed from its bytes.
TEST(ParsedRecord, LaidOutAsParsedFromTheBytes) {
    std::vector<std::string> records = Utf8Records();
    for (const char* tags : {"001461463", "001100200", "463461001", "001", "464464001464"}) {
        RecordBuilder builder;
        for (const char* tag = tags; *tag != '\0'; tag += 3) {
            builder.Field(std::string(tag, 3), u"  ", {{'a', u"x"}, {'1', u"001id"}});
        }
        records.push_back(builder.BuildBytes(FixtureEncoding::kCp1251));
    }
    records.push_back(RecordBuilder().BuildBytes(FixtureEncoding::kCp1251));  // no fields
    size_t laidOut = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        const std::string& bytes = records[k];
        const std::string where = "record " + std::to_string(k);
        const ParsedRecordBytes plain(bytes);
        // Only a record of whole entries of digits whose fields lie end to end is laid out.
        bool asWritten = plain.valid() && plain.fieldsEndToEnd() &&
                         plain.WholeEntryCount() == plain.entries().size() &&
                         std::all_of(plain.directory().begin(), plain.directory().end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
        std::vector<int> sizes;
        for (const DirectoryEntryBytes& entry : plain.entries()) {
            sizes.push_back(entry.length - 1);
        }
        for (const int shift : {0, 1}) {
            if (!asWritten && shift == 0) {
                continue;
            }
            std::vector<int> given = sizes;
            if (shift != 0) {
                given.push_back(1);  // a field more than the record holds
            }
            RecordBytesParseScope scope(bytes, given, true);
            EXPECT_TRUE(scope.parsed().controlFree()) << where;
            EXPECT_EQ(scope.parsed().fieldsEndToEnd(), plain.fieldsEndToEnd()) << where;
            scope.ReadMarkers();
            ExpectParsedAsThePlainReading<char>(scope.parsed(), bytes, where);
            laidOut += shift == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(laidOut, 6u);
}

TEST(ParsedRecord, EntriesAsTheDirectoryStatesThem) {
    RecordBuilder b;
    b.Control("001", u"ID").Control("005", u"x").Raw("A01", u"y");
    b.OverrideLength(1, " +12").OverrideStart(2, " 0004");
    const Text rec = RecordBuilder(b).AppendToDirectory("1000012").BuildText();
    const ParsedRecord parsed(rec);
    ASSERT_TRUE(parsed.valid());
    ASSERT_EQ(parsed.entries().size(), 4u);
    EXPECT_EQ(parsed.WholeEntryCount(), 3u);
    EXPECT_EQ(parsed.terminatorIndex(), kLeaderLength + 3 * 12 + 7);
    const DirectoryEntry& e005 = parsed.entries()[1];
    EXPECT_EQ(e005.tag, u"005");
    EXPECT_EQ(e005.lengthText(), u" +12");
    EXPECT_EQ(e005.length, 12);       // a C conversion takes the sign
    EXPECT_EQ(e005.statedLength, 0);  // the checks stop at it
    const DirectoryEntry& a01 = parsed.entries()[2];
    EXPECT_EQ(a01.number, -1);
    EXPECT_EQ(a01.statedStart, 4);
    const DirectoryEntry& cut = parsed.entries()[3];
    EXPECT_FALSE(cut.whole);
    EXPECT_TRUE(cut.hasLength);
    EXPECT_TRUE(cut.startText().empty());
    EXPECT_EQ(parsed.Count(100), 1);
    EXPECT_EQ(parsed.WholeCount(100), 0);
    EXPECT_EQ(parsed.Count(1), 1);
    EXPECT_EQ(parsed.IndexOf(5), 1);
    EXPECT_EQ(parsed.IndexOf(5, 2), -1);
    EXPECT_EQ(parsed.Find(u"A01"), &a01);
    EXPECT_EQ(parsed.leader(), TextView(rec).substr(0, 24));
    EXPECT_EQ(parsed.data().front(), u'I');

    const ParsedRecord early(u"0123\x1E" + Text(30, u'x') + u"\x1E\x1D");
    EXPECT_FALSE(early.valid());
    EXPECT_EQ(early.terminatorIndex(), 4);
    EXPECT_TRUE(early.entries().empty());
}

// Subfield codes that the parse's markers must treat as the text searches do.
const char16_t kCodes[] = {u'a', u'b', u'1', u'v', u'x', kSubfieldMarker, 0};

// Fields whose markers stand where a walk may go wrong: at the start, after one another,
// at the end, none; a terminator inside the field; empty embedded fields.
std::vector<Text> MarkerEdgeFields() {
    const Text m(1, kSubfieldMarker);
    return {
        Subfields({{'a', u"x"}, {'b', u"y"}, {'a', u"z"}, {'a', u""}}),
        u"1 " + m + m + m + u"ab" + m,
        m,
        m + m,
        m + u"a",
        u"",
        u"no markers",
        u"  " + m + u"a" + m + m + u"b" + m + u"a" + u"\x1E" + m,
        Subfields({Embedded("001", u"id"),
                   Embedded("200", u"1 ", {{'a', u"T"}, {'v', u"1"}}),
                   {'1', u""},
                   {'1', u""},
                   Embedded("700", u" 1", {{'a', u"A"}})}),
    };
}

// Each of those fields as the view of a record's 200, with the field's text for messages.
template <typename Visit>
void ForEachMarkerEdgeField(Visit visit) {
    ParsedRecord parsed;
    for (const Text& field : MarkerEdgeFields()) {
        const Text rec = RecordBuilder().Control("001", u"ID").Raw("200", field).BuildText();
        parsed.Parse(rec);
        const FieldView view = parsed.Field(u"200");
        ASSERT_EQ(view.text(), field);
        visit(field, view, sys::EncodeUtf8(field));
    }
}

// A tag is a number only when it is three digits: the characters just outside '0'-'9',
// bytes above 7F (negative as char) and other lengths are not.
TEST(ParsedRecord, TagNumbersOnlyOfThreeDigits) {
    const struct {
        std::string tag;
        int number;
    } cases[] = {
        {"000", 0},
        {"001", 1},
        {"463", 463},
        {"999", 999},
        {"/01", -1},
        {"0:1", -1},
        {"01/", -1},
        {"01:", -1},
        {"A01", -1},
        {"0 1", -1},
        {"01", -1},
        {"0001", -1},
        {"", -1},
        {"\xB9"
         "01",
         -1},
    };
    for (const auto& c : cases) {
        const std::string& bytes = c.tag;
        EXPECT_EQ(DigitTagNumberOf(std::string_view(bytes)), c.number) << c.tag;
        Text wide;
        for (const char ch : bytes) {
            wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(DigitTagNumberOf(TextView(wide)), c.number) << c.tag;
    }
    // A unit whose low byte is a digit is no digit.
    EXPECT_EQ(DigitTagNumberOf(TextView(u"\u0431"
                                        u"01")),
              -1);
    EXPECT_EQ(DigitTagNumberOf(TextView(u"0\u0130"
                                        u"1")),
              -1);
}

// Every field's subfields from the markers, as the searches over the field text give them.
TEST(FieldView, SubfieldsAsTheFieldTextSearches) {
    ForEachMarkerEdgeField([](const Text& field, const FieldView& view, const std::string& where) {
        for (const char16_t code : kCodes) {
            const Text codeText(1, code);
            for (int n = 0; n <= 4; ++n) {
                Text expected;
                GetSubfieldN(codeText, field, expected, n);
                EXPECT_EQ(view.Subfield(code, n), expected)
                    << where << " $" << static_cast<int>(code) << " #" << n;
                int expectedNonEmpty = -1;
                int nonEmpty = -1;
                GetSubfieldSpan(codeText, field, expected, n, expectedNonEmpty);
                EXPECT_EQ(view.SubfieldSpan(code, n, nonEmpty), expected) << where << " #" << n;
                EXPECT_EQ(nonEmpty, expectedNonEmpty)
                    << where << " $" << static_cast<int>(code) << " #" << n;
            }
        }
        // The markers in order give the walk that NextSubfield and TakeFirstSubfield give.
        TextView rest = field;
        TextView code;
        TextView value;
        int k = 0;
        while (NextSubfield(rest, code, value)) {
            while (k < view.MarkerCount() &&
                   static_cast<size_t>(view.Marker(k)) + 1 >= field.size()) {
                ++k;
            }
            ASSERT_LT(k, view.MarkerCount()) << where;
            EXPECT_EQ(view.CodeAt(k), code[0]) << where;
            EXPECT_EQ(view.ValueAt(k), value) << where;
            // A marker right after a marker is that marker's code.
            k += view.CodeAt(k) == kSubfieldMarker ? 2 : 1;
        }
    });
}

// An embedded field cut out of a link field keeps its own markers.
TEST(FieldView, SliceOfAnEmbeddedField) {
    const Text rec = RecordBuilder()
                         .Field("461", u" 0",
                                {Embedded("001", u"RU\\set"),
                                 Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', u"Т. 1"}})})
                         .BuildText();
    const ParsedRecord parsed(rec);
    const FieldView link = parsed.Field(u"461");
    EXPECT_EQ(link.MarkerCount(), 4);
    int nonEmpty = -1;
    const int second = link.FindCode(u'1', 2);
    ASSERT_EQ(second, 1);
    const TextView span = link.SpanAt(second, nonEmpty);
    EXPECT_EQ(span, u"2001 " + Subfields({{'a', u"Собрание"}, {'v', u"Т. 1"}}));
    const FieldView embedded =
        link.Slice(static_cast<size_t>(span.data() - link.text().data()), span.size());
    EXPECT_EQ(embedded.text(), span);
    EXPECT_EQ(embedded.MarkerCount(), 2);
    EXPECT_EQ(embedded.Subfield(u'v'), u"Т. 1");
    EXPECT_EQ(embedded.Marker(0), 5);
    EXPECT_EQ(link.Slice(100, 5).text(), u"");
    EXPECT_EQ(link.Slice(0, 3).MarkerCount(), 1);
}

// Subfield's one walk against the plain search it stands for (FindCode, then ValueAt): the
// same view of the text, for every code and occurrence.
void ExpectSubfieldAsFindCodeThenValueAt(const FieldView& view, const std::string& where) {
    for (const char16_t code : {u'a', u'b', u'1', u'v', u'x', u'9', u'2', kSubfieldMarker,
                                char16_t{0}, char16_t{0x1E}, u'\u0430'}) {
        for (int n = -1; n <= 4; ++n) {
            const int k = view.FindCode(code, n);
            const TextView plain = k < 0 ? TextView{} : view.ValueAt(k);
            const TextView fast = view.Subfield(code, n);
            ASSERT_EQ(fast.size(), plain.size())
                << where << " $" << static_cast<int>(code) << " #" << n;
            if (!plain.empty()) {
                ASSERT_EQ(fast.data(), plain.data())
                    << where << " $" << static_cast<int>(code) << " #" << n;
            }
        }
    }
}

// A piece's markers are the field's markers that lie in it, counted from its start.
void ExpectSliceMarkers(const FieldView& field, size_t from, size_t count,
                        const std::string& where) {
    const FieldView piece = field.Slice(from, count);
    const size_t begin = std::min(from, field.size());
    const size_t end = begin + std::min(count, field.size() - begin);
    ASSERT_EQ(piece.text(), field.text().substr(begin, end - begin)) << where;
    std::vector<int> expected;
    for (int k = 0; k < field.MarkerCount(); ++k) {
        const size_t mark = static_cast<size_t>(field.Marker(k));
        if (mark >= begin && mark < end) {
            expected.push_back(static_cast<int>(mark - begin));
        }
    }
    std::vector<int> got;
    for (int k = 0; k < piece.MarkerCount(); ++k) {
        got.push_back(piece.Marker(k));
    }
    ASSERT_EQ(got, expected) << where;
}

// The slice of pieces in order, from a marker index, against the searched one: the same
// piece from every cursor (one too far included), the cursor left after its markers.
void ExpectSliceFromCursor(const FieldView& field, size_t from, size_t count, int& cursor,
                           const std::string& where) {
    const FieldView searched = field.Slice(from, count);
    const FieldView piece = field.Slice(from, count, cursor);
    const std::string at = where + " cursor";
    ASSERT_EQ(piece.text().data(), searched.text().data()) << at;
    ASSERT_EQ(piece.text().size(), searched.text().size()) << at;
    ASSERT_EQ(piece.MarkerCount(), searched.MarkerCount()) << at;
    for (int k = 0; k < piece.MarkerCount(); ++k) {
        ASSERT_EQ(piece.Marker(k), searched.Marker(k)) << at;
    }
    // The markers before the piece's end.
    int before = 0;
    while (before < field.MarkerCount() && static_cast<size_t>(field.Marker(before)) <
                                               std::min(from, field.size()) + piece.size()) {
        ++before;
    }
    ASSERT_EQ(cursor, before) << at;
}

// Subfield and Slice on broken fields (markers at the start, after one another, at the
// end, none) and on every piece of them, and on every field of the real files with each
// piece that starts after one of its markers, as an embedded field does.
TEST(FieldView, SubfieldAndSliceOnEveryPiece) {
    ForEachMarkerEdgeField([](const Text& field, const FieldView& view, const std::string& where) {
        for (size_t from = 0; from <= field.size() + 1; ++from) {
            for (size_t count = 0; count <= field.size() + 1 - std::min(from, field.size());
                 ++count) {
                const std::string piece =
                    where + " [" + std::to_string(from) + "," + std::to_string(count) + "]";
                ExpectSliceMarkers(view, from, count, piece);
                ExpectSubfieldAsFindCodeThenValueAt(view.Slice(from, count), piece);
                for (int start = -1; start <= view.MarkerCount() + 1; ++start) {
                    int cursor = start;
                    ExpectSliceFromCursor(view, from, count, cursor,
                                          piece + " from " + std::to_string(start));
                }
            }
        }
    });
    ParsedRecord parsed;
    size_t fieldsSeen = 0;
    ForEachRealRecord([&](const std::string& where, const std::string&, const Text& text) {
        parsed.Parse(text);
        for (const ParsedRecord::Entry& entry : parsed.entries()) {
            const FieldView view = parsed.Field(entry);
            ++fieldsSeen;
            ExpectSubfieldAsFindCodeThenValueAt(view, where);
            // Each piece after a marker and its code, up to the next marker, and after a tag
            // in it: taken in order, as the embedded fields of a link field are.
            int cursor = 0;
            for (int k = 0; k < view.MarkerCount(); ++k) {
                const size_t from = static_cast<size_t>(view.Marker(k)) + 2;
                const size_t end = k + 1 < view.MarkerCount()
                                       ? static_cast<size_t>(view.Marker(k + 1))
                                       : view.size();
                const size_t skip = end >= from + 3 ? 3 : 0;
                ExpectSliceFromCursor(view, from + skip, end > from ? end - from - skip : 0, cursor,
                                      where);
            }
            for (int k = 0; k < view.MarkerCount(); ++k) {
                const size_t piece = static_cast<size_t>(view.Marker(k)) + 2;
                ExpectSliceMarkers(view, piece, view.size(), where);
                ExpectSliceMarkers(view, piece + 3, 7, where);
                ExpectSubfieldAsFindCodeThenValueAt(view.Slice(piece, view.size()), where);
                ExpectSubfieldAsFindCodeThenValueAt(view.Slice(piece + 3, view.size()), where);
            }
        }
    });
    EXPECT_GT(fieldsSeen, 1000u);
}

// One object parses record after record: nothing of the record before stays.
TEST(ParsedRecord, ReusedForRecordAfterRecord) {
    const Text big = RecordBuilder()
                         .Control("001", u"first")
                         .Field("200", u"1 ", {{'a', u"A"}})
                         .Field("200", u"1 ", {{'a', u"B"}})
                         .Field("700", u" 1", {{'a', u"C"}})
                         .BuildText();
    const Text small =
        RecordBuilder().Control("001", u"second").Field("300", u"  ", {{'a', u"D"}}).BuildText();
    ParsedRecord parsed;
    for (int round = 0; round < 2; ++round) {
        parsed.Parse(big);
        EXPECT_EQ(parsed.Count(200), 2);
        EXPECT_EQ(parsed.Field(u"200", 2).Subfield(u'a'), u"B");
        parsed.Parse(small);
        EXPECT_EQ(parsed.Count(200), 0);
        EXPECT_EQ(parsed.Find(u"700"), nullptr);
        EXPECT_EQ(parsed.FieldText(u"001"), u"second");
        EXPECT_EQ(parsed.Field(u"300").Subfield(u'a'), u"D");
        EXPECT_EQ(parsed.Field(u"300").MarkerCount(), 1);
    }
    // Every way in, with the parses kept from record to record as the scan keeps them, over
    // records of every length in turns (a longer one after a shorter one, broken directories
    // among them): each answers as a parse made afresh.
    std::vector<std::string> records = Utf8Records();
    const std::vector<std::string> mutated = testing::MutatedRealRecords();
    records.insert(records.end(), mutated.begin(), mutated.end());
    records.push_back(sys::EncodeUtf8(small));
    records.push_back(sys::EncodeUtf8(big));
    records.push_back(sys::EncodeUtf8(small));
    ParsedRecordBytes bytesParse;
    ParsedRecord written;
    RecordText decoded;
    WrittenLayout layout;
    const auto usedTags = [](const auto& parse) {
        return std::vector<int>(parse.UsedTags().begin(), parse.UsedTags().end());
    };
    for (const std::string& bytes : records) {
        ConvertUtf8RecordToWide(bytes, decoded, layout);
        const ParsedRecord fresh(decoded);
        const std::string freshText = testing::DescribeParse(fresh);
        parsed.Parse(decoded);
        ASSERT_EQ(testing::DescribeParse(parsed), freshText) << bytes.substr(0, 40);
        EXPECT_EQ(usedTags(parsed), usedTags(fresh)) << bytes.substr(0, 40);
        bytesParse.Parse(bytes);
        const ParsedRecordBytes freshBytes(bytes);
        ASSERT_EQ(bytesParse.entries().size(), freshBytes.entries().size());
        EXPECT_EQ(usedTags(bytesParse), usedTags(freshBytes)) << bytes.substr(0, 40);
        written.Parse(decoded, {.bytes = &bytesParse, .layout = &layout});
        ASSERT_EQ(testing::DescribeParse(written), freshText) << bytes.substr(0, 40);
        EXPECT_EQ(usedTags(written), usedTags(fresh)) << bytes.substr(0, 40);
        const Text copy = decoded;
        parsed.Parse(copy, {.copyOf = &written});
        ASSERT_EQ(testing::DescribeParse(parsed), testing::DescribeParse(ParsedRecord(copy)))
            << bytes.substr(0, 40);
        EXPECT_EQ(usedTags(parsed), usedTags(fresh)) << bytes.substr(0, 40);
    }
}

// In scope the field functions answer from the parse for that very record; a copy, or
// the record once the scope has ended, is looked up afresh.
TEST(ParsedRecordScope, AnswersForItsRecordOnly) {
    const Text rec = RecordBuilder().Control("001", u"abc").BuildText();
    const Text other = RecordBuilder().Control("001", u"xyz").BuildText();
    const ParsedRecord parsed(rec);
    const ParsedRecord parsedOther(other);
    {
        const ParsedRecordScope scope(parsed);
        EXPECT_EQ(ScopedParseOf(rec), &parsed);
        const Text copy = rec;
        EXPECT_EQ(ScopedParseOf(copy), nullptr);
        EXPECT_EQ(ScopedParseOf(TextView(rec).substr(1)), nullptr);
        {
            const ParsedRecordScope inner(parsedOther);
            EXPECT_EQ(ScopedParseOf(rec), &parsed);
            EXPECT_EQ(ScopedParseOf(other), &parsedOther);
            EXPECT_EQ(FieldOf(u"001", other), u"xyz");
        }
        EXPECT_EQ(ScopedParseOf(other), nullptr);
        EXPECT_EQ(FieldOf(u"001", rec).data(), parsed.FieldText(u"001").data());
        EXPECT_EQ(FieldOf(u"001", copy), u"abc");
    }
    EXPECT_EQ(ScopedParseOf(rec), nullptr);
}

// Nested scopes (a card and the records it links to) each parse their own record, and a
// parse outside every scope goes to the caller's spare.
TEST(RecordParseScope, NestsAndLeavesNoParseBehind) {
    const Text outer =
        RecordBuilder().Control("001", u"outer").Field("200", u"1 ", {{'a', u"O"}}).BuildText();
    const Text inner = RecordBuilder().Control("001", u"inner").BuildText();
    ParsedRecord spare;
    for (int round = 0; round < 2; ++round) {
        const RecordParseScope first(outer);
        EXPECT_EQ(ScopedParseOf(outer), &first.parsed());
        {
            const RecordParseScope second(inner);
            EXPECT_NE(&second.parsed(), &first.parsed());
            EXPECT_EQ(&ParseOf(inner, spare), &second.parsed());
            EXPECT_EQ(FieldOf(u"001", inner), u"inner");
            EXPECT_EQ(first.parsed().Field(u"200").Subfield(u'a'), u"O");
        }
        EXPECT_EQ(ScopedParseOf(inner), nullptr);
        EXPECT_EQ(&ParseOf(inner, spare), &spare);
        EXPECT_EQ(spare.FieldText(u"001"), u"inner");
    }
    EXPECT_EQ(ScopedParseOf(outer), nullptr);
}

// A directory kept for one buffer answers for another with the same leader, directory
// and length with views into that other buffer, even once the first is gone.
TEST(ParsedRecord, KeptDirectoryMovesToTheRecordAskedAbout) {
    auto first = std::make_unique<Text>(
        RecordBuilder().Control("001", u"abc").Control("005", u"xyz").BuildText());
    EXPECT_EQ(FieldOf(u"005", *first), u"xyz");
    const Text second = RecordBuilder().Control("001", u"ABC").Control("005", u"XYZ").BuildText();
    first.reset();
    const TextView field = FieldOf(u"005", second);
    EXPECT_EQ(field, u"XYZ");
    EXPECT_EQ(field.data(), second.data() + second.size() - 5);
    std::vector<Text> tags;
    GetDirectoryTagTexts(second, tags);
    EXPECT_EQ(tags, (std::vector<Text>{u"001", u"005"}));
}

// The marker searches, sixteen bytes at a time, find what the plain text search finds: at
// the edges of a block, at the very end, markers in a row.
// The markers of a data area of every length up to past three steps of the search, with
// markers at every place across the step and block edges, found as a plain search finds
// them, in the text and in its bytes.
TEST(ParsedRecord, MarkersFoundAtEveryPlaceOfTheDataArea) {
    ParsedRecord parsed;
    ParsedRecordBytes parsedBytes;
    for (size_t length = 2; length <= 100; ++length) {
        for (size_t first = 0; first < length && first < 40; ++first) {
            Text field(length - 1, u'x');
            for (size_t at = first; at < field.size(); at += 1 + (at * 7 + length) % 23) {
                field[at] = kSubfieldMarker;
            }
            const Text record = RecordBuilder().Raw("300", field).BuildText();
            std::string bytes(record.begin(), record.end());
            parsed.Parse(record);
            parsedBytes.Parse(bytes);
            const FieldView view = parsed.Field(u"300");
            const FieldBytesView byteView = parsedBytes.Field("300");
            ASSERT_EQ(view.text(), TextView(field));
            std::vector<int> expected;
            for (size_t at = 0; at < field.size(); ++at) {
                if (field[at] == kSubfieldMarker) {
                    expected.push_back(static_cast<int>(at));
                }
            }
            std::vector<int> found;
            std::vector<int> foundBytes;
            for (int k = 0; k < view.MarkerCount(); ++k) {
                found.push_back(view.Marker(k));
            }
            for (int k = 0; k < byteView.MarkerCount(); ++k) {
                foundBytes.push_back(byteView.Marker(k));
            }
            ASSERT_EQ(found, expected) << length << " from " << first;
            ASSERT_EQ(foundBytes, expected) << length << " from " << first;
        }
    }
}

TEST(Subfields, MarkerSearchesAsThePlainSearch) {
    std::vector<Text> texts = {u"", Text(1, kSubfieldMarker)};
    for (size_t length : {7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
        for (size_t at : {size_t{0}, length / 2, length - 2, length - 1}) {
            Text text(length, u'x');
            text[at] = kSubfieldMarker;
            if (at + 1 < length) {
                text[at + 1] = u'a';
            }
            text[length / 3] = kSubfieldMarker;
            texts.push_back(text);
        }
    }
    texts.push_back(Text(20, kSubfieldMarker) + u"a" + kSubfieldMarker);
    for (const Text& text : texts) {
        const size_t plain = text.find(kSubfieldMarker);
        EXPECT_EQ(FindMarker(text), plain) << sys::EncodeUtf8(text);
        for (const char16_t code : {u'a', u'x', kSubfieldMarker}) {
            const Text needle = Text(1, kSubfieldMarker) + code;
            for (int n = 0; n <= 25; ++n) {
                EXPECT_EQ(FindMarkedCode(text, code, n), FindNthSubstring(text, needle, n))
                    << text.size() << " $" << static_cast<int>(code) << " #" << n;
            }
        }
    }
}

TEST(Subfields, ViewsAnswerAsTheCopies) {
    const Text field = u"1 " + Subfields({{'a', u"x"}, {'b', u"y"}, {'a', u"z"}});
    EXPECT_EQ(SubfieldOf(u"a", field, 2), u"z");
    EXPECT_EQ(SubfieldOf(u"ab", field), u"");
    EXPECT_EQ(SubfieldOf(u"", field), u"x");  // the bare marker
    int nonEmpty = -1;
    EXPECT_EQ(SubfieldSpanOf(u"a", field, 1, nonEmpty), u"x" + Subfields({{'b', u"y"}}));
    const Text link = Subfields({Embedded("001", u"id"), Embedded("200", u"1 ", {{'a', u"T"}})});
    EXPECT_EQ(EmbeddedFieldOf(u"200", link), u"1 " + Subfields({{'a', u"T"}}));
    // The field text may lie in an output written before rest.
    Text rest;
    Text code;
    Text value = field;
    TakeFirstSubfield(value, rest, code, value);
    EXPECT_EQ(code, u"a");
    EXPECT_EQ(value, u"x");
    EXPECT_EQ(rest, Subfields({{'b', u"y"}, {'a', u"z"}}));
    Text tag;
    Text content = link;
    TakeFirstEmbeddedField(content, rest, tag, content);
    EXPECT_EQ(tag, u"001");
    EXPECT_EQ(content, u"id");
}

}  // namespace
}  // namespace vorlane
