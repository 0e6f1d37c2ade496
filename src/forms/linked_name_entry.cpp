#include "forms/linked_name_entry.h"

#include "cardtext/added_entry_headings.h"
#include "display/card_pieces.h"

namespace vorlane {

namespace {

bool FieldPresent(TextView tag, TextView record, int occurrence) {
    return GetFieldLength(tag, record, occurrence) >= 0;
}

// The occurrence after the group that the field at `start` opens. A group that runs to
// the last field ends after its last member, so that a later field without $6 keeps its
// own entry.
int OccurrenceAfterGroup(TextView tag, TextView record, int start) {
    const OtherScriptGroup group = WalkOtherScriptGroup(tag, record, start);
    if (!group.members.empty() && group.nextOccurrence <= group.members.back()) {
        return group.members.back() + 1;
    }
    return group.nextOccurrence;
}

}  // namespace

void FormatLinkedNameEntry(TextView tag, TextView record, Text& out, Text& linkedTitles,
                           int occurrence) {
    if (occurrence == 1 && !FieldPresent(tag, record, 1)) {
        return;
    }
    Text names;
    Text titles;
    Text field;
    Text firstLink;
    for (int i = occurrence; FieldPresent(tag, record, i);) {
        // One call gives one heading: the field alone, its group, or the field with
        // its linked titles; the series note stays with the heading it was found for.
        Text heading;
        Text headingTitles;
        int next = 1;
        FormatHeading79x(tag, record, heading, headingTitles, i, next);
        if (!heading.empty()) {
            if (!names.empty()) {
                names += card_pieces::LineEnd();
            }
            names += heading;
        }
        titles += headingTitles;

        GetField(tag, record, field, i);
        GetSubfield(u"6", field, firstLink);
        if (firstLink.empty()) {
            ++i;
            continue;
        }
        const InterfieldLink link = ParseInterfieldLink(firstLink);
        if (!link.tag.empty()) {
            break;  // a field linked to a title field ends the list
        }
        i = OccurrenceAfterGroup(tag, record, i);
    }
    out = names;
    linkedTitles = titles;
}

}  // namespace vorlane
