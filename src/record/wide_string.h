// Text operations on which the rest of the program is written.
//
// Conventions shared by every caller:
//  - positions passed in are 1-based; a position below 1 lies outside the text;
//  - the searches return 0-based indexes, or -1 for "not found"
//    (FindCharFrom and FindWordBounds return positions);
//  - a substring request that runs past the end gives the empty text;
//  - results go to a caller-owned std::u16string, which grows as needed, so no
//    result can overrun; an output may be the same string as an input wherever
//    the operation allows it (the implementation copies before it writes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

using Text = std::u16string;
using TextView = std::u16string_view;

constexpr char16_t kBlank = u' ';

// Substrings and characters.
void Mid(TextView src, Text& dst, int start, int count);
void MidAlt(TextView src, Text& dst, int start, int count);
char16_t CharAt(TextView text, int pos);
char16_t CharAtAlt(TextView text, int pos);

// Searches.
int FindSubstring(TextView hay, TextView needle);
int FindNthSubstring(TextView hay, TextView needle, int n);
int FindChar(TextView text, char16_t ch);
int FindCharFrom(TextView text, TextView chText, int start);
int FindCodePair(TextView list, TextView code);
int SkipBlanks(TextView text, int start);
int CharInSet(TextView set, char16_t ch);
int StartsWith(TextView text, TextView prefix);
void FindWordBounds(TextView text, int start, int& begin, int& end);

// Trims and strips; out may be the input.
void TrimBlanks(TextView text, Text& out);
// TrimBlanks as a view into the text (one of blanks only, or empty, as it stands).
TextView TrimmedBlanks(TextView text);
void TrimBlanksAlt(TextView text, Text& out);
void TrimTrailingBlanks(TextView text, Text& out);
void TrimTrailingBlanksAlt(TextView text, Text& out);
void TrimTrailingWhitespace(TextView text, Text& out);
void StripTrailingDot(TextView text, Text& out);
void StripTrailingComma(TextView text, Text& out);
void StripSuffix(TextView text, TextView suffix, Text& out);
void RemoveChars(TextView src, TextView set, Text& out);

// Building texts.
void FillSpaces(int count, Text& out);     // count <= 0 leaves out as it was
void FillSpacesAlt(int count, Text& out);  // count <= 0 empties out
void RepeatDash(int count, Text& out);
void Prepend(TextView prefix, Text& text);
void ReplaceChar(Text& text, char16_t from, char16_t to);
void UpperCase(TextView text, Text& out);
char16_t UpperCaseChar(char16_t ch);
Text CloneString(TextView text);

// Numbers from text. Both saturate at the 32-bit maximum on a long digit run.
void ParseLeadingDigits(TextView text, int& value, int& stoppedAtNonDigit);
void DigitsToInt(TextView text, int& value);

// An ASCII literal as text (for tags, codes and fixed messages in code and tests).
Text FromAscii(std::string_view ascii);

}  // namespace vorlane
