/*
 * Checks the formatters that build description areas from fields embedded in a link field such as
 * 423 or 464. Helpers nest the embedded fields in a link, place the links in a record, and a
 * formatter is then asked for the area of the n-th link with a given tag. Tables run through
 * parameterized tests cover the punctuation, and separate tests cover the choice of the link, the
 * volume buffer, the notes and the patent number. The type of the record shown is global state
 * that decides whether dimensions get a unit, so tests that depend on it set it through
 * RecordTypeScope.
 */
#include "cardtext/embedded_areas.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "record/shown_record.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::Sub;
using testing::Subfields;

using EmbeddedFormatter = void (*)(TextView, TextView, Text&, int, int&);

// Serves both as the preset of an output and as the expected value where a formatter must leave
// that output alone.
const Text kUntouched = u"kept";

// A link field: blank indicators and the embedded fields.
Text Link(std::initializer_list<Sub> embedded) {
    // The two leading characters are the indicators of the link field itself; the embedded fields,
    // with indicators of their own, follow them.
    return Text(u" 0") + Subfields(embedded);
}

// A record with one field linkTag per given link text, after a 200 of its own.
Text RecordWithLinks(const char* linkTag, const std::vector<Text>& links) {
    // The record's own 200 has a different title, so a formatter that read it instead of the
    // embedded 200 would give a visibly wrong text.
    RecordBuilder builder;
    builder.Field("200", u"1 ", {{'a', u"Описываемое издание"}});
    for (const Text& link : links) {
        // A link text already carries its indicators and subfields, so it goes in raw. The order
        // of the vector is the order of the occurrences, which the formatters count from 1.
        builder.Raw(linkTag, link);
    }
    return builder.BuildText();
}

// Keeps the type of record of the record shown for one test.
class RecordTypeScope {
  public:
    // The old code has to be saved before the new one is set; the member initializer runs ahead of
    // the constructor's body and so ensures it.
    explicit RecordTypeScope(char16_t type) : saved_(g_recordTypeCode) { g_recordTypeCode = type; }
    // Restores the code on any way out of the block, including an early return after a failed
    // assertion, so later tests don't inherit the type.
    ~RecordTypeScope() { g_recordTypeCode = saved_; }
    // A copy would restore the code a second time, possibly after another scope had already set
    // its own, so copying is ruled out.
    RecordTypeScope(const RecordTypeScope&) = delete;
    RecordTypeScope& operator=(const RecordTypeScope&) = delete;

  private:
    char16_t saved_;
};

// Turns a row's label into a test name. GoogleTest accepts only letters, digits and underscores
// there, so other characters become "_". Names must also be unique within a suite, hence two
// labels that differ only in punctuation would clash.
template <typename Case>
std::string ParamName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

// One embedded field in a 423 link and the area it gives.
struct AreaCase {
    // One row of the tables below. The label also becomes part of the test name, so keep it unique
    // within its table.
    const char* what;
    EmbeddedFormatter format;
    Sub embedded;
    Text expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of a dump of the
// members. It has to stay in the namespace of AreaCase to be found.
void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.what;
}

class EmbeddedAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(EmbeddedAreaTest, FormatsTheEmbeddedField) {
    const AreaCase& c = GetParam();
    // Fixes the type of record for all areas, because the physical description depends on it:
    // under 'a' the dimension "21" is printed as "21 см.".
    const RecordTypeScope type(u'a');
    // An embedded 001 stands ahead of the tested field, so the formatter has to search the link by
    // tag and can't just take the first embedded field.
    const Text record = RecordWithLinks("423", {Link({Embedded("001", u"RU\\1"), c.embedded})});
    Text out = u"previous text";  // always overwritten
    int result = -1;
    c.format(u"423", record, out, 1, result);
    // Even a link without the wanted embedded field counts as produced; only a missing link is
    // absent. The old text must be gone in both cases.
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(result, kAreaProduced);
}

