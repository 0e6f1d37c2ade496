// The entries of the fields embedded in a link field: which strings the structure check
// of each embedded tag gets, the rule messages before it, and the content check after it.
#include "checks/embedded_field_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "check_marks_fixture.h"
#include "check_test_support.h"
#include "checks/check_caches.h"
#include "checks/coded_fields.h"
#include "checks/value_checks.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::Field;
using testing::JoinLines;
using testing::Messages;
using testing::RecordBuilder;
using testing::Sub;
using testing::U8;
using testing::U8All;

Text Missing(TextView codes) {
    return u"В поле отсутствуют следующие обязательные подполя: '" + Text(codes) + u"'";
}
Text Repeated(TextView codes) {
    return u"Подполя '" + Text(codes) + u"' не должны повторяться";
}
Text FirstIndicator(TextView values) {
    return u"Первый индикатор должен иметь значения '" + Text(values) + u"'";
}
Text SecondIndicator(TextView values) {
    return u"Второй индикатор должен иметь значения '" + Text(values) + u"'";
}
Text NotAllowed(TextView codes, TextView allowed) {
    return u"Идентификатор подполя '" + Text(codes) +
           u"' недопустим для этого поля. Допустимы следующие идентификаторы: '" + Text(allowed) +
           u"'";
}

const Text kFirst210 =
    u"Значение первого индикатора в первом вхождении поля 210 должно быть равно ' ' (пробел)";
const Text kLater210 =
    u"Значение первого индикатора во 2-м и следующих вхождениях поля 210 должно быть равно "
    u"'0' или '1'";
const Text kSystem014 = u"Идентификатор системы должен иметь значения 'sici' или 'biblid'";

// A record whose leader carries the hierarchical level h, with 105 $a holding codes4to7
// in its positions 4 to 7 (no 105 when codes4to7 is empty).
Text RecordWith(char16_t h, TextView codes4to7 = {}) {
    Text leader = u"     nam0 22      i 450 ";
    leader[8] = h;
    RecordBuilder builder;
    builder.Leader(leader).Control("001", u"RU\\test\\1");
    if (!codes4to7.empty()) {
        builder.Field("105", u"  ", {{u'a', u"y   " + Text(codes4to7) + u"000yy"}});
    }
    return builder.BuildText();
}

// One embedded field checked in a link field. The profile is the fixture's own, set per
// tag, so that what an entry does to its strings shows in the structure lines.
class EmbeddedFieldEntriesTest : public testing::FlagsCheckTest {
  protected:
    void SetUp() override {
        FlagsCheckTest::SetUp();
        savedWidth_ = g_cardWidth;
        g_cardWidth = 2000;  // every numbered line on one line
        Set(14, u"", u"", u"", u"a", u"");
        Set(20, u"", u"", u"", u"bz", u"");
        Set(21, u"", u"", u"", u"bz", u"");
        Set(29, u"", u"", u"", u"ad", u"b");
        Set(36, u"", u"", u"", u"adm2", u"");
        Set(200, u"01", u"", u"", u"a5z", u"");
        Set(206, u"", u"", u"", u"ab", u"");
        Set(210, u"01", u"", u"", u"a", u"");
        Set(215, u"", u"", u"", u"a", u"");
        Set(225, u"", u"", u"", u"az", u"");
        Set(500, u"01", u"01", u"abc", u"b", u"a");
        Set(501, u"9", u"9", u"x", u"x", u"x");
        Set(606, u"", u"", u"", u"", u"a2");
        Set(615, u"", u"", u"", u"an", u"");
        Set(886, u"", u"", u"", u"a2", u"");
        Set(101, u"01", u"", u"", u"a", u"");
        record_ = RecordWith(u'0');
    }
    void TearDown() override {
        g_cardWidth = savedWidth_;
        FlagsCheckTest::TearDown();
    }

