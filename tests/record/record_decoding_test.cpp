#include "record/record_decoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/parse_description.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FixtureEncoding;
using testing::RecordBuilder;

const Text kMark(1, kSubfieldMarker);

class DecodingTest : public ::testing::Test {
  protected:
    void TearDown() override { g_inputEncoding = kEncodingCp1251; }

    Text Decode(const std::string& bytes, RecordEncoding encoding) {
        g_inputEncoding = encoding;
        Text out = u"junk";
        DecodeRecord(bytes, out);
        return out;
    }
};

RecordBuilder Cyrillic() {
    RecordBuilder builder;
    builder.Control("001", u"RU\\NLR\\bibl\\1")
        .Field("100", u"  ", {{'a', u"20240101d2024    u  y0rusy50      ca"}})
        .Field("200", u"1 ", {{'a', u"Война и мир"}, {'f', u"Лев Толстой"}})
        .Field("210", u"  ", {{'a', u"Москва"}, {'c', u"Художественная литература"}})
        .Field(
            "461", u" 0",
            {Embedded("001", u"RU\\set"), Embedded("200", u"1 ", {{'a', u"Собрание сочинений"}})})
        .Field("700", u" 1", {{'a', u"Толстой"}, {'b', u"Л. Н."}});
    return builder;
}

TEST_F(DecodingTest, OneRecordDecodesToTheSameFieldsInEveryEncoding) {
    const RecordBuilder builder = Cyrillic();
    const Text expected = builder.BuildText();
    const struct {
        FixtureEncoding fixture;
        RecordEncoding encoding;
    } encodings[] = {{FixtureEncoding::kCp866, kEncodingCp866},
                     {FixtureEncoding::kCp1251, kEncodingCp1251},
                     {FixtureEncoding::kUtf8, kEncodingUtf8}};
    for (const auto& e : encodings) {
        const Text decoded = Decode(builder.BuildBytes(e.fixture), e.encoding);
        for (const char16_t* tag : {u"001", u"100", u"200", u"210", u"461", u"700"}) {
            EXPECT_EQ(FieldText(tag, decoded), FieldText(tag, expected)) << e.encoding;
            EXPECT_EQ(GetFieldLength(tag, decoded, 1), GetFieldLength(tag, expected, 1));
        }
        Text embedded;
        GetEmbeddedField(u"200", FieldText(u"461", decoded), embedded, 1);
        EXPECT_EQ(embedded, u"1 " + kMark + u"aСобрание сочинений");
        // The single-byte pages keep the record's layout; UTF-8 gets the same layout
        // rebuilt in characters (its leader keeps the byte counts).
        if (e.encoding == kEncodingUtf8) {
            EXPECT_EQ(decoded.substr(kLeaderLength), expected.substr(kLeaderLength));
        } else {
            EXPECT_EQ(decoded.size(), expected.size());
        }
    }
}

TEST_F(DecodingTest, Utf8DirectoryCountsCharacters) {
    // 30 Cyrillic letters are 60 bytes: the field's directory length becomes 31.
    const Text thirty(30, u'ж');
    const RecordBuilder builder = RecordBuilder()
                                      .Control("001", u"id")
                                      .Raw("300", thirty)
                                      .Raw("301", u"ab")
                                      .Raw("302", u"жж");
    const std::string bytes = builder.BuildBytes(FixtureEncoding::kUtf8);
    std::string raw300;
    GetFieldA("300", bytes, raw300, 1);
    ASSERT_EQ(raw300.size(), 60u);

    g_inputEncoding = kEncodingUtf8;
    Text decoded;
    ConvertUtf8RecordToWide(bytes, decoded);
    const Text directory = decoded.substr(kLeaderLength, 4 * kDirectoryEntryLength);
    EXPECT_EQ(directory,
              u"001000300000"
              u"300003100003"
              u"301000300034"
              u"302000300037");
    EXPECT_EQ(decoded.substr(kLeaderLength), builder.BuildText().substr(kLeaderLength));
    // The leader keeps the byte counts: record length and base address of the bytes.
    EXPECT_EQ(decoded.substr(0, kLeaderLength), sys::DecodeUtf8(bytes.substr(0, kLeaderLength)));
}

TEST_F(DecodingTest, Utf8KeepsEmptyFieldsAndTagsAsTheyStand) {
    const RecordBuilder builder =
        RecordBuilder().Control("001", u"id").Raw("200", u"").Raw("UPD", u"Ёж").Raw("2x0", u"b");
    g_inputEncoding = kEncodingUtf8;
    Text decoded;
    ConvertUtf8RecordToWide(builder.BuildBytes(FixtureEncoding::kUtf8), decoded);
    EXPECT_EQ(decoded.substr(kLeaderLength), builder.BuildText().substr(kLeaderLength));
    EXPECT_EQ(GetFieldLength(u"200", decoded, 1), 0);
    EXPECT_EQ(FieldText(u"UPD", decoded), u"Ёж");
    EXPECT_EQ(FieldText(u"2x0", decoded), u"b");
}

