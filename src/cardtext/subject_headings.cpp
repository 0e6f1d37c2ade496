/*
 * Turns the subject fields of a record into card text. A formatter for one tag pairs a heading
 * builder with a rule for the subject systems and hands both to one shared walk, which reads the
 * occurrences, builds each heading, drops those not accepted and joins or numbers the rest.
 * Name-and-title headings use the same walk but are put together from embedded fields and judged
 * by their title. The block operation runs the formatters tag by tag over the record and a linked
 * record. They all share g_subjectHeadingNumber, which the walk advances and the block sets back
 * to 1 before its first formatter.
 */
#include "cardtext/subject_headings.h"

#include <string>
#include <utility>

#include "cardtext/names.h"
#include "cardtext/uniform_titles.h"
#include "record/subfields.h"

namespace vorlane {

// The value is not tested here: an empty $k would give " () ", so BuildTitleHeading skips empty
// subfields before it calls. The false result tells that caller to try the code as a subdivision
// instead.
bool AppendTitleSubfield(char16_t code, TextView value, Text& heading) {
    switch (code) {
        case u'a':
            heading += value;
            return true;
        case u'h':
            heading += u", ";
            heading += value;
            return true;
        case u'i':
            heading += u". ";
            heading += value;
            return true;
        // The closing blank stays whatever comes next: $a "T", $k "K", $m "M" give "T (K) ; M".
        case u'k':
            heading += u" (";
            heading += value;
            heading += u") ";
            return true;
        case u'l':
        case u'm':
        case u'n':
        case u'q':
            heading += u"; ";
            heading += value;
            return true;
        default:
            return false;
    }
}

namespace {

// The walk tests layout against this value alone; 1 and 2 are told apart only in CollectBlock.
constexpr int kNumberedLayout = 3;
constexpr TextView kJoin = u" + ";
constexpr TextView kSubdivisionMark = u" -- ";

bool IsSubdivisionCode(char16_t code) {
    return code == u'j' || code == u'x' || code == u'y' || code == u'z';
}

// Form, topical, geographical and chronological subdivisions follow the heading
// proper in the order they stand in the field.
void AppendIfSubdivision(char16_t code, TextView value, Text& heading) {
    // An empty subdivision is skipped so that no " -- " stands with nothing after it.
    if (IsSubdivisionCode(code) && !value.empty()) {
        heading += kSubdivisionMark;
        heading += value;
    }
}

// The whole field goes to the name formatter first, and a second pass over the subfields adds the
// subdivisions behind the name. Other codes are passed over in that second pass, since
// AppendIfSubdivision ignores them.
void BuildPersonalHeading(TextView field, Text& heading) {
    if (!field.empty()) {
        FormatPersonalName(field, heading);
    }
    for (const auto& [code, value] : SubfieldsOf(field)) {
        AppendIfSubdivision(code, value, heading);
    }
}

// True for the codes whose text leaves a parenthesis open. The closing ")" is owed by whatever
// follows: the next subfield, or the end of the field.
bool ClosesGroup(char16_t code) {
    return code == u'd' || code == u'e' || code == u'f';
}

// A corporate body or meeting: number, date and place of a meeting ($d, $e, $f) stand
// in one or two groups in parentheses that the following subfield closes.
void BuildCorporateHeading(TextView field, Text& heading) {
    // The two indicators decide how $c is set further down: after a plain blank for "10", in
    // parentheses of its own for anything else.
    Text indicators;
    Mid(field, indicators, 1, 2);
    const bool direct10 = indicators == u"10";
    // Holds the code of the subfield before; 0 matches no group code, so the first subfield closes
    // nothing.
    char16_t previous = 0;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        // This stands before the test for an empty value, so an empty subfield after a group still
        // closes it. For example $a "C", $d "2", $e "1999", $f "M" give " C (2; 1999) (M)": $e
        // joins the group of $d, $f after $e closes it and opens a second, and the end of the
        // field closes that one.
        if (!ClosesGroup(code) && ClosesGroup(previous)) {
            heading += u")";
        }
        if (!value.empty()) {
            switch (code) {
                case u'a':
                    // The blank is added before the first $a too, so a corporate heading normally
                    // opens with a blank.
                    heading += u" ";
                    heading += value;
                    break;
                case u'b':
                    heading += u". ";
                    heading += value;
                    break;
                case u'c': {
                    Text addition(value);
                    // back() needs a non-empty text, which the test around the switch ensures. An
                    // open date such as "1990-" becomes " (1990-    )" in the form with
                    // parentheses.
                    if (addition.back() == u'-') {
                        addition += u"    ";  // room to write the closing date in
                    }
                    if (direct10) {
                        heading += u" ";
                        heading += addition;
                    } else {
                        heading += u" (";
                        heading += addition;
                        heading += u")";
                    }
                    break;
                }
                case u'd':
                    // A $d never joins an open group: it closes the one before it and starts its
                    // own.
                    if (ClosesGroup(previous)) {
                        heading += u")";
                    }
                    heading += u" (";
                    heading += value;
                    break;
                case u'e':
                    // A repeated $e starts a new group, while an $e after $d or $f goes on in the
                    // open one after "; ". The ")" has to be written before the new " (".
                    if (previous == u'e') {
                        heading += u")";
                    }
                    heading += (previous == u'd' || previous == u'f') ? u"; " : u" (";
                    heading += value;
                    break;
                case u'f':
                    // Unlike $e, an $f joins only a group whose last subfield is $d; after $e or
                    // another $f it closes the group and opens a new one.
                    if (previous == u'e' || previous == u'f') {
                        heading += u")";
                    }
                    heading += previous == u'd' ? u"; " : u" (";
                    heading += value;
                    break;
                case u'g':
                case u'h':
                    heading += u" ";
                    heading += value;
                    break;
                default:
                    AppendIfSubdivision(code, value, heading);
                    break;
            }
        }
        // Set for empty subfields as well, so the group logic follows the order of codes in the
        // field and not only the values shown.
        previous = code;
    }
    // A group in the last subfield has no successor to close it, so it is closed here.
    if (ClosesGroup(previous)) {
        heading += u")";
    }
}

// The blanks around $f are part of the text: $a "N", $f "1800-1900", $x "H" give "N( 1800-1900)
// -- H", with two blanks before the dashes because the mark brings its own.
void BuildFamilyHeading(TextView field, Text& heading) {
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (value.empty()) {
            continue;
        }
        if (code == u'a') {
            heading += value;
        } else if (code == u'f') {
            heading += u"( ";
            heading += value;
            heading += u") ";
        } else {
            AppendIfSubdivision(code, value, heading);
        }
    }
}

