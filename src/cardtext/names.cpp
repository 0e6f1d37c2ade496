#include "cardtext/names.h"

#include <array>

#include "cardtext/punctuation.h"
#include "cardtext/uniform_titles.h"
#include "record/shown_record.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

// An open date range ending in "-" keeps room for the closing year to be written in.
constexpr TextView kOpenEndRoom = u"    ";
constexpr TextView kOpenStartRoom = u"     ";

// How a corporate or meeting name forms its parenthesised group.
struct GroupStyle {
    TextView groupCodes;  // codes whose subfields stand inside the group
    TextView separator;   // between the parts of one group
    bool field509;        // the heading form of 509: $a loses a final comma, $d is silent
};

const GroupStyle kCorporateSpaced{u"cdef", u" ; ", false};
const GroupStyle kCorporateClose{u"cdef", u"; ", false};
const GroupStyle kField509{u"cef", u"; ", true};

bool IsGroupCode(const GroupStyle& style, char16_t code) {
    return code != 0 && style.groupCodes.find(code) != TextView::npos;
}

// The subfields in the order in which they stand. A group is open while the code of
// the subfield just before (whatever its value) is a group code.
Text BuildGroupedName(TextView field, const GroupStyle& style) {
    Text text;
    char16_t previous = 0;
    Text stripped;
    for (const auto& [c, value] : SubfieldsOf(field)) {
        const bool open = IsGroupCode(style, previous);
        if (open && !IsGroupCode(style, c)) {
            text += u")";
        }
        if (!value.empty()) {
            switch (c) {
                case u'a':
                    if (style.field509) {
                        StripTrailingComma(value, stripped);
                        text += stripped;
                    } else {
                        text += value;
                    }
                    break;
                case u'b':
                    text += u". ";
                    text += value;
                    break;
                case u'c':
                    if (previous == u'c') {
                        text += style.separator;
                    } else {
                        // A $c after the date, number or place of a meeting starts a
                        // group of its own; the open one is closed first.
                        if (open) {
                            text += u")";
                        }
                        text += u" (";
                    }
                    text += value;
                    if (value.back() == u'-') {
                        text += kOpenEndRoom;
                    }
                    break;
                case u'd':
                    if (style.field509) {
                        break;
                    }
                    if (open) {
                        text += u")";
                    }
                    text += u" (";
                    text += value;
                    break;
                case u'e':
                case u'f': {
                    const bool closes =
                        c == u'e' ? (previous == u'e' || previous == u'c')
                                  : (previous == u'f' || previous == u'e' || previous == u'c');
                    // In 509 the silent $d opens no group, so what follows it opens one.
                    const bool joinsDate = previous == u'd' && !style.field509;
                    const bool joins = c == u'e' ? (joinsDate || previous == u'f') : joinsDate;
                    if (closes) {
                        text += u")";
                    }
                    text += joins ? style.separator : TextView(u" (");
                    text += value;
                    break;
                }
                case u'g':
                    text += u" ";
                    text += value;
                    break;
                case u'h':
                    text += style.field509 ? u", " : u" ";
                    text += value;
                    break;
                case u'i':
                case u't':
                    if (!style.field509) {
                        text += u". ";
                        text += value;
                    }
                    break;
                default:
                    break;
            }
        }
        previous = c;
    }
    if (IsGroupCode(style, previous)) {
        text += u")";
    }
    return text;
}

void FormatCorporateOccurrence(TextView record, TextView tag, int occurrence,
                               const GroupStyle& style, Text& out, int& result) {
    if (GetFieldLength(tag, record, occurrence) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text text = BuildGroupedName(FieldText(tag, record, occurrence), style);
    out.swap(text);
    result = kAreaProduced;
}

// What a personal name is made of, as SubfieldOf finds each: the first $a, $d, $g, $b
// and $f, and (when additionsTaken) the $c up to the first empty one.
struct PersonalNameParts {
    TextView name;
    TextView date;
    TextView forenames;
    TextView initials;
    TextView dates;
    std::array<TextView, 8> additions;
    size_t additionCount = 0;
    bool additionsTaken = false;
};

// The parts taken in one walk of the subfields. False when the walk cannot stand for the
// searches: a marker that is the code of the marker before it is passed over by the walk
// but seen by the searches. More additions than are kept are left to be sought.
bool TakePersonalNameParts(TextView field, PersonalNameParts& parts) {
    // The codes of which the first value is taken, and where each goes.
    constexpr TextView kFirstCodes = u"adgbf";
    const std::array<TextView*, kFirstCodes.size()> firsts = {
        &parts.name, &parts.date, &parts.forenames, &parts.initials, &parts.dates};
    std::array<bool, kFirstCodes.size()> seen{};
    bool additionsEnded = false;
    parts.additionsTaken = true;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (code == kSubfieldMarker) {
            return false;
        }
        if (code == u'c') {
            if (additionsEnded || !parts.additionsTaken) {
                continue;
            }
            if (value.empty()) {
                additionsEnded = true;
            } else if (parts.additionCount == parts.additions.size()) {
                parts.additionsTaken = false;
            } else {
                parts.additions[parts.additionCount++] = value;
            }
            continue;
        }
        const size_t which = kFirstCodes.find(code);
        if (which != TextView::npos && !seen[which]) {
            *firsts[which] = value;
            seen[which] = true;
        }
    }
    return true;
}

