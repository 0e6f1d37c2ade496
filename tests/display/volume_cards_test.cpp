/*
 * Checks, as exact text, the card that BuildMultiVolumeCard makes for one volume of a set. Set and
 * Volume build the two records, a test adds to file_ the ones the builder is to find there, and
 * Card runs the builder and returns just the part it appended. Two globals are read as further
 * results: g_multiVolumeLinks, which lists the set record found, and g_setVolumeOrder, which holds
 * the number filed under the volume's ordinal. The second outlives a card, so it is emptied around
 * the tests and again between cases that reuse an ordinal.
 */
#include "display/volume_cards.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "display/card_fixture.h"
#include "display/record_card.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::kCrLf;
using testing::LeaderWith;
using testing::RecordBuilder;
using testing::Wrapped;

class VolumeCardTest : public testing::CardFixture {
  protected:
    // The list is emptied after the base set-up and again before the base tear-down, so a number
    // filed by one test cannot pass for the result of the next.
    void SetUp() override {
        CardFixture::SetUp();
        g_setVolumeOrder.clear();
    }
    void TearDown() override {
        g_setVolumeOrder.clear();
        CardFixture::TearDown();
    }

    // The defaults ask for the card of a volume shown by itself, which includes its set. With
    // asVolume 1 the volume is built as a part of its set's card, without shelf marks or a set
    // description. The caller must have g_recordLength at 777 beforehand, as the check after the
    // call relies on it.
    static Text Card(const Text& record, int asVolume = 0, int hasVolumeNumber = 0,
                     int ordinal = 0) {
        // The marker is seven characters long, hence the 7 in both substr calls: the first proves
        // that the earlier content of out was kept, the second cuts it off.
        Text out = u"before|";
        BuildMultiVolumeCard(record, out, asVolume, hasVolumeNumber, ordinal);
        EXPECT_EQ(g_recordLength, 777) << "the caller's record length is given back";
        EXPECT_EQ(out.substr(0, 7), u"before|") << "the card is appended";
        return out.substr(7);
    }

    // The -1 means that the list has no element k. It must differ from 0, which is what a
    // designation without digits files.
    static int FiledNumber(size_t k) {
        return k < g_setVolumeOrder.size() ? g_setVolumeOrder[k] : -1;
    }
};

const Text kSetUdc = u"821.161.1";

// The identifier S1 is the one embedded in the 461 of Volume. The shelf mark С9 belongs to the set
// alone, so it would show at once in a volume's card that took over the set's marks.
Text Set() {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", u"S1")
        .Field("200", u"1 ", {{'a', u"Собрание сочинений"}, {'f', u"А. С. Пушкин"}})
        .Field("675", u"  ", {{'a', kSetUdc}})
        .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"С9"}})
        .BuildText();
}

// A volume of the set S1, with the designation "Т. 2" in its 461.
RecordBuilder Volume(TextView designation = u"Т. 2", TextView titleIndicators = u"1 ") {
    // A builder is returned rather than a text so that a test can add fields, such as an 899,
    // before BuildText. An empty designation still writes the $v, with nothing in it.
    RecordBuilder builder;
    builder.Leader(LeaderWith(u'm', u'2'))
        .Control("001", u"V1")
        .Field("010", u"  ", {{'a', u"5-280-00001-1"}})
        .Field("200", titleIndicators, {{'a', u"Стихотворения"}})
        .Field("210", u"  ", {{'a', u"М."}, {'c', u"Худож. лит."}, {'d', u"1985"}})
        .Field("215", u"  ", {{'a', u"400 с."}, {'d', u"20"}})
        .Field("300", u"  ", {{'a', u"Примечание"}})
        .Field("461", u" 1",
               {Embedded("001", u"S1"), Embedded("200", u"1 ", {{'v', Text(designation)}})})
        .Field("675", u"  ", {{'a', u"821.161.1-1"}})
        .Field("700", u" 1", {{'a', u"Пушкин"}, {'g', u"Александр Сергеевич"}});
    return builder;
}

