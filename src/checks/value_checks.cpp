#include "checks/value_checks.h"

#include <string>

#include "checks/check_report.h"
#include "checks/code_table_lookup.h"
#include "record/record_text.h"
#include "record/text_lines.h"
#include "sys/simd.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Only the Latin letters count as letters of a code: RUSMARC codes are written in them,
// and a Cyrillic look-alike is to be reported as not a letter.
bool IsLowerLatin(char16_t c) {
    return c >= u'a' && c <= u'z';
}

bool IsUpperLatin(char16_t c) {
    return c >= u'A' && c <= u'Z';
}

bool IsLatinLetter(char16_t c) {
    return IsLowerLatin(c) || IsUpperLatin(c);
}

// The number at 0-based position pos, count characters long, read as a C decimal
// conversion reads it (ReadDecimal); a stretch that runs past the end reads 0. The date
// and time checks ask for it only once every character has passed as a digit or a blank,
// and of those ReadDecimal reads the digits that follow the leading blanks.
int NumberAt(TextView value, int pos, int count) {
    if (pos < 0 || count < 0 || static_cast<size_t>(pos) + count > value.size()) {
        return 0;
    }
    const TextView piece = value.substr(static_cast<size_t>(pos), static_cast<size_t>(count));
    size_t i = 0;
    while (i < piece.size() && piece[i] == kBlank) {
        ++i;
    }
    int number = 0;
    for (; i < piece.size() && IsDecimalDigit(piece[i]); ++i) {
        number = number * 10 + (piece[i] - u'0');
    }
    return number;
}

bool OutsideRange(int number, int low, int high) {
    return number < low || number > high;
}

Text Decimal(int n) {
    return FromAscii(std::to_string(n));
}

// Whether every character is one of the digits 0-9.
bool AllDecimalDigits(TextView value) {
    return sys::simd::AllInRange(value, u'0', u'9');
}

// The date as nearly every record holds it: as long as expected, all digits, and each
// number the checks below read in its range, so that they would find nothing. Only an
// even expected length of at least 4 is taken here, where every number read lies whole
// inside the date.
bool IsSoundDate(TextView value, int expectedLength, int lowestYear, int highestYear) {
    if (expectedLength < 4 || expectedLength % 2 != 0 ||
        static_cast<int>(value.size()) != expectedLength) {
        return false;
    }
    if (!AllDecimalDigits(value)) {
        return false;
    }
    const auto two = [&value](size_t at) {
        return (value[at] - u'0') * 10 + (value[at + 1] - u'0');
    };
    const int year = two(0) * 100 + two(2);
    return !OutsideRange(year, lowestYear, highestYear) &&
           (expectedLength <= 4 || !OutsideRange(two(4), 1, 12)) &&
           (expectedLength <= 6 || !OutsideRange(two(6), 1, 31)) &&
           (expectedLength <= 8 || !OutsideRange(two(8), 0, 24)) &&
           (expectedLength <= 10 || !OutsideRange(two(10), 0, 60)) &&
           (expectedLength <= 12 || !OutsideRange(two(12), 0, 60));
}

// Whether every character of a code passes the test: the codes records hold are nearly
// always of the letters or digits they should be, and listed, and then have no finding.
template <typename Test>
bool AllOf(TextView code, Test test) {
    for (const char16_t c : code) {
        if (!test(c)) {
            return false;
        }
    }
    return true;
}

void NoFinding(int errNo, int& errNoOut, Text& out) {
    errNoOut = errNo;
    out.clear();
}

