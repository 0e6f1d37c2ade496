/*
 * Turns a catalogue record into the text pieces of a card: heading, body, notes, ISBN and linked
 * sources. The facts are read from the record first, and the heading and body builders take them
 * as arguments instead of testing the record again. Most pieces run a formatter through AreaText,
 * which gives empty text when nothing was produced, so results can be appended without a check.
 * Areas are joined in a fixed order, and separators are added here only where they depend on what
 * precedes.
 */
#include "forms/department_card_parts.h"

#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/language_notes.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/series_areas.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/title_area.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "display/card_pieces.h"
#include "display/record_card.h"
#include "record/link_index.h"

namespace vorlane {

using card_pieces::AreaText;
using card_pieces::LineEnd;
using card_pieces::Produced;

CardRecordFacts ReadCardRecordFacts(TextView record) {
    CardRecordFacts facts;
    Text setId;
    facts.volume = GetSetRecordId(record, setId) == 1;
    facts.standard = IsStandardRecord(record);
    facts.heading509 = Has509Heading(record);
    GetSetVolumeDesignation(record, facts.volumeDesignation);
    FormatLanguageNote(record, facts.languageNote);
    return facts;
}

Text UniformTitleHeading(TextView record, int mode) {
    Text title = AreaText([&](Text& t, int& s) { FormatUniformTitle(record, t, mode, s); });
    // An absent title stays empty rather than becoming a lone ".", so a caller can still test for
    // it.
    if (!title.empty()) {
        title += u".";
    }
    return title;
}

Text CardMainHeading(TextView record, const CardRecordFacts& facts, bool use029, bool use509,
                     TextView uniformTitle) {
    Text heading;
    // The 029 numbers win over the 509 when a record qualifies for both.
    if (use029 && facts.standard) {
        heading = AreaText([&](Text& t, int& s) { FormatPatentDocumentNumbers(record, t, s); });
    } else if (use509 && facts.heading509) {
        heading = AreaText([&](Text& t, int& s) { FormatField509Heading(record, t, 1, s); });
    } else {
        // The name chain receives the uniform title itself, so this return bypasses the fallback
        // below.
        return CardNameHeading(record, uniformTitle);
    }
    return heading.empty() ? Text(uniformTitle) : heading;
}

Text CardBody(TextView record, const CardRecordFacts& facts, const CardBodyRules& rules) {
    Text body;
    Text title;
    int ind1 = 0;
    int status = kAreaAbsent;
    FormatTitleArea(record, rules.titleSkipCodes, rules.titlePlainCodes, title, ind1, status);
    // The designation never stands without a title. With designation "Т. 2" and title "Химия",
    // ind1 == 1 gives "Т. 2 : Химия", any other value "Т. 2. Химия".
    if (status == kAreaProduced && !facts.volumeDesignation.empty()) {
        title = facts.volumeDesignation + (ind1 == 1 ? u" : " : u". ") + title;
    }
    if (Produced(status, title)) {
        body = title;
        const Text issuedWith =
            AreaText([&](Text& t, int& s) { FormatIssuedWithTitles(record, t, s); });
        // The callback runs only when it is set and the record gave no issued-with titles;
        // otherwise issuedWith is used, even if empty.
        body += issuedWith.empty() && rules.titlesWithoutIssuedWith != nullptr
                    ? rules.titlesWithoutIssuedWith(record)
                    : issuedWith;
    }
    body += AreaText([&](Text& t, int& s) { FormatEditionArea(record, u"", t, s); });
    if (rules.mathematicalData) {
        body += AreaText([&](Text& t, int& s) { FormatMathematicalDataArea(record, t, s); });
    }
    if (rules.standardParts && facts.standard) {
        const Text area = AreaText([&](Text& t, int& s) { FormatField229(record, t, s); });
        if (!area.empty()) {
            body += body.empty() ? area : u"- " + area;
        }
    }
    body += AreaText(
        [&](Text& t, int& s) { FormatPublicationArea(record, rules.publicationSkipCodes, t, s); });
    body += AreaText([&](Text& t, int& s) {
        FormatPhysicalDescriptionArea(record, u"", rules.centimetreMode, t, s);
    });
    body +=
        AreaText([&](Text& t, int& s) { FormatSeriesArea(record, rules.seriesSkipCodes, t, s); });
    if (rules.standardParts && facts.standard) {
        const Text numbers = AreaText([&](Text& t, int& s) { FormatOksNumbers(record, t, s); });
        if (!numbers.empty()) {
            // After earlier text, numbers "01.040" become "- Группа 01.040. "; in an empty body
            // they stand first as "01.040. ".
            body += body.empty() ? numbers + u". " : u"- Группа " + numbers + u". ";
        }
    }
    return body;
}

Text NotesOfTag(TextView tag, TextView record) {
    return AreaText([&](Text& t, int& s) { FormatNotesOfTag(tag, record, t, s); });
}

Text NotesByTagList(TextView record, const TagList& tagList) {
    return AreaText([&](Text& t, int& s) { FormatNotesByTagList(record, t, tagList, s, 0); });
}

void JoinNote(Text& notes, TextView next) {
    // Empty input leaves notes untouched, including its final stop.
    if (next.empty()) {
        return;
    }
    if (!notes.empty()) {
        Text stripped;
        StripTrailingDot(notes, stripped);
        // "Библиогр." joined with "Рез. англ." gives "Библиогр. Рез. англ."; without the stripping
        // the stop would be doubled.
        notes = stripped + u". ";
    }
    notes += next;
}

Text IsbnArea(TextView record) {
    return AreaText([&](Text& t, int& s) { FormatIsbnArea(record, t, s); });
}

Text LinkedSourcesBlock(TextView record) {
    const Text sources = AreaText([&](Text& t, int& s) { FormatLinkedSources(record, t, s); });
    // The line end comes only with sources, so a record without them adds no blank line.
    return sources.empty() ? Text() : LineEnd() + sources;
}

}  // namespace vorlane
