#include "forms/set_record_card.h"

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/notes.h"
#include "display/card_pieces.h"
#include "forms/department_card_parts.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;
using card_pieces::Wrapped;

constexpr int kIndent = 3;

// Whether the set record is itself described as a volume of a larger set: by its
// link when it says it is subordinate (Leader/08 "2"), otherwise when the 200 embedded
// in its first 461 is no series title (first indicator other than "9") and numbers it.
bool DescribedAsVolume(TextView setRecord) {
    Text setId;
    if (CharAt(setRecord, 9) == u'2') {
        return GetSetRecordId(setRecord, setId) == 1;
    }
    Text link;
    int status = kAreaAbsent;
    GetSetLinkField(setRecord, link, status);
    if (status != kAreaProduced) {
        return false;
    }
    Text embedded;
    GetEmbeddedField(u"200", link, embedded, 1);
    return !embedded.empty() && CharAt(embedded, 1) != u'9' &&
           !SubfieldText(u"v", embedded).empty();
}

}  // namespace

void BuildSetRecordCard(TextView setRecord, int dufFlag, Text& out, int& hasHeading) {
    g_savedCardWidth = g_cardWidth;
    if (setRecord.empty()) {
        return;
    }
    const CardRecordFacts facts = ReadCardRecordFacts(setRecord);
    const bool asVolume = DescribedAsVolume(setRecord);
    CardWidthScope width(g_cardWidth - 2);
    g_cardIndent = kIndent;

    const Text heading =
        CardMainHeading(setRecord, facts, false, false, UniformTitleHeading(setRecord, 0));

    CardBodyRules rules;
    rules.titleSkipCodes = facts.standard ? u"bdfg" : dufFlag == 1 ? u"" : u"dg";
    rules.mathematicalData = false;
    rules.standardParts = false;
    Text body = CardBody(setRecord, facts, rules);

    const Text notes = NotesByTagList(setRecord, TagList(u"320"));
    Text notesBlock;
    if (!notes.empty()) {
        if (asVolume) {
            body += u"- " + notes;
        } else {
            notesBlock = LineEnd() + Wrapped(notes, kIndent + 3, kIndent);
        }
    }

    Text text;
    if (!heading.empty()) {
        text += Wrapped(heading, kIndent, kIndent + 6) + LineEnd();
    }
    if (!body.empty()) {
        text += Wrapped(body, kIndent + 3, kIndent);
    }
    text += notesBlock;
    if (!asVolume) {
        text += LinkedSourcesBlock(setRecord);
    }
    out += text;
    g_shelfMarkColumnWidth = 0;
    hasHeading = heading.empty() ? 0 : 1;
}

}  // namespace vorlane