    void Set(int tag, TextView ind1, TextView ind2, TextView allowed, TextView mandatory,
             TextView nonRepeatable) {
        const size_t k = static_cast<size_t>(ProfileEntryOfTag(tag));
        ind1_[k] = ind1;
        ind2_[k] = ind2;
        allowed_[k] = allowed;
        mandatory_[k] = mandatory;
        nonRepeatable_[k] = nonRepeatable;
    }

    EmbeddedFieldContext Context(TextView linkTag, TextView linkData) {
        return EmbeddedFieldContext{record_, linkTag, linkData, profile_, caches_, 7, 0, 0};
    }

    // The messages of a block in report order: rule messages, structure and content lines.
    static std::vector<std::string> AllMessages(const EmbeddedFieldBlock& block) {
        Text lines = block.ruleLines;
        for (const Text* part : {&block.structureLines, &block.contentLines}) {
            if (!part->empty()) {
                if (!lines.empty()) {
                    lines += u"\r\n";
                }
                lines += *part;
            }
        }
        return Messages(lines);
    }

    // Checks one embedded field in a link field of linkTag whose text is linkData.
    std::vector<std::string> Check(TextView linkTag, TextView linkData, TextView tag,
                                   TextView data) {
        EmbeddedFieldContext context = Context(linkTag, linkData);
        EmbeddedFieldBlock block;
        EXPECT_TRUE(CheckEmbeddedField(context, tag, data, block)) << U8(tag);
        return AllMessages(block);
    }
    std::vector<std::string> Check(TextView tag, TextView data) {
        return Check(u"461", u" 0", tag, data);
    }

    Text record_;
    ProfileColumn ind1_{};
    ProfileColumn ind2_{};
    ProfileColumn allowed_{};
    ProfileColumn mandatory_{};
    ProfileColumn nonRepeatable_{};
    EmbeddedFieldProfile profile_{ind1_, ind2_, allowed_, mandatory_, nonRepeatable_};
    // What the checks keep from one embedded field to the next, as a run keeps it.
    CheckCaches caches_;

  private:
    int savedWidth_ = 0;
};

TEST_F(EmbeddedFieldEntriesTest, OneHundredSixtySixTagsHaveAnEntry) {
    int count = 0;
    for (int tag = 0; tag < kTagCount; ++tag) {
        count += HasEmbeddedFieldEntry(tag) ? 1 : 0;
    }
    EXPECT_EQ(count, 166);
    for (int tag : {1, 3, 410, 461, 488, 576, 577, 604, 900, 999, 0, 104}) {
        EXPECT_FALSE(HasEmbeddedFieldEntry(tag)) << tag;
    }
    for (int tag : {5, 12, 183, 623, 631, 632, 899, 886, 856, 801}) {
        EXPECT_TRUE(HasEmbeddedFieldEntry(tag)) << tag;
    }
    EXPECT_FALSE(HasEmbeddedFieldEntry(-5));
    EXPECT_FALSE(HasEmbeddedFieldEntry(1000));
}

TEST_F(EmbeddedFieldEntriesTest, TagWithoutEntryGetsNoBlock) {
    EmbeddedFieldContext context = Context(u"461", u" 0");
    EmbeddedFieldBlock block;
    block.ruleLines = u"left over";
    for (TextView tag : {u"461", u"003", u"901", u"", u"abc"}) {
        EXPECT_FALSE(CheckEmbeddedField(context, tag, u"  \u001Fa", block)) << U8(tag);
        EXPECT_TRUE(block.IsEmpty());
        EXPECT_TRUE(block.heading.empty());
    }
}

// The entry is chosen by the tag read as a number; the heading names the entry's tag, the
// structure check the tag as it stands.
TEST_F(EmbeddedFieldEntriesTest, EntryChosenByTagValue) {
    EXPECT_EQ(EmbeddedTagValue(u"20a"), 20);
    EXPECT_EQ(EmbeddedTagValue(u" 21"), 21);
    EXPECT_EQ(EmbeddedTagValue(u"x20"), 0);
    EXPECT_EQ(EmbeddedTagValue(u""), 0);

    EmbeddedFieldContext context = Context(u"461", u" 0");
    EmbeddedFieldBlock block;
    ASSERT_TRUE(CheckEmbeddedField(context, u"20a", Field({{u'a', u"1"}}), block));
    EXPECT_EQ(U8(block.heading), "   Встр. 020:");
    EXPECT_EQ(AllMessages(block), U8All({Missing(u"bz")}));
    EXPECT_EQ(U8(block.ReportText()), U8(u"   Встр. 020:\r\n     1. " + Missing(u"bz")));
}

