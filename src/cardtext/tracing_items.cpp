/*
 * Builds the numbered added entries of a catalogue card, and the blocks for linked parts, from the
 * fields of a bibliographic record. Each public function covers one tag: it walks the occurrences,
 * lets the name and title formatters make the text, adds punctuation and the main-card ending, and
 * gathers the entries locally before swapping them into out. When the tag is absent, status says
 * so and out keeps its old content. Numerals come from the global g_tracingNumber, which runs on
 * from one function to the next, so the order of calls decides which entry gets which numeral.
 * Only the 464 blocks carry no numeral.
 */
#include "cardtext/tracing_items.h"

#include "cardtext/added_entry_headings.h"
#include "cardtext/card_text.h"
#include "cardtext/embedded_areas.h"
#include "cardtext/field_text_areas.h"
#include "cardtext/names.h"
#include "cardtext/punctuation.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "record/code_tables.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

// Kept in capitals because PassesSubjectFilter raises the code to upper case before comparing.
constexpr TextView kSubjectSystemCode = u"KVRU";
// Opens with a blank and no stop: the text in front must already end in one, which
// AppendStopAndEnding and the callers that add this directly see to.
constexpr TextView kMainCardEnding = u" (о.к.). ";
constexpr TextView kSeriesTitle = u". (Загл.сер.)";
constexpr TextView kCoverTitle = u". (Загл.обл.)";
// Spelt with a blank, as the titles linked to a name or corporate entry carry it.
constexpr TextView kLinkedCoverTitle = u". (Загл. обл.).";
// Ends in its own stop, so the AppendStopAndEnding that follows it in TraceNameEntry adds only the
// ending.
constexpr TextView kLinkedSeriesTitle = u" (Загл.сер.).";
constexpr TextView kAnalyticMark = u"(ан.оп.).";

// A length of zero still counts as present; only a negative one means there is no such occurrence.
// That is why the walks test for an empty field separately.
bool Present(TextView tag, TextView record, int occurrence) {
    return GetFieldLength(tag, record, occurrence) >= 0;
}

// Calls visit(occurrence, fieldText) for the occurrences of the tag from the first up
// to the first missing or empty one.
template <typename Visit>
void ForEachOccurrence(TextView tag, TextView record, Visit visit) {
    // One buffer serves the whole walk, so the view handed to visit holds good only during that
    // call; a visitor that wants to keep the text must copy it.
    Text field;
    for (int n = 1; Present(tag, record, n); ++n) {
        GetField(tag, record, field, n);
        if (field.empty()) {
            return;
        }
        visit(n, TextView(field));
    }
}

// Puts the next numeral in front of body (after a blank when asked) and appends the
// entry to out.
void AppendNumbered(Text& out, TextView body, bool blankInFront) {
    // Each call uses up a numeral, so callers must drop an empty body before coming here, or the
    // card would show a bare number. Entries that are skipped earlier leave no gap in the
    // numbering.
    Text numeral;
    TracingNumeral(g_tracingNumber, numeral);
    ++g_tracingNumber;
    if (blankInFront) {
        out += u" ";
    }
    out += numeral;
    out += u". ";
    out += body;
}

// Looks at the coming numeral without using it up. TraceRelatedTitle asks before AppendNumbered
// moves the counter on, and leaves out the leading blank when the answer is yes.
bool CurrentNumeralIsFirst() {
    Text numeral;
    TracingNumeral(g_tracingNumber, numeral);
    return numeral == u"I";
}

// "." unless the body already ends a sentence, then the blank or the main-card ending.
void AppendStopAndEnding(Text& body, bool mainCard) {
    // With the main-card ending "Основы" becomes "Основы. (о.к.). ", without it "Основы. "; a body
    // already closed by a stop gets no second one.
    if (!EndsWithStopMark(body)) {
        body += u".";
    }
    body += mainCard ? kMainCardEnding : TextView(u" ");
}

bool PassesSubjectFilter(TextView field) {
    Text code;
    // The code is compared without regard to case, so "kvru" in $2 passes as well; a field whose
    // $2 is empty does not.
    GetSubfield(u"2", field, code);
    UpperCase(code, code);
    return code == kSubjectSystemCode;
}

bool IsAnalyticRecord(TextView record) {
    return CharAt(record, 8) == u'a';
}

// The text before its third blank (the whole text when it has fewer).
Text CutBeforeThirdBlank(TextView text) {
    // Blanks are counted, not words: "a b c d" has its third blank at index 5 and gives "a b c",
    // while "a b c" has only two and comes back whole. Both the comparison of variants with the
    // title proper and the shortening in TraceIssuedWith rest on this.
    const int third = FindNthSubstring(text, u" ", 3);
    return Text(third < 0 ? text : text.substr(0, static_cast<size_t>(third)));
}

