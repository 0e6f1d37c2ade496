#include "cardtext/classification.h"

#include <iterator>
#include <span>

#include "cardtext/card_lists.h"
#include "record/parsed_record.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

const Text kUdcTag = u"675";
const Text kClassificationTag = u"686";
const Text kSystematicIndexTag = u"689";
const Text kSecondIndexTag = u"986";

const Text kGrntiCode = u"rugasnti";
const Text kLbcCode = u"rubbk";
const Text kOksCode = u"oks";

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Calls visit for the occurrences 1, 2, ... of tag until one is missing; an
// occurrence whose text is empty is visited and ends the walk. Each field text is a view
// into the record.
template <typename Visit>
void ForEachOccurrence(TextView tag, TextView record, const Visit& visit) {
    // The record's parse looked up once when it is in scope, and each occurrence's entry
    // once in it: the entry that gives the length gives the text.
    const ParsedRecord* parsed = ScopedParseOf(record);
    if (parsed != nullptr) {
        for (int n = 1;; ++n) {
            const ParsedRecord::Entry* entry = parsed->Find(tag, n);
            if (entry == nullptr || !entry->hasLength) {
                return;
            }
            const TextView fieldText = parsed->Field(*entry).text();
            if (!visit(fieldText) || fieldText.empty()) {
                return;
            }
        }
    }
    for (int n = 1; GetFieldLength(tag, record, n) != -1; ++n) {
        const TextView fieldText = FieldOf(tag, record, n);
        if (!visit(fieldText) || fieldText.empty()) {
            return;
        }
    }
}

// The text without the blanks at either end, as TrimBlanks gives it (blanks alone stay).
TextView TrimmedView(TextView text) {
    const size_t first = text.find_first_not_of(kBlank);
    if (first == TextView::npos) {
        return text;
    }
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

TextView SystemCode(TextView fieldText) {
    return TrimmedView(SubfieldOf(u"2", fieldText));
}

TextView EditionCode(TextView fieldText) {
    return SubfieldOf(u"v", fieldText);
}

void AppendJoined(Text& list, TextView number) {
    if (number.empty()) {
        return;
    }
    if (!list.empty()) {
        list += kPlusSeparator;
    }
    list += number;
}

// The common walk of the record-level lines. choose(fieldText, number) tells which 686
// occurrences a line takes: it builds the number of a chosen one into number and says
// whether it is chosen.
template <typename Chooser>
void CollectNumbers(TextView tag, TextView record, const Chooser& choose, Text& out, int& result) {
    const ParsedRecord* scoped = ScopedParseOf(record);
    if ((scoped != nullptr ? scoped->FieldLength(tag, 1) : GetFieldLength(tag, record, 1)) == -1) {
        result = kAreaAbsent;
        return;
    }
    Text list;
    // A chooser that chooses an occurrence writes its number whole, so one text serves
    // them all.
    Text number;
    ForEachOccurrence(tag, record, [&](TextView fieldText) {
        if (choose(fieldText, number)) {
            AppendJoined(list, number);
        }
        return true;
    });
    out.swap(list);
    result = kAreaProduced;
}

// The choices of the 686 lines, shared with their one-field forms.
bool ChooseBySystem(TextView fieldText, TextView system, Text& number) {
    if (SystemCode(fieldText) != system) {
        return false;
    }
    BuildClassNumber(fieldText, number);
    return true;
}

// The edition-less LBC lines split their numbers by the first character; an empty
// number counts as not beginning with a digit and adds nothing either way.
bool ChooseLbcWithoutEdition(TextView fieldText, bool digitFirst, Text& number) {
    if (SystemCode(fieldText) != kLbcCode || !EditionCode(fieldText).empty()) {
        return false;
    }
    BuildClassNumber(fieldText, number);
    const bool startsWithDigit = !number.empty() && IsDecimalDigit(number.front());
    return startsWithDigit == digitFirst;
}

bool ChooseLbcOfEdition(TextView fieldText, TextView editionCode, Text& number) {
    if (SystemCode(fieldText) != kLbcCode) {
        return false;
    }
    const TextView edition = TrimmedView(EditionCode(fieldText));
    if (edition.empty() || edition != editionCode) {
        return false;
    }
    BuildClassNumber(fieldText, number);
    return true;
}

// The record-level lines of one system, in every 686 of that system.
void CollectBySystem(TextView record, TextView system, Text& out, int& result) {
    CollectNumbers(
        kClassificationTag, record,
        [system](TextView fieldText, Text& number) {
            return ChooseBySystem(fieldText, system, number);
        },
        out, result);
}

void CollectLbcWithoutEdition(TextView record, bool digitFirst, Text& out, int& result) {
    CollectNumbers(
        kClassificationTag, record,
        [digitFirst](TextView fieldText, Text& number) {
            return ChooseLbcWithoutEdition(fieldText, digitFirst, number);
        },
        out, result);
}

// The one-field forms: out = the number when chosen, else empty; always produced.
void FromField(bool chosen, Text& number, Text& out, int& result) {
    if (!chosen) {
        number.clear();
    }
    out.swap(number);
    result = kAreaProduced;
}

// The parts of a shelf mark from one holdings field.
struct ShelfMarkParts {
    Text department;
    Text callNumber;
    Text alternative;
    Text copy;
};

void AssembleShelfMark(const ShelfMarkParts& parts, Text& out) {
    Text mark = parts.department;
    const Text& shelf = !parts.callNumber.empty() ? parts.callNumber : parts.alternative;
    if (!shelf.empty()) {
        if (!mark.empty()) {
            mark += kBlank;
        }
        mark += shelf;
    }
    if (!parts.copy.empty()) {
        mark += u'/';
        mark += parts.copy;
    }
    out.swap(mark);
}

// The shelf mark of one holdings field: alternativeCodes give the alternative call
// number and copyCodes the copy designation, the first non-empty one of each.
void BuildShelfMark(TextView fieldText, TextView alternativeCodes, TextView copyCodes, Text& out,
                    int& result) {
    ShelfMarkParts parts;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (value.empty()) {
            continue;
        }
        if (code == u'b') {
            parts.department += value;
        } else if (code == u'j') {
            parts.callNumber += value;
        } else if (alternativeCodes.find(code) != TextView::npos) {
            if (parts.alternative.empty()) {
                parts.alternative = value;
            }
        } else if (copyCodes.find(code) != TextView::npos) {
            if (parts.copy.empty()) {
                parts.copy = value;
            }
        }
    }
    AssembleShelfMark(parts, out);
    result = kAreaProduced;
}

