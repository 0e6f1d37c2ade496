// Field 100, general processing data: the 36 positions of $a.
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"
#include "checks/subfield_walk.h"
#include "checks/value_checks.h"
#include "record/parsed_record.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {

using namespace std::string_view_literals;
namespace {

constexpr int kLength100 = 36;

// Stands apart from the rule tables: CheckField100Value applies it alone, then checks the dates of
// 9-16 that depend on this code, then goes on to position 17.
constexpr PositionRule kPublicationDateType{
    .pos = 8,
    .literal = u"abcdefghijklu",
    .tail = u"' - недопустимо. Допустимы следующие значения: 'abcdefghijk'",
    .head = u"Значение кода 'тип даты публикации' - '",
};

// Positions 17 to 25 around the language of cataloguing (22-24), which has a check of its own.
constexpr CodedRule kTargetAudienceRules[] = {
    FillDependency{
        .head = {.pos = 17,
                 .literal = u"abcdekmu",
                 .tail = u"' в поз. 17 недопустимо. Допустимы следующие значения: 'abcdekmu|'"},
        .dependents = {.first = 18,
                       .last = 19,
                       .literal = u"abcdekmu |",
                       .own = u"abcdekmu- |",
                       .tail = u"' в поз. 18-19 недопустимо. Допустимы следующие значения: "
                               u"'abcdekmu| '"},
        .fillRequired =
            u"В поз. 18 и 19 должен стоять символ '|', так как этот симовол стоит в поз.17",
        .fillForbidden =
            u"В поз.18 и 19 не должен стоять символ '|', так как этот символ не стоит в поз.17",
    },
    PositionRule{.pos = 20,
                 .literal = u"abcdefghuyz|",
                 .tail = u"' в поз. 20 недопустимо. Допустимы следующие значения: 'abcdefghuyz'"},
    PositionRule{.pos = 21,
                 .literal = u"01|",
                 .tail = u"' в поз. 21 недопустимо. Допустимы следующие значения: '01'",
                 .cyrillic = false},
};

// Applied after the language check of 22-24, so the findings keep the order of the positions. The
// pairs string is a run of two-character codes without separators: it starts with 01, 02, 03 and
// ends with 89, 99.
constexpr CodedRule kTransliterationRules[] = {
    PositionRule{.pos = 25,
                 .literal = u"abcy |",
                 .tail = u"' в поз. 25 недопустимо. Допустимы следующие значения: 'abcy |'"},
    PairRule{.pos = 26,
             .pairs = u"010203040506070809101150798999",
             .tail = u"' - недопустимо. Допустимы следующие значения: "
                     u"'01 02 03 04 05 06 07 08 09 10 11 50 79 89 99'",
             .cyrillic = false,
             .head = u"Значение набора символов в поз. 26-27 -'"},
};

// The additional character sets (28-33) hang on the basic one: beside Unicode (50) there
// is nothing to add.
constexpr TextView kSetsAfterUnicodePairs = u"  ";
// Differs from kSetsAfterUnicodePairs by the pair '--'; hyphens likewise pass in the dates when
// g_ownHoldingsRecord is 1.
constexpr TextView kSetsAfterUnicodeOwn = u"--  ";
constexpr TextView kSetsAfterUnicodeTail =
    u"' -  недопустимо (если в поз. 26-27 стоит код 50 - Unicod). Допустимы следующие "
    u"значения: '  '";
// The codes of 26-27 with a pair of blanks added at the end, for a set that is not given. A code
// added there belongs here, in kSetsOwn and in the messages as well.
constexpr TextView kSetsPairs = u"010203040506070809101150798999  ";
constexpr TextView kSetsOwn = u"010203040506070809101150798999--  ";
constexpr TextView kSetsTail =
    u"' - недопустимо. Допустимы следующие значения: "
    u"'01 02 03 04 05 06 07 08 09 10 11 50 79 89 99  '";

// The three rules differ only in position and heading, and cover the same pairs of positions as
// kAdditionalSets. CheckField100Value applies one of the two tables, never both.
constexpr CodedRule kAdditionalSetsAfterUnicode[] = {
    PairRule{.pos = 28,
             .pairs = kSetsAfterUnicodePairs,
             .own = kSetsAfterUnicodeOwn,
             .tail = kSetsAfterUnicodeTail,
             .cyrillic = false,
             .head = u"Значение набора символов в поз. 28-29 -'"},
    PairRule{.pos = 30,
             .pairs = kSetsAfterUnicodePairs,
             .own = kSetsAfterUnicodeOwn,
             .tail = kSetsAfterUnicodeTail,
             .cyrillic = false,
             .head = u"Значение набора символов в поз. 30-31 -'"},
    PairRule{.pos = 32,
             .pairs = kSetsAfterUnicodePairs,
             .own = kSetsAfterUnicodeOwn,
             .tail = kSetsAfterUnicodeTail,
             .cyrillic = false,
             .head = u"Значение набора символов в поз. 32-33 -'"},
};

constexpr CodedRule kAdditionalSets[] = {
    PairRule{.pos = 28,
             .pairs = kSetsPairs,
             .own = kSetsOwn,
             .tail = kSetsTail,
             .cyrillic = false,
             .head = u"Значение набора символов в поз. 28-29 -'"},
    PairRule{.pos = 30,
             .pairs = kSetsPairs,
             .own = kSetsOwn,
             .tail = kSetsTail,
             .cyrillic = false,
             .head = u"Значение набора символов в поз. 30-31 -'"},
    PairRule{.pos = 32,
             .pairs = kSetsPairs,
             .own = kSetsOwn,
             .tail = kSetsTail,
             .cyrillic = false,
             .head = u"Значение набора символов в поз. 32-33 -'"},
};

// Read in twos: ba, ca, da and so on to zz, then '||' for a pair left as fill characters.
constexpr CodedRule kTitleScriptRules[] = {
    PairRule{.pos = 34,
             .pairs = u"bacadadbdceafagahaiajakalamazz||",
             .tail = u"' - недопустимо. Допустимы следующие значения: "
                     u"'ba ca da db dc ea fa ga ha ia ja ka la ma zz'",
             .head = u"Значение набора символов в поз. 34-35 -'"},
};

// The $c of the first 801 whose second indicator is 1 (the agency that made the record),
// empty when the fields run out before one is found.
TextView ComparisonDate(TextView record) {
    // The record under check is in scope with its subfield markers: read from its parse.
    if (const ParsedRecord* parsed = ScopedParseOf(record); parsed != nullptr) {
        // The parse and the text walk below follow the same rule of choice, so a change to one
        // belongs in the other. The first 801 that qualifies ends the search whatever its $c
        // holds; a later one is not tried.
        for (int n = 1;; ++n) {
            const FieldView field = FieldOfNumber(*parsed, 801, n);
            if (field.empty()) {
                return {};
            }
            if (field.size() >= 2 && field.text()[1] == u'1') {
                return field.Subfield(u'c');
            }
        }
    }
    for (int n = 1;; ++n) {
        const TextView field = FieldOf(u"801"sv, record, n);
        if (field.empty()) {
            return {};
        }
        if (field.size() >= 2 && field[1] == u'1') {
            return SubfieldOf(u"c"sv, field);
        }
    }
}

// Only 0 to 9 count, which is what lets FourDigits subtract u'0' from each character.
bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// kClean means digits alone, kAccepted a non-digit that the date's classifier allows, kFaulty one
// that it does not. Only kFaulty is reported as a non-digit, but the comparison of years needs
// kClean on both dates.
enum class DateState { kClean, kAccepted, kFaulty };

// The state of a date of publication: the class of its last character that is not a digit.
template <typename Classify>
DateState StateOfDate(TextView date, int firstPos, Classify classify) {
    DateState state = DateState::kClean;
    for (size_t i = 0; i < date.size(); ++i) {
        if (!IsDecimalDigit(date[i])) {
            // classify gets the position within $a, not within the date: the third character of
            // the second date is 13 + 2 = 15.
            state = classify(date[i], firstPos + static_cast<int>(i)) ? DateState::kAccepted
                                                                      : DateState::kFaulty;
        }
    }
    return state;
}

// Four decimal digits as a number.
int FourDigits(TextView digits) {
    // Needs four characters that are decimal digits: 1987 gives (1 * 10 + 9) * 100 + 8 * 10 + 7 =
    // 1987.
    return ((digits[0] - u'0') * 10 + (digits[1] - u'0')) * 100 + (digits[2] - u'0') * 10 +
           (digits[3] - u'0');
}

bool TypeIsOneOf(char16_t type, TextView types) {
    return types.find(type) != TextView::npos;
}

// The dates of publication (9-12, 13-16) against the type of date (8).
void CheckPublicationDates(TextView a, CheckReportBuilder& report) {
    const bool own = g_ownHoldingsRecord == 1;
    // The caller has made sure of 36 positions, so the index and both substr calls stay in range.
    const char16_t type = a[8];
    const TextView date1 = a.substr(9, 4);
    const TextView date2 = a.substr(13, 4);

    // Position plays no part for the first date. A blank passes for types a, b, c, e, g and u;
    // under d, f or j it is refused.
    const DateState state1 = StateOfDate(date1, 9, [&](char16_t c, int) {
        if (own && c == u'-') {
            return true;
        }
        return c == kBlank && TypeIsOneOf(type, u"abcegu"sv);
    });
    const DateState state2 = StateOfDate(date2, 13, [&](char16_t c, int pos) {
        // A date of type j ends with the day, which may be left open.
        if (c == kBlank && (pos == 15 || pos == 16) && type == u'j') {
            return true;
        }
        if (own && c == u'-') {
            return true;
        }
        if (c == kBlank && TypeIsOneOf(type, u"bcdegu"sv)) {
            return true;
        }
        // '#' passes in the second date whatever the type, but it keeps the date from being
        // kClean, so no years are compared.
        return c == u'#';
    });
    if (state1 == DateState::kFaulty) {
        report.Add(u"В поле 1-ой даты в одной из позиций обнаружена не цифра"sv);
    }
    if (state2 == DateState::kFaulty) {
        report.Add(u"В поле 2-ой даты в одной из позиций обнаружена не цифра"sv);
    }

    // The years are compared only when both dates are clean: four digits each, which
    // read as ReadDecimal would read them.
    const bool bothClean = state1 == DateState::kClean && state2 == DateState::kClean;
    // The zeros never reach a comparison, since each one tests bothClean first.
    const int year1 = bothClean ? FourDigits(date1) : 0;
    const int year2 = bothClean ? FourDigits(date2) : 0;
    const bool date2Blank = date2 == u"    "sv || (own && date2 == u"----"sv);
    switch (type) {
        case u'a':
            if (date2 != u"9999"sv) {
                report.Add(u"При коде 'a' 2-я дата должна быть числом 9999"sv);
            }
            break;
        case u'b':
            if (bothClean && year1 > year2) {
                report.Add(u"При коде 'b' 2-я дата должна быть больше 1-ой"sv);
            }
            break;
        case u'c':
            if (!date2Blank) {
                report.Add(u"При коде 'c' позиции для 2-ой даты должны быть заполнены пробелами"sv);
            }
            break;
        case u'd':
            if (!date2Blank) {
                report.Add(u"При коде 'd' позиции для 2-ой даты должны быть заполнены пробелами"sv);
            }
            break;
        case u'e':
            if (bothClean && year1 < year2) {
                report.Add(u"При коде 'e' 1-я дата должна быть больше или равна 2-ой"sv);
            }
            break;
        case u'f':
            // Equal years are reported here and for g: 1990 with 1990 is a finding, 1990 with 1991
            // is not.
            if (bothClean && year1 >= year2) {
                report.Add(u"При коде 'f' 1-я дата должна быть меньше 2-ой"sv);
            }
            break;
        case u'g':
            if (bothClean && year1 >= year2) {
                report.Add(u"При коде 'g' 1-я дата должна быть меньше 2-ой"sv);
            }
            break;
        case u'j': {
            // Date 2 of type j is a month and a day.
            const int month = ReadDecimal(a.substr(13, 2));
            const int day = ReadDecimal(a.substr(15, 2));
            // The month is also tested when the day is left blank: '13  ' gives kAccepted and
            // month 13, which is reported. After kFaulty the non-digit has its own line already.
            if (state2 != DateState::kFaulty && (month < 1 || month > 12)) {
                report.Add(u"При коде 'j' в поле даты некорректно указан месяц"sv);
            }
            // The day needs kClean, since blanks in 15-16 are allowed and hold no number to test:
            // '04  ' passes, '0432' is reported.
            if (state2 == DateState::kClean && (day < 1 || day > 31)) {
                report.Add(u"При коде 'j' в поле даты некорректно указан день"sv);
            }
            break;
        }
        case u'u': {
            const bool blanks = date1 == u"    "sv && date2 == u"    "sv;
            const bool dashes = own && date1 == u"----"sv && date2 == u"----"sv;
            // Both dates must be filled alike: blanks in one and hyphens in the other are reported
            // even for own holdings.
            if (!blanks && !dashes) {
                report.Add(
                    u"При коде 'u' позиции для 1-ой и 2-ой даты должны быть заполнены пробелами"sv);
            }
            break;
        }
        default:
            break;
    }
}

// The check of field 100 on its first $a.
void CheckField100Value(TextView record, TextView a, int errNo, int& errNoOut, Text& out) {
    const TextView comparisonDate = ComparisonDate(record);
    CheckReportBuilder report(errNo);
    // A missing or empty $a is no finding here: Finish hands errNo back and leaves out empty.
    if (a.empty()) {
        report.Finish(errNoOut, out);
        return;
    }
    // The indexes and substr calls below rely on this test; the highest position they read is 35.
    if (static_cast<int>(a.size()) != kLength100) {
        // Without its 36 positions nothing of $a can be told apart.
        AddLengthMessage(report, u'a', kLength100);
        report.Finish(errNoOut, out);
        return;
    }
    const TextView value(a);

    int last = 0;
    // One buffer serves the date check and the language check; Join copies its lines into the
    // report before the second call reuses it.
    LentReportText lines;
    // The check numbers on from the report's own number. If the report stands at 3 and the check
    // hands back one line numbered 4, Join takes over 4 and the next Add writes 5.
    CheckDate(value.substr(0, 8), report.Number(), 8, last, *lines, 1950, CurrentUtcYear());
    report.Join(*lines, last);
    // Without a qualifying 801 there is nothing to compare with, and no line is written.
    if (!comparisonDate.empty() && comparisonDate != value.substr(0, 8)) {
        report.Add(
            u"Дата ввода записи в файл (символы 0-7 в $a) не совпадает с датой составления в 801 "
            u"поле ($c при знач. 2-го индикатора, равном 1)"sv);
    }

    ApplyPositionRule(kPublicationDateType, PositionValue(value, 8), report);
    CheckPublicationDates(value, report);
    ApplyRules(kTargetAudienceRules, value, report);

    CheckLanguageCode(value.substr(22, 3), TextView(), report.Number(), last, *lines);
    report.Join(*lines, last);

    ApplyRules(kTransliterationRules, value, report);
    // Only the code 50 in 26-27 selects the blank-only table: 50 followed by 01 in 28-29 is a
    // finding, 01 followed by 02 is not. Any other value, even a refused one, is followed by the
    // full list.
    ApplyRules(value.substr(26, 2) == u"50"sv
                   ? std::span<const CodedRule>(kAdditionalSetsAfterUnicode)
                   : std::span<const CodedRule>(kAdditionalSets),
               value, report);
    ApplyRules(kTitleScriptRules, value, report);
    report.Finish(errNoOut, out);
}

}  // namespace

void CheckField100(TextView record, TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckField100Value(record, SubfieldOf(u"a"sv, fieldData), errNo, errNoOut, out);
}

// Differs from CheckField100 only in how $a is found; the checks on its value are shared.
void CheckParsedField100(TextView record, const FieldView& field, int errNo, int& errNoOut,
                         Text& out) {
    CheckField100Value(record, field.Subfield(u'a'), errNo, errNoOut, out);
}

}  // namespace vorlane
