/*
 * Runs the tracing builder over records assembled in memory and checks the numbered text, the tags
 * that gave entries, the status and the forms marked for printing. The builder works partly
 * through globals (entry counter, many-authors mode, main card occurrence, form marks), so the
 * fixture sets them before a test and puts them back afterwards. Analytic parts reach the builder
 * through a link index made from further records. The numerals are also tested alone, since the
 * expected texts rest on them.
 */
#include "cardtext/tracing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cardtext/card_text.h"
#include "cardtext/form_marks.h"
#include "record/code_tables.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::IndexedRecords;
using testing::LeaderWith;
using testing::RecordBuilder;
using testing::Sub;

// The globals outlive a test, so a form mark left by one would turn up in the set that the next
// one compares.
class BuildTracingTest : public ::testing::Test {
  protected:
    // The counter starts at 17 rather than 0, so a builder that didn't restart it would number its
    // first entry wrongly instead of with I.
    void SetUp() override {
        ResetCardTextGlobals();
        ClearFormMarks();
        g_mainCardOccurrence = 0;
        g_manyAuthorsMode = 0;
        g_tracingNumber = 17;
    }
    // Runs after a failed test too, which keeps its marks and modes away from tests in the same
    // program that don't use this fixture.
    void TearDown() override {
        ClearFormMarks();
        g_mainCardOccurrence = 0;
        g_manyAuthorsMode = 0;
        ResetTracingGlobals();
    }

    struct Result {
        Text text;
        Text tags;
        int status = -1;
    };
    // The tracing of a record, its analytics those of links (none without one).
    static Result Build(TextView record, const LinkIndex* links = nullptr) {
        // The text starts as a marker that must survive when nothing is traced, while the old tags
        // must be replaced even then. A status still at -1 was never set.
        Result r{Text(u"untouched"), u"old tags", -1};
        BuildTracing(links, record, r.text, r.tags, r.status);
        return r;
    }
    // The forms marked to be printed.
    static std::set<int> MarkedForms() {
        // The position in g_formMarks is the form number. A mark that is neither empty nor
        // g_markToPrint fails the calling test and names its position, but the walk goes on.
        std::set<int> forms;
        for (size_t k = 0; k < g_formMarks.size(); ++k) {
            if (g_formMarks[k] == g_markToPrint) {
                forms.insert(static_cast<int>(k));
            } else {
                EXPECT_EQ(g_formMarks[k], u"") << k;
            }
        }
        return forms;
    }
};

Sub Name(TextView surname) {
    return {'a', Text(surname)};
}

TEST(RomanNumeralsTest, TableAndBeyond) {
    // The index counts from zero, so index 3 gives IV. Forty is written XXXX, not XL: index 44
    // stands for 45 and gives XXXXV, and 139 stands for 140 and gives CXXXX. Ninety still gets the
    // short form XC. A negative index must empty the numeral, not leave the old text.
    const struct {
        int index;
        Text numeral;
    } cases[] = {{0, u"I"},        {3, u"IV"},     {8, u"IX"},    {13, u"XIV"},    {18, u"XIX"},
                 {37, u"XXXVIII"}, {38, u"XXXIX"}, {39, u"XXXX"}, {40, u"XXXXI"},  {44, u"XXXXV"},
                 {48, u"XXXXIX"},  {49, u"L"},     {89, u"XC"},   {139, u"CXXXX"}, {-1, u""}};
    for (const auto& c : cases) {
        Text numeral = u"old";
        TracingNumeral(c.index, numeral);
        EXPECT_EQ(numeral, c.numeral) << c.index;
        // Past kRomanNumeralCount there is no table entry to compare with. The test for -1 has to
        // come before the cast, which would turn it into a huge index.
        if (c.index >= 0 && c.index < kRomanNumeralCount) {
            EXPECT_EQ(g_romanNumerals[static_cast<size_t>(c.index)], c.numeral);
        }
    }
    size_t longest = 0;
    for (const TextView numeral : g_romanNumerals) {
        longest = std::max(longest, numeral.size());
    }
    // Seven letters are reached by XXXVIII at index 37. An entry for 48, XXXXVIII, would need
    // eight.
    EXPECT_EQ(longest, 7u);
}

