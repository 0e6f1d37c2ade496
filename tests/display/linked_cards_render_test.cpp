// The cards of volumes, sets and analytics as the view shows them: files made of
// records, loaded and indexed as a load does, each record read and rendered through
// the card builders installed for set members and analytics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/analytic_cards.h"
#include "display/render_test_support.h"
#include "display/volume_cards.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FileOf;
using testing::kCrLf;
using testing::LeaderWith;
using testing::LoadedInput;
using testing::RecordBuilder;

// Record text as UTF-8, for readable failures.
std::string Narrow(TextView text) {
    return sys::EncodeUtf8(text);
}

// The expected line breaks come from WrapParagraph itself rather than being typed in, so these
// tests pin the text, the indents and the order of a card and follow along if the wrapping width
// changes.
Text Wrapped(TextView text, int firstIndent, int nextIndent) {
    Text copy(text);
    Text out;
    WrapParagraph(copy, out, firstIndent, nextIndent);
    return out;
}

// No padding with zeros: 7 gives "7" and 10 gives "10", which is what makes numeric order differ
// from text order in the designations built from it.
Text Number(int n) {
    return FromAscii(std::to_string(n));
}

class LinkedCardsRenderTest : public testing::RenderTest {
  protected:
    // The default id is also the default setId of Volume, so a Set() and a Volume() put in one
    // file are linked without naming the id.
    static Text Set(TextView id = u"SET", TextView title = u"Собрание") {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'1'))
            .Control("001", id)
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', Text(title)}})
            .BuildText();
    }
    // A volume of setId whose 461 gives the designation and whose title is title.
    static Text Volume(TextView id, TextView designation, TextView title, TextView setId = u"SET") {
        // The designation is written just in the 200 $v embedded in the 461, and the record's own
        // 200 holds the title alone. A card that shows both has therefore read the link field as
        // well as the title.
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", id)
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', Text(title)}})
            .Field("461", u" 1",
                   {Embedded("001", setId), Embedded("200", u"1 ", {{'v', Text(designation)}})})
            .BuildText();
    }
    // The card of a volume inside its set's card: no heading, the designation and the
    // title.
    static Text VolumeInSet(TextView designation, TextView title) {
        // Volume "1" titled "Первый" becomes three line breaks and the paragraph "1 : Первый. ",
        // its first line indented by 7 and the following ones by 4. The space after the full stop
        // goes into the wrapping too.
        return kCrLf + kCrLf + kCrLf +
               Wrapped(Text(designation) + u" : " + Text(title) + u". ", 7, 4);
    }
};

TEST_F(LinkedCardsRenderTest, VolumesFollowTheirSetInTheOrderOfTheirNumbers) {
    // Record numbers count from 1 in filing order: the set is 1, V3 is 2, V1 is 3 and V2 is 4.
    // Sorted by designation the volumes are thus records 3, 4, 2.
    LoadedInput input(FileOf({Set(), Volume(u"V3", u"3", u"Третий"), Volume(u"V1", u"1", u"Первый"),
                              Volume(u"V2", u"2", u"Второй")}));
    g_listOptions[ListOption::FullSetDescription] = 1;
    const Text card = input.Show(1, DisplayMode::Card);
    const Text volumes =
        VolumeInSet(u"1", u"Первый") + VolumeInSet(u"2", u"Второй") + VolumeInSet(u"3", u"Третий");
    // This must stop the test on failure: with a shorter card the unsigned subtraction below would
    // wrap round and substr would throw. Asking for strictly more also requires that the set has
    // text of its own before its volumes.
    ASSERT_GT(card.size(), volumes.size());
    EXPECT_EQ(Narrow(card.substr(card.size() - volumes.size())), Narrow(volumes));
    // The parentheses round the vector keep the preprocessor from taking the commas in the braces
    // for separators of macro arguments.
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{3, 4, 2}));

    // The same loaded input is shown again, so the option has to take effect at each showing and
    // not just when the file is loaded.
    g_listOptions[ListOption::FullSetDescription] = 0;
    EXPECT_EQ(input.Show(1, DisplayMode::Card).find(u"Первый"), Text::npos);
}