// The title codes and the subdivision codes do not overlap, so trying one after the other adds
// each value at most once.
void BuildTitleHeading(TextView field, Text& heading) {
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (!value.empty() && !AppendTitleSubfield(code, value, heading)) {
            AppendIfSubdivision(code, value, heading);
        }
    }
}

// 606, 607 and 608: the terms in $a, then the subdivisions.
void BuildTermHeading(TextView field, Text& heading) {
    // Several $a run together with no separator between them; an empty one adds nothing.
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (code == u'a') {
            heading += value;
        } else {
            AppendIfSubdivision(code, value, heading);
        }
    }
}

// Which subject systems a formatter takes.
enum class SystemRule {
    kCurrent,         // the lists 1 and 2 by subjectType
    kCurrentGeneral,  // the same, and the general list "QXB-SHG" for every type
    kOlder,           // list 1 for type 1, list 2 for type 2, either for type 3
};

// Upper-casing and the underscore spellings are settled first, so the comparisons below need one
// form of each code. For example "qxb_sh2" with subjectType 1 becomes "QXB-SH2", which is accepted
// under kCurrent and kCurrentGeneral but dropped under kOlder.
bool SystemCodeAccepted(TextView value, SystemRule rule, int subjectType) {
    Text code;
    UpperCase(value, code);
    if (code == u"QXB_SH1") {
        code = u"QXB-SH1";
    } else if (code == u"QXB_SH2") {
        code = u"QXB-SH2";
    }
    if (code == u"QXB-SH1") {
        return subjectType == 1 || subjectType == 3;
    }
    if (code == u"QXB-SH2") {
        return rule == SystemRule::kOlder
                   ? (subjectType == 2 || subjectType == 3)
                   : (subjectType == 1 || subjectType == 2 || subjectType == 3);
    }
    // Reached by every code that is neither list 1 nor list 2; subjectType plays no part here.
    return code == u"QXB-SHG" && rule == SystemRule::kCurrentGeneral;
}

