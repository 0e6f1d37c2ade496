#include "record/record_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FixtureEncoding;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

const Text kMark(1, kSubfieldMarker);

Text SampleRecord() {
    return RecordBuilder()
        .Control("001", u"RU\\NLR\\bibl\\42")
        .Field("200", u"1 ", {{'a', u"Война и мир"}, {'f', u"Лев Толстой"}})
        .Field("700", u" 1", {{'a', u"Толстой"}, {'b', u"Л. Н."}})
        .Field("200", u"1 ", {{'a', u"Второе"}})
        .Field("461", u" 0",
               {Embedded("001", u"RU\\set\\1"),
                Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', u"Т. 1"}}),
                Embedded("001", u"RU\\set\\2")})
        .BuildText();
}

TEST(GetField, ByTagAndOccurrence) {
    const Text rec = SampleRecord();
    Text out = u"junk";
    GetField(u"001", rec, out, 1);
    EXPECT_EQ(out, u"RU\\NLR\\bibl\\42");
    GetField(u"200", rec, out, 2);
    EXPECT_EQ(out, u"1 " + kMark + u"aВторое");
    for (int n : {0, 3}) {
        out = u"junk";
        GetField(u"200", rec, out, n);
        EXPECT_EQ(out, u"") << n;
        EXPECT_EQ(GetFieldLength(u"200", rec, n), -1) << n;
    }
    EXPECT_EQ(GetFieldLength(u"001", rec, 1), 14);
    EXPECT_EQ(FieldText(u"999", rec), u"");
}

TEST(GetField, LastFieldIsReadWholeWithoutTheRecordTerminator) {
    const Text rec = RecordBuilder().Control("001", u"abc").Control("005", u"xyz").BuildText();
    ASSERT_EQ(rec.back(), kRecordTerminator);
    EXPECT_EQ(FieldText(u"005", rec), u"xyz");
}

TEST(GetField, BrokenDirectoryEntries) {
    // Length 1: the field holds only its terminator.
    const Text one = RecordBuilder().Control("001", u"").BuildText();
    EXPECT_EQ(FieldText(u"001", one), u"");
    EXPECT_EQ(GetFieldLength(u"001", one, 1), 0);

    // An entry pointing past the data area: no text, but the directory length.
    const Text past = RecordBuilder().Control("001", u"abc").OverrideStart(0, "00900").BuildText();
    EXPECT_EQ(FieldText(u"001", past), u"");
    EXPECT_EQ(GetFieldLength(u"001", past, 1), 3);

    // No U+001E at all, or one inside the leader: no directory, every field absent.
    Text none = RecordBuilder().Control("001", u"abc").BuildText();
    for (char16_t& c : none) {
        if (c == kFieldTerminator)
            c = u'#';
    }
    EXPECT_EQ(GetFieldLength(u"001", none, 1), -1);
    Text early = RecordBuilder().Control("001", u"abc").BuildText();
    early[10] = kFieldTerminator;
    EXPECT_EQ(FieldText(u"001", early), u"");
    std::vector<int> tags = {7};
    GetDirectoryTags(early, tags);
    EXPECT_TRUE(tags.empty());
}

TEST(GetField, ShortFragmentAtTheEndOfTheDirectory) {
    // Two entries and a 6-character fragment naming 100 with an incomplete length.
    const Text rec = RecordBuilder()
                         .Control("001", u"a")
                         .Control("005", u"b")
                         .AppendToDirectory("100003")
                         .BuildText();
    std::vector<int> tags;
    GetDirectoryTags(rec, tags);
    EXPECT_EQ(tags, (std::vector<int>{1, 5}));
    EXPECT_EQ(GetFieldLength(u"100", rec, 1), -1);  // "003" is not a full length
    EXPECT_EQ(FieldText(u"005", rec), u"b");
}

