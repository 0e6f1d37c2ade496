/*
 * Checks the reports on missing mandatory fields, on repeated non-repeatable fields, both in a
 * record and embedded in a link field, and on undefined tags. Most tests build a small record,
 * pass it with a list of tags, and compare the full text written, including the line number. The
 * checks can also answer from a parse of the record that a RecordParseScope puts in scope, and the
 * result must be the same either way; tables, mutated real records and a shortened directory are
 * used to compare the two.
 */
#include "checks/field_presence.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "checks/check_marks_fixture.h"
#include "record/parsed_record.h"
#include "support/mutated_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FlagsCheckTest;
using testing::RecordBuilder;
using testing::Sub;

class FieldPresenceTest : public FlagsCheckTest {};

// A record with the leader positions 5 to 8 given and the fields named: data fields
// with one $a each (the 105, 106 and 135 values given where they matter).
RecordBuilder Rec(const char16_t* status_type_level_hierarchy) {
    Text leader = u"     nam0 22      i 450 ";
    // The argument must have exactly four characters, or everything behind position 8 shifts. With
    // "nem2" position 5 holds 'n', 6 'e', 7 'm' and 8 '2'. The record also gets an 001, so a list
    // may name 001 without it being reported.
    leader.replace(5, 4, status_type_level_hierarchy);
    RecordBuilder builder;
    builder.Leader(leader).Control("001", u"id");
    return builder;
}

// Changes the caller's builder and returns it, so that calls can be nested.
RecordBuilder& Add(RecordBuilder& builder, std::string_view tag, TextView a = u"x") {
    return builder.Field(tag, u"  ", {{'a', Text(a)}});
}

struct MandatoryCase {
    const char* name;
    RecordBuilder record;
    const char16_t* list;
    int ownHoldings;
    const char16_t* missing;  // the names of the missing list; "" for no line
};

class MandatoryFieldsTest : public FieldPresenceTest,
                            public ::testing::WithParamInterface<MandatoryCase> {};

TEST_P(MandatoryFieldsTest, NamesWhatTheKindOfRecordNeeds) {
    const MandatoryCase& c = GetParam();
    g_ownHoldingsRecord = c.ownHoldings;
    const Text record = c.record.BuildText();
    const Text missing = c.missing;
    // Alone, and with the record in scope as the record check has it: the exemptions then
    // read 105, 106 and 135 from its parse.
    for (const bool inScope : {false, true}) {
        // Filled only in the second pass and destroyed at the end of it. The first pass has to run
        // with no scope open, otherwise both would test the same path.
        std::optional<RecordParseScope> scope;
        if (inScope) {
            scope.emplace(record);
        }
        Text out;
        CheckMandatoryFields(record, c.list, out);
        EXPECT_EQ(out, missing.empty() ? Text()
                                       : Line(1,
                                              u"В записи отсутствуют следующие обязательные "
                                              u"поля: " +
                                                  missing))
            << (inScope ? "in scope" : "alone");
    }
}

// Takes the builder by value because Add needs one that it can change, and the temporary returned
// by Rec cannot bind to its reference.
RecordBuilder With(RecordBuilder builder, std::string_view tag, TextView a = u"x") {
    Add(builder, tag, a);
    return builder;
}

// Builds a record with type 'l' at leader position 6 and 's' in the $a of 106. The second
// character of the 135 value decides on the access: "xr" stands for remote and "xx" for anything
// else.
RecordBuilder Electronic(const char16_t* hierarchy, const char16_t* access135) {
    Text positions = u"nla";
    positions += hierarchy;
    return With(With(Rec(positions.c_str()), "106", u"s"), "135", access135);
}

