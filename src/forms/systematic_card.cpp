// The card of the systematic catalogue forms: one card per class-number heading, the
// heading with the department mark at the foot of the card, the record's notes, and
// for a volume whose class numbers add to its set's the set's description on top.
#include <initializer_list>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/punctuation.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/uniform_titles.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "forms/card_builders.h"
#include "forms/department_card_parts.h"
#include "forms/linked_name_entry.h"
#include "forms/set_record_card.h"
#include "forms/shelf_mark_column.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;
using card_pieces::Wrapped;

// The department of foreign literature's card and the card of the technical literature
// department's patent section have rules of their own.
constexpr TextView kForeignLiteratureMark = u"ДУФ";
constexpr TextView kPatentSectionMark = u"ТЕВ МЕП";
constexpr TextView kForeignLiteraturePrefix = u"ДУФ ";

ShelfMarkRules SystematicShelfMarkRules(bool foreignLiterature) {
    ShelfMarkRules rules;
    rules.firstHoldings = &FormatShelfMarks899;
    rules.secondHoldings = &FormatShelfMarks852;
    rules.columnLimit = 6;
    rules.noMarkWidth = ShelfMarkRules::kEntryWidth;
    rules.wideMarkFirstIndent = foreignLiterature ? 1 : 7;
    rules.copyNoteBlocks = false;
    return rules;
}

Text Blanks(int count) {
    return count > 0 ? Text(static_cast<size_t>(count), u' ') : Text();
}

// Wraps each line of a text of one entry per line on its own.
Text WrappedLines(TextView text, int firstIndent, int nextIndent) {
    const Text end = LineEnd();
    Text wrapped;
    size_t start = 0;
    while (start <= text.size()) {
        size_t at = text.find(end, start);
        if (at == TextView::npos) {
            at = text.size();
        }
        if (!wrapped.empty()) {
            wrapped += end;
        }
        wrapped += Wrapped(text.substr(start, at - start), firstIndent, nextIndent);
        start = at + end.size();
    }
    return wrapped;
}

// The names of the other-script name fields with their titles, else the titles of the
// 541 fields, each on lines of its own; a title after another one follows the stop that
// closes the one before.
Text NamesBlock(TextView record, int indent) {
    Text names;
    Text titles;
    FormatLinkedNameEntry(u"790", record, names, titles, 1);
    Text block;
    if (!names.empty()) {
        block = WrappedLines(names, indent, indent + 3);
        if (!titles.empty()) {
            block += LineEnd() + Wrapped(titles, indent + 3, indent);
        }
        return block;
    }
    for (int k = 1;; ++k) {
        Text title;
        int result = kAreaAbsent;
        FormatUniformTitleField(record, u"541", k, title, result);
        if (title.empty()) {
            break;
        }
        if (!block.empty()) {
            if (!EndsWithStopMark(block)) {
                block += u".";
            }
            block += LineEnd();
        }
        block += Wrapped(title, indent + 3, indent);
    }
    return block;
}

// The class-number line: the heading, then the department mark ending at the card
// width; a heading too long for both is cut and followed by "...   " and the mark.
Text ClassNumberLine(TextView classHeading, TextView departmentMark, int lead, bool patentSection,
                     bool foreignLiterature) {
    Text line = Blanks(lead) + Text(classHeading);
    const int length = static_cast<int>(line.size());
    const int mark = static_cast<int>(departmentMark.size());
    const int excess = length + 6 + mark - g_cardWidth;
    if (excess <= 0) {
        line += Blanks(g_cardWidth - length - mark);
    } else {
        const int keep = length - excess - (patentSection ? 4 : 0);
        line = line.substr(0, static_cast<size_t>(keep > 0 ? keep : 0)) + u"...   ";
    }
    if (!foreignLiterature) {
        line += departmentMark;
    }
    return line;
}

}  // namespace

