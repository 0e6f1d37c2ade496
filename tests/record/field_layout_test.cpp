#include "record/field_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "record/shown_record.h"
#include "record/text_lines.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;

constexpr int kCp1251 = 89;
constexpr int kUtf8 = 50;
const Text kCrLf = u"\r\n";

// g_recordLength for one layout, given back afterwards.
class RecordLengthScope {
  public:
    explicit RecordLengthScope(int length) : saved_(g_recordLength) { g_recordLength = length; }
    ~RecordLengthScope() { g_recordLength = saved_; }
    RecordLengthScope(const RecordLengthScope&) = delete;
    RecordLengthScope& operator=(const RecordLengthScope&) = delete;

  private:
    int saved_;
};

// The layout of a record whose length in the file is recordLength (its length in
// characters when not given); its link lists are filled from links (none without one).
Text Layout(TextView record, int encoding = kCp1251, int recordLength = -1,
            const LinkIndex* links = nullptr) {
    RecordLengthScope length(recordLength < 0 ? static_cast<int>(record.size()) : recordLength);
    Text out;
    int status = -1;
    BuildFieldLayout(links, record, out, status, encoding);
    EXPECT_EQ(status, kFieldLayoutDone);
    return out;
}

// The lines of a layout without their CR LF; fails when the text does not end in one.
std::vector<Text> Lines(TextView layout) {
    std::vector<Text> lines;
    size_t at = 0;
    while (at < layout.size()) {
        const size_t end = layout.find(kCrLf, at);
        if (end == TextView::npos) {
            ADD_FAILURE() << "text after the last line end";
            break;
        }
        lines.emplace_back(layout.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string Narrow(TextView text) {
    return sys::EncodeUtf8(text);
}

// Characters that show where each segment of a broken line came from.
Text Pattern(size_t count) {
    Text text;
    for (size_t i = 0; i < count; ++i) {
        text.push_back(static_cast<char16_t>(u'A' + i % 26));
    }
    return text;
}

class FieldLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCardTextGlobals();
        ClearLinkLists();
    }
    void TearDown() override { ClearLinkLists(); }
};

TEST_F(FieldLayoutTest, LeaderThenFieldsByTagEqualTagsInDirectoryOrder) {
    const Text record = RecordBuilder()
                            .Field("200", u"1 ", {{'a', u"Первое"}})
                            .Control("001", u"RU\\1")
                            .Field("100", u"  ", {{'a', u"20240101"}})
                            .Field("200", u"1 ", {{'a', u"Второе"}})
                            .BuildText();
    const Text expected = u"000: " + record.substr(0, 24) + kCrLf +  //
                          u"001: RU\\1" + kCrLf +                    //
                          u"100:   $a20240101" + kCrLf +             //
                          u"200: 1 $aПервое" + kCrLf +               //
                          u"200: 1 $aВторое" + kCrLf;
    EXPECT_EQ(Narrow(Layout(record)), Narrow(expected));
}

TEST_F(FieldLayoutTest, OverwritesTheOutputAndReportsDone) {
    const Text record = RecordBuilder().Control("001", u"X").BuildText();
    Text out = u"left from before";
    int status = -1;
    RecordLengthScope length(static_cast<int>(record.size()));
    BuildFieldLayout(nullptr, record, out, status, kCp1251);
    EXPECT_EQ(status, kFieldLayoutDone);
    EXPECT_EQ(Narrow(out), Narrow(u"000: " + record.substr(0, 24) + kCrLf + u"001: X" + kCrLf));
}

// A line of the limit stays whole; a longer one gives the limit, then segments of
// limit - 7 characters after seven blanks.
TEST_F(FieldLayoutTest, LongLinesBreakIntoIndentedSegments) {
    struct Case {
        int encoding;
        size_t lineLength;
        std::vector<size_t> segments;  // characters of the line in each segment
    };
    const Case cases[] = {
        {kCp1251, 75, {75}},         {kCp1251, 76, {75, 1}},   {kCp1251, 143, {75, 68}},
        {kCp1251, 144, {75, 68, 1}}, {79, 76, {75, 1}},        {kUtf8, 76, {76}},
        {kUtf8, 1000, {1000}},       {kUtf8, 1001, {1000, 1}}, {kUtf8, 2987, {1000, 993, 993, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("encoding " + std::to_string(c.encoding) + ", line of " +
                     std::to_string(c.lineLength));
        const Text value = Pattern(c.lineLength - 5);
        const Text line = u"300: " + value;
        const Text record = RecordBuilder().Control("300", value).BuildText();
        const std::vector<Text> lines = Lines(Layout(record, c.encoding));
        ASSERT_EQ(lines.size(), 1 + c.segments.size());
        size_t at = 0;
        for (size_t k = 0; k < c.segments.size(); ++k) {
            const Text indent = k == 0 ? Text() : Text(7, u' ');
            EXPECT_EQ(Narrow(lines[1 + k]), Narrow(indent + line.substr(at, c.segments[k])))
                << "segment " << k;
            at += c.segments[k];
        }
        EXPECT_EQ(at, line.size());
    }
}

TEST_F(FieldLayoutTest, DelimiterShownAsDollarAndCountedAsOneCharacter) {
    // "200: 1 " + U+001F "a" + 66 characters = 75: one line.
    const Text whole = RecordBuilder().Field("200", u"1 ", {{'a', Pattern(66)}}).BuildText();
    EXPECT_EQ(Narrow(Lines(Layout(whole)).at(1)), Narrow(u"200: 1 $a" + Pattern(66)));

    // Data that holds "$a" itself reads the same as a delimiter.
    const Text dollar =
        RecordBuilder().Control("500", u"x$ay").Field("501", u"  ", {{'a', u"y"}}).BuildText();
    const std::vector<Text> lines = Lines(Layout(dollar));
    EXPECT_EQ(Narrow(lines.at(1)), "500: x$ay");
    EXPECT_EQ(Narrow(lines.at(2)), "501:   $ay");

    // The break falls right after a delimiter: the code begins the next segment.
    const Text split =
        RecordBuilder().Field("200", u"1 ", {{'a', Pattern(65)}, {'e', u"Дальше"}}).BuildText();
    const std::vector<Text> segments = Lines(Layout(split));
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(Narrow(segments[1]), Narrow(u"200: 1 $a" + Pattern(65) + u"$"));
    EXPECT_EQ(Narrow(segments[2]), Narrow(u"       eДальше"));
}

TEST_F(FieldLayoutTest, SegmentDoesNotEndInsideASurrogatePair) {
    // The 75th and 76th units of the line are one character outside the BMP.
    const Text value = Pattern(69) + u"\U0001D11E" + u"xyz";
    const Text record = RecordBuilder().Control("300", value).BuildText();
    const std::vector<Text> lines = Lines(Layout(record));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Narrow(lines[1]), Narrow(u"300: " + Pattern(69)));
    EXPECT_EQ(Narrow(lines[2]), Narrow(u"       \U0001D11Exyz"));
}

TEST_F(FieldLayoutTest, TagsThatAreNotThreeDigitsShowUnderTheirOwnTagWithTheirText) {
    // Placed by the value of their leading digits (none: 0), listed as they stand.
    const Text record = RecordBuilder()
                            .Control("003", u"http://ex")
                            .Control("001", u"ID")
                            .Raw("A01", u"буквенный")
                            .Raw("2A0", u"смешанный")
                            .Raw(" 03", u"с пробелом")
                            .Raw("A01", u"второй")
                            .BuildText();
    const std::vector<Text> lines = Lines(Layout(record));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(Narrow(lines[1]), "A01: буквенный");
    EXPECT_EQ(Narrow(lines[2]), "A01: второй");
    EXPECT_EQ(Narrow(lines[3]), "001: ID");
    EXPECT_EQ(Narrow(lines[4]), "2A0: смешанный");
    EXPECT_EQ(Narrow(lines[5]), "003: http://ex");
    EXPECT_EQ(Narrow(lines[6]), " 03: с пробелом");
}

// A directory in the order of its tags' values is shown as it stands, any other sorted by
// those values: the same entries give the lines in the order of their values, equal
// values (the same tag, or tags with the same leading digits) in directory order, whether
// the directory is in order, in order with equal values the other way round, or out of
// order at its first, a middle or its last entry.
TEST_F(FieldLayoutTest, EntriesShowInTheOrderOfTheirTagsWhereverTheDirectoryHasThem) {
    struct Entry {
        const char* tag;
        int value;
        Text text;
    };
    const std::vector<Entry> entries = {
        {"001", 1, u"ID"},           {"1A0", 1, u"смешанный"}, {"2A0", 2, u"два"},
        {"100", 100, u"дата"},       {"200", 200, u"первое"},  {"200", 200, u"второе"},
        {"300", 300, u"примечание"},
    };
    const std::vector<std::vector<size_t>> directories = {
        {0, 1, 2, 3, 4, 5, 6}, {1, 0, 2, 3, 5, 4, 6}, {6, 0, 1, 2, 3, 4, 5},
        {0, 1, 3, 2, 4, 5, 6}, {0, 1, 3, 4, 5, 6, 2}, {6, 4, 5, 3, 2, 0, 1},
    };
    for (const std::vector<size_t>& directory : directories) {
        RecordBuilder builder;
        for (const size_t k : directory) {
            builder.Raw(entries[k].tag, entries[k].text);
        }
        const Text record = builder.BuildText();
        std::vector<size_t> shown = directory;
        std::stable_sort(shown.begin(), shown.end(),
                         [&](size_t a, size_t b) { return entries[a].value < entries[b].value; });
        std::vector<std::string> expected = {Narrow(u"000: " + record.substr(0, 24))};
        for (const size_t k : shown) {
            expected.push_back(entries[k].tag + (": " + Narrow(entries[k].text)));
        }
        std::vector<std::string> lines;
        for (const Text& line : Lines(Layout(record))) {
            lines.push_back(Narrow(line));
        }
        EXPECT_EQ(lines, expected) << "directory order " << ::testing::PrintToString(directory);
    }
}

// Fields are copied a block of characters at a time, over their ends where the record
// goes on: every length around the blocks, a marker at either end, in the middle or nowhere,
// in a field the record goes on after and in its last one; a marker in a tag shows too.
TEST_F(FieldLayoutTest, EveryFieldLengthShowsItsMarkersWhereverTheyStand) {
    for (size_t length = 0; length <= 34; ++length) {
        for (const size_t marker : {size_t{0}, length / 2, length - 1, Text::npos}) {
            Text value = Pattern(length);
            if (marker < length) {
                value[marker] = u'\x1F';
            }
            Text shown = value;
            std::replace(shown.begin(), shown.end(), u'\x1F', u'$');
            const Text record = RecordBuilder()
                                    .Raw("300", value)
                                    .Raw(
                                        "\x1F"
                                        "01",
                                        u"x\x1F")
                                    .Raw("301", value)
                                    .BuildText();
            SCOPED_TRACE(Narrow(shown));
            const std::vector<Text> lines = Lines(Layout(record));
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(Narrow(lines[1]), Narrow(u"$01: x$"));
            EXPECT_EQ(Narrow(lines[2]), Narrow(u"300: " + shown));
            EXPECT_EQ(Narrow(lines[3]), Narrow(u"301: " + shown));
        }
    }
}

TEST_F(FieldLayoutTest, RecordsWithoutADirectoryShowTheLeaderOnly) {
    EXPECT_EQ(Narrow(Layout(u"01234nam0 2200123 i 450 no field end")),
              Narrow(u"000: 01234nam0 2200123 i 450 " + kCrLf));
    EXPECT_EQ(Narrow(Layout(u"short")), Narrow(u"000: short" + kCrLf));
    // A field terminator inside the leader: no directory either.
    EXPECT_EQ(Lines(Layout(u"0123\x1e"
                           u"567890123456789012345678001000300000\x1e"
                           u"ab\x1e\x1d"))
                  .size(),
              1u);
}

TEST_F(FieldLayoutTest, DirectoryRemainderIsIgnored) {
    const Text record =
        RecordBuilder().Control("001", u"ID").AppendToDirectory("10000").BuildText();
    EXPECT_EQ(Lines(Layout(record)).size(), 2u);
}

TEST_F(FieldLayoutTest, TextCutToTenTimesTheRecordLength) {
    const Text record =
        RecordBuilder().Control("001", u"ID").Control("300", Pattern(60)).BuildText();
    const Text full = Layout(record);
    ASSERT_GT(full.size(), 30u);
    EXPECT_EQ(Narrow(Layout(record, kCp1251, 3)), Narrow(full.substr(0, 30)));
    EXPECT_EQ(Narrow(Layout(record, kCp1251, 100000)), Narrow(full));
}

// Written at the end of a text (a protocol entry), the layout is the one written alone,
// whether it fits the room made for it or grows past it (the segments of long lines at
// 75 characters), and it is cut to ten times the record length on its own. So it is when
// written into a room after the entry's head: in the room when it fits, with nothing
// written past the room's end, else whole in the text it spills to, the head first,
// whatever that text held.
TEST_F(FieldLayoutTest, AppendedToATextTheLayoutIsTheOneWrittenAlone) {
    struct Case {
        const char* name;
        Text record;
        int encoding;
        int recordLength;  // -1: the record's size
    };
    RecordBuilder manyFields;
    for (int n = 0; n < 120; ++n) {
        manyFields.Field("3" + std::to_string(10 + n % 90), u"  ", {{'a', Pattern(n % 40)}});
    }
    // Lines in segments, enough to grow the text, written before the last entry shows the
    // directory out of order: what was written of them is dropped.
    RecordBuilder lateOutOfOrder;
    for (int n = 0; n < 60; ++n) {
        lateOutOfOrder.Field("3" + std::to_string(10 + n), u"  ", {{'a', Pattern(100 + n)}});
    }
    lateOutOfOrder.Raw("001", u"ID");
    const Case cases[] = {
        {"a short record", RecordBuilder().Control("001", u"ID").BuildText(), kCp1251, -1},
        {"many short lines", manyFields.BuildText(), kUtf8, -1},
        {"long lines in segments", RecordBuilder().Control("300", Pattern(20000)).BuildText(),
         kCp1251, -1},
        {"out of order at its last entry", lateOutOfOrder.BuildText(), kCp1251, -1},
        {"cut to ten times the length",
         RecordBuilder().Control("001", u"ID").Control("300", Pattern(60)).BuildText(), kCp1251, 3},
    };
    const Text before = u"12      Идентификатор ID\r\n\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text alone = Layout(c.record, c.encoding, c.recordLength);
        RecordLengthScope length(c.recordLength < 0 ? static_cast<int>(c.record.size())
                                                    : c.recordLength);
        Text out = before;
        int status = -1;
        AppendBuiltFieldLayout(nullptr, c.record, out, status, c.encoding);
        EXPECT_EQ(status, kFieldLayoutDone);
        EXPECT_EQ(Narrow(out), Narrow(before + alone));

        const size_t whole = before.size() + alone.size();
        for (const size_t roomSize :
             {whole + 4096, whole + 8, whole, std::max(whole / 2, before.size()), before.size()}) {
            SCOPED_TRACE(roomSize);
            constexpr char16_t kUnwritten = u'\uFFFF';
            Text memory(roomSize + 64, kUnwritten);
            std::copy(before.begin(), before.end(), memory.begin());
            Text spill = u"left from before";
            size_t at = before.size();
            status = -1;
            const bool inRoom =
                WriteBuiltFieldLayout(nullptr, c.record, std::span(memory.data(), roomSize), at,
                                      spill, status, c.encoding);
            EXPECT_EQ(status, kFieldLayoutDone);
            EXPECT_EQ(Narrow(inRoom ? memory.substr(0, at) : spill), Narrow(before + alone));
            EXPECT_EQ(memory.substr(roomSize), Text(64, kUnwritten));
            if (roomSize > whole + 1024) {
                EXPECT_TRUE(inRoom);
            }
            if (roomSize < whole) {
                EXPECT_FALSE(inRoom);
            }
        }
    }
    // The directory out of order at its last entry shows what the same fields in order show.
    RecordBuilder inOrder;
    inOrder.Raw("001", u"ID");
    for (int n = 0; n < 60; ++n) {
        inOrder.Field("3" + std::to_string(10 + n), u"  ", {{'a', Pattern(100 + n)}});
    }
    EXPECT_EQ(Narrow(Layout(lateOutOfOrder.BuildText())), Narrow(Layout(inOrder.BuildText())));
}

TEST_F(FieldLayoutTest, WithoutALoadedFileTheLinkListsStayAsTheyAre) {
    g_multiVolumeLinks = {5};
    const Text record = RecordBuilder()
                            .Leader(testing::LeaderWith(u'm', u'2'))
                            .Control("001", u"V")
                            .Field("461", u" 0", {Embedded("001", u"S")})
                            .BuildText();
    EXPECT_FALSE(Layout(record).empty());
    EXPECT_EQ(g_multiVolumeLinks, std::vector<int>{5});
    EXPECT_TRUE(g_analyticLinks.empty());
    EXPECT_TRUE(g_otherLinks.empty());
}

TEST(LinkListTest, WritesGrowAndReadersStopAtTheFirstZero) {
    std::vector<int> list;
    SetLinkAt(list, 0, 4);
    SetLinkAt(list, 1, 9);
    EXPECT_EQ(list, (std::vector<int>{4, 9}));
    SetLinkAt(list, 3, 2);
    EXPECT_EQ(list, (std::vector<int>{4, 9, 0, 2}));
    EXPECT_EQ(LinkedRecordNumbers(list), (std::vector<int>{4, 9}));
    // A filler that writes fewer elements leaves the rest, as the view's clearing expects.
    SetLinkAt(list, 0, 7);
    EXPECT_EQ(LinkedRecordNumbers(list), (std::vector<int>{7, 9}));
    EXPECT_TRUE(LinkedRecordNumbers({}).empty());
}

// ---------------------------------------------------------------------------------
// Link lists from the index of a loaded file.

RecordBuilder Rec(char16_t level, char16_t hierarchy, TextView id) {
    RecordBuilder b;
    b.Leader(testing::LeaderWith(level, hierarchy)).Control("001", id);
    return b;
}

class FieldLayoutLinksTest : public FieldLayoutTest {
  protected:
    int Add(const Text& record) {
        files_.Add(record);
        return static_cast<int>(files_.records().size());
    }
    // Clears the lists and builds the layout of record n, as the view does.
    void Show(int n) {
        ClearLinkLists();
        Layout(files_.records().at(static_cast<size_t>(n - 1)), kCp1251, -1, &files_.index());
    }

    testing::IndexedRecords files_;
};

TEST_F(FieldLayoutLinksTest, SetListsItsVolumesAndAVolumeItsSet) {
    const int v1 =
        Add(Rec(u'm', u'2', u"V1").Field("461", u" 0", {Embedded("001", u"SET")}).BuildText());
    const int v2 =
        Add(Rec(u'm', u'2', u"V2").Field("461", u" 0", {Embedded("001", u" SET ")}).BuildText());
    const int set = Add(Rec(u'm', u'1', u"SET").BuildText());
    Add(Rec(u'm', u'0', u"OTHER").BuildText());
    const int v3 =
        Add(Rec(u'm', u'2', u"V3").Field("461", u" 0", {Embedded("001", u"SET")}).BuildText());
    const int lone =
        Add(Rec(u'm', u'2', u"V4").Field("461", u" 0", {Embedded("001", u"ABSENT")}).BuildText());

    Show(set);
    EXPECT_EQ(g_multiVolumeLinks, (std::vector<int>{v1, v2, v3}));
    EXPECT_TRUE(g_analyticLinks.empty());
    Show(v2);
    EXPECT_EQ(g_multiVolumeLinks, std::vector<int>{set});
    Show(lone);
    EXPECT_TRUE(g_multiVolumeLinks.empty());
}

TEST_F(FieldLayoutLinksTest, HostsListTheirAnalyticsAndAnAnalyticItsHost) {
    // A host at the upper level of a set gets its analytics too.
    const int upper = Add(Rec(u'm', u'1', u"UPPER").BuildText());
    const int host = Add(Rec(u'm', u'2', u"HOST").BuildText());
    const int a1 =
        Add(Rec(u'a', u'2', u"A1").Field("463", u" 0", {Embedded("001", u"HOST")}).BuildText());
    const int a2 =
        Add(Rec(u'a', u'2', u"A2").Field("463", u" 0", {Embedded("001", u"UPPER")}).BuildText());
    const int a3 =
        Add(Rec(u'a', u'2', u"A3").Field("463", u" 0", {Embedded("001", u"HOST")}).BuildText());

    Show(host);
    EXPECT_EQ(g_analyticLinks, (std::vector<int>{a1, a3}));
    EXPECT_TRUE(g_multiVolumeLinks.empty());
    Show(upper);
    EXPECT_EQ(g_analyticLinks, std::vector<int>{a2});
    Show(a3);
    EXPECT_EQ(g_analyticLinks, std::vector<int>{host});
    EXPECT_TRUE(g_multiVolumeLinks.empty());
}

TEST_F(FieldLayoutLinksTest, AnalyticHostFrom423BeforeTheFirst463) {
    const int h1 = Add(Rec(u'm', u'2', u"H1").BuildText());
    const int h2 = Add(Rec(u'm', u'2', u"H2").BuildText());
    const int h3 = Add(Rec(u'm', u'2', u"H3").BuildText());
    const int both = Add(Rec(u'a', u'2', u"BOTH")
                             .Field("463", u" 0", {Embedded("001", u"H1")})
                             .Field("423", u" 0", {Embedded("001", u"H2")})
                             .BuildText());
    // Of two embedded 001 the last whose host is found wins.
    const int two = Add(
        Rec(u'a', u'2', u"TWO")
            .Field("463", u" 0",
                   {Embedded("001", u"H1"), Embedded("001", u"H3"), Embedded("001", u"UNKNOWN")})
            .Field("463", u" 0", {Embedded("001", u"H2")})
            .BuildText());
    Show(both);
    EXPECT_EQ(g_analyticLinks, std::vector<int>{h2});
    Show(two);
    EXPECT_EQ(g_analyticLinks, std::vector<int>{h3});
    (void)h1;
}

TEST_F(FieldLayoutLinksTest, ReciprocalLinksOnlyAndInTheOrderOfTheLinkTags) {
    const int a = Add(Rec(u'm', u'0', u"A")
                          .Field("452", u" 0", {Embedded("001", u"F")})
                          .Field("451", u" 0", {Embedded("001", u"G"), Embedded("001", u"NOBACK")})
                          .Field("462", u" 0", {Embedded("001", u"D")})
                          .Field("470", u" 0", {Embedded("001", u" G")})
                          .Field("482", u" 0", {Embedded("001", u"H")})
                          .BuildText());
    const int f =
        Add(Rec(u'm', u'0', u"F").Field("421", u" 0", {Embedded("001", u"A")}).BuildText());
    const int g =
        Add(Rec(u'm', u'0', u"G").Field("451", u" 0", {Embedded("001", u" A ")}).BuildText());
    Add(Rec(u'm', u'0', u"NOBACK").BuildText());
    Add(Rec(u'm', u'0', u"D").Field("462", u" 0", {Embedded("001", u"A")}).BuildText());
    Add(Rec(u'm', u'0', u"E").Field("451", u" 0", {Embedded("001", u"A")}).BuildText());
    const int h =
        Add(Rec(u'm', u'0', u"H").Field("430", u" 0", {Embedded("001", u"A")}).BuildText());

    // 451 before 452 whatever the directory order, 482 last; 462 is not offered; the identifier
    // " G" of 470 is compared as it stands and matches nothing.
    Show(a);
    EXPECT_EQ(g_otherLinks, (std::vector<int>{g, f, h}));
    // G names " A ", which is compared untrimmed against the identifiers of the index.
    Show(g);
    EXPECT_TRUE(g_otherLinks.empty());

    // F names A through 421, A names F through 452: the tags need not be the same.
    int status = -1;
    g_otherLinks.clear();
    CollectReciprocalLinks(&files_.index(), files_.records().at(static_cast<size_t>(f - 1)),
                           status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g_otherLinks, std::vector<int>{a});
}

TEST_F(FieldLayoutLinksTest, OneElementPerMatchingPair) {
    const int a = Add(Rec(u'm', u'0', u"A")
                          .Field("451", u" 0", {Embedded("001", u"B")})
                          .Field("451", u" 0", {Embedded("001", u"B")})
                          .BuildText());
    const int b = Add(Rec(u'm', u'0', u"B")
                          .Field("451", u" 0", {Embedded("001", u"A")})
                          .Field("454", u" 0", {Embedded("001", u"A")})
                          .BuildText());
    Show(a);
    EXPECT_EQ(g_otherLinks, (std::vector<int>{b, b, b, b}));
}

// ---------------------------------------------------------------------------------
// Real records. Until the reader of the input file is at hand, a cp1251 record is
// decoded here byte by byte, which keeps its directory.

struct FileRecord {
    Text text;
    int length = 0;  // bytes in the file, the record terminator included
};

std::vector<FileRecord> ReadCp1251Records(const std::string& path) {
    const std::string bytes = testing::ReadFileBytes(path);
    std::vector<FileRecord> records;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\x1d', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string_view raw(bytes.data() + at, end - at);
        records.push_back(
            {sys::DecodeCodePage(sys::CodePage::kCp1251, raw), static_cast<int>(raw.size())});
        at = end;
    }
    return records;
}

