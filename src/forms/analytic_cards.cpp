// The printed cards of analytic records: the maps department's alphabetical card, the
// subject and topographic card (the part, " // " and its host), and the two cards of
// the general forms (the part of a collection with a common title, described in full,
// and the part " // " host). The host step (forms/analytic_host.h) gathers the host and
// the set; the shelf mark is laid out by the shelf-mark column of every printed card.
#include <utility>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "cardtext/series_areas.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/subject_headings.h"
#include "cardtext/title_area.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "display/analytic_cards.h"
#include "display/card_pieces.h"
#include "display/host_lookup.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "display/volume_cards.h"
#include "forms/analytic_host.h"
#include "forms/card_builders.h"
#include "forms/shelf_mark_column.h"
#include "record/link_index.h"
#include "record/shown_record.h"
#include "settings/settings.h"

namespace vorlane {

using namespace card_pieces;

namespace {

// The text ended by one full stop: a final "." or ". " is taken off and "." put back
// unless the text ends with "!", "." or "?".
void CloseWithOneStop(Text& text) {
    DropTrailingBlanks(text);
    StripTrailingDot(text, text);
    DropTrailingBlanks(text);
    AppendStopOnce(text);
}

void AppendProduced(Text& body, const Text& piece, int result, bool& present) {
    if (Produced(result, piece)) {
        body += piece;
        present = true;
    }
}

bool GeneralForm(PrintedAnalyticCard card) {
    return card == PrintedAnalyticCard::kCommonTitle || card == PrintedAnalyticCard::kPartAndHost;
}

// The heading: the 509 of a 509 heading; else the first 700; without one the corporate
// heading with ". " and the uniform title after it; without that the first 720, as the
// single-level cards have it. A standards record of the general forms is headed by its
// 029 numbers. The uniform title alone is never a heading.
Text AnalyticHeading(TextView record, bool standards) {
    Text heading;
    int result = kAreaAbsent;
    if (standards) {
        FormatPatentDocumentNumbers(record, heading, result);
        return Produced(result, heading) ? heading : Text();
    }
    if (Has509Heading(record)) {
        FormatField509Heading(record, heading, 1, result);
        return Produced(result, heading) ? heading : Text();
    }
    FormatFirst700Heading(record, heading, result);
    if (result != kAreaAbsent) {
        return Produced(result, heading) ? heading : Text();
    }
    heading.clear();
    FormatCorporateHeading(record, g_collectiveHeadingTag, heading, 1, result);
    if (Produced(result, heading)) {
        Text uniform;
        int uniformResult = kAreaAbsent;
        FormatUniformTitle(record, uniform, 0, uniformResult);
        if (Produced(uniformResult, uniform)) {
            DropTrailingBlanks(heading);
            heading += EndsWithStopMark(heading) ? u" " : u". ";
            heading += uniform;
        }
        return heading;
    }
    heading.clear();
    FormatFirst720Heading(record, heading, result);
    return Produced(result, heading) ? heading : Text();
}

// The record's own shelf marks (852, else 899) with their copy note and number.
Text OwnShelfMarks(TextView record, Text& copyNote, Text& copyNumber) {
    Text list;
    int result = kAreaAbsent;
    FormatShelfMarks852(record, list, u"", 0, copyNote, copyNumber, result);
    if (Produced(result, list)) {
        return list;
    }
    list.clear();
    copyNote.clear();
    copyNumber.clear();
    FormatShelfMarks899(record, list, u"", 0, copyNote, copyNumber, result);
    return Produced(result, list) ? list : Text();
}

// The part's own description and what follows it after " // ".
struct AnalyticBody {
    Text text;
    bool present = false;
};

AnalyticBody PartDescription(TextView record, PrintedAnalyticCard card, bool standards,
                             const AnalyticHostInfo& host, Text& ownSeries) {
    AnalyticBody body;
    Text piece;
    int result = kAreaAbsent;
    int ind1 = 0;
    FormatTitleArea(record, standards ? u"bdfg" : u"", u"", piece, ind1, result);
    AppendProduced(body.text, piece, result, body.present);
    piece.clear();
    FormatEditionArea(record, u"", piece, result);
    AppendProduced(body.text, piece, result, body.present);
    piece.clear();
    FormatMathematicalDataArea(record, piece, result);
    AppendProduced(body.text, piece, result, body.present);
    if (standards) {
        Append229(record, host, body.text, body.present);
    }

    if (card != PrintedAnalyticCard::kPartAndHost) {
        piece.clear();
        FormatPublicationArea(record, u"", piece, result);
        if (Produced(result, piece)) {
            AppendProduced(body.text, piece, result, body.present);
        } else if (card == PrintedAnalyticCard::kCommonTitle && !host.hostPublicationArea.empty()) {
            body.text += host.hostPublicationArea;
            body.present = true;
        }
        // The part's place in its host, from the link, stands for its extent: in the
        // part's description on the common-title card, which prints no host; after the
        // host, in its entry, on the others, and there only, once.
        if (!host.pages.empty()) {
            if (card == PrintedAnalyticCard::kCommonTitle) {
                Text location = host.pages;
                AppendStopOnce(location);
                body.text += u"- " + location + u" ";
            }
            body.present = true;
        } else {
            piece.clear();
            FormatPhysicalDescriptionArea(record, u"", 1, piece, result);
            AppendProduced(body.text, piece, result, body.present);
        }
    } else if (!host.pages.empty()) {
        // Printed in the host's entry only; it still makes the part described.
        body.present = true;
    }

    piece.clear();
    FormatSeriesArea(record, u"f", piece, result);
    if (Produced(result, piece)) {
        ownSeries = piece;
        DropTrailingBlanks(ownSeries);
        StripTrailingDot(ownSeries, ownSeries);
        if (GeneralForm(card)) {
            body.text += piece;
            body.present = true;
        }
    } else if (card == PrintedAnalyticCard::kCommonTitle && !host.hostSeries.empty()) {
        body.text += u"- " + SeriesInParentheses(host.hostSeries) + u". ";
        body.present = true;
    }
    if (standards) {
        AppendStandardsGroup(record, host, StandardsGroupOpening::kDashBeforeNumbers, body.text,
                             body.present);
    }
    return body;
}

// " // ", the host's 029 numbers (part-and-host card), the set, the hosts, the series
// and the ISSN. The own series of the maps, subject and topographic cards is printed
// only here; the general part-and-host card has it in the part's description and
// prints the host series here only, once.
void AppendHostPart(PrintedAnalyticCard card, const AnalyticHostInfo& host, const Text& ownSeries,
                    Text& body) {
    DropTrailingBlanks(body);
    StripTrailingDot(body, body);
    DropTrailingBlanks(body);
    body += u" // ";
    // The hosts' numbers head the host's description as a heading does its title.
    if (card == PrintedAnalyticCard::kPartAndHost && !host.hostNumbers.empty()) {
        Text numbers = host.hostNumbers;
        CloseWithOneStop(numbers);
        body += numbers + u" ";
    }
    Text described;
    if (host.setDescribed == 1) {
        AppendCardElement(described, host.setDescription);
    }
    if (host.hostDescribed == 1) {
        AppendCardElement(described, host.hostDescriptions);
    }
    CloseWithOneStop(described);
    body += described;
    const Text hostSeries = SeriesInParentheses(host.hostSeries);
    if (card == PrintedAnalyticCard::kPartAndHost) {
        if (!hostSeries.empty()) {
            body += u" - " + hostSeries + u".";
        }
    } else if (!hostSeries.empty() || !ownSeries.empty()) {
        if (ownSeries.empty()) {
            body += u" - " + hostSeries;
        } else {
            body += u" " + ownSeries + hostSeries;
        }
        body += u".";
    }
    if (!host.hostIssn.empty()) {
        body += u" - " + Trimmed(host.hostIssn);
    }
}

// One card of an analytic record, appended to out with the top text above it.
void BuildPrintedAnalyticCard(PrintedAnalyticCard card, TextView record, int showShelfMark,
                              int showTracing, TextView topText, Text& out) {
    if (record.empty()) {
        return;
    }
    g_savedCardWidth = g_cardWidth;
    const CardWidthScope keepWidth(g_cardWidth);
    const RecordLengthScope keepLength(g_recordLength);

    AnalyticHostInfo host;
    GatherPrintedAnalyticHost(record, card, host);

    // The shelf marks: the hosts' (or, when only a set gave some, the set's) replace
    // the record's own, and then no copy note or number is printed.
    Text list, copyNote, copyNumber;
    if (host.shelfMarksFromHost == 1) {
        list = host.hostShelfMarks.empty() ? host.setShelfMarks : host.hostShelfMarks;
    } else {
        list = OwnShelfMarks(record, copyNote, copyNumber);
    }
    ShelfMarkRules rules;
    rules.copyNumberLineEnds = card == PrintedAnalyticCard::kMapCatalogue ? 2 : 1;
    ShelfMarkColumnLayout column(rules);
    column.LayOut(list, showShelfMark != 0);
    column.SetCopyNotes(std::move(copyNote), GeneralForm(card) ? Text() : std::move(copyNumber));
    const int base = column.base();

    const bool standards = GeneralForm(card) && IsStandardsRecord(record);
    const Text heading = AnalyticHeading(record, standards);

    Text ownSeries;
    AnalyticBody body = PartDescription(record, card, standards, host, ownSeries);
    if (card != PrintedAnalyticCard::kCommonTitle && body.present &&
        (host.setDescribed == 1 || host.hostDescribed == 1)) {
        AppendHostPart(card, host, ownSeries, body.text);
    }

    Text notes, tracing;
    if (GeneralForm(card)) {
        int result = kAreaAbsent;
        FormatNotesByTagList(record, notes, kAnalyticNoteTags, result, 0);
        if (!Produced(result, notes)) {
            notes.clear();
        }
        if (showTracing == 1) {
            Text tags;
            BuildTracing(g_linkIndex, record, tracing, tags, result);
        }
    }
    Text subjects;
    if (OptionOn(ListOption::SubjectHeadings)) {
        int status = kAreaAbsent;
        FormatSubjectBlock(record, host.heldRecord, 1, 1, subjects, 0, 1, status);
    }

    Text text;
    if (column.shown()) {
        text += column.paragraph() + LineEnd();
    }
    const Text nested = HeldRecordCard(host, column.shown(), HeldRecordLinks::kGivenBack);
    if (!nested.empty()) {
        text += nested + LineEnd() + LineEnd();
    }
    if (!heading.empty()) {
        text += Wrapped(heading, 4, 10) + LineEnd();
    }
    if (body.present) {
        text += Wrapped(body.text, 7, 4);
    }
    if (!notes.empty()) {
        text += LineEnd() + Wrapped(notes, 7, 4);
    }
    if (!tracing.empty()) {
        text += LineEnd() + LineEnd() + Wrapped(tracing, base, base);
    }
    if (!subjects.empty()) {
        text += LineEnd() + LineEnd() + Wrapped(subjects, 7, 4);
    }

    Text laidOut = column.PlaceLines(text, u"", !heading.empty());
    column.AppendCopyNotes(laidOut);
    if (!topText.empty()) {
        const int indent = base + column.dashWidth();
        out += Wrapped(topText, indent, indent + 3) + LineEnd();
    }
    out += laidOut;
    column.Close();
}

}  // namespace

void BuildMapCatalogueAnalyticCard(TextView record, int showShelfMark, int /*showTracing*/,
                                   int /*showDepositLine*/, TextView /*departmentMark*/,
                                   TextView topText, int /*mergeFlag*/, Text& out) {
    BuildPrintedAnalyticCard(PrintedAnalyticCard::kMapCatalogue, record, showShelfMark, 0, topText,
                             out);
}

void BuildSubjectCatalogueAnalyticCard(TextView record, int showShelfMark, int /*showTracing*/,
                                       int /*showDepositLine*/, TextView /*departmentMark*/,
                                       TextView topText, int /*mergeFlag*/, Text& out) {
    BuildPrintedAnalyticCard(PrintedAnalyticCard::kSubjectOrTopographic, record, showShelfMark, 0,
                             topText, out);
}

void BuildMapTopographicAnalyticCard(TextView record, int showShelfMark, int showTracing,
                                     int showDepositLine, TextView departmentMark, TextView topText,
                                     int mergeFlag, Text& out) {
    BuildSubjectCatalogueAnalyticCard(record, showShelfMark, showTracing, showDepositLine,
                                      departmentMark, topText, mergeFlag, out);
}

void BuildCatalogueAnalyticCardWithCommonTitle(TextView record, int showShelfMark, int showTracing,
                                               int /*showDepositLine*/, TextView /*departmentMark*/,
                                               TextView topText, int /*mergeFlag*/, Text& out) {
    BuildPrintedAnalyticCard(PrintedAnalyticCard::kCommonTitle, record, showShelfMark, showTracing,
                             topText, out);
}

void BuildCatalogueAnalyticCardWithoutCommonTitle(TextView record, int showShelfMark,
                                                  int showTracing, int /*showDepositLine*/,
                                                  TextView /*departmentMark*/, TextView topText,
                                                  int /*mergeFlag*/, Text& out) {
    BuildPrintedAnalyticCard(PrintedAnalyticCard::kPartAndHost, record, showShelfMark, showTracing,
                             topText, out);
}

}  // namespace vorlane