// Some separators depend on what was met before: $i takes ". " on its own but ", " after $h, and
// the first $f takes " / " while later ones take " ; ". An empty $h or $f prints nothing yet
// counts as met, so "Труды" with an empty $h and $i "Физика" gives "Труды, Физика. ". The first $a
// is moved to the front wherever it stands, and further ones are dropped.
const AreaCase kTitleCases[] = {
    {"subtitle_and_two_statements", FormatEmbeddedTitleArea,
     Embedded(
         "200", u"1 ",
         {{'a', u"Заглавие"}, {'e', u"повесть"}, {'f', u"И. Иванов"}, {'f', u"пер. П. Петров"}}),
     u"Заглавие : повесть / И. Иванов ; пер. П. Петров. "},
    {"part_number_then_part_name", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'a', u"Труды"}, {'h', u"Вып. 2"}, {'i', u"Физика"}}),
     u"Труды. Вып. 2, Физика. "},
    {"part_name_without_number", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'a', u"Труды"}, {'i', u"Физика"}}), u"Труды. Физика. "},
    {"empty_part_number_counts_as_met", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'a', u"Труды"}, {'h', u""}, {'i', u"Физика"}}), u"Труды, Физика. "},
    {"empty_first_statement_counts_as_met", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'a', u"Труды"}, {'f', u""}, {'f', u"ред. Сидоров"}}),
     u"Труды ; ред. Сидоров. "},
    {"parallel_title_volume_issn_and_part_statement", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ",
              {{'a', u"Вестник"},
               {'d', u"Herald"},
               {'g', u"сост. А. Б."},
               {'v', u"Т. 3"},
               {'x', u"1234-5678"}}),
     u"Вестник = Herald ; сост. А. Б. ; Т. 3, ISSN 1234-5678. "},
    {"separators_placed_without_preceding_text", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'e', u"повесть"}, {'f', u"Автор"}}), u" : повесть / Автор. "},
    {"first_title_taken_ahead_of_the_rest", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'d', u"Parallel"}, {'a', u"Заглавие"}, {'a', u"Второе"}}),
     u"Заглавие = Parallel. "},
    {"unnamed_codes_and_empty_values", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'a', u"Заглавие"}, {'b', u"текст"}, {'e', u""}, {'z', u"rus"}}),
     u"Заглавие. "},
    {"question_mark_takes_a_blank", FormatEmbeddedTitleArea,
     Embedded("200", u"1 ", {{'a', u"Кто виноват?"}}), u"Кто виноват? "},
    {"title_without_embedded_200", FormatEmbeddedTitleArea,
     Embedded("205", u"  ", {{'a', u"2-е изд."}}), u""},
};
INSTANTIATE_TEST_SUITE_P(Title, EmbeddedAreaTest, ::testing::ValuesIn(kTitleCases),
                         ParamName<AreaCase>);

// Embedded areas have no opening dash. The separator of $b doesn't depend on a statement before
// it, so $b alone gives ", испр. ". A final full stop is not doubled; it only gets its blank.
const AreaCase kEditionCases[] = {
    {"edition_full", FormatEmbeddedEditionArea,
     Embedded("205", u"  ",
              {{'a', u"2-е изд."},
               {'b', u"испр."},
               {'d', u"2nd ed."},
               {'f', u"под ред. И. И."},
               {'g', u"доп. А. А."}}),
     u"2-е изд., испр. = 2nd ed. / под ред. И. И. ; доп. А. А. "},
    {"edition_without_a", FormatEmbeddedEditionArea, Embedded("205", u"  ", {{'b', u"испр."}}),
     u", испр. "},
    {"edition_second_a_not_printed", FormatEmbeddedEditionArea,
     Embedded("205", u"  ", {{'a', u"Изд. 3"}, {'a', u"Изд. 4"}}), u"Изд. 3. "},
};
INSTANTIATE_TEST_SUITE_P(Edition, EmbeddedAreaTest, ::testing::ValuesIn(kEditionCases),
                         ParamName<AreaCase>);