struct StringsCase {
    std::string name;
    Text linkTag;
    Text linkData;
    Text tag;
    Text data;
    std::vector<Text> expected;
    int own = 0;
    Text record{};  // the fixture's record when empty
};

TEST_F(EmbeddedFieldEntriesTest, StructureStringsOfEachEntry) {
    const Text linked = Field({Embedded("001", u"RU\\1")}, u" 0");
    const std::vector<StringsCase> cases = {
        // 020, 021, 022: $z stands in for a missing $b and $b for a missing $z.
        {"020 with $z alone", u"461", u"", u"020", Field({{u'z', u"1"}}), {}},
        {"021 with $b alone", u"461", u"", u"021", Field({{u'b', u"1"}}), {}},
        {"020 with neither", u"461", u"", u"020", Field({{u'a', u"1"}}), {Missing(u"bz")}},
        {"020 with an empty $z",
         u"461",
         u"",
         u"020",
         Field({{u'z', u""}, {u'a', u"1"}}),
         {Missing(u"b")}},
        // 029: $b may repeat under indicator 2 '1' or '2'; $a and $d only for a standard.
        {"029 $b repeated, ind2 1",
         u"461",
         u"",
         u"029",
         Field({{u'a', u"1"}, {u'd', u"1"}, {u'b', u"x"}, {u'b', u"y"}}, u" 1"),
         {}},
        {"029 $b repeated, ind2 0",
         u"461",
         u"",
         u"029",
         Field({{u'a', u"1"}, {u'd', u"1"}, {u'b', u"x"}, {u'b', u"y"}}, u" 0"),
         {Repeated(u"b")}},
        {"029, the first of l and k a k",
         u"461",
         u"",
         u"029",
         Field({{u'b', u"x"}}),
         {Missing(u"ad")},
         0,
         RecordWith(u'0', u" k l")},
        {"029, the first of l and k an l",
         u"461",
         u"",
         u"029",
         Field({{u'b', u"x"}}),
         {},
         0,
         RecordWith(u'0', u"yl k")},
        {"029 without 105", u"461", u"", u"029", Field({{u'b', u"x"}}), {}},
        // 036: $d, $m and $2 only with $p.
        {"036 without $p", u"461", u"", u"036", Field({{u'a', u"1"}}), {}},
        {"036 with $p",
         u"461",
         u"",
         u"036",
         Field({{u'a', u"1"}, {u'p', u"1"}}),
         {Missing(u"dm2")}},
        // 200: nothing required of the title of a linked record; $5 never inside a link
        // field but 481 and 482; $z only with $d.
        {"200 beside a link", u"461", linked, u"200", Field({{u'b', u"1"}}, u"1 "), {}},
        {"200 in 461 without $d", u"461", u"", u"200", Field({{u'a', u"1"}}, u"1 "), {}},
        {"200 in 461 with $d",
         u"461",
         u"",
         u"200",
         Field({{u'a', u"1"}, {u'd', u"1"}}, u"1 "),
         {Missing(u"z")}},
        {"200 in 481 without $d",
         u"481",
         u"",
         u"200",
         Field({{u'a', u"1"}}, u"1 "),
         {Missing(u"5")}},
        {"200 in 481 with $d",
         u"481",
         u"",
         u"200",
         Field({{u'a', u"1"}, {u'd', u"1"}}, u"1 "),
         {Missing(u"5z")}},
        {"200 in 482 beside a link", u"482", linked, u"200", Field({{u'b', u"1"}}, u"1 "), {}},
        {"200 of indicator 9",
         u"461",
         u"",
         u"200",
         Field({{u'a', u"1"}}, u"9 "),
         {FirstIndicator(u"01")}},
        {"200 of indicator 9, own holdings",
         u"461",
         u"",
         u"200",
         Field({{u'a', u"1"}}, u"9 "),
         {},
         1},
        {"200 of indicator 2, own holdings",
         u"461",
         u"",
         u"200",
         Field({{u'a', u"1"}}, u"2 "),
         {FirstIndicator(u"019")},
         1},
        // 206: $a not with $b. 215: nothing required. 225: $z only with $d.
        {"206 with $b", u"461", u"", u"206", Field({{u'b', u"1"}}), {}},
        {"206 without $b", u"461", u"", u"206", Field({{u'c', u"1"}}), {Missing(u"ab")}},
        {"215", u"461", u"", u"215", Field({{u'c', u"1"}}), {}},
        {"225 without $d", u"461", u"", u"225", Field({{u'c', u"1"}}), {Missing(u"a")}},
        {"225 with $d", u"461", u"", u"225", Field({{u'd', u"1"}}), {Missing(u"az")}},
        // 500: the strings of a subject uniform title inside 604, the profile's elsewhere.
        {"500 in 461",
         u"461",
         u"",
         u"500",
         Field({{u'a', u"1"}, {u'a', u"2"}, {u'x', u"1"}}, u"11"),
         {NotAllowed(u"x", u"abc"), Missing(u"b"), Repeated(u"a")}},
        {"500 in 604",
         u"604",
         u"",
         u"500",
         Field({{u'a', u"1"}, {u'a', u"2"}, {u'x', u"1"}}, u"11"),
         {Missing(u"2"), Repeated(u"a")}},
        {"500 in 604, indicators",
         u"604",
         u"",
         u"500",
         Field({{u'a', u"1"}, {u'2', u"s"}}, u"22"),
         {FirstIndicator(u"01"), SecondIndicator(u"01")}},
        // 501: fixed strings; inside 604 $j, $x, $y, $z and $2 besides.
        {"501 in 461",
         u"461",
         u"",
         u"501",
         Field({{u'a', u"1"}, {u'x', u"1"}, {u'2', u"s"}}, u"0 "),
         {NotAllowed(u"x2", u"367abekmrsuw")}},
        {"501 in 604",
         u"604",
         u"",
         u"501",
         Field({{u'a', u"1"}, {u'j', u"1"}, {u'x', u"1"}, {u'y', u"1"}, {u'z', u"1"}, {u'2', u"s"}},
               u"0 "),
         {}},
        {"501 indicators and repeats",
         u"604",
         u"",
         u"501",
         Field({{u'b', u"1"}, {u'2', u"s"}, {u'2', u"t"}}, u"30"),
         {FirstIndicator(u"012"), SecondIndicator(u" "), Missing(u"a"), Repeated(u"2")}},
        // 600 to 608: $2 may repeat in a record of the own holdings.
        {"606 with two $2",
         u"461",
         u"",
         u"606",
         Field({{u'a', u"1"}, {u'2', u"a"}, {u'2', u"b"}}),
         {Repeated(u"2")}},
        {"606 with two $2, own holdings",
         u"461",
         u"",
         u"606",
         Field({{u'a', u"1"}, {u'2', u"a"}, {u'2', u"b"}}),
         {},
         1},
        {"606 with two $a, own holdings",
         u"461",
         u"",
         u"606",
         Field({{u'a', u"1"}, {u'a', u"2"}}),
         {Repeated(u"a")},
         1},
        // 615: $a or $n, by $n.
        {"615 with $n", u"461", u"", u"615", Field({{u'n', u"1"}}), {}},
        {"615 without $n", u"461", u"", u"615", Field({{u'x', u"1"}}), {Missing(u"a")}},
        // 886: $a only under indicator 1 '1' or '2'.
        {"886 of indicator 0", u"461", u"", u"886", Field({{u'2', u"1"}}, u"0 "), {}},
        {"886 of indicator 2", u"461", u"", u"886", Field({{u'2', u"1"}}, u"2 "), {Missing(u"a")}},
        // 101: no subfield required (its language codes are checked by its own check).
        {"101", u"461", u"", u"101", Field({{u'c', u"eng"}}, u"0 "), {}},
        // A plain entry: the profile's own strings.
        {"014 own strings after the rule",
         u"461",
         u"",
         u"014",
         Field({{u'b', u"1"}, {u'2', u"sici"}}),
         {Missing(u"a")}},
    };
    for (const StringsCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_ownHoldingsRecord = c.own;
        if (!c.record.empty()) {
            record_ = c.record;
        }
        const std::vector<std::string> actual = Check(
            c.linkTag, c.linkData.empty() ? TextView(u" 0") : TextView(c.linkData), c.tag, c.data);
        EXPECT_EQ(actual, U8All(c.expected)) << JoinLines(actual);
        g_ownHoldingsRecord = 0;
        record_ = RecordWith(u'0');
    }
}

