/*
 * Checks the text that the personal, corporate, field 509 and main entry formatters build from raw
 * field data. Most tests walk a table of fields and expected texts, with out preset to a marker
 * word so that a replaced text and an untouched one can be told apart, and with the result code
 * checked beside it. The personal name is also compared with a second implementation made of
 * single subfield searches, run over fields made by hand and over the fields of real record files.
 * The main entry tests depend on global card text state, above all on g_collectiveHeadingTag, so
 * their fixture saves and resets it around each test.
 */
#include "cardtext/names.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/parsed_record.h"
#include "record/shown_record.h"
#include "record/wide_string.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

// Gives the text a field has inside a record, without its tag: two indicator characters, then the
// encoded subfields. A formatter that takes a field can be called on it directly, and
// RecordBuilder::Raw takes it as it stands.
Text FieldData(TextView indicators, std::initializer_list<Sub> subs) {
    Text text(indicators);
    text += Subfields(subs);
    return text;
}

// Spells out the padding beside an open date, where a run of blanks in a literal would be hard to
// count. n must not be negative: the cast to size_t would turn it into a huge length.
Text Blanks(int n) {
    return Text(static_cast<size_t>(n), u' ');
}

// One row of a table test. what is printed when a check fails, since the loop would not otherwise
// tell which row it was in.
struct FieldCase {
    const char* what;
    Text field;
    Text expected;
};

// The name as each of its subfields is sought in the field: the one walk that takes
// them all must give the same.
Text PersonalNameBySearches(TextView field) {
    // Occurrences are counted from 1. A missing $a leaves the name empty and the work goes on,
    // because additions may still follow.
    Text name(SubfieldOf(u"a", field, 1));
    const TextView date = SubfieldOf(u"d", field, 1);
    // Positions count from 1 here, so in u" 1" position 2 holds the '1'.
    const char16_t secondIndicator = CharAt(field, 2);
    if (!date.empty()) {
        if (secondIndicator == u'0' || secondIndicator == u'|') {
            name += u" ";
            name += date;
        }
    } else if (secondIndicator > u'0') {
        // The comparison is by character code, so '|' passes as '1' does, while '0' and a blank do
        // not. That is why u" |" with $g Иван gives "Иванов, Иван" but u" 0" with $b А. leaves the
        // name alone.
        AppendForenamePart(field, name);
    }
    Text additions;
    // An empty $c ends the loop just as a missing one does, so c1, an empty one and c3 give c1
    // alone. The walk under test has to stop at the same place.
    for (int n = 1; !SubfieldOf(u"c", field, n).empty(); ++n) {
        additions += (additions.empty() ? u"" : u" ; ") + Text(SubfieldOf(u"c", field, n));
    }
    // The dates are trimmed before their ends are looked at, so that " -1950 " is seen to begin
    // with a dash.
    const TextView dates = TrimmedBlanks(SubfieldOf(u"f", field, 1));
    // The untrimmed $f decides whether there is a date at all. A $f of blanks therefore still
    // brings its separator after a $c, while an empty $f adds nothing.
    if (!SubfieldOf(u"f", field, 1).empty()) {
        additions += additions.empty() ? u"" : u" ; ";
        // Each end is tested by itself, so a lone dash is open on both sides and gets five blanks
        // before it and four after. "1900-" gets only the four after it.
        additions += (!dates.empty() && dates.front() == u'-' ? Blanks(5) : Text()) + Text(dates) +
                     (!dates.empty() && dates.back() == u'-' ? Blanks(4) : Text());
    }
    // The parentheses follow even an empty name: a field with only $c c1 gives " (c1)", with its
    // leading blank.
    return additions.empty() ? name : name + u" (" + additions + u")";
}

