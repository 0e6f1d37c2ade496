// The punctuation rules that every card builder joins the elements of a description
// with, so that the cards of the view, of batch mode and of the catalogue forms read
// alike: a separator stands only with the element it introduces, a stop is never
// doubled, a series stands in one pair of parentheses, and a place keeps the stop of
// its abbreviation before the date.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// The text ends in "!", "." or "?".
inline bool EndsWithStopMark(TextView text) {
    return !text.empty() && (text.back() == u'!' || text.back() == u'.' || text.back() == u'?');
}

// Appends "." unless the text is empty or already ends in "!", "." or "?":
// "Прил." stays "Прил.", "Прил" becomes "Прил.". Blanks at the end of the text go
// first: the stop follows the last word ("публикации ." never stands).
void AppendStopOnce(Text& text);

// Removes the blanks at the end of the text, where an end mark is to follow; of an area
// written at the end of text from index from, only its own (what stands before from is
// kept whole).
void DropTrailingBlanks(Text& text, size_t from = 0);

// Appends a separator. One that begins with a stop loses it when the text already
// ends with one, the stop of an abbreviation or an ellipsis, so that one stop stands:
// "Нуркин З." and ". " give "Нуркин З. ", "РФ..." and ". " give "РФ... ".
void AppendSeparator(Text& text, TextView separator);

// Removes a final "." or ". " as StripTrailingDot does, but an ellipsis at the end
// stays whole: "Прил." gives "Прил", "languages..." is left as it is.
void StripStopKeepingEllipsis(TextView text, Text& out);

// Removes the stop that closes a heading (a final "." or ". ") as
// StripStopKeepingEllipsis does, and keeps the stop of an initial that ends the name,
// which is the name's own: "Руже, Пьер." gives "Руже, Пьер", "Минцалов, С. Р." is
// left as it is.
void StripClosingStop(TextView text, Text& out);

// Appends separator and element, or nothing at all when the element is empty: no
// separator is left dangling without its element.
void AppendSeparated(Text& text, TextView separator, TextView element);

// The text in parentheses, unless it already stands in them: "Серия" and
// "(Серия)" both give "(Серия)"; empty gives empty.
Text InParentheses(TextView text);

// Removes the end mark ". " that an area formatter put after the text, and so makes
// room for what follows (a date after the place): "Москва. " gives "Москва". A stop
// of the text's own, which the formatter left without a blank after it, stays: the
// abbreviated place "М." keeps its stop ("М., 1999").
void StripAreaEndMark(TextView text, Text& out);

}  // namespace vorlane