TEST_F(BuildTracingTest, NothingTracedKeepsTheTextAndMarksNothing) {
    // Mode 1 is set beforehand to show that the builder puts it back to 0 when the record has no
    // authors at all.
    g_manyAuthorsMode = 1;
    const Result r = Build(RecordBuilder()
                               .Field("200", u"1 ", {{'a', u"Заглавие"}})
                               .Field("300", u"  ", {{'a', u"Примечание"}})
                               .BuildText());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.text, u"untouched");
    EXPECT_EQ(r.tags, u"");
    EXPECT_TRUE(MarkedForms().empty());
    EXPECT_EQ(g_manyAuthorsMode, 0);
    EXPECT_EQ(g_tracingNumber, 0);
    EXPECT_EQ(g_romanNumerals[39], u"XXXX");
}

TEST_F(BuildTracingTest, ManyAuthorsMode) {
    // Builds a record with one name field for each tag and returns the mode left in the global.
    // Nothing is reset between calls, so the 0 expected right after the first 1 also shows that
    // the mode is worked out anew each time.
    const auto mode = [](std::initializer_list<const char*> tags) {
        RecordBuilder b;
        for (const char* tag : tags) {
            b.Field(tag, u" 0", {Name(u"Имя")});
        }
        Text out;
        Text tagsOut;
        int status = 0;
        BuildTracing(nullptr, b.BuildText(), out, tagsOut, status);
        return g_manyAuthorsMode;
    };
    // Three 701 switch the mode on and two don't. A 700 or a 720 beside three 701 keeps it off.
    EXPECT_EQ(mode({"701", "701", "701"}), 1);
    EXPECT_EQ(mode({"701", "701"}), 0);
    EXPECT_EQ(mode({"700", "701", "701", "701"}), 0);
    EXPECT_EQ(mode({"720", "701", "701", "701"}), 0);
    EXPECT_EQ(mode({"721", "721", "721"}), 1);
    EXPECT_EQ(mode({"701", "721", "721", "721"}), 0);  // the 721 count only without a 701
}

