/*
 * Turns one occurrence of a heading field into the text at the head of an added-entry card. The
 * formatters build in a local text and swap it into the caller's at the end, so the caller sees a
 * whole heading and not a half-built one. The $6 links tie names to titles: 701, 702 and 71x
 * headings take in uniform titles that point back at them, while a 79x heading gathers titles and
 * fellow fields by link number. The 79x formatter also hands back an occurrence to continue from,
 * which is 1 when no group was started.
 */
#include "cardtext/added_entry_headings.h"

#include "cardtext/names.h"
#include "cardtext/punctuation.h"
#include "cardtext/subject_headings.h"
#include "cardtext/uniform_titles.h"
#include "record/code_tables.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

constexpr TextView kSubjectSystemCode = u"KVRU";
constexpr TextView kCoverTitleMark = u". (Загл. обл.).";
constexpr TextView kSeriesMark = u" (Загл.сер.).";

bool FieldPresent(TextView tag, TextView record, int occurrence) {
    // A length of zero counts as present, so a field with no data is told apart from a missing
    // one, for which the length is negative.
    return GetFieldLength(tag, record, occurrence) >= 0;
}

// The uniform titles that point back at a heading field: the fields of the tag its
// first $6 links to whose own first $6 carries the same link number and names the
// heading's tag. Each title is set after ". " (when the heading does not already end a
// sentence) and closed by ".".
void AppendPairedUniformTitles(TextView record, TextView headingField, TextView headingTag,
                               Text& heading) {
    const InterfieldLink link = FirstInterfieldLink(headingField);
    if (link.tag.empty()) {
        return;
    }
    for (int q = 1; FieldPresent(link.tag, record, q); ++q) {
        const InterfieldLink back = FirstInterfieldLink(FieldText(link.tag, record, q));
        // The number alone is not enough: a field may share it while pointing at a heading of
        // another tag, and its title belongs there.
        if (back.number != link.number || back.tag != headingTag) {
            continue;
        }
        Text title;
        int result = kAreaAbsent;
        FormatUniformTitleField(record, link.tag, q, title, result);
        if (result != kAreaProduced || title.empty()) {
            continue;
        }
        if (!heading.empty() && !EndsWithStopMark(heading)) {
            heading += u". ";
        }
        heading += title;
        heading += u".";
    }
}

// Embedded fields of one tag counted from the first up to the first empty one.
int CountEmbedded(TextView tag, TextView linkField) {
    Text embedded;
    int count = 0;
    for (;;) {
        // Occurrences count from 1, so count + 1 asks for the one after those already found. An
        // empty embedded field in the middle hides the ones after it.
        GetEmbeddedField(tag, linkField, embedded, count + 1);
        if (embedded.empty()) {
            return count;
        }
        ++count;
    }
}

// Fields of one tag counted from the first up to the first missing or empty one.
int CountFields(TextView tag, TextView record) {
    int count = 0;
    // A present field without data ends the count, though FieldPresent would accept it, so the
    // result can be smaller than the number of fields: for the texts A, B, empty, C it is 2.
    while (!FieldText(tag, record, count + 1).empty()) {
        ++count;
    }
    return count;
}

// Whether one of the embedded fields of the tag carries the subject-system code in its
// first $2.
bool EmbeddedCarriesSubjectSystem(TextView tag, TextView linkField) {
    Text embedded;
    Text code;
    for (int n = 1;; ++n) {
        GetEmbeddedField(tag, linkField, embedded, n);
        if (embedded.empty()) {
            return false;
        }
        GetSubfield(u"2", embedded, code);
        UpperCase(code, code);
        if (code == kSubjectSystemCode) {
            return true;
        }
    }
}

// The last embedded field of the tag (the empty text when there is none).
Text LastEmbedded(TextView tag, TextView linkField) {
    const int count = CountEmbedded(tag, linkField);
    Text embedded;
    if (count > 0) {
        GetEmbeddedField(tag, linkField, embedded, count);
    }
    return embedded;
}