// The relator abbreviation of a name field's first $4 (empty when there is none).
Text RelatorOf(TextView record, TextView field) {
    Text code;
    GetSubfield(u"4", field, code);
    Text abbreviation;
    if (!code.empty()) {
        LookupRelatorAbbreviation(record, code, abbreviation);
    }
    return abbreviation;
}

bool PairsWith(TextView fieldText, TextView number, TextView tag) {
    // Only the first link of the field is looked at, and both halves must agree: the shared number
    // and the tag of the entry that the title points back to.
    const InterfieldLink link = FirstInterfieldLink(fieldText);
    return link.number == number && link.tag == tag;
}

// A title found for a name entry goes after ". " (after " " when the body is empty or
// already ends a sentence).
void AppendTitleToBody(Text& body, TextView title) {
    body += (body.empty() || EndsWithStopMark(body)) ? u" " : u". ";
    body += title;
}

// Calls visit(fieldText) for the fields embedded under tag in a 461, from the first
// up to the first empty one; with an empty tag, for every embedded field.
template <typename Visit>
void ForEachEmbedded(TextView tag, TextView linkField, Visit visit) {
    Text embedded;
    // The loop in this branch is left only by its return, so the code below it runs for an empty
    // tag alone.
    if (!tag.empty()) {
        for (int n = 1;; ++n) {
            GetEmbeddedField(tag, linkField, embedded, n);
            if (embedded.empty()) {
                return;
            }
            visit(TextView(embedded));
        }
    }
    Text rest(linkField);
    Text embeddedTag;
    while (!rest.empty()) {
        // The field taken is cut off the front of rest, which shortens the text on each pass and
        // ends the loop. Unlike the walk by tag, this one goes on past an embedded field with
        // empty text; only an empty tag stops it early.
        TakeFirstEmbeddedField(rest, rest, embeddedTag, embedded);
        if (embeddedTag.empty()) {
            return;
        }
        visit(TextView(embedded));
    }
}

// The titles of the record's own fields of titleTag that pair with the entry; gives
// back how many were appended.
int AppendRecordTitles(TextView record, TextView titleTag, TextView number, TextView entryTag,
                       bool coverMark, Text& body) {
    int found = 0;
    for (int q = 1; Present(titleTag, record, q); ++q) {
        if (!PairsWith(FieldText(titleTag, record, q), number, entryTag)) {
            continue;
        }
        Text title;
        // Starts as absent, so a title counts only when the formatter reports that it produced
        // one.
        int result = kAreaAbsent;
        FormatUniformTitleField(record, titleTag, q, title, result);
        if (result != kAreaProduced || title.empty()) {
            continue;
        }
        AppendTitleToBody(body, title);
        if (coverMark) {
            AppendSeparator(body, kLinkedCoverTitle);
        }
        ++found;
    }
    return found;
}

// The titles in the 461 fields that pair with the entry: the fields embedded under
// embeddedTag (every embedded field when it is empty). A 461 that describes a series
// makes the entry a series entry when asked.
int AppendSetTitles(TextView record, TextView embeddedTag, TextView number, TextView entryTag,
                    bool coverMark, bool* seriesEntry, Text& body) {
    int found = 0;
    Text embedded200;
    for (int s = 1; Present(u"461", record, s); ++s) {
        const Text set = FieldText(u"461", record, s);
        // The flag is only raised here, never lowered, so the caller has to start it at false; a
        // null pointer leaves the question out.
        if (seriesEntry != nullptr) {
            GetEmbeddedField(u"200", set, embedded200, 1);
            if (CharAt(embedded200, 1) == u'9') {
                *seriesEntry = true;
            }
        }
        ForEachEmbedded(embeddedTag, set, [&](TextView embedded) {
            if (!PairsWith(embedded, number, entryTag)) {
                return;
            }
            Text title;
            int result = kAreaProduced;
            FormatUniformTitleHeadingInd10(embedded, title, result);
            // The result code is not consulted for embedded titles; an empty title is the sign
            // that there is nothing to add, and it is not counted.
            if (title.empty()) {
                return;
            }
            AppendTitleToBody(body, title);
            if (coverMark) {
                AppendSeparator(body, kLinkedCoverTitle);
            }
            ++found;
        });
    }
    return found;
}