void BuildSystematicCatalogueCard(TextView record, TextView departmentMark, TextView classHeading,
                                  int mergeFlag, Text& out, Text& /*spare*/, int& headingIndent) {
    if (record.empty()) {
        return;
    }
    g_savedCardWidth = g_cardWidth;
    const CardWidthScope entryWidth(g_cardWidth);
    const bool foreignLiterature = departmentMark == kForeignLiteratureMark;
    const bool patentSection = departmentMark == kPatentSectionMark;
    CardRecordFacts facts = ReadCardRecordFacts(record);
    if (foreignLiterature) {
        facts.languageNote.clear();
    }

    // The set's description on top, for a volume whose class numbers add to its set's.
    // The set record is read whole, whatever the volume's own length.
    Text setCard;
    int setHasHeading = 0;
    if (facts.volume && mergeFlag == 1) {
        Text setRecord;
        LoadSetRecord(g_linkIndex, OwnIdentifier(record), setRecord);
        if (!setRecord.empty()) {
            const RecordLengthScope setLength(static_cast<int>(setRecord.size()));
            BuildSetRecordCard(setRecord, foreignLiterature ? 1 : 0, setCard, setHasHeading);
        }
    }

    ShelfMarkColumnLayout column(SystematicShelfMarkRules(foreignLiterature));
    Text marks = column.LookUp(record, facts.volume, true);
    if (foreignLiterature && marks.starts_with(kForeignLiteraturePrefix)) {
        // The department's own mark is not repeated on its card.
        marks.erase(0, kForeignLiteraturePrefix.size());
    }
    column.LayOut(marks, true);
    const int indent = column.base();

    const Text heading =
        CardMainHeading(record, facts, false, false, UniformTitleHeading(record, 0));

    CardBodyRules rules;
    rules.titleSkipCodes = facts.standard ? u"bdfg" : foreignLiterature ? u"" : u"dg";
    rules.titlePlainCodes = patentSection && !facts.standard ? u"df" : u"";
    rules.mathematicalData = false;
    rules.standardParts = false;
    rules.centimetreMode = patentSection ? 0 : 1;
    Text body = CardBody(record, facts, rules);

    Text isbn;
    Text note300;
    Text note330;
    if (foreignLiterature) {
        isbn = IsbnArea(record);
        note300 = NotesOfTag(u"300", record);
        note330 = NotesOfTag(u"330", record);
    }
    const Text note327 = NotesOfTag(u"327", record);
    const Text noteList = NotesByTagList(record, TagList(u"320"));
    if (!body.empty() && note300.empty() && note327.empty() && noteList.empty()) {
        body += isbn;
    }
    Text notesBlock;
    Text block330;
    if (facts.volume) {
        // A volume's notes run on after its body.
        Text merged;
        for (const Text* note :
             std::initializer_list<const Text*>{&note300, &note327, &noteList, &note330}) {
            JoinNote(merged, *note);
        }
        if (!note327.empty() || !note300.empty() || !noteList.empty()) {
            merged += isbn;
        }
        if (!merged.empty()) {
            body += u"- " + merged;
        }
    } else {
        notesBlock = CardNoteParagraphs(note300, note327, noteList, isbn, indent + 3, indent);
        if (!note330.empty()) {
            block330 = LineEnd() + Wrapped(note330, indent + 3, indent);
        }
    }

    Text text = column.ParagraphHead(facts.languageNote);
    if (!setCard.empty()) {
        text += setCard + LineEnd();
    }
    if (!heading.empty()) {
        text += Wrapped(heading, indent, indent + 6) + LineEnd();
    }
    if (!body.empty()) {
        text += Wrapped(body, indent + 3, indent);
    }
    text += notesBlock;
    text += block330;
    if (foreignLiterature) {
        const Text names = NamesBlock(record, indent);
        if (!names.empty()) {
            text += LineEnd() + LineEnd() + names;
        }
    }
    if (!classHeading.empty()) {
        const int lead = column.layout() == ShelfMarkLayout::ShelfMarkParagraph ? 1 : 3;
        text +=
            LineEnd() + LineEnd() +
            ClassNumberLine(classHeading, departmentMark, lead, patentSection, foreignLiterature);
    }
    if (!facts.volume) {
        text += LinkedSourcesBlock(record);
    }

    out += column.PlaceLines(text, facts.languageNote, !heading.empty() || setHasHeading == 1);
    column.Close();
    headingIndent = g_shelfMarkColumnWidth;
}

}  // namespace vorlane