TEST_F(BuildTracingTest, MonographWithAnalyticsAndIssuedWith) {
    // Here the entries come from three sources: the record's own fields, the title embedded in its
    // 423, and two analytic records found through the index. The 700, 606 and 675 give no entry,
    // and neither does the 517 that begins with the words of the 200 title.
    IndexedRecords files;
    const Text monograph =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'0'))
            .Control("001", u"RU\\MONO")
            .Field("105", u"  ", {{'a', u"y   z"}})
            .Field("200", u"9 ", {{'a', u"Война и мир"}, {'f', u"Л. Толстой"}})
            .Field("210", u"  ", {{'a', u"М."}, {'c', u"Худож. лит."}, {'d', u"1980"}})
            .Field("215", u"  ", {{'a', u"500 с."}})
            .Field("225", u"9 ", {{'a', u"Классика"}, {'v', u"5"}})
            .Field("300", u"  ", {{'a', u"Примечание"}})
            .Field("423", u" 0",
                   {Embedded("200", u"1 ", {{'a', u"Приложение"}}),
                    Embedded("210", u"  ", {{'d', u"1980"}})})
            .Field("510", u"1 ", {{'a', u"War and peace"}})
            .Field("517", u"1 ", {{'a', u"Война и мир роман"}})
            .Field("517", u"1 ", {{'a', u"Эпопея"}})
            .Field("600", u"01", {Name(u"Кутузов"), {'g', u"Михаил"}, {'2', u"kvru"}})
            .Field("606", u"  ", {{'a', u"Война"}})
            .Field("675", u"  ", {{'a', u"821.161.1"}})
            .Field("700", u" 1", {Name(u"Толстой"), {'g', u"Лев Николаевич"}})
            .Field("701", u" 1", {Name(u"Иванов"), {'g', u"Иван"}})
            .Field("701", u" 1", {Name(u"Петров"), {'g', u"Петр"}})
            .Field("702", u" 1", {Name(u"Сидоров"), {'g', u"Сидор"}, {'4', u"340"}})
            .Field("711", u"02", {{'a', u"Конференция"}, {'d', u"1"}})
            .BuildText();
    files.Add(monograph);
    // The 001 embedded in the 463 must equal the monograph's own 001, because that is what ties
    // the part to its host.
    const auto analytic = [](TextView id, TextView title) {
        return RecordBuilder()
            .Leader(LeaderWith(u'a', u'2'))
            .Control("001", id)
            .Field("200", u"1 ", {{'a', Text(title)}})
            .Field("463", u" 0", {Embedded("001", u"RU\\MONO")})
            .BuildText();
    };
    files.Add(analytic(u"A1", u"Бородино"));
    files.Add(analytic(u"A2", u"Один два три четыре пять"));

    // Arbitrary length and current width, compared again after the build: a caller must find both
    // unchanged.
    g_recordLength = 3333;
    const int width = g_cardWidth;
    const Result r = Build(monograph, &files.index());
    EXPECT_EQ(r.status, 0);
    // The comparison is exact down to the blanks: two follow entries II and III, none follows the
    // entries marked as analytics. A title of five words is cut to four and gets three stops. The
    // code 340 in the 702 is printed as its abbreviation, and the $d of the 711 goes into
    // parentheses.
    EXPECT_EQ(r.text,
              u"I. Загл. II. Классика ; 5. (Загл.сер.).  III. War and peace.  IV. Эпопея. "
              u"V. Иванов, Иван. VI. Петров, Петр. VII. Сидоров, Сидор, ред. "
              u"VIII. Кутузов, Михаил, о нем. IX. Конференция (1). "
              u"X. Бородино. (ан.оп.).XI. Один два три четыре... (ан.оп.)."
              u"XII. Приложение (ан.оп.).");
    // A tag stands once however many entries it gave, as with the two 701, and in the order of the
    // entries. Entries X and XI come from other records and add no tag.
    EXPECT_EQ(r.tags, u"200225510517701702600711423");
    EXPECT_EQ(MarkedForms(), (std::set<int>{27, 28, 30, 32, 38, 55, 59, 60, 61}));
    // The counter ends on the number of the last entry, XII.
    EXPECT_EQ(g_tracingNumber, 12);
    EXPECT_EQ(g_recordLength, 3333);
    EXPECT_EQ(g_cardWidth, width);
}

TEST_F(BuildTracingTest, ManyAuthorsOneEntryAndTheNextNumeral) {
    const Result r = Build(RecordBuilder()
                               .Leader(LeaderWith(u'm', u'0'))
                               .Field("200", u"9 ", {{'a', u"Сборник"}})
                               .Field("701", u" 0", {Name(u"Smith")})
                               .Field("701", u" 0", {Name(u"Jones")})
                               .Field("701", u" 0", {Name(u"Brown")})
                               .Field("701", u" 0", {Name(u"White")})
                               .Field("702", u" 0", {Name(u"Редактор")})
                               .BuildText());
    // Four 701 without a 700 shrink to the first name, under one numeral, so the 702 goes on with
    // III and not VI. The Latin name gets "et al."; a Cyrillic one gets the Russian wording, as
    // the analytic record's test shows.
    EXPECT_EQ(r.text, u"I. Загл. II. Smith et al. III. Редактор. ");
    EXPECT_EQ(r.tags, u"200701702");
    EXPECT_EQ(g_manyAuthorsMode, 1);
    EXPECT_EQ(MarkedForms(), (std::set<int>{27, 59, 60}));
}

TEST_F(BuildTracingTest, VolumeOfASet) {
    // Both 461 fields name a set, but only the first, which embeds a 200 and a 700 and no 001,
    // gives an entry. It joins the embedded author and title under one numeral and stands ahead of
    // the 701.
    const Result r =
        Build(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'2'))
                  .Control("001", u"RU\\VOL1")
                  .Field("200", u"1 ", {{'a', u"Том 1"}})
                  .Field("215", u"  ", {{'a', u"300 с."}})
                  .Field("461", u" 0",
                         {Embedded("200", u"9 ", {{'a', u"Собрание сочинений"}, {'v', u"Т. 1"}}),
                          Embedded("700", u" 1", {Name(u"Толстой"), {'g', u"Лев"}})})
                  .Field("461", u" 0",
                         {Embedded("001", u"RU\\SET"), Embedded("200", u"9 ", {{'a', u"Связь"}})})
                  .Field("700", u" 1", {Name(u"Толстой"), {'g', u"Лев"}})
                  .Field("701", u" 1", {Name(u"Гусев"), {'g', u"Николай"}})
                  .Field("790", u" 1", {Name(u"Составитель"), {'g', u"Сергей"}})
                  .Field("791", u"02", {{'a', u"Издательство"}})
                  .BuildText());
    EXPECT_EQ(r.text,
              u"I. Толстой, Лев. Собрание сочинений ; Т. 1. (Загл.сер.). "
              u"II. Гусев, Николай. III. Составитель, Сергей. IV. Издательство. ");
    EXPECT_EQ(r.tags, u"461701790791");
    EXPECT_EQ(MarkedForms(), (std::set<int>{29, 59, 65, 66}));
}

