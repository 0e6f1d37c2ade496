#include "cardtext/description_areas.h"

#include "cardtext/punctuation.h"

#include "cardtext/area_building.h"
#include "cardtext/card_text.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

// Calls visit(code, value) for every subfield of a field text that has a value and whose
// code is not in skipCodes, in field order.
template <typename Visit>
void ForEachPrintedSubfield(TextView fieldText, TextView skipCodes, Visit visit) {
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (!value.empty() && !IsSkippedCode(skipCodes, code)) {
            visit(code, value);
        }
    }
}

// Appends separator and value; a separator "only when the text is not empty" is passed
// here only when it applies.
void AppendWithSeparator(Text& text, TextView separator, TextView value) {
    text += separator;
    text += value;
}

// The separator goes before value unless text holds nothing from index from on (an area
// written in place starts at from; what stands before it is not looked at).
void AppendWhenNotEmpty(Text& text, TextView separator, TextView value, size_t from = 0) {
    if (text.size() != from) {
        text += separator;
    }
    text += value;
}

}  // namespace

void BuildEditionStatement(TextView fieldText, TextView skipCodes, Text& out) {
    Text statement;
    if (!IsSkippedCode(skipCodes, u"a")) {
        GetSubfield(u"a", fieldText, statement);  // only the first $a is the statement
    }
    ForEachPrintedSubfield(fieldText, skipCodes, [&](char16_t code, TextView value) {
        switch (code) {
            case u'b':
                AppendWithSeparator(statement, u", ", value);
                break;
            case u'd':
                AppendWithSeparator(statement, u" = ", value);
                break;
            case u'f':
                AppendWithSeparator(statement, u" / ", value);
                break;
            case u'g':
                AppendWithSeparator(statement, u" ; ", value);
                break;
            default:
                break;
        }
    });
    out.swap(statement);
}

namespace {

// BuildPublicationStatement written at the end of out, whose text before is left as it
// is: the area writes each of its statements in place.
void AppendPublicationStatement(TextView fieldText, TextView skipCodes, Text& out) {
    const size_t start = out.size();
    // Room for the whole field and its separators, so the statement is allocated once.
    out.reserve(start + fieldText.size() + fieldText.size() / 2 + 8);
    Text dates;
    Text manufacture;
    Text manufactureDates;
    bool placePrinted = false;
    ForEachPrintedSubfield(fieldText, skipCodes, [&](char16_t code, TextView value) {
        switch (code) {
            case u'a':
                AppendWithSeparator(out, placePrinted ? u" ; " : u"", value);
                placePrinted = true;
                break;
            case u'b':
            case u'c':
                AppendWithSeparator(out, u" : ", value);
                break;
            case u'd':
                dates += value;
                break;
            case u'e':
            case u'f':
                AppendWhenNotEmpty(manufacture, u", ", value);
                break;
            case u'g':
                AppendWhenNotEmpty(manufacture, u" : ", value);
                break;
            case u'h':
                manufactureDates += value;
                break;
            default:
                break;
        }
    });
    if (!dates.empty()) {
        AppendWhenNotEmpty(out, u", ", dates, start);
    }
    if (!manufactureDates.empty()) {
        AppendWhenNotEmpty(manufacture, u", ", manufactureDates);
    }
    if (!manufacture.empty()) {
        out += u" (";
        out += manufacture;
        out += u")";
    }
    AppendAreaEndFrom(out, start);
}

}  // namespace

void BuildPublicationStatement(TextView fieldText, TextView skipCodes, Text& out) {
    Text publication;
    AppendPublicationStatement(fieldText, skipCodes, publication);
    out.swap(publication);
}

void FormatEditionArea(TextView record, TextView skipCodes, Text& out, int& result) {
    const Text tag = u"205";
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text area = u"- ";
    ForEachAreaOccurrence(tag, record, [&](TextView field, int n) {
        Text statement;
        BuildEditionStatement(field, skipCodes, statement);
        if (statement.empty()) {
            return;
        }
        AppendAreaEnd(statement);
        if (n > 1) {
            area += u"- ";
        }
        area += statement;
    });
    // The "- " goes with a statement: 205 fields that give none leave the area empty.
    if (area == u"- ") {
        area.clear();
    }
    out.swap(area);
    result = kAreaProduced;
}

void FormatMathematicalDataArea(TextView record, Text& out, int& result) {
    const Text tag = u"206";
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text statements;
    Text value;
    ForEachAreaOccurrence(tag, record, [&](TextView field, int) {
        GetSubfield(u"a", field, value);
        AppendSeparated(statements, statements.empty() ? u"" : u". ", value);
    });
    // The "- " goes with a statement, and a statement ending in "." ("1:100 000.")
    // takes no second one.
    Text area;
    AppendSeparated(area, u"- ", statements);
    AppendAreaEnd(area);
    out.swap(area);
    result = kAreaProduced;
}