// The adjustments work on copies: the profile is as it was after every entry has run.
TEST_F(EmbeddedFieldEntriesTest, ProfileNeverWritten) {
    const ProfileColumn ind1 = ind1_;
    const ProfileColumn mandatory = mandatory_;
    const ProfileColumn nonRepeatable = nonRepeatable_;
    g_ownHoldingsRecord = 1;
    for (TextView tag : {u"020", u"029", u"036", u"200", u"206", u"210", u"215", u"225", u"606",
                         u"615", u"886", u"101"}) {
        Check(tag, Field({{u'b', u"1"}, {u'z', u"1"}}));
    }
    g_ownHoldingsRecord = 0;
    EXPECT_EQ(ind1, ind1_);
    EXPECT_EQ(mandatory, mandatory_);
    EXPECT_EQ(nonRepeatable, nonRepeatable_);
}

// The rules of an adjusted entry are kept for the embedded fields that follow: whatever
// came before, an embedded field gets the report it gets with the caches just emptied,
// where nothing is kept yet, also once the profile has changed.
TEST_F(EmbeddedFieldEntriesTest, KeptAdjustmentsReportAsFreshOnes) {
    struct Case {
        TextView linkTag;
        TextView linkData;
        TextView tag;
        Text data;
        int own;
    };
    const Text withRecord = Field({Embedded("001", u"RU\\1")}, u" 0");
    std::vector<Case> cases;
    for (const int own : {0, 1}) {
        for (const TextView linkTag : {u"461", u"481", u"604"}) {
            for (const TextView linkData : {TextView(u" 0"), TextView(withRecord)}) {
                cases.push_back({linkTag, linkData, u"200", Field({{u'a', u"T"}}, u"1 "), own});
                cases.push_back({linkTag, linkData, u"200", Field({{u'd', u"T"}}, u"9 "), own});
                cases.push_back(
                    {linkTag, linkData, u"200", Field({{u'a', u"T"}, {u'a', u"U"}}, u"1 "), own});
            }
            cases.push_back({linkTag, u" 0", u"500", Field({{u'a', u"T"}, {u'2', u"x"}}), own});
            cases.push_back({linkTag, u" 0", u"501", Field({{u'b', u"T"}}), own});
        }
        for (const TextView tag :
             {u"020", u"029", u"036", u"206", u"225", u"606", u"615", u"886"}) {
            cases.push_back(
                {u"461", u" 0", tag, Field({{u'b', u"1"}, {u'2', u"x"}, {u'2', u"y"}}), own});
            cases.push_back({u"461", u" 0", tag,
                             Field({{u'z', u"1"}, {u'n', u"1"}, {u'd', u"1"}}, u"11"), own});
            // Both of a pair whose adjustments take the same part: the last one holds.
            cases.push_back({u"461", u" 0", tag, Field({{u'z', u"1"}, {u'b', u"1"}}, u"21"), own});
        }
    }
    const auto run = [this](const Case& c) {
        g_ownHoldingsRecord = c.own;
        const std::vector<std::string> messages = Check(c.linkTag, c.linkData, c.tag, c.data);
        g_ownHoldingsRecord = 0;
        return messages;
    };
    // Emptied caches keep nothing: neither the compiled entries nor the rules made of them.
    const auto fresh = [&](const Case& c) {
        caches_.Reset();
        return run(c);
    };
    for (int round = 0; round < 2; ++round) {
        std::vector<std::vector<std::string>> expected;
        for (const Case& c : cases) {
            expected.push_back(fresh(c));
        }
        for (int pass = 0; pass < 3; ++pass) {
            for (size_t n = 0; n < cases.size(); ++n) {
                const size_t k = pass == 1 ? cases.size() - 1 - n : n;
                EXPECT_EQ(run(cases[k]), expected[k])
                    << "round " << round << " pass " << pass << " case " << k << " "
                    << U8(cases[k].tag) << " in " << U8(cases[k].linkTag);
            }
        }
        // The same entries with other strings, the adjusted ones as they were, right after
        // the fields of 200 were checked: what was kept of the old ones must not serve.
        for (size_t k = 0; k < 3; ++k) {
            run(cases[k]);
        }
        Set(200, u"01", u" 1", u"", u"a5z", u"a");
        Set(606, u"", u"", u"", u"a", u"a2x");
        Set(615, u"1", u"", u"", u"anx", u"");
    }
}