// The heading comes from $a and $g of the 700, with a closing stop added.
const Text kHeading = u"    Пушкин, Александр Сергеевич.";
// The body before wrapping. The 461 $v opens it, then come 200, 210, 215 and 300, and the 010 is
// printed last, although it stands first among these fields in the record.
const Text kBody =
    u"Т. 2 : Стихотворения. - М. : Худож. лит., 1985. - 400 с. ; 20 см. - Примечание. - "
    u"ISBN 5-280-00001-1.";

TEST_F(VolumeCardTest, AVolumeShownWithItsSetOfTheFile) {
    const Text set = Set();
    file_.Add(set);
    const Text volume =
        Volume().Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А1"}}).BuildText();
    file_.Add(volume);

    const Text card = Card(volume);
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), std::vector<int>{1});
    // The 2 of "Т. 2" is filed under ordinal 0, the default of Card.
    EXPECT_EQ(FiledNumber(0), 2);
    Text nestedSet;
    {
        // The expected set card is built under the length of the set's own record, in a block of
        // its own so that this length holds for the one call.
        RecordLengthScope lengthOfSet(static_cast<int>(set.size()));
        BuildRecordCard(set, nestedSet, 1, 1);
    }
    // An empty set card would turn the comparison below into one that passes with no set
    // described.
    ASSERT_FALSE(nestedSet.empty());
    // The volume's shelf marks, the set's card without its shelf marks, a blank line,
    // then the volume; the set's class numbers come first.
    EXPECT_EQ(card, Text(15, u' ') + u"ОФ А1" + kCrLf + nestedSet + kCrLf + kCrLf + kHeading +
                        kCrLf + Wrapped(kBody, 7, 4) + kCrLf + kCrLf +
                        u"       УДК  821.161.1 + 821.161.1-1");
}

// The cards of volumes of two sets in turn: each takes its own set's class numbers, also
// when the other set's were read just before.
TEST_F(VolumeCardTest, EachVolumeTakesTheClassNumbersOfItsOwnSet) {
    file_.Add(Set());
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"S2")
                  .Field("200", u"1 ", {{'a', u"Избранное"}})
                  .Field("675", u"  ", {{'a', u"94(470)"}})
                  .BuildText());
    const Text ofFirst = Volume().BuildText();
    const Text ofSecond =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V2")
            .Field("200", u"1 ", {{'a', u"Письма"}})
            .Field("461", u" 1", {Embedded("001", u"S2"), Embedded("200", u"1 ", {{'v', u"Т. 1"}})})
            .Field("675", u"  ", {{'a', u"930.2"}})
            .BuildText();
    file_.Add(ofFirst);
    file_.Add(ofSecond);
    const Text firstLine = u"       УДК  821.161.1 + 821.161.1-1";
    const Text secondLine = u"       УДК  94(470) + 930.2";
    // The first volume comes round again after the second, so class numbers kept from the set read
    // before would show in the second pass or in the third.
    for (const auto& [volume, line] :
         {std::pair{&ofFirst, &firstLine}, std::pair{&ofSecond, &secondLine},
          std::pair{&ofFirst, &firstLine}}) {
        const Text card = Card(*volume);
        // The sizes are unsigned: with a card shorter than the line, the subtraction below would
        // wrap round to a huge position.
        ASSERT_GE(card.size(), line->size());
        EXPECT_EQ(card.substr(card.size() - line->size()), *line);
    }
}

TEST_F(VolumeCardTest, AVolumeInsideItsSetsCard) {
    file_.Add(Set());
    const Text volume =
        Volume().Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А1"}}).BuildText();
    file_.Add(volume);

    // The set is in the file here, so the missing description and the empty link list follow from
    // asVolume being 1. The volume's own shelf mark is left out too, and the УДК line holds its
    // own number without the set's.
    const Text card = Card(volume, 1, 0, 3);
    EXPECT_EQ(card,
              kHeading + kCrLf + Wrapped(kBody, 7, 4) + kCrLf + kCrLf + u"       УДК  821.161.1-1");
    // The list was empty before the call, so the builder has to lengthen it to reach element 3.
    EXPECT_EQ(FiledNumber(3), 2);
    EXPECT_TRUE(g_multiVolumeLinks.empty()) << "no set lookup for a volume of a set's card";
}