// The text of a related title: the first $a, then the subfields in field order, each
// value without a final "." or ". ".
Text RelatedTitleText(TextView field) {
    Text text;
    GetSubfield(u"a", field, text);
    StripStopKeepingEllipsis(text, text);
    // The counters and flags carry state between subfields, since punctuation depends on what came
    // before. Two $n and a $v, for example, add " (a", "; b" and then ") 5" to the title, giving
    // "T (a; b) 5".
    int bCount = 0;
    int hCount = 0;
    int nCount = 0;
    bool groupOpen = false;
    bool qOrV = false;
    Text value;
    for (const auto& [code, fieldValue] : SubfieldsOf(field)) {
        // Empty subfields are passed over before any counter moves, so they cannot use up the
        // separator meant for the first $b, $h or $n.
        if (fieldValue.empty()) {
            continue;
        }
        StripStopKeepingEllipsis(fieldValue, value);
        switch (code) {
            case u'b':
                AppendSeparator(text, bCount++ == 0 ? u". " : u"; ");
                text += value;
                break;
            case u'e':
            case u'l':
                text += u": ";
                text += value;
                break;
            case u'h':
                if (EndsWithStopMark(value)) {
                    text += u" ";
                } else {
                    AppendSeparator(text, hCount == 0 ? u". " : u"; ");
                }
                ++hCount;
                text += value;
                break;
            case u'i':
                // After a $h the $i reads as the name of that numbered part: $h "2" with $i
                // "Механика" gives ". 2, Механика", and $i alone gives ". Механика".
                if (hCount > 0) {
                    text += u", ";
                } else {
                    AppendSeparator(text, EndsWithStopMark(value) ? u" " : u". ");
                }
                text += value;
                break;
            case u'k':
            case u'm':
                text += u" (";
                text += value;
                text += u")";
                break;
            case u'n':
                text += nCount++ == 0 ? u" (" : u"; ";
                text += value;
                groupOpen = true;
                break;
            case u'q':
                AppendSeparator(text, groupOpen ? u") " : u". ");
                text += value;
                qOrV = true;
                break;
            case u's':
                text += u"(";
                text += value;
                text += u")";
                break;
            case u'v':
                AppendSeparator(text, groupOpen ? u") " : u". ");
                text += value;
                groupOpen = false;
                qOrV = true;
                break;
            // $a ends up here too: the first one already opens the text, and further ones are left
            // out.
            default:
                break;
        }
    }
    // In a field with no $q or $v nothing has closed the bracket opened by the first $n, so it is
    // closed here.
    if (groupOpen && !qOrV) {
        text += u") ";
    }
    StripStopKeepingEllipsis(text, text);
    return text;
}

// The name heading of an embedded field of a 604 and the co-author part that follows
// it: two or more further names give the mark, one gives ", " and that name.
void AppendSecondName(Text& heading, int count, TextView secondField, bool sized) {
    // A count of zero leaves the heading as it is, and secondField is used only when the count is
    // exactly one. The flag sized chooses the formatter, so that the second name is set in the
    // same way as the first.
    if (count >= 2) {
        AppendString(heading, CoAuthorMark(heading));
    } else if (count == 1) {
        Text second;
        int result = kAreaProduced;
        if (sized) {
            FormatPersonalNameHeadingSized(secondField, second, result);
        } else {
            FormatPersonalName(secondField, second);
        }
        heading += u", ";
        heading += second;
    }
}

// Counts up to the first empty occurrence, so the result is also the occurrence number of the last
// embedded field; TraceSubject604 uses it that way to fetch the last title.
int CountEmbedded(TextView tag, TextView linkField) {
    Text embedded;
    int count = 0;
    for (;;) {
        GetEmbeddedField(tag, linkField, embedded, count + 1);
        if (embedded.empty()) {
            return count;
        }
        ++count;
    }
}

// The entries of the occurrences of a tag: kAreaAbsent when the first is missing,
// else entry(entries, occurrence, fieldText) for each occurrence and out overwritten.
template <typename Entry>
void TraceEach(TextView tag, TextView record, Text& out, int& status, Entry entry) {
    if (!Present(tag, record, 1)) {
        status = kAreaAbsent;
        return;
    }
    Text entries;
    ForEachOccurrence(tag, record, [&](int n, TextView field) { entry(entries, n, field); });
    // Replaces out even when every occurrence was passed over. The status kAreaProduced therefore
    // means that the tag is present, not that there is text in out.
    out.swap(entries);
    status = kAreaProduced;
}

// The entries of a subject tag of the institution's own subject system: nothing for
// an analytic record, else those of the occurrences that pass the subject filter.
template <typename Entry>
void TraceOwnSubjects(TextView tag, TextView record, Text& out, int& status, Entry entry) {
    // The test sits inside the walk rather than in front of it, so an analytic record with the tag
    // still gets kAreaProduced and an empty out, not kAreaAbsent.
    const bool analytic = IsAnalyticRecord(record);
    TraceEach(tag, record, out, status, [&](Text& entries, int n, TextView field) {
        if (!analytic && PassesSubjectFilter(field)) {
            entry(entries, n, field);
        }
    });
}