// A UTF-8 record as its reader gives it: the leader as it stands, each field decoded,
// the directory rebuilt in characters.
FileRecord ReadUtf8Record(const std::string& path) {
    const std::string bytes = testing::ReadFileBytes(path);
    const size_t end = bytes.find('\x1d');
    const std::string raw = bytes.substr(0, end == std::string::npos ? bytes.size() : end + 1);
    const size_t base = static_cast<size_t>(std::atoi(raw.substr(12, 5).c_str()));
    const size_t directoryEnd = raw.find('\x1e');
    RecordBuilder b;
    b.Leader(sys::DecodeUtf8(raw.substr(0, 24))).KeepLeaderAsGiven();
    for (size_t k = 24; k + 12 <= directoryEnd; k += 12) {
        const size_t length = static_cast<size_t>(std::atoi(raw.substr(k + 3, 4).c_str()));
        const size_t start = static_cast<size_t>(std::atoi(raw.substr(k + 7, 5).c_str()));
        b.Raw(raw.substr(k, 3), sys::DecodeUtf8(raw.substr(base + start, length - 1)));
    }
    return {b.BuildText(), static_cast<int>(raw.size())};
}

// An expected layout kept as UTF-8 text with bare line feeds.
Text ExpectedLayout(const std::string& name) {
    const Text text = sys::DecodeUtf8(
        testing::ReadFileBytes(std::string(VORLANE_TEST_DATA) + "/field_layout/" + name));
    Text crlf;
    for (char16_t c : text) {
        if (c == u'\n') {
            crlf += u'\r';
        }
        crlf += c;
    }
    return crlf;
}

