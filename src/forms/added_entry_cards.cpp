// The added-entry cards, one builder per heading field or group of fields, on the frame
// of forms/added_entry_frame.h. Most cards stack, in this order, the added heading, the
// record's main heading and its brief description; they differ in the heading, its
// indents, the uniform title they take and the gaps beside the shelf-mark column
// (FrameCardRules). The title card, the card of a work issued with the record and the
// card of a standard in a collection have orders of their own.

#include <functional>

#include "cardtext/added_entry_headings.h"
#include "cardtext/card_text.h"
#include "cardtext/description_areas.h"
#include "cardtext/embedded_areas.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/punctuation.h"
#include "cardtext/series_areas.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/title_area.h"
#include "display/card_pieces.h"
#include "display/record_card.h"
#include "display/volume_cards.h"
#include "forms/added_entry_frame.h"
#include "forms/added_entry_parts.h"
#include "forms/card_builders.h"
#include "forms/form_cards.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;
using card_pieces::Produced;
using card_pieces::Wrapped;

// What a card of the common order differs in.
struct FrameCardRules {
    ShelfMarkRules marks = AddedEntryShelfMarkRules();
    // The title area's skip codes for a standard and for any other record.
    Text standardSkipCodes = u"bdfg";
    Text skipCodes = u"dfg";
    // FormatUniformTitle's mode for the uniform title (1: indicators "10", 0: "11");
    // -1 takes none.
    int uniformMode = 1;
    // A corporate main heading gets "." or ". " and the uniform title.
    bool corporateStop = true;
    // The uniform title standing alone as the main heading: its indents from the base.
    int aloneFirst = 3;
    int aloneNext = 9;
    // The name cards: a uniform title alone follows the heading on the next line, and
    // a card with a heading and a uniform title has an empty line after the main
    // heading.
    bool namesUniform = false;
    // The first 509 of the card's own record, when its first indicator is not "1",
    // gives the main heading in place of the names.
    bool mainHeadingFrom509 = false;
    Text publicationSkipCodes = u"c";
    // The descriptions of the record's sources (463) after the body.
    bool linkedSources = false;
    // The marks' paragraph stands whenever a mark does, without a language note.
    bool markHead = false;
    int trailerFirst = 12;
    int trailerNext = 9;
    // An occurrence whose heading is empty gives no card.
    bool noCardWithoutHeading = false;
    // The copy note of the holdings in braces at the end, without the copy number.
    bool copyNote = false;
};

Text LinkedSourcesBlock(TextView record) {
    Text sources;
    int status = kAreaAbsent;
    FormatLinkedSources(record, sources, status);
    return Produced(status, sources) ? LineEnd() + sources : Text();
}

Text WrappedIfAny(TextView text, int first, int next) {
    return text.empty() ? Text() : Wrapped(text, first, next);
}

void RemoveFinalLineEnd(Text& text) {
    const Text end = LineEnd();
    if (text.ends_with(end)) {
        text.resize(text.size() - end.size());
    }
}