TEST_F(DecodingTest, Utf8LeavesOutOnlyEntriesOutsideTheData) {
    const RecordBuilder builder = RecordBuilder()
                                      .Control("001", u"id")
                                      .Raw("200", u"Заглавие")
                                      .Raw("300", u"примечание")
                                      .Raw("700", u"Автор")
                                      .OverrideStart(1, "90000")
                                      .OverrideLength(2, "0000");
    Text decoded;
    ConvertUtf8RecordToWide(builder.BuildBytes(FixtureEncoding::kUtf8), decoded);
    EXPECT_EQ(GetFieldLength(u"200", decoded, 1), -1);
    EXPECT_EQ(GetFieldLength(u"300", decoded, 1), -1);
    EXPECT_EQ(FieldText(u"001", decoded), u"id");
    EXPECT_EQ(FieldText(u"700", decoded), u"Автор");
    EXPECT_EQ(decoded.substr(kLeaderLength, 2 * kDirectoryEntryLength),
              u"001000300000"
              u"700000600003");
}

// Entries that share one long field move the rebuilt starts past five digits: a start
// is written as its first five digits, and the next one counts on from what was written.
TEST_F(DecodingTest, Utf8StartsPastFiveDigitsAreCutAsWritten) {
    RecordBuilder builder;
    builder.Control("001", u"id").Raw("300", Text(8999, u'a'));
    for (size_t k = 2; k <= 14; ++k) {
        builder.Raw("300", u"b").OverrideStart(k, "00003").OverrideLength(k, "9000");
    }
    Text decoded;
    ConvertUtf8RecordToWide(builder.BuildBytes(FixtureEncoding::kUtf8), decoded);
    const auto entry = [&](size_t k) {
        return decoded.substr(kLeaderLength + k * kDirectoryEntryLength, kDirectoryEntryLength);
    };
    EXPECT_EQ(entry(1), u"300900000003");
    EXPECT_EQ(entry(12), u"300900099003");
    EXPECT_EQ(entry(13), u"300900010800");
    EXPECT_EQ(entry(14), u"300900019800");
}

// The directory of a record as written is rebuilt the short way while its fields end
// before the place 9999 and their tags are ASCII, and the long way from the first other
// entry on: either way each entry reads its tag (a byte outside ASCII as U+FFFD), its
// field's characters + 1 in four digits and its start in five, and the fields stand there.
TEST_F(DecodingTest, Utf8DirectoryReadsAlikeOnEitherSideOfTheShortWay) {
    // Where a tag takes a byte outside ASCII: at none, the first, a middle or the last entry.
    constexpr size_t kNone = 9;
    for (const size_t oddTag : {kNone, size_t{0}, size_t{2}, size_t{5}}) {
        // The last four fields end from the place 9986 to 10006, the last (empty) one
        // where it starts.
        for (size_t extra = 0; extra <= 16; ++extra) {
            const std::vector<Text> fields = {
                u"id", Text(4990, u'a') + u"жж", Text(4990 + extra, u'b'), u"ж", u"c", u""};
            RecordBuilder builder;
            std::vector<std::string> tags;
            for (size_t k = 0; k < fields.size(); ++k) {
                tags.push_back("30" + std::to_string(k));
                builder.Raw(tags.back(), fields[k]);
            }
            std::string bytes = builder.BuildBytes(FixtureEncoding::kUtf8);
            if (oddTag != kNone) {
                // A Cyrillic letter in place of the tag's last two digits.
                tags[oddTag].replace(1, 2, "\xD0\xB6");
                bytes.replace(kLeaderLength + oddTag * kDirectoryEntryLength, 3, tags[oddTag]);
            }
            Text decoded;
            ConvertUtf8RecordToWide(bytes, decoded);
            const std::string where =
                "odd tag " + std::to_string(oddTag) + " extra " + std::to_string(extra);
            const size_t dataAt = kLeaderLength + fields.size() * kDirectoryEntryLength + 1;
            size_t start = 0;
            for (size_t k = 0; k < fields.size(); ++k) {
                Text entry;
                for (const char byte : tags[k]) {
                    entry.push_back(static_cast<unsigned char>(byte) < 0x80
                                        ? static_cast<char16_t>(byte)
                                        : u'\uFFFD');
                }
                const std::string numbers = std::to_string(10000 + fields[k].size() + 1).substr(1) +
                                            std::to_string(100000 + start).substr(1);
                entry += Text(numbers.begin(), numbers.end());
                ASSERT_EQ(decoded.substr(kLeaderLength + k * kDirectoryEntryLength,
                                         kDirectoryEntryLength),
                          entry)
                    << where << " entry " << k;
                ASSERT_EQ(decoded.substr(dataAt + start, fields[k].size() + 1),
                          fields[k] + kFieldTerminator)
                    << where << " entry " << k;
                start += fields[k].size() + 1;
            }
        }
    }
}