class RealRecordLayoutTest : public FieldLayoutTest {
  protected:
    static void SetUpTestSuite() {
        test1_ = ReadCp1251Records(testing::RealDataPath("nlr/TEST1.ISO"));
    }
    static void TearDownTestSuite() { test1_.clear(); }

    static Text LayoutOf(const FileRecord& r, int encoding = kCp1251,
                         const LinkIndex* links = nullptr) {
        return Layout(r.text, encoding, r.length, links);
    }

    static std::vector<FileRecord> test1_;
};

std::vector<FileRecord> RealRecordLayoutTest::test1_;

TEST_F(RealRecordLayoutTest, Test1HoldsItsEightyOneRecords) {
    ASSERT_EQ(test1_.size(), 81u);
}

TEST_F(RealRecordLayoutTest, GoldenLayouts) {
    ASSERT_EQ(test1_.size(), 81u);
    const std::pair<int, const char*> cases[] = {
        {6, "test1_record06_monograph.txt"},  // lines of 76 to 133 characters
        {2, "test1_record02_set.txt"},
        {8, "test1_record08_464.txt"},  // four 464 fields
    };
    for (const auto& [number, file] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Narrow(LayoutOf(test1_[static_cast<size_t>(number - 1)])),
                  Narrow(ExpectedLayout(file)));
    }
}

