/*
 * Table-driven checks of the formatters that turn the text of one field into a punctuated area of
 * a card. Each row names a formatter, its field text, the subfield codes to leave out and the
 * exact text expected. A single parameterized test runs the rows of every table, and a plain test
 * at the end covers how the series area counts $f. The areas differ in how they treat missing,
 * repeated and skipped subfields and in how they close, so a rule seen in one table must not be
 * assumed for another.
 */
#include "cardtext/field_text_areas.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Sub;
using testing::Subfields;

using AreaFormatter = void (*)(TextView, TextView, Text&, int&);

// what also becomes part of the test name, so it must stay unique within its table, even after
// CaseName has replaced characters. Each character of skipCodes is one subfield code to leave out,
// and an empty string leaves out none.
struct AreaCase {
    const char* what;
    AreaFormatter format;
    Text fieldText;
    const char16_t* skipCodes;
    Text expected;
};

// Builds the text of a field without its tag: the indicators have to come first, then the
// subfields in the order given.
Text Field(const char16_t* indicators, std::initializer_list<Sub> subs) {
    return Text(indicators) + Subfields(subs);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AreaCase. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.what;
}

class FieldTextAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(FieldTextAreaTest, FormatsTheArea) {
    const AreaCase& c = GetParam();
    Text out = u"previous text";  // always overwritten
    // Not a value the tests accept, so the formatter has to write the 0 itself, including for rows
    // that expect an empty text.
    int result = -1;
    c.format(c.fieldText, c.skipCodes, out, result);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(result, 0);
}

