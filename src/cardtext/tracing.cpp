/*
 * Builds the tracing by calling one item function after another in a fixed order of fields and
 * joining the texts they give. A common helper clears the shared item before each call, then adds
 * its text and tag and marks its form if something was produced. Analytics found through the link
 * index and the 464 pieces are handled separately, since the first have no tag and the second
 * choose their form only after the call. The numbering runs through the global g_tracingNumber, so
 * moving a step also changes the numerals after it.
 */
#include "cardtext/tracing.h"

#include "cardtext/analytic_titles.h"
#include "cardtext/card_text.h"
#include "cardtext/form_marks.h"
#include "cardtext/tracing_items.h"
#include "record/link_index.h"

namespace vorlane {

namespace {

// Roman numerals with forty written "XXXX", as the cards have always numbered their
// tracings: the digits of each step, taken while the value is at least the step's.
struct NumeralStep {
    int value;
    TextView digits;
};
// The values must keep falling, because the walk takes the first step that fits. Without a step
// for "XL", 49 becomes "XXXX" and then "IX", that is "XXXXIX".
constexpr NumeralStep kNumeralSteps[] = {
    {1000, u"M"},  {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"}, {90, u"XC"}, {50, u"L"},
    {40, u"XXXX"}, {10, u"X"},   {9, u"IX"},  {5, u"V"},    {4, u"IV"},  {1, u"I"}};

// Hands the digits to append piece by piece, so one walk can fill a fixed array at compile time
// and a growing Text at run time. A value of 0 or less gives no digits.
template <typename Append>
constexpr void ForEachNumeralDigits(int value, Append append) {
    for (const NumeralStep& step : kNumeralSteps) {
        while (value >= step.value) {
            append(step.digits);
            value -= step.value;
        }
    }
}

// The same scheme carries on past the table.
Text BuildNumeral(int value) {
    Text numeral;
    ForEachNumeralDigits(value, [&numeral](TextView digits) { numeral += digits; });
    return numeral;
}

// The table's numerals, spelt out by the same steps when the program is built. None is
// longer than seven characters ("XXXVIII").
struct TableNumeral {
    // There is no terminator to rely on; size alone tells where the numeral ends. Eight places
    // would just hold 48, "XXXXVIII", if the table grew.
    std::array<char16_t, 8> chars{};
    size_t size = 0;
};

// Slot k holds the numeral of k + 1, so slot 0 is "I" and slot 39 is "XXXX".
constexpr std::array<TableNumeral, kRomanNumeralCount> kTableNumerals = [] {
    std::array<TableNumeral, kRomanNumeralCount> numerals{};
    for (int k = 0; k < kRomanNumeralCount; ++k) {
        TableNumeral& numeral = numerals[static_cast<size_t>(k)];
        ForEachNumeralDigits(k + 1, [&numeral](TextView digits) {
            for (const char16_t c : digits) {
                numeral.chars[numeral.size++] = c;
            }
        });
    }
    return numerals;
}();

// The views point into kTableNumerals, which must stay at namespace scope so that they remain
// valid for the whole run.
constexpr std::array<TextView, kRomanNumeralCount> TableNumeralViews() {
    std::array<TextView, kRomanNumeralCount> views{};
    for (size_t k = 0; k < views.size(); ++k) {
        views[k] = TextView(kTableNumerals[k].chars.data(), kTableNumerals[k].size);
    }
    return views;
}

// A field that yielded an entry: its tag joins outTags and its form is marked.
struct TracingStep {
    TextView tag;
    FormNumber form;
};

// The form number is itself the index into g_formMarks, so it must lie within that array. Marking
// a form twice is harmless, as happens when both 711 and 741 yield entries under 61.
void MarkForm(FormNumber form) {
    g_formMarks[static_cast<size_t>(form)] = g_markToPrint;
}

}  // namespace

// A constexpr variable would be local to its source file; the extern declaration in the header is
// what makes it visible to others.
constexpr std::array<TextView, kRomanNumeralCount> g_romanNumerals = TableNumeralViews();

void ResetTracingGlobals() {
    g_tracingNumber = 0;
}

void TracingNumeral(int index, Text& out) {
    if (index < 0) {
        out.clear();
    } else if (index < kRomanNumeralCount) {
        out = g_romanNumerals[static_cast<size_t>(index)];
    } else {
        out = BuildNumeral(index + 1);
    }
}

bool IsStandardRecord(TextView record) {
    return CharAt(SubfieldOf(u"a", FieldOf(u"105", record, 1)), 5) == u'l';
}

int ComputeManyAuthorsMode(TextView record) {
    const auto count = [record](TextView tag) {
        int n = 0;
        while (!FieldText(tag, record, n + 1).empty()) {
            ++n;
        }
        return n;
    };
    // The 721 fields stand in only when there is no 701 at all: two 701 and five 721 count as 2,
    // so the mode is 0. An empty field ends the count even if filled ones follow.
    int names = count(u"701");
    if (names == 0) {
        names = count(u"721");
    }
    const bool noMainHeading =
        FieldText(u"700", record, 1).empty() && FieldText(u"720", record, 1).empty();
    return names >= 3 && noMainHeading ? 1 : 0;
}

void BuildTracing(const LinkIndex* links, TextView record, Text& outText, Text& outTags,
                  int& status) {
    g_tracingNumber = 0;
    const bool standard = IsStandardRecord(record);
    const char16_t level = CharAt(record, 8);
    // Set before the first item function runs, so the global already describes this record while
    // its entries are made.
    g_manyAuthorsMode = ComputeManyAuthorsMode(record);
    const int mainCard = g_mainCardOccurrence;

    Text tracing;
    Text tags;
    Text item;
    int itemStatus = kAreaAbsent;
    // Both tests are needed: a success with empty text must leave no tag and no mark.
    const auto take = [&](TextView tag, FormNumber form) {
        if (itemStatus == kAreaProduced && !item.empty()) {
            tracing += item;
            tags += tag;
            MarkForm(form);
        }
    };
    // Item and status are reset before each call; otherwise a function that leaves them untouched
    // would have the previous entry added again under its own tag.
    const auto run = [&](TextView tag, FormNumber form, auto itemOperation) {
        item.clear();
        itemStatus = kAreaAbsent;
        itemOperation();
        take(tag, form);
    };

    run(u"200", 27, [&] { TraceTitle(record, item, mainCard, itemStatus); });
    run(u"225", 28, [&] { TraceSeries(record, item, mainCard, itemStatus); });
    run(u"461", 29, [&] { TraceSet(record, item, mainCard, itemStatus); });

    static constexpr TracingStep kRelatedTitles[] = {{u"500", 31}, {u"510", 32}, {u"512", 33},
                                                     {u"513", 34}, {u"514", 35}, {u"515", 36},
                                                     {u"516", 37}, {u"517", 38}, {u"540", 39}};
    for (const TracingStep& step : kRelatedTitles) {
        if (standard && (step.tag == u"510" || step.tag == u"517")) {
            continue;
        }
        run(step.tag, step.form,
            [&] { TraceRelatedTitle(record, step.tag, item, mainCard, itemStatus); });
    }

    static constexpr TracingStep kNames[] = {
        {u"701", 59}, {u"702", 60}, {u"721", 63}, {u"722", 64}};
    for (const TracingStep& step : kNames) {
        run(step.tag, step.form,
            [&] { TraceNameEntry(record, step.tag, item, level, mainCard, itemStatus); });
    }

    run(u"600", 55, [&] { TraceSubject600(record, item, mainCard, itemStatus); });
    run(u"601", 56, [&] { TraceSubject601(record, item, mainCard, itemStatus); });
    run(u"602", 57, [&] { TraceSubject602(record, item, mainCard, itemStatus); });
    run(u"604", 58, [&] { TraceSubject604(record, item, mainCard, itemStatus); });

    // For a standard only 711 and 712 are passed over; 741 and 742 still run and can mark the same
    // forms 61 and 62.
    static constexpr TracingStep kCorporate[] = {
        {u"711", 61}, {u"741", 61}, {u"712", 62}, {u"742", 62}};
    for (const TracingStep& step : kCorporate) {
        if (standard && (step.tag == u"711" || step.tag == u"712")) {
            continue;
        }
        run(step.tag, step.form,
            [&] { TraceCorporateEntry(record, step.tag, item, mainCard, itemStatus); });
    }

    run(u"790", 65, [&] { TraceNameEntry(record, u"790", item, level, mainCard, itemStatus); });
    run(u"791", 66, [&] { TraceCorporateEntry(record, u"791", item, mainCard, itemStatus); });
    run(u"794", 66, [&] { TraceCorporateEntry(record, u"794", item, mainCard, itemStatus); });

    // The analytics that the loaded file holds for this record, with short titles.
    const Text hostId = OwnIdentifier(record);
    long position = 0;
    Text numbers;
    Text title;
    // The search resumes from position, which moves to next only after an entry is accepted. An
    // analytic with numbers but no title is still printed, while one with neither ends the loop.
    // At index 2 a title "X" gives "III. X(ан.оп.).", with no tag and no form mark.
    for (;;) {
        long next = position;
        const int found = FindNextAnalyticTitle(links, hostId, position, next, numbers, title, 1);
        if (found == 0 || (title.empty() && numbers.empty())) {
            break;
        }
        Text numeral;
        TracingNumeral(g_tracingNumber, numeral);
        ++g_tracingNumber;
        tracing += numeral;
        tracing += u". ";
        tracing += title;
        tracing += u"(ан.оп.).";
        position = next;
    }

    run(u"423", 30, [&] { TraceIssuedWith(record, item, mainCard, itemStatus); });

    // Done without run, because the form depends on the kind the call reports, and the text
    // gathered so far must be closed before the pieces are added.
    item.clear();
    itemStatus = kAreaAbsent;
    Trace464Kind kind = kTrace464None;
    TraceAnalytics464(record, item, kind, itemStatus);
    if (itemStatus == kAreaProduced && !item.empty()) {
        // The tag is added for every kind, even one that marks no form below.
        tags += u"464";
        if (kind == kTrace464Title) {
            MarkForm(80);
        } else if (kind == kTrace464UniformTitle) {
            MarkForm(81);
        } else if (kind == kTrace464Standard) {
            MarkForm(86);
            item.clear();  // a standard's pieces have cards of their own but no text here
        }
        // Only the earlier entries are wrapped, and a line end follows them so that the pieces
        // start on a new line. For a standard the wrapping and line end still happen, though no
        // piece text follows.
        if (!tracing.empty()) {
            Text wrapped;
            WrapParagraph(tracing, wrapped, 10, 7);
            wrapped += g_lineEndCr;
            wrapped += g_lineEndLf;
            tracing.swap(wrapped);
        }
        tracing += item;
    }

    // The tags are replaced even when there is no text. A standard with nothing but 464 pieces
    // gives "464" here and marks form 86, while outText keeps its old content.
    outTags.swap(tags);
    if (!tracing.empty()) {
        outText.swap(tracing);
    }
    status = 0;
}

}  // namespace vorlane
