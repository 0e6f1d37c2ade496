/*
 * Checks the reports on the version identifier in field 005 and on the standard numbers in $a. A
 * check is given the number of the last message so far, replaces the output text with its own
 * numbered lines, and leaves no lines when it finds nothing to report. The standard number checks
 * also hand back the last number used, so that a caller can go on counting.
 */
#include "checks/block0_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/driver_test_support.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Subfields;
using testing::driver::Numbered;
using testing::driver::ReportLines;
using Lines = std::vector<std::string>;

class Field005Test : public testing::driver::WideLinesTest {};

// The messages are bare texts; the test adds the numbers, so their order in the list matters.
struct Field005Case {
    const char* name;
    Text value;
    Lines messages;  // numbered from 1
};

TEST_F(Field005Test, ReportsByTheRulesOfTheVersionIdentifier) {
    // The checks run in stages, and a failed stage hides the later ones. A length other than 16
    // ends the check, apart from the remark on indicators. Next come the digits and the full stop,
    // both reported if both are wrong. Ranges are looked at last: in the third case month 13 goes
    // unmentioned because the stop is missing. Hour 24 and 60 minutes or seconds pass, while 25
    // and 61 don't.
    const std::vector<Field005Case> cases = {
        {"sound", u"20150303123456.7", {}},
        {"month 13", u"20151303123456.7", {"В поле даты некорректно указан месяц"}},
        {"digit for the full stop, no range checks",
         u"20151303123456 7",
         {"В поле даты в предпоследней позиции должен стоять символ '.'"}},
        {"year 1959", u"19590303123456.7", {"В поле даты некорректно указан год"}},
        {"year 9999 has no upper bound", u"99990303123456.7", {}},
        {"hour 24, minutes 60, seconds 60 pass", u"20150303246060.0", {}},
        {"day 0 and hour 25",
         u"20150300253456.7",
         {"В поле даты некорректно указан день", "В поле даты некорректно указан час"}},
        {"minutes and seconds 61",
         u"20150303126161.7",
         {"В поле даты некорректно указаны минуты", "В поле даты некорректно указаны секунды"}},
        {"18 characters after two blanks",
         u"  20150303123456.7",
         {"Длина поля должна быть равна 16 байтам", "Поле не должно иметь индикаторов"}},
        {"15 characters", u"20150303123456.", {"Длина поля должна быть равна 16 байтам"}},
        {"empty", u"", {"Длина поля должна быть равна 16 байтам"}},
        {"a letter and no full stop",
         u"2015a303123456x7",
         {"В поле даты в одной из позиций обнаружена не цифра",
          "В поле даты в предпоследней позиции должен стоять символ '.'"}},
        {"a full stop elsewhere is a non-digit",
         u"2015.303123456.7",
         {"В поле даты в одной из позиций обнаружена не цифра"}},
    };
    for (const Field005Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text out = u"left over";
        // The leftover text must be gone afterwards, even for a sound value that gives no lines.
        CheckField005(c.value, 0, out);
        Lines expected;
        for (size_t i = 0; i < c.messages.size(); ++i) {
            expected.push_back(Numbered(static_cast<int>(i) + 1, c.messages[i]));
        }
        EXPECT_EQ(ReportLines(out), expected);
    }
}

TEST_F(Field005Test, NumbersOnFromTheNumberGiven) {
    Text out;
    // Four messages were already given, so these two are 5 and 6, the year before the month.
    CheckField005(u"19591303123456.7", 4, out);
    EXPECT_EQ(ReportLines(out), (Lines{Numbered(5, "В поле даты некорректно указан год"),
                                       Numbered(6, "В поле даты некорректно указан месяц")}));
}

using StandardNumberCheck = void (*)(TextView, int, int&, Text&);

// One table serves five checks because they share a signature.
struct StandardNumberCase {
    const char* name;
    StandardNumberCheck check;
    Text fieldText;
    const char* message;  // nullptr: no line
};

class StandardNumberTest : public testing::driver::WideLinesTest {};

// The five texts differ only in the name of the standard, so comparing whole lines also shows that
// a check names its own.
const char kIsbnLine[] =
    "Неправильно заполнен ISBN! Возможны только цифры в группах или знак дефис между группами";
const char kIssnLine[] =
    "Неправильно заполнен ISSN! Возможны только цифры в группах или знак дефис между группами";
const char kIsmnLine[] =
    "Неправильно заполнен ISMN! Возможны только цифры в группах или знак дефис между группами";
const char kIsrnLine[] =
    "Неправильно заполнен ISRN! Возможны только цифры в группах или знак дефис между группами";
const char kIsrcLine[] =
    "Неправильно заполнен ISRC! Возможны только цифры в группах или знак дефис между группами";

TEST_F(StandardNumberTest, AdmitsDigitsHyphensAndTheIsbnCheckLetterOnly) {
    // Only the first $a is read: a bad second $a or a remark in $z gives no message, and neither
    // does a missing or empty $a. A capital X at the end passes for ISBN, but a small x doesn't,
    // nor does an X in an ISSN. Letters in the other three numbers are reported as well.
    const std::vector<StandardNumberCase> cases = {
        {"ISBN groups ending in X", CheckIsbn, u"  " + Subfields({{'a', u"5-02-013456-X"}}),
         nullptr},
        {"ISBN ending in x", CheckIsbn, u"  " + Subfields({{'a', u"5-02-013456-x"}}), kIsbnLine},
        {"ISBN with a blank", CheckIsbn, u"  " + Subfields({{'a', u"5-02 013456-X"}}), kIsbnLine},
        {"ISBN without $a", CheckIsbn, u"  " + Subfields({{'b', u"в пер."}}), nullptr},
        {"ISBN with an empty $a", CheckIsbn, u"  " + Subfields({{'a', u""}}), nullptr},
        {"only the first $a", CheckIsbn, u"  " + Subfields({{'a', u"978-5-02"}, {'a', u"bad one"}}),
         nullptr},
        {"cancelled number not examined", CheckIsbn,
         u"  " + Subfields({{'a', u"5-02-1"}, {'z', u"5-02-1 (ошибочный)"}}), nullptr},
        {"ISSN", CheckIssn, u"  " + Subfields({{'a', u"0869-5652"}}), nullptr},
        {"ISSN ending in X", CheckIssn, u"  " + Subfields({{'a', u"0869-565X"}}), kIssnLine},
        {"ISMN with a letter", CheckIsmn, u"  " + Subfields({{'a', u"M-706700-00-7"}}), kIsmnLine},
        {"ISMN digits", CheckIsmn, u"  " + Subfields({{'a', u"979-0-706700-00-7"}}), nullptr},
        {"ISRN with a letter", CheckIsrn, u"  " + Subfields({{'a', u"A-12"}}), kIsrnLine},
        {"ISRC with a letter", CheckIsrc, u"  " + Subfields({{'a', u"RU-A12"}}), kIsrcLine},
        {"ISRC digits", CheckIsrc, u"  " + Subfields({{'a', u"12-34"}}), nullptr},
    };
    for (const StandardNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        Text out = u"left over";
        // Starts at -1 because the check must set it in both outcomes: to the 2 passed in when
        // there is no message, and to 3 after one.
        int last = -1;
        c.check(c.fieldText, 2, last, out);
        if (c.message == nullptr) {
            EXPECT_EQ(out, u"");
            EXPECT_EQ(last, 2);
        } else {
            EXPECT_EQ(ReportLines(out), Lines{Numbered(3, c.message)});
            EXPECT_EQ(last, 3);
        }
    }
}

}  // namespace
}  // namespace vorlane
