/*
 * Checks the text pieces from which an added-entry card is put together: heading blocks, the main
 * heading, the uniform title and the card body. Records are built in memory field by field, turned
 * into text and passed straight to the functions, so no input file is involved. Most results are
 * compared as whole strings, which pins indents, stops and line ends; the longer bodies are
 * searched for parts that must or must not be there. The card globals outlive a single test, so
 * the fixture resets them on both sides of it and fixes the collective heading tag and the card
 * width in between.
 */
#include "forms/added_entry_parts.h"

#include <gtest/gtest.h>

#include "cardtext/card_text.h"
#include "display/record_card.h"
#include "record/code_tables.h"
#include "record/shown_record.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

const Text kEnd = u"\r\n";

class AddedEntryPartsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first, so that the two values assigned after it are the ones in force
        // during the test.
        ResetCardTextGlobals();
        g_collectiveHeadingTag = u"710";
        g_cardWidth = 49;
    }
    void TearDown() override { ResetCardTextGlobals(); }
};

TEST_F(AddedEntryPartsTest, HeadingBlockWrapsAtTheBaseAndEndsTheLine) {
    // The block starts with 4 blanks, which agrees with the 1 and 3 passed in, and ends with one
    // line end. Blank text counts as no text: it gives an empty block, not an empty line.
    EXPECT_EQ(AddedHeadingBlock(u"Heading.", 1, 3, 9), u"    Heading." + kEnd);
    EXPECT_EQ(AddedHeadingBlock(u"   ", 1, 3, 9), u"");
    EXPECT_EQ(AddedHeadingBlock(u"", 3, 0, 0), u"");
}

TEST_F(AddedEntryPartsTest, TitleFieldHeadings) {
    const Text cover = RecordBuilder().Field("512", u"1 ", {{'a', u"Cover title"}}).BuildText();
    // The title gets its closing stop before the note that its tag 512 brings; a 510, as below,
    // has no such note. With 1 as the last argument a title stands 7 blanks in.
    EXPECT_EQ(TitleFieldHeadingBlock(cover, u"512", 1, 1),
              u"       Cover title. (Загл. обл.)" + kEnd);

    // A field that does not qualify as a title gives no heading block.
    const Text notTitles = RecordBuilder()
                               .Field("500", u"11", {{'a', u"Uniform"}})
                               .Field("510", u"0 ", {{'a', u"Parallel"}})
                               .BuildText();
    // The 510 here differs from the qualifying one in the next test by its first indicator, 0
    // instead of 1. The 517 is not in the record at all and gives the same empty result.
    EXPECT_EQ(TitleFieldHeadingBlock(notTitles, u"500", 1, 1), u"");
    EXPECT_EQ(TitleFieldHeadingBlock(notTitles, u"510", 1, 1), u"");
    EXPECT_EQ(TitleFieldHeadingBlock(notTitles, u"517", 1, 1), u"");
}

