#include "cardtext/short_entry.h"
#include "cardtext/punctuation.h"

#include "cardtext/card_layout_globals.h"
#include "cardtext/language_notes.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/series_areas.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/title_area.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "record/shown_record.h"

namespace vorlane {

namespace {

constexpr int kShortEntryWidth = 52;
constexpr int kParallelScriptWidth = 47;
// The note line of a short entry ends in this column.
constexpr int kNoteLineEndColumn = 53;
constexpr int kShortTitleWords = 4;
constexpr TextView kBriefRecordMark = u"(КРАТКАЯ ЗАПИСЬ)";

Text LineEnd() {
    return g_lineEndCr + g_lineEndLf;
}

// The uniform title of the record's 500 fields with indicators "11", or the empty text.
Text UniformTitle(TextView record) {
    Text title;
    int result = kAreaAbsent;
    FormatUniformTitle(record, title, 0, result);
    if (result != kAreaProduced) {
        title.clear();
    }
    return title;
}

// The main heading: the first 700; without one, the corporate main heading followed
// by the uniform title (or "."), and without that the first 720. The empty text when
// none gives one.
Text MainHeading(TextView record, TextView uniformTitle) {
    Text heading;
    int result = kAreaAbsent;
    FormatFirst700Heading(record, heading, result);
    if (result == kAreaAbsent) {
        FormatCorporateHeading(record, g_collectiveHeadingTag, heading, 1, result);
        if (result == kAreaProduced && !heading.empty()) {
            if (!uniformTitle.empty()) {
                heading += u". ";
                heading += uniformTitle;
            } else {
                heading += u".";
            }
        } else if (result == kAreaAbsent) {
            FormatFirst720Heading(record, heading, result);
        }
    }
    if (result != kAreaProduced) {
        heading.clear();
    }
    return heading;
}

// The title proper cut after four words; out is the empty text when there is none.
Text ShortTitle(TextView record, TextView skipCodes) {
    Text title;
    int ind1 = 0;
    int result = kAreaAbsent;
    FormatShortTitleArea(record, skipCodes, u"", title, ind1, kShortTitleWords, result);
    if (result != kAreaProduced) {
        title.clear();
    }
    return title;
}

Text Wrapped(Text text, int firstIndent, int nextIndent) {
    Text wrapped;
    WrapParagraph(text, wrapped, firstIndent, nextIndent);
    return wrapped;
}

// Every line of text (the pieces between line ends) with one blank in front.
Text ShiftedRightByOne(TextView text) {
    const Text lineEnd = LineEnd();
    Text shifted;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find(lineEnd, from);
        shifted += kBlank;
        if (end == TextView::npos) {
            shifted += text.substr(from);
            return shifted;
        }
        shifted += text.substr(from, end - from);
        shifted += lineEnd;
        from = end + lineEnd.size();
    }
}

// Whether a 509 of the record has a first indicator other than "1"; its heading is
// then taken from the first 509.
bool HasHeading509(TextView record) {
    Text field;
    for (int n = 1; GetFieldLength(u"509", record, n) >= 0; ++n) {
        GetField(u"509", record, field, n);
        if (CharAt(field, 1) != u'1') {
            return true;
        }
    }
    return false;
}

// The first $6 of a field: its link number (characters 2-3) and linked tag (4-6).
void ReadLink(TextView field, Text& number, Text& linkedTag) {
    Text link;
    GetSubfield(u"6", field, link);
    Mid(link, number, 2, 2);
    Mid(link, linkedTag, 4, 3);
}

// The name heading that a 790, 791 or 794 with the same link number gives to the
// translated title; when several do, the last one.
Text LinkedNameHeading(TextView record, TextView titleField) {
    Text number;
    Text tag;
    ReadLink(titleField, number, tag);
    if (tag != u"790" && tag != u"791" && tag != u"794") {
        return {};
    }
    Text heading;
    Text field;
    Text otherNumber;
    Text otherTag;
    for (int q = 1; GetFieldLength(tag, record, q) >= 0; ++q) {
        GetField(tag, record, field, q);
        ReadLink(field, otherNumber, otherTag);
        if (otherNumber != number || otherTag != u"541") {
            continue;
        }
        if (tag == u"790") {
            FormatPersonalName(field, heading);
        } else {
            Text name;
            int result = kAreaAbsent;
            FormatCorporateName(record, tag, q, name, result);
            if (result == kAreaProduced) {
                heading.swap(name);
            }
        }
    }
    return heading;
}

}  // namespace

