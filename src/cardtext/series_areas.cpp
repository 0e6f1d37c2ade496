#include "cardtext/series_areas.h"

#include "cardtext/area_building.h"
#include "cardtext/card_text.h"
#include "cardtext/punctuation.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

// Calls visit(code, value, printed) for every subfield of a field text in field order;
// printed is false for an empty value or a code in skipCodes. Some separators depend on
// subfields that were met but not printed.
template <typename Visit>
void ForEachSubfield(TextView fieldText, TextView skipCodes, Visit visit) {
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        visit(code, value, !value.empty() && !IsSkippedCode(skipCodes, code));
    }
}

// One 540 or 541: the first $a, then $e, $h and $i.
Text TitleStatement(TextView field, TextView skipCodes) {
    Text statement;
    if (!IsSkippedCode(skipCodes, u"a")) {
        GetSubfield(u"a", field, statement);
    }
    bool partNumberMet = false;
    ForEachSubfield(field, skipCodes, [&](char16_t code, TextView value, bool printed) {
        const char16_t* separator = nullptr;
        switch (code) {
            case u'e':
                separator = u" : ";
                break;
            case u'h':
                separator = u". ";
                partNumberMet = true;  // a left-out $h still makes $i a part name
                break;
            case u'i':
                separator = partNumberMet ? u", " : u". ";
                break;
            default:
                return;
        }
        if (printed) {
            AppendSeparator(statement, separator);
            statement += value;
        }
    });
    return statement;
}

void FormatTitleStatements(TextView tag, TextView record, TextView skipCodes, Text& out,
                           int& result) {
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text area;
    ForEachAreaOccurrence(tag, record, [&](TextView field, int) {
        const Text statement = TitleStatement(field, skipCodes);
        if (statement.empty()) {
            return;
        }
        // Each statement reads as a sentence of its own, so that two titles never run into
        // each other.
        AppendAreaEnd(area);
        area += statement;
    });
    AppendAreaEnd(area);
    out.swap(area);
    result = kAreaProduced;
}

}  // namespace

int AppendSeriesArea(TextView record, TextView skipCodes, Text& area) {
    const Text tag = u"225";
    if (GetFieldLength(tag, record, 1) < 0) {
        return kAreaAbsent;
    }
    ForEachAreaOccurrence(tag, record, [&](TextView field, int n) {
        // The parentheses stand for every 225, also one that gives no text.
        area += n == 1 ? u"- (" : u" (";
        // The statement is written in place after the "(", which no separator's stop
        // meets.
        if (!IsSkippedCode(skipCodes, u"a")) {
            area += SubfieldOf(u"a", field, 1);
        }
        SeriesPunctuation punctuation;
        ForEachSubfield(field, skipCodes, [&](char16_t code, TextView value, bool printed) {
            const char16_t* separator = punctuation.Before(code);
            if (separator == nullptr) {
                return;  // $a was taken first; other codes are not printed
            }
            if (printed) {
                AppendSeparator(area, separator);
                area += value;
            }
        });
        area += u")";
    });
    area += u". ";
    return kAreaProduced;
}

void FormatSeriesArea(TextView record, TextView skipCodes, Text& out, int& result) {
    FormatByAppending(out, result,
                      [&](Text& area) { return AppendSeriesArea(record, skipCodes, area); });
}

void FormatField229(TextView record, Text& out, int& result) {
    Text field;
    GetField(u"229", record, field, 1);
    const Text tag = field.empty() ? Text(u"239") : Text(u"229");
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    GetField(tag, record, field, 1);
    Text area;
    ForEachSubfield(field, u"", [&](char16_t code, TextView value, bool printed) {
        if (code != u'a' || !printed) {
            return;
        }
        if (!area.empty()) {
            area += u" ; ";
        }
        area += value;
    });
    AppendAreaEnd(area);
    out.swap(area);
    result = kAreaProduced;
}

void FormatAdditionalTitleArea(TextView record, TextView skipCodes, Text& out, int& result) {
    FormatTitleStatements(u"540", record, skipCodes, out, result);
}

void FormatTranslatedTitleArea(TextView record, TextView skipCodes, Text& out, int& result) {
    FormatTitleStatements(u"541", record, skipCodes, out, result);
}

}  // namespace vorlane