// The name of one 790, 791 or 794 field.
Text Name79x(TextView tag, TextView record, int occurrence) {
    Text name;
    if (tag == u"790") {
        FormatPersonalName(FieldText(tag, record, occurrence), name);
    } else {
        int result = kAreaAbsent;
        FormatCorporateHeading(record, tag, name, occurrence, result);
        if (result != kAreaProduced) {
            name.clear();
        }
    }
    return name;
}

bool Matches(TextView fieldText, TextView number, TextView linkedTag) {
    const InterfieldLink link = FirstInterfieldLink(fieldText);
    return link.number == number && link.tag == linkedTag;
}

// The titles linked to a 79x field: first those embedded under linkedTag in the 461
// fields, and only when there are none, those of the record's own linkedTag fields;
// each pairs when its first $6 has the link number and names ownTag. Gives back the
// number of non-empty titles appended.
int AppendLinkedTitles(TextView record, TextView linkedTag, TextView number, TextView ownTag,
                       Text& titles) {
    // The closing text depends on the tag: a title X from a 512 becomes "X. (Загл. обл.)." and one
    // from another tag "X. ", with the blank that parts it from the next.
    const TextView after = linkedTag == u"512" ? kCoverTitleMark : TextView(u". ");
    int found = 0;
    const auto append = [&](const Text& title) {
        if (!title.empty()) {
            titles += title;
            titles += after;
            ++found;
        }
    };
    Text embedded;
    for (int s = 1; FieldPresent(u"461", record, s); ++s) {
        const Text set = FieldText(u"461", record, s);
        for (int n = 1;; ++n) {
            GetEmbeddedField(linkedTag, set, embedded, n);
            if (embedded.empty()) {
                break;
            }
            if (Matches(embedded, number, ownTag)) {
                Text title;
                int result = kAreaProduced;
                FormatUniformTitleHeadingInd10(embedded, title, result);
                append(title);
            }
        }
    }
    // A match whose title came out empty was not counted, so it does not keep the record's own
    // fields from being tried.
    if (found > 0) {
        return found;
    }
    for (int q = 1; FieldPresent(linkedTag, record, q); ++q) {
        if (!Matches(FieldText(linkedTag, record, q), number, ownTag)) {
            continue;
        }
        Text title;
        int result = kAreaAbsent;
        FormatUniformTitleField(record, linkedTag, q, title, result);
        if (result == kAreaProduced) {
            append(title);
        }
    }
    return found;
}

// Whether a 461 of the record describes a series (its first embedded 200 has first
// indicator "9").
bool HasSeriesSet(TextView record) {
    Text embedded;
    for (int s = 1; FieldPresent(u"461", record, s); ++s) {
        GetEmbeddedField(u"200", FieldText(u"461", record, s), embedded, 1);
        if (CharAt(embedded, 1) == u'9') {
            return true;
        }
    }
    return false;
}

}  // namespace

// Positions count from 1: "a01500" gives the number "01" and the tag "500", while "a01" gives the
// number "01" and an empty tag, which is how a field that starts an other-script group is known.
InterfieldLink ParseInterfieldLink(TextView value) {
    InterfieldLink link;
    Mid(value, link.number, 2, 2);
    Mid(value, link.tag, 4, 3);
    return link;
}

InterfieldLink FirstInterfieldLink(TextView fieldText) {
    Text value;
    GetSubfield(u"6", fieldText, value);
    return ParseInterfieldLink(value);
}