TEST_F(EmbeddedFieldEntriesTest, RuleMessagesComeBeforeTheStructureLines) {
    // 014: the system identifier, also when $2 is absent.
    EXPECT_EQ(Check(u"014", Field({{u'b', u"1"}})), U8All({kSystem014, Missing(u"a")}));
    EXPECT_EQ(Check(u"014", Field({{u'a', u"1"}, {u'2', u"biblid"}})), U8All({}));
    EXPECT_EQ(Check(u"014", Field({{u'a', u"1"}, {u'2', u"SICI"}})), U8All({kSystem014}));

    EmbeddedFieldContext context = Context(u"461", u" 0");
    EmbeddedFieldBlock block;
    ASSERT_TRUE(CheckEmbeddedField(context, u"014", Field({{u'b', u"1"}}), block));
    EXPECT_EQ(Messages(block.ruleLines), U8All({kSystem014}));
    EXPECT_EQ(Messages(block.structureLines, 2), U8All({Missing(u"a")}));
}

// The embedded 210 fields of one link field are counted in the walk's order; each block
// holds at most one rule message, numbered 1.
TEST_F(EmbeddedFieldEntriesTest, Embedded210ByItsPlace) {
    EmbeddedFieldContext context = Context(u"461", u" 0");
    EmbeddedFieldBlock block;
    ASSERT_TRUE(CheckEmbeddedField(context, u"210", Field({{u'c', u"1"}}, u"0 "), block));
    EXPECT_EQ(AllMessages(block), U8All({kFirst210}));
    ASSERT_TRUE(CheckEmbeddedField(context, u"210", Field({{u'c', u"1"}}, u"  "), block));
    EXPECT_EQ(AllMessages(block), U8All({kLater210, FirstIndicator(u"01")}));
    ASSERT_TRUE(CheckEmbeddedField(context, u"210", Field({{u'c', u"1"}}, u"1 "), block));
    EXPECT_EQ(AllMessages(block), U8All({}));
    EXPECT_EQ(context.embedded210Count, 3);

    // A blank first indicator in the first 210 of the next link field.
    EmbeddedFieldContext next = Context(u"461", u" 0");
    ASSERT_TRUE(CheckEmbeddedField(next, u"210", Field({{u'c', u"1"}}, u"  "), block));
    EXPECT_EQ(AllMessages(block), U8All({FirstIndicator(u"01")}));
}

