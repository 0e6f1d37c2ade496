#include "forms/linked_name_entry.h"

#include "cardtext/added_entry_headings.h"
#include "display/card_pieces.h"

namespace vorlane {

namespace {

bool FieldPresent(TextView tag, TextView record, int occurrence) {
    return GetFieldLength(tag, record, occurrence) >= 0;
}

// The occurrence after the group that the field at `start` opens (link number
// `number`): the fields of the tag whose first $6 carries that number are its members,
// fields without $6 are passed over, and the first $6 with another number ends the
// group (after that field when it is a member itself). A group that runs to the last
// field ends after its last member, so a later field without $6 keeps its own entry.
int OccurrenceAfterGroup(TextView tag, TextView record, int start, TextView number) {
    int lastMember = start;
    Text field;
    Text value;
    for (int p = start + 1; FieldPresent(tag, record, p); ++p) {
        GetField(tag, record, field, p);
        bool isMember = false;
        for (int s = 1;; ++s) {
            GetSubfieldN(u"6", field, value, s);
            if (value.empty()) {
                break;
            }
            if (ParseInterfieldLink(value).number != number) {
                return isMember ? p + 1 : p;
            }
            if (s == 1) {
                isMember = true;
                lastMember = p;
            }
        }
    }
    return lastMember + 1;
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
        i = OccurrenceAfterGroup(tag, record, i, link.number);
    }
    out = names;
    linkedTitles = titles;
}

}  // namespace vorlane