TEST_F(VolumeCardTest, TheDesignationOpensTheTitleAreaAndFilesItsDigits) {
    struct Case {
        Text designation;
        Text indicators;
        Text titleArea;
        int number;
    };
    // The first indicator decides what follows the designation: 1 gives " : " and the title, 9
    // gives a stop and the title, 0 leaves the title out. The filed number is made of the digits
    // run together, so "Ч. 1, вып. 3" files 13, and a designation without digits files 0.
    const Case cases[] = {
        {u"Т. 12", u"1 ", u"Т. 12 : Стихотворения. ", 12},
        {u"Т. 12", u"9 ", u"Т. 12. Стихотворения. ", 12},
        {u"Ч. 1, вып. 3", u"1 ", u"Ч. 1, вып. 3 : Стихотворения. ", 13},
        {u"Приложение", u"1 ", u"Приложение : Стихотворения. ", 0},
        // A designation ending in a stop takes no second one.
        {u"Прил.", u"9 ", u"Прил. Стихотворения. ", 0},
        {u"Прил.", u"0 ", u"Прил. ", 0},
    };
    for (const Case& c : cases) {
        // Every case files under ordinal 5, so a number left by the case before could hide that
        // nothing was filed.
        g_setVolumeOrder.clear();
        const Text volume =
            RecordBuilder()
                .Leader(LeaderWith(u'm', u'2'))
                .Control("001", u"V1")
                .Field("200", c.indicators, {{'a', u"Стихотворения"}})
                .Field("461", u" 1", {Embedded("200", u"1 ", {{'v', c.designation}})})
                .BuildText();
        // The record has no field for a heading, so the card opens with the line end that would
        // follow one.
        EXPECT_EQ(Card(volume, 1, 0, 5), kCrLf + Wrapped(c.titleArea, 7, 4))
            << sys::EncodeUtf8(c.designation);
        EXPECT_EQ(FiledNumber(5), c.number) << sys::EncodeUtf8(c.designation);
    }

    g_setVolumeOrder.clear();
    const Text withoutDesignation = Volume(u"").BuildText();
    Card(withoutDesignation, 1, 0, 5);
    // This differs from "Приложение", which lengthens the list and files a 0; an empty $v leaves
    // the list untouched.
    EXPECT_TRUE(g_setVolumeOrder.empty()) << "nothing is filed without a designation";
}

TEST_F(VolumeCardTest, ASetNotInTheFileIsDescribedFromThe461) {
    // The 461 embeds no identifier: the set membership comes from its 200 with $v.
    const Text volume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V7")
            .Field("200", u"1 ", {{'a', u"Поэмы"}})
            .Field("461", u" 1", {Embedded("200", u"1 ", {{'a', u"Сочинения"}, {'v', u"Т. 3"}})})
            .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А7"}})
            .BuildText();
    // The volume is the sole record in the file, so no link to a set can be listed and the
    // description has to come from the 461.
    file_.Add(volume);

    const Text card = Card(volume, 0, 1, 0);
    EXPECT_TRUE(g_multiVolumeLinks.empty());
    // The described set follows the shelf marks without a line end of its own (its
    // description opens with a blank line), and is followed by a blank line.
    const Text shelfMarks = Text(15, u' ') + u"ОФ А7";
    ASSERT_EQ(card.substr(0, shelfMarks.size() + 4), shelfMarks + kCrLf + kCrLf);
    EXPECT_NE(card.find(u"Сочинения"), Text::npos);
    // Two line ends part the set from the volume, as in the first test; the third is the one after
    // the heading, which is empty here.
    const Text tail = kCrLf + kCrLf + kCrLf + Wrapped(u"Т. 3 : Поэмы. ", 7, 4);
    EXPECT_EQ(card.substr(card.size() - tail.size()), tail) << "no heading; the body";
}