// The comma before a date needs text in front of it, so a date alone starts the area, but $b
// brings its " : " regardless. An empty place is skipped entirely, and "Киев" after it takes no "
// ; ". The manufacture subfields open a parenthesis once, and it is closed before the end mark:
// "Москва (1989). ".
const AreaCase kPublicationCases[] = {
    {"place_and_publisher_without_date", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ", {{'a', u"Москва"}, {'c', u"Наука"}}), u"Москва : Наука. "},
    {"two_places_and_date", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ",
              {{'a', u"Москва"}, {'a', u"Ленинград"}, {'c', u"Наука"}, {'d', u"1990"}}),
     u"Москва ; Ленинград : Наука, 1990. "},
    {"empty_place_is_not_printed", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ", {{'a', u""}, {'a', u"Киев"}, {'d', u"1990"}}), u"Киев, 1990. "},
    {"date_alone_takes_no_comma", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ", {{'d', u"1990"}, {'d', u"-1995"}}), u"1990-1995. "},
    {"distributor_always_after_colon", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ", {{'b', u"Дистрибьютор"}}), u" : Дистрибьютор. "},
    {"manufacture_without_date", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ", {{'a', u"Москва"}, {'e', u"Тверь"}, {'g', u"Тип. № 1"}}),
     u"Москва (Тверь : Тип. № 1). "},
    {"manufacture_with_dates", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ",
              {{'a', u"Москва"}, {'d', u"1990"}, {'e', u"Тверь"}, {'f', u"Тип."}, {'h', u"1989"}}),
     u"Москва, 1990 (Тверь, Тип., 1989). "},
    {"manufacture_date_alone", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ", {{'a', u"Москва"}, {'h', u"1989"}}), u"Москва (1989). "},
    {"indicators_are_not_examined", FormatEmbeddedPublicationArea,
     Embedded("210", u"01", {{'a', u"Москва"}}), u"Москва. "},
    {"final_full_stop_takes_a_blank", FormatEmbeddedPublicationArea,
     Embedded("210", u"  ", {{'a', u"М."}}), u"М. "},
};
INSTANTIATE_TEST_SUITE_P(Publication, EmbeddedAreaTest, ::testing::ValuesIn(kPublicationCases),
                         ParamName<AreaCase>);

// Empty values are treated differently from the publication area: in 239 the second $a takes " ; "
// even when the first was empty. In 215 a $a never takes a separator, so "ил." followed by "10 л."
// runs together as "ил.10 л. ". The series gets no end mark, and a full stop already in its text
// is kept.
const AreaCase kOtherAreaCases[] = {
    {"physical_description_full", FormatEmbeddedPhysicalDescriptionArea,
     Embedded("215", u"  ",
              {{'a', u"200 с."},
               {'b', u"не печатается"},
               {'c', u"ил."},
               {'d', u"21"},
               {'e', u"1 карта"}}),
     u"200 с. : ил. ; 21 см. + 1 карта. "},
    {"physical_description_separators_need_text", FormatEmbeddedPhysicalDescriptionArea,
     Embedded("215", u"  ", {{'c', u"ил."}, {'a', u"10 л."}}), u"ил.10 л. "},
    {"physical_description_every_a", FormatEmbeddedPhysicalDescriptionArea,
     Embedded("215", u"  ", {{'a', u"Т. 1: "}, {'a', u"200 с."}}), u"Т. 1: 200 с. "},
    {"series_has_no_final_punctuation", FormatEmbeddedSeriesArea,
     Embedded("225", u"1 ", {{'a', u"Библиотека поэта"}, {'v', u"5"}}), u"Библиотека поэта ; 5"},
    {"series_full", FormatEmbeddedSeriesArea,
     Embedded("225", u"1 ",
              {{'a', u"Серия"},
               {'d', u"Series"},
               {'e', u"подсерия"},
               {'f', u"Ин-т"},
               {'f', u"отв. ред. И. Иванов"},
               {'g', u"не печатается"},
               {'h', u"Вып. 2"},
               {'i', u"Химия"},
               {'x', u"0000-0001"}}),
     u"Серия = Series : подсерия / Ин-т ; отв. ред. И. Иванов. Вып. 2, Химия, ISSN 0000-0001"},
    {"series_only_first_a", FormatEmbeddedSeriesArea,
     Embedded("225", u"1 ", {{'a', u"Первая"}, {'a', u"Вторая"}}), u"Первая"},
    {"series_ending_in_full_stop_stays", FormatEmbeddedSeriesArea,
     Embedded("225", u"1 ", {{'a', u"Труды ин-та."}}), u"Труды ин-та."},
    {"area_230_first_a", FormatEmbeddedArea230,
     Embedded("230", u"  ", {{'a', u"Электрон. дан."}, {'a', u"Второе"}}), u"Электрон. дан. "},
    {"area_230_without_a", FormatEmbeddedArea230, Embedded("230", u"  ", {{'b', u"x"}}), u""},
    {"area_239_every_a", FormatEmbeddedArea239,
     Embedded("239", u"  ", {{'a', u"Первое"}, {'b', u"x"}, {'a', u"Второе"}}),
     u"Первое ; Второе. "},
    {"area_239_empty_a_takes_its_separator", FormatEmbeddedArea239,
     Embedded("239", u"  ", {{'a', u""}, {'a', u"Второе"}}), u" ; Второе. "},
};
INSTANTIATE_TEST_SUITE_P(OtherAreas, EmbeddedAreaTest, ::testing::ValuesIn(kOtherAreaCases),
                         ParamName<AreaCase>);

// The order of the subfields decides the grouping. A place after a date joins it, as in "(2001;
// Москва)", but a date after a place opens a new group, as in "(Киев) (1990)". A $d always closes
// an addition in $c and starts its own group, which later dates and places join: "(5; 1990;
// Киев)". A link without a 509 gives a single blank here, where the title area gives empty text.
const AreaCase kHeadingCases[] = {
    {"name_date_place", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Конференция"}, {'f', u"2001"}, {'e', u"Москва"}}),
     u"Конференция (2001; Москва). "},
    {"name_and_subdivision", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Академия наук"}, {'b', u"Отделение"}}),
     u"Академия наук. Отделение. "},
    {"open_range_keeps_four_blanks", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Общество"}, {'c', u"1990-"}}), u"Общество (1990-    ). "},
    {"name_loses_its_final_comma", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Институт, "}, {'h', u"филиал"}}), u"Институт, филиал. "},
    {"repeated_additions_share_a_group", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Союз"}, {'c', u"СССР"}, {'c', u"1922"}, {'g', u"инв."}}),
     u"Союз (СССР; 1922) инв. "},
    {"place_after_addition_opens_a_group", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Союз"}, {'c', u"СССР"}, {'e', u"Москва"}}),
     u"Союз (СССР) (Москва). "},
    {"dates_each_in_a_group", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Съезд"}, {'e', u"Киев"}, {'f', u"1990"}, {'f', u"1991"}}),
     u"Съезд (Киев) (1990) (1991). "},
    {"meeting_number_opens_the_group", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Съезд"}, {'d', u"5"}, {'f', u"1990"}, {'e', u"Киев"}}),
     u"Съезд (5; 1990; Киев). "},
    {"meeting_number_closes_an_addition", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Съезд"}, {'c', u"КПСС"}, {'d', u"27"}}),
     u"Съезд (КПСС) (27). "},
    {"empty_addition_still_closes", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Союз"}, {'c', u""}, {'b', u"Отдел"}}), u"Союз). Отдел. "},
    {"exclamation_takes_a_blank", FormatEmbeddedField509,
     Embedded("509", u"  ", {{'a', u"Вперёд!"}}), u"Вперёд! "},
    {"no_embedded_509_gives_a_blank", FormatEmbeddedField509,
     Embedded("200", u"1 ", {{'a', u"Заглавие"}}), u" "},
};
INSTANTIATE_TEST_SUITE_P(Heading509, EmbeddedAreaTest, ::testing::ValuesIn(kHeadingCases),
                         ParamName<AreaCase>);

// Every formatter that looks its link up reports 2 and leaves out as it was when the
// record has no n-th link field.
struct AbsentCase {
    // Only the formatter varies in these rows; the record and the missing occurrences are the same
    // for all of them.
    const char* what;
    EmbeddedFormatter format;
};

class EmbeddedAreaAbsentLinkTest : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(EmbeddedAreaAbsentLinkTest, LeavesTheBufferUntouched) {
    // The record has exactly one 423 and no 461, so both a wrong occurrence and a wrong tag can be
    // asked of it.
    const Text record =
        RecordWithLinks("423", {Link({Embedded("200", u"1 ", {{'a', u"Единственное"}})})});
    // Occurrences count from 1: 0 never exists, and 2 is the first one past the single link.
    for (int n : {0, 2}) {
        Text out = kUntouched;
        int result = -1;
        GetParam().format(u"423", record, out, n, result);
        EXPECT_EQ(result, kAreaAbsent) << "occurrence " << n;
        EXPECT_EQ(out, kUntouched) << "occurrence " << n;
    }
    // A fresh output and result are needed, otherwise the values left by the loop could hide a
    // call that does nothing.
    Text out = kUntouched;
    int result = -1;
    GetParam().format(u"461", record, out, 1, result);
    EXPECT_EQ(result, kAreaAbsent);
    EXPECT_EQ(out, kUntouched);
}

// The notes formatter belongs here although it appends, since it too must leave the buffer alone.
// The title formatter with a volume buffer and the patent number formatter have other parameters
// and are tested on their own.
const AbsentCase kAbsentCases[] = {
    {"title", FormatEmbeddedTitleArea},
    {"edition", FormatEmbeddedEditionArea},
    {"publication", FormatEmbeddedPublicationArea},
    {"physical_description", FormatEmbeddedPhysicalDescriptionArea},
    {"series", FormatEmbeddedSeriesArea},
    {"area_230", FormatEmbeddedArea230},
    {"area_239", FormatEmbeddedArea239},
    {"heading_509", FormatEmbeddedField509},
    {"notes", FormatEmbeddedNotesArea},
};
INSTANTIATE_TEST_SUITE_P(AllFormatters, EmbeddedAreaAbsentLinkTest,
                         ::testing::ValuesIn(kAbsentCases), ParamName<AbsentCase>);

// The number counts links, not embedded fields. The record holds three embedded 200 in two links:
// 2 gives the first 200 of the second link, and 3 is absent although a third title exists.
TEST(EmbeddedAreaOccurrence, TakesTheNthLinkAndItsFirstEmbeddedField) {
    const Text record =
        RecordWithLinks("423", {Link({Embedded("200", u"1 ", {{'a', u"Первое"}})}),
                                Link({Embedded("200", u"1 ", {{'a', u"Второе"}}),
                                      Embedded("200", u"1 ", {{'a', u"Третье"}})})});
    Text out;
    int result = -1;
    FormatEmbeddedTitleArea(u"423", record, out, 2, result);
    EXPECT_EQ(out, u"Второе. ");
    EXPECT_EQ(result, kAreaProduced);

    // The output still holds the second title, so it is set back to known text before checking
    // that the absent link leaves it alone.
    out = kUntouched;
    FormatEmbeddedTitleArea(u"423", record, out, 3, result);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(result, kAreaAbsent);
}

// The second 225 of the link is not appended. $v follows " ; ", and the text has no closing full
// stop, so a caller has to supply one if it wants it.
TEST(EmbeddedAreaOccurrence, SeriesOfAnAnalyticPieceComesFromTheFirstEmbedded225) {
    const Text record =
        RecordWithLinks("464", {Link({Embedded("225", u"1 ", {{'a', u"Серия"}, {'v', u"3"}}),
                                      Embedded("225", u"1 ", {{'a', u"Другая"}})})});
    Text out;
    int result = -1;
    FormatEmbeddedSeriesArea(u"464", record, out, 1, result);
    EXPECT_EQ(out, u"Серия ; 3");
    EXPECT_EQ(result, kAreaProduced);
}

// This variant takes each $v out of the title and joins them without a separator: "Т. 1" and ", ч.
// 2" give "Т. 1, ч. 2". The title closes up over the gap, as "Собрание / Автор. " shows.
TEST(EmbeddedTitleAreaAndVolume, VolumeGoesToItsOwnBuffer) {
    const Text record = RecordWithLinks(
        "464",
        {Link({Embedded("200", u"1 ",
                        {{'a', u"Собрание"}, {'v', u"Т. 1"}, {'f', u"Автор"}, {'v', u", ч. 2"}})}),
         Link({Embedded("200", u"1 ", {{'a', u"Без тома"}})})});
    Text out;
    Text volume = kUntouched;
    int result = -1;
    FormatEmbeddedTitleAreaAndVolume(u"464", record, out, volume, 1, result);
    EXPECT_EQ(out, u"Собрание / Автор. ");
    EXPECT_EQ(volume, u"Т. 1, ч. 2");
    EXPECT_EQ(result, kAreaProduced);

    // The same field in the plain title area keeps its volume inside.
    FormatEmbeddedTitleArea(u"464", record, out, 1, result);
    // Here each $v stands at its place in the field and takes " ; " before it, which also puts the
    // separator in front of the comma that begins ", ч. 2".
    EXPECT_EQ(out, u"Собрание ; Т. 1 / Автор ; , ч. 2. ");

    // The buffer is filled again to show that a link without $v empties it, so the volume of an
    // earlier link can't remain.
    volume = kUntouched;
    FormatEmbeddedTitleAreaAndVolume(u"464", record, out, volume, 2, result);
    EXPECT_EQ(out, u"Без тома. ");
    EXPECT_EQ(volume, u"");

    // When the link itself is missing, neither buffer may be changed; a caller has to look at the
    // result before using them.
    out = kUntouched;
    volume = kUntouched;
    FormatEmbeddedTitleAreaAndVolume(u"464", record, out, volume, 3, result);
    EXPECT_EQ(result, kAreaAbsent);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(volume, kUntouched);
}

// The dimensions are in centimetres by the type of the record shown, not of the
// linked work.
TEST(EmbeddedPhysicalDescriptionArea, CentimetresFollowTheTypeOfTheRecordShown) {
    const Text record =
        RecordWithLinks("423", {Link({Embedded("215", u"  ", {{'a', u"100 с."}, {'d', u"20"}})})});
    // The list mixes types that take the unit with types that don't. The capital 'A' is among the
    // latter, so the comparison must respect case.
    for (char16_t type : {u'a', u'c', u'e', u'k', u'g', u'm', u'j', u'A'}) {
        // Lives for one pass of the loop, so the earlier type is back in place before the next one
        // is set.
        const RecordTypeScope scope(type);
        const bool centimetres = Text(u"acek").find(type) != Text::npos;
        Text out;
        int result = -1;
        FormatEmbeddedPhysicalDescriptionArea(u"423", record, out, 1, result);
        // The unit replaces the plain end mark: with it "20" becomes "20 см. ", without it "20. ".
        EXPECT_EQ(out, centimetres ? u"100 с. ; 20 см. " : u"100 с. ; 20. ")
            << "type " << static_cast<char>(type);
    }
}

// This formatter reads the record's own field and returns no result code, so an unchanged output
// is the only sign of a missing occurrence. Unlike the embedded series it closes with a full stop,
// though not after a question mark.
TEST(SeriesStatement, TheRecordsOwn225EndsWithAFullStop) {
    const Text record = RecordBuilder()
                            .Field("200", u"1 ", {{'a', u"Заглавие"}})
                            .Field("225", u"1 ", {{'a', u"Библиотека поэта"}, {'v', u"5"}})
                            .Field("225", u"1 ", {{'a', u"Что делать?"}, {'g', u"не печатается"}})
                            .Field("225", u"1 ", {{'b', u"не печатается"}})
                            .BuildText();
    // Rows 3 and 4 show the difference between a field without printable subfields, which empties
    // the output, and an occurrence that doesn't exist, which leaves it as it was. 0 counts as
    // missing as well.
    const struct {
        int n;
        Text expected;
    } cases[] = {
        {1, u"Библиотека поэта ; 5."},
        {2, u"Что делать?"},
        {3, u""},
        {4, kUntouched},
        {0, kUntouched},
    };
    for (const auto& c : cases) {
        Text out = kUntouched;
        FormatSeriesStatement(record, out, c.n);
        EXPECT_EQ(out, c.expected) << "occurrence " << c.n;
    }
}

// The notes are added behind the text already in the buffer, with one dash before the first of
// them. The link holds 300, 320 and 337, but they come out as 337, 320, 300, so the order is the
// formatter's and not that of the link.
TEST(EmbeddedNotesArea, AppendsTheNotesInTheOrderOfTheirTags) {
    const Text record = RecordWithLinks(
        "423", {Link({Embedded("001", u"RU\\1"), Embedded("300", u"  ", {{'a', u"Общее"}}),
                      Embedded("320", u"  ", {{'a', u"Указатель"}}),
                      Embedded("337", u"  ", {{'a', u"Системные требования"}})}),
                Link({Embedded("200", u"1 ", {{'a', u"Без примечаний"}}),
                      Embedded("316", u"  ", {{'a', u"Не из списка"}})})});
    Text out = u"Начало ";
    int result = -1;
    FormatEmbeddedNotesArea(u"423", record, out, 1, result);
    EXPECT_EQ(out, u"Начало - Системные требования. Указатель. Общее. ");
    EXPECT_EQ(result, kAreaProduced);

    // The second link exists but holds no note the formatter prints, so the result is still
    // kAreaProduced. No dash may be added either, which is why the text has to come back
    // unchanged.
    out = u"Начало ";
    // Without this reset the kAreaProduced of the first call would satisfy the check below even if
    // the second call stored nothing.
    result = -1;
    FormatEmbeddedNotesArea(u"423", record, out, 2, result);
    EXPECT_EQ(out, u"Начало ");
    EXPECT_EQ(result, kAreaProduced);
}

// This formatter gets the text of the link itself, not a record and an occurrence, so there is no
// absent result: even an empty link text gives an empty output and kAreaProduced.
TEST(EmbeddedPatentNumber, NumberOfADocumentWithFirstIndicatorOne) {
    const struct {
        const char* what;
        Text link;
        // $c is printed before $b whatever their order in the field, followed by a blank that
        // stays even when no number comes after it, as in "ГОСТ ". Only the first 029 is examined:
        // if its first indicator is not 1, a later one that would qualify is not tried.
        Text expected;
    } cases[] = {
        {"type and number",
         Link({Embedded("029", u"1 ", {{'a', u"RU"}, {'b', u"2001234"}, {'c', u"ГОСТ"}})}),
         u"ГОСТ 2001234"},
        {"number alone", Link({Embedded("029", u"1 ", {{'b', u"2001234"}})}), u"2001234"},
        {"type alone", Link({Embedded("029", u"1 ", {{'c', u"ГОСТ"}})}), u"ГОСТ "},
        {"other first indicator",
         Link({Embedded("029", u"0 ", {{'b', u"2001234"}, {'c', u"ГОСТ"}})}), u""},
        {"only the first 029",
         Link({Embedded("029", u"0 ", {{'b', u"1"}}), Embedded("029", u"1 ", {{'b', u"2"}})}), u""},
        {"no embedded 029", Link({Embedded("200", u"1 ", {{'a', u"Заглавие"}})}), u""},
        {"empty link text", Text(), u""},
    };
    for (const auto& c : cases) {
        // Starting from other text shows that the rows expecting an empty string really clear the
        // output.
        Text out = kUntouched;
        int result = -1;
        FormatEmbeddedPatentNumber(c.link, out, result);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(result, kAreaProduced) << c.what;
    }
}

}  // namespace
}  // namespace vorlane
