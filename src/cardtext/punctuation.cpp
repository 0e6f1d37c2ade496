/*
 * Joins and trims card text by looking at its first and last characters. Appending works on the
 * text in place, while stripping reads a view and writes to out. Heading stops pass through
 * StripClosingStop, then StripStopKeepingEllipsis, then StripTrailingDot, the first two holding
 * back endings that keep their stop.
 */
#include "cardtext/punctuation.h"

namespace vorlane {

namespace {

bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= u'\u0400' && c <= u'\u04FF');
}

// The text ends with "." or ". " right after a letter that stands alone: an initial.
bool EndsWithInitial(TextView text) {
    if (!text.empty() && text.back() == u' ') {
        text.remove_suffix(1);
    }
    const size_t n = text.size();
    // "С. Р." passes because a blank precedes "Р"; "Пьер." fails because "е" does. The n == 2 test
    // keeps n - 3 from wrapping below zero.
    return n >= 2 && text[n - 1] == u'.' && IsLetter(text[n - 2]) &&
           (n == 2 || !IsLetter(text[n - 3]));
}

}  // namespace

void AppendStopOnce(Text& text) {
    DropTrailingBlanks(text);
    if (!text.empty() && !EndsWithStopMark(text)) {
        text += u'.';
    }
}

void DropTrailingBlanks(Text& text, size_t from) {
    // The position found counts from from, so it is added back: "ab  " with from 1 finds 0 and
    // erases at 2.
    const size_t end = TextView(text).substr(from).find_last_not_of(u' ');
    text.erase(end == TextView::npos ? from : from + end + 1);
}

void AppendSeparator(Text& text, TextView separator) {
    if (!separator.empty() && separator.front() == u'.' && !text.empty() && text.back() == u'.') {
        separator.remove_prefix(1);
    }
    text += separator;
}

void StripStopKeepingEllipsis(TextView text, Text& out) {
    TextView kept = text;
    // The blank is dropped for the test only; an ellipsis ending keeps it in out.
    if (!kept.empty() && kept.back() == u' ') {
        kept.remove_suffix(1);
    }
    if (kept.size() >= 3 && kept.substr(kept.size() - 3) == u"...") {
        out.assign(text);
        return;
    }
    StripTrailingDot(text, out);
}

void AppendSeparated(Text& text, TextView separator, TextView element) {
    if (element.empty()) {
        return;
    }
    text += separator;
    text += element;
}

Text InParentheses(TextView text) {
    if (text.empty()) {
        return {};
    }
    if (text.size() >= 2 && text.front() == u'(' && text.back() == u')') {
        return Text(text);
    }
    return u"(" + Text(text) + u")";
}

void StripAreaEndMark(TextView text, Text& out) {
    const size_t n = text.size();
    if (n >= 2 && text[n - 2] == u'.' && text[n - 1] == u' ') {
        out.assign(text.substr(0, n - 2));
    } else {
        out.assign(text);
    }
}

void StripClosingStop(TextView text, Text& out) {
    // Tested first, since the next call would take an initial's stop.
    if (EndsWithInitial(text)) {
        out.assign(text);
        return;
    }
    StripStopKeepingEllipsis(text, out);
}

}  // namespace vorlane