TEST_F(VolumeCardTest, Headings) {
    struct Case {
        const char* what;
        Text record;
        Text heading;
    };
    // The base record has no heading field, so whatever heading a case shows comes from the fields
    // that the case adds.
    const auto base = [] {
        RecordBuilder builder;
        builder.Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("200", u"1 ", {{'a', u"Заглавие"}});
        return builder;
    };
    const Case cases[] = {
        {"a 720 is not tried when the corporate field is absent",
         base().Field("720", u" 1", {{'a', u"Романовы"}}).BuildText(), u""},
        {"the corporate heading and the uniform title",
         base()
             .Field("500", u"11", {{'a', u"Устав"}})
             .Field("710", u"02", {{'a', u"Академия наук"}})
             .BuildText(),
         u"    Академия наук. Устав"},
        {"a corporate heading ending in a stop keeps one before the uniform title",
         base()
             .Field("500", u"11", {{'a', u"Законы"}})
             .Field("710", u"01", {{'a', u"Российская Федерация."}})
             .BuildText(),
         u"    Российская Федерация. Законы"},
        {"a uniform title alone gives no heading",
         base().Field("500", u"11", {{'a', u"Устав"}}).BuildText(), u""},
        {"no heading from 509 on this card",
         base().Field("509", u" 1", {{'a', u"Совещание"}}).BuildText(), u""},
    };
    for (const Case& c : cases) {
        const Text card = Card(c.record, 1);
        // As a part of a set's card the text begins with its heading. Without one it begins with
        // the line end, so find gives 0 and the compared piece is empty.
        EXPECT_EQ(card.substr(0, card.find(kCrLf)), c.heading) << c.what;
    }
}

TEST_F(VolumeCardTest, AStandardsRecord) {
    const Text standard = RecordBuilder()
                              .Leader(LeaderWith(u'm', u'2'))
                              .Control("001", u"G1")
                              .Field("029", u"1 ", {{'c', u"ГОСТ"}, {'b', u"7.1-2003"}})
                              .Field("105", u"  ", {{'a', u"yy  l000yy"}})
                              .Field("200", u"1 ", {{'a', u"Библиографическая запись"}})
                              .Field("229", u"  ", {{'a', u"Общие требования"}})
                              .Field("225", u"1 ", {{'a', u"СИБИД"}, {'f', u"Госстандарт"}})
                              .Field("700", u" 1", {{'a', u"Иванов"}})
                              .BuildText();
    // The 029 supplies the heading in place of the 700, with $c before $b. The 229 follows the
    // title, and the 225 is printed without its $f.
    EXPECT_EQ(Card(standard, 1), u"    ГОСТ 7.1-2003" + kCrLf +
                                     Wrapped(u"Библиографическая запись. - Общие требования. "
                                             u"- (СИБИД). ",
                                             7, 4));
}

TEST_F(VolumeCardTest, TheExchangeFundForm) {
    SetOption(ListOption::ExchangeFundForm);
    // Two copies with different $b are given so that the card has one to keep, КЭВ, and one to
    // drop, ОФ.
    const Text volume = Volume()
                            .Field("689", u"3 ", {{'a', u"Ш5"}})
                            .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"КЭВ"}, {'j', u"КЭ-12"}})
                            .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А1"}})
                            .BuildText();
    file_.Add(volume);
    // Only the exchange fund's copies; no notes and so no ISBN; no classification
    // lines; the systematic indexes at the end.
    EXPECT_EQ(Card(volume), Text(15, u' ') + u"КЭВ КЭ-12" + kCrLf + kHeading + kCrLf +
                                Wrapped(u"Т. 2 : Стихотворения. - М. : Худож. лит., 1985. - "
                                        u"400 с. ; 20 см. ",
                                        7, 4) +
                                kCrLf + kCrLf + Wrapped(u"Ш5", 7, 10));
}

}  // namespace
}  // namespace vorlane