// GoogleTest allows only letters, digits and underscores here and rejects duplicates, so "a b" and
// "a_b" in one table would clash. The cast is needed because isalnum is undefined for negative
// char values.
std::string CaseName(const ::testing::TestParamInfo<AreaCase>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

// Separators appear only after preceding text, so a leading $e prints bare. The " ; " before $a
// needs an earlier $a that was not empty: after $d, or after an empty $a, nothing is put in. $i
// takes ", " after a printed $h and ". " otherwise, and a skipped $h does not count: "Труды.
// Физика. ". The area closes with ". ", or with just a blank after a question mark.
const AreaCase kTitleCases[] = {
    {"title_other_info_responsibility", FormatTitleAreaFromField,
     Field(u"1 ", {{'a', u"Война и мир"}, {'e', u"роман"}, {'f', u"Л. Толстой"}}), u"",
     u"Война и мир : роман / Л. Толстой. "},
    {"two_titles", FormatTitleAreaFromField, Field(u"1 ", {{'a', u"Первое"}, {'a', u"Второе"}}),
     u"", u"Первое ; Второе. "},
    {"parallel_title_before_title", FormatTitleAreaFromField,
     Field(u"1 ", {{'d', u"Parallel"}, {'a', u"Title"}}), u"", u"ParallelTitle. "},
    {"part_number_then_name", FormatTitleAreaFromField,
     Field(u"1 ", {{'a', u"Труды"}, {'h', u"Т. 2"}, {'i', u"Физика"}}), u"",
     u"Труды. Т. 2, Физика. "},
    {"part_name_without_number", FormatTitleAreaFromField,
     Field(u"1 ", {{'a', u"Труды"}, {'i', u"Физика"}}), u"", u"Труды. Физика. "},
    {"skipped_part_number_is_not_printed", FormatTitleAreaFromField,
     Field(u"1 ", {{'a', u"Труды"}, {'h', u"Т. 2"}, {'i', u"Физика"}}), u"h", u"Труды. Физика. "},
    {"part_name_alone", FormatTitleAreaFromField, Field(u"1 ", {{'i', u"Физика"}}), u"",
     u"Физика. "},
    {"question_mark_ends_with_blank", FormatTitleAreaFromField,
     Field(u"1 ", {{'a', u"Кто виноват?"}}), u"", u"Кто виноват? "},
    {"separators_need_preceding_text", FormatTitleAreaFromField,
     Field(u"1 ", {{'e', u"роман"}, {'g', u"пер."}, {'f', u"Автор"}}), u"",
     u"роман ; пер. / Автор. "},
    {"unlisted_and_empty_codes", FormatTitleAreaFromField,
     Field(u"1 ", {{'a', u""}, {'b', u"текст"}, {'v', u"Т. 1"}, {'a', u"Заглавие"}}), u"",
     u"Заглавие. "},
    {"skip_everything", FormatTitleAreaFromField,
     Field(u"1 ", {{'a', u"A"},
                   {'d', u"D"},
                   {'e', u"E"},
                   {'f', u"F"},
                   {'g', u"G"},
                   {'h', u"H"},
                   {'i', u"I"}}),
     u"adefghi", u""},
    {"no_subfields", FormatTitleAreaFromField, u"1 ", u"", u""},
};
// The first argument becomes the prefix of the test names, as in
// Title/FieldTextAreaTest.FormatsTheArea/two_titles, and has to differ between the tables because
// they share one fixture.
INSTANTIATE_TEST_SUITE_P(Title, FieldTextAreaTest, ::testing::ValuesIn(kTitleCases), CaseName);

// The first $a is moved to the front wherever it stands, later ones are dropped, and the rest keep
// field order. So f, a, a, d, g gives "Изд. 3-е", then " / ", " = " and " ; " before the others.
// Separators do not depend on $a: without it the area begins with ", ". A text that already ends
// in a full stop gets only the closing blank.
const AreaCase kEditionCases[] = {
    {"statement_and_additional", FormatEditionAreaFromField,
     Field(u"  ", {{'a', u"2-е изд."}, {'b', u"испр."}}), u"", u"2-е изд., испр. "},
    {"no_a_begins_with_separator", FormatEditionAreaFromField, Field(u"  ", {{'b', u"испр."}}), u"",
     u", испр. "},
    {"first_a_comes_first_later_a_dropped", FormatEditionAreaFromField,
     Field(u"  ", {{'f', u"ред. Иванов"},
                   {'a', u"Изд. 3-е"},
                   {'a', u"Другое"},
                   {'d', u"3rd ed."},
                   {'g', u"пер."}}),
     u"", u"Изд. 3-е / ред. Иванов = 3rd ed. ; пер. "},
    {"a_skipped", FormatEditionAreaFromField, Field(u"  ", {{'a', u"2-е изд."}, {'b', u"доп."}}),
     u"a", u", доп. "},
};
INSTANTIATE_TEST_SUITE_P(Edition, FieldTextAreaTest, ::testing::ValuesIn(kEditionCases), CaseName);

// Repeated $a are joined with nothing between them, so any punctuation has to be in the data, as
// with " ; проекция" here. Other codes are ignored, and no closing stop is added when nothing was
// printed.
const AreaCase kMathematicalDataCases[] = {
    {"every_a_run_together", FormatMathematicalDataAreaFromField,
     Field(u"  ", {{'a', u"Масштаб 1:100 000"}, {'b', u"x"}, {'a', u" ; проекция"}}), u"",
     u"Масштаб 1:100 000 ; проекция. "},
    {"a_skipped", FormatMathematicalDataAreaFromField, Field(u"  ", {{'a', u"М 1:5"}}), u"a", u""},
};
INSTANTIATE_TEST_SUITE_P(MathematicalData, FieldTextAreaTest,
                         ::testing::ValuesIn(kMathematicalDataCases), CaseName);

// One field serves several rows, with skipCodes choosing which elements remain. It must be defined
// before the table that copies it, since objects at namespace scope in one file are initialised in
// order.
const Text kPublication = Field(u" 1", {{'a', u"Москва"}, {'c', u"Наука"}, {'d', u"2001"}});

// The first indicator must be blank: " 1" prints, "11" gives an empty area. A date takes ", " only
// after other text, but a publisher takes " : " even at the start. $e to $h share one pair of
// brackets, opened with a blank even when nothing precedes it: " (2002). ". Unlike the edition
// area, a text ending in a full stop gets no closing blank either.
const AreaCase kPublicationCases[] = {
    {"place_publisher_date", FormatPublicationAreaFromField, kPublication, u"",
     u"Москва : Наука, 2001. "},
    {"place_alone", FormatPublicationAreaFromField, kPublication, u"bcdefgh", u"Москва. "},
    {"date_alone", FormatPublicationAreaFromField, kPublication, u"abcefgh", u"2001. "},
    {"publisher_and_date", FormatPublicationAreaFromField, kPublication, u"abefgh",
     u" : Наука, 2001. "},
    {"indicator_not_blank", FormatPublicationAreaFromField,
     Field(u"11", {{'a', u"М."}, {'c', u"Наука"}}), u"", u""},
    {"empty_field_text", FormatPublicationAreaFromField, u"", u"", u""},
    {"two_places", FormatPublicationAreaFromField,
     Field(u"  ", {{'a', u"М."}, {'a', u"Л."}, {'c', u"Наука"}}), u"", u"М. ; Л. : Наука. "},
    {"distributor_with_colon", FormatPublicationAreaFromField,
     Field(u"  ", {{'a', u"М."}, {'b', u"адрес"}, {'c', u"Наука"}}), u"", u"М. : адрес : Наука. "},
    {"repeated_dates_run_together", FormatPublicationAreaFromField,
     Field(u"  ", {{'d', u"2001"}, {'d', u"-2003"}}), u"", u"2001-2003. "},
    {"manufacture_without_date", FormatPublicationAreaFromField,
     Field(u"  ", {{'a', u"М."}, {'e', u"Тверь"}, {'g', u"Тип. № 1"}}), u"",
     u"М. (Тверь : Тип. № 1). "},
    {"manufacture_with_date", FormatPublicationAreaFromField,
     Field(u"  ", {{'a', u"М."},
                   {'d', u"2001"},
                   {'e', u"Тверь"},
                   {'f', u"адрес"},
                   {'g', u"Тип."},
                   {'h', u"2002"}}),
     u"", u"М., 2001 (Тверь, адрес : Тип., 2002). "},
    {"manufacture_date_alone", FormatPublicationAreaFromField, Field(u"  ", {{'h', u"2002"}}), u"",
     u" (2002). "},
    {"ends_with_full_stop_gets_nothing", FormatPublicationAreaFromField,
     Field(u"  ", {{'a', u"М."}, {'d', u"2001 г."}}), u"", u"М., 2001 г."},
};
INSTANTIATE_TEST_SUITE_P(Publication, FieldTextAreaTest, ::testing::ValuesIn(kPublicationCases),
                         CaseName);

// The formatter adds the unit to $d itself, so "24" becomes "24 см.", and skipping $d drops the
// unit with it. Separators appear only after preceding text. That stop, like the one in "320 с.",
// is not doubled at the end; only a blank follows.
const AreaCase kPhysicalDescriptionCases[] = {
    {"all_elements", FormatPhysicalDescriptionAreaFromField,
     Field(u"  ", {{'a', u"320 с."}, {'c', u"ил."}, {'d', u"24"}, {'e', u"1 карта"}}), u"",
     u"320 с. : ил. ; 24 см. + 1 карта. "},
    {"dimensions_alone", FormatPhysicalDescriptionAreaFromField, Field(u"  ", {{'d', u"24"}}), u"",
     u"24 см. "},
    {"b_not_printed", FormatPhysicalDescriptionAreaFromField,
     Field(u"  ", {{'b', u"x"}, {'c', u"ил."}}), u"", u"ил. "},
    {"dimensions_skipped", FormatPhysicalDescriptionAreaFromField,
     Field(u"  ", {{'a', u"320 с."}, {'d', u"24"}}), u"d", u"320 с. "},
};
INSTANTIATE_TEST_SUITE_P(PhysicalDescription, FieldTextAreaTest,
                         ::testing::ValuesIn(kPhysicalDescriptionCases), CaseName);

// Unlike the other areas, this one closes with neither stop nor blank, and its separators appear
// even with nothing before them. An $h counts even when skipped or empty, so $i still takes ", "
// and gives "Серия, Физика"; in the title area a skipped $h does not count. After "прил." only a
// blank comes before $h, so the stop is not doubled.
const AreaCase kSeriesCases[] = {
    {"first_and_later_responsibility", FormatSeriesAreaFromField,
     Field(u"0 ", {{'a', u"Серия"}, {'f', u"ред. А"}, {'f', u"ред. Б"}}), u"",
     u"Серия / ред. А ; ред. Б"},
    {"every_code", FormatSeriesAreaFromField,
     Field(u"0 ", {{'a', u"Серия"},
                   {'d', u"Series"},
                   {'e', u"прил."},
                   {'h', u"2"},
                   {'i', u"Физика"},
                   {'v', u"вып. 5"},
                   {'x', u"1234-5678"}}),
     u"", u"Серия = Series : прил. 2, Физика ; вып. 5, ISSN 1234-5678"},
    {"skipped_part_number_still_counts", FormatSeriesAreaFromField,
     Field(u"0 ", {{'a', u"Серия"}, {'h', u"2"}, {'i', u"Физика"}}), u"h", u"Серия, Физика"},
    {"empty_part_number_still_counts", FormatSeriesAreaFromField,
     Field(u"0 ", {{'a', u"Серия"}, {'h', u""}, {'i', u"Физика"}}), u"", u"Серия, Физика"},
    {"part_name_without_number", FormatSeriesAreaFromField,
     Field(u"0 ", {{'a', u"Серия"}, {'i', u"Физика"}}), u"", u"Серия. Физика"},
    {"separators_placed_always", FormatSeriesAreaFromField, Field(u"0 ", {{'v', u"вып. 5"}}), u"",
     u" ; вып. 5"},
    {"repeated_a_run_together", FormatSeriesAreaFromField,
     Field(u"0 ", {{'a', u"Серия"}, {'a', u"Подсерия"}}), u"", u"СерияПодсерия"},
};
INSTANTIATE_TEST_SUITE_P(Series, FieldTextAreaTest, ::testing::ValuesIn(kSeriesCases), CaseName);

TEST(FieldTextAreaSeries, SkippedFirstResponsibilityMakesTheNextOneASecond) {
    // A $f that is left out still counts as the first: the next takes " ; ".
    Text out;
    int result = -1;
    // Two $f with the same code cannot be told apart by skipCodes, so the first one is
    // left out by being empty.
    FormatSeriesAreaFromField(Field(u"0 ", {{'a', u"Серия"}, {'f', u""}, {'f', u"ред. Б"}}), u"",
                              out, result);
    // The empty $f prints nothing, not even its " / ", yet it uses up the first place.
    EXPECT_EQ(out, u"Серия ; ред. Б");
    // out still holds the text of the first call, so the next check also shows that it is replaced
    // and that a skipped $f leaves no separator behind.
    FormatSeriesAreaFromField(Field(u"0 ", {{'a', u"Серия"}, {'f', u"ред. А"}}), u"f", out, result);
    EXPECT_EQ(out, u"Серия");
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace vorlane