TEST_F(LinkedCardsRenderTest, ASetOfThirtyVolumesShowsThemAll) {
    std::vector<Text> records = {Set()};
    // Filed from the last volume to the first.
    for (int k = 30; k >= 1; --k) {
        // The designations run past 9 so that sorting them as text would be noticed: "Т. 10" would
        // then come before "Т. 2".
        records.push_back(Volume(u"V" + Number(k), u"Т. " + Number(k), u"Том " + Number(k)));
    }
    LoadedInput input(FileOf(records));
    g_listOptions[ListOption::FullSetDescription] = 1;
    const Text card = input.Show(1, DisplayMode::Card);
    Text volumes;
    std::vector<int> numbers;
    for (int k = 1; k <= 30; ++k) {
        volumes += VolumeInSet(u"Т. " + Number(k), u"Том " + Number(k));
        // The set is record 1 and volume 30 is filed next as record 2, so volume k is record 32 -
        // k: k = 1 gives 31 and k = 30 gives 2.
        numbers.push_back(32 - k);
    }
    ASSERT_GT(card.size(), volumes.size());
    EXPECT_EQ(Narrow(card.substr(card.size() - volumes.size())), Narrow(volumes));
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), numbers);
}

// A set's card shown after another's: its volumes are rendered into the texts the other's
// were rendered into, which were more and longer, and are ordered by the numbers they file, not by
// those the other's filed at the same places.
TEST_F(LinkedCardsRenderTest, ASetsVolumesAfterAnotherSetsCardAreTheirOwnInTheirOwnOrder) {
    const auto bigVolume = [](TextView id, TextView designation, TextView title) {
        return Volume(id, designation, title, u"BIG");
    };
    // Long enough to wrap, so these volume texts are longer than those of the other set. The
    // suffixes (1) to (4) added below follow the filing order, which lets a failure show which
    // record stands in the wrong place.
    const Text longTitle =
        u"Очень длинное заглавие тома, которое не помещается в одну строку карточки и "
        u"переносится на следующие строки";
    // BIG is record 1 with its volumes at 2 to 5, and SET is record 6 with its volumes at 7 to 9.
    LoadedInput input(FileOf(
        {Set(u"BIG", u"Большое собрание"), bigVolume(u"B1", u"Т. 2, кн. 1", longTitle + u" (1)"),
         bigVolume(u"B2", u"Т. 1, кн. 3", longTitle + u" (2)"),
         bigVolume(u"B3", u"Т. 1, кн. 2", longTitle + u" (3)"),
         bigVolume(u"B4", u"Т. 3", longTitle + u" (4)"), Set(), Volume(u"V3", u"3", u"Третий"),
         Volume(u"V1", u"1", u"Первый"), Volume(u"V2", u"2", u"Второй")}));
    g_listOptions[ListOption::FullSetDescription] = 1;
    // The order goes by the volume number first and by the book number within it: "Т. 1, кн. 2" is
    // record 4, "Т. 1, кн. 3" record 3, "Т. 2, кн. 1" record 2 and "Т. 3" record 5.
    const Text bigVolumes = VolumeInSet(u"Т. 1, кн. 2", longTitle + u" (3)") +
                            VolumeInSet(u"Т. 1, кн. 3", longTitle + u" (2)") +
                            VolumeInSet(u"Т. 2, кн. 1", longTitle + u" (1)") +
                            VolumeInSet(u"Т. 3", longTitle + u" (4)");
    const Text volumes =
        VolumeInSet(u"1", u"Первый") + VolumeInSet(u"2", u"Второй") + VolumeInSet(u"3", u"Третий");
    // The size is compared before the subtraction, so a card that is too short gives false instead
    // of an exception from substr.
    const auto endsWith = [](const Text& card, const Text& end) {
        return card.size() > end.size() && card.substr(card.size() - end.size()) == end;
    };
    // The small set is shown before the big one has been rendered at all, which makes this card
    // the reference for the later ones. Moving it after the loop would lose that.
    const Text first = input.Show(6, DisplayMode::Card);
    EXPECT_TRUE(endsWith(first, volumes)) << Narrow(first);
    // Two rounds, so that each set is shown after the other more than once, and anything left over
    // from an earlier card has a chance to appear.
    for (int round = 0; round < 2; ++round) {
        const Text bigCard = input.Show(1, DisplayMode::Card);
        EXPECT_TRUE(endsWith(bigCard, bigVolumes)) << round << Narrow(bigCard);
        EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{4, 3, 2, 5}));
        const Text card = input.Show(6, DisplayMode::Card);
        EXPECT_EQ(Narrow(card), Narrow(first)) << round;
        EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{8, 9, 7}));
    }
}