// A record's directory is read once and reused while the record asked about begins with
// the same leader and directory: a buffer rewritten in place, records asked in turns and
// a record whose directory changes by one character still get their own fields.
TEST(GetField, AnswersFollowTheRecordAskedAbout) {
    const Text first = RecordBuilder().Control("001", u"abc").Control("005", u"xyz").BuildText();
    const Text second = RecordBuilder().Control("001", u"xyz").Control("005", u"abc").BuildText();
    ASSERT_EQ(first.size(), second.size());
    Text buffer = first;
    EXPECT_EQ(FieldText(u"005", buffer), u"xyz");
    buffer = second;  // same size, same directory, other data
    EXPECT_EQ(FieldText(u"005", buffer), u"abc");
    std::vector<Text> others;
    for (const char* tag : {"002", "003", "004", "006", "007"}) {
        others.push_back(RecordBuilder().Control(tag, u"q").BuildText());
    }
    for (int round = 0; round < 2; ++round) {
        for (const Text& other : others) {
            EXPECT_EQ(FieldText(u"001", other), u"");
            EXPECT_EQ(FieldText(u"001", first), u"abc");
        }
    }
    // The directory names 005 twice once the first tag is rewritten.
    Text renamed = first;
    renamed[kLeaderLength + 2] = u'5';
    EXPECT_EQ(GetFieldLength(u"001", renamed, 1), -1);
    EXPECT_EQ(FieldText(u"005", renamed, 2), u"xyz");
    EXPECT_EQ(FieldText(u"005", renamed, 1), u"abc");
    // A terminator in the leader leaves the record without directory.
    Text broken = first;
    broken[3] = kFieldTerminator;
    EXPECT_EQ(GetFieldLength(u"001", broken, 1), -1);
    // Tags that are not three digits are looked up as the directory states them.
    Text lettered = first;
    lettered[kLeaderLength] = u'A';
    EXPECT_EQ(FieldText(u"A01", lettered), u"abc");
    EXPECT_EQ(FieldText(u"001", lettered), u"");
}

// The field functions work a literal tag's number out when the caller is compiled; a tag
// known only at run time, and one that is not three digits, get the same answers.
TEST(GetField, LiteralAndRunTimeTagsAnswerAlike) {
    const Text rec = RecordBuilder()
                         .Control("001", u"abc")
                         .Raw("A01", u"lettered")
                         .Field("200", u"1 ", {{'a', u"x"}})
                         .Field("200", u"1 ", {{'a', u"yz"}})
                         .BuildText();
    std::vector<Text> tags;
    GetDirectoryTagTexts(rec, tags);
    ASSERT_EQ(tags, (std::vector<Text>{u"001", u"A01", u"200", u"200"}));
    const Text second200 = u"1 " + kMark + u"ayz";
    struct Case {
        Text tag;
        int n;
        TextView field;
        int length;
        int number;
    };
    const Case cases[] = {
        {tags[0], 1, u"abc", 3, 1},
        {tags[1], 1, u"lettered", 8, -1},
        {tags[2], 2, second200, 6, 200},
        {tags[2], 3, u"", -1, 200},
        {tags[2].substr(0, 2), 1, u"", -1, -1},
        {tags[2] + u"0", 1, u"", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DigitTagNumber(c.tag), c.number) << c.tag.size();
        EXPECT_EQ(FieldOf(c.tag, rec, c.n), c.field) << c.tag.size();
        EXPECT_EQ(GetFieldLength(c.tag, rec, c.n), c.length) << c.tag.size();
        EXPECT_EQ(FieldMaxOf(c.tag, rec, c.n, 3), c.field.substr(0, 2)) << c.tag.size();
        EXPECT_EQ(FieldText(c.tag, rec, c.n), c.field) << c.tag.size();
    }
    // The same tags written as literals.
    EXPECT_EQ(DigitTagNumber(u"001"), 1);
    EXPECT_EQ(FieldOf(u"001", rec), u"abc");
    EXPECT_EQ(GetFieldLength(u"001", rec, 1), 3);
    EXPECT_EQ(DigitTagNumber(u"A01"), -1);
    EXPECT_EQ(FieldOf(u"A01", rec), u"lettered");
    EXPECT_EQ(GetFieldLength(u"A01", rec, 1), 8);
    EXPECT_EQ(FieldMaxOf(u"A01", rec, 1, 3), u"le");
    EXPECT_EQ(FieldOf(u"200", rec, 2), second200);
    EXPECT_EQ(GetFieldLength(u"200", rec, 2), 6);
    EXPECT_EQ(FieldMaxOf(u"200", rec, 2, 3), u"1 ");
    EXPECT_EQ(GetFieldLength(u"200", rec, 3), -1);
    EXPECT_EQ(FieldOf(u"20", rec), u"");
    EXPECT_EQ(GetFieldLength(u"20", rec, 1), -1);
    EXPECT_EQ(FieldOf(u"2000", rec), u"");
    EXPECT_EQ(GetFieldLength(u"2000", rec, 1), -1);
}