// A heading may name several systems; one accepted $2 is enough.
bool HeadingAccepted(TextView field, SystemRule rule, int subjectType) {
    // Stays false for a field without $2, which is how headings that name no system are dropped.
    bool accepted = false;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (code == u'2' && !value.empty() && SystemCodeAccepted(value, rule, subjectType)) {
            accepted = true;
        }
    }
    return accepted;
}

// What a builder hands to the walk for one field. A failed occurrence is never accepted as well,
// because the failing paths return before accepted is set; the walk still counts it.
struct Occurrence {
    Text heading;
    bool accepted = false;
    bool failed = false;
};

// The name and title of a 604 come from its embedded fields; the 604 is accepted only
// when its title names list 1, whatever the caller's subjectType.
Occurrence BuildNameTitleOccurrence(TextView field, bool copyEntryPoints) {
    // The name is looked for in 700, then 710, then 720, and the first one found wins. Without a
    // name, or with a name but no title, the occurrence goes back neither accepted nor failed, so
    // the walk drops it silently.
    Occurrence occurrence;
    Text personal;
    GetEmbeddedField(u"700", field, personal, 1);
    Text corporate;
    if (personal.empty()) {
        GetEmbeddedField(u"710", field, corporate, 1);
        if (corporate.empty()) {
            // Kept in personal, so a 720 is laid out by the personal name formatter and may take a
            // collective title like a 700.
            GetEmbeddedField(u"720", field, personal, 1);
        }
    }
    bool collectiveAllowed = true;
    if (!personal.empty()) {
        FormatPersonalName(personal, occurrence.heading);
    } else if (!corporate.empty()) {
        int nameResult = kAreaProduced;
        FormatCorporateNameFromField(corporate, occurrence.heading, nameResult);
        if (nameResult != kAreaProduced) {
            occurrence.failed = true;
            return occurrence;
        }
        // A corporate name takes its title from 500 alone; the 501 is looked at only after a 700
        // or 720.
        collectiveAllowed = false;
    } else {
        return occurrence;
    }

    Text uniform;
    GetEmbeddedField(u"500", field, uniform, 1);
    Text collective;
    if (uniform.empty() && collectiveAllowed) {
        GetEmbeddedField(u"501", field, collective, 1);
    }
    if (uniform.empty() && collective.empty()) {
        return occurrence;
    }
    Text title;
    // Starts at 0, so the heading is accepted only when the title formatter sets it to 1.
    int isSystem = 0;
    int titleResult = kAreaProduced;
    constexpr int kListOne = 1;
    if (!uniform.empty()) {
        // The flag picks between two pairs of title formatters and changes nothing else; it is
        // true for FormatSubject604Older.
        if (copyEntryPoints) {
            FormatUniformTitleSubjectHeadingCopy(uniform, title, kListOne, isSystem, titleResult);
        } else {
            FormatUniformTitleSubjectHeading(uniform, title, kListOne, isSystem, titleResult);
        }
    } else if (copyEntryPoints) {
        FormatCollectiveTitleSubjectHeadingCopy(collective, title, kListOne, isSystem, titleResult);
    } else {
        FormatCollectiveTitleSubjectHeading(collective, title, kListOne, isSystem, titleResult);
    }
    // The name may already be in the heading, but accepted is still false, so none of it reaches
    // the card.
    if (titleResult != kAreaProduced) {
        occurrence.failed = true;
        return occurrence;
    }
    occurrence.heading += u". ";
    occurrence.heading += title;
    occurrence.accepted = isSystem == 1;
    return occurrence;
}

