/*
 * Pins the findings of the date, time, language, country and relator checks, line by line and in
 * their order. Each helper of the fixture runs one check on an output text that already holds
 * something and a last number of -1, returns the message lines and keeps the number in lastNumber,
 * so a test has to read it before the next helper call. The checks differ in what a wrong length
 * means: some stop there, others go on and report more, and the expected lists fix that as firmly
 * as the wording.
 */
#include "checks/value_checks.h"

#include <gtest/gtest.h>

#include "check_test_support.h"

namespace vorlane {
namespace {

using testing::CheckTest;
using testing::Messages;
using Lines = std::vector<std::string>;

class ValueChecksTest : public CheckTest {
  protected:
    Lines Date(TextView value, int expectedLength, int low = 1950, int high = 9999, int errNo = 0) {
        int last = -1;
        Text out = u"old";
        CheckDate(value, errNo, expectedLength, last, out, low, high);
        lastNumber = last;
        return Messages(out, errNo + 1);
    }
    Lines Time(TextView value, int expectedLength = 6) {
        int last = -1;
        Text out = u"old";
        CheckTime(value, 0, expectedLength, last, out);
        lastNumber = last;
        return Messages(out);
    }
    // The subfield code is a parameter here because the language messages quote it. Country fixes
    // it to "a", and CheckRelatorCode takes none.
    Lines Language(TextView code, TextView subfield = u"a") {
        int last = -1;
        Text out = u"old";
        CheckLanguageCode(code, subfield, 0, last, out);
        lastNumber = last;
        return Messages(out);
    }
    Lines Country(TextView code) {
        int last = -1;
        Text out = u"old";
        CheckCountryCode(code, u"a", 0, last, out);
        lastNumber = last;
        return Messages(out);
    }
    Lines Relator(TextView code) {
        int last = -1;
        Text out = u"old";
        CheckRelatorCode(code, 0, last, out);
        lastNumber = last;
        return Messages(out);
    }
    // Holds the number from the latest helper call alone. With a running number of 0 it equals the
    // count of lines written, and it stays 0 when there is no finding.
    int lastNumber = -1;
};

TEST_F(ValueChecksTest, DateFindings) {
    struct Case {
        const char16_t* value;
        int expectedLength;
        int low;
        int high;
        Lines expected;
    };
    // A wrong length ends the date check: "2017  1" gets the length line alone, though a blank
    // month is a finding in "2015  15". A character that is not a digit holds back the month and
    // day ranges: "2015x732" and "2 150732" both have day 32, yet neither gets the day line. The
    // two character findings do not exclude each other, as "2 15073x" shows. The upper year bound
    // is inclusive: with 2024 as the bound, 2024 passes and 2025 does not.
    const Case cases[] = {
        {u"20150303", 8, 1950, 9999, {}},
        {u"2015  15", 8, 1950, 9999, {"В дате некорректно указан месяц"}},
        {u"2017  1", 8, 1950, 9999, {"Дата должна занимать 8 байтов"}},
        {u"20151303", 8, 1950, 9999, {"В дате некорректно указан месяц"}},
        {u"19491231", 8, 1950, 9999, {"В дате некорректно указан год"}},
        {u"20250101", 8, 1950, 2024, {"В дате некорректно указан год"}},
        {u"20240101", 8, 1950, 2024, {}},
        {u"20150732", 8, 1950, 9999, {"В дате некорректно указан день"}},
        {u"2015x732", 8, 1950, 9999, {"В позициях 4-7 могут стоять только цифры или пробелы"}},
        {u"2 150732", 8, 1950, 9999, {"В дате в одной из позиций обнаружена не цифра"}},
        {u"2 15073x",
         8,
         1950,
         9999,
         {"В дате в одной из позиций обнаружена не цифра",
          "В позициях 4-7 могут стоять только цифры или пробелы"}},
        {u"", 8, 1950, 9999, {"Дата должна занимать 8 байтов"}},
        // The longer forms go on with the hour, the minutes and the seconds.
        {u"201503032561",
         12,
         1950,
         9999,
         {"В дате некорректно указан час", "В дате некорректно указаны минуты"}},
        {u"20150303240061", 14, 1950, 9999, {"В дате некорректно указаны секунды"}},
        {u"201503", 6, 1900, 9999, {}},
        {u"2015", 4, 1, 9999, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::U8(c.value));
        EXPECT_EQ(Date(c.value, c.expectedLength, c.low, c.high), c.expected);
    }
}

// A date all of digits and of the expected length has a finding exactly when one of its
// numbers is out of its range, and then the one line of that number.
TEST_F(ValueChecksTest, DigitDatesAgainstTheirRanges) {
    // Works for 0 to 99 only: 7 becomes "07", and the year 1949 is put together from two(19) and
    // two(49). At 100 the first character would already be ':'.
    const auto two = [](int n) {
        return Text{static_cast<char16_t>(u'0' + n / 10), static_cast<char16_t>(u'0' + n % 10)};
    };
    for (const int year : {1949, 1950, 2024, 2025}) {
        for (int month = 0; month <= 13; ++month) {
            for (const int day : {0, 1, 15, 31, 32}) {
                // Hour 24 and minute 60 are the last values let through, 25 and 61 the first ones
                // refused.
                for (const int hour : {0, 24, 25}) {
                    for (const int minute : {0, 60, 61}) {
                        // One number serves as both minutes and seconds, so 61 must give two lines
                        // and 60 none.
                        const Text date = two(year / 100) + two(year % 100) + two(month) +
                                          two(day) + two(hour) + two(minute) + two(minute);
                        Lines expected;
                        if (year < 1950 || year > 2024) {
                            expected.push_back("В дате некорректно указан год");
                        }
                        if (month < 1 || month > 12) {
                            expected.push_back("В дате некорректно указан месяц");
                        }
                        if (day < 1 || day > 31) {
                            expected.push_back("В дате некорректно указан день");
                        }
                        // This call has to come before the hour and minute lines join the expected
                        // list, because it passes only the first eight characters. The pushes
                        // follow the order in which the check writes its lines: year, month, day,
                        // then hour, minutes, seconds.
                        EXPECT_EQ(Date(date.substr(0, 8), 8, 1950, 2024, 3), expected)
                            << testing::U8(date);
                        // Year 1949 with month 0 and day 32 gives three lines, so a check started
                        // at 3 ends at 6.
                        EXPECT_EQ(lastNumber, 3 + static_cast<int>(expected.size()));
                        if (hour > 24) {
                            expected.push_back("В дате некорректно указан час");
                        }
                        if (minute > 60) {
                            expected.push_back("В дате некорректно указаны минуты");
                            expected.push_back("В дате некорректно указаны секунды");
                        }
                        EXPECT_EQ(Date(date, 14, 1950, 2024), expected) << testing::U8(date);
                    }
                }
            }
        }
    }
}

// A character next to the digits, or a digit of another script, is no digit: in any
// place of a date otherwise sound it gives the date a finding.
TEST_F(ValueChecksTest, OnlyTheAsciiDigitsMakeADateSound) {
    // U+0130, U+8030 and U+3039 have the low byte of an ASCII digit (0x30 or 0x39), so a check
    // that narrowed the character to a byte would take them for digits.
    for (const char16_t c : {u'/', u':', u'\uFF10', u'\u0660', u'\u0130', u'\u8030', u'\u3039',
                             u'\uFFFF', u'\u0000'}) {
        for (size_t at = 0; at < 14; ++at) {
            Text date = u"20150303101010";
            // Assigning by index keeps the text at 14 characters even for U+0000, so the length
            // finding cannot stand in for the one on the character.
            date[at] = c;
            for (const size_t length : {size_t{8}, size_t{12}, size_t{14}}) {
                if (at < length) {
                    EXPECT_FALSE(Date(date.substr(0, length), static_cast<int>(length)).empty())
                        << "U+" << std::hex << static_cast<int>(c) << " at " << std::dec << at
                        << " of " << length;
                }
            }
        }
    }
    // The same date without the foreign character has no finding, which ties the findings above to
    // that character. The year 0999 with a lower bound of 999 shows that a leading zero is read as
    // part of the number.
    EXPECT_TRUE(Date(u"20150303101010", 14).empty());
    EXPECT_TRUE(Date(u"201503031010", 12).empty());
    EXPECT_TRUE(Date(u"09991231", 8, 999).empty());
}

TEST_F(ValueChecksTest, DateNumbersOnFromTheRunningNumber) {
    EXPECT_EQ(Date(u"20150303", 8, 1950, 9999, 0), Lines{});
    EXPECT_EQ(lastNumber, 0);
    EXPECT_EQ(Date(u"2015", 8, 1950, 9999, 3), Lines{"Дата должна занимать 8 байтов"});
    EXPECT_EQ(lastNumber, 4);
}

TEST_F(ValueChecksTest, TimeFindings) {
    // Unlike the date check, this one goes on after a wrong length, and a position beyond the end
    // counts as a wrong character: "1" lacks position 1 and positions 2-5, so it gets three lines.
    // Blanks are admitted in positions 2-5 and cause no range finding, as in "12 3 0", but not in
    // the hour, as in " 13000".
    const std::pair<const char16_t*, Lines> cases[] = {
        {u"013000", {}},
        {u"256000", {"В позициях 'время' некорректно указан час"}},
        {u"12 3 0", {}},
        {u"016100", {"В позициях 'время' некорректно указаны минуты"}},
        {u"010061", {"В позициях 'время' некорректно указаны секунды"}},
        {u"12",
         {"'Время' в подполе должно занимать 6 байтов",
          "В позициях 2-5 могут стоять только цифры или пробелы"}},
        {u"1",
         {"'Время' в подполе должно занимать 6 байтов",
          "В подполе со 'временем' в одной из позиций обнаружена не цифра",
          "В позициях 2-5 могут стоять только цифры или пробелы"}},
        {u"0130",
         {"'Время' в подполе должно занимать 6 байтов",
          "В позициях 2-5 могут стоять только цифры или пробелы"}},
        {u" 13000", {"В подполе со 'временем' в одной из позиций обнаружена не цифра"}},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(testing::U8(value));
        EXPECT_EQ(Time(value), expected);
    }
    // Seven characters give the length line alone, since positions 0-5 are sound.
    EXPECT_EQ(Time(u"0130000"), Lines{"'Время' в подполе должно занимать 6 байтов"});
}

TEST_F(ValueChecksTest, LanguageCodeFindings) {
    EXPECT_EQ(Language(u""), Lines{});
    EXPECT_EQ(lastNumber, 0);
    EXPECT_EQ(Language(u"rus"), Lines{});
    EXPECT_EQ(Language(u"RUS"), (Lines{"В подполе '$a' символы кода дожны быть в нижнем регистре",
                                       "В подполе $a код языка 'RUS' не соответствует RUSMARC"}));
    EXPECT_EQ(lastNumber, 2);
    // A wrong length ends the language check before the code is looked up, so "ru" gets no line on
    // RUSMARC. A wrong case or character does not end it: "RUS" and "9ab" get that line too.
    EXPECT_EQ(Language(u"ru"), Lines{"В подполе '$a' длина кода языка должна быть равна 3 байтам"});
    EXPECT_EQ(Language(u"9ab"), (Lines{"В подполе '$a' код языка должен состоять из букв",
                                       "В подполе $a код языка '9ab' не соответствует RUSMARC"}));
    EXPECT_EQ(Language(u"xxx"), Lines{"В подполе $a код языка 'xxx' не соответствует RUSMARC"});
    // A Cyrillic look-alike is no Latin letter.
    EXPECT_EQ(Language(u"rуs"), (Lines{"В подполе '$a' код языка должен состоять из букв",
                                       "В подполе $a код языка 'rуs' не соответствует RUSMARC"}));
    // With an empty subfield code the messages name nothing after the '$'.
    EXPECT_EQ(Language(u"ru", u""),
              Lines{"В подполе '$' длина кода языка должна быть равна 3 байтам"});
}

TEST_F(ValueChecksTest, LanguageCodeAdmitsNineInOwnHoldings) {
    // The check reads this global, not a parameter, so it must be set before the call. It lifts
    // only the letter finding for the leading 9; the case line and the lookup line remain.
    g_ownHoldingsRecord = 1;
    EXPECT_EQ(Language(u"9ab"), Lines{"В подполе $a код языка '9ab' не соответствует RUSMARC"});
    EXPECT_EQ(Language(u"9AB"), (Lines{"В подполе '$a' символы кода дожны быть в нижнем регистре",
                                       "В подполе $a код языка '9AB' не соответствует RUSMARC"}));
}

TEST_F(ValueChecksTest, CountryCodeFindings) {
    EXPECT_EQ(Country(u""), Lines{});
    EXPECT_EQ(Country(u"RU"), Lines{});
    EXPECT_EQ(Country(u"ru"), (Lines{"В подполе '$a' символы кода дожны быть в верхнем регистре",
                                     "В подполе $a код страны 'ru' не соответствует RUSMARC"}));
    // Here a wrong length does not prevent the lookup, so a three-letter country code gets both
    // lines, where a two-letter language code gets one.
    EXPECT_EQ(Country(u"RUS"), (Lines{"В подполе '$a' длина кода страны должна быть равна 2 байтам",
                                      "В подполе $a код страны 'RUS' не соответствует RUSMARC"}));
    EXPECT_EQ(Country(u"R1"), (Lines{"В подполе '$a' код страны должен состоять из букв",
                                     "В подполе $a код страны 'R1' не соответствует RUSMARC"}));
    // Cyrillic letters are no letters of a code; the note on them follows only when the
    // letter and case lines were not written.
    EXPECT_EQ(Country(u"РУ"), (Lines{"В подполе '$a' код страны должен состоять из букв",
                                     "В подполе $a код страны 'РУ' не соответствует RUSMARC"}));
    EXPECT_EQ(Country(u"РУС"), (Lines{"В подполе '$a' длина кода страны должна быть равна 2 байтам",
                                      "В подполе $a код страны 'РУС' не соответствует RUSMARC",
                                      "В подполе '$a' использован символ кириллицы"}));
    EXPECT_EQ(lastNumber, 3);
}

TEST_F(ValueChecksTest, RelatorCodeFindings) {
    EXPECT_EQ(Relator(u""), Lines{});
    EXPECT_EQ(Relator(u"070"), Lines{});
    EXPECT_EQ(Relator(u"07a"),
              (Lines{"В подполе 'код вида ответственности' в одной из позиций обнаружена не цифра",
                     "В подполе $4 код ответственности '07a' не соответствует RUSMARC"}));
    // As with languages, the length line stands alone; the lookup is reached only with three
    // characters, whether or not they are all digits.
    EXPECT_EQ(Relator(u"70"),
              Lines{"Длина подполя с кодом вида ответственности должна быть равна 3 байтам"});
    EXPECT_EQ(Relator(u"999"),
              Lines{"В подполе $4 код ответственности '999' не соответствует RUSMARC"});
}

}  // namespace
}  // namespace vorlane