// The card of the common order: the added heading (the heading function, given the
// frame after the shelf-mark layout, returns the wrapped block with its line end), an
// empty line, the main heading, the body, the sources and the trailer.
void BuildFrameCard(TextView record, AddedEntryVariant variant, TextView trailer,
                    const FrameCardRules& rules,
                    const std::function<Text(const AddedEntryFrame&)>& heading, Text& out) {
    ShelfMarkRules marks = rules.marks;
    marks.copyNoteBlocks = rules.copyNote;
    AddedEntryFrame frame(record, variant, marks);
    if (frame.empty()) {
        return;
    }
    if (rules.copyNote) {
        frame.column().SetCopyNotes(Text(frame.column().copyNote()), Text());
    }
    const bool mainFrom509 = rules.mainHeadingFrom509 && FirstField509NotIndicator1(record);
    const Text skipCodes = TitleSkipCodes(record, rules.standardSkipCodes, rules.skipCodes);
    Text headingBlock = heading(frame);
    frame.DescribeFromSetRecord();
    if (rules.noCardWithoutHeading && headingBlock.empty()) {
        frame.FinishWithoutCard();
        return;
    }
    const TextView described = frame.described();
    const int base = frame.base();

    const Text uniform =
        rules.uniformMode < 0 ? Text() : CardUniformTitle(described, rules.uniformMode);
    const Text main = mainFrom509 ? Field509MainHeading(described)
                                  : MainHeadingChain(described, uniform, rules.corporateStop);
    Text mainBlock;
    if (!main.empty()) {
        mainBlock = Wrapped(main, base, base + 6);
    } else if (!uniform.empty()) {
        mainBlock = Wrapped(uniform, base + rules.aloneFirst, base + rules.aloneNext);
        if (rules.namesUniform) {
            RemoveFinalLineEnd(headingBlock);
        }
    }

    BodyRules bodyRules;
    bodyRules.skipCodes = skipCodes;
    bodyRules.volumeDesignation = frame.VolumeDesignation();
    bodyRules.editionAndPublication = frame.fullCard();
    bodyRules.publicationSkipCodes = rules.publicationSkipCodes;
    const Text body = WrappedIfAny(CardBodyText(described, bodyRules), base + 3, base);

    Text block = rules.markHead ? frame.MarkHead() : frame.ParagraphHead();
    if (!headingBlock.empty()) {
        block += headingBlock + LineEnd();
    }
    if (!mainBlock.empty()) {
        block += mainBlock + LineEnd();
    }
    if (rules.namesUniform && !headingBlock.empty() && !uniform.empty()) {
        block += LineEnd();
    }
    block += body;
    if (rules.linkedSources) {
        block += LinkedSourcesBlock(described);
    }
    block += frame.TrailerBlock(trailer, rules.trailerFirst, rules.trailerNext);
    frame.Finish(block, !mainBlock.empty(), out);
}

// The subject cards: the heading at base + 3 / base (605: base + 6 / base + 3).
void BuildSubjectCard(TextView record, TextView tag, int occurrence, Text& out, int variant,
                      TextView trailer) {
    const bool is605 = tag == u"605";
    BuildFrameCard(
        record, variant, trailer, {},
        [&](const AddedEntryFrame& frame) {
            return AddedHeadingBlock(SubjectHeadingText(frame.record(), tag, occurrence),
                                     frame.base(), is605 ? 6 : 3, is605 ? 3 : 0);
        },
        out);
}

// The name cards: 701, 702, 711/741, 712/742, 721, 722.
void BuildNameCard(TextView record, TextView tag, int occurrence, Text& out, int variant,
                   TextView trailer) {
    FrameCardRules rules;
    const bool family = tag == u"721" || tag == u"722";
    rules.uniformMode = family ? 1 : 0;
    rules.aloneFirst = 6;
    rules.aloneNext = 9;
    rules.namesUniform = true;
    rules.marks.line2GapWithHeading = 6;
    rules.marks.line2GapWithoutHeading = 6;
    if (tag == u"701") {
        rules.marks.noMarkLine2Shift = 9;
        rules.marks.line3GapWithHeading = 5;
        rules.marks.noMarkLine3ShiftWithHeading = 9;
    }
    if (tag == u"702") {
        rules.marks.noMarkWidth = 52;
        rules.mainHeadingFrom509 = true;
    }
    if (family) {
        rules.trailerFirst = 9;
        rules.trailerNext = 6;
    }
    BuildFrameCard(
        record, variant, trailer, rules,
        [&](const AddedEntryFrame& frame) {
            return AddedHeadingBlock(NameHeadingText(frame.record(), tag, occurrence), frame.base(),
                                     3, 9);
        },
        out);
}

// The heading of a link field's own description (423, 464 of a standard): the
// standard's number or the link's main heading, wrapped at base / base + 6 without a
// final stop and without a line end.
Text LinkHeadingBlock(TextView linkField, bool standard, bool numberWhenNoHeading, int base) {
    Text heading;
    int result = kAreaAbsent;
    if (standard) {
        FormatEmbeddedPatentNumber(linkField, heading, result);
    } else {
        FormatEmbeddedMainHeading(linkField, heading, result);
        if (numberWhenNoHeading && result == kAreaProduced && heading.empty()) {
            FormatEmbeddedPatentNumber(linkField, heading, result);
        }
    }
    if (!Produced(result, heading)) {
        return {};
    }
    Text block = Wrapped(heading, base, base + 6);
    // The heading's own closing stop goes; that of a last initial is the name's.
    StripClosingStop(block, block);
    return block;
}