TEST_F(RealRecordLayoutTest, Utf8RecordKeepsItsLongLinesWhole) {
    const FileRecord r = ReadUtf8Record(testing::RealDataPath("neb/rgb-01002988236-rusmarc.iso"));
    EXPECT_EQ(Narrow(LayoutOf(r, kUtf8)), Narrow(ExpectedLayout("neb_rgb_01002988236_utf8.txt")));
    // Read by a code page, the same record breaks its lines at 75.
    for (const Text& line : Lines(LayoutOf(r, kCp1251))) {
        EXPECT_LE(line.size(), 75u);
    }
}

// The dump of TEST1 lists each record's fields ("marker: " and the leader first) in
// the ascending tag order of its directory.
std::map<Text, std::vector<Text>> ReadDump(const std::string& path) {
    const Text text = sys::DecodeUtf8(testing::ReadFileBytes(path));
    std::map<Text, std::vector<Text>> byId;
    std::vector<Text> current;
    Text id;
    auto flush = [&] {
        if (!current.empty() && !id.empty()) {
            byId[id] = current;
        }
        current.clear();
        id.clear();
    };
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(u'\n', at);
        if (end == Text::npos) {
            end = text.size();
        }
        Text line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind(u"marker: ", 0) == 0) {
            flush();
            line = u"000: " + line.substr(8);
        } else if (line.find_first_not_of(u' ') == Text::npos) {
            flush();
            continue;
        } else if (line.rfind(u"001: ", 0) == 0) {
            id = line.substr(5);
        }
        current.push_back(line);
    }
    flush();
    return byId;
}