// A series title entry: the title, then from the subfields of field in field order
// " : " $e, ". " $i and " ; " $v, then the series mark and ". " or the main-card
// ending. Empty when neither the title nor any of those subfields has text.
Text SeriesTitleEntry(Text title, TextView field, bool mainCard) {
    // With the title "Библиотека", $i "Физика" and $v "5" the result is "Библиотека. Физика ; 5.
    // (Загл.сер.). ".
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (value.empty()) {
            continue;
        }
        if (code == u'e') {
            title += u" : ";
        } else if (code == u'i') {
            AppendSeparator(title, u". ");
        } else if (code == u'v') {
            title += u" ; ";
        } else {
            // Leaves before the value is appended, so $a, which the caller has already put into
            // title, is not repeated.
            continue;
        }
        title += value;
    }
    // Tested before the series mark goes on; otherwise an empty title would come back as a bare
    // mark and the caller would give it a numeral.
    if (title.empty()) {
        return title;
    }
    AppendSeparator(title, kSeriesTitle);
    title += mainCard ? TextView(u". (о.к.). ") : TextView(u". ");
    return title;
}

bool EmbeddedCarriesSubjectSystem(TextView tag, TextView linkField) {
    bool found = false;
    // The walk goes through all embedded fields of the tag even after a match; the flag only
    // spares the further filter tests.
    ForEachEmbedded(tag, linkField,
                    [&](TextView embedded) { found = found || PassesSubjectFilter(embedded); });
    return found;
}

}  // namespace

// Looks at the first 200 alone and makes an entry only when its first indicator is 9. If the next
// numeral is II, the entry reads "II. Загл. ", or "II. Загл. (о.к.). " when the main card is
// occurrence 1. Any other indicator leaves out empty, with the status still kAreaProduced.
void TraceTitle(TextView record, Text& out, int mainCardOccurrence, int& status) {
    if (!Present(u"200", record, 1)) {
        status = kAreaAbsent;
        return;
    }
    Text entries;
    if (CharAt(FieldText(u"200", record, 1), 1) == u'9') {
        Text body = u"Загл.";
        body += mainCardOccurrence == 1 ? kMainCardEnding : TextView(u" ");
        AppendNumbered(entries, body, false);
    }
    out.swap(entries);
    status = kAreaProduced;
}

// Traces the series whose first indicator is 9. The main-card number is matched against the
// occurrence in the record, so 225 fields that are passed over still count: if only the second 225
// is traced, it takes the ending when mainCardOccurrence is 2, not 1.
void TraceSeries(TextView record, Text& out, int mainCardOccurrence, int& status) {
    TraceEach(u"225", record, out, status, [&](Text& entries, int n, TextView field) {
        if (CharAt(field, 1) != u'9') {
            return;
        }
        Text title;
        GetSubfield(u"a", field, title);
        const Text body = SeriesTitleEntry(title, field, n == mainCardOccurrence);
        if (body.empty()) {
            return;
        }
        AppendNumbered(entries, body, false);
    });
}

// Makes a series entry from a 461 that carries its description in embedded fields, putting the
// main heading of the set, where there is one, in front of the title. The embedded 200 must have 9
// as its first indicator, as a 225 must for TraceSeries.
void TraceSet(TextView record, Text& out, int mainCardOccurrence, int& status) {
    TraceEach(u"461", record, out, status, [&](Text& entries, int n, TextView field) {
        Text embedded;
        GetEmbeddedField(u"001", field, embedded, 1);
        if (!embedded.empty()) {
            return;  // the set is a record of its own
        }
        GetEmbeddedField(u"200", field, embedded, 1);
        if (CharAt(embedded, 1) != u'9') {
            return;
        }
        Text title;
        GetSubfield(u"a", embedded, title);
        // The title proper comes from the embedded 200, while $e, $i and $v are read from the
        // whole 461.
        const Text text = SeriesTitleEntry(title, field, n == mainCardOccurrence);
        if (text.empty()) {
            return;
        }
        Text heading;
        int result = kAreaProduced;
        FormatEmbeddedMainHeading(field, heading, result);
        // The heading is joined to the title by one stop at most; with no heading the entry starts
        // directly with the title.
        if (!heading.empty()) {
            heading += EndsWithStopMark(heading) ? u" " : u". ";
        }
        heading += text;
        AppendNumbered(entries, heading, false);
    });
}