// One embedded area added to a run of areas: after "- " once an area stands.
void AddArea(TextView text, Text& areas, bool& any) {
    if (text.empty()) {
        return;
    }
    if (any) {
        areas += u"- ";
    }
    areas += text;
    any = true;
}

using EmbeddedFormatter = void (*)(TextView, TextView, Text&, int, int&);

Text EmbeddedText(EmbeddedFormatter format, TextView linkTag, TextView record, int occurrence) {
    Text text;
    int result = kAreaAbsent;
    format(linkTag, record, text, occurrence, result);
    return Produced(result, text) ? text : Text();
}

}  // namespace

void BuildAddedEntryCard600(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildSubjectCard(record, u"600", occurrence, out, variant, trailer);
}

void BuildAddedEntryCard601(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildSubjectCard(record, u"601", occurrence, out, variant, trailer);
}

void BuildAddedEntryCard602(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildSubjectCard(record, u"602", occurrence, out, variant, trailer);
}

void BuildAddedEntryCard605(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildSubjectCard(record, u"605", occurrence, out, variant, trailer);
}

void BuildAddedEntryCard604(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    FrameCardRules rules;
    rules.aloneFirst = 0;
    rules.aloneNext = 6;
    BuildFrameCard(
        record, variant, trailer, rules,
        [&](const AddedEntryFrame& frame) {
            // Laid out in lines by its formatter, taken as it stands.
            Text heading;
            FormatHeading604(frame.record(), heading, frame.base(), occurrence);
            return heading;
        },
        out);
}

void BuildAddedEntryCard701(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildNameCard(record, u"701", occurrence, out, variant, trailer);
}

void BuildAddedEntryCard702(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildNameCard(record, u"702", occurrence, out, variant, trailer);
}

void BuildAddedEntryCard71x(TextView record, TextView tag, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildNameCard(record, tag, occurrence, out, variant, trailer);
}

void BuildAddedEntryCard72x(TextView record, TextView tag, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildNameCard(record, tag, occurrence, out, variant, trailer);
}

void BuildAddedEntryCard79x(TextView record, TextView tag, int occurrence, Text& cardOut,
                            int& nextOccurrence, int variant, TextView trailer) {
    FrameCardRules rules;
    rules.marks.line2GapWithHeading = 6;
    rules.noCardWithoutHeading = true;
    BuildFrameCard(
        record, variant, trailer, rules,
        [&](const AddedEntryFrame& frame) {
            return OtherScriptHeadingBlock(frame.record(), tag, occurrence, frame.base(),
                                           nextOccurrence);
        },
        cardOut);
}

void BuildAddedEntryCard5xx(TextView record, TextView tag, int occurrence, Text& out, int variant,
                            TextView trailer) {
    FrameCardRules rules;
    rules.uniformMode = -1;
    rules.corporateStop = false;
    rules.publicationSkipCodes = u"cg";
    rules.marks.line2GapWithHeading = 9;
    rules.marks.line2GapWithoutHeading = 9;
    BuildFrameCard(
        record, variant, trailer, rules,
        [&](const AddedEntryFrame& frame) {
            return TitleFieldHeadingBlock(frame.record(), tag, occurrence, frame.base());
        },
        out);
}

void BuildAddedEntryCard225And461(TextView record, int occurrence, Text& out, int kind, int variant,
                                  TextView trailer) {
    FrameCardRules rules;
    rules.aloneFirst = 0;
    rules.aloneNext = 6;
    rules.linkedSources = true;
    rules.markHead = true;
    BuildFrameCard(
        record, variant, trailer, rules,
        [&](const AddedEntryFrame& frame) {
            Text heading;
            if (kind == 1) {
                FormatSeriesStatement(frame.record(), heading, occurrence);
            } else {
                heading =
                    EmbeddedText(&FormatEmbeddedTitleArea, u"461", frame.record(), occurrence);
            }
            return AddedHeadingBlock(heading, frame.base(), 6, 3);
        },
        out);
}

