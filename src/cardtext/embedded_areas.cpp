#include "cardtext/embedded_areas.h"

#include "cardtext/area_building.h"
#include "cardtext/card_text.h"
#include "cardtext/description_areas.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "record/shown_record.h"
#include "record/subfields.h"

namespace vorlane {
namespace {

// The notes of a linked work, in the order a card gives them.
constexpr char16_t kEmbeddedNoteTags[] = u"337338320300301302305311309321322323324325326333336";

// A separator that begins with a stop lets the stop of an abbreviation before it stand
// alone.
void AppendPiece(Text& area, TextView separator, TextView value) {
    if (!value.empty()) {
        AppendSeparator(area, separator);
        area += value;
    }
}

// The first field `tag` embedded in the n-th linkTag field of the record (the empty
// text when the link embeds none). False when the record has no such link field.
bool TakeEmbeddedField(TextView linkTag, TextView record, int n, TextView tag, Text& embedded) {
    if (GetFieldLength(linkTag, record, n) < 0) {
        return false;
    }
    Text link;
    GetField(linkTag, record, link, n);
    GetEmbeddedField(tag, link, embedded, 1);
    return true;
}

void Deliver(Text& area, Text& out, int& result) {
    out.swap(area);
    result = kAreaProduced;
}

// A title or series statement: the first $a, then the other elements in field order
// with their separators placed whether or not text precedes. The first statement of
// responsibility and the number of a part count as met even when empty, so what
// follows them is punctuated as a continuation. $g (a statement of responsibility of
// a part) belongs to the title only. With a volume text, $v goes there, run together.
Text BuildStatement(TextView field, bool withPartResponsibility, Text* volume) {
    Text area;
    GetSubfield(u"a", field, area);
    bool responsibilityMet = false;
    bool partNumberMet = false;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        switch (code) {
            case u'd':
                AppendPiece(area, u" = ", value);
                break;
            case u'e':
                AppendPiece(area, u" : ", value);
                break;
            case u'f':
                AppendPiece(area, responsibilityMet ? u" ; " : u" / ", value);
                responsibilityMet = true;
                break;
            case u'g':
                if (withPartResponsibility) {
                    AppendPiece(area, u" ; ", value);
                }
                break;
            case u'h':
                AppendPiece(area, u". ", value);
                partNumberMet = true;
                break;
            case u'i':
                AppendPiece(area, partNumberMet ? u", " : u". ", value);
                break;
            case u'v':
                if (volume != nullptr) {
                    *volume += value;
                } else {
                    AppendPiece(area, u" ; ", value);
                }
                break;
            case u'x':
                AppendPiece(area, u", ISSN ", value);
                break;
            default:
                break;  // a further $a and the codes a statement does not name
        }
    }
    return area;
}

void FormatEmbeddedTitle(TextView linkTag, TextView record, Text& out, Text* volume, int n,
                         int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"200", field)) {
        result = kAreaAbsent;
        return;
    }
    Text volumeText;
    Text area = BuildStatement(field, true, volume != nullptr ? &volumeText : nullptr);
    AppendAreaEnd(area);
    if (volume != nullptr) {
        volume->swap(volumeText);
    }
    Deliver(area, out, result);
}

// The codes that open or continue a parenthesised group of qualifiers in a heading:
// the addition to the name, and the number, place and date of a meeting.
bool IsGroupCode(char16_t code) {
    return code == u'c' || code == u'd' || code == u'e' || code == u'f';
}

// The number of a meeting ($d) opens a group of its own, closing one that is open; the
// qualifiers after it continue that group with "; ", so that a meeting heading reads
// "Name (number; date; place)".
Text Build509Heading(TextView field) {
    Text heading;
    char16_t previous = 0;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (!IsGroupCode(code) && IsGroupCode(previous)) {
            heading += u")";
        }
        if (!value.empty()) {
            switch (code) {
                case u'a': {
                    Text name;
                    StripTrailingComma(value, name);
                    heading += name;
                    break;
                }
                case u'b':
                    heading += u". ";
                    heading += value;
                    break;
                case u'c':
                    heading += (previous == u'c' || previous == u'd') ? u"; " : u" (";
                    heading += value;
                    // An open range ("1990-") keeps room after its hyphen.
                    if (value.back() == u'-') {
                        heading += u"    ";
                    }
                    break;
                case u'd':
                    if (IsGroupCode(previous)) {
                        heading += u")";
                    }
                    heading += u" (";
                    heading += value;
                    break;
                case u'e':
                    if (previous == u'e' || previous == u'c') {
                        heading += u")";
                    }
                    heading += (previous == u'f' || previous == u'd') ? u"; " : u" (";
                    heading += value;
                    break;
                case u'f':
                    if (previous == u'f' || previous == u'e' || previous == u'c') {
                        heading += u")";
                    }
                    heading += previous == u'd' ? u"; " : u" (";
                    heading += value;
                    break;
                case u'g':
                    heading += u" ";
                    heading += value;
                    break;
                case u'h':
                    heading += u", ";
                    heading += value;
                    break;
                default:
                    break;
            }
        }
        previous = code;
    }
    if (IsGroupCode(previous)) {
        heading += u")";
    }
    heading += (heading.empty() || EndsWithStopMark(heading)) ? u" " : u". ";
    return heading;
}

}  // namespace