// Traces variant and related titles, skipping those that another entry already covers: titles
// linked to a name, and variants that start like the title proper. A skipped field uses no numeral
// but keeps its place in the occurrence count that mainCardOccurrence refers to.
void TraceRelatedTitle(TextView record, TextView tag, Text& out, int mainCardOccurrence,
                       int& status) {
    if (!Present(tag, record, 1)) {
        status = kAreaAbsent;
        return;
    }
    Text titleProper;
    GetSubfield(u"a", FieldText(u"200", record, 1), titleProper);
    // Worked out once, as every variant is measured against it. With the title proper "Основы
    // теории языков программирования" the key is "Основы теории языков", so a variant with those
    // three words and any other continuation is dropped.
    const Text titleKey = CutBeforeThirdBlank(titleProper);
    const bool is500 = tag == u"500";
    const bool is512 = tag == u"512";

    Text entries;
    Text field;
    for (int n = 1; Present(tag, record, n); ++n) {
        GetField(tag, record, field, n);
        if (field.empty()) {
            break;
        }
        // A 500 must have the indicators 1 and 0, every other tag 1 and a blank.
        const bool qualifies = is500 ? (CharAt(field, 1) == u'1' && CharAt(field, 2) == u'0')
                                     : (CharAt(field, 1) == u'1' && CharAt(field, 2) == u' ');
        if (!qualifies) {
            break;  // the walk ends at the first field that does not qualify
        }
        Text link;
        GetSubfield(u"6", field, link);
        if (!link.empty()) {
            // A 500 linked to a name field is traced with that name.
            const InterfieldLink parts = ParseInterfieldLink(link);
            const bool toName = !parts.tag.empty() && parts.tag.front() == u'7';
            // For tags other than 500 any $6 at all rules the field out; a 500 is ruled out only
            // when the linked tag begins with 7, and is otherwise traced here in spite of its
            // link.
            if (!is500 || toName) {
                continue;
            }
        }
        Text text = RelatedTitleText(field);
        // A variant that begins with the same three words as the title proper is the
        // title itself; a field with nothing to show takes no numeral either.
        if (text.empty() || CutBeforeThirdBlank(text) == titleKey) {
            continue;
        }
        // A title that ends in an ellipsis keeps it whole, and its stop is the
        // ending's: "languages... (Загл.обл.). ".
        if (is512) {
            AppendSeparator(text, kCoverTitle);
        }
        // Comes after the cover mark, so that a main card on a cover title shows both, the mark
        // first and the ending last.
        AppendSeparator(text, n == mainCardOccurrence ? u". (о.к.). " : u". ");
        AppendNumbered(entries, text, !CurrentNumeralIsFirst());
    }
    out.swap(entries);
    status = kAreaProduced;
}

