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
// The print runs are those of printRun from start.
void AddPrintRun(Text& printRun, TextView value, size_t start) {
    if (printRun.size() != start) {
        printRun += u", ";
    }
    printRun += value;
    if (FindSubstring(value, u" экз") <= 0) {
        printRun += u" экз.";
    }
}

// Appends the print runs ($9) of one field to printRun.
void AppendPrintRuns(TextView fieldText, Text& printRun, size_t start) {
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (code == u'9' && !value.empty()) {
            AddPrintRun(printRun, value, start);
        }
    }
}

// Appends the number text of one field to out, and its $9 to printRun unless printRun is
// null. A final "." or ". " of that text is removed (as StripTrailingDot removes it), so
// that a price ending in a full stop does not meet the end mark twice.
void AppendNumberText(const NumberKind& kind, TextView fieldText, Text* printRun, Text& out) {
    const size_t start = out.size();
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (value.empty()) {
            continue;
        }
        const bool none = out.size() == start;
        switch (code) {
            case u'a':
                out += kind.label;
                out += value;
                break;
            case u'b':
                // A qualification that opens the area has no blank before it: "- (б/ц).".
                out += none ? u"(" : u" (";
                out += value;
                out += u")";
                break;
            case u'd':
                if (!none) {
                    out += u" : ";
                }
                out += value;
                break;
            case u'z':
                out += none ? kind.label : kind.laterErroneous;
                out += value;
                out += u" (ошибочн.)";
                break;
            case u'9':
                if (printRun != nullptr) {
                    AddPrintRun(*printRun, value, 0);
                }
                break;
            default:
                break;
        }
    }
    const size_t length = out.size() - start;
    if (length >= 1 && out.back() == u'.') {
        out.pop_back();
    } else if (length >= 2 && out.back() == u' ' && out[out.size() - 2] == u'.') {
        out.resize(out.size() - 2);
    }
}

Text NumberText(const NumberKind& kind, TextView fieldText, Text& printRun) {
    Text numbers;
    AppendNumberText(kind, fieldText, &printRun, numbers);
    return numbers;
}

// The area is written straight into out, which a card asks for on every record: first
// the print runs of every field, which open it, then the fields' number texts. out may
// not hold the record.
void FormatNumberArea(const NumberKind& kind, TextView record, Text& out, int& result) {
    const int firstLength = GetFieldLength(kind.tag, record, 1);
    if (firstLength < 0) {
        result = kAreaAbsent;
        return;
    }
    result = kAreaProduced;
    out.clear();
    // Room for the first field's numbers with their labels, the print runs and the end
    // mark, so the area is allocated once for most records.
    out.reserve(2 * static_cast<size_t>(firstLength) + 24);
    out += u"- ";
    const size_t printRunStart = out.size();
    ForEachFieldOf(kind.tag, record, [&](TextView field) {
        AppendPrintRuns(field, out, printRunStart);
        return !field.empty();
    });
    const size_t printRunEnd = out.size();
    const bool hasPrintRun = printRunEnd != printRunStart;
    if (hasPrintRun) {
        out += u" - ";
    }
    const size_t areaStart = out.size();
    bool first = true;
    ForEachFieldOf(kind.tag, record, [&](TextView field) {
        if (!first) {
            out += u". - ";
        }
        first = false;
        AppendNumberText(kind, field, nullptr, out);
        return !field.empty();
    });
    AppendAreaEndFrom(out, areaStart);
    // With no numbers the print runs stand alone, and with neither the area is empty.
    if (out.size() == areaStart) {
        out.resize(hasPrintRun ? printRunEnd : 0);
    }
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
