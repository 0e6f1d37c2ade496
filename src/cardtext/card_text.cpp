/*
 * Closes areas and notes of card text with the mark their last character calls for, and tests
 * skipped codes and brief records.
 */
#include "cardtext/card_text.h"

#include "cardtext/punctuation.h"

namespace vorlane {

bool IsSkippedCode(TextView skipCodes, TextView code) {
    return !code.empty() && FindSubstring(skipCodes, code) >= 0;
}

void AppendAreaEnd(Text& area) {
    AppendAreaEndFrom(area, 0);
}

void AppendAreaEndFrom(Text& text, size_t from) {
    // The end mark follows the last word, not the blanks a value ended with.
    DropTrailingBlanks(text, from);
    // Blanks alone leave no mark; "Why? " stays "Why? ".
    if (text.size() == from) {
        return;
    }
    text += EndsWithStopMark(text) ? u" " : u". ";
}

void AppendRunOnSeparator(Text& text) {
    AppendRunOnSeparatorFrom(text, 0);
}

void AppendRunOnSeparatorFrom(Text& text, size_t from) {
    DropTrailingBlanks(text, from);
    // Unlike an area end, an empty tail still gets ". - ", whatever stands before from.
    text += text.size() != from && EndsWithStopMark(text) ? u" - " : u". - ";
}

// Only the first 983 counts; without one the answer is 0.
int IsBriefRecord(TextView record) {
    if (GetFieldLength(u"983", record, 1) < 0) {
        return 0;
    }
    Text field;
    GetField(u"983", record, field, 1);
    return CharAt(field, 1) == u'1' ? 1 : 0;
}

}  // namespace vorlane
