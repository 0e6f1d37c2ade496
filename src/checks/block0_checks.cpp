/*
 * Turns the text of a field into numbered error lines. CheckField005 works in two stages: the form
 * first (length, digits, full stop), then the ranges of the date parts, which are read only when
 * the form is right. The five standard-number checks differ in their admitted characters and
 * message and share CheckStandardNumber for the rest. Each check raises a local counter just
 * before it writes a line and swaps the finished report into out as its last use of the text, so a
 * field without findings leaves out empty.
 */
#include "checks/block0_checks.h"

#include "record/error_line.h"
#include "record/record_text.h"

namespace vorlane {
namespace {

using namespace std::string_view_literals;

// Only the ASCII digits count. DigitsValue depends on this, since it subtracts u'0' from the
// character.
bool IsDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// The value of count digits of text from 0-based position start (the caller has made
// sure they are all digits).
int DigitsValue(TextView text, size_t start, size_t count) {
    // "2024" grows as 2, 20, 202, 2024. The callers ask for four digits at most, so the int cannot
    // overflow.
    int value = 0;
    for (size_t i = start; i < start + count; ++i) {
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

// Fourteen digits, the full stop at 0-based position 14 and one digit at 15 make 16, as in
// "20240131094500.0".
constexpr size_t kField005Length = 16;
constexpr size_t kField005FullStop = 14;

// One member of the standard-number family: the first $a may hold digits and the
// characters of admitted, nothing else.
void CheckStandardNumber(TextView fieldText, TextView admitted, TextView message, int errNo,
                         int& errNoOut, Text& out) {
    // Read in place: the report goes to out only when the walk is done.
    const TextView number = SubfieldOf(u"a"sv, fieldText);
    Text report;
    int n = errNo;
    for (char16_t ch : number) {
        // CharInSet gives 0 for a character outside the set. The loop stops at the first such
        // character, so "12a4b" yields one line and not two.
        if (!IsDigit(ch) && CharInSet(admitted, ch) == 0) {
            AppendErrorLine(report, ++n, message);
            break;
        }
    }
    out.swap(report);
    // Equal to errNo when nothing was found, otherwise errNo + 1, so the caller can go on
    // numbering from it.
    errNoOut = n;
}

}  // namespace

void CheckField005(TextView fieldText, int errNo, Text& out) {
    Text report;
    int n = errNo;
    bool faulty = false;
    if (fieldText.size() != kField005Length) {
        AppendErrorLine(report, ++n, u"Длина поля должна быть равна 16 байтам"sv);
        // Indicators written into this control field push its length over 16.
        if (fieldText.size() >= 2 && fieldText[0] == kBlank && fieldText[1] == kBlank) {
            AppendErrorLine(report, ++n, u"Поле не должно иметь индикаторов"sv);
        }
        faulty = true;
    } else {
        // The flags gather the findings of the whole loop, so several wrong characters still give
        // one line of each kind.
        bool nonDigit = false;
        bool noFullStop = false;
        for (size_t i = 0; i < fieldText.size(); ++i) {
            // The place of the full stop is kept out of the digit test; a wrong character there is
            // reported as a missing full stop only.
            if (i == kField005FullStop) {
                noFullStop = noFullStop || fieldText[i] != u'.';
            } else if (!IsDigit(fieldText[i])) {
                nonDigit = true;
            }
        }
        if (nonDigit) {
            AppendErrorLine(report, ++n, u"В поле даты в одной из позиций обнаружена не цифра"sv);
            faulty = true;
        }
        if (noFullStop) {
            AppendErrorLine(report, ++n,
                            u"В поле даты в предпоследней позиции должен стоять символ '.'"sv);
            faulty = true;
        }
    }
    // From here on the text has 16 characters with digits in the places read below, which
    // DigitsValue does not check itself.
    if (!faulty) {
        const int year = DigitsValue(fieldText, 0, 4);
        const int month = DigitsValue(fieldText, 4, 2);
        const int day = DigitsValue(fieldText, 6, 2);
        const int hour = DigitsValue(fieldText, 8, 2);
        const int minutes = DigitsValue(fieldText, 10, 2);
        const int seconds = DigitsValue(fieldText, 12, 2);
        // Position 14 holds the full stop, so the tenths are at 15.
        const int tenths = DigitsValue(fieldText, 15, 1);
        // The year has no upper bound: only dates before machine cataloguing are wrong.
        if (year < 1960) {
            AppendErrorLine(report, ++n, u"В поле даты некорректно указан год"sv);
        }
        if (month < 1 || month > 12) {
            AppendErrorLine(report, ++n, u"В поле даты некорректно указан месяц"sv);
        }
        if (day < 1 || day > 31) {
            AppendErrorLine(report, ++n, u"В поле даты некорректно указан день"sv);
        }
        if (hour < 0 || hour > 24) {
            AppendErrorLine(report, ++n, u"В поле даты некорректно указан час"sv);
        }
        if (minutes < 0 || minutes > 60) {
            AppendErrorLine(report, ++n, u"В поле даты некорректно указаны минуты"sv);
        }
        if (seconds < 0 || seconds > 60) {
            AppendErrorLine(report, ++n, u"В поле даты некорректно указаны секунды"sv);
        }
        if (tenths < 0 || tenths > 9) {
            AppendErrorLine(report, ++n, u"В поле даты некорректно указаны доли секунды"sv);
        }
    }
    out.swap(report);
}

void CheckIsbn(TextView fieldText, int errNo, int& errNoOut, Text& out) {
    // X is admitted because the check digit of a ten-digit ISBN can stand for 10. A lower-case x
    // is reported.
    CheckStandardNumber(fieldText, u"-X"sv,
                        u"Неправильно заполнен ISBN! Возможны только цифры в группах или знак "
                        u"дефис между группами"sv,
                        errNo, errNoOut, out);
}

void CheckIssn(TextView fieldText, int errNo, int& errNoOut, Text& out) {
    // From here down the hyphen is the only character admitted besides digits, so a letter in the
    // number gives the line.
    CheckStandardNumber(fieldText, u"-"sv,
                        u"Неправильно заполнен ISSN! Возможны только цифры в группах или знак "
                        u"дефис между группами"sv,
                        errNo, errNoOut, out);
}

void CheckIsmn(TextView fieldText, int errNo, int& errNoOut, Text& out) {
    CheckStandardNumber(fieldText, u"-"sv,
                        u"Неправильно заполнен ISMN! Возможны только цифры в группах или знак "
                        u"дефис между группами"sv,
                        errNo, errNoOut, out);
}

void CheckIsrn(TextView fieldText, int errNo, int& errNoOut, Text& out) {
    CheckStandardNumber(fieldText, u"-"sv,
                        u"Неправильно заполнен ISRN! Возможны только цифры в группах или знак "
                        u"дефис между группами"sv,
                        errNo, errNoOut, out);
}

void CheckIsrc(TextView fieldText, int errNo, int& errNoOut, Text& out) {
    CheckStandardNumber(fieldText, u"-"sv,
                        u"Неправильно заполнен ISRC! Возможны только цифры в группах или знак "
                        u"дефис между группами"sv,
                        errNo, errNoOut, out);
}

}  // namespace vorlane
