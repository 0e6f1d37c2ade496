/*
 * Checks how a name field and the title fields linked to it become two texts, one of names and one
 * of titles. Each test builds a record, sends it through Call, which runs FormatLinkedNameEntry on
 * outputs that already hold text, and compares both results. Links are written in $6 and run both
 * ways: "a01512" on a 790 and "a01790" on the 512 share the number 01, and each ends in the other
 * field's tag. Names that share a number form one entry, and the kind of linked title decides
 * which note is added and where.
 */
#include "forms/linked_name_entry.h"

#include <gtest/gtest.h>

#include "cardtext/card_text.h"
#include "record/code_tables.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;

class LinkedNameEntryTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCardTextGlobals(); }
};

Sub Name(TextView surname) {
    return {'a', Text(surname)};
}

// Both texts start filled, so a test can tell an output left alone ("old") from one that was
// emptied ("").
struct Entry {
    Text names = u"old";
    Text titles = u"old titles";
};

Entry Call(TextView rec, int occurrence = 1, TextView tag = u"790") {
    Entry e;
    FormatLinkedNameEntry(tag, rec, e.names, e.titles, occurrence);
    return e;
}

// The stop is added by the formatter, and the titles are emptied although there is no link to
// follow.
TEST_F(LinkedNameEntryTest, OneNameWithoutLinkEndsInAStop) {
    const Text rec = RecordBuilder().Field("790", u" 0", {Name(u"Smith")}).BuildText();
    const Entry e = Call(rec);
    EXPECT_EQ(e.names, u"Smith.");
    EXPECT_EQ(e.titles, u"");
}

TEST_F(LinkedNameEntryTest, NoFieldAtTheFirstOccurrenceWritesNothing) {
    const Text rec = RecordBuilder().Field("700", u" 1", {Name(u"Иванов")}).BuildText();
    const Entry e = Call(rec);
    EXPECT_EQ(e.names, u"old");
    EXPECT_EQ(e.titles, u"old titles");
    // A later occurrence past the last field empties both.
    const Text one = RecordBuilder().Field("790", u" 0", {Name(u"Smith")}).BuildText();
    // Occurrence 2 of a record with one 790: unlike a missing first occurrence, this clears the
    // old text.
    const Entry past = Call(one, 2);
    EXPECT_EQ(past.names, u"");
    EXPECT_EQ(past.titles, u"");
}

TEST_F(LinkedNameEntryTest, NameLinkedToTitleFields) {
    const struct {
        const char* linkedTag;
        Text titles;
    } cases[] = {
        {"512", u"Cover title. (Загл. обл.)."},
        {"517", u"Cover title. "},
    };
    for (const auto& c : cases) {
        // Widens the three ASCII characters of the tag, which gives "a01512" or "a01517".
        const Text own = u"a01" + Text(c.linkedTag, c.linkedTag + 3);
        const Text rec = RecordBuilder()
                             .Field("790", u" 0", {Name(u"Smith"), {'6', own}})
                             .Field(c.linkedTag, u"1 ", {{'6', u"a01790"}, {'a', u"Cover title"}})
                             .Field("790", u" 0", {Name(u"Later")})
                             .BuildText();
        const Entry e = Call(rec);
        // A field linked to a title ends the list: the later 790 is not looked at.
        EXPECT_EQ(e.names, u"Smith.") << c.linkedTag;
        EXPECT_EQ(e.titles, c.titles) << c.linkedTag;
    }
}

// Tag 200 is not accepted as a linked title, so Smith is dropped. The list ends there all the
// same, and Later does not take the place.
TEST_F(LinkedNameEntryTest, NameLinkedToANonTitleFieldEndsTheListWithoutEntry) {
    const Text rec = RecordBuilder()
                         .Field("790", u" 0", {Name(u"Smith"), {'6', u"a01200"}})
                         .Field("790", u" 0", {Name(u"Later")})
                         .BuildText();
    const Entry e = Call(rec);
    EXPECT_EQ(e.names, u"");
    EXPECT_EQ(e.titles, u"");
}

// The embedded 512 and the record's own carry the same link, "a01790". Only the embedded title is
// given; the two are not joined.
TEST_F(LinkedNameEntryTest, TitleEmbeddedInTheSetLinkWinsOverTheRecordsOwn) {
    const Text rec =
        RecordBuilder()
            .Field("461", u" 0",
                   {Embedded("200", u"1 ", {{'a', u"Set"}}),
                    Embedded("512", u"1 ", {{'6', u"a01790"}, {'a', u"Embedded title"}})})
            .Field("790", u" 0", {Name(u"Smith"), {'6', u"a01512"}})
            .Field("512", u"1 ", {{'6', u"a01790"}, {'a', u"Own title"}})
            .BuildText();
    const Entry e = Call(rec);
    EXPECT_EQ(e.names, u"Smith.");
    EXPECT_EQ(e.titles, u"Embedded title. (Загл. обл.).");
}

// Each entry stands on a line of its own, and a group's series note belongs to that
// group alone. A field without $6 among a group's members is passed over by the group;
// one after the last member keeps its own entry.
TEST_F(LinkedNameEntryTest, EntriesOnePerLineAndSeriesNoteForItsGroupOnly) {
    // Alpha and Beta share a01 and are joined by a comma. Beta's second $6, "a01510", leads to the
    // 510 embedded in the 461, which brings the series note and the title. Delta and Epsilon share
    // a02, have no title link and end in a plain stop.
    const Text rec =
        RecordBuilder()
            .Field("461", u" 0",
                   {Embedded("200", u"9 ", {{'a', u"Series"}}),
                    Embedded("510", u"1 ", {{'6', u"a01790"}, {'a', u"Series title"}})})
            .Field("790", u" 0", {Name(u"Alpha"), {'6', u"a01"}})
            .Field("790", u" 0", {Name(u"Beta"), {'6', u"a01"}, {'6', u"a01510"}})
            .Field("790", u" 0", {Name(u"Gamma")})
            .Field("790", u" 0", {Name(u"Delta"), {'6', u"a02"}})
            .Field("790", u" 0", {Name(u"Epsilon"), {'6', u"a02"}})
            .Field("790", u" 0", {Name(u"Zeta")})
            .BuildText();
    const Entry e = Call(rec);
    EXPECT_EQ(e.names, u"Alpha, Beta (Загл.сер.).\r\nDelta, Epsilon.\r\nZeta.");
    EXPECT_EQ(e.titles, u"Series title. ");
}

TEST_F(LinkedNameEntryTest, CorporateNamesOfOtherScript) {
    const Text rec = RecordBuilder()
                         .Field("791", u"02", {{'a', u"Society"}})
                         .Field("791", u"02", {{'a', u"Club"}})
                         .BuildText();
    // Without $6 the two fields form no group, so each gets a line and a stop of its own.
    const Entry e = Call(rec, 1, u"791");
    EXPECT_EQ(e.names, u"Society.\r\nClub.");
}

}  // namespace
}  // namespace vorlane