// Over every field of the real files (each record's bytes widened one to one) and over
// fields the walk hands back to the searches or stops in: a marker as the code of the
// marker before it, an empty $c before others, more $c than the walk keeps, repeated
// subfields, a field without subfields and one ending in a marker.
TEST(PersonalNameTest, OneWalkGivesTheNameAsTheSearches) {
    // The literals are cut after \x1F on purpose: a hex escape takes in each hex digit that
    // follows, so u"\x1Fa" would be the single character 0x1FA and not a marker with the code a.
    std::vector<Text> fields = {
        FieldData(u" 1", {{'a', u"А"}, {'c', u""}, {'c', u"после пустого"}, {'f', u"1900"}}),
        FieldData(u" 1", {{'a', u"А"},
                          {'a', u"второе"},
                          {'b', u"Б."},
                          {'b', u"В."},
                          {'g', u""},
                          {'g', u"Г"},
                          {'d', u""},
                          {'d', u"II"},
                          {'f', u" "},
                          {'f', u"1900-"}}),
        Text(u" 1\x1F\x1F") + u"aскрытое" + Subfields({{'c', u"c1"}, {'f', u"-1950"}}),
        Text(u" 0\x1F") + u"aПетр\x1F\x1F" + u"dI",
        Text(u" 1"),
        Text(u" 1\x1F") + u"aИмя\x1F",
        Text(u"\x1F") + u"aбез индикаторов" + Subfields({{'b', u"Б."}}),
    };
    Text many = FieldData(u" 1", {{'a', u"Много"}});
    // Twelve $c, c1 to c12, make the long run. Each is appended as a separate encoded subfield, so
    // the order in the field is the order expected in the name.
    for (int k = 1; k <= 12; ++k) {
        many += Subfields({{'c', u"c" + FromAscii(std::to_string(k))}});
    }
    // The $f stands behind the long run, so a walk that gives up on the $c must still find the
    // dates that come after them.
    fields.push_back(many + Subfields({{'f', u"1800-1850"}}));
    for (const std::string& file : testing::RealRecordFiles()) {
        const std::string all = testing::ReadFileBytes(testing::RealDataPath(file));
        for (size_t from = 0; from < all.size();) {
            // The record terminator stays with its record. If none follows, find gives npos and
            // min picks size - 1, so end becomes the file size and the last piece is still taken:
            // with 5 bytes and a terminator at index 2 the pieces are 0 to 3 and 3 to 5. The
            // subtraction cannot wrap, since the loop runs only while from is below the size.
            const size_t end = std::min(all.find('\x1D', from), all.size() - 1) + 1;
            Text record;
            for (const char c : all.substr(from, end - from)) {
                // Going through unsigned char keeps the widening one to one. Where char is signed,
                // byte 0xC0 would otherwise become 0xFFC0 instead of 0x00C0.
                record.push_back(static_cast<unsigned char>(c));
            }
            const ParsedRecord parsed(record);
            for (const DirectoryEntry& entry : parsed.entries()) {
                // The field is copied into a Text of its own, because record is gone at the end of
                // this pass while fields is read after the loop.
                fields.emplace_back(parsed.Field(entry).text());
            }
            from = end;
        }
    }
    // Without real data the comparison below would pass on a handful of fields and show little, so
    // the test stops here when too few were gathered.
    ASSERT_GT(fields.size(), 1000u);
    for (const Text& field : fields) {
        Text name;
        FormatPersonalName(field, name);
        // The fields have no labels, so the failing field itself is printed, encoded as UTF-8 for
        // the test output.
        EXPECT_EQ(name, PersonalNameBySearches(field)) << sys::EncodeUtf8(field);
    }
}