// The findings on a date that is not sound, apart from CheckDate so that a sound date,
// nearly every one, costs no more than its test.
[[gnu::noinline]] void CheckUnsoundDate(TextView value, int errNo, int expectedLength,
                                        int& errNoOut, Text& out, int lowestYear, int highestYear) {
    CheckReportBuilder report(errNo);
    bool faulty = false;
    if (static_cast<int>(value.size()) != expectedLength) {
        report.Add(u"Дата должна занимать "sv, Decimal(expectedLength), u" байтов"sv);
        faulty = true;
    }
    bool nonDigit = false;
    bool blankPosition = false;
    for (size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (IsDecimalDigit(c)) {
            continue;
        }
        if (i >= 4 && i <= 11) {
            if (c != kBlank) {
                blankPosition = true;
            }
        } else {
            nonDigit = true;
        }
    }
    if (nonDigit) {
        report.Add(u"В дате в одной из позиций обнаружена не цифра"sv);
        faulty = true;
    }
    if (blankPosition) {
        report.Add(u"В позициях 4-7 могут стоять только цифры или пробелы"sv);
        faulty = true;
    }
    if (!faulty) {
        if (OutsideRange(NumberAt(value, 0, 4), lowestYear, highestYear)) {
            report.Add(u"В дате некорректно указан год"sv);
        }
        if (expectedLength > 4 && OutsideRange(NumberAt(value, 4, 2), 1, 12)) {
            report.Add(u"В дате некорректно указан месяц"sv);
        }
        if (expectedLength > 6 && OutsideRange(NumberAt(value, 6, 2), 1, 31)) {
            report.Add(u"В дате некорректно указан день"sv);
        }
        if (expectedLength > 8 && OutsideRange(NumberAt(value, 8, 2), 0, 24)) {
            report.Add(u"В дате некорректно указан час"sv);
        }
        if (expectedLength > 10 && OutsideRange(NumberAt(value, 10, 2), 0, 60)) {
            report.Add(u"В дате некорректно указаны минуты"sv);
        }
        if (expectedLength > 12 && OutsideRange(NumberAt(value, 12, 2), 0, 60)) {
            report.Add(u"В дате некорректно указаны секунды"sv);
        }
    }
    report.Finish(errNoOut, out);
}

}  // namespace

void CheckDate(TextView value, int errNo, int expectedLength, int& errNoOut, Text& out,
               int lowestYear, int highestYear) {
    if (IsSoundDate(value, expectedLength, lowestYear, highestYear)) {
        NoFinding(errNo, errNoOut, out);
        return;
    }
    CheckUnsoundDate(value, errNo, expectedLength, errNoOut, out, lowestYear, highestYear);
}

void CheckTime(TextView value, int errNo, int expectedLength, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    bool faulty = false;
    if (static_cast<int>(value.size()) != expectedLength) {
        report.Add(u"'Время' в подполе должно занимать "sv, Decimal(expectedLength), u" байтов"sv);
        faulty = true;
    }
    bool nonDigit = false;
    bool blankPosition = false;
    for (int i = 0; i < expectedLength; ++i) {
        // A position past the end holds no digit, and no blank either.
        const char16_t c = i < static_cast<int>(value.size()) ? value[i] : char16_t{0};
        if (IsDecimalDigit(c)) {
            continue;
        }
        if (i >= 2 && i <= 5) {
            if (c != kBlank) {
                blankPosition = true;
            }
        } else {
            nonDigit = true;
        }
    }
    if (nonDigit) {
        report.Add(u"В подполе со 'временем' в одной из позиций обнаружена не цифра"sv);
        faulty = true;
    }
    if (blankPosition) {
        report.Add(u"В позициях 2-5 могут стоять только цифры или пробелы"sv);
        faulty = true;
    }
    if (!faulty) {
        if (OutsideRange(NumberAt(value, 0, 2), 0, 24)) {
            report.Add(u"В позициях 'время' некорректно указан час"sv);
        }
        if (expectedLength > 2 && OutsideRange(NumberAt(value, 2, 2), 0, 60)) {
            report.Add(u"В позициях 'время' некорректно указаны минуты"sv);
        }
        if (expectedLength > 4 && OutsideRange(NumberAt(value, 4, 2), 0, 60)) {
            report.Add(u"В позициях 'время' некорректно указаны секунды"sv);
        }
    }
    report.Finish(errNoOut, out);
}

