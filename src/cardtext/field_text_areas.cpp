/*
 * Turns the subfields of one field into the text of one description area. The formatters walk the
 * subfields in field order, pass over empty and skipped ones, and mostly put a separator chosen by
 * the code before the value. The publication area holds date and manufacture back until the walk
 * is over, and the edition area takes its $a before the walk. The text grows in a local area and
 * is handed over through Deliver, on an early return too.
 */
#include "cardtext/field_text_areas.h"

#include "cardtext/area_building.h"
#include "cardtext/card_text.h"
#include "cardtext/punctuation.h"
#include "record/record_text.h"
#include "record/subfields.h"

namespace vorlane {
namespace {

// Whether a subfield with this code and value takes part in the area.
bool Prints(TextView skipCodes, char16_t code, TextView value) {
    return !value.empty() && !IsSkippedCode(skipCodes, code);
}

// The result says produced even for an empty area, so a caller that wants to know whether there is
// text has to test out. The swap also drops the former content of out.
void Deliver(Text& area, Text& out, int& result) {
    out.swap(area);
    result = kAreaProduced;
}

}  // namespace

void FormatTitleAreaFromField(TextView fieldText, TextView skipCodes, Text& out, int& result) {
    Text area;
    bool titlePrinted = false;
    bool partNumberPrinted = false;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (!Prints(skipCodes, code, value)) {
            continue;
        }
        const bool textPrecedes = !area.empty();
        switch (code) {
            case u'a':
                // Titles of works without a collective title are joined by " ; ",
                // whatever stands before the first of them.
                if (titlePrinted) {
                    area += u" ; ";
                }
                titlePrinted = true;
                break;
            case u'd':
                if (textPrecedes)
                    area += u" = ";
                break;
            case u'e':
                if (textPrecedes)
                    area += u" : ";
                break;
            case u'f':
                if (textPrecedes)
                    area += u" / ";
                break;
            case u'g':
                if (textPrecedes)
                    area += u" ; ";
                break;
            case u'h':
                if (textPrecedes)
                    AppendSeparator(area, u". ");
                // Stays set for the rest of the field, so a $i takes the comma even when other
                // subfields stand between it and the $h.
                partNumberPrinted = true;
                break;
            case u'i':
                // The name of a part follows its number with a comma.
                if (textPrecedes)
                    AppendSeparator(area, partNumberPrinted ? u", " : u". ");
                break;
            default:
                // This continue goes on with the next subfield, so the value of an unlisted code
                // never reaches the append below the switch.
                continue;
        }
        area += value;
    }
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatEditionAreaFromField(TextView fieldText, TextView skipCodes, Text& out, int& result) {
    Text area;
    if (!IsSkippedCode(skipCodes, u"a")) {
        // $a is fetched ahead so that it opens the area wherever it stands in the field. In the
        // loop it falls to default, which keeps it from being printed twice and drops any further
        // $a.
        GetSubfield(u"a", fieldText, area);
    }
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (!Prints(skipCodes, code, value)) {
            continue;
        }
        switch (code) {
            case u'b':
                area += u", ";
                break;
            case u'd':
                area += u" = ";
                break;
            case u'f':
                area += u" / ";
                break;
            case u'g':
                area += u" ; ";
                break;
            default:
                continue;
        }
        area += value;
    }
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatMathematicalDataAreaFromField(TextView fieldText, TextView skipCodes, Text& out,
                                         int& result) {
    Text area;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (code == u'a' && Prints(skipCodes, code, value)) {
            area += value;
        }
    }
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatPublicationAreaFromField(TextView fieldText, TextView skipCodes, Text& out,
                                    int& result) {
    Text area;
    // A first indicator other than blank marks a field that is not a publication
    // statement of this description.
    if (fieldText.empty() || fieldText.front() != kBlank) {
        // An empty field ends here too, before front() could be called on it. out is still
        // overwritten, so no text of an earlier field stays in it.
        Deliver(area, out, result);
        return;
    }
    // Date and manufacture wait here because they belong after the places and publishers, whatever
    // the order of the subfields. $a M, $c N, $d 1999, $e K, $g P and $h 2000 become "M : N, 1999
    // (K : P, 2000). ".
    Text date;
    Text manufacture;
    Text manufactureDate;
    bool placePrinted = false;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (!Prints(skipCodes, code, value)) {
            continue;
        }
        switch (code) {
            case u'a':
                if (placePrinted)
                    area += u" ; ";
                placePrinted = true;
                area += value;
                break;
            case u'b':
            case u'c':
                area += u" : ";
                area += value;
                break;
            case u'd':
                date += value;
                break;
            case u'e':
            case u'f':
                if (!manufacture.empty())
                    manufacture += u", ";
                manufacture += value;
                break;
            case u'g':
                if (!manufacture.empty())
                    manufacture += u" : ";
                manufacture += value;
                break;
            case u'h':
                manufactureDate += value;
                break;
            default:
                break;
        }
    }
    if (!date.empty()) {
        if (!area.empty())
            area += u", ";
        area += date;
    }
    // The manufacture date joins last, so it ends the parentheses; without $e, $f or $g it fills
    // them alone, as in " (2000)".
    if (!manufactureDate.empty()) {
        if (!manufacture.empty())
            manufacture += u", ";
        manufacture += manufactureDate;
    }
    if (!manufacture.empty()) {
        area += u" (";
        area += manufacture;
        area += u")";
    }
    // This area takes no blank after a final "!", "." or "?".
    if (!area.empty() && !EndsWithStopMark(area)) {
        area += u". ";
    }
    Deliver(area, out, result);
}

void FormatPhysicalDescriptionAreaFromField(TextView fieldText, TextView skipCodes, Text& out,
                                            int& result) {
    Text area;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (!Prints(skipCodes, code, value)) {
            continue;
        }
        const bool textPrecedes = !area.empty();
        switch (code) {
            case u'a':
                area += value;
                break;
            case u'c':
                if (textPrecedes)
                    area += u" : ";
                area += value;
                break;
            case u'd':
                if (textPrecedes)
                    area += u" ; ";
                area += value;
                AppendCentimetres(area, value);
                break;
            case u'e':
                if (textPrecedes)
                    area += u" + ";
                area += value;
                break;
            default:
                // The cases add the value themselves, so a plain break is enough to drop an
                // unlisted code here.
                break;
        }
    }
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatSeriesAreaFromField(TextView fieldText, TextView skipCodes, Text& out, int& result) {
    Text area;
    // One object serves the whole field, and it is asked before Prints, so it also gets codes
    // whose value is then not printed.
    SeriesPunctuation punctuation;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        // Every $a is printed where it stands, with nothing before it.
        const char16_t* separator = code == u'a' ? u"" : punctuation.Before(code);
        // A null separator means the code has no place in the series statement, while an empty one
        // only means that nothing stands before the value.
        if (separator == nullptr) {
            continue;
        }
        if (Prints(skipCodes, code, value)) {
            AppendSeparator(area, separator);
            area += value;
        }
    }
    Deliver(area, out, result);
}

}  // namespace vorlane
