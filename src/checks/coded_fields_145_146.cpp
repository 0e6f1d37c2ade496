// Fields 145 and 146, the medium of performance: only the lengths of their subfields are
// examined, subfield by subfield.
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
namespace {

constexpr LengthClass kLengths145[] = {
    {.codes = u"bcd", .minLength = 8, .maxLength = 8, .ending = u" должна быть равна 8 байтам"},
    {.codes = u"a", .minLength = 1, .maxLength = 1, .ending = u" должна быть равна 1 байту"},
    {.codes = u"ef", .minLength = 4, .maxLength = 4, .ending = u" должна быть равна 4 байтам"},
};

// The long codes of 146 take one character more than those of 145.
constexpr LengthClass kLengths146[] = {
    {.codes = u"bcdef", .minLength = 9, .maxLength = 9, .ending = u" должна быть равна 9 байтам"},
    {.codes = u"a", .minLength = 1, .maxLength = 1, .ending = u" должна быть равна 1 байту"},
    {.codes = u"hi", .minLength = 4, .maxLength = 4, .ending = u" должна быть равна 4 байтам"},
};

}  // namespace

void CheckField145(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckLengthClasses(kLengths145, fieldData, report);
    report.Finish(errNoOut, out);
}

void CheckField146(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckLengthClasses(kLengths146, fieldData, report);
    report.Finish(errNoOut, out);
}

}  // namespace vorlane