TEST(GetFieldMax, CopiesAtMostMaxLenMinusOne) {
    const Text rec = RecordBuilder().Control("001", u"abcdef").BuildText();
    Text out;
    GetFieldMax(u"001", rec, out, 1, 4);
    EXPECT_EQ(out, u"abc");
    GetFieldMax(u"001", rec, out, 1, 200);
    EXPECT_EQ(out, u"abcdef");
}

TEST(Subfields, GetSubfieldFamily) {
    const Text field = u"1 " + Subfields({{'a', u"x"}, {'b', u"y"}, {'a', u"z"}, {'c', u""}});
    const Text before = field;
    Text out = u"junk";
    GetSubfield(u"a", field, out);
    EXPECT_EQ(out, u"x");
    EXPECT_EQ(field, before);
    GetSubfield(u"d", field, out);
    EXPECT_EQ(out, u"");
    GetSubfieldN(u"a", field, out, 2);
    EXPECT_EQ(out, u"z");
    GetSubfieldN(u"a", field, out, 3);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(GetSubfieldLength(u"c", field), 0);
    EXPECT_EQ(GetSubfieldLength(u"d", field), -1);
    // $a right before another U+001F is empty.
    GetSubfield(u"a", Subfields({{'a', u""}, {'b', u"q"}}), out);
    EXPECT_EQ(out, u"");
    // The output may be the field's own buffer.
    Text same = field;
    GetSubfield(u"b", same, same);
    EXPECT_EQ(same, u"y");
}

TEST(Subfields, TakeFirstSubfieldWalksInOrder) {
    Text rest = u"1 " + Subfields({{'a', u"x"}, {'b', u"y"}});
    Text code, value;
    TakeFirstSubfield(rest, rest, code, value);
    EXPECT_EQ(code, u"a");
    EXPECT_EQ(value, u"x");
    EXPECT_EQ(rest, kMark + u"by");
    TakeFirstSubfield(rest, rest, code, value);
    EXPECT_EQ(code, u"b");
    EXPECT_EQ(value, u"y");
    EXPECT_EQ(rest, u"");

    for (const Text& text : {Text(u"1 "), Text(u"1 ") + kMark}) {
        Text r = u"r", c = u"c", v = u"v";
        TakeFirstSubfield(text, r, c, v);
        EXPECT_EQ(r + c + v, u"");
    }
}

TEST(Subfields, GetSubfieldSpan) {
    const Text field = u"  " + Subfields({{'a', u"x"}, {'b', u"y"}, {'a', u"z"}});
    Text out;
    int nonEmpty = -1;
    GetSubfieldSpan(u"a", field, out, 1, nonEmpty);
    EXPECT_EQ(out, u"x" + kMark + u"by");
    EXPECT_EQ(nonEmpty, 1);
    GetSubfieldSpan(u"a", field, out, 2, nonEmpty);
    EXPECT_EQ(out, u"z");
    GetSubfieldSpan(u"a", u"  " + Subfields({{'a', u""}, {'a', u"q"}}), out, 1, nonEmpty);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(nonEmpty, 0);
    GetSubfieldSpan(u"a", field, out, 5, nonEmpty);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(nonEmpty, 1);
}