TextView CoAuthorMark(TextView name) {
    if (name.empty()) {
        return {};
    }
    const char16_t first = name.front();
    if ((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')) {
        // The marks are string literals, which last as long as the program, so the returned view
        // stays valid after the name is gone.
        return u" et al";
    }
    if (first >= 0x0412 && first <= 0x044F) {
        return u" и др";
    }
    return {};
}

void FormatHeading600(TextView record, Text& out, int occurrence) {
    if (!FieldPresent(u"600", record, occurrence)) {
        return;
    }
    const Text field = FieldText(u"600", record, occurrence);
    Text heading;
    if (!field.empty()) {
        FormatPersonalName(field, heading);
    }
    heading += CharAt(field, 1) == u'0' ? u", о нем" : u", о ней";
    out.swap(heading);
}

void FormatHeading601(TextView record, Text& out, int occurrence) {
    if (!FieldPresent(u"601", record, occurrence)) {
        return;
    }
    // The corporate rule prints $i and $t as well; their values are silenced here
    // while the subfields keep their places, so the groups open and close as usual.
    const Text field = FieldText(u"601", record, occurrence);
    const size_t firstMark = field.find(kSubfieldMarker);
    // What stands before the first subfield marker, the indicators included, is copied unchanged.
    // A field without a marker is copied whole.
    Text silenced = field.substr(0, firstMark == Text::npos ? field.size() : firstMark);
    for (const auto& [code, value] : SubfieldsOf(field)) {
        silenced += kSubfieldMarker;
        silenced += code;
        // Outside $a to $h the marker and code stay with no value: the subfields $a X, $i Y, $b Z
        // become $a X, an empty $i, $b Z.
        if (code >= u'a' && code <= u'h') {
            silenced += value;
        }
    }
    Text heading;
    int result = kAreaProduced;
    FormatCorporateNameFromField(silenced, heading, result);
    out.swap(heading);
}

void FormatHeading602(TextView record, Text& out, int occurrence) {
    if (!FieldPresent(u"602", record, occurrence)) {
        return;
    }
    const Text field = FieldText(u"602", record, occurrence);
    Text heading;
    // An empty field skips the name formatter, and the heading is then ", о них" alone.
    if (!field.empty()) {
        FormatPersonalName(field, heading);
    }
    heading += u", о них";
    out.swap(heading);
}

void FormatHeading604(TextView record, Text& out, int baseIndent, int occurrence) {
    if (!FieldPresent(u"604", record, occurrence)) {
        return;
    }
    const Text field = FieldText(u"604", record, occurrence);

    const int count701 = CountEmbedded(u"701", field);
    // The 721 fields are counted when there are no 701 fields, so at most one of the two counts is
    // above zero, and a 720 name beside 701 fields gets no co-author.
    const int count721 = count701 == 0 ? CountEmbedded(u"721", field) : 0;
    // The count leaves out the main name. With one or two co-authors the first is printed after a
    // comma; from three on the co-author mark takes their place.
    const bool many = (count701 > 0 ? count701 : count721) >= 3;

    const bool through500 = EmbeddedCarriesSubjectSystem(u"500", field);
    if (!through500 && !EmbeddedCarriesSubjectSystem(u"501", field)) {
        // Here the field exists but lacks the subject-system code, so the output is emptied,
        // unlike the return for a missing field above.
        out.clear();
        return;
    }

    Text name;
    Text embedded;
    int result = kAreaProduced;
    // The main name is looked for in the order 700, 710, 720, and the first one with text wins.
    // The same variable serves all three lookups, so each test has to follow its own fetch
    // directly, which the comma in the conditions ensures.
    GetEmbeddedField(u"700", field, embedded, 1);
    if (!embedded.empty()) {
        FormatPersonalName(embedded, name);
        if (count701 > 0) {
            if (many) {
                AppendString(name, CoAuthorMark(name));
            } else {
                Text second;
                GetEmbeddedField(u"701", field, embedded, 1);
                FormatPersonalName(embedded, second);
                name += u", ";
                name += second;
            }
        }
    } else if (GetEmbeddedField(u"710", field, embedded, 1), !embedded.empty()) {
        FormatCorporateNameFromField(embedded, name, result);
    } else if (GetEmbeddedField(u"720", field, embedded, 1), !embedded.empty()) {
        FormatPersonalNameHeadingSized(embedded, name, result);
        if (count721 > 0) {
            if (many) {
                AppendString(name, CoAuthorMark(name));
            } else {
                Text second;
                GetEmbeddedField(u"721", field, embedded, 1);
                FormatPersonalNameHeadingSized(embedded, second, result);
                name += u", ";
                name += second;
            }
        }
    }

    Text heading;
    if (!name.empty()) {
        WrapParagraph(name, heading, baseIndent + 3, baseIndent + 9);
    }

    Text title;
    // The title comes from the tag in which the code was found. At least one embedded field of
    // that tag therefore exists, and LastEmbedded does not come back empty.
    FormatUniformTitleHeadingInd10(LastEmbedded(through500 ? u"500" : u"501", field), title,
                                   result);
    if (!title.empty()) {
        Text wrapped;
        WrapParagraph(title, wrapped, baseIndent + 6, baseIndent + 3);
        heading += g_lineEndCr;
        heading += g_lineEndLf;
        heading += wrapped;
        heading += EndsWithStopMark(wrapped) ? u" " : u". ";
        heading += g_lineEndCr;
        heading += g_lineEndLf;
    }
    out.swap(heading);
}

void FormatHeading605(TextView record, Text& out, int occurrence) {
    if (!FieldPresent(u"605", record, occurrence)) {
        return;
    }
    const Text field = FieldText(u"605", record, occurrence);
    Text heading;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (value.empty()) {
            continue;
        }
        AppendTitleSubfield(code, value, heading);
    }
    AppendClosingStop(heading);
    out.swap(heading);
}