// The rows show how the kind of record excuses a listed tag. Status 'd' excuses all of them; a map
// needs 120, 123 and 206 at a blank level but not at level 2; the code at position 4 of 105 asks
// for 029 and 039 when it is 'k' and for 029 alone when it is 'l'. The list is read three
// characters at a time with commas skipped, so "001,100,,200" gives three tags and the "20" left
// over in "10020" is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, MandatoryFieldsTest,
    ::testing::Values(
        MandatoryCase{"deleted_record", Rec(u"dam "), u"001100200210215801", 0, u""},
        MandatoryCase{"book_lacks_105_and_215", Rec(u"nam "), u"001105215", 0, u"105, 215"},
        MandatoryCase{"set_book_needs_no_215", Rec(u"nam1"), u"001105215", 0, u"105"},
        MandatoryCase{"map_at_level_2", Rec(u"nem2"), u"120123206", 0, u""},
        MandatoryCase{"map_at_level_blank", Rec(u"nem "), u"120123206", 0, u"120, 123, 206"},
        MandatoryCase{"text_needs_no_120", Rec(u"nam "), u"120", 0, u""},
        MandatoryCase{"electronic_resource", Electronic(u" ", u"xx"), u"230300", 0, u"230, 300"},
        MandatoryCase{"electronic_resource_level_2", Electronic(u"2", u"xx"), u"230300", 0, u""},
        MandatoryCase{"electronic_local_needs_215_and_337", Electronic(u" ", u"xx"), u"215337856",
                      0, u"215, 337"},
        // Remote access: neither 337 nor 856 (nor 215) is demanded.
        MandatoryCase{"electronic_remote", Electronic(u" ", u"xr"), u"215337856", 0, u""},
        MandatoryCase{"own_holdings_without_801", Rec(u"nam "), u"801", 1, u""},
        MandatoryCase{"other_record_without_801", Rec(u"nam "), u"801", 0, u"801"},
        MandatoryCase{"user_tag_missing", Rec(u"nam "), u"700", 0, u"700"},
        MandatoryCase{"user_tag_present", With(Rec(u"nam "), "700"), u"700", 0, u""},
        MandatoryCase{"patent_form_k", With(Rec(u"nam "), "105", u"y   k"), u"029039", 0,
                      u"029, 039"},
        MandatoryCase{"patent_form_l", With(Rec(u"nam "), "105", u"y   l"), u"029039", 0, u"029"},
        MandatoryCase{"level_9_own_needs_105", Rec(u"na9 "), u"105", 1, u"105"},
        MandatoryCase{"level_9_elsewhere", Rec(u"na9 "), u"105", 0, u""},
        MandatoryCase{"language_of_text", Rec(u"nam "), u"101110", 0, u"101"},
        MandatoryCase{"serial_needs_110", Rec(u"nas "), u"110210", 0, u"110, 210"},
        MandatoryCase{"never_reported", Rec(u"nam "), u"229239679686852856899", 0, u""},
        MandatoryCase{"commas_ignored", Rec(u"nam "), u"001,100,,200", 0, u"100, 200"},
        MandatoryCase{"partial_piece_ignored", Rec(u"nam "), u"10020", 0, u"100"}),
    [](const ::testing::TestParamInfo<MandatoryCase>& p) { return std::string(p.param.name); });

TEST_F(FieldPresenceTest, ObsoleteFieldsUsedTogether) {
    RecordBuilder both = Rec(u"nam ");
    Add(Add(Add(Add(both, "229"), "239"), "852"), "899");
    const Text line239 = Line(2,
                              u"Совместно используются поля 239 и 229 (устарело!). Поле 229 "
                              u"надо исключить из записи!");
    const Text line852 = Line(3,
                              u"Совместно используются поля 852 и 899 (устарело!). Поле 899 "
                              u"надо исключить из записи!");
    Text out;
    // Number 1 goes to the missing fields, so the two notes on obsolete pairs get 2 and 3. As a
    // pair is noted only when the list names its tags, the default list has to contain 229, 239,
    // 852 and 899, none of which is reported as missing.
    CheckMandatoryFields(both.BuildText(), kDefaultMandatoryFields, out);
    EXPECT_EQ(out, Lines({Line(1,
                               u"В записи отсутствуют следующие обязательные поля: 100, 101, "
                               u"105, 200, 210, 215, 801"),
                          line239, line852}));

    // Numbered 1 when nothing is missing; appended to what out holds.
    out = u"before:";
    CheckMandatoryFields(both.BuildText(), u"001229239", out);
    EXPECT_EQ(out, u"before:" + Line(1,
                                     u"Совместно используются поля 239 и 229 (устарело!). "
                                     u"Поле 229 надо исключить из записи!"));
    // Only listed fields are noted as present.
    out.clear();
    // The record still contains 239, but a list with 229 alone does not look for it, and so no
    // pair is seen.
    CheckMandatoryFields(both.BuildText(), u"229", out);
    EXPECT_EQ(out, u"");
}