TEST_F(BuildTracingTest, AnalyticRecordLeavesOutItsPersonSubjects) {
    // The 600 and the 601 are left out here, whereas the monograph above does get an entry from
    // its 600. The 604 is still traced: its embedded 700 and 500 are joined into one name and
    // title entry.
    const Result r =
        Build(RecordBuilder()
                  .Leader(LeaderWith(u'a', u'2'))
                  .Control("001", u"RU\\AN1")
                  .Field("200", u"1 ", {{'a', u"Статья"}})
                  .Field("463", u" 0",
                         {Embedded("001", u"RU\\HOST"), Embedded("200", u"1 ", {{'a', u"Журнал"}}),
                          Embedded("210", u"  ", {{'d', u"2001"}})})
                  .Field("600", u"00", {Name(u"Пушкин"), {'2', u"KVRU"}})
                  .Field("601", u"02", {{'a', u"Театр"}, {'2', u"KVRU"}})
                  .Field("604", u"  ",
                         {Embedded("700", u" 0", {Name(u"Пушкин")}),
                          Embedded("500", u"10", {{'a', u"Онегин"}, {'2', u"KVRU"}})})
                  .Field("701", u" 0", {Name(u"Первый")})
                  .Field("701", u" 0", {Name(u"Второй")})
                  .Field("701", u" 0", {Name(u"Третий")})
                  .BuildText());
    EXPECT_EQ(r.text, u"I. Первый и др. II. Пушкин. Онегин. ");
    EXPECT_EQ(r.tags, u"701604");
    EXPECT_EQ(MarkedForms(), (std::set<int>{58, 59}));
}

TEST_F(BuildTracingTest, StandardLeavesOutSomeStepsAndMarksItsPieces) {
    // The 510, 517, 711 and 712 give no entry in this record, though a 510, a 517 and a 711 do in
    // the monograph. What differs is the fifth character of 105 $a, l here and z there.
    const Result r =
        Build(RecordBuilder()
                  .Field("105", u"  ", {{'a', u"yyyyl"}})
                  .Field("200", u"9 ", {{'a', u"ГОСТ"}})
                  .Field("464", u" 0", {Embedded("200", u"1 ", {{'a', u"Часть стандарта"}})})
                  .Field("510", u"1 ", {{'a', u"Parallel"}})
                  .Field("512", u"1 ", {{'a', u"Обложка"}})
                  .Field("517", u"1 ", {{'a', u"Вариант"}})
                  .Field("711", u"02", {{'a', u"Комитет"}})
                  .Field("712", u"02", {{'a', u"Ведомство"}})
                  .Field("741", u"02", {{'a', u"Держатель"}})
                  .Field("742", u"02", {{'a', u"Разработчик"}})
                  .BuildText());
    // The list is wrapped (and justified) and closed by a line end; the standard's
    // pieces are not shown.
    EXPECT_EQ(r.text,
              u"           I. Загл.  II. Обложка. (Загл.обл.). III. Держатель. IV.\r\n"
              u"       Разработчик.\r\n");
    // The 464 is listed and form 86 is marked even though the text doesn't contain its title.
    EXPECT_EQ(r.tags, u"200512741742464");
    EXPECT_EQ(MarkedForms(), (std::set<int>{27, 33, 61, 62, 86}));
}