// The parts sought one by one; the additions are left to be sought.
void SeekPersonalNameParts(TextView field, PersonalNameParts& parts) {
    parts.name = SubfieldOf(u"a", field, 1);
    parts.date = SubfieldOf(u"d", field, 1);
    parts.forenames = SubfieldOf(u"g", field, 1);
    parts.initials = SubfieldOf(u"b", field, 1);
    parts.dates = SubfieldOf(u"f", field, 1);
    parts.additionCount = 0;
    parts.additionsTaken = false;
}

void FormatFirstPersonalHeading(TextView tag, TextView record, Text& out, int& result) {
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    const TextView field = FieldOf(tag, record, 1);
    Text text;
    if (!field.empty()) {
        FormatPersonalName(field, text);
        AppendClosingStop(text);
    }
    out.swap(text);
    result = kAreaProduced;
}

}  // namespace

void AppendClosingStop(Text& text) {
    AppendStopOnce(text);
}

void AppendForenamePart(TextView field, Text& name) {
    const TextView forenames = SubfieldOf(u"g", field, 1);
    if (!forenames.empty()) {
        name += u", ";
        name += forenames;
        return;
    }
    // The initials are printed as they stand, stops and all ("В. З."): a card reads
    // them as the cataloguer wrote them.
    const TextView initials = SubfieldOf(u"b", field, 1);
    if (initials.empty()) {
        return;
    }
    name += u", ";
    name += initials;
}

void FormatPersonalName(TextView field, Text& out) {
    // The subfields are taken in one walk, or sought one by one where the walk cannot
    // stand for the searches.
    PersonalNameParts parts;
    if (!TakePersonalNameParts(field, parts)) {
        SeekPersonalNameParts(field, parts);
    }
    // Written in one text, from views of the field's values: room for the whole field
    // and the separators, so the name is allocated once.
    Text name;
    name.reserve(field.size() + kOpenStartRoom.size() + kOpenEndRoom.size() + 8);
    name += parts.name;
    const char16_t secondIndicator = CharAt(field, 2);
    if (!parts.date.empty()) {
        // A regnal number or the like belongs to a name in direct order only.
        if (secondIndicator == u'0' || secondIndicator == u'|') {
            name += u" ";
            name += parts.date;
        }
    } else if (secondIndicator > u'0') {
        // The initials are printed as they stand, stops and all ("В. З."): a card reads
        // them as the cataloguer wrote them.
        const TextView forename = !parts.forenames.empty() ? parts.forenames : parts.initials;
        if (!forename.empty()) {
            name += u", ";
            name += forename;
        }
    }

    // The additions go in parentheses after the name: written there, and the " (" taken
    // back when there are none.
    const size_t beforeAdditions = name.size();
    name += u" (";
    const size_t additionsStart = name.size();
    const auto separate = [&] {
        if (name.size() != additionsStart) {
            name += u" ; ";
        }
    };
    const auto addition = [&](TextView value) {
        separate();
        name += value;
    };
    if (parts.additionsTaken) {
        for (size_t k = 0; k < parts.additionCount; ++k) {
            addition(parts.additions[k]);
        }
    } else {
        for (int n = 1;; ++n) {
            const TextView value = SubfieldOf(u"c", field, n);
            if (value.empty()) {
                break;
            }
            addition(value);
        }
    }
    if (!parts.dates.empty()) {
        const TextView trimmed = TrimmedBlanks(parts.dates);
        const bool openStart = !trimmed.empty() && trimmed.front() == u'-';
        const bool openEnd = !trimmed.empty() && trimmed.back() == u'-';
        separate();
        if (openStart) {
            name += kOpenStartRoom;
        }
        name += trimmed;
        if (openEnd) {
            name += kOpenEndRoom;
        }
    }
    if (name.size() == additionsStart) {
        name.resize(beforeAdditions);
    } else {
        name += u")";
    }
    out.swap(name);
}