TEST(PersonalNameTest, Rule) {
    // Each row pins one choice of the rule. The output order is fixed whatever the order in the
    // field: with $f first, then $a and two $c, the name still comes first and the date last.
    // Where both $b and $g are there, $g is printed and $b is not.
    const FieldCase cases[] = {
        {"two initials as they stand", FieldData(u" 1", {{'a', u"Иванов"}, {'b', u"И.П."}}),
         u"Иванов, И.П."},
        {"two initials with a blank", FieldData(u" 1", {{'a', u"Стрыгин"}, {'b', u"В. З."}}),
         u"Стрыгин, В. З."},
        {"one initial", FieldData(u" 1", {{'a', u"Иванов"}, {'b', u"И."}}), u"Иванов, И."},
        {"initial without a stop", FieldData(u" 1", {{'a', u"Иванов"}, {'b', u"И"}}), u"Иванов, И"},
        {"stop first in $b", FieldData(u" 1", {{'a', u"Иванов"}, {'b', u".И"}}), u"Иванов, .И"},
        {"forenames win over initials",
         FieldData(u" 1", {{'a', u"Иванов"}, {'b', u"И.П."}, {'g', u"Иван Петрович"}}),
         u"Иванов, Иван Петрович"},
        {"forename part under second indicator |",
         FieldData(u" |", {{'a', u"Иванов"}, {'g', u"Иван"}}), u"Иванов, Иван"},
        {"regnal number, direct order", FieldData(u" 0", {{'a', u"Петр"}, {'d', u"I"}}), u"Петр I"},
        {"regnal number, indicator |", FieldData(u" |", {{'a', u"Петр"}, {'d', u"I"}}), u"Петр I"},
        {"$d in inverted order prints nothing",
         FieldData(u" 1", {{'a', u"Петр"}, {'d', u"I"}, {'b', u"А."}}), u"Петр"},
        {"direct order, no initials", FieldData(u" 0", {{'a', u"Лев"}, {'b', u"А."}}), u"Лев"},
        {"blank indicator, no initials", FieldData(u"  ", {{'a', u"Лев"}, {'b', u"А."}}), u"Лев"},
        {"empty $d lets the initials in",
         FieldData(u" 1", {{'a', u"Лев"}, {'d', u""}, {'b', u"А."}}), u"Лев, А."},
        {"additions and an open date",
         FieldData(u" 1", {{'f', u"1900-"}, {'a', u"Х"}, {'c', u"c1"}, {'c', u"c2"}}),
         u"Х (c1 ; c2 ; 1900-" + Blanks(4) + u")"},
        {"date open at the start", FieldData(u" 1", {{'a', u"Х"}, {'f', u" -1950 "}}),
         u"Х (" + Blanks(5) + u"-1950)"},
        {"lone dash", FieldData(u" 1", {{'a', u"Х"}, {'f', u"-"}}),
         u"Х (" + Blanks(5) + u"-" + Blanks(4) + u")"},
        {"an empty $c ends the run",
         FieldData(u" 1", {{'a', u"Х"}, {'c', u"c1"}, {'c', u""}, {'c', u"c3"}}), u"Х (c1)"},
        {"other subfields unused", FieldData(u" 1", {{'a', u"Х"}, {'4', u"070"}, {'p', u"P"}}),
         u"Х"},
        {"dates of blanks alone stand as they are",
         FieldData(u" 1", {{'a', u"Х"}, {'c', u"c1"}, {'f', u"  "}}), u"Х (c1 ;   )"},
        {"additions without a name", FieldData(u" 1", {{'c', u"c1"}}), u" (c1)"},
        {"empty field data", u"", u""},
    };
    for (const FieldCase& c : cases) {
        // The old text must be gone afterwards, even for the row with empty field data, which
        // expects an empty result.
        Text out = u"old";
        FormatPersonalName(c.field, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(PersonalNameTest, ForenamePartAppends) {
    Text name = u"Иванов";
    // The comma and blank come from AppendForenamePart, not from the caller: "Иванов" becomes
    // "Иванов, И. П.".
    AppendForenamePart(FieldData(u" 1", {{'b', u"И. П."}}), name);
    EXPECT_EQ(name, u"Иванов, И. П.");
    // With neither $b nor $g in the field nothing is added, not even the comma, so the name from
    // the first call stands.
    AppendForenamePart(FieldData(u" 1", {{'a', u"Х"}}), name);
    EXPECT_EQ(name, u"Иванов, И. П.");
}

TEST(PersonalNameTest, HeadingClosingStop) {
    // The closing stop is left out after a stop, "!" or "?", but is added after a closing
    // parenthesis. A field that gives no text stays empty and does not turn into a lone stop.
    const FieldCase cases[] = {
        // Initials that end in a stop take no second one.
        {"initials", FieldData(u" 1", {{'a', u"Стрыгин"}, {'b', u"В. З."}}), u"Стрыгин, В. З."},
        {"an initial without its stop", FieldData(u" 1", {{'a', u"Иванов"}, {'b', u"И"}}),
         u"Иванов, И."},
        {"blanks at the end go before the stop", FieldData(u" 1", {{'a', u"Иванов "}}), u"Иванов."},
        {"ends in a stop", FieldData(u" 1", {{'a', u"Х."}}), u"Х."},
        {"ends in !", FieldData(u" 1", {{'a', u"Х!"}}), u"Х!"},
        {"ends in ?", FieldData(u" 1", {{'a', u"Х?"}}), u"Х?"},
        {"ends in a parenthesis", FieldData(u" 1", {{'a', u"Х"}, {'c', u"c"}}), u"Х (c)."},
        {"nothing used", FieldData(u" 1", {{'p', u"P"}}), u""},
        {"empty field data", u"", u""},
    };
    for (const FieldCase& c : cases) {
        // The list deduces a single pointer type, so both members have to keep the same signature
        // as well as give the same text and result for each row.
        for (auto member : {FormatPersonalNameHeading, FormatPersonalNameHeadingSized}) {
            Text out = u"old";
            int result = -1;
            member(c.field, out, result);
            EXPECT_EQ(out, c.expected) << c.what;
            EXPECT_EQ(result, kAreaProduced) << c.what;
        }
    }
}

TEST(PersonalNameTest, FirstFieldHeadings) {
    // The 702 stands before the 700 and a second 700 follows the first, so a formatter that took
    // the first field of the record, or the last one of its tag, would give the wrong name. Raw
    // gives the 720 no data at all, not even indicators.
    const Text record = RecordBuilder()
                            .Field("702", u" 1", {{'a', u"Второй"}, {'b', u"В."}})
                            .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И.П."}})
                            .Field("700", u" 1", {{'a', u"Не первый"}})
                            .Raw("720", u"")
                            .BuildText();
    Text out;
    int result = -1;
    FormatFirst700Heading(record, out, result);
    EXPECT_EQ(result, kAreaProduced);
    EXPECT_EQ(out, u"Иванов, И.П.");

    FormatFirst702Heading(record, out, result);
    EXPECT_EQ(result, kAreaProduced);
    EXPECT_EQ(out, u"Второй, В.");

    out = u"old";
    FormatFirst720Heading(record, out, result);  // present but empty
    EXPECT_EQ(result, kAreaProduced);
    EXPECT_EQ(out, u"");

    // None of the three tags is here. An absent field leaves out alone, unlike the present but
    // empty 720 above, which clears it.
    const Text none = RecordBuilder().Field("200", u"1 ", {{'a', u"Т"}}).BuildText();
    for (auto member : {FormatFirst700Heading, FormatFirst702Heading, FormatFirst720Heading}) {
        out = u"untouched";
        result = -1;
        member(none, out, result);
        EXPECT_EQ(result, kAreaAbsent);
        EXPECT_EQ(out, u"untouched");
    }
}

// One field, the three corporate members: the spaced and the close group separator.
TEST(CorporateNameTest, Rule) {
    // The order of the codes decides what shares a pair of parentheses. Two $c share one, and so
    // do $f then $e, but $e then $f, $e then $e and $c then $d open a new one. Outside the groups
    // $b, $i and $t follow a stop and a blank, $g and $h a blank alone. None of these members adds
    // a closing stop.
    const struct {
        const char* what;
        Text field;
        Text spaced;
        Text close;
    } cases[] = {
        {"meeting",
         FieldData(u"  ", {{'a', u"Конф."}, {'d', u"5"}, {'f', u"1990"}, {'e', u"Москва"}}),
         u"Конф. (5 ; 1990 ; Москва)", u"Конф. (5; 1990; Москва)"},
        {"$c then $d", FieldData(u"  ", {{'a', u"О"}, {'c', u"c1"}, {'d', u"d1"}}), u"О (c1) (d1)",
         u"О (c1) (d1)"},
        {"two $c", FieldData(u"  ", {{'a', u"О"}, {'c', u"c1"}, {'c', u"c2"}}), u"О (c1 ; c2)",
         u"О (c1; c2)"},
        {"open date range", FieldData(u"  ", {{'a', u"О"}, {'c', u"1990-"}}),
         u"О (1990-" + Blanks(4) + u")", u"О (1990-" + Blanks(4) + u")"},
        {"$c after the number opens its own group",
         FieldData(u"  ", {{'a', u"О"}, {'d', u"5"}, {'c', u"Москва"}}), u"О (5) (Москва)",
         u"О (5) (Москва)"},
        {"group closed before $b", FieldData(u"  ", {{'a', u"О"}, {'c', u"c1"}, {'b', u"B"}}),
         u"О (c1). B", u"О (c1). B"},
        {"an empty group code keeps the group open",
         FieldData(u"  ", {{'a', u"О"}, {'c', u"c1"}, {'e', u""}, {'b', u"B"}}), u"О (c1). B",
         u"О (c1). B"},
        {"$f then $e joins", FieldData(u"  ", {{'a', u"О"}, {'f', u"F"}, {'e', u"E"}}),
         u"О (F ; E)", u"О (F; E)"},
        {"$e then $f", FieldData(u"  ", {{'a', u"О"}, {'e', u"E"}, {'f', u"F"}}), u"О (E) (F)",
         u"О (E) (F)"},
        {"$e then $e", FieldData(u"  ", {{'a', u"О"}, {'e', u"E1"}, {'e', u"E2"}}), u"О (E1) (E2)",
         u"О (E1) (E2)"},
        {"other parts",
         FieldData(u"  ", {{'a', u"О"},
                           {'b', u"B"},
                           {'g', u"G"},
                           {'h', u"H"},
                           {'i', u"I"},
                           {'t', u"T"},
                           {'x', u"X"}}),
         u"О. B G H. I. T", u"О. B G H. I. T"},
        {"nothing used", FieldData(u"  ", {{'x', u"X"}}), u"", u""},
    };
    for (const auto& c : cases) {
        // The first 710 is a decoy: the row's field is the second occurrence, so counting from 0
        // or taking the first match would show up as Первый.
        const Text record =
            RecordBuilder().Field("710", u"02", {{'a', u"Первый"}}).Raw("710", c.field).BuildText();
        Text out = u"old";
        int result = -1;
        FormatCorporateName(record, u"710", 2, out, result);
        EXPECT_EQ(result, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.spaced) << c.what;

        out = u"old";
        // The occurrence comes after out here, but before it in FormatCorporateName.
        FormatCorporateHeading(record, u"710", out, 2, result);
        EXPECT_EQ(result, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.close) << c.what;

        out = u"old";
        // Takes the field itself, with no tag or occurrence to look up, and must give the same
        // text as FormatCorporateName does through the record.
        FormatCorporateNameFromField(c.field, out, result);
        EXPECT_EQ(result, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.spaced) << c.what;
    }
}

TEST(CorporateNameTest, AbsentOccurrenceLeavesOutUntouched) {
    // The record has one 710 and no 711, so the two calls below cover a missing occurrence and a
    // missing tag. Both are reported in the same way.
    const Text record = RecordBuilder().Field("710", u"02", {{'a', u"О"}}).BuildText();
    Text out = u"untouched";
    int result = -1;
    FormatCorporateName(record, u"710", 2, out, result);
    EXPECT_EQ(result, kAreaAbsent);
    EXPECT_EQ(out, u"untouched");
    FormatCorporateHeading(record, u"711", out, 1, result);
    EXPECT_EQ(result, kAreaAbsent);
    EXPECT_EQ(out, u"untouched");
}

TEST(Field509HeadingTest, Rule) {
    // Unlike the corporate names, this heading ends in a stop. The comma and blank at the end of
    // "Т, " go before the stop that leads to $b, which gives "Т. B", and $i prints nothing. Second
    // indicator 0 gives an empty text that still counts as produced.
    const FieldCase cases[] = {
        {"all parts",
         FieldData(u" 1", {{'a', u"Т, "},
                           {'b', u"B"},
                           {'c', u"C"},
                           {'e', u"E"},
                           {'g', u"G"},
                           {'h', u"H"},
                           {'i', u"I"}}),
         u"Т. B (C) (E) G, H."},
        {"$f then $e joins", FieldData(u" 1", {{'a', u"Т"}, {'f', u"F"}, {'e', u"E"}}),
         u"Т (F; E)."},
        {"two $c", FieldData(u" 1", {{'a', u"Т"}, {'c', u"1990-"}, {'c', u"C"}}),
         u"Т (1990-" + Blanks(4) + u"; C)."},
        {"$d is silent and opens no group",
         FieldData(u" 1", {{'a', u"Т"}, {'d', u"D"}, {'e', u"E"}}), u"Т (E)."},
        {"$d closes a group",
         FieldData(u" 1", {{'a', u"Т"}, {'c', u"C"}, {'d', u"D"}, {'f', u"F"}}), u"Т (C) (F)."},
        {"ends in a stop", FieldData(u" 1", {{'a', u"Т."}}), u"Т."},
        {"second indicator 0", FieldData(u" 0", {{'a', u"Т"}}), u""},
    };
    for (const FieldCase& c : cases) {
        const Text record = RecordBuilder().Raw("509", c.field).BuildText();
        Text out = u"old";
        int result = -1;
        FormatField509Heading(record, out, 1, result);
        EXPECT_EQ(result, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }

    // A single 509 is asked for its second occurrence, which is the one way here to get the absent
    // result.
    const Text record = RecordBuilder().Field("509", u" 1", {{'a', u"Т"}}).BuildText();
    Text out = u"untouched";
    int result = -1;
    FormatField509Heading(record, out, 2, result);
    EXPECT_EQ(result, kAreaAbsent);
    EXPECT_EQ(out, u"untouched");
}

// Guards the global state that FormatMainEntryHeading reads. The tests assign
// g_collectiveHeadingTag freely, and without the restore a later test would run with whatever tag
// was set last.
class MainEntryHeadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Read before the reset, so that savedTag_ holds the value as the test found it.
        savedTag_ = g_collectiveHeadingTag;
        ResetCardTextGlobals();
    }
    void TearDown() override {
        g_collectiveHeadingTag = savedTag_;
        ResetCardTextGlobals();
    }

    // Builds the record, formats it and returns the text. Each record is expected to report
    // produced, even one that gives no heading. The checks have to be EXPECT_ ones: an ASSERT_
    // returns without a value and would not compile here.
    static Text Heading(const RecordBuilder& builder) {
        Text out = u"old";
        int result = -1;
        FormatMainEntryHeading(builder.BuildText(), out, result);
        EXPECT_EQ(result, kAreaProduced);
        return out;
    }

  private:
    Text savedTag_;
};

TEST_F(MainEntryHeadingTest, ChoiceOfHeading) {
    // Makes the 710 the corporate main entry. The sources are then tried in the order 700, 710,
    // 720, 500, and only the 710 is followed by the uniform title. A heading begins with four
    // blanks and ends in one stop.
    g_collectiveHeadingTag = u"710";
    const Sub title{'a', u"Сочинения"};

    // A personal main entry stands alone, without the uniform title.
    EXPECT_EQ(Heading(RecordBuilder()
                          .Field("500", u"11", {title})
                          .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И.П."}})
                          .Field("710", u"02", {{'a', u"Орг"}})),
              u"    Иванов, И.П.");
    // A corporate main entry carries the uniform title.
    EXPECT_EQ(Heading(RecordBuilder()
                          .Field("500", u"11", {title})
                          .Field("710", u"02", {{'a', u"Орг"}, {'c', u"c1"}, {'c', u"c2"}})),
              u"    Орг (c1; c2). Сочинения.");
    EXPECT_EQ(Heading(RecordBuilder().Field("710", u"02", {{'a', u"Орг"}})), u"    Орг.");
    // A name that ends with the stop of an abbreviation keeps that one stop.
    EXPECT_EQ(Heading(RecordBuilder()
                          .Field("500", u"11", {title})
                          .Field("710", u"02", {{'a', u"Российская Федерация."}})),
              u"    Российская Федерация. Сочинения.");
    EXPECT_EQ(Heading(RecordBuilder().Field("710", u"02", {{'a', u"Рос. акад."}})),
              u"    Рос. акад.");
    // A uniform title that is not a main entry is not used.
    EXPECT_EQ(
        Heading(RecordBuilder().Field("500", u"10", {title}).Field("710", u"02", {{'a', u"Орг"}})),
        u"    Орг.");
    // Without a 700 or a corporate main entry, the 720 is taken.
    EXPECT_EQ(
        Heading(
            RecordBuilder().Field("500", u"11", {title}).Field("720", u" 1", {{'a', u"Семья"}})),
        u"    Семья.");
    // With no heading at all, the uniform title heads the card.
    EXPECT_EQ(Heading(RecordBuilder().Field("500", u"11", {title})), u"    Сочинения.");
    // With no source at all the text is empty: neither the indent nor the stop is written.
    EXPECT_EQ(Heading(RecordBuilder().Field("200", u"1 ", {{'a', u"Т"}})), u"");
}

TEST_F(MainEntryHeadingTest, CollectiveHeadingTagChoosesTheField) {
    // The same record serves all three tags, so a difference in the text can come only from
    // g_collectiveHeadingTag.
    const RecordBuilder record = RecordBuilder()
                                     .Field("500", u"11", {{'a', u"Сочинения"}})
                                     .Field("710", u"02", {{'a', u"Орг"}})
                                     .Field("740", u"02", {{'a', u"Коллектив"}});
    g_collectiveHeadingTag = u"740";
    EXPECT_EQ(Heading(record), u"    Коллектив. Сочинения.");
    g_collectiveHeadingTag = u"710";
    EXPECT_EQ(Heading(record), u"    Орг. Сочинения.");
    // The tag names a field the record lacks: the 720 is looked at, and without it the
    // uniform title heads the card.
    g_collectiveHeadingTag = u"711";
    // The 710 and 740 are both there, but neither is taken in place of the missing 711.
    EXPECT_EQ(Heading(record), u"    Сочинения.");
}

TEST_F(MainEntryHeadingTest, LongHeadingWrapsWithContinuationIndent) {
    g_collectiveHeadingTag = u"710";
    CardWidthScope width(20);
    // Four blanks and "Один два три" make 16 characters, and the next word with its blank would
    // bring them to 24, so the line breaks there. The 4 left over are spread out: the indent grows
    // from 4 to 6 and both gaps from 1 to 2, which makes 20. The last line is not stretched and
    // begins with 10 blanks.
    const Text out = Heading(RecordBuilder().Field("710", u"02", {{'a', u"Один два три четыре"}}));
    EXPECT_EQ(out, u"      Один  два  три\r\n          четыре.");
}

TEST(EmbeddedMainHeadingTest, ChoiceOfHeading) {
    // Each Sub made here is a whole field carried inside a link field. Their order in the link
    // does not set the choice: in the first row the 700 comes last and still wins over the 710 and
    // the 500.
    const Sub title = Embedded("500", u"11", {{'a', u"Сочинения"}});
    const Sub person = Embedded("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}});
    const Sub body = Embedded("710", u"02", {{'a', u"Орг"}});
    const Sub family = Embedded("720", u" 1", {{'a', u"Семья"}});
    const Sub id = Embedded("001", u"RU\\1");
    // The order of choice is that of the main entry, but the text has no indent, and a uniform
    // title standing alone gets no stop. If a 710 is there but gives no text, the title does get
    // one: "Сочинения." against "Сочинения".
    const struct {
        const char* what;
        Text link;
        Text expected;
    } cases[] = {
        {"personal heading alone", u" 0" + Subfields({id, title, body, person}), u"Иванов, Иван."},
        {"corporate name with the title", u" 0" + Subfields({id, title, body, family}),
         u"Орг. Сочинения."},
        {"corporate name alone", u" 0" + Subfields({id, body}), u"Орг."},
        // The stop of the name is the separator's too: no "..".
        {"corporate name ending in a stop, with the title",
         u" 0" + Subfields({Embedded("500", u"11", {{'a', u"Законы"}}),
                            Embedded("710", u"01", {{'a', u"Российская Федерация."}})}),
         u"Российская Федерация. Законы."},
        {"corporate name ending in a stop, alone",
         u" 0" + Subfields({Embedded("710", u"01", {{'a', u"Российская Федерация."}})}),
         u"Российская Федерация."},
        {"corporate name giving no text",
         u" 0" + Subfields({title, Embedded("710", u"02", {{'x', u"X"}})}), u"Сочинения."},
        {"family heading", u" 0" + Subfields({title, family}), u"Семья."},
        {"uniform title without a stop", u" 0" + Subfields({id, title}), u"Сочинения"},
        {"nothing", u" 0" + Subfields({id}), u""},
    };
    for (const auto& c : cases) {
        Text out = u"old";
        int result = -1;
        FormatEmbeddedMainHeading(c.link, out, result);
        // The result is produced even for a link that holds only a 001. An empty text is the one
        // sign that no heading was found.
        EXPECT_EQ(result, kAreaProduced) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vorlane