// A volume's card takes the first of its set links that reaches a set of the file; a link
// to a set the file does not hold is passed over, and so is a link to no record (NULL)
// whose description gives nothing.
TEST_F(LinkedCardsRenderTest, AVolumeTakesItsFirstSetLinkThatReachesASet) {
    const auto volume = [](TextView id, std::vector<TextView> setIds) {
        RecordBuilder b;
        b.Leader(LeaderWith(u'm', u'2'))
            .Control("001", id)
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', u"Том"}});
        // Every id gets a 461 of its own, so the order of the ids is the order of the links in the
        // record.
        for (const TextView setId : setIds) {
            b.Field("461", u" 1",
                    {Embedded("001", setId), Embedded("200", u"1 ", {{'v', u"Т. 1"}})});
        }
        return b.BuildText();
    };
    LoadedInput input(FileOf({Set(), volume(u"V1", {u"MISSING", u"SET"}),
                              volume(u"V2", {u"NULL", u"SET"}), volume(u"V3", {u"MISSING"}),
                              volume(u"V4", {u"MISSING", u"NULL"}), volume(u"V5", {u"SET"})}));
    struct Case {
        int record;
        bool setCard;
        std::vector<int> links;
    };
    // The set is record 1 and V1 to V5 are records 2 to 6. Records 4 and 5 have no link that
    // reaches the set, so they expect neither its card nor an entry in the list.
    const Case cases[] = {
        {2, true, {1}}, {3, true, {1}}, {4, false, {}}, {5, false, {}}, {6, true, {1}},
    };
    for (const Case& c : cases) {
        const Text card = input.Show(c.record, DisplayMode::Card);
        // "Собрание" is the title of the set and occurs in none of the volumes, so finding it
        // means the set's card was included.
        EXPECT_EQ(card.find(u"Собрание") != Text::npos, c.setCard) << c.record << Narrow(card);
        EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), c.links) << c.record;
    }
}

TEST_F(LinkedCardsRenderTest, AVolumeShownByItselfHasItsSetsCardFirst) {
    const Text set = Set();
    LoadedInput input(FileOf({set, Volume(u"V12", u"Т. 12", u"Двенадцатый")}));
    const Text card = input.Show(2, DisplayMode::Card);
    Text nested;
    {
        // The builder is called directly here, not through Show, and the record shown last was the
        // volume. The set's own length is given for this call and holds until the end of the
        // block.
        RecordLengthScope lengthOfSet(static_cast<int>(set.size()));
        BuildRecordCard(set, nested, 1, 0);
    }
    ASSERT_FALSE(nested.empty());
    EXPECT_EQ(Narrow(card),
              Narrow(nested + kCrLf + kCrLf + kCrLf + Wrapped(u"Т. 12 : Двенадцатый. ", 7, 4)));
    // The braces make a list holding the number 1, the set's record; std::vector<int>(1) would be
    // a single zero.
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), std::vector<int>{1});
    // Guards the indexing below, which is undefined on an empty vector.
    ASSERT_FALSE(g_setVolumeOrder.empty());
    // The number is taken out of the designation: "Т. 12" gives 12.
    EXPECT_EQ(g_setVolumeOrder[0], 12);
}