// The class number made of subfields in their order, appended to out.
template <typename Subfields>
void AppendClassNumberOf(const Subfields& subfields, Text& out) {
    const size_t start = out.size();
    for (const auto& [code, value] : subfields) {
        if (value.empty()) {
            continue;
        }
        if (code == u'a') {
            out += value;
        } else if (code == u'b') {
            if (out.size() != start) {
                out += u" : ";
            }
            out += value;
        }
    }
}

// The class number of a field appended to out, and its UDC number: the card's lines write
// them into one text kept for all the fields of a record.
void AppendClassNumber(TextView fieldText, Text& out) {
    AppendClassNumberOf(SubfieldsOf(fieldText), out);
}

void AppendUdcNumber(TextView fieldText, Text& out) {
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (code == u'a') {
            out += value;
        }
    }
}

}  // namespace

void BuildClassNumber(TextView fieldText, Text& out) {
    Text number;
    AppendClassNumber(fieldText, number);
    out.swap(number);
}

void BuildUdcNumber(TextView fieldText, Text& out) {
    Text number;
    AppendUdcNumber(fieldText, number);
    out.swap(number);
}

void FormatUdcNumbers(TextView record, Text& out, int& result) {
    CollectNumbers(
        kUdcTag, record,
        [](TextView fieldText, Text& number) {
            number.clear();
            AppendUdcNumber(fieldText, number);
            return true;
        },
        out, result);
}

void FormatGrntiNumbers(TextView record, Text& out, int& result) {
    CollectBySystem(record, kGrntiCode, out, result);
}

void FormatLbcNumbersLetterFirst(TextView record, Text& out, int& result) {
    CollectLbcWithoutEdition(record, false, out, result);
}

void FormatLbcNumbersDigitFirst(TextView record, Text& out, int& result) {
    CollectLbcWithoutEdition(record, true, out, result);
}

void FormatLbcNumbersOfEdition(TextView record, Text& out, TextView editionCode, int& result) {
    const Text edition(editionCode);  // out may hold it
    CollectNumbers(
        kClassificationTag, record,
        [&edition](TextView fieldText, Text& number) {
            return ChooseLbcOfEdition(fieldText, edition, number);
        },
        out, result);
}

