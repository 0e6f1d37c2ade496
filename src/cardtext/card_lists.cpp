/*
 * Gathers class numbers and form marks for the card builders from fields 689, 986 and 925.
 * BuildClassNumber makes each number and AppendJoined chains it onto the caller's list, chosen for
 * 689 by the first indicator. The letters of 925 are looked up in a table and written into the
 * shared g_formMarks, which is added to and not reset here.
 */
#include "cardtext/card_lists.h"

#include "cardtext/classification.h"
#include "cardtext/form_marks.h"

namespace vorlane {

namespace {

// Letters of field 925 $a and the output forms they ask to be printed.
struct FormLetter {
    char16_t letter;
    FormNumber form;
};
// The form cannot be computed from the letter: n gives 13 but p gives 17.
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

// An empty number adds no separator either, so "A", "" and "B" give "A + B".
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

void CollectFields689And986(TextView record, Text& outIndicator2, Text& outIndicator3,
                            Text& outIndicator1Or4, Text& out986) {
    for (int n = 1; GetFieldLength(u"689", record, n) != -1; ++n) {
        Text fieldText;
        GetField(u"689", record, fieldText, n);
        char16_t indicator = CharAt(fieldText, 1);
        if (indicator == kBlank) {
            indicator = u'1';
        }
        // Stays null for any other indicator, such as "0", and the field is then passed over.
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
        // An occurrence with empty text ends the walk, even if more follow.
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
    // Letters outside the table are ignored: "bxh" marks forms 1 and 7.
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
