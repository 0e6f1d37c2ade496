/*
 * Walks the link index for the analytics of one host and checks the titles found and where the
 * walk stops. Each call starts at a position and hands back the one to go on from, so a loop
 * passes the same variable for both until the result is no longer 1.
 */
#include "cardtext/analytic_titles.h"

#include <gtest/gtest.h>

#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::LeaderWith;
using testing::RecordBuilder;

Text Analytic(TextView id, TextView title, TextView host) {
    RecordBuilder b;
    b.Leader(LeaderWith(u'a', u'2')).Control("001", id);
    if (!title.empty()) {
        b.Field("200", u"1 ", {{'a', Text(title)}, {'f', u"Автор"}});
    } else {
        b.Field("200", u"1 ", {{'f', u"Только автор"}});  // the title area comes out empty
    }
    b.Field("463", u" 0", {Embedded("001", host)});
    return b.BuildText();
}

TEST(FindNextAnalyticTitle, AllTitledAnalyticsInScanOrderThenTheEnd) {
    testing::IndexedRecords files;
    files.Add(RecordBuilder().Leader(LeaderWith(u'm', u'1')).Control("001", u"H").BuildText());
    files.Add(Analytic(u"A1", u"Первая", u"H"));
    // An untitled analytic must be passed over without ending the walk.
    files.Add(Analytic(u"A2", u"", u"H"));  // untitled, second of four
    files.Add(Analytic(u"OTHER", u"Чужая", u"X"));
    files.Add(Analytic(u"A3", u"Третья", u"H"));
    files.Add(Analytic(u"A4", u"Четвёртая", u"H"));

    // The walk reads other records; this value must still be there afterwards.
    g_recordLength = 4321;
    std::vector<Text> titles;
    long pos = 0;
    Text numbers, title;
    while (FindNextAnalyticTitle(&files.index(), u"H", pos, pos, numbers, title, 0) == 1) {
        titles.push_back(title);
    }
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], u"Первая. ");  // $f is left out
    EXPECT_EQ(titles[2], u"Четвёртая. ");
    EXPECT_EQ(title, u"");
    EXPECT_EQ(numbers, u"");
    // Five of the six records link to a host, the one linked to "X" included; the host itself has
    // no entry.
    EXPECT_EQ(pos, 5 * kLinkEntrySize);  // the end: the file's size
    EXPECT_EQ(g_recordLength, 4321);
}

TEST(FindNextAnalyticTitle, ShortTitlesAndNoIndex) {
    testing::IndexedRecords files;
    files.Add(Analytic(u"A1", u"Один два три четыре пять шесть", u"H"));
    long pos = 0;
    Text numbers, title;
    // The last argument, 1, cuts the title after four words.
    ASSERT_EQ(FindNextAnalyticTitle(&files.index(), u"H", 0, pos, numbers, title, 1), 1);
    EXPECT_EQ(title, u"Один два три четыре... ");
    EXPECT_EQ(pos, kLinkEntrySize);
}

}  // namespace
}  // namespace vorlane