// The component-part cards: the heading from the n-th 464 (its title, or its 509), the
// column up to 10 wide, and the copy note of the holdings in braces at the end.
void BuildComponentPartCard(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer, bool by509) {
    FrameCardRules rules;
    rules.marks.columnLimit = 10;
    rules.copyNote = true;
    rules.aloneFirst = 0;
    rules.aloneNext = 6;
    rules.mainHeadingFrom509 = true;
    rules.linkedSources = true;
    rules.markHead = true;
    BuildFrameCard(
        record, variant, trailer, rules,
        [&](const AddedEntryFrame& frame) {
            Text heading;
            int unused = kAreaAbsent;
            if (by509) {
                FormatEmbeddedField509(u"464", frame.record(), heading, occurrence, unused);
            } else {
                FormatEmbeddedTitleArea(u"464", frame.record(), heading, occurrence, unused);
            }
            return AddedHeadingBlock(heading, frame.base(), 6, 3);
        },
        out);
}

void BuildAddedEntryCard464(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    BuildComponentPartCard(record, occurrence, out, variant, trailer, false);
}

void BuildAddedEntryCard464By509(TextView record, int occurrence, Text& out, int variant,
                                 TextView trailer) {
    BuildComponentPartCard(record, occurrence, out, variant, trailer, true);
}

void BuildAddedEntryCard200(TextView record, int /*occurrence*/, Text& out, int variant,
                            TextView trailer) {
    FrameCardRules rules;
    rules.marks.line2GapWithHeading = 9;
    rules.marks.line2GapWithoutHeading = 9;
    rules.marks.noMarkLine2Shift = 9;
    Text unusedId;
    const bool analytic = !record.empty() && GetHostRecordId(record, unusedId) == 1;
    const Text host = analytic ? HostRecordOf(record) : Text();
    AddedEntryFrame frame(record, variant, rules.marks, host);
    if (frame.empty()) {
        return;
    }
    const int base = frame.base();
    const bool standard = IsStandardsRecord(record);
    const Text uniform = CardUniformTitle(record, 1);
    Text main;
    if (standard) {
        Text numbers;
        int result = kAreaAbsent;
        FormatPatentDocumentNumbers(record, numbers, result);
        main = Produced(result, numbers) ? numbers : Text();
    } else {
        main = MainHeadingChain(record, uniform, true);
    }
    // The uniform title alone stands as any other main heading.
    const Text mainBlock = WrappedIfAny(main.empty() ? uniform : main, base, base + 6);

    BodyRules bodyRules;
    bodyRules.skipCodes = TitleSkipCodes(record, u"bdgf", u"g");
    bodyRules.volumeDesignation = frame.VolumeDesignation();
    bodyRules.editionAndPublication = frame.fullCard();
    bodyRules.hostPublication = analytic;
    bodyRules.host = host;
    const Text body = WrappedIfAny(CardBodyText(record, bodyRules), base + 6, base + 3);

    Text block = frame.ParagraphHead();
    block += body;
    if (!mainBlock.empty()) {
        block += LineEnd() + LineEnd() + mainBlock;
    }
    block += LinkedSourcesBlock(record);
    block += frame.TrailerBlock(trailer, 12, 9);
    frame.Finish(block, !mainBlock.empty(), out);
}

void BuildAddedEntryCard423(TextView record, int occurrence, Text& out, int variant,
                            TextView trailer) {
    AddedEntryFrame frame(record, variant, AddedEntryShelfMarkRules());
    if (frame.empty()) {
        return;
    }
    const int base = frame.base();
    const bool standard = IsStandardsRecord(record);
    const Text skipCodes = TitleSkipCodes(record, u"bd", u"d");
    const Text link = FieldText(u"423", record, occurrence);
    const Text heading = LinkHeadingBlock(link, standard, false, base);

    // The work issued with the record: its title area, and for a standard its other
    // areas and notes.
    Text part = EmbeddedText(&FormatEmbeddedTitleArea, u"423", record, occurrence);
    bool any = !part.empty();
    Text areas;
    AddArea(EmbeddedText(&FormatEmbeddedEditionArea, u"423", record, occurrence), areas, any);
    AddArea(EmbeddedText(&FormatEmbeddedArea230, u"423", record, occurrence), areas, any);
    AddArea(EmbeddedText(&FormatEmbeddedPublicationArea, u"423", record, occurrence), areas, any);
    AddArea(EmbeddedText(&FormatEmbeddedPhysicalDescriptionArea, u"423", record, occurrence), areas,
            any);
    Text notes;
    int result = kAreaAbsent;
    FormatEmbeddedNotesArea(u"423", record, notes, occurrence, result);
    if (standard && any) {
        part += areas;
        part += notes;
    }

    frame.DescribeFromSetRecord();
    const TextView described = frame.described();
    const Text main = MainHeadingChain(described, u"", true);
    Text description;
    Text title;
    int ind1 = 0;
    result = kAreaAbsent;
    FormatTitleArea(described, skipCodes, u"", title, ind1, result);
    if (Produced(result, title)) {
        description = title;
    }
    Text series;
    result = kAreaAbsent;
    FormatSeriesArea(described, u"f", series, result);
    if (Produced(result, series)) {
        description += series;
    }
    // The record itself after " // ", which separates it from the work's own part: a
    // work with no part of its own leaves the separator out.
    Text body = part;
    if (!main.empty() || !description.empty()) {
        if (!part.empty()) {
            body += u" // ";
        }
        body += main;
        if (!main.empty() && !description.empty()) {
            body += u" ";
        }
        body += description;
    }

    Text block = frame.ParagraphHead();
    if (!heading.empty()) {
        block += heading + LineEnd();
    }
    block += WrappedIfAny(body, base + 3, base);
    block += LinkedSourcesBlock(described);
    block += frame.TrailerBlock(trailer, 12, 9);
    frame.Finish(block, !heading.empty(), out);
}