// The content lines number on from the structure lines; the coded-data checks of block 1
// mark the block, 801 does not.
TEST_F(EmbeddedFieldEntriesTest, CodedDataChecksOfBlock1) {
    const Text data = Field({{u'a', u"20241"}}, u"2 ");
    EmbeddedFieldContext context = Context(u"461", u" 0");
    EmbeddedFieldBlock block;
    Set(100, u"01", u"", u"", u"", u"");
    ASSERT_TRUE(CheckEmbeddedField(context, u"100", data, block));
    EXPECT_EQ(Messages(block.structureLines), U8All({FirstIndicator(u"01")}));
    Text expected;
    int last = 0;
    CheckField100(record_, data, 1, last, expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(U8(block.contentLines), U8(expected));
    EXPECT_TRUE(block.codedFindings);

    ASSERT_TRUE(CheckEmbeddedField(context, u"801", Field({{u'c', u"19"}}, u" 0"), block));
    EXPECT_FALSE(block.contentLines.empty());
    EXPECT_FALSE(block.codedFindings);

    // Without findings of its own the coded entry does not mark the block.
    ASSERT_TRUE(CheckEmbeddedField(context, u"101", Field({{u'a', u"rus"}}, u"0 "), block));
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_FALSE(block.codedFindings);
}

// 105 reports a $a of fill characters only in a record that is not of hierarchical level 1.
TEST_F(EmbeddedFieldEntriesTest, Embedded105ByTheHierarchicalLevel) {
    const Text data = Field({{u'a', u"|||||||||||||"}});
    for (char16_t h : {u'0', u'1', u'2'}) {
        SCOPED_TRACE(U8(Text(1, h)));
        record_ = RecordWith(h);
        EmbeddedFieldContext context = Context(u"461", u" 0");
        EmbeddedFieldBlock block;
        ASSERT_TRUE(CheckEmbeddedField(context, u"105", data, block));
        Text expected;
        int last = 0;
        CheckField105(data, h == u'1' ? 0 : 1, 0, last, expected);
        EXPECT_EQ(U8(block.contentLines), U8(expected));
    }
    Text withFill;
    Text withoutFill;
    int last = 0;
    CheckField105(data, 1, 0, last, withFill);
    CheckField105(data, 0, 0, last, withoutFill);
    EXPECT_NE(withFill, withoutFill);
}

TEST_F(EmbeddedFieldEntriesTest, DatesOf211And856) {
    EXPECT_EQ(Check(u"211", Field({{u'b', u"1"}})), U8All({u"Дата должна занимать 8 байтов"}));
    EXPECT_EQ(Check(u"211", Field({{u'a', u"19991231"}})), U8All({}));
    EXPECT_EQ(Check(u"211", Field({{u'a', u"19491231"}})),
              U8All({u"В дате некорректно указан год"}));
    EXPECT_EQ(Check(u"856", Field({{u'u', u"http://x"}})), U8All({}));
    EXPECT_EQ(Check(u"856", Field({{u'e', u"200012011230"}})), U8All({}));
    Text expected;
    int last = 0;
    CheckDate(u"20001301", 0, 12, last, expected, 1950, 9999);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Check(u"856", Field({{u'e', u"20001301"}})), Messages(expected));
}