TEST_F(BuildTracingTest, PiecesOf464) {
    // Pieces get no numeral. Each stands on an indented line of its own, and no line end follows
    // the last.
    const Sub piece = Embedded("200", u"9 ", {{'a', u"Первая часть"}});
    const Result only = Build(RecordBuilder().Field("464", u" 0", {piece}).BuildText());
    EXPECT_EQ(only.text, u"          Первая часть.");
    EXPECT_EQ(only.tags, u"464");
    EXPECT_EQ(MarkedForms(), (std::set<int>{80}));

    // Marks add up in the global array, so without this the second set could still hold form 80
    // from the first build.
    ClearFormMarks();
    const Result after =
        Build(RecordBuilder()
                  .Field("200", u"9 ", {{'a', u"Целое"}})
                  .Field("464", u" 0", {piece, Embedded("509", u"00", {{'a', u"Единое"}})})
                  .BuildText());
    EXPECT_EQ(after.text, u"          I. Загл.\r\n          Первая часть.\r\n          Единое.");
    EXPECT_EQ(after.tags, u"200464");
    // The form depends on what the 464 holds and what stands before it: 80 for a lone piece, 81
    // for two pieces after a title entry.
    EXPECT_EQ(MarkedForms(), (std::set<int>{27, 81}));
}

TEST_F(BuildTracingTest, CorporateStepsShareTheirForms) {
    const Result r = Build(RecordBuilder()
                               .Field("711", u"02", {{'a', u"Конгресс"}})
                               .Field("741", u"02", {{'a', u"Владелец"}})
                               .Field("794", u"02", {{'a', u"Фирма"}})
                               .BuildText());
    EXPECT_EQ(r.text, u"I. Конгресс. II. Владелец. III. Фирма. ");
    EXPECT_EQ(r.tags, u"711741794");
    // Three entries but two forms: 711 and 741 share 61, and 794 has 66.
    EXPECT_EQ(MarkedForms(), (std::set<int>{61, 66}));
}

TEST_F(BuildTracingTest, MainCardOccurrenceReachesTheItems) {
    // With a main card occurrence set, both entries carry the extra mark in parentheses. The
    // fixture's 0 is why the other expected texts lack it.
    g_mainCardOccurrence = 1;
    const Result r = Build(RecordBuilder()
                               .Field("200", u"9 ", {{'a', u"Т"}})
                               .Field("702", u" 0", {Name(u"А")})
                               .BuildText());
    EXPECT_EQ(r.text, u"I. Загл. (о.к.). II. А. (о.к.). ");
}

TEST_F(BuildTracingTest, MoreThanFortyEntriesGoOnWithTheSameNumerals) {
    IndexedRecords files;
    const Text host = RecordBuilder()
                          .Control("001", u"HOST")
                          .Field("200", u"9 ", {{'a', u"Сборник"}})
                          .BuildText();
    files.Add(host);
    // The digits are plain ASCII, so copying them one by one into the wider string gives the right
    // characters.
    for (int k = 1; k <= 45; ++k) {
        std::string number = std::to_string(k);
        Text title = u"Статья " + Text(number.begin(), number.end());
        files.Add(RecordBuilder()
                      .Leader(LeaderWith(u'a', u'2'))
                      .Control("001", u"A" + Text(number.begin(), number.end()))
                      .Field("200", u"1 ", {{'a', title}})
                      .Field("463", u" 0", {Embedded("001", u"HOST")})
                      .BuildText());
    }
    const Result r = Build(host, &files.index());
    // One title entry and 45 analytics make 46.
    EXPECT_EQ(g_tracingNumber, 46);
    // The title takes I, so article 39 gets number 40. Articles come in the order they were added:
    // by the text of their 001, A4 would stand between A39 and A40.
    EXPECT_NE(r.text.find(u"XXXX. Статья 39. (ан.оп.).XXXXI. Статья 40. (ан.оп.)."), Text::npos);
    const Text tail = u"XXXXV. Статья 44. (ан.оп.).XXXXVI. Статья 45. (ан.оп.).";
    // Stops the test if the text is too short; the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(r.text.size(), tail.size());
    EXPECT_EQ(r.text.substr(r.text.size() - tail.size()), tail);
    EXPECT_EQ(r.tags, u"200");
}

}  // namespace
}  // namespace vorlane