// How accepted headings are put together.
enum class Joining {
    kPlus,         // " + " between headings
    kLineEnd,      // each heading wrapped on its own, one line end between
    kTwoLineEnds,  // each heading wrapped on its own, an empty line between
};

Text NumberText(int number) {
    return FromAscii(std::to_string(number));
}

// The walk over every occurrence of a tag that all formatters share.
template <typename Build>
void WalkSubjectField(TextView record, TextView tag, int layout, Joining joining, Build build,
                      Text& out, int& status) {
    // Leaves before anything is written, so both out and the running number keep their values.
    if (GetFieldLength(tag, record, 1) < 0) {
        status = kAreaAbsent;
        return;
    }
    // The headings are gathered here and swapped into out only at the end, so out keeps its old
    // text as long as record is being read.
    Text collected;
    int result = kAreaProduced;
    Text field;
    for (int n = 1; GetFieldLength(tag, record, n) >= 0; ++n) {
        GetField(tag, record, field, n);
        Occurrence occurrence = build(TextView(field));
        // One failure sets the status for the whole tag, but the walk goes on and still collects
        // the other accepted headings.
        if (occurrence.failed) {
            result = kSubjectNameTitleFailed;
        }
        Text heading;
        // The prefix is built before the heading is judged. The " + " depends on collected, which
        // holds accepted headings only, so a dropped first heading leaves no " + " at the front.
        if (layout == kNumberedLayout) {
            heading = u"  " + NumberText(g_subjectHeadingNumber) + u". ";
        } else if (joining == Joining::kPlus && !collected.empty()) {
            heading = kJoin;
        }
        heading += occurrence.heading;
        if (occurrence.accepted) {
            if (joining == Joining::kPlus) {
                collected += heading;
            } else {
                Text wrapped;
                // The number, if there is one, is already in front of the heading and is wrapped
                // as part of the paragraph.
                WrapParagraph(heading, wrapped, 10, 7);
                if (layout != kNumberedLayout && !collected.empty()) {
                    // The first line end finishes the heading before and a second one makes the
                    // empty line.
                    const int lineEnds = joining == Joining::kTwoLineEnds ? 2 : 1;
                    for (int i = 0; i < lineEnds; ++i) {
                        collected += g_lineEndCr;
                        collected += g_lineEndLf;
                    }
                }
                collected += wrapped;
            }
        }
        // A dropped heading uses up its number too.
        ++g_subjectHeadingNumber;
        // An occurrence with empty text ends the walk after it has been counted; occurrences
        // behind it are not read.
        if (field.empty()) {
            break;
        }
    }
    out.swap(collected);
    status = result;
}

using HeadingBuilder = void (*)(TextView field, Text& heading);

// The heading is built for every occurrence and the filter only sets the accepted flag, so the
// walk can count dropped headings as well. The lambda holds references to the parameters, which is
// sound because the walk finishes before this call returns.
void FormatFiltered(TextView record, TextView tag, HeadingBuilder buildHeading, SystemRule rule,
                    Joining joining, Text& out, int layout, int subjectType, int& status) {
    WalkSubjectField(
        record, tag, layout, joining,
        [&](TextView field) {
            Occurrence occurrence;
            buildHeading(field, occurrence.heading);
            occurrence.accepted = HeadingAccepted(field, rule, subjectType);
            return occurrence;
        },
        out, status);
}

// No system rule is passed, because the embedded title decides on acceptance.
void FormatNameTitle(TextView record, bool copyEntryPoints, Text& out, int layout, int& status) {
    WalkSubjectField(
        record, u"604", layout, Joining::kPlus,
        [&](TextView field) { return BuildNameTitleOccurrence(field, copyEntryPoints); }, out,
        status);
}

using SubjectFormatter = void (*)(TextView, Text&, int, int, int&);

