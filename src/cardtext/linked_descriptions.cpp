#include "cardtext/linked_descriptions.h"

#include <array>

#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/field_text_areas.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/punctuation.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/subject_tracings.h"
#include "cardtext/uniform_titles.h"

namespace vorlane {

namespace {

constexpr int kParagraphFirstIndent = 7;
constexpr int kParagraphNextIndent = 4;
constexpr int kHeadingFirstIndent = 4;
constexpr int kHeadingNextIndent = 10;

constexpr std::array<TextView, 7> kLbcEditionCodes = {
    u"LBC/M", u"LBC/A", u"LBC/SL", u"LBC/SL-A", u"LBC/PL", u"LBC/RL", u"LBC/L",
};

Text LineEnd() {
    return g_lineEndCr + g_lineEndLf;
}

Text BlockBreak() {
    return LineEnd() + LineEnd();
}

// Where the fields of the described record come from: the fields embedded in a link
// field, or the fields of a record read whole.
class FieldSource {
  public:
    static FieldSource Embedded(TextView linkField) { return FieldSource(linkField, true); }
    static FieldSource OwnFields(TextView record) { return FieldSource(record, false); }

    // The n-th occurrence of tag; false when it is absent or its text is empty, which
    // ends every walk over a tag.
    bool Get(TextView tag, int n, Text& field) const {
        if (embedded_) {
            GetEmbeddedField(tag, text_, field, n);
        } else if (GetFieldLength(tag, text_, n) >= 0) {
            GetField(tag, text_, field, n);
        } else {
            field.clear();
        }
        return !field.empty();
    }
    // The text the notes are collected from.
    TextView text() const { return text_; }