TEST_F(LinkedCardsRenderTest, AnalyticsGetTheCardOfTheirForm) {
    const Text host = RecordBuilder()
                          .Leader(LeaderWith(u'm', u'1'))
                          .Control("001", u"HOST")
                          .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
                          .Field("200", u"1 ", {{'a', u"Сборник"}})
                          .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
                          .BuildText();
    // The two analytics differ in their id and in the tag of the link to the host, so a difference
    // between their cards comes from the tag.
    const auto analytic = [](TextView id, const char* tag) {
        return RecordBuilder()
            .Leader(LeaderWith(u'a', u'2'))
            .Control("001", id)
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', u"Статья"}})
            .Field(tag, u" 1", {Embedded("001", u"HOST")})
            .BuildText();
    };
    LoadedInput input(FileOf({host, analytic(u"A1", "463"), analytic(u"A2", "423")}));
    // The analytics have no 210, so the "М., 2000." after the article's title must come from the
    // host.
    const Text commonTitle = Wrapped(u"Сборник.  - М., 2000. ", 7, 4) + kCrLf + kCrLf + kCrLf +
                             Wrapped(u"Статья. - М., 2000. ", 7, 4);
    const Text partAndHost = kCrLf + Wrapped(u"Статья // Сборник.  - М., 2000.", 7, 4);

    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    EXPECT_EQ(Narrow(input.Show(2, DisplayMode::Card)), Narrow(commonTitle));
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
    // The mode still asks for the common title, yet a record linked by 423 gets the part and its
    // host in one paragraph.
    EXPECT_EQ(Narrow(input.Show(3, DisplayMode::Card)), Narrow(partAndHost)) << "a 423";

    // In this mode the 463 record gives the very text the 423 record gave above, since both have
    // the same title and host.
    g_analyticDisplayMode = AnalyticDisplayMode::WithoutCommonTitle;
    EXPECT_EQ(Narrow(input.Show(2, DisplayMode::Card)), Narrow(partAndHost));
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
}

// ---------------------------------------------------------------------------------
// The real file: its sets, volumes and records with 464 and 423 fields.

class RealLinkedCardsTest : public LinkedCardsRenderTest {};

