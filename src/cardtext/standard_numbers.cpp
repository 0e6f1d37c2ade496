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

// Appends the number text of one field to out; its $9 go to printRun. A final "." or ". "
// of that text is removed (as StripTrailingDot removes it), so that a price ending in a full
// stop does not meet the end mark twice.
void AppendNumberText(const NumberKind& kind, TextView fieldText, Text& printRun, Text& out) {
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
                AddPrintRun(printRun, value);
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
    AppendNumberText(kind, fieldText, printRun, numbers);
    return numbers;
}

// The fields' number texts are written straight into the area, and the area after the
// print runs straight into out: a card asks for this area for every record.
void FormatNumberArea(const NumberKind& kind, TextView record, Text& out, int& result) {
    const int firstLength = GetFieldLength(kind.tag, record, 1);
    if (firstLength < 0) {
        result = kAreaAbsent;
        return;
    }
    // Room for the first field's numbers with their labels and the end mark, so the area
    // is allocated once for most records.
    Text area;
    area.reserve(2 * static_cast<size_t>(firstLength) + 16);
    Text printRun;
    bool first = true;
    ForEachFieldOf(kind.tag, record, [&](TextView field) {
        if (!first) {
            area += u". - ";
        }
        first = false;
        AppendNumberText(kind, field, printRun, area);
        return !field.empty();
    });
    AppendAreaEnd(area);
    // The record is not read from here on, so out may be written over.
    out.clear();
    if (printRun.empty() && area.empty()) {
        result = kAreaProduced;
        return;
    }
    out.reserve(2 + printRun.size() + 3 + area.size());
    out += u"- ";
    if (!printRun.empty()) {
        out += printRun;
        if (!area.empty()) {
            out += u" - ";
        }
    }
    out += area;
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