// Traces personal names together with the titles linked to them. Fields that share a link number
// are joined into one entry, so the loop can advance by several occurrences at a time. Titles are
// looked for first inside the 461 fields and, only if none is found there, among the record's own
// title fields. The level matters only for the closing step that may replace all entries by a
// single one.
void TraceNameEntry(TextView record, TextView tag, Text& out, char16_t bibliographicLevel,
                    int mainCardOccurrence, int& status) {
    if (!Present(tag, record, 1)) {
        status = kAreaAbsent;
        return;
    }
    const bool firstNameTag = tag == u"701" || tag == u"721";
    // A 701 or 702 is traced even when the title its link points to cannot be found; for other
    // tags that case drops the entry.
    const bool alwaysReturned = tag == u"701" || tag == u"702";
    Text firstName;
    int firstNumber = g_tracingNumber;

    Text entries;
    Text field;
    Text member;
    Text value;
    int i = 1;
    while (Present(tag, record, i)) {
        GetField(tag, record, field, i);
        if (field.empty()) {
            break;
        }
        // Taken from the first field of a chain and repeated after each name that joins it; the
        // relators of the joined fields themselves are not read.
        const Text relator = RelatorOf(record, field);
        Text body;
        FormatPersonalName(field, body);
        if (!relator.empty()) {
            body += u", ";
            body += relator;
        }
        // Saved before chained names or titles are added, because the single co-author entry at
        // the end is built from this name and its relator alone.
        if (i == 1 && firstNameTag) {
            firstName = body;
            firstNumber = g_tracingNumber;
        }

        Text first6;
        GetSubfield(u"6", field, first6);
        const InterfieldLink link = ParseInterfieldLink(first6);
        bool chain = false;
        bool titleFound = false;
        bool seriesEntry = false;
        // The last occurrence this entry takes in. It stays at i unless a chain moves it on, and
        // the loop resumes right after it.
        int last = i;
        if (first6.empty()) {
            // no title is looked for
        } else if ((link.tag == tag && tag != u"790") || link.tag.empty()) {
            // Reached when the link names the entry's own tag or no tag. A 790 linked to a 790 is
            // kept out: it opens no chain and, as no title is found for it either, gets no entry.
            chain = true;
            // The chain goes on while the following fields carry the link number; a
            // field without $6 ends it and is traced by an entry of its own.
            for (int k = i + 1; Present(tag, record, k); ++k) {
                GetField(tag, record, member, k);
                bool joined = false;
                bool ends = false;
                // A field may carry several $6. The first decides whether its name joins the
                // entry, and any of them may lead to a title, provided the number is that of the
                // chain.
                for (int s = 1;; ++s) {
                    GetSubfieldN(u"6", member, value, s);
                    if (value.empty()) {
                        break;
                    }
                    const InterfieldLink own = ParseInterfieldLink(value);
                    if (own.number != link.number) {
                        ends = true;  // a joined field stays joined; the next entry follows it
                        break;
                    }
                    // Limits the name to the first $6; without this test a field with two matching
                    // links would show its name twice.
                    if (s == 1) {
                        joined = true;
                        last = k;
                        Text name;
                        FormatPersonalName(member, name);
                        body += u", ";
                        body += name;
                        if (!relator.empty()) {
                            body += u", ";
                            body += relator;
                        }
                    }
                    if (!own.tag.empty() && own.tag != tag) {
                        // The 461 search goes by the tag in the link of the chain's first field,
                        // and an empty tag there means every embedded field; the fallback goes by
                        // the tag in this $6.
                        int found = AppendSetTitles(record, link.tag, link.number, tag, false,
                                                    &seriesEntry, body);
                        if (found == 0) {
                            found = AppendRecordTitles(record, own.tag, link.number, tag,
                                                       own.tag == u"512", body);
                        }
                        titleFound = titleFound || found > 0;
                    }
                }
                // Suppose occurrences 1 and 2 share a number and 3 has another: field 2 joins,
                // field 3 stops the walk here, last stays 2, and the next entry starts at 3.
                if (!joined || ends) {
                    break;
                }
            }
        } else if (link.tag.front() == u'5') {
            const bool cover = link.tag == u"512";
            // No series flag is passed, so an entry linked straight to a title does not get the
            // series mark; only chains can.
            int found = AppendSetTitles(record, link.tag, link.number, tag, cover, nullptr, body);
            if (found == 0) {
                found = AppendRecordTitles(record, link.tag, link.number, tag, cover, body);
            }
            titleFound = found > 0;
        }

        // An unlinked name and a chain are always traced. What can be dropped is a name with a
        // link that opened no chain and gave no title, unless its tag is 701 or 702.
        if (first6.empty() || chain || titleFound || alwaysReturned) {
            if (seriesEntry) {
                body += kLinkedSeriesTitle;
            }
            // A chain is matched by its last occurrence: one that joins 1 and 2 gets the main-card
            // ending when mainCardOccurrence is 2.
            AppendStopAndEnding(body, mainCardOccurrence == last);
            AppendNumbered(entries, body, false);
        }
        i = last + 1;
    }

    if (g_manyAuthorsMode == 1 && firstNameTag &&
        (bibliographicLevel == u'a' || bibliographicLevel == u'm' || bibliographicLevel == u'9')) {
        // One entry for all the co-authors, taking the numeral of the first of them.
        Text body = firstName;
        AppendString(body, CoAuthorMark(firstName));
        AppendStopAndEnding(body, mainCardOccurrence == 1);
        entries.clear();
        // The counter goes back so that the discarded entries give up their numerals. If three
        // names took 2 to 4, the counter stands at 5; it returns to 2, the single entry becomes
        // II, and the next function starts with III.
        g_tracingNumber = firstNumber;
        AppendNumbered(entries, body, false);
    }
    out.swap(entries);
    status = kAreaProduced;
}

void TraceSubject600(TextView record, Text& out, int mainCardOccurrence, int& status) {
    TraceOwnSubjects(u"600", record, out, status, [&](Text& entries, int n, TextView field) {
        Text body;
        FormatPersonalName(field, body);
        // First indicator 0 gives the masculine "about him"; every other value gives the feminine
        // form. Neither ends in a stop, so the next step supplies it.
        body += CharAt(field, 1) == u'0' ? u", о нем" : u", о ней";
        AppendStopAndEnding(body, n == mainCardOccurrence);
        AppendNumbered(entries, body, false);
    });
}

// The formatter finds the heading in the record by occurrence, so n has to be the field's true
// place among all 601 fields, including those the filter passed over.
void TraceSubject601(TextView record, Text& out, int mainCardOccurrence, int& status) {
    TraceOwnSubjects(u"601", record, out, status, [&](Text& entries, int n, TextView) {
        Text body;
        int result = kAreaAbsent;
        FormatCorporateHeading(record, u"601", body, n, result);
        if (result != kAreaProduced || body.empty()) {
            return;
        }
        AppendStopAndEnding(body, n == mainCardOccurrence);
        AppendNumbered(entries, body, false);
    });
}

namespace {

// The ending of the subjects of several persons, and the entry.
void AppendAboutThem(Text& entries, Text& body, bool mainCard) {
    // Without this test a field with none of the wanted subfields would yield an entry made of the
    // closing words alone.
    if (body.empty()) {
        return;
    }
    body += u", о них.";
    // The words added above end in a stop already, so the ending goes on directly and not through
    // AppendStopAndEnding.
    body += mainCard ? kMainCardEnding : TextView(u" ");
    AppendNumbered(entries, body, false);
}

}  // namespace