const std::array<TextView, kCardClassificationLineCount> kCardClassificationLabels = {
    u"УДК  ", u"ГРНТИ  ", u"ББК  ", u"ББК  ", u"ББК  ", u"ББК  ",
    u"ББК  ", u"ББК  ",   u"ББК  ", u"ББК  ", u"ББК  "};

namespace {

// Appends to line what append writes of fieldText, after a " + " when line holds numbers
// already, as AppendJoined does with the number built alone; gives where the number
// begins in line (line.size() when it is empty: the separator is then taken back).
template <typename Append>
size_t AppendJoinedNumber(TextView fieldText, const Append& append, Text& line) {
    const size_t before = line.size();
    if (before != 0) {
        line += kPlusSeparator;
    }
    const size_t start = line.size();
    append(fieldText, line);
    if (line.size() == start) {
        line.resize(before);
        return before;
    }
    return start;
}

// What decides the line of a 686 and makes its number, taken in one walk of its
// subfields: the first $2 and the first $v, as SystemCode and EditionCode find them, and
// the non-empty $a and $b in their order.
struct ClassificationSubfields {
    TextView system;
    TextView edition;
    std::array<Subfield, 8> numberParts;
    size_t numberPartCount = 0;
};

// False when the walk cannot stand for the searches: a marker that is the code of the
// marker before it is passed over by the walk but seen by the searches, and a field with
// more number parts than are kept.
bool TakeClassificationSubfields(TextView fieldText, ClassificationSubfields& taken) {
    bool systemSeen = false;
    bool editionSeen = false;
    for (const auto& [code, value] : SubfieldsOf(fieldText)) {
        if (code == kSubfieldMarker) {
            return false;
        }
        if (code == u'2') {
            if (!systemSeen) {
                taken.system = value;
                systemSeen = true;
            }
        } else if (code == u'v') {
            if (!editionSeen) {
                taken.edition = value;
                editionSeen = true;
            }
        } else if ((code == u'a' || code == u'b') && !value.empty()) {
            if (taken.numberPartCount == taken.numberParts.size()) {
                return false;
            }
            taken.numberParts[taken.numberPartCount++] = {code, value};
        }
    }
    return true;
}

}  // namespace

void CardClassificationNumbersInto(TextView record,
                                   std::array<Text, kCardClassificationLineCount>& lines) {
    constexpr size_t kUdc = 0;
    constexpr size_t kGrnti = 1;
    constexpr size_t kLbcLetterFirst = 2;
    constexpr size_t kLbcDigitFirst = 3;
    constexpr size_t kFirstEdition = 4;
    for (Text& line : lines) {
        line.clear();
    }
    // Every number is written straight into its line, whose storage the caller keeps.
    ForEachOccurrence(kUdcTag, record, [&](TextView fieldText) {
        AppendJoinedNumber(fieldText, AppendUdcNumber, lines[kUdc]);
        return true;
    });
    // Each 686 goes to at most one line: its system, and for LBC its edition, decide
    // which, as each line's own choice would.
    ForEachOccurrence(kClassificationTag, record, [&](TextView fieldText) {
        ClassificationSubfields taken;
        const bool walked = TakeClassificationSubfields(fieldText, taken);
        const TextView system = walked ? TrimmedView(taken.system) : SystemCode(fieldText);
        const auto appendNumber = [&](TextView text, Text& line) {
            if (walked) {
                AppendClassNumberOf(
                    std::span<const Subfield>(taken.numberParts.data(), taken.numberPartCount),
                    line);
            } else {
                AppendClassNumber(text, line);
            }
        };
        if (system == kGrntiCode) {
            AppendJoinedNumber(fieldText, appendNumber, lines[kGrnti]);
        } else if (system == kLbcCode) {
            const TextView rawEdition = walked ? taken.edition : EditionCode(fieldText);
            if (rawEdition.empty()) {
                // Written into the letter-first line, and moved to the digit-first line
                // when it begins with a digit.
                Text& letterFirst = lines[kLbcLetterFirst];
                const size_t before = letterFirst.size();
                const size_t start = AppendJoinedNumber(fieldText, appendNumber, letterFirst);
                if (start < letterFirst.size() && IsDecimalDigit(letterFirst[start])) {
                    AppendJoined(lines[kLbcDigitFirst], TextView(letterFirst).substr(start));
                    letterFirst.resize(before);
                }
            } else {
                const TextView edition = TrimmedView(rawEdition);
                for (size_t e = 0; e < std::size(kCardLbcEditions); ++e) {
                    if (!edition.empty() && edition == kCardLbcEditions[e]) {
                        AppendJoinedNumber(fieldText, appendNumber, lines[kFirstEdition + e]);
                        break;
                    }
                }
            }
        }
        return true;
    });
}