  private:
    FieldSource(TextView text, bool embedded) : text_(text), embedded_(embedded) {}
    TextView text_;
    bool embedded_;
};

// How a member of the family builds the description paragraph.
struct ParagraphRules {
    bool allAreas;         // every area, whatever areaTags says
    TextView areaTags;     // otherwise the areas listed here
    TextView skip210;      // SkipCodes of the publication area
    TextView seriesClose;  // ")" or ")."
    bool isbn;             // whether the ISBN part is shown
    bool partNumberFirst;  // $h of the 200 and ": " before the title area
    bool wrap;             // the paragraph wrapped 7/4
};

bool TakesArea(const ParagraphRules& rules, TextView tag) {
    return rules.allAreas || TagListContains(rules.areaTags, tag) != 0;
}

bool ListsIsbn(TextView areaTags) {
    return TagListContains(areaTags, u"010") != 0;
}

using AreaFormatter = void (*)(TextView, TextView, Text&, int&);

// Every occurrence of an area tag, up to the first absent or empty one, with the lead
// of the first occurrence (the first occurrence of the tag even when its text came out
// empty), the lead of the later ones and the closing after each text.
void AppendAreaOccurrences(const FieldSource& source, TextView tag, AreaFormatter format,
                           TextView skipCodes, TextView firstLead, TextView laterLead,
                           TextView close, Text& areas) {
    Text field;
    Text text;
    for (int n = 1; source.Get(tag, n, field); ++n) {
        int result = kAreaAbsent;
        format(field, skipCodes, text, result);
        if (result != kAreaProduced || text.empty()) {
            continue;
        }
        areas += n == 1 ? firstLead : laterLead;
        areas += text;
        areas += close;
    }
}

// Appends one ISBN text with one ISBD area separator before it. The texts arrive
// with a "- " of their own unless they open with a print run, and the text before
// them ends in ". " (or, after a series, ")" or ")."): the separator is put here,
// so that each case shows ". - " (" - " after "!", "." or "?") exactly once. A text
// that carries no number at all is not shown.
void AppendIsbnText(TextView isbn, Text& paragraph) {
    TextView body = isbn;
    if (StartsWith(body, u"- ") != 0) {
        body.remove_prefix(2);
    }
    if (body.find_first_not_of(kBlank) == TextView::npos) {
        return;
    }
    TrimTrailingBlanks(paragraph, paragraph);
    paragraph += EndsWithStopMark(paragraph) ? u" - " : u". - ";
    paragraph += body;
}

Text BuildDescriptionParagraph(const FieldSource& source, const ParagraphRules& rules) {
    Text areas;
    Text field;
    if (TakesArea(rules, u"200") && source.Get(u"200", 1, field)) {
        Text title;
        int result = kAreaAbsent;
        FormatTitleAreaFromField(field, u"", title, result);
        if (result == kAreaProduced && !title.empty()) {
            if (rules.partNumberFirst) {
                Text part;
                GetSubfield(u"h", field, part);
                if (!part.empty()) {
                    areas += part;
                    areas += u": ";
                }
            }
            areas += title;
        }
    }
    if (TakesArea(rules, u"205")) {
        AppendAreaOccurrences(source, u"205", FormatEditionAreaFromField, u"", u"- ", u"", u"",
                              areas);
    }
    if (TakesArea(rules, u"210")) {
        AppendAreaOccurrences(source, u"210", FormatPublicationAreaFromField, rules.skip210, u"- ",
                              u"", u"", areas);
    }
    if (TakesArea(rules, u"215")) {
        AppendAreaOccurrences(source, u"215", FormatPhysicalDescriptionAreaFromField, u"", u"- ",
                              u" ; ", u"", areas);
    }
    if (TakesArea(rules, u"225")) {
        AppendAreaOccurrences(source, u"225", FormatSeriesAreaFromField, u"", u"- (", u" (",
                              rules.seriesClose, areas);
    }
    // Notes and numbers only belong to a description that has an area.
    if (areas.empty()) {
        return areas;
    }

    Text notes;
    int notesResult = kAreaAbsent;
    CollectEmbeddedNotes(source.text(), notes, kLinkedNoteTags, notesResult);
    if (notesResult == kAreaProduced && !notes.empty()) {
        areas += u"- ";
        areas += notes;
    }

    if (rules.isbn) {
        Text isbn;
        for (int n = 1; source.Get(u"010", n, field); ++n) {
            int result = kAreaAbsent;
            FormatIsbnAreaFromField(field, isbn, result);
            if (result == kAreaProduced && !isbn.empty()) {
                AppendIsbnText(isbn, areas);
            }
        }
    }

    if (!rules.wrap) {
        return areas;
    }
    Text wrapped;
    WrapParagraph(areas, wrapped, kParagraphFirstIndent, kParagraphNextIndent);
    return wrapped;
}

// The uniform title of the embedded 500 fields: the first that gives a text.
Text EmbeddedUniformTitle(TextView linkField) {
    Text field;
    Text title;
    for (int j = 1;; ++j) {
        GetEmbeddedField(u"500", linkField, field, j);
        if (field.empty()) {
            return {};
        }
        int isSystem = 0;
        int result = kAreaAbsent;
        FormatUniformTitleSubjectHeading(field, title, 1, isSystem, result);
        if (result == kAreaProduced && !title.empty()) {
            return title;
        }
    }
}

// The heading of the linked record, unwrapped: a uniform title follows a corporate
// name, stands alone without a name, and is not shown beside a personal or family name.
Text HeadingText(TextView linkField) {
    const Text uniformTitle = EmbeddedUniformTitle(linkField);

    Text heading;
    int result = kAreaAbsent;
    Text field;
    const auto embedded = [&](TextView tag) {
        GetEmbeddedField(tag, linkField, field, 1);
        return !field.empty();
    };
    if (embedded(u"700")) {
        FormatPersonalNameHeading(field, heading, result);
    } else if (embedded(u"710")) {
        FormatCorporateNameFromField(field, heading, result);
        if (!uniformTitle.empty()) {
            if (!heading.empty()) {
                heading += u". ";
            }
            heading += uniformTitle;
        } else {
            heading += u".";
        }
    } else if (embedded(u"720")) {
        FormatPersonalNameHeadingSized(field, heading, result);
    }
    if (result != kAreaProduced || heading.empty()) {
        heading = uniformTitle;
    }
    return heading;
}

Text BuildHeadingBlock(TextView linkField) {
    Text heading = HeadingText(linkField);
    if (heading.empty()) {
        return {};
    }
    Text wrapped;
    WrapParagraph(heading, wrapped, kHeadingFirstIndent, kHeadingNextIndent);
    wrapped += LineEnd();
    return wrapped;
}

// Appends a block of its own: an empty line, then the text wrapped 7/4.
void AppendBlock(Text text, Text& item) {
    Text wrapped;
    WrapParagraph(text, wrapped, kParagraphFirstIndent, kParagraphNextIndent);
    item += BlockBreak();
    item += wrapped;
}

Text BuildSubjectBlock(TextView linkField) {
    Text tracing;
    int status = kAreaAbsent;
    FormatLinkedSubjectTracings(linkField, tracing, status);
    Text block;
    if (status == kAreaProduced && !tracing.empty()) {
        AppendBlock(tracing, block);
    }
    return block;
}

void AddClassNumber(TextView number, int result, Text& list) {
    if (result != kAreaProduced || number.empty()) {
        return;
    }
    if (!list.empty()) {
        list += u" + ";
    }
    list += number;
}

Text BuildClassificationLines(TextView linkField) {
    Text udc;
    Text field;
    Text number;
    int result = kAreaAbsent;
    for (int n = 1;; ++n) {
        GetEmbeddedField(u"675", linkField, field, n);
        if (field.empty()) {
            break;
        }
        FormatUdcNumberFromField(field, number, result);
        AddClassNumber(number, result, udc);
    }

    Text grnti;
    // Lists 0 and 1 take the LBC numbers without edition, letter first and digit first;
    // the others one edition each, in the order of kLbcEditionCodes.
    std::array<Text, 2 + kLbcEditionCodes.size()> lbc;
    for (int n = 1;; ++n) {
        GetEmbeddedField(u"686", linkField, field, n);
        if (field.empty()) {
            break;
        }
        FormatGrntiNumberFromField(field, number, result);
        AddClassNumber(number, result, grnti);
        FormatLbcNumberLetterFirstFromField(field, number, result);
        AddClassNumber(number, result, lbc[0]);
        FormatLbcNumberDigitFirstFromField(field, number, result);
        AddClassNumber(number, result, lbc[1]);
        for (size_t e = 0; e < kLbcEditionCodes.size(); ++e) {
            FormatLbcNumberOfEditionFromField(field, number, kLbcEditionCodes[e], result);
            AddClassNumber(number, result, lbc[2 + e]);
        }
    }

    Text lines;
    if (!udc.empty()) {
        AppendBlock(u"УДК  " + udc, lines);
    }
    if (!grnti.empty()) {
        AppendBlock(u"ГРНТИ  " + grnti, lines);
    }
    for (const Text& list : lbc) {
        if (!list.empty()) {
            AppendBlock(u"ББК  " + list, lines);
        }
    }
    return lines;
}

Text BuildItem(TextView linkField, const ParagraphRules& rules, bool withHeading) {
    Text item;
    if (withHeading) {
        item += BuildHeadingBlock(linkField);
    }
    item += BuildDescriptionParagraph(FieldSource::Embedded(linkField), rules);
    item += BuildSubjectBlock(linkField);
    item += BuildClassificationLines(linkField);
    return item;
}

// The item as one run-on text, for a description that a card sets inside a paragraph
// of its own (a set or a host after " // "): the heading in front of the areas as a
// sentence of its own, and no subject block or classification lines, whose line
// breaks would tear that paragraph apart and whose numbers are the linked record's,
// not the card's.
Text BuildRunOnItem(TextView linkField, const ParagraphRules& rules) {
    Text item = HeadingText(linkField);
    if (!item.empty()) {
        item += EndsWithStopMark(item) ? u" " : u". ";
    }
    item += BuildDescriptionParagraph(FieldSource::Embedded(linkField), rules);
    return item;
}

bool HasEmbeddedRecordId(TextView linkField) {
    Text id;
    GetEmbeddedField(u"001", linkField, id, 1);
    return !id.empty();
}

bool HasVolumeDesignation(TextView linkField) {
    Text title;
    GetEmbeddedField(u"200", linkField, title, 1);
    if (title.empty()) {
        return false;
    }
    Text volume;
    GetSubfield(u"v", title, volume);
    return !volume.empty();
}

// The walk of the members that describe every qualifying occurrence of a link tag.
void FormatEveryLinkOccurrence(TextView tag, TextView record, bool needsVolume,
                               const ParagraphRules& rules, bool withHeading, Text& out,
                               int& status) {
    if (GetFieldLength(tag, record, 1) < 0) {
        status = kAreaAbsent;
        return;
    }
    Text collected;
    Text field;
    for (int i = 1; GetFieldLength(tag, record, i) >= 0; ++i) {
        GetField(tag, record, field, i);
        const bool passOver =
            HasEmbeddedRecordId(field) || (needsVolume && !HasVolumeDesignation(field));
        if (!passOver) {
            // The break goes in also for an empty item.
            collected += BlockBreak();
            collected += BuildItem(field, rules, withHeading);
        }
        if (field.empty()) {
            break;
        }
    }
    out += collected;
    status = kAreaProduced;
}

void AppendShelfMark(TextView mark, int result, int j, Text& marks) {
    if (result != kAreaProduced || mark.empty()) {
        return;
    }
    if (j > 1) {
        marks += u",  ";
    }
    marks += mark;
}

}  // namespace

void ApplyBriefDescriptionEnding(Text& text) {
    if (text.empty()) {
        return;
    }
    const bool stop = EndsWithStopMark(text);
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    text += stop ? u" " : u". ";
}

void FormatLinkedSources(TextView record, Text& out, int& status) {
    const ParagraphRules rules{true, u"", u"", u")", true, true, true};
    FormatEveryLinkOccurrence(u"463", record, false, rules, false, out, status);
}

void FormatLinkedDescription(TextView linkTag, TextView record, Text& out, int& status) {
    const ParagraphRules rules{true, u"", u"", u").", true, false, true};
    FormatEveryLinkOccurrence(linkTag, record, true, rules, true, out, status);
}

void FormatLinkedSetDescription(TextView record, TextView areaTags, Text& out, int& status) {
    if (GetFieldLength(u"461", record, 1) < 0) {
        status = kAreaAbsent;
        return;
    }
    const Text field = FieldText(u"461", record, 1);
    const ParagraphRules rules{false, areaTags, u"c", u").", ListsIsbn(areaTags), false, false};
    Text text = BuildRunOnItem(field, rules);
    ApplyBriefDescriptionEnding(text);
    out += text;
    status = kAreaProduced;
}

void FormatLinkedSourceDescription(TextView record, TextView areaTags, Text& out, Text& shelfMarks,
                                   int occurrence, int& status) {
    if (occurrence < 1 || GetFieldLength(u"463", record, occurrence) < 0) {
        status = kAreaAbsent;
        return;
    }
    const Text field = FieldText(u"463", record, occurrence);

    Text marks;
    Text copy;
    Text mark;
    for (int j = 1;; ++j) {
        int result = kAreaAbsent;
        GetEmbeddedField(u"852", field, copy, j);
        if (!copy.empty()) {
            BuildShelfMark852(copy, mark, result);
        } else {
            GetEmbeddedField(u"899", field, copy, j);
            if (copy.empty()) {
                break;
            }
            BuildShelfMark899(copy, mark, result);
        }
        AppendShelfMark(mark, result, j, marks);
    }

    const ParagraphRules rules{false, areaTags, u"", u").", true, false, false};
    Text text = BuildRunOnItem(field, rules);
    status = kAreaProduced;
    if (text.empty()) {
        return;
    }
    if (!EndsWithStopMark(text) && text.back() != kBlank) {
        text += u".";
    }
    shelfMarks += marks;
    out += text;
}

void FormatFetchedRecordBrief(TextView record, TextView areaTags, Text& out, Text& shelfMarks,
                              int& status) {
    Text marks;
    Text field;
    Text mark;
    for (int j = 1; GetFieldLength(u"852", record, j) >= 0; ++j) {
        GetField(u"852", record, field, j);
        if (field.empty()) {
            break;
        }
        int result = kAreaAbsent;
        BuildShelfMark852(field, mark, result);
        AppendShelfMark(mark, result, j, marks);
    }
    if (marks.empty()) {
        for (int j = 1; GetFieldLength(u"899", record, j) >= 0; ++j) {
            GetField(u"899", record, field, j);
            if (field.empty()) {
                break;
            }
            int result = kAreaAbsent;
            BuildShelfMark899(field, mark, result);
            AppendShelfMark(mark, result, j, marks);
        }
    }

    const ParagraphRules rules{false, areaTags, u"c", u")", ListsIsbn(areaTags), false, false};
    Text text = BuildDescriptionParagraph(FieldSource::OwnFields(record), rules);
    ApplyBriefDescriptionEnding(text);
    shelfMarks += marks;
    out += text;
    status = kAreaProduced;
}

void GetRecordSourceBase(TextView record, int& result) {
    int base = kSourceBaseNone;
    // The 801 fields as views into the record, up to the first empty one.
    ForEachFieldOf(u"801", record, [&](TextView field) {
        if (field.empty()) {
            return false;
        }
        if (CharAt(field, 2) != u'1') {
            return true;
        }
        const TextView system = SubfieldOf(u"2", field);
        if (system == u"wmulp_isis" || system == u"wmfet_isis") {
            base = kSourceBaseWmulpOrWmfet;
        } else if (system == u"nobe_isis") {
            base = kSourceBaseNobe;
        }
        return false;
    });
    result = base;
}

}  // namespace vorlane
