// The single-level catalogue card of an ordinary record: the shelf mark of the copy, the
// main heading, the description, the notes, the tracing, the legal-deposit line with the
// department mark and the sources it is part of. The subject catalogue and the maps
// department's alphabetical form print it as it stands; the general forms (the general
// alphabetical catalogue and most departments) change six things: 899 before 852 and a
// narrower column, a standard's title without its parallel title and responsibility,
// the titles of the record's analytics after its title, series with their
// responsibility, and no copy notes.
#include <utility>

#include "cardtext/analytic_titles.h"
#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/language_notes.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/series_areas.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/title_area.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "display/card_pieces.h"
#include "display/record_card.h"
#include "display/volume_cards.h"
#include "forms/card_builders.h"
#include "forms/shelf_mark_column.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

using card_pieces::AreaText;
using card_pieces::LineEnd;
using card_pieces::Wrapped;

// The notes gathered into the notes paragraph, after the 300 and 327 notes.
constexpr TextView kCardNoteTags = u"337338320301302305311309316317321322323324325326333336";

// What the general forms do otherwise than the subject catalogue card.
struct CardVariant {
    bool generalForm = false;
};

// The titles of the analytics of the record; a record without 001 has none.
Text AnalyticTitlesOf(TextView record) {
    return OwnIdentifier(record).empty() ? Text() : AnalyticTitles(record);
}

// Joins a note to the gathered notes: ". " between them, the earlier one's final stop
// taken off first.
void GatherNote(Text& gathered, const Text& note) {
    if (note.empty()) {
        return;
    }
    if (!gathered.empty()) {
        Text stripped;
        StripTrailingDot(gathered, stripped);
        gathered = stripped + u". ";
    }
    gathered += note;
}

Text MainHeading(TextView record, bool standards, bool heading509, const Text& uniformTitle) {
    Text heading;
    if (standards) {
        heading = AreaText([&](Text& t, int& s) { FormatPatentDocumentNumbers(record, t, s); });
    } else if (heading509) {
        heading = AreaText([&](Text& t, int& s) { FormatField509Heading(record, t, 1, s); });
    } else {
        heading = CardNameHeading(record, uniformTitle);
    }
    return heading.empty() ? uniformTitle : heading;
}

void BuildSingleLevelCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                          TextView departmentMark, TextView topText, const CardVariant& variant,
                          Text& out) {
    if (record.empty()) {
        return;
    }
    g_savedCardWidth = g_cardWidth;
    const CardWidthScope keepWidth(g_cardWidth);

    // Facts of the record.
    const bool standards = IsStandardsRecord(record);
    const bool heading509 = Has509Heading(record);
    Text setId;
    const bool volume = GetSetRecordId(record, setId) == 1;
    Text designation;
    GetSetVolumeDesignation(record, designation);
    Text languageNote;
    FormatLanguageNote(record, languageNote);

    // Shelf mark: layout, text width and base indent.
    ShelfMarkColumnLayout column(
        variant.generalForm ? GeneralFormShelfMarkRules(UserDepartmentCode()) : ShelfMarkRules());
    column.Prepare(record, volume, showShelfMark == 1);
    const int b = column.base();
    const Text end = LineEnd();

    // Heading.
    Text uniformTitle = AreaText([&](Text& t, int& s) { FormatUniformTitle(record, t, 0, s); });
    if (!uniformTitle.empty()) {
        uniformTitle += u".";
    }
    const Text heading =
        Wrapped(MainHeading(record, standards, heading509, uniformTitle), b, b + 6);

    // Body.
    Text body;
    const TextView titleSkip = variant.generalForm && standards ? u"bdfg" : u"";
    Text title = AreaText([&](Text& t, int& s) {
        int ind1 = 0;
        FormatTitleArea(record, titleSkip, u"", t, ind1, s);
    });
    const Text field200 = FieldText(u"200", record, 1);
    if (!field200.empty() && !designation.empty()) {
        title = designation + (CharAt(field200, 1) == u'1' ? u" : " : u". ") + title;
    }
    body += title;
    if (!title.empty()) {
        const Text issuedWith =
            AreaText([&](Text& t, int& s) { FormatIssuedWithTitles(record, t, s); });
        body += issuedWith.empty() && variant.generalForm ? AnalyticTitlesOf(record) : issuedWith;
    }
    body += AreaText([&](Text& t, int& s) { FormatEditionArea(record, u"", t, s); });
    body += AreaText([&](Text& t, int& s) { FormatMathematicalDataArea(record, t, s); });
    if (standards) {
        const Text text229 = AreaText([&](Text& t, int& s) { FormatField229(record, t, s); });
        if (!text229.empty()) {
            body += body.empty() ? text229 : u"- " + text229;
        }
    }
    body += AreaText([&](Text& t, int& s) { FormatPublicationArea(record, u"", t, s); });
    body += AreaText([&](Text& t, int& s) { FormatPhysicalDescriptionArea(record, u"", 1, t, s); });
    const TextView seriesSkip = !variant.generalForm || standards ? u"f" : u"";
    body += AreaText([&](Text& t, int& s) { FormatSeriesArea(record, seriesSkip, t, s); });
    if (standards) {
        const Text oks = AreaText([&](Text& t, int& s) { FormatOksNumbers(record, t, s); });
        if (!oks.empty()) {
            body += body.empty() ? oks + u". " : u"- Группа " + oks + u". ";
        }
    }
    const Text isbn = AreaText([&](Text& t, int& s) { FormatIsbnArea(record, t, s); });

    // Notes.
    const Text notes300 =
        AreaText([&](Text& t, int& s) { FormatNotesOfTag(u"300", record, t, s); });
    const Text notes327 =
        AreaText([&](Text& t, int& s) { FormatNotesOfTag(u"327", record, t, s); });
    const Text listed =
        AreaText([&](Text& t, int& s) { FormatNotesByTagList(record, t, kCardNoteTags, s, 0); });
    const Text notes330 =
        AreaText([&](Text& t, int& s) { FormatNotesOfTag(u"330", record, t, s); });
    Text gathered;
    if (volume) {
        GatherNote(gathered, notes300);
        GatherNote(gathered, notes327);
        GatherNote(gathered, listed);
        GatherNote(gathered, notes330);
    } else {
        GatherNote(gathered, listed);
    }
    if (!body.empty() && notes300.empty() && notes327.empty() && listed.empty()) {
        body += isbn;
    }
    Text paragraph;
    bool own300Paragraph = false;
    if (!notes327.empty()) {
        if (!volume) {
            paragraph = notes327;
            own300Paragraph = !notes300.empty();
        }
        if (!gathered.empty()) {
            paragraph += paragraph.empty() ? gathered : u"- " + gathered;
        }
        paragraph += isbn;
    } else {
        if (!volume) {
            paragraph = notes300;
        }
        if (!gathered.empty()) {
            paragraph += paragraph.empty() ? gathered : u"- " + gathered;
        }
        if (!notes300.empty() || !listed.empty()) {
            paragraph += isbn;
        }
    }
    Text notesBlock;
    if (!paragraph.empty()) {
        if (volume) {
            body += u"- " + paragraph;
        } else {
            if (own300Paragraph) {
                notesBlock += end + Wrapped(notes300, b + 3, b);
            }
            notesBlock += end + Wrapped(paragraph, b + 3, b);
        }
    }
    Text summaryBlock;
    if (!volume && !notes330.empty()) {
        summaryBlock = end + Wrapped(notes330, b + 3, b);
    }

    // Tracing, sources, legal-deposit line.
    Text tracingBlock;
    if (showTracing == 1) {
        Text tracing;
        Text tags;
        int status = kAreaAbsent;
        BuildTracing(record, tracing, tags, status);
        if (!tracing.empty()) {
            tracingBlock = end + end + Wrapped(tracing, b, b);
        }
    }
    Text sourcesBlock;
    if (!volume) {
        const Text sources = AreaText([&](Text& t, int& s) { FormatLinkedSources(record, t, s); });
        if (!sources.empty()) {
            sourcesBlock = end + sources;
        }
    }
    Text depositBlock;
    if (!volume && showDepositLine == 1) {
        const int indent = column.layout() == ShelfMarkLayout::ShelfMarkParagraph ? 1 : 3;
        const Text numbers =
            AreaText([&](Text& t, int& s) { FormatLegalDepositNumbers(record, t, indent, s); });
        if (!numbers.empty()) {
            const Text wrapped = Wrapped(numbers, b, b);
            const int gap = g_cardWidth - static_cast<int>(wrapped.size()) -
                            static_cast<int>(departmentMark.size()) - 1;
            depositBlock = end + end + wrapped +
                           Text(static_cast<size_t>(gap > 0 ? gap : 0), u' ') + u" " +
                           Text(departmentMark);
        }
    }

    // The card text, whole: nothing is cut from its end, where the tracing and the
    // deposit line stand.
    Text card = column.ParagraphHead(languageNote);
    if (!heading.empty()) {
        card += heading + end;
    }
    if (!body.empty()) {
        card += Wrapped(body, b + 3, b);
    }
    card += notesBlock;
    card += summaryBlock;
    card += tracingBlock;
    card += depositBlock;
    card += sourcesBlock;
    card = column.PlaceLines(card, languageNote, !heading.empty());

    if (!topText.empty()) {
        const int c = column.dashWidth();
        out += Wrapped(topText, c + b, c + b + 3) + end;
    }
    column.AppendCopyNotes(card);
    out += card;
    column.Close();
}

}  // namespace

void BuildSubjectCatalogueCard(TextView record, int showShelfMark, int showTracing,
                               int showDepositLine, TextView departmentMark, TextView topText,
                               int /*mergeFlag*/, Text& out) {
    BuildSingleLevelCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                         topText, CardVariant{}, out);
}

void BuildMapCatalogueCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                           TextView departmentMark, TextView topText, int mergeFlag, Text& out) {
    BuildSubjectCatalogueCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                              topText, mergeFlag, out);
}

void BuildCatalogueCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                        TextView departmentMark, TextView topText, int /*mergeFlag*/, Text& out) {
    BuildSingleLevelCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                         topText, CardVariant{true}, out);
}

}  // namespace vorlane