void BuildAddedEntryCard464Standard(TextView record, int occurrence, Text& out, int variant,
                                    TextView trailer) {
    AddedEntryFrame frame(record, variant, AddedEntryShelfMarkRules());
    if (frame.empty()) {
        return;
    }
    const int base = frame.base();
    const Text link = FieldText(u"464", record, occurrence);
    const Text heading = LinkHeadingBlock(link, IsStandardsRecord(record), true, base);

    // The standard's own description, from the 464 and the record's publication area.
    Text body;
    Text volume;
    int result = kAreaAbsent;
    FormatEmbeddedTitleAreaAndVolume(u"464", record, body, volume, occurrence, result);
    if (!Produced(result, body)) {
        body.clear();
        volume.clear();
    }
    bool any = !body.empty();
    Text areas;
    AddArea(EmbeddedText(&FormatEmbeddedEditionArea, u"464", record, occurrence), areas, any);
    AddArea(EmbeddedText(&FormatEmbeddedArea230, u"464", record, occurrence), areas, any);
    AddArea(EmbeddedText(&FormatEmbeddedPhysicalDescriptionArea, u"464", record, occurrence), areas,
            any);
    Text area239;
    result = kAreaAbsent;
    FormatEmbeddedArea239(u"464", record, area239, occurrence, result);
    if (Produced(result, area239)) {
        areas += any ? u" - " + area239 : area239;
        any = true;
    } else if (result == kAreaProduced) {
        // No 239 in the link: the record's own 229 (or 239) stands there.
        Text own229;
        int ownResult = kAreaAbsent;
        FormatField229(record, own229, ownResult);
        if (Produced(ownResult, own229)) {
            AddArea(own229, areas, any);
        }
    }
    Text publication;
    result = kAreaAbsent;
    FormatPublicationArea(record, u"", publication, result);
    if (Produced(result, publication)) {
        areas += any ? u" " + publication : publication;
        any = true;
    }
    if (!volume.empty()) {
        areas += u"- " + volume;
    }
    const Text series = EmbeddedText(&FormatEmbeddedSeriesArea, u"464", record, occurrence);
    if (!series.empty()) {
        // The series in parentheses, also when it is the first area.
        areas += any ? u". - (" : u"(";
        areas += series + u").";
        any = true;
    }
    Text notes;
    result = kAreaAbsent;
    FormatEmbeddedNotesArea(u"464", record, notes, occurrence, result);
    notes = notes.size() > 2 ? notes.substr(2) : Text();
    if (any) {
        body += areas;
        if (!body.empty() && !EndsWithStopMark(body) && body.back() != u' ') {
            body += u".";
        }
    }

    frame.DescribeFromSetRecord();
    Text block = frame.ParagraphHead();
    if (!heading.empty()) {
        block += heading + LineEnd();
    }
    block += WrappedIfAny(body, base + 3, base);
    block += LineEnd();
    block += WrappedIfAny(notes, base + 3, base);
    block += LinkedSourcesBlock(frame.described());
    block += frame.TrailerBlock(trailer, 12, 9);
    frame.Finish(block, !heading.empty(), out);
}

}  // namespace vorlane