TEST_F(EmbeddedFieldEntriesTest, LanguageAndRelatorCodes) {
    EXPECT_EQ(Check(u"510", Field({{u'a', u"T"}})), U8All({}));
    EXPECT_EQ(Check(u"700", Field({{u'a', u"N"}})), U8All({}));
    for (const auto& [tag, code, subfield] :
         std::vector<std::tuple<Text, Text, char16_t>>{{u"541", u"RUS", u'z'},
                                                       {u"676", u"xx", u'z'},
                                                       {u"791", u"12", u'4'},
                                                       {u"720", u"999", u'4'}}) {
        SCOPED_TRACE(U8(tag));
        Text expected;
        int last = 0;
        if (subfield == u'z') {
            CheckLanguageCode(code, u"z", 0, last, expected);
        } else {
            CheckRelatorCode(code, 0, last, expected);
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Check(tag, Field({{u'a', u"T"}, {subfield, code}})), Messages(expected));
    }
}

// The content check of block 0 runs only while the check of field contents is on; 005 has
// no structure check and so no block at all without it.
TEST_F(EmbeddedFieldEntriesTest, Block0ContentsUnderTheirSwitch) {
    Set(10, u"", u"", u"a", u"", u"");
    const Text isbn = Field({{u'a', u"5-85-Q"}, {u'c', u"1"}});
    EmbeddedFieldContext context = Context(u"461", u" 0");
    EmbeddedFieldBlock block;

    ASSERT_TRUE(CheckEmbeddedField(context, u"010", isbn, block));
    EXPECT_EQ(Messages(block.structureLines), U8All({NotAllowed(u"c", u"a")}));
    EXPECT_FALSE(block.contentLines.empty());
    EXPECT_EQ(Messages(block.contentLines, 2).size(), 1u);
    ASSERT_TRUE(CheckEmbeddedField(context, u"005", u"2024", block));
    EXPECT_TRUE(block.structureLines.empty());
    EXPECT_FALSE(block.contentLines.empty());
    EXPECT_EQ(Messages(block.contentLines, 1).empty(), false);

    SetKind(CheckKind::FieldContents, 0);
    ASSERT_TRUE(CheckEmbeddedField(context, u"010", isbn, block));
    EXPECT_EQ(Messages(block.structureLines), U8All({NotAllowed(u"c", u"a")}));
    EXPECT_TRUE(block.contentLines.empty());
    EXPECT_FALSE(CheckEmbeddedField(context, u"005", u"2024", block));
    EXPECT_TRUE(block.IsEmpty());
}