// The order of this table is the order of tags on the card and, in the numbered layout, the order
// of the numbers. The entries need one common signature, which is why FormatSubject604 has a
// subjectType that it does not use.
constexpr SubjectFormatter kBlockFormatters[] = {
    FormatSubject600, FormatSubject601, FormatSubject602, FormatSubject604,
    FormatSubject605, FormatSubject606, FormatSubject607, FormatSubject608,
};

void CollectBlock(TextView record, TextView linkedRecord, int layout, int subjectType, Text& out,
                  int withLinked, int upperCase, int& status) {
    g_subjectHeadingNumber = 1;
    Text collected;
    const auto collect = [&](TextView source, SubjectFormatter format, bool joinByPlus) {
        // Each formatter overwrites its output, so it writes into a scratch text that is then
        // added to collected.
        Text scratch;
        int formatStatus = kAreaAbsent;
        format(source, scratch, layout, subjectType, formatStatus);
        // A 604 formatter that reports kSubjectNameTitleFailed loses all its headings from that
        // source here, including the good ones, though their numbers stay used.
        if (formatStatus != kAreaProduced || scratch.empty()) {
            return;
        }
        // Numbered headings bring their own "  n. " in front and need no joint.
        if (joinByPlus && !collected.empty()) {
            collected += kJoin;
        }
        collected += scratch;
    };
    // With a layout other than 1, 2 and 3 neither source is read, nothing is collected and out
    // stays as it was.
    const bool readLinked =
        (layout == 2 || layout == kNumberedLayout) && withLinked == 1 && !linkedRecord.empty();
    const bool readOwn = layout == 1 || layout == kNumberedLayout;
    // In layout 3 the two sources alternate within each tag. With one accepted linked 600 "A" and
    // two own 600, the first dropped and the second "B", the text becomes " --   1. A  3. B".
    for (SubjectFormatter format : kBlockFormatters) {
        if (readLinked) {
            collect(linkedRecord, format, layout == 2);
        }
        if (readOwn) {
            collect(record, format, layout == 1);
        }
    }
    if (!collected.empty()) {
        if (layout == kNumberedLayout) {
            // The mark goes in once, in front of the whole block. The numbered layout is never
            // upper-cased, since upperCase is tested only in the other branch.
            Prepend(kSubdivisionMark, collected);
        } else if (upperCase == 1) {
            Text upper;
            UpperCase(collected, upper);
            collected.swap(upper);
        }
        out.swap(collected);
    }
    // Reported even when nothing was collected, so a caller cannot tell from status whether out
    // was written; clearing out beforehand makes an empty result visible.
    status = kAreaProduced;
}

}  // namespace

// Calls the same builders as the formatters, so the two texts cannot drift apart when a builder
// changes. A 604 falls through to the empty text because its heading is not built from its own
// subfields.
void FormatSubjectHeadingText(TextView tag, TextView field, Text& out) {
    Text heading;
    if (tag == u"600") {
        BuildPersonalHeading(field, heading);
    } else if (tag == u"601") {
        BuildCorporateHeading(field, heading);
    } else if (tag == u"602") {
        BuildFamilyHeading(field, heading);
    } else if (tag == u"605") {
        BuildTitleHeading(field, heading);
    } else if (tag == u"606" || tag == u"607" || tag == u"608") {
        BuildTermHeading(field, heading);
    }
    out.swap(heading);
}

void FormatSubject600(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"600", BuildPersonalHeading, SystemRule::kCurrent, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject601(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"601", BuildCorporateHeading, SystemRule::kCurrent, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject602(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"602", BuildFamilyHeading, SystemRule::kCurrent, Joining::kPlus, out,
                   layout, subjectType, status);
}

// The type is left unnamed because list 1 is required whatever the caller asks for.
void FormatSubject604(TextView record, Text& out, int layout, int /*subjectType*/, int& status) {
    FormatNameTitle(record, false, out, layout, status);
}

void FormatSubject605(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"605", BuildTitleHeading, SystemRule::kCurrent, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject606(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"606", BuildTermHeading, SystemRule::kCurrentGeneral, Joining::kPlus,
                   out, layout, subjectType, status);
}

void FormatSubject607(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"607", BuildTermHeading, SystemRule::kCurrentGeneral, Joining::kPlus,
                   out, layout, subjectType, status);
}