// Decoded into a room whose size only grows, each record of a run of longer and shorter
// ones reads as a decoding into a text of its own in every encoding: the same units, the
// same layout, and the parse of what was learnt answers alike.
TEST_F(DecodingTest, IntoARoomAsIntoATextOfItsOwn) {
    RecordBuilder longer = Cyrillic();
    longer.Raw("330", Text(3000, u'ж')).Raw("331", u"ab");
    RecordBuilder broken = Cyrillic();
    broken.DropFieldEnd(2);
    const RecordBuilder builders[] = {
        longer, RecordBuilder().Control("001", u"id"), Cyrillic(), broken, longer, RecordBuilder()};
    struct Way {
        RecordEncoding encoding;
        FixtureEncoding fixture;
    };
    for (const Way way : {Way{kEncodingUtf8, FixtureEncoding::kUtf8},
                          Way{kEncodingCp1251, FixtureEncoding::kCp1251},
                          Way{kEncodingCp866, FixtureEncoding::kCp866},
                          Way{kEncodingUnknown, FixtureEncoding::kUtf8}}) {
        DecodingRoom room;
        WrittenLayout layout;
        for (size_t k = 0; k < std::size(builders); ++k) {
            const std::string bytes = builders[k].BuildBytes(way.fixture);
            const std::string where =
                "encoding " + std::to_string(way.encoding) + " record " + std::to_string(k);
            RecordText own;
            WrittenLayout ownLayout;
            std::string ownParse;
            {
                RecordBytesParseScope bytesParsed(bytes, false, false);
                const DecodingLearnt learnt =
                    DecodeForParse(bytes, way.encoding, bytesParsed, own, ownLayout);
                const RecordParseScope parsed(own, learnt);
                ownParse = testing::DescribeParse(parsed.parsed());
            }
            RecordBytesParseScope bytesParsed(bytes, false, false);
            TextView decoded;
            const DecodingLearnt learnt =
                DecodeForParse(bytes, way.encoding, bytesParsed, room, layout, decoded);
            ASSERT_EQ(decoded, own) << where;
            EXPECT_EQ(layout.fieldSizes, ownLayout.fieldSizes) << where;
            const RecordParseScope parsed(decoded, learnt);
            EXPECT_EQ(testing::DescribeParse(parsed.parsed()), ownParse) << where;
        }
    }
}

TEST_F(DecodingTest, Utf8LeaderKeepsItsPositions) {
    // A Cyrillic letter at Leader/06 takes two bytes; each becomes one U+FFFD so that
    // the directory stays where the layout puts it.
    std::string bytes = RecordBuilder().Control("001", u"id").BuildBytes(FixtureEncoding::kUtf8);
    bytes[6] = '\xD0';
    bytes[7] = '\xB0';
    Text decoded;
    ConvertUtf8RecordToWide(bytes, decoded);
    EXPECT_EQ(CharAt(decoded, 7), u'\uFFFD');
    EXPECT_EQ(CharAt(decoded, 8), u'\uFFFD');
    EXPECT_EQ(FieldText(u"001", decoded), u"id");
}

TEST_F(DecodingTest, Utf8RecordWithoutDirectory) {
    Text decoded;
    ConvertUtf8RecordToWide("short\x1D", decoded);
    EXPECT_EQ(decoded, u"short\x1D\x1E\x1D");
    EXPECT_EQ(GetFieldLength(u"001", decoded, 1), -1);
    decoded.clear();
    ConvertUtf8RecordToWide("", decoded);
    EXPECT_EQ(decoded, u"\x1E\x1D");
}

TEST_F(DecodingTest, UnknownEncodingGivesTheEmptyRecord) {
    const std::string bytes = Cyrillic().BuildBytes(FixtureEncoding::kCp1251);
    EXPECT_EQ(Decode(bytes, kEncodingUnknown), u"");
    Text out = u"kept";
    g_inputEncoding = kEncodingUnknown;
    DecodeRecordBytes(bytes, out);
    EXPECT_EQ(out, u"kept");
}

TEST_F(DecodingTest, RecordBytesDecodePlainly) {
    // Parts of records that cannot be parsed are shown as they are: UTF-8 without a
    // rebuilt directory.
    const std::string bytes = "00012\xD0\x96\x1E\x1D";
    Text out;
    g_inputEncoding = kEncodingUtf8;
    DecodeRecordBytes(bytes, out);
    EXPECT_EQ(out, u"00012Ж\x1E\x1D");
    g_inputEncoding = kEncodingCp1251;
    DecodeRecordBytes(bytes, out);
    EXPECT_EQ(out, u"00012Р–\x1E\x1D");
    g_inputEncoding = kEncodingCp866;
    DecodeRecordBytes(bytes, out);
    EXPECT_EQ(out.size(), bytes.size());
}

TEST(CodePageConversions, OemAndAnsi) {
    Text out;
    // The bracket-drawing characters of the reverse-side card.
    OemToWide("\xBF\xD9\xB3", out);
    EXPECT_EQ(out, u"┐┘│");
    OemToWide(std::string("\x80\0\x81", 3), out);
    EXPECT_EQ(out, u"А");
    std::string utf8;
    AnsiToUtf8("\xC0\xE1 \x98", utf8);
    EXPECT_EQ(utf8, "\xD0\x90\xD0\xB1 \xC2\x98");
}

}  // namespace
}  // namespace vorlane