void FormatPersonalNameHeading(TextView field, Text& out, int& result) {
    Text text;
    if (!field.empty()) {
        FormatPersonalName(field, text);
        AppendClosingStop(text);
    }
    out.swap(text);
    result = kAreaProduced;
}

void FormatPersonalNameHeadingSized(TextView field, Text& out, int& result) {
    FormatPersonalNameHeading(field, out, result);
}

void FormatFirst700Heading(TextView record, Text& out, int& result) {
    FormatFirstPersonalHeading(u"700", record, out, result);
}

void FormatFirst702Heading(TextView record, Text& out, int& result) {
    FormatFirstPersonalHeading(u"702", record, out, result);
}

void FormatFirst720Heading(TextView record, Text& out, int& result) {
    FormatFirstPersonalHeading(u"720", record, out, result);
}

void FormatCorporateName(TextView record, TextView tag, int occurrence, Text& out, int& result) {
    FormatCorporateOccurrence(record, tag, occurrence, kCorporateSpaced, out, result);
}

void FormatCorporateHeading(TextView record, TextView tag, Text& out, int occurrence, int& result) {
    FormatCorporateOccurrence(record, tag, occurrence, kCorporateClose, out, result);
}

void FormatCorporateNameFromField(TextView field, Text& out, int& result) {
    Text text = BuildGroupedName(field, kCorporateSpaced);
    out.swap(text);
    result = kAreaProduced;
}

void FormatField509Heading(TextView record, Text& out, int occurrence, int& result) {
    if (GetFieldLength(u"509", record, occurrence) < 0) {
        result = kAreaAbsent;
        return;
    }
    const Text field = FieldText(u"509", record, occurrence);
    Text text;
    if (CharAt(field, 2) == u'1') {
        text = BuildGroupedName(field, kField509);
        AppendClosingStop(text);
    }
    out.swap(text);
    result = kAreaProduced;
}

void FormatMainEntryHeading(TextView record, Text& out, int& result) {
    Text title;
    int titleResult = kAreaAbsent;
    FormatUniformTitle(record, title, 0, titleResult);
    const bool hasTitle = titleResult == kAreaProduced && !title.empty();
    if (hasTitle) {
        AppendStopOnce(title);
    }

    Text heading;
    int headingResult = kAreaAbsent;
    FormatFirst700Heading(record, heading, headingResult);
    if (headingResult == kAreaAbsent) {
        // The uniform title goes into the heading only under a corporate main entry.
        FormatCorporateHeading(record, g_collectiveHeadingTag, heading, 1, headingResult);
        if (headingResult == kAreaProduced && !heading.empty()) {
            // A name that ends with the stop of an abbreviation keeps that one stop.
            if (hasTitle) {
                AppendSeparator(heading, u". ");
                heading += title;
            } else {
                AppendSeparator(heading, u".");
            }
        } else if (headingResult == kAreaAbsent) {
            FormatFirst720Heading(record, heading, headingResult);
        }
    }

    Text wrapped;
    if (headingResult == kAreaProduced && !heading.empty()) {
        WrapParagraph(heading, wrapped, 4, 10);
    } else if (hasTitle) {
        WrapParagraph(title, wrapped, 4, 10);
    }
    out.swap(wrapped);
    result = kAreaProduced;
}

void FormatEmbeddedMainHeading(TextView linkField, Text& out, int& result) {
    Text title;
    int titleResult = kAreaProduced;
    FormatEmbeddedUniformTitle(linkField, title, titleResult);
    const bool hasTitle = titleResult == kAreaProduced && !title.empty();

    Text text;
    Text field;
    int unused = kAreaProduced;
    const auto hasEmbedded = [&](TextView tag) {
        GetEmbeddedField(tag, linkField, field, 1);
        return !field.empty();
    };
    if (hasEmbedded(u"700")) {
        FormatPersonalNameHeading(field, text, unused);
    } else if (hasEmbedded(u"710")) {
        FormatCorporateNameFromField(field, text, unused);
        // "Российская Федерация." keeps its one stop before the title: no "..".
        if (hasTitle) {
            if (!text.empty()) {
                AppendSeparator(text, u". ");
            }
            text += title;
        }
        AppendSeparator(text, u".");
    } else if (hasEmbedded(u"720")) {
        FormatPersonalNameHeadingSized(field, text, unused);
    } else {
        text.swap(title);
    }
    out.swap(text);
    result = kAreaProduced;
}

}  // namespace vorlane