// Shares the term builder with 606 and 607 but not their rule, so a 608 that names only "QXB-SHG"
// is dropped.
void FormatSubject608(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"608", BuildTermHeading, SystemRule::kCurrent, Joining::kPlus, out,
                   layout, subjectType, status);
}

// From here on the Older forms keep the builders and the joining and change only the rule, except
// for 604.
void FormatSubject600Older(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"600", BuildPersonalHeading, SystemRule::kOlder, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject601Older(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"601", BuildCorporateHeading, SystemRule::kOlder, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject602Older(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"602", BuildFamilyHeading, SystemRule::kOlder, Joining::kPlus, out,
                   layout, subjectType, status);
}

// No stricter filter applies here, as both 604 forms require list 1; the difference lies in the
// title formatters that the true selects.
void FormatSubject604Older(TextView record, Text& out, int layout, int /*subjectType*/,
                           int& status) {
    FormatNameTitle(record, true, out, layout, status);
}

void FormatSubject605Older(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"605", BuildTitleHeading, SystemRule::kOlder, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject606Older(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"606", BuildTermHeading, SystemRule::kOlder, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject607Older(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"607", BuildTermHeading, SystemRule::kOlder, Joining::kPlus, out,
                   layout, subjectType, status);
}

void FormatSubject608Older(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"608", BuildTermHeading, SystemRule::kOlder, Joining::kPlus, out,
                   layout, subjectType, status);
}

// Only the joining differs from FormatSubject606; the headings and the filter are the same.
void FormatSubject606Lines(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"606", BuildTermHeading, SystemRule::kCurrentGeneral, Joining::kLineEnd,
                   out, layout, subjectType, status);
}

void FormatSubject607Lines(TextView record, Text& out, int layout, int subjectType, int& status) {
    FormatFiltered(record, u"607", BuildTermHeading, SystemRule::kCurrentGeneral,
                   Joining::kTwoLineEnds, out, layout, subjectType, status);
}

void FormatSubjectBlock(TextView record, TextView linkedRecord, int layout, int subjectType,
                        Text& out, int withLinked, int upperCase, int& status) {
    CollectBlock(record, linkedRecord, layout, subjectType, out, withLinked, upperCase, status);
}

void FormatSubjectBlockForReverse(TextView record, TextView linkedRecord, int layout,
                                  int subjectType, Text& out, int withLinked, int upperCase,
                                  int& status) {
    CollectBlock(record, linkedRecord, layout, subjectType, out, withLinked, upperCase, status);
}

// Layout 1 gives unnumbered headings joined by " + ", so places "A + B" and topics "C" become " --
// A + B + C". The running number is not reset, and both calls still advance it.
void FormatPlaceAndTopicSubjects(TextView record, Text& out, int& status) {
    Text places;
    int placeStatus = kAreaAbsent;
    FormatSubject607(record, places, 1, 1, placeStatus);
    Text topics;
    int topicStatus = kAreaAbsent;
    FormatSubject606(record, topics, 1, 1, topicStatus);
    // The status alone is not enough: a record whose 607 fields were all dropped still reports
    // kAreaProduced with an empty text, and would leave a " + " with nothing before it.
    const bool hasPlaces = placeStatus == kAreaProduced && !places.empty();
    const bool hasTopics = topicStatus == kAreaProduced && !topics.empty();
    Text text;
    if (hasPlaces || hasTopics) {
        text = kSubdivisionMark;
        if (hasPlaces) {
            text += places;
        }
        if (hasPlaces && hasTopics) {
            text += kJoin;
        }
        if (hasTopics) {
            text += topics;
        }
    }
    // Swapped without a condition, so old text in out is replaced even when there are no headings,
    // unlike in the block operation.
    out.swap(text);
    status = kAreaProduced;
}

}  // namespace vorlane