void FormatEmbeddedTitleArea(TextView linkTag, TextView record, Text& out, int n, int& result) {
    FormatEmbeddedTitle(linkTag, record, out, nullptr, n, result);
}

void FormatEmbeddedTitleAreaAndVolume(TextView linkTag, TextView record, Text& out, Text& volume,
                                      int n, int& result) {
    FormatEmbeddedTitle(linkTag, record, out, &volume, n, result);
}

void FormatEmbeddedEditionArea(TextView linkTag, TextView record, Text& out, int n, int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"205", field)) {
        result = kAreaAbsent;
        return;
    }
    Text area;
    BuildEditionStatement(field, u"", area);
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatEmbeddedPublicationArea(TextView linkTag, TextView record, Text& out, int n,
                                   int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"210", field)) {
        result = kAreaAbsent;
        return;
    }
    // The linked work's publication reads as that of a record: no subfield is left out.
    Text area;
    BuildPublicationStatement(field, u"", area);
    Deliver(area, out, result);
}

void FormatEmbeddedPhysicalDescriptionArea(TextView linkTag, TextView record, Text& out, int n,
                                           int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"215", field)) {
        result = kAreaAbsent;
        return;
    }
    // Printed texts, printed music, printed maps and two-dimensional graphics give
    // their dimensions in centimetres; the type is that of the record shown.
    const bool inCentimetres = TextView(u"acek").find(g_recordTypeCode) != TextView::npos;
    Text area;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (value.empty()) {
            continue;
        }
        const bool textPrecedes = !area.empty();
        switch (code) {
            case u'a':
                area += value;
                break;
            case u'c':
                AppendPiece(area, textPrecedes ? u" : " : u"", value);
                break;
            case u'd':
                AppendPiece(area, textPrecedes ? u" ; " : u"", value);
                if (inCentimetres) {
                    AppendCentimetres(area, value);
                }
                break;
            case u'e':
                AppendPiece(area, textPrecedes ? u" + " : u"", value);
                break;
            default:
                break;
        }
    }
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatEmbeddedSeriesArea(TextView linkTag, TextView record, Text& out, int n, int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"225", field)) {
        result = kAreaAbsent;
        return;
    }
    Text area = BuildStatement(field, false, nullptr);
    Deliver(area, out, result);
}

void FormatSeriesStatement(TextView record, Text& out, int n) {
    if (GetFieldLength(u"225", record, n) < 0) {
        return;
    }
    Text field;
    GetField(u"225", record, field, n);
    Text statement = BuildStatement(field, false, nullptr);
    if (!statement.empty() && !EndsWithStopMark(statement)) {
        statement += u".";
    }
    out.swap(statement);
}

void FormatEmbeddedArea230(TextView linkTag, TextView record, Text& out, int n, int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"230", field)) {
        result = kAreaAbsent;
        return;
    }
    Text area;
    GetSubfield(u"a", field, area);
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatEmbeddedArea239(TextView linkTag, TextView record, Text& out, int n, int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"239", field)) {
        result = kAreaAbsent;
        return;
    }
    Text area;
    bool titleMet = false;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (code != u'a') {
            continue;
        }
        if (titleMet) {
            area += u" ; ";
        }
        titleMet = true;
        area += value;
    }
    AppendAreaEnd(area);
    Deliver(area, out, result);
}

void FormatEmbeddedField509(TextView linkTag, TextView record, Text& out, int n, int& result) {
    Text field;
    if (!TakeEmbeddedField(linkTag, record, n, u"509", field)) {
        result = kAreaAbsent;
        return;
    }
    Text heading = Build509Heading(field);
    Deliver(heading, out, result);
}

void FormatEmbeddedNotesArea(TextView linkTag, TextView record, Text& out, int n, int& result) {
    if (GetFieldLength(linkTag, record, n) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text link;
    GetField(linkTag, record, link, n);
    Text notes;
    int notesResult = kAreaProduced;
    CollectEmbeddedNotes(link, notes, kEmbeddedNoteTags, notesResult);
    if (!notes.empty()) {
        out += u"- ";
        out += notes;
    }
    result = kAreaProduced;
}

void FormatEmbeddedPatentNumber(TextView linkFieldText, Text& out, int& result) {
    Text field;
    GetEmbeddedField(u"029", linkFieldText, field, 1);
    Text number;
    // Only a first indicator "1" marks the number of a document of this kind.
    if (!field.empty() && field.front() == u'1') {
        Text documentNumber;
        GetSubfield(u"c", field, number);
        GetSubfield(u"b", field, documentNumber);
        if (!number.empty()) {
            number += u" ";
        }
        number += documentNumber;
    }
    Deliver(number, out, result);
}

}  // namespace vorlane