void CheckLanguageCode(TextView code, TextView subfield, int errNo, int& errNoOut, Text& out) {
    if (code.size() == 3 && AllOf(code, IsLowerLatin) && IsLanguageCodeInTable(code)) {
        NoFinding(errNo, errNoOut, out);
        return;
    }
    CheckReportBuilder report(errNo);
    if (code.empty()) {
        report.Finish(errNoOut, out);
        return;
    }
    if (code.size() != 3) {
        report.Add(u"В подполе '$"sv, subfield, u"' длина кода языка должна быть равна 3 байтам"sv);
        report.Finish(errNoOut, out);
        return;
    }
    bool lettersFailed = false;
    bool lowerCaseFailed = false;
    for (char16_t c : code) {
        // The institution writes local language codes with a 9 in its own records.
        if (!IsLatinLetter(c) && !(c == u'9' && g_ownHoldingsRecord == 1)) {
            lettersFailed = true;
        }
        if (!IsLowerLatin(c) && c != u'9') {
            lowerCaseFailed = true;
        }
    }
    if (lettersFailed) {
        report.Add(u"В подполе '$"sv, subfield, u"' код языка должен состоять из букв"sv);
    } else if (lowerCaseFailed) {
        report.Add(u"В подполе '$"sv, subfield, u"' символы кода дожны быть в нижнем регистре"sv);
    }
    if (!IsLanguageCodeInTable(code)) {
        report.Add(u"В подполе $"sv, subfield, u" код языка '"sv, code,
                   u"' не соответствует RUSMARC"sv);
    }
    report.Finish(errNoOut, out);
}

void CheckCountryCode(TextView code, TextView subfield, int errNo, int& errNoOut, Text& out) {
    if (code.size() == 2 && AllOf(code, IsUpperLatin) && IsCountryCodeInTable(code)) {
        NoFinding(errNo, errNoOut, out);
        return;
    }
    CheckReportBuilder report(errNo);
    if (code.empty()) {
        report.Finish(errNoOut, out);
        return;
    }
    bool lettersFailed = false;
    bool caseFailed = false;
    if (code.size() != 2) {
        report.Add(u"В подполе '$"sv, subfield,
                   u"' длина кода страны должна быть равна 2 байтам"sv);
    } else {
        for (char16_t c : code) {
            lettersFailed = lettersFailed || !IsLatinLetter(c);
            caseFailed = caseFailed || IsLowerLatin(c);
        }
    }
    if (lettersFailed) {
        report.Add(u"В подполе '$"sv, subfield, u"' код страны должен состоять из букв"sv);
    }
    if (caseFailed) {
        report.Add(u"В подполе '$"sv, subfield, u"' символы кода дожны быть в верхнем регистре"sv);
    }
    if (!IsCountryCodeInTable(code)) {
        report.Add(u"В подполе $"sv, subfield, u" код страны '"sv, code,
                   u"' не соответствует RUSMARC"sv);
    }
    if (!lettersFailed && !caseFailed && ContainsCyrillic(code) != 0) {
        report.Add(u"В подполе '$"sv, subfield, u"' использован символ кириллицы"sv);
    }
    report.Finish(errNoOut, out);
}

void CheckRelatorCode(TextView code, int errNo, int& errNoOut, Text& out) {
    if (code.size() == 3 && AllOf(code, IsDecimalDigit) && IsRelatorCodeInTable(code)) {
        NoFinding(errNo, errNoOut, out);
        return;
    }
    CheckReportBuilder report(errNo);
    if (code.empty()) {
        report.Finish(errNoOut, out);
        return;
    }
    if (code.size() != 3) {
        report.Add(u"Длина подполя с кодом вида ответственности должна быть равна 3 байтам"sv);
        report.Finish(errNoOut, out);
        return;
    }
    for (char16_t c : code) {
        if (!IsDecimalDigit(c)) {
            report.Add(
                u"В подполе 'код вида ответственности' в одной из позиций обнаружена не цифра"sv);
            break;
        }
    }
    if (!IsRelatorCodeInTable(code)) {
        report.Add(u"В подполе $"sv, u"4"sv, u" код ответственности '"sv, code,
                   u"' не соответствует RUSMARC"sv);
    }
    report.Finish(errNoOut, out);
}

}  // namespace vorlane