TEST_F(AddedEntryPartsTest, TitleFieldHeadingWithTheNameLinkedBack) {
    // A name belongs to the title when its $6 repeats the title's link number and gives the
    // title's tag. The 510 says a01790, so the 790 must answer a01510: a02510 fails on the number
    // and a01512 on the tag. In both failing cases the title is printed alone.
    const struct {
        const char* what;
        Text name790Link;
        Text expectedName;
    } cases[] = {
        {"linked back", u"a01510", u"Ivanov"},
        {"another link number", u"a02510", u""},
        {"another title tag", u"a01512", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Text rec = RecordBuilder()
                             .Field("510", u"1 ", {{'6', u"a01790"}, {'a', u"Parallel"}})
                             .Field("790", u" 0", {{'a', u"Ivanov"}, {'6', c.name790Link}})
                             .BuildText();
        const Text title = u"       Parallel." + kEnd;
        // The name has a line of its own above the title, 4 blanks in against 7, and keeps the
        // blank after its stop.
        EXPECT_EQ(TitleFieldHeadingBlock(rec, u"510", 1, 1),
                  c.expectedName.empty() ? title : u"    " + c.expectedName + u". " + kEnd + title);
    }
    // Of two names that both point back, the later one stands.
    const Text two = RecordBuilder()
                         .Field("510", u"1 ", {{'6', u"a01791"}, {'a', u"Parallel"}})
                         .Field("791", u"02", {{'a', u"First"}, {'6', u"a01510"}})
                         .Field("791", u"02", {{'a', u"Second"}, {'6', u"a01510"}})
                         .BuildText();
    // The last argument moves both lines together: 3 instead of 1 adds two blanks, so the name
    // goes from 4 to 6 and the title from 7 to 9.
    EXPECT_EQ(TitleFieldHeadingBlock(two, u"510", 1, 3),
              u"      Second. " + kEnd + u"         Parallel." + kEnd);
}

TEST_F(AddedEntryPartsTest, MainHeadingChain) {
    const Text person = RecordBuilder()
                            .Field("700", u" 0", {{'a', u"Petrov"}})
                            .Field("710", u"02", {{'a', u"Corp"}})
                            .BuildText();
    // The 700 wins over the 710, and a personal heading does not take the uniform title passed in.
    EXPECT_EQ(MainHeadingChain(person, u"Uniform.", true), u"Petrov.");

    const Text corporate = RecordBuilder().Field("710", u"02", {{'a', u"Corp"}}).BuildText();
    EXPECT_EQ(MainHeadingChain(corporate, u"Uniform.", true), u"Corp. Uniform.");
    EXPECT_EQ(MainHeadingChain(corporate, u"", true), u"Corp.");
    // With the last argument false the corporate heading comes back bare, without its stop and
    // without the uniform title.
    EXPECT_EQ(MainHeadingChain(corporate, u"Uniform.", false), u"Corp");

    const Text family = RecordBuilder().Field("720", u" 0", {{'a', u"Family"}}).BuildText();
    EXPECT_EQ(MainHeadingChain(family, u"", true), u"Family.");
    // A uniform title alone makes no heading: without a name field the result is empty.
    EXPECT_EQ(MainHeadingChain(RecordBuilder().BuildText(), u"Uniform.", true), u"");
}

TEST_F(AddedEntryPartsTest, UniformTitleAnd509) {
    const Text rec = RecordBuilder()
                         .Field("500", u"10", {{'a', u"Ten"}})
                         .Field("509", u"01", {{'a', u"Org"}})
                         .BuildText();
    EXPECT_EQ(CardUniformTitle(rec, 1), u"Ten.");
    // The 0 suppresses the title although the 500 is in the record.
    EXPECT_EQ(CardUniformTitle(rec, 0), u"");
    EXPECT_TRUE(FirstField509NotIndicator1(rec));
    EXPECT_EQ(Field509MainHeading(rec), u"Org.");
    const Text ind1 = RecordBuilder().Field("509", u"11", {{'a', u"Org"}}).BuildText();
    EXPECT_FALSE(FirstField509NotIndicator1(ind1));
    // False has two meanings: a first 509 whose first indicator is 1, or no 509 at all.
    EXPECT_FALSE(FirstField509NotIndicator1(RecordBuilder().BuildText()));
}

TEST_F(AddedEntryPartsTest, BodyOfTitleEditionAndPublication) {
    const Text rec = RecordBuilder()
                         .Field("200", u"1 ", {{'a', u"Title"}, {'f', u"Author"}})
                         .Field("205", u"  ", {{'a', u"2nd ed."}})
                         .Field("210", u"  ", {{'a', u"Moscow"}, {'c', u"Pub"}, {'d', u"2001"}})
                         .BuildText();
    BodyRules full;
    full.skipCodes = u"dfg";
    const Text body = CardBodyText(rec, full);
    EXPECT_EQ(body.find(u"Author"), Text::npos);
    EXPECT_NE(body.find(u"Title"), Text::npos);
    EXPECT_NE(body.find(u"2nd ed."), Text::npos);
    // The skip codes contain d, yet the $d of the 210 is printed, so they do not reach the date.
    // The publisher in $c is left out although c is not among them.
    EXPECT_NE(body.find(u"Moscow, 2001"), Text::npos);
    EXPECT_EQ(body.find(u"Pub"), Text::npos);

    BodyRules brief = full;
    brief.editionAndPublication = false;
    brief.volumeDesignation = u"Vol. 2";
    // The copy keeps the skip codes, so the author stays out here too. The designation gets its
    // own stop, and the trailing blank is part of the result.
    EXPECT_EQ(CardBodyText(rec, brief), u"Title. Vol. 2. ");

    // Without a title area: no designation, but the edition and publication areas.
    const Text noTitle = RecordBuilder().Field("205", u"  ", {{'a', u"2nd ed."}}).BuildText();
    // This changes the rules after brief was copied from them, and the analytic rules below
    // inherit the designation.
    full.volumeDesignation = u"Vol. 2";
    EXPECT_EQ(CardBodyText(noTitle, full).find(u"Vol. 2"), Text::npos);
    EXPECT_NE(CardBodyText(noTitle, full).find(u"2nd ed."), Text::npos);

    // An analytic record's publication area is its host's, none without a host.
    BodyRules analytic = full;
    analytic.hostPublication = true;
    EXPECT_EQ(CardBodyText(rec, analytic).find(u"Moscow"), Text::npos);
    const Text host = RecordBuilder().Field("210", u"  ", {{'a', u"Paris"}}).BuildText();
    analytic.host = host;
    EXPECT_NE(CardBodyText(rec, analytic).find(u"Paris"), Text::npos);
}

TEST_F(AddedEntryPartsTest, OtherScriptHeadingWithItsTitles) {
    const Text rec = RecordBuilder()
                         .Field("790", u" 0", {{'a', u"Name"}, {'6', u"a01512"}})
                         .Field("512", u"1 ", {{'6', u"a01790"}, {'a', u"Cover"}})
                         .Field("790", u" 0", {{'a', u"Other"}, {'6', u"a02701"}})
                         .BuildText();
    int next = -1;
    // The first 790 and the 512 point at each other through link number 01. Unlike the title block
    // above, this one puts a further stop after the note and no blank after the name's stop.
    EXPECT_EQ(OtherScriptHeadingBlock(rec, u"790", 1, 1, next),
              u"    Name." + kEnd + u"       Cover. (Загл. обл.)." + kEnd);
    // The start value of -1 shows that the call itself stored the 1.
    EXPECT_EQ(next, 1);
    // The second 790 links to a 701, which is no title field, so it gives no block, and next still
    // reads 1 afterwards.
    EXPECT_EQ(OtherScriptHeadingBlock(rec, u"790", 2, 1, next), u"");
    EXPECT_EQ(next, 1);
}

}  // namespace
}  // namespace vorlane