TEST(EmbeddedFields, ByTagAndOccurrence) {
    const Text rec = SampleRecord();
    const Text link = FieldText(u"461", rec);
    Text out;
    GetEmbeddedField(u"001", link, out, 1);
    EXPECT_EQ(out, u"RU\\set\\1");
    GetEmbeddedField(u"001", link, out, 2);
    EXPECT_EQ(out, u"RU\\set\\2");
    GetEmbeddedField(u"200", link, out, 1);
    EXPECT_EQ(out, u"1 " + Subfields({{'a', u"Собрание"}, {'v', u"Т. 1"}}));
    GetEmbeddedField(u"001", link, out, 3);
    EXPECT_EQ(out, u"");

    // At the very start of the text.
    const Text bare = Subfields({Embedded("001", u"id")});
    GetEmbeddedField(u"001", bare, out, 1);
    EXPECT_EQ(out, u"id");
    // The embedded subfields are found by a plain subfield search too.
    EXPECT_EQ(SubfieldText(u"v", link), u"Т. 1");
}

TEST(EmbeddedFields, TakeFirstEmbeddedField) {
    Text rest = u" 0" + Subfields({Embedded("001", u"id"), Embedded("200", u"1 ", {{'a', u"T"}})});
    Text tag, content;
    TakeFirstEmbeddedField(rest, rest, tag, content);
    EXPECT_EQ(tag, u"001");
    EXPECT_EQ(content, u"id");
    TakeFirstEmbeddedField(rest, rest, tag, content);
    EXPECT_EQ(tag, u"200");
    EXPECT_EQ(content, u"1 " + kMark + u"aT");
    EXPECT_EQ(rest, u"");
    TakeFirstEmbeddedField(u"no link", rest, tag, content);
    EXPECT_EQ(rest + tag + content, u"");
}

TEST(TagLists, ContainsLookupAndRepeats) {
    EXPECT_EQ(TagListContains(u"001100105", u"105"), 1);
    EXPECT_EQ(TagListContains(u"001100105", u"010"), 0);
    EXPECT_EQ(LookupTagDigit(u"700:2;701:1;701:3", u"701"), 3);
    EXPECT_EQ(LookupTagDigit(u"701", u"701"), 1);
    EXPECT_EQ(LookupTagDigit(u"701:x", u"701"), 0);
    EXPECT_EQ(LookupTagDigit(u"", u"701"), 0);
    std::vector<int> dst;
    CountRepeats({100, 200, 200, 200, 700}, dst, 5);
    EXPECT_EQ(dst, (std::vector<int>{1, 1, 2, 3, 1}));
}

TEST(ReadDecimal, AsACDecimalConversion) {
    EXPECT_EQ(ReadDecimal(u"  0042x"), 42);
    EXPECT_EQ(ReadDecimal(u"-12"), -12);
    EXPECT_EQ(ReadDecimal(u"ab"), 0);
    EXPECT_EQ(ReadDecimal(u"99999999999"), 2147483647);
}

// The same record in each encoding, decoded, gives the same fields: the directory of
// the UTF-8 bytes counts bytes, so only the code-page forms keep one unit per byte.
TEST(FieldAccess, SameFieldsInEveryCodePage) {
    const RecordBuilder b = RecordBuilder()
                                .Control("001", u"id-1")
                                .Field("200", u"1 ", {{'a', u"Русское заглавие"}, {'e', u"ёлка"}});
    const Text reference = b.BuildText();
    for (auto page : {sys::CodePage::kCp866, sys::CodePage::kCp1251}) {
        const auto encoding =
            page == sys::CodePage::kCp866 ? FixtureEncoding::kCp866 : FixtureEncoding::kCp1251;
        const Text decoded = sys::DecodeCodePage(page, b.BuildBytes(encoding));
        EXPECT_EQ(decoded, reference);
        EXPECT_EQ(FieldText(u"200", decoded), FieldText(u"200", reference));
    }
    EXPECT_EQ(sys::DecodeUtf8(b.BuildBytes(FixtureEncoding::kUtf8)).substr(24, 12),
              reference.substr(24, 12));  // 001 is ASCII: same entry
}

}  // namespace
}  // namespace vorlane