int AppendPublicationArea(TextView record, TextView skipCodes, Text& out) {
    const Text tag = u"210";
    if (GetFieldLength(tag, record, 1) < 0) {
        return kAreaAbsent;
    }
    // Each statement is written in place after the "- ".
    const size_t start = out.size();
    out += u"- ";
    ForEachAreaOccurrence(tag, record, [&](TextView field, int) {
        // Only a 210 with a blank first indicator describes the publication of this item.
        if (field.empty() || field.front() != kBlank) {
            return;
        }
        AppendPublicationStatement(field, skipCodes, out);
    });
    // The "- " goes with a statement: a 210 that gives none leaves the area empty.
    if (out.size() == start + 2) {
        out.resize(start);
    }
    return kAreaProduced;
}

void FormatPublicationArea(TextView record, TextView skipCodes, Text& out, int& result) {
    FormatByAppending(out, result,
                      [&](Text& area) { return AppendPublicationArea(record, skipCodes, area); });
}

int AppendPhysicalDescriptionArea(TextView record, TextView skipCodes, int cmMode, Text& area) {
    const Text tag = u"215";
    if (GetFieldLength(tag, record, 1) < 0) {
        return kAreaAbsent;
    }
    const size_t areaStart = area.size();
    area += u"- ";
    ForEachAreaOccurrence(tag, record, [&](TextView field, int n) {
        // Each description is written in place at the area's end, after the " ; " that
        // joins it to the one before; a field that gives none takes the " ; " back.
        const size_t before = area.size();
        if (n > 1) {
            area += u" ; ";
        }
        const size_t start = area.size();
        // Room for the whole field, its separators and a unit.
        area.reserve(start + field.size() + field.size() / 2 + 8);
        ForEachPrintedSubfield(field, skipCodes, [&](char16_t code, TextView value) {
            switch (code) {
                case u'a':
                    area += value;
                    break;
                case u'c':
                    AppendWhenNotEmpty(area, u" : ", value, start);
                    break;
                case u'd':
                    AppendWhenNotEmpty(area, u" ; ", value, start);
                    if (cmMode == 1) {
                        AppendCentimetres(area, value, start);
                    }
                    break;
                case u'e':
                    AppendWhenNotEmpty(area, u" + ", value, start);
                    break;
                default:
                    break;
            }
        });
        if (area.size() == start) {
            area.resize(before);
            return;
        }
        AppendAreaEndFrom(area, start);
    });
    // The "- " goes with a description: 215 fields that give none leave the area empty.
    if (area.size() == areaStart + 2) {
        area.resize(areaStart);
    }
    return kAreaProduced;
}

void FormatPhysicalDescriptionArea(TextView record, TextView skipCodes, int cmMode, Text& out,
                                   int& result) {
    FormatByAppending(out, result, [&](Text& area) {
        return AppendPhysicalDescriptionArea(record, skipCodes, cmMode, area);
    });
}

void FormatPublicationAreaDatesFirst(TextView record, Text& out, int& result) {
    const Text tag = u"210";
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text field;
    GetField(tag, record, field, 1);
    // The first $a of the first 904 follows every place, that of the first 905 the whole
    // publication part.
    Text afterPlace;
    Text afterPublication;
    Text extra;
    if (GetFieldLength(u"904", record, 1) >= 0) {
        GetField(u"904", record, extra, 1);
        GetSubfield(u"a", extra, afterPlace);
    }
    if (GetFieldLength(u"905", record, 1) >= 0) {
        GetField(u"905", record, extra, 1);
        GetSubfield(u"a", extra, afterPublication);
    }

    Text dates;
    ForEachPrintedSubfield(field, u"", [&](char16_t code, TextView value) {
        if (code == u'd') {
            AppendWhenNotEmpty(dates, u"; ", value);
        }
    });
    AppendAreaEnd(dates);

    Text publication;
    Text manufacture;
    bool placePrinted = false;
    ForEachPrintedSubfield(field, u"", [&](char16_t code, TextView value) {
        switch (code) {
            case u'a':
                AppendWithSeparator(publication, placePrinted ? u"; " : u"", value);
                placePrinted = true;
                if (!afterPlace.empty()) {
                    publication += u", " + afterPlace;
                }
                break;
            case u'b':
            case u'c':
                AppendWithSeparator(publication, u" : ", value);
                break;
            case u'e':
            case u'f':
            case u'h':
                AppendWhenNotEmpty(manufacture, u", ", value);
                break;
            case u'g':
                AppendWhenNotEmpty(manufacture, u": ", value);
                break;
            default:
                break;  // $d is already in the dates
        }
    });
    if (!afterPublication.empty()) {
        publication += u", " + afterPublication;
    }
    if (!manufacture.empty()) {
        publication += u"(" + manufacture + u")";
    }
    AppendAreaEnd(publication);

    Text area = u"- " + dates;
    if (!dates.empty() && !publication.empty()) {
        area += u"- ";
    }
    area += publication;
    // The "- " goes with the dates or the publication: with neither the area is empty.
    if (area == u"- ") {
        area.clear();
    }
    out.swap(area);
    result = kAreaProduced;
}

}  // namespace vorlane