struct RepeatCase {
    const char* name;
    RecordBuilder record;
    const char16_t* list;
    const char16_t* repeated;  // "" for no line
};

class NonRepeatableFieldsTest : public FieldPresenceTest,
                                public ::testing::WithParamInterface<RepeatCase> {};

// A repeated tag may be excused by what its last occurrence contains; the earlier occurrences do
// not count.
TEST_P(NonRepeatableFieldsTest, LastOccurrenceDecides) {
    const RepeatCase& c = GetParam();
    Text out;
    CheckNonRepeatableFields(c.record.BuildText(), c.list, out);
    const Text repeated = c.repeated;
    EXPECT_EQ(out,
              repeated.empty()
                  ? Text()
                  : Line(1, u"В записи повторяются следующие неповторяемые поля: " + repeated));
}

// Puts the given field texts, indicators included, behind the 001 of a book record, in the order
// given and without any further processing.
RecordBuilder Fields(std::initializer_list<std::pair<std::string, Text>> fields) {
    RecordBuilder builder = Rec(u"nam ");
    for (const auto& [tag, text] : fields) {
        builder.Raw(tag, text);
    }
    return builder;
}

const Text kPlain =
    u"  \x1F"
    u"ax";
// Differs from kPlain by the $6 in front of $a. On the last occurrence of a repeated field this
// subfield excuses the repetition, except in blocks 1 and 9.
const Text kLinked =
    u"  \x1F"
    u"6a01\x1F"
    u"ax";

// For 700 the orders plain, linked and plain, plain, linked are excused, while plain, linked,
// plain is reported, as its last field has no $6. A second 327 with first indicator '1' is excused
// as well. With 's' in 106 a repeated 215 passes, until a 135 with 'r' as second character makes
// the resource a remote one.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonRepeatableFieldsTest,
    ::testing::Values(
        RepeatCase{"two_200", Fields({{"200", kPlain}, {"200", kPlain}}), u"100200", u"200"},
        RepeatCase{"second_700_linked", Fields({{"700", kPlain}, {"700", kLinked}}), u"700", u""},
        RepeatCase{"last_700_linked", Fields({{"700", kPlain}, {"700", kPlain}, {"700", kLinked}}),
                   u"700", u""},
        RepeatCase{"last_700_unlinked",
                   Fields({{"700", kPlain}, {"700", kLinked}, {"700", kPlain}}), u"700", u"700"},
        RepeatCase{"block_1_allows_no_excuse", Fields({{"100", kLinked}, {"100", kLinked}}), u"100",
                   u"100"},
        RepeatCase{"block_9_allows_no_excuse", Fields({{"901", kLinked}, {"901", kLinked}}), u"901",
                   u"901"},
        RepeatCase{"second_327_complete_contents",
                   Fields({{"327", kPlain},
                           {"327",
                            u"1 \x1F"
                            u"ax"}}),
                   u"327", u""},
        RepeatCase{"215_of_a_local_electronic_resource",
                   Fields({{"106",
                            u"  \x1F"
                            u"as"},
                           {"215", kPlain},
                           {"215", kPlain}}),
                   u"215", u""},
        RepeatCase{"215_of_a_remote_electronic_resource",
                   Fields({{"106",
                            u"  \x1F"
                            u"as"},
                           {"135",
                            u"  \x1F"
                            u"adr"},
                           {"215", kPlain},
                           {"215", kPlain}}),
                   u"215", u"215"},
        RepeatCase{"in_list_order",
                   Fields({{"700", kPlain}, {"700", kPlain}, {"200", kPlain}, {"200", kPlain}}),
                   u"700,200", u"700, 200"},
        RepeatCase{"once_is_fine", Fields({{"200", kPlain}}), u"200", u""}),
    [](const ::testing::TestParamInfo<RepeatCase>& p) { return std::string(p.param.name); });

