#include "cardtext/standard_numbers.h"

#include "cardtext/card_text.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

// The words that differ between the ISBN and the ISSN members of the family.
struct NumberKind {
    TextView tag;
    TextView label;           // "ISBN "
    TextView laterErroneous;  // " : ISBN "
};

constexpr NumberKind kIsbn{u"010", u"ISBN ", u" : ISBN "};
constexpr NumberKind kIssn{u"011", u"ISSN ", u" : ISSN "};

// Adds one print run ($9). A value that already says " экз" (after its first character)
// is shown as it stands; print runs of several fields or subfields are kept apart by ", ".
void AddPrintRun(Text& printRun, TextView value) {
    if (!printRun.empty()) {
        printRun += u", ";
    }
    printRun += value;
    if (FindSubstring(value, u" экз") <= 0) {
        printRun += u" экз.";
    }
}

// The number text of one field; its $9 go to printRun. A final "." or ". " is removed, so
// that a price ending in a full stop does not meet the end mark twice.
Text NumberText(const NumberKind& kind, TextView fieldText, Text& printRun) {
    Text numbers;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (value.empty()) {
            continue;
        }
        switch (code) {
            case u'a':
                numbers += kind.label;
                numbers += value;
                break;
            case u'b':
                // A qualification that opens the area has no blank before it: "- (б/ц).".
                numbers += numbers.empty() ? u"(" : u" (";
                numbers += value;
                numbers += u")";
                break;
            case u'd':
                if (!numbers.empty()) {
                    numbers += u" : ";
                }
                numbers += value;
                break;
            case u'z':
                numbers += numbers.empty() ? kind.label : kind.laterErroneous;
                numbers += value;
                numbers += u" (ошибочн.)";
                break;
            case u'9':
                AddPrintRun(printRun, value);
                break;
            default:
                break;
        }
    }
    StripTrailingDot(numbers, numbers);
    return numbers;
}

void FormatNumberArea(const NumberKind& kind, TextView record, Text& out, int& result) {
    if (GetFieldLength(kind.tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text area;
    Text printRun;
    bool first = true;
    ForEachFieldOf(kind.tag, record, [&](TextView field) {
        const Text numbers = NumberText(kind, field, printRun);
        if (!first) {
            area += u". - ";
        }
        first = false;
        area += numbers;
        return !field.empty();
    });
    AppendAreaEnd(area);
    Text text;
    if (!printRun.empty()) {
        text = u"- " + printRun;
        if (!area.empty()) {
            text += u" - " + area;
        }
    } else if (!area.empty()) {
        text = u"- " + area;
    }
    out.swap(text);
    result = kAreaProduced;
}

void FormatNumberAreaFromField(const NumberKind& kind, TextView fieldText, bool dashFirst,
                               Text& out, int& result) {
    Text printRun;
    Text numbers = NumberText(kind, fieldText, printRun);
    // Here an empty number text takes the end mark as well, and becomes a single blank.
    if (numbers.empty()) {
        numbers = u" ";
    } else {
        AppendAreaEnd(numbers);
    }
    Text text;
    if (!printRun.empty()) {
        text = printRun;
        text += u" - ";
    } else if (dashFirst) {
        text = u"- ";
    }
    text += numbers;
    out.swap(text);
    result = kAreaProduced;
}

}  // namespace

void FormatIsbnArea(TextView record, Text& out, int& result) {
    FormatNumberArea(kIsbn, record, out, result);
}

void FormatIssnArea(TextView record, Text& out, int& result) {
    FormatNumberArea(kIssn, record, out, result);
}

void FormatIsbnAreaFromField(TextView fieldText, Text& out, int& result) {
    FormatNumberAreaFromField(kIsbn, fieldText, true, out, result);
}

void FormatIssnAreaFromField(TextView fieldText, Text& out, int& result) {
    FormatNumberAreaFromField(kIssn, fieldText, false, out, result);
}

void FormatLegalDepositNumbers(TextView record, Text& out, int indent, int& result) {
    const Text tag = u"021";
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text text;
    Text field;
    Text number;
    for (int n = 1; GetFieldLength(tag, record, n) >= 0; ++n) {
        GetField(tag, record, field, n);
        GetSubfield(u"b", field, number);
        if (number.empty()) {
            continue;
        }
        if (n > 1) {
            text += g_lineEndCr;
            text += g_lineEndLf;
        }
        if (indent > 0) {
            text.append(static_cast<size_t>(indent), kBlank);
        }
        text += u"[" + number + u"]";
    }
    out.swap(text);
    result = kAreaProduced;
}

void FormatPatentDocumentNumbers(TextView record, Text& out, int& result) {
    const Text tag = u"029";
    if (GetFieldLength(tag, record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    Text text;
    Text field;
    Text country;
    Text number;
    for (int n = 1; GetFieldLength(tag, record, n) >= 0; ++n) {
        GetField(tag, record, field, n);
        // Only a first indicator "1" marks the number of the document itself.
        if (field.empty() || field.front() != u'1') {
            continue;
        }
        GetSubfield(u"c", field, country);
        GetSubfield(u"b", field, number);
        Text entry = country;
        if (!country.empty()) {
            entry += u" ";
        }
        entry += number;
        text += n == 1 ? entry : u" (" + entry + u")";
    }
    out.swap(text);
    result = kAreaProduced;
}

}  // namespace vorlane