void FormatShortEntry(TextView record, Text& out, TextView titleSkipCodes, int indent) {
    g_savedCardWidth = g_cardWidth;
    CardWidthScope width(kShortEntryWidth);
    if (record.empty()) {
        return;
    }

    Text noteLine;
    FormatLanguageNote(record, noteLine);
    if (IsBriefRecord(record) != 0) {
        noteLine = Text(kBriefRecordMark) + u"     " + noteLine;
    }
    g_cardIndent = indent;

    Text uniformTitle = UniformTitle(record);
    AppendStopOnce(uniformTitle);
    Text heading = MainHeading(record, uniformTitle);
    if (heading.empty()) {
        heading = uniformTitle;
    }

    Text body;
    if (!heading.empty()) {
        body = Wrapped(heading, indent, indent + 6);
    }
    Text title = ShortTitle(record, titleSkipCodes);
    if (!title.empty()) {
        int issuedResult = kAreaAbsent;
        FormatIssuedWithTitles(record, title, issuedResult);
        if (!body.empty()) {
            body += LineEnd();
        }
        body += Wrapped(title, indent + 3, indent);
    }
    Text sources;
    int sourcesStatus = kAreaAbsent;
    FormatLinkedSources(record, sources, sourcesStatus);
    if (sourcesStatus == kAreaProduced && !sources.empty()) {
        body += LineEnd();
        body += sources;
    }
    // The body is not cut to a size of its own: a long list of sources stays whole.

    Text entry;
    if (!noteLine.empty()) {
        const int pad = kNoteLineEndColumn - static_cast<int>(noteLine.size());
        if (pad > 0) {
            entry.append(static_cast<size_t>(pad), kBlank);
        }
        entry += noteLine;
        entry += LineEnd();
    }
    if (!body.empty()) {
        entry += ShiftedRightByOne(body);
    }
    out += entry;
    g_shelfMarkColumnWidth = 0;
}

void FormatParallelScriptBlock(TextView record, Text& out) {
    CardWidthScope width(kParallelScriptWidth);
    const int base = g_cardIndent + 6;

    const Text uniformTitle = UniformTitle(record);

    Text heading;
    int headingResult = kAreaAbsent;
    if (IsStandardRecord(record)) {
        FormatPatentDocumentNumbers(record, heading, headingResult);
    } else if (HasHeading509(record)) {
        FormatField509Heading(record, heading, 1, headingResult);
    } else {
        heading = MainHeading(record, uniformTitle);
        headingResult = kAreaProduced;
    }

    Text block;
    if (headingResult == kAreaProduced && !heading.empty()) {
        block = Wrapped(heading, base, base + 6);
        block += LineEnd();
    }
    Text title = ShortTitle(record, u"bfghi");
    if (!title.empty()) {
        block += Wrapped(title, base + 3, base);
    }

    Text note;
    int noteResult = kAreaAbsent;
    FormatTranslatedTitleArea(record, u"", note, noteResult);
    if (noteResult != kAreaProduced || note.empty()) {
        note.clear();
        noteResult = kAreaAbsent;
        FormatAdditionalTitleArea(record, u"", note, noteResult);
        if (noteResult != kAreaProduced) {
            note.clear();
        }
    }
    Text wrappedNote;
    if (!note.empty()) {
        if (!block.empty()) {
            block += LineEnd();
        }
        wrappedNote = Wrapped(note, base + 3, base);
    }

    // The linked name is looked for in the 541 whenever there is a title note, so a
    // title note taken from the 540 finds a name only through a 541 of the record.
    const Text titleField = FieldText(note.empty() ? u"540" : u"541", record, 1);
    const Text linkedName = LinkedNameHeading(record, titleField);
    const auto appendOnItsLine = [&block](TextView piece) {
        if (piece.empty()) {
            return;
        }
        if (!block.empty()) {
            block += LineEnd();
        }
        block += piece;
    };
    if (!linkedName.empty()) {
        appendOnItsLine(Wrapped(linkedName, base, base + 3));
    }
    appendOnItsLine(wrappedNote);

    out += LineEnd() + LineEnd() + LineEnd();
    out += block;
}

}  // namespace vorlane
