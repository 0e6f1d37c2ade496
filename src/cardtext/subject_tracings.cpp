/*
 * Turns the subject fields of a record, or those embedded in a link field, into one run of
 * numbered items. The functions for single tags bind a tag to one of two loops, one over record
 * fields and one over embedded fields. Both loops number through the shared
 * g_subjectTracingNumber, so the order of calls decides the numbers. The two chain functions reset
 * that counter, walk a table of these formatters, gather what succeeded in a local text and put
 * the opening mark in front last.
 */
#include "cardtext/subject_tracings.h"

#include <string>
#include <utility>

#include "cardtext/names.h"
#include "cardtext/subject_headings.h"
#include "cardtext/uniform_titles.h"

namespace vorlane {

namespace {

constexpr TextView kChainMark = u" -- ";

// Reads the running number but leaves it to the caller to advance it. With number 3 and heading
// "X" it adds "  3. X"; the two blanks come before the first item too, after the blank that ends "
// -- ".
void AppendItem(TextView heading, Text& items) {
    items += u"  ";
    items += FromAscii(std::to_string(g_subjectTracingNumber));
    items += u". ";
    items += heading;
}

// The heading of a 604 from its embedded fields: a personal name (700, else 720) with
// the title part of the embedded 500, else of the embedded 501; or a corporate name
// (710) with the title part of the embedded 500 only. Without any of these names the
// heading is empty. failed is set when a name or title formatter reports a failure.
void BuildNameTitleHeading(TextView field, Text& heading, bool& failed) {
    Text personal;
    GetEmbeddedField(u"700", field, personal, 1);
    Text corporate;
    // The 720 is tried only when both 700 and 710 are empty, so a corporate name wins over a 720.
    if (personal.empty()) {
        GetEmbeddedField(u"710", field, corporate, 1);
        if (corporate.empty()) {
            GetEmbeddedField(u"720", field, personal, 1);
        }
    }
    bool collectiveAllowed = true;
    if (!personal.empty()) {
        FormatPersonalName(personal, heading);
    } else if (!corporate.empty()) {
        int nameResult = kAreaProduced;
        FormatCorporateNameFromField(corporate, heading, nameResult);
        // The item is not dropped here: the caller still numbers and appends whatever heading
        // holds at this point.
        if (nameResult != kAreaProduced) {
            failed = true;
            return;
        }
        collectiveAllowed = false;
    } else {
        return;
    }

    Text uniform;
    GetEmbeddedField(u"500", field, uniform, 1);
    Text collective;
    if (uniform.empty() && collectiveAllowed) {
        GetEmbeddedField(u"501", field, collective, 1);
    }
    Text title;
    int titleResult = kAreaProduced;
    if (!uniform.empty()) {
        FormatNameTitlePart500(uniform, title, titleResult);
    } else if (!collective.empty()) {
        FormatNameTitlePart501(collective, title, titleResult);
    } else {
        return;  // the name alone
    }
    // The title is joined only after this check, so on failure heading keeps the name without a
    // trailing ". ".
    if (titleResult != kAreaProduced) {
        failed = true;
        return;
    }
    heading += u". ";
    heading += title;
}

void FormatNumbered(TextView record, TextView tag, Text& out, int& status) {
    // A negative length means no such occurrence, while 0 means a field that is there but empty.
    // Returning here leaves out and the counter as they were.
    if (GetFieldLength(tag, record, 1) < 0) {
        status = kAreaAbsent;
        return;
    }
    Text items;
    // Shared by all occurrences and never set back, so one failing 604 decides the status of the
    // whole tag.
    bool failed = false;
    Text field;
    for (int n = 1; GetFieldLength(tag, record, n) >= 0; ++n) {
        GetField(tag, record, field, n);
        Text heading;
        if (tag == u"604") {
            BuildNameTitleHeading(field, heading, failed);
        } else {
            FormatSubjectHeadingText(tag, field, heading);
        }
        // Every occurrence is an item, an empty one too.
        AppendItem(heading, items);
        ++g_subjectTracingNumber;
        // The test comes after the numbering, so the empty field has already used a number.
        // Occurrences "A", "", "B" starting at 1 give items 1 and 2, and "B" is not read.
        if (field.empty()) {
            break;
        }
    }
    out.swap(items);
    status = failed ? kSubjectNameTitleFailed : kAreaProduced;
}

// Absent and empty occurrences look the same here, as only the text is tested. An empty one
// therefore ends the loop before it takes a number, unlike in FormatNumbered.
void FormatEmbedded(TextView linkField, TextView tag, Text& out, int& status) {
    Text items;
    Text field;
    for (int i = 1;; ++i) {
        GetEmbeddedField(tag, linkField, field, i);
        // The loop's only exit: it relies on field being empty once there is no i-th occurrence.
        if (field.empty()) {
            break;
        }
        Text heading;
        FormatSubjectHeadingText(tag, field, heading);
        AppendItem(heading, items);
        ++g_subjectTracingNumber;
    }
    out.swap(items);
    status = kAreaProduced;
}

using RecordFormatter = void (*)(TextView, Text&, int&);

// The order of the rows is the order of printing and of numbering. A formatter added here must add
// its items through the shared counter, or later numbers repeat.
constexpr RecordFormatter kChainFormatters[] = {
    FormatNumberedSubject600, FormatNumberedSubject601, FormatNumberedSubject602,
    FormatNumberedSubject604, FormatNumberedSubject605, FormatNumberedSubject606,
    FormatNumberedSubject607, FormatNumberedSubject608,
};

constexpr RecordFormatter kEmbeddedFormatters[] = {
    FormatEmbeddedSubject600, FormatEmbeddedSubject601, FormatEmbeddedSubject602,
    FormatEmbeddedSubject605, FormatEmbeddedSubject606, FormatEmbeddedSubject607,
    FormatEmbeddedSubject608,
};

// Appends what the formatter makes of source, when it reports success and text.
void AppendFormatted(RecordFormatter format, TextView source, Text& chain) {
    // A new text for each call, so a formatter that leaves its output untouched adds nothing.
    // Numbers already taken are not given back when the text is dropped: if a failing 604 used 4
    // and 5, the next item is 6.
    Text scratch;
    int formatStatus = kAreaAbsent;
    format(source, scratch, formatStatus);
    if (formatStatus == kAreaProduced && !scratch.empty()) {
        chain += scratch;
    }
}

}  // namespace

// This and the functions like it only fix the tag, which gives them the common signature the
// formatter table needs.
void FormatNumberedSubject600(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"600", out, status);
}