void FormatHeading701(TextView record, Text& out, int occurrence) {
    if (!FieldPresent(u"701", record, occurrence)) {
        return;
    }
    // The count ends at the first empty 701. It is zero when the first 701 has no data, and then
    // the 721 fields decide how many authors there are.
    int count = CountFields(u"701", record);
    Text firstName;
    FormatPersonalName(FieldText(u"701", record, 1), firstName);
    if (count == 0) {
        count = CountFields(u"721", record);
    }
    const bool hasMainHeading =
        !FieldText(u"700", record, 1).empty() || !FieldText(u"720", record, 1).empty();
    int mode = 0;
    // The second test overrides the first, so their order matters. Three names give mode 1 with or
    // without a 700 or 720; four give mode 1 with such a heading and mode 2 without it.
    if (count >= 3) {
        mode = 1;
    }
    if (count > 3 && !hasMainHeading) {
        mode = 2;
    }

    const Text field = FieldText(u"701", record, occurrence);
    Text heading;
    FormatPersonalName(field, heading);
    AppendPairedUniformTitles(record, field, u"701", heading);

    const char16_t level = CharAt(record, 8);
    // Mode 1 shortens the heading only for these values of the record's eighth character; for
    // others the field's own name stays. Replacing the heading also drops the uniform titles
    // appended above.
    if (mode == 1) {
        if (level == u'a' || level == u'm' || (level == u'9' && hasMainHeading)) {
            heading = firstName;
            AppendString(heading, CoAuthorMark(firstName));
        }
    } else if (mode == 2) {
        heading = firstName;
    }
    AppendClosingStop(heading);
    out.swap(heading);
}

void FormatHeading702(TextView record, Text& out, int occurrence) {
    if (!FieldPresent(u"702", record, occurrence)) {
        return;
    }
    const Text field = FieldText(u"702", record, occurrence);
    Text heading;
    FormatPersonalName(field, heading);
    Text relator;
    GetSubfield(u"4", field, relator);
    Text abbreviation;
    if (!relator.empty()) {
        LookupRelatorAbbreviation(record, relator, abbreviation);
    }
    if (!abbreviation.empty()) {
        heading += u", ";
        heading += abbreviation;
    }
    AppendPairedUniformTitles(record, field, u"702", heading);
    AppendClosingStop(heading);
    out.swap(heading);
}

void FormatHeading71x(TextView record, TextView tag, Text& out, int occurrence) {
    if (!FieldPresent(tag, record, occurrence)) {
        return;
    }
    Text heading;
    int result = kAreaAbsent;
    FormatCorporateName(record, tag, occurrence, heading, result);
    if (result != kAreaProduced) {
        heading.clear();
    }
    // Without this test a field with no name could still yield a heading made of linked titles. It
    // stays empty, and the empty text replaces the caller's.
    if (!heading.empty()) {
        AppendPairedUniformTitles(record, FieldText(tag, record, occurrence), tag, heading);
        AppendClosingStop(heading);
    }
    out.swap(heading);
}