void TraceSubject602(TextView record, Text& out, int mainCardOccurrence, int& status) {
    TraceOwnSubjects(u"602", record, out, status, [&](Text& entries, int n, TextView field) {
        Text body;
        // Only $a and $f contribute, in the order in which the field holds them; a field with
        // neither leaves the body empty and AppendAboutThem drops it.
        for (const auto& [code, value] : SubfieldsOf(field)) {
            if (value.empty()) {
                continue;
            }
            if (code == u'a') {
                body += value;
            } else if (code == u'f') {
                body += u"( ";
                body += value;
                body += u")";
            }
        }
        AppendAboutThem(entries, body, n == mainCardOccurrence);
    });
}

// Each subfield brings its own punctuation in front, in field order: $a "Библия", $h "1" and $i
// "Бытие" give "Библия, 1. Бытие, о них. ".
void TraceSubject605(TextView record, Text& out, int mainCardOccurrence, int& status) {
    TraceOwnSubjects(u"605", record, out, status, [&](Text& entries, int n, TextView field) {
        Text body;
        for (const auto& [code, value] : SubfieldsOf(field)) {
            if (value.empty()) {
                continue;
            }
            switch (code) {
                case u'a':
                    body += value;
                    break;
                case u'h':
                    body += u", ";
                    body += value;
                    break;
                case u'i':
                    body += u". ";
                    body += value;
                    break;
                case u'k':
                    body += u" (";
                    body += value;
                    body += u") ";
                    break;
                case u'l':
                case u'm':
                case u'q':
                    body += u"; ";
                    body += value;
                    break;
                default:
                    break;
            }
        }
        AppendAboutThem(entries, body, n == mainCardOccurrence);
    });
}

// Traces a name and title together as a subject. The subject code is looked for in the embedded
// titles, first 500 and then 501, not in the 604 itself, and analytic records are not excluded as
// they are for the other subject tags. The heading comes from the first of 700, 710 and 720 that
// has text, and the title follows it.
void TraceSubject604(TextView record, Text& out, int mainCardOccurrence, int& status) {
    TraceEach(u"604", record, out, status, [&](Text& entries, int n, TextView field) {
        const bool through500 = EmbeddedCarriesSubjectSystem(u"500", field);
        if (!through500 && !EmbeddedCarriesSubjectSystem(u"501", field)) {
            return;
        }
        Text text;
        Text embedded;
        Text second;
        int result = kAreaProduced;
        const int count701 = CountEmbedded(u"701", field);
        // The comma fetches the field and then tests it, so embedded already holds the right text
        // when the branch is entered.
        if (GetEmbeddedField(u"700", field, embedded, 1), !embedded.empty()) {
            FormatPersonalName(embedded, text);
            GetEmbeddedField(u"701", field, second, 1);
            AppendSecondName(text, count701, second, false);
        } else if (GetEmbeddedField(u"710", field, embedded, 1), !embedded.empty()) {
            FormatCorporateNameFromField(embedded, text, result);
        } else if (GetEmbeddedField(u"720", field, embedded, 1), !embedded.empty()) {
            FormatPersonalNameHeadingSized(embedded, text, result);
            // A 721 is added only when there is no 701; with one present the 720 name stands
            // alone.
            if (count701 == 0) {
                GetEmbeddedField(u"721", field, second, 1);
                AppendSecondName(text, CountEmbedded(u"721", field), second, true);
            }
        }

        const TextView titleTag = through500 ? u"500" : u"501";
        const int titleCount = CountEmbedded(titleTag, field);
        Text title;
        if (titleCount > 0) {
            // The count doubles as an occurrence number, so this takes the last of several
            // embedded titles.
            GetEmbeddedField(titleTag, field, embedded, titleCount);
            FormatUniformTitleHeadingInd10(embedded, title, result);
        }
        if (!title.empty()) {
            AppendTitleToBody(text, title);
        }
        if (text.empty()) {
            return;
        }
        AppendSeparator(text, n == mainCardOccurrence ? u". (о.к.). " : u". ");
        AppendNumbered(entries, text, n > 1);
    });
}

