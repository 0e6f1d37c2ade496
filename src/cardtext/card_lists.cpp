#include "cardtext/card_lists.h"

#include "cardtext/classification.h"
#include "printing/form_marks.h"

namespace vorlane {

namespace {

// Letters of field 925 $a and the output forms they ask to be printed.
struct FormLetter {
    char16_t letter;
    FormNumber form;
};
constexpr FormLetter kFormLetters925[] = {
    {u'b', 1},   // "Т/ВЭН.-ДУЛ"
    {u'h', 7},   // "ВУП"
    {u'i', 8},   // "ГИРТ"
    {u'j', 9},   // "ГИРТ (п)"
    {u'k', 10},  // "ВД"
    {u'l', 11},  // "ВД (с)"
    {u'm', 12},  // "Отд. гуф."
    {u'n', 13},  // "Отд. гуф. (с)"
    {u'p', 17},  // "УВРЕЕ"
    {u'q', 18},  // "ФЗ"
    {u'r', 19},  // "Отд. мулд."
    {u't', 21},  // "НИФ"
    {u'v', 23},  // "ХТМ"
};

// The " + " between items is three characters long.
constexpr size_t kPlusSeparatorLength = 3;

void AppendJoined(Text& list, TextView number) {
    if (number.empty()) {
        return;
    }
    if (!list.empty()) {
        list += kPlusSeparator;
    }
    list += number;
}

}  // namespace

std::vector<ShelfMarkListPiece> SplitShelfMarkList(TextView list) {
    std::vector<ShelfMarkListPiece> pieces;
    size_t start = 0;
    TextView separator;
    for (;;) {
        const size_t from = start < list.size() ? start : list.size();
        const size_t semicolon = list.find(u';', from);
        const size_t end = semicolon == TextView::npos ? list.size() : semicolon;
        pieces.push_back({separator, list.substr(from, end - from)});
        if (semicolon == TextView::npos) {
            return pieces;
        }
        separator = list.substr(semicolon, 3);  // the ";" and up to two characters after it
        start = semicolon + 3;
    }
}

void RemoveDuplicateListItems(TextView list, Text& out) {
    const std::vector<ShelfMarkListPiece> pieces = SplitShelfMarkList(list);
    Text result;
    for (size_t k = 0; k < pieces.size(); ++k) {
        bool repeated = false;
        for (size_t earlier = 0; earlier < k && !repeated; ++earlier) {
            repeated = pieces[earlier].item == pieces[k].item;
        }
        if (!repeated) {
            result += pieces[k].separator;
            result += pieces[k].item;
        }
    }
    out.swap(result);
}

void RemovePlusListItem(TextView list, TextView item, Text& out, int& found) {
    const int hit = item.empty() ? -1 : FindSubstring(list, item);
    if (hit < 0) {
        found = 0;
        Text unchanged(list);
        out.swap(unchanged);
        return;
    }
    found = 1;
    const size_t at = static_cast<size_t>(hit);
    const size_t afterAt = at + item.size() + kPlusSeparatorLength;
    const TextView after = afterAt < list.size() ? list.substr(afterAt) : TextView{};
    Text result;
    if (at == 0) {
        result.assign(after);
    } else {
        if (at > kPlusSeparatorLength) {
            result.assign(list.substr(0, at - kPlusSeparatorLength));
        }
        if (!after.empty()) {
            result += kPlusSeparator;
            result += after;
        }
    }
    out.swap(result);
}

void CollectFields689And986(TextView record, Text& outIndicator2, Text& outIndicator3,
                            Text& outIndicator1Or4, Text& out986) {
    for (int n = 1; GetFieldLength(u"689", record, n) != -1; ++n) {
        Text fieldText;
        GetField(u"689", record, fieldText, n);
        char16_t indicator = CharAt(fieldText, 1);
        if (indicator == kBlank) {
            indicator = u'1';
        }
        Text* target = nullptr;
        if (indicator == u'2') {
            target = &outIndicator2;
        } else if (indicator == u'3') {
            target = &outIndicator3;
        } else if (indicator == u'1' || indicator == u'4') {
            target = &outIndicator1Or4;
        }
        if (target != nullptr) {
            Text number;
            BuildClassNumber(fieldText, number);
            AppendJoined(*target, number);
        }
        if (fieldText.empty()) {
            break;
        }
    }
    for (int n = 1; GetFieldLength(u"986", record, n) != -1; ++n) {
        Text fieldText;
        GetField(u"986", record, fieldText, n);
        Text number;
        BuildClassNumber(fieldText, number);
        AppendJoined(out986, number);
        if (fieldText.empty()) {
            break;
        }
    }
}

void MarkFormsListedIn925(TextView record, int& anyFound) {
    anyFound = 0;
    Text fieldText;
    GetField(u"925", record, fieldText, 1);
    Text letters;
    GetSubfield(u"a", fieldText, letters);
    for (char16_t c : letters) {
        for (const FormLetter& entry : kFormLetters925) {
            if (entry.letter == c) {
                g_formMarks[entry.form] = g_markToPrint;
                anyFound = 1;
            }
        }
    }
}

}  // namespace vorlane