// The embedded fields of a link field as CollectEmbeddedSpans lists them are the pieces
// GetSubfieldSpan gives for n = 1, 2, ... up to the first empty one, and the walk tells an
// unfilled $1 (a marker right after the marker) from markers that ran out.
TEST(CollectEmbeddedSpans, ListsThePiecesGetSubfieldSpanGivesUpToTheFirstEmptyOne) {
    const Text m(1, kSubfieldMarker);
    std::vector<Text> texts = {
        u"",
        u" 0",
        m + u"1",
        u" 0" + m + u"12001 " + m + u"aTitle" + m + u"1700 1" + m + u"aName",
        u" 0" + m + u"1" + m + u"12001 ",
        u" 0" + m + u"12001 " + m + u"1" + m + u"1700",
        u" 0" + m + u"12001 " + m + u"1",
        u" 0" + m + u"a" + m + u"11" + m + m + u"1" + m + u"1",
        u"1" + m + u"a1" + m + u"2" + m,
        m + m + u"1" + m + u"1" + m + u"10",
    };
    // Random texts over the characters that matter, of every length up to 40.
    const char16_t alphabet[] = {kSubfieldMarker, u'1', u'0', u'a', u' '};
    unsigned state = 12345;
    for (int k = 0; k < 3000; ++k) {
        Text text;
        for (int length = k % 41; length > 0; --length) {
            state = state * 1103515245U + 12345U;
            text += alphabet[(state >> 16) % 5];
        }
        texts.push_back(text);
    }
    std::vector<TextView> spans;
    for (const Text& text : texts) {
        std::vector<Text> expected;
        int nonEmpty = 1;
        for (int n = 1;; ++n) {
            Text piece;
            GetSubfieldSpan(u"1", text, piece, n, nonEmpty);
            if (piece.empty()) {
                break;
            }
            expected.push_back(piece);
        }
        const bool unfilled = CollectEmbeddedSpans(text, spans);
        EXPECT_EQ(std::vector<Text>(spans.begin(), spans.end()), expected) << U8(text);
        EXPECT_EQ(unfilled, nonEmpty == 0) << U8(text);
        // The same from the markers of a parse, with the text as a field of a record.
        const Text record = RecordBuilder().Raw("461", text).BuildText();
        const ParsedRecord parsed(record);
        const FieldView field = parsed.Field(u"461");
        ASSERT_EQ(field.text(), text);
        EXPECT_EQ(CollectEmbeddedSpans(field, spans), unfilled) << U8(text);
        EXPECT_EQ(std::vector<Text>(spans.begin(), spans.end()), expected) << U8(text);
    }
}

}  // namespace
}  // namespace vorlane