TEST_F(FieldPresenceTest, EmbeddedRepetitionsNamedEachTime) {
    const Text title = Embedded("200", u"1 ", {{'a', u"T"}}).value;
    const Text linkedTitle = Embedded("200", u"1 ", {{'6', u"a01"}, {'a', u"T"}}).value;
    const Text id = Embedded("001", u"RU\\1").value;
    struct Case {
        Text field;
        const char16_t* list;
        const char16_t* repeated;
    };
    const Text note327 = Embedded("327", u" 0", {{'a', u"N"}}).value;
    const Text note327Complete = Embedded("327", u" 1", {{'a', u"N"}}).value;
    const Text coded = Embedded("100", u"  ", {{'6', u"a01"}, {'a', u"x"}}).value;
    // Each repetition is named, so three embedded 200 give "200, 200". A repeated 001 draws no
    // line even when listed, and the $6 does not excuse the coded field 100. In the last row the
    // 200 repeats before the 327 does, yet 327 is named first: the names follow the list and not
    // the field.
    const std::vector<Case> cases = {
        {u" 0" + title + title + title, u"200", u"200, 200"},
        {u" 0" + id + title + linkedTitle, u"200", u""},
        {u" 0" + id + id + title, u"001200", u""},
        {u" 0" + note327 + note327Complete, u"327", u""},
        {u" 0" + coded + coded, u"100", u"100"},
        {u" 0" + title + note327 + title + note327, u"327,200", u"327, 200"},
    };
    for (const Case& c : cases) {
        // The text already in out must survive, and the -1 values show that the call sets last and
        // status itself. With 4 lines before it, last stays 4 if nothing is found; otherwise the
        // line is number 5 and last becomes 5.
        Text out = u"kept";
        int last = -1;
        int status = -1;
        CheckNonRepeatableEmbeddedFields(c.field, 4, last, c.list, out, status);
        EXPECT_EQ(status, 0);
        const Text repeated = c.repeated;
        if (repeated.empty()) {
            EXPECT_EQ(out, u"kept");
            EXPECT_EQ(last, 4);
        } else {
            EXPECT_EQ(out, u"kept" + Line(5,
                                          u"В записи повторяются следующие встроенные "
                                          u"неповторяемые поля: " +
                                              repeated));
            EXPECT_EQ(last, 5);
        }
    }
    // The walk ends at the first empty embedded field.
    Text out;
    int last = 0;
    int status = 0;
    // The delimiter and the 1 behind the first title open an embedded field with nothing in it.
    // The walk stops there having seen a single 200, and the two titles that follow are not
    // counted as repetitions.
    CheckNonRepeatableEmbeddedFields(u" 0" + title +
                                         u"\x1F"
                                         u"1" +
                                         title + title,
                                     0, last, u"200", out, status);
    EXPECT_EQ(out, u"");
}

// The checks answer from the parse in scope as they do from the record itself: every
// record of the real files and copies of them broken at random (cut entries, tags out of
// order, entries that point anywhere). The mandatory lists: one with a tag that is not
// three digits, the default one, one with the last tags of the real records (whose
// entries the mutations cut) and one out of order with a tag twice.
TEST_F(FieldPresenceTest, InScopeAsWithoutOnMutatedRealRecords) {
    const std::array<Text, 4> mandatoryLists = {
        u"001,100,101,200,210,215,300,801,A01", kDefaultMandatoryFields,
        u"001,100,101,200,210,215,300,700,801,852,901,979", u"979,801,100,001,100,901"};
    const Text nonRepeatable = u"001,100,101,200,210,215,300,700,801,A01";
    for (const std::string& bytes : testing::MutatedRealRecords()) {
        Text record;
        for (const char c : bytes) {
            // Each byte becomes one character with the same value, so directory positions still
            // fit. Without the unsigned cast a byte such as 0xC0 would, where char is signed, turn
            // negative and arrive as 0xFFC0.
            record.push_back(static_cast<unsigned char>(c));
        }
        // The answers without a parse must be collected first, because the scope opened further
        // down stays in force until the end of the loop body.
        std::array<Text, 4> plainMissing;
        Text plainRepeated;
        for (size_t k = 0; k < mandatoryLists.size(); ++k) {
            CheckMandatoryFields(record, mandatoryLists[k], plainMissing[k]);
        }
        CheckNonRepeatableFields(record, nonRepeatable, plainRepeated);
        const RecordParseScope scope(record);
        for (size_t k = 0; k < mandatoryLists.size(); ++k) {
            Text missing;
            CheckMandatoryFields(record, mandatoryLists[k], missing);
            // Stops at the first difference and prints the list's index and the bytes of the
            // record, which is what is needed to repeat a failure on a mutated record.
            ASSERT_EQ(missing, plainMissing[k]) << k << ": " << bytes;
        }
        Text repeated;
        CheckNonRepeatableFields(record, nonRepeatable, repeated);
        ASSERT_EQ(repeated, plainRepeated) << bytes;
    }
}

