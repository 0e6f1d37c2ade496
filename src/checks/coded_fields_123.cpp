// Field 123, coded mathematical data of cartographic materials: the scale type and the
// coordinates, each subfield a fixed-width angle. Every subfield is examined, and the
// subfields whose parts are wrong are listed once per kind of defect.
#include <span>

#include "checks/coded_fields.h"
#include "checks/coded_rules.h"
#include "record/subfields.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

// Coordinates (d, e, f, g: hemisphere letter; i, j: sign) take 8 characters, the right
// ascension (k, m: hours, minutes, seconds) 6.
constexpr LengthClass kLengths123[] = {
    {.codes = u"defgij", .minLength = 8, .maxLength = 8, .ending = u" должна быть равна 8 байтам"},
    {.codes = u"km", .minLength = 6, .maxLength = 6, .ending = u" должна быть равна 6 байтам"},
};

// A fixed stretch of digits and the largest number it may hold.
struct NumericPart {
    int first;
    int count;
    int max;
    TextView head;
    TextView tail;
};

constexpr NumericPart kAngleParts[] = {
    {1, 3, 360, u"Значение в градусах в поз.1-3 в подполях '"sv,
     u"' недопустимо. Допустимы следующие значения: число от 0 до 360"},
    {4, 2, 60, u"Значение в минутах в поз.4-5 в подполях '"sv,
     u"' недопустимо. Допустимы следующие значения: число от 0 до 60"},
    {6, 2, 60, u"Значение в секундах в поз.6-7 в подполях '"sv,
     u"' недопустимо. Допустимы следующие значения: число от 0 до 60"},
};

constexpr NumericPart kTimeParts[] = {
    {0, 2, 24, u"Значение в часах в поз.0-1 в подполях '"sv,
     u"' недопустимо. Допустимы следующие значения: число от 0 до 24"},
    {2, 2, 60, u"Значение в минутах в поз.2-3 в подполях '"sv,
     u"' недопустимо. Допустимы следующие значения: число от 0 до 60"},
    {4, 2, 60, u"Значение в секундах в поз.4-5 в подполях '"sv,
     u"' недопустимо. Допустимы следующие значения: число от 0 до 60"},
};

// Only '0' to '9' count as digits of a coordinate. A part that the value does not reach
// is left to the length message.
bool IsPartAdmitted(TextView value, const NumericPart& part) {
    const TextView digits = StretchValue(value, part.first, part.count);
    if (digits.empty()) {
        return true;
    }
    int number = 0;
    int stoppedAtNonDigit = 0;
    ParseLeadingDigits(digits, number, stoppedAtNonDigit);
    return stoppedAtNonDigit == 0 && number <= part.max;
}

void CollectRefusedParts(std::span<const NumericPart> parts, TextView code, TextView value,
                         std::span<Text> lists) {
    for (size_t k = 0; k < parts.size(); ++k) {
        if (!IsPartAdmitted(value, parts[k])) {
            AppendQuoted(lists[k], code);
        }
    }
}

void ReportRefusedParts(std::span<const NumericPart> parts, std::span<const Text> lists,
                        CheckReportBuilder& report) {
    for (size_t k = 0; k < parts.size(); ++k) {
        if (!lists[k].empty()) {
            report.Add(parts[k].head, lists[k], parts[k].tail);
        }
    }
}

void CheckImmediateCodes(TextView code, TextView value, CheckReportBuilder& report) {
    const Text codeText(code);
    if (code == u"a"sv) {
        // The type of scale, taken whole.
        if (!IsAdmitted(u"abz"sv, value)) {
            report.Add(
                kCodeHead, value, u"' в подполе '"sv, codeText,
                ChooseTail(u"' недопустимо. Допустимы следующие значения: 'abz'"sv, true, value));
        }
    } else if (code.size() == 1 && FindSubstring(u"defg"sv, code) >= 0) {
        const TextView hemisphere = PositionValue(value, 0);
        if (!IsAdmitted(u"wens"sv, hemisphere)) {
            // The note on Cyrillic letters looks at the whole coordinate.
            report.Add(
                kCodeHead, hemisphere, u"' в поз.0 подполя '"sv, codeText,
                ChooseTail(u"' недопустимо. Допустимы следующие значения: 'wens'"sv, true, value));
        }
    } else if (code == u"i"sv || code == u"j"sv) {
        const TextView sign = PositionValue(value, 0);
        if (!IsAdmitted(u"+-"sv, sign)) {
            report.Add(kCodeHead, sign, u"' в поз.0 подполя '"sv, codeText,
                       u"' недопустимо. Допустимы следующие значения: '+-'"sv);
        }
    }
}

}  // namespace

void CheckField123(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckLengthClasses(kLengths123, fieldData, report);

    Text angleLists[std::size(kAngleParts)];
    Text timeLists[std::size(kTimeParts)];
    ForEachSubfieldStep(fieldData, [&](TextView code, TextView value) {
        CheckImmediateCodes(code, value, report);
        if (code.size() != 1) {
            return;
        }
        if (FindSubstring(u"defgij"sv, code) >= 0) {
            CollectRefusedParts(kAngleParts, code, value, angleLists);
        } else if (code == u"k"sv || code == u"m"sv) {
            CollectRefusedParts(kTimeParts, code, value, timeLists);
        }
    });
    ReportRefusedParts(kAngleParts, angleLists, report);
    ReportRefusedParts(kTimeParts, timeLists, report);
    report.Finish(errNoOut, out);
}

}  // namespace vorlane