TEST_F(RealRecordLayoutTest, Test1AgreesWithTheIndependentDump) {
    const auto dump = ReadDump(testing::RealDataPath("nlr/TEST1.txt"));
    int compared = 0;
    for (size_t n = 0; n < test1_.size(); ++n) {
        const std::vector<Text> lines = Lines(LayoutOf(test1_[n]));
        // Joins the segments of broken lines again.
        std::vector<Text> fields;
        for (size_t k = 0; k < lines.size(); ++k) {
            const Text& line = lines[k];
            EXPECT_LE(line.size(), 75u) << "record " << n + 1;
            if (line.rfind(u"       ", 0) == 0 && !fields.empty()) {
                EXPECT_EQ(lines[k - 1].size(), 75u) << "record " << n + 1 << " line " << k;
                fields.back() += line.substr(7);
            } else {
                fields.push_back(line);
            }
        }
        const Text id = fields.size() > 1 ? fields[1].substr(5) : Text();
        const auto it = dump.find(id);
        if (it == dump.end()) {
            continue;  // the dump leaves out one record
        }
        ++compared;
        EXPECT_EQ(fields, it->second) << "record " << n + 1;
    }
    EXPECT_EQ(compared, 80);
}

TEST_F(RealRecordLayoutTest, Test1LinkListsOfASetAndItsVolume) {
    testing::IndexedRecords files;
    for (const FileRecord& r : test1_) {
        files.Add(r.text);
    }
    Layout(test1_[1].text, kCp1251, -1, &files.index());  // RU\NLR\bibl\5996, a set's upper level
    EXPECT_EQ(g_multiVolumeLinks,
              (std::vector<int>{1, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 17, 32, 79, 81}));
    EXPECT_TRUE(g_analyticLinks.empty());
    EXPECT_TRUE(g_otherLinks.empty());
    ClearLinkLists();
    Layout(test1_[80].text, kCp1251, -1, &files.index());
    EXPECT_EQ(g_multiVolumeLinks, std::vector<int>{2});
}

// Where nothing reads the link lists (batch mode), the layout of every record of TEST1 is
// the same text and the lists stay as they were.
TEST_F(RealRecordLayoutTest, WhereNothingReadsTheLinkListsTheTextIsTheSameAndTheListsStay) {
    testing::IndexedRecords files;
    for (const FileRecord& r : test1_) {
        files.Add(r.text);
    }
    const std::vector<int> untouched = {77, 0, 78};
    for (const FileRecord& r : test1_) {
        ClearLinkLists();
        const Text layout = LayoutOf(r, kCp1251, &files.index());
        g_multiVolumeLinks = g_analyticLinks = g_otherLinks = untouched;
        const LinkListsUnreadScope noSelectors;
        EXPECT_EQ(LayoutOf(r, kCp1251, &files.index()), layout);
        EXPECT_EQ(g_multiVolumeLinks, untouched);
        EXPECT_EQ(g_analyticLinks, untouched);
        EXPECT_EQ(g_otherLinks, untouched);
    }
}

}  // namespace
}  // namespace vorlane