TEST_F(RealLinkedCardsTest, EveryLinkedRecordOfTest1Renders) {
    LoadedInput input(testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    ASSERT_EQ(input.count(), 81);
    g_listOptions[ListOption::FullSetDescription] = 1;
    int sets = 0;
    int volumes = 0;
    int linked = 0;
    for (int n = 1; n <= input.count(); ++n) {
        Text record;
        ASSERT_TRUE(FetchIndexedRecord(&input.index(), n, record));
        const bool isSet = CharAt(record, 9) == u'1';
        // A length of zero still counts as present; a negative one means that the record has no
        // such field.
        const bool isVolume = GetFieldLength(u"461", record, 1) >= 0;
        const bool hasParts =
            GetFieldLength(u"464", record, 1) >= 0 || GetFieldLength(u"423", record, 1) >= 0;
        if (!isSet && !isVolume && !hasParts) {
            continue;
        }
        SCOPED_TRACE(n);
        const Text card = input.Show(n, DisplayMode::Card);
        EXPECT_FALSE(card.empty());
        // The three checks are independent, not alternatives: a record that is a volume and also
        // has parts goes through both.
        if (isSet) {
            ++sets;
            EXPECT_FALSE(LinkedRecordNumbers(g_multiVolumeLinks).empty());
        }
        if (isVolume) {
            ++volumes;
            // Exactly one set is expected for each volume, and the assertion also guards the index
            // 0 used below.
            ASSERT_EQ(LinkedRecordNumbers(g_multiVolumeLinks).size(), 1u);
            Text set;
            ASSERT_TRUE(FetchIndexedRecord(&input.index(), g_multiVolumeLinks[0], set));
            Text link;
            GetField(u"461", record, link, 1);
            // The embedded field is stored as its tag followed directly by its text, so for a set
            // with the id SET the link has to contain "001SET".
            EXPECT_NE(link.find(u"001" + FieldText(u"001", set)), Text::npos);
        }
        if (hasParts) {
            ++linked;
            // TEST1 holds no analytic records: the analytic cards are tried on the
            // records that describe their parts, in both forms.
            Text out;
            BuildAnalyticCardWithCommonTitle(record, out, 0, 0);
            BuildAnalyticCardWithoutCommonTitle(record, out, 0, 0);
            EXPECT_FALSE(out.empty());
        }
    }
    // The exact counts keep the loop from passing by skipping records: a fault in telling sets or
    // volumes apart would change them.
    EXPECT_EQ(sets, 13);
    EXPECT_EQ(volumes, 39);
    EXPECT_GT(linked, 0);
}

// Where nothing reads the link lists (batch mode), every card is the same, and neither
// the check nor the cards list the analytics or the reciprocal links: of TEST1, and of a
// host with an analytic and a record that links to it and back, whose lists the view
// gets.
TEST_F(RealLinkedCardsTest, WhereNothingReadsTheLinkListsTheCardsAreTheSame) {
    // The leader is given as two characters, so "a2" stands for LeaderWith(u'a', u'2'). The id
    // goes into the title to make the cards of the three records differ.
    const auto record = [](const char* leader, TextView id, const char* tag, TextView linked) {
        return RecordBuilder()
            .Leader(LeaderWith(leader[0], leader[1]))
            .Control("001", id)
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', u"Заглавие " + Text(id)}})
            .Field(tag, u" 1", {Embedded("001", linked)})
            .BuildText();
    };
    const std::string linkedFile =
        FileOf({record("m0", u"HOST", "451", u"BACK"), record("a2", u"PART", "463", u"HOST"),
                record("m0", u"BACK", "421", u"HOST")});
    // The braced list holds copies of the strings and lives as long as the loop. The test after
    // the inner loop therefore tells the files apart by their contents, not by address.
    for (const std::string& file :
         {testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")), linkedFile}) {
        LoadedInput input(file);
        g_listOptions[ListOption::FullSetDescription] = 1;
        int listed = 0;
        for (int n = 1; n <= input.count(); ++n) {
            SCOPED_TRACE(n);
            const Text card = input.Show(n, DisplayMode::Card);
            // Read before the scope below begins, while the lists are still being filled.
            listed += !LinkedRecordNumbers(g_analyticLinks).empty() ||
                              !LinkedRecordNumbers(g_otherLinks).empty()
                          ? 1
                          : 0;
            // Must come after the first Show, and ends with each pass of the loop, so the next
            // record is again shown first with its lists and then without them.
            const LinkListsUnreadScope noSelectors;
            EXPECT_EQ(input.Show(n, DisplayMode::Card), card);
            EXPECT_TRUE(g_analyticLinks.empty());
            EXPECT_TRUE(g_otherLinks.empty());
        }
        // TEST1 must list nothing and the built file at least something; without the second, the
        // empty lists checked above would prove little.
        EXPECT_EQ(listed > 0, file == linkedFile);
    }
}

TEST_F(RealLinkedCardsTest, TheVolumesOfASetInTheOrderOfTheirIssues) {
    LoadedInput input(testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    g_listOptions[ListOption::FullSetDescription] = 1;
    // Shown for its effect on g_multiVolumeLinks; the card itself is not looked at. The 15 issues
    // named below match the 15 record numbers, so record 14 is issue 9 and record 1 is issue 13.
    input.Show(2, DisplayMode::Card);
    // "Задачи и этюды", issues 9, 13 to 22 and 25 to 28.
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks),
              (std::vector<int>{14, 1, 13, 3, 4, 5, 9, 10, 11, 12, 15, 17, 32, 79, 81}));
}

TEST_F(RealLinkedCardsTest, CardsWrittenFromTheRecords) {
    LoadedInput input(testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    struct Case {
        int number;
        int fullSetDescription;
        const char* file;
    };
    const Case cases[] = {
        {1, 0, "test1_record01_volume_card.txt"},
        {24, 0, "test1_record24_volume_card.txt"},
        {28, 1, "test1_record28_set_with_volumes_card.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Set anew for each case because the option is global and would otherwise carry over from
        // the case before.
        g_listOptions[ListOption::FullSetDescription] = c.fullSetDescription;
        // The line feeds of the file become pairs of characters here, which is why two are removed
        // below for one final line feed. The expected file has to end with a line feed, or the end
        // of its text would be cut off.
        Text expected = testing::WithCrLf(sys::DecodeUtf8(
            testing::ReadFileBytes(std::string(VORLANE_TEST_DATA) + "/volume_cards/" + c.file)));
        expected.pop_back();  // the file's last line feed
        expected.pop_back();
        EXPECT_EQ(Narrow(input.Show(c.number, DisplayMode::Card)), Narrow(expected));
    }
}

}  // namespace
}  // namespace vorlane