// A last entry cut short names no field: its tag is missing unless a whole entry has it
// too, in scope as without, in a list in the order of its numbers or not.
TEST_F(FieldPresenceTest, ALastEntryCutShortLeavesItsTagMissing) {
    // With one 979 its only entry is the damaged one and the tag counts as missing. With two, the
    // first entry is still whole and is enough.
    for (const int copies : {1, 2}) {
        RecordBuilder builder = Rec(u"nam ");
        Add(Add(builder, "200"), "700");
        for (int k = 0; k < copies; ++k) {
            Add(builder, "979");
        }
        Text record = builder.BuildText();
        // The last entry loses its last five characters; the data area stays where it is.
        const size_t directoryEnd = record.find(u'\x1E');
        // The first \x1E closes the directory. An entry has twelve characters, three for the tag,
        // four for the length and five for the start, so the cut leaves the tag and length
        // readable but no start position.
        record.erase(directoryEnd - 5, 5);
        // The same tags in ascending and in descending order; the order must not change the
        // answer.
        for (const char16_t* list : {u"001200700979", u"979700200001"}) {
            for (const bool inScope : {false, true}) {
                std::optional<RecordParseScope> scope;
                if (inScope) {
                    scope.emplace(record);
                }
                Text out;
                CheckMandatoryFields(record, list, out);
                EXPECT_EQ(out, copies == 1 ? Line(1,
                                                  u"В записи отсутствуют следующие обязательные "
                                                  u"поля: 979")
                                           : Text())
                    << copies << (inScope ? " in scope" : " alone");
            }
        }
    }
}

TEST(IsTagUndefined, DefinedTagsAndTheLocalBlock) {
    struct Case {
        const char16_t* tag;
        int undefined;
    };
    // Tags that begin with 9 count as defined, even the single character "9", whereas "20", "2000"
    // and the empty tag are undefined because they match no three-digit tag.
    for (const Case& c :
         {Case{u"999", 0}, Case{u"901", 0}, Case{u"9", 0}, Case{u"689", 0}, Case{u"001", 0},
          Case{u"183", 0}, Case{u"899", 0}, Case{u"104", 1}, Case{u"699", 1}, Case{u"000", 1},
          Case{u"20", 1}, Case{u"2000", 1}, Case{u"", 1}}) {
        // Starts at a value that is neither answer, so a call that failed to set it would be
        // noticed.
        int undefined = -1;
        IsTagUndefined(c.tag, undefined);
        EXPECT_EQ(undefined, c.undefined) << std::string(c.tag, c.tag + Text(c.tag).size());
    }
}

TEST(IsTagUndefined, ListHoldsTwoHundredAndTwoTags) {
    int defined = 0;
    for (int tag = 0; tag < 1000; ++tag) {
        // Adding 1000 and dropping the first digit pads with zeros: 7 becomes "1007" and then
        // "007".
        Text text = FromAscii(std::to_string(1000 + tag).substr(1));
        int undefined = 0;
        IsTagUndefined(text, undefined);
        // Tags from 900 on are left out of the count, since that block is accepted as a whole and
        // would hide a change in the list of single tags. Adding a tag to that list or removing
        // one changes the total expected below.
        defined += undefined == 0 && tag < 900 ? 1 : 0;
        // The directory check asks by the number its parse read.
        EXPECT_EQ(IsTagNumberUndefined(tag), undefined == 1) << tag;
    }
    EXPECT_EQ(defined, 202);
}

}  // namespace
}  // namespace vorlane