std::array<Text, kCardClassificationLineCount> CardClassificationNumbers(TextView record) {
    std::array<Text, kCardClassificationLineCount> lines;
    CardClassificationNumbersInto(record, lines);
    return lines;
}

void FormatOksNumbers(TextView record, Text& out, int& result) {
    CollectBySystem(record, kOksCode, out, result);
}

void FormatSystematicIndexes(TextView record, Text& out, int nth, int type, int& hasMain,
                             int& hasSecond, int& result) {
    const bool secondIndexField = type == kGeneralSystematicSecondIndex;
    const Text& tag = secondIndexField ? kSecondIndexTag : kSystematicIndexTag;
    hasMain = 0;
    hasSecond = 0;
    if (GetFieldLength(tag, record, 1) == -1) {
        result = kAreaAbsent;
        return;
    }
    int accepted = 0;
    Text first;
    Text others;
    ForEachOccurrence(tag, record, [&](TextView fieldText) {
        char16_t indicator = CharAt(fieldText, 1);
        if (!secondIndexField && indicator == kBlank) {
            indicator = u'1';
        }
        if (!secondIndexField && indicator == u'0') {
            return true;
        }
        const bool oneOrFour = indicator == u'1' || indicator == u'4';
        if (oneOrFour || (indicator == u'2' && type == kReadingRoomSystematicCatalogue) ||
            type == kDepartmentSystematicCatalogues) {
            hasMain = 1;
        }
        if (oneOrFour || indicator == u'3' || secondIndexField) {
            hasSecond = 1;
        }
        bool accept = false;
        switch (type) {
            case kReadingRoomSystematicCatalogue:
                accept = oneOrFour || indicator == u'2';
                break;
            case kGeneralSystematicCatalogue:
                accept = oneOrFour || indicator == u'3';
                break;
            case kGeneralSystematicSecondIndex:
            case kDepartmentSystematicCatalogues:
                accept = true;
                break;
            default:
                break;
        }
        if (!accept) {
            return true;
        }
        ++accepted;
        Text number;
        BuildClassNumber(fieldText, number);
        if (accepted == nth) {
            first.swap(number);
        } else if (!number.empty()) {
            others += kPlusSeparator;
            others += number;
        }
        return true;
    });
    if (first.empty()) {
        out.clear();
    } else {
        out = first + others;
    }
    result = kAreaProduced;
}

void FormatUdcNumberFromField(TextView fieldText, Text& out, int& result) {
    Text number;
    BuildUdcNumber(fieldText, number);
    FromField(true, number, out, result);
}

void FormatGrntiNumberFromField(TextView fieldText, Text& out, int& result) {
    const Text field(fieldText);
    Text number;
    const bool chosen = ChooseBySystem(field, kGrntiCode, number);
    FromField(chosen, number, out, result);
}

void FormatLbcNumberLetterFirstFromField(TextView fieldText, Text& out, int& result) {
    const Text field(fieldText);
    Text number;
    const bool chosen = ChooseLbcWithoutEdition(field, false, number);
    FromField(chosen, number, out, result);
}

void FormatLbcNumberDigitFirstFromField(TextView fieldText, Text& out, int& result) {
    const Text field(fieldText);
    Text number;
    const bool chosen = ChooseLbcWithoutEdition(field, true, number);
    FromField(chosen, number, out, result);
}

void FormatLbcNumberOfEditionFromField(TextView fieldText, Text& out, TextView editionCode,
                                       int& result) {
    const Text field(fieldText);
    const Text edition(editionCode);
    Text number;
    const bool chosen = ChooseLbcOfEdition(field, edition, number);
    FromField(chosen, number, out, result);
}

void BuildShelfMark852(TextView fieldText, Text& out, int& result) {
    BuildShelfMark(fieldText, u"g", u"l", out, result);
}

void BuildShelfMark899(TextView fieldText, Text& out, int& result) {
    BuildShelfMark(fieldText, u"chk", u"im", out, result);
}

}  // namespace vorlane