// Traces a corporate name followed by every title that pairs with it. Titles are sought only among
// the record's own fields of the tag named in the first $6; the 461 fields are not searched, as
// they are for personal names.
void TraceCorporateEntry(TextView record, TextView tag, Text& out, int mainCardOccurrence,
                         int& status) {
    TraceEach(tag, record, out, status, [&](Text& entries, int n, TextView field) {
        Text body;
        int result = kAreaAbsent;
        FormatCorporateName(record, tag, n, body, result);
        if (result != kAreaProduced || body.empty()) {
            return;
        }
        Text first6;
        GetSubfield(u"6", field, first6);
        if (!first6.empty()) {
            const InterfieldLink link = ParseInterfieldLink(first6);
            // A link without a tag gives nothing to search, so the loop does not start and the
            // name is traced alone.
            for (int q = 1; !link.tag.empty() && Present(link.tag, record, q); ++q) {
                if (!PairsWith(FieldText(link.tag, record, q), link.number, tag)) {
                    continue;
                }
                Text title;
                int titleResult = kAreaAbsent;
                FormatUniformTitleField(record, link.tag, q, title, titleResult);
                if (titleResult != kAreaProduced || title.empty()) {
                    continue;
                }
                body += EndsWithStopMark(body) ? u" " : u". ";
                body += title;
                // Closing each title with a stop makes the next one join with a plain blank, and
                // AppendStopAndEnding then has no stop to add.
                AppendStopOnce(body);
            }
        }
        AppendStopAndEnding(body, n == mainCardOccurrence);
        AppendNumbered(entries, body, false);
    });
}

// Traces works issued together with this one: a heading, then a title where one is called for,
// then the analytic mark. A 423 that yields neither heading nor title takes no numeral.
void TraceIssuedWith(TextView record, Text& out, int mainCardOccurrence, int& status) {
    const bool standard = IsStandardRecord(record);
    TraceEach(u"423", record, out, status, [&](Text& entries, int n, TextView field) {
        Text title;
        Text embedded;
        GetEmbeddedField(u"210", field, embedded, 1);
        if (embedded.empty()) {
            GetEmbeddedField(u"215", field, embedded, 1);
        }
        // A title is shown only when the linked description has its own 210 or, failing that, 215,
        // and the embedded 200 has first indicator 1. Otherwise the heading stands without one.
        if (!embedded.empty()) {
            GetEmbeddedField(u"200", field, embedded, 1);
            if (CharAt(embedded, 1) == u'1') {
                GetSubfield(u"a", embedded, title);
                // A title cut short ends in the mark of omission.
                if (FindNthSubstring(title, u" ", 3) >= 0) {
                    title = CutBeforeThirdBlank(title);
                    title += u"...";
                }
            }
        }
        Text body;
        int result = kAreaProduced;
        if (standard) {
            FormatEmbeddedPatentNumber(field, body, result);
        } else {
            FormatEmbeddedMainHeading(field, body, result);
        }
        if (!body.empty()) {
            body += EndsWithStopMark(body) ? u" " : u". ";
        }
        body += title;
        if (body.empty()) {
            return;
        }
        // Goes in before the analytic mark, so an entry with both ends in "(о.к.). (ан.оп.).". The
        // ending brings its own final blank, and the check below then adds no other.
        if (n == mainCardOccurrence) {
            AppendSeparator(body, u". (о.к.). ");
        }
        // The mark stands apart from the title: "производстве (ан.оп.).".
        if (body.back() != u' ') {
            body += u' ';
        }
        body += kAnalyticMark;
        AppendNumbered(entries, body, n > 1);
    });
}

// Lays out the linked parts as wrapped paragraphs. One 464 can give two blocks, from its embedded
// 200 and its embedded 509. The single kind describes the last one met, so a 509 in the final
// field decides it even if titles came before.
void TraceAnalytics464(TextView record, Text& out, Trace464Kind& kind, int& status) {
    // Set before the presence test, so the caller gets a defined kind even when the tag is absent.
    kind = kTrace464None;
    if (!Present(u"464", record, 1)) {
        status = kAreaAbsent;
        return;
    }
    const bool standard = IsStandardRecord(record);
    Text blocks;
    const auto appendBlock = [&blocks](Text& block) {
        Text wrapped;
        WrapParagraph(block, wrapped, 10, 7);
        if (wrapped.empty()) {
            return;
        }
        // Line ends go only between blocks: none before the first and none after the last. A block
        // that wraps to nothing has already returned and so leaves no blank line.
        if (!blocks.empty()) {
            blocks += g_lineEndCr;
            blocks += g_lineEndLf;
        }
        blocks += wrapped;
    };
    ForEachOccurrence(u"464", record, [&](int, TextView field) {
        Text embedded;
        Text block;
        int result = kAreaProduced;
        GetEmbeddedField(u"200", field, embedded, 1);
        // For a standard any embedded 200 with text is enough; other records need 9 as its first
        // indicator.
        if (!embedded.empty() && (CharAt(embedded, 1) == u'9' || standard)) {
            FormatTitleAreaFromField(embedded, u"", block, result);
            kind = standard ? kTrace464Standard : kTrace464Title;
            appendBlock(block);
        }
        GetEmbeddedField(u"509", field, embedded, 1);
        if (CharAt(embedded, 1) == u'0' && CharAt(embedded, 2) == u'0') {
            FormatUniformTitleHeadingInd00(embedded, block, result);
            kind = kTrace464UniformTitle;
            appendBlock(block);
        }
    });
    out.swap(blocks);
    status = kAreaProduced;
}

}  // namespace vorlane
