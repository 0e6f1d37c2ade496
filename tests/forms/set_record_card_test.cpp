/*
 * Checks the card text that BuildSetRecordCard appends for a set record, the heading flag it sets
 * and the layout globals it leaves behind. Records are put together with RecordBuilder and passed
 * through the fixture's Build, which seeds the outputs and checks that the card width comes back
 * as 49. The width is shared state, so a test that changes it to work out an expected text has to
 * put it back. The empty record goes to the function directly, with outputs of its own.
 */
#include "forms/set_record_card.h"

#include <gtest/gtest.h>

#include "cardtext/card_layout_globals.h"
#include "display/card_fixture.h"
#include "record/code_tables.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::CardFixture;
using testing::Embedded;
using testing::kCrLf;
using testing::RecordBuilder;
using testing::Wrapped;

class SetRecordCardTest : public CardFixture {
  protected:
    void SetUp() override {
        CardFixture::SetUp();
        g_cardWidth = 49;
    }
    // Seven characters of earlier text stand in out, so the tests see that the card is appended
    // and can find it from offset 7. The flag starts at -1, which is neither of the answers 0 and
    // 1 expected below.
    Text Build(TextView set, int dufFlag = 0) {
        Text out = u"before|";
        hasHeading_ = -1;
        BuildSetRecordCard(set, dufFlag, out, hasHeading_);
        EXPECT_EQ(g_cardWidth, 49);
        return out;
    }
    int hasHeading_ = -1;
};

TEST_F(SetRecordCardTest, HeadingAndBodyAtTheirIndentsTwoColumnsNarrower) {
    const Text set = RecordBuilder()
                         .Field("200", u"1 ",
                                {{'a', u"Собрание сочинений в двенадцати томах с комментариями"},
                                 {'f', u"Лев Толстой"}})
                         .Field("700", u" 1", {{'a', u"Толстой"}, {'b', u"Л. Н."}})
                         .BuildText();
    const Text out = Build(set);
    EXPECT_EQ(hasHeading_, 1);
    EXPECT_EQ(out.substr(0, 10), u"before|   ");
    // The body is expected wrapped at 47 columns, 49 less 2, so the global is lowered just while
    // the expected text is made.
    g_cardWidth = 47;
    const Text body =
        Wrapped(u"Собрание сочинений в двенадцати томах с комментариями / Лев Толстой", 6, 3);
    g_cardWidth = 49;
    EXPECT_NE(out.find(kCrLf + body), Text::npos) << std::string(out.begin(), out.end());
    EXPECT_EQ(g_cardIndent, 3);
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_EQ(g_savedCardWidth, 49);
}

TEST_F(SetRecordCardTest, UniformTitleAloneIsTheHeading) {
    const Text set = RecordBuilder()
                         .Field("500", u"11", {{'a', u"Сочинения"}})
                         .Field("200", u"1 ", {{'a', u"Полное собрание"}})
                         .BuildText();
    const Text out = Build(set);
    EXPECT_EQ(hasHeading_, 1);
    // 3 blanks, 9 letters and the full stop make the 13 characters.
    EXPECT_EQ(out.substr(7, 13), u"   Сочинения.");
}

TEST_F(SetRecordCardTest, WithoutHeadingFieldsTheBodyComesFirst) {
    const Text set = RecordBuilder().Field("200", u"1 ", {{'a', u"Сборник"}}).BuildText();
    const Text out = Build(set);
    EXPECT_EQ(hasHeading_, 0);
    EXPECT_EQ(out, u"before|      Сборник.");
}

TEST_F(SetRecordCardTest, NoteOnALineOfItsOwnOrAfterTheBodyForASetDescribedAsAVolume) {
    const Text own = RecordBuilder()
                         .Field("200", u"1 ", {{'a', u"Сборник"}})
                         .Field("320", u"  ", {{'a', u"Библиогр. в конце глав"}})
                         .BuildText();
    EXPECT_EQ(Build(own), u"before|      Сборник." + kCrLf + u"      Библиогр. в конце глав.");

    // For this record the note runs on after the body with ". - " instead of taking a new line,
    // and the title inside the 463 is not printed.
    const Text volumeLike =
        RecordBuilder()
            .Leader(testing::LeaderWith(u'm', u'1'))
            .Field("200", u"1 ", {{'a', u"Сборник"}})
            .Field("320", u"  ", {{'a', u"Библиогр. в конце глав"}})
            .Field("461", u" 0", {Embedded("200", u"1 ", {{'a', u"Большой"}, {'v', u"Т. 2"}})})
            .Field("463", u" 0", {Embedded("200", u"1 ", {{'a', u"Источник"}})})
            .BuildText();
    const Text out = Build(volumeLike);
    EXPECT_NE(out.find(u"Сборник. - Библиогр. в конце глав."), Text::npos)
        << std::string(out.begin(), out.end());
    EXPECT_EQ(out.find(u"Источник"), Text::npos);
}

TEST_F(SetRecordCardTest, EmptySetRecordGivesNothing) {
    // Zeroed first, so that 49 afterwards shows that the width is saved even for an empty record,
    // while the text and the flag stay as they were.
    g_savedCardWidth = 0;
    Text out = u"x";
    int hasHeading = -1;
    BuildSetRecordCard(u"", 0, out, hasHeading);
    EXPECT_EQ(out, u"x");
    EXPECT_EQ(hasHeading, -1);
    EXPECT_EQ(g_savedCardWidth, 49);
}

}  // namespace
}  // namespace vorlane