void FormatHeading72x(TextView record, TextView tag, Text& out, int occurrence) {
    if (!FieldPresent(tag, record, occurrence)) {
        return;
    }
    Text heading;
    FormatPersonalName(FieldText(tag, record, occurrence), heading);
    AppendClosingStop(heading);
    out.swap(heading);
}

OtherScriptGroup WalkOtherScriptGroup(TextView tag, TextView record, int occurrence) {
    OtherScriptGroup group;
    Text first;
    GetSubfield(u"6", FieldText(tag, record, occurrence), first);
    const InterfieldLink link = ParseInterfieldLink(first);
    if (first.empty() || !link.tag.empty()) {
        return group;
    }
    // This value stands if the walk runs out of fields without meeting another number: a group of
    // occurrences 1 to 4 with nothing after it gives 2, and not 5.
    group.nextOccurrence = occurrence + 1;
    Text member;
    Text value;
    // Say the start is occurrence 1 with number 01. If 2 carries 01 and 3 carries 02, the members
    // are {2} and the next occurrence is 3. If 2 itself carries 01 and then 02, it stays a member
    // and the next is again 3.
    for (int k = occurrence + 1; FieldPresent(tag, record, k); ++k) {
        GetField(tag, record, member, k);
        bool isMember = false;
        for (int s = 1;; ++s) {
            GetSubfieldN(u"6", member, value, s);
            if (value.empty()) {
                break;
            }
            if (ParseInterfieldLink(value).number != link.number) {
                // A member already named ends the group after itself, so that the
                // next card does not begin with it again.
                group.nextOccurrence = isMember ? k + 1 : k;
                return group;
            }
            if (s == 1) {
                isMember = true;
                group.members.push_back(k);
            }
        }
    }
    return group;
}

void FormatHeading79x(TextView tag, TextView record, Text& out, Text& titles, int occurrence,
                      int& nextOccurrence) {
    if (!FieldPresent(tag, record, occurrence)) {
        if (occurrence == 1) {
            return;
        }
        out.clear();
        titles.clear();
        nextOccurrence = 1;
        return;
    }
    int next = 1;
    Text heading = Name79x(tag, record, occurrence);
    Text titleText;
    Text seriesMark;
    bool taken = false;

    const Text field = FieldText(tag, record, occurrence);
    Text first;
    GetSubfield(u"6", field, first);
    const InterfieldLink link = ParseInterfieldLink(first);
    if (first.empty()) {
        taken = true;
    } else if (link.tag.empty()) {
        taken = true;
        const OtherScriptGroup group = WalkOtherScriptGroup(tag, record, occurrence);
        next = group.nextOccurrence;
        Text member;
        Text value;
        for (const int k : group.members) {
            heading += u", ";
            heading += Name79x(tag, record, k);
            GetField(tag, record, member, k);
            for (int s = 1;; ++s) {
                GetSubfieldN(u"6", member, value, s);
                const InterfieldLink own = ParseInterfieldLink(value);
                // Reading stops at the first $6 with another number, the same place at which the
                // walk ended the group, so titles linked under that other number are not drawn in.
                if (value.empty() || own.number != link.number) {
                    break;
                }
                if (!own.tag.empty() && own.tag != tag) {
                    AppendLinkedTitles(record, own.tag, link.number, tag, titleText);
                    if (seriesMark.empty() && HasSeriesSet(record)) {
                        seriesMark = kSeriesMark;
                    }
                }
            }
        }
    } else if (link.tag.front() == u'5') {
        // The branch before has dealt with the empty tag, so front() has a character to read. A
        // 5XX link for which no title text is found leaves the field untaken, and so does a link
        // to other tags.
        taken = AppendLinkedTitles(record, link.tag, link.number, tag, titleText) > 0;
    }

    if (taken) {
        // The mark is held back until here so that it follows the last member's name and not the
        // first.
        heading += seriesMark;
        AppendClosingStop(heading);
    } else {
        heading.clear();
    }
    out.swap(heading);
    titles.swap(titleText);
    nextOccurrence = next;
}

}  // namespace vorlane