void FormatNumberedSubject601(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"601", out, status);
}

void FormatNumberedSubject602(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"602", out, status);
}

// The tag passed here selects the name and title heading in FormatNumbered, the one path that can
// set the failure status.
void FormatNumberedSubject604(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"604", out, status);
}

void FormatNumberedSubject605(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"605", out, status);
}

void FormatNumberedSubject606(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"606", out, status);
}

void FormatNumberedSubject607(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"607", out, status);
}

void FormatNumberedSubject608(TextView record, Text& out, int& status) {
    FormatNumbered(record, u"608", out, status);
}

void FormatSubjectChain(TextView record, TextView linkedRecord, Text& out, int withLinked,
                        int& status) {
    g_subjectTracingNumber = 1;
    Text chain;
    // Only the value 1 asks for the linked record; any other non-zero value is treated as 0.
    const bool readLinked = withLinked == 1 && !linkedRecord.empty();
    // The two records alternate within each tag and share the numbering. One 600 in the linked
    // record, two in the record and a 606 in the record give 1 for the linked one, then 2 and 3,
    // then 4.
    for (RecordFormatter format : kChainFormatters) {
        if (readLinked) {
            AppendFormatted(format, linkedRecord, chain);
        }
        AppendFormatted(format, record, chain);
    }
    if (!chain.empty()) {
        // The mark waits until the chain is complete, because a mark without items must not reach
        // out.
        Prepend(kChainMark, chain);
        out.swap(chain);
    }
    status = kAreaProduced;
}

// The embedded counterparts take a link field in the place of the record, so the same pointer type
// and AppendFormatted serve both tables.
void FormatEmbeddedSubject600(TextView linkField, Text& out, int& status) {
    FormatEmbedded(linkField, u"600", out, status);
}

void FormatEmbeddedSubject601(TextView linkField, Text& out, int& status) {
    FormatEmbedded(linkField, u"601", out, status);
}

void FormatEmbeddedSubject602(TextView linkField, Text& out, int& status) {
    FormatEmbedded(linkField, u"602", out, status);
}

void FormatEmbeddedSubject605(TextView linkField, Text& out, int& status) {
    FormatEmbedded(linkField, u"605", out, status);
}

void FormatEmbeddedSubject606(TextView linkField, Text& out, int& status) {
    FormatEmbedded(linkField, u"606", out, status);
}

void FormatEmbeddedSubject607(TextView linkField, Text& out, int& status) {
    FormatEmbedded(linkField, u"607", out, status);
}

void FormatEmbeddedSubject608(TextView linkField, Text& out, int& status) {
    FormatEmbedded(linkField, u"608", out, status);
}

void FormatLinkedSubjectTracings(TextView linkField, Text& out, int& status) {
    g_subjectTracingNumber = 1;
    Text chain;
    for (RecordFormatter format : kEmbeddedFormatters) {
        AppendFormatted(format, linkField, chain);
    }
    if (!chain.empty()) {
        Prepend(kChainMark, chain);
    }
    // Swapped even when empty, so text from an earlier call does not survive here, in contrast to
    // FormatSubjectChain.
    out.swap(chain);
    status = kAreaProduced;
}

}  // namespace vorlane
