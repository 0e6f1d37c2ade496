/*
 * Searches, cuts, trims and converts UTF-16 text taken as views, and writes results into strings
 * the caller owns. Routines that take 1-based positions measure the text through Length and work
 * in int. Functions that write a piece of their input go through AssignPiece, which finishes its
 * copy before it touches the output, so the two may overlap. The Alt variants forward to their
 * twins, except FillSpacesAlt, which treats a count of zero or less differently. No state is kept
 * between calls.
 */
#include "record/wide_string.h"

#include <algorithm>
#include <climits>

#include "record/char_search.h"

namespace vorlane {
namespace {

int Length(TextView text) {
    // Records are far below 2^31 characters; the clamp keeps the int arithmetic of the
    // position rules well defined for any input.
    return text.size() > static_cast<size_t>(INT_MAX / 2) ? INT_MAX / 2
                                                          : static_cast<int>(text.size());
}

// Assigns a piece of a view that may point into out itself.
void AssignPiece(Text& out, TextView piece) {
    // After the swap, copy owns the old contents of out and destroys them on return, so a view
    // into out must not be read after this call.
    Text copy(piece);
    out.swap(copy);
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Adds one decimal digit, saturating at INT_MAX instead of overflowing.
int AppendDigit(int value, char16_t digit) {
    const int d = digit - u'0';
    // The test is made before multiplying, since signed overflow is undefined. With digit 7 the
    // limit is 214748364, which still gives 2147483647; with digit 8 it is 214748363, so 214748364
    // saturates. Once at INT_MAX, the value stays there for further digits.
    if (value > (INT_MAX - d) / 10) {
        return INT_MAX;
    }
    return value * 10 + d;
}

}  // namespace

void Mid(TextView src, Text& dst, int start, int count) {
    const int length = Length(src);
    // start is checked before count, which keeps length - start + 1 between 1 and length. For
    // "abcd" with start 3, a count of 2 gives "cd", while 3 gives the empty text rather than a
    // shortened piece.
    if (start < 1 || start > length || count < 0 || count > length - start + 1) {
        dst.clear();
        return;
    }
    AssignPiece(dst, src.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

void MidAlt(TextView src, Text& dst, int start, int count) {
    Mid(src, dst, start, count);
}

char16_t CharAt(TextView text, int pos) {
    // Position 0 and positions past the end give the character 0, which a caller cannot tell from
    // a zero stored in the text.
    if (pos < 1 || pos > Length(text)) {
        return 0;
    }
    return text[static_cast<size_t>(pos - 1)];
}

char16_t CharAtAlt(TextView text, int pos) {
    return CharAt(text, pos);
}

int FindSubstring(TextView hay, TextView needle) {
    if (needle.size() > hay.size()) {
        return -1;
    }
    // An empty needle is found at index 0, even in an empty text.
    const size_t hit = hay.find(needle);
    return hit == TextView::npos ? -1 : static_cast<int>(hit);
}

int FindNthSubstring(TextView hay, TextView needle, int n) {
    if (n < 1 || needle.size() > hay.size()) {
        return -1;
    }
    // The empty needle matches before each character and once at the end, so in "ab" occurrences 1
    // to 3 lie at 0, 1 and 2, and a fourth gives -1. Handling it here also keeps the loop below to
    // real matches.
    if (needle.empty()) {
        return n - 1 <= Length(hay) ? n - 1 : -1;
    }
    int seen = 0;
    size_t from = 0;
    while (true) {
        const size_t hit = hay.find(needle, from);
        if (hit == TextView::npos) {
            return -1;
        }
        if (++seen == n) {
            return static_cast<int>(hit);
        }
        // Stepping by one character rather than by the needle's length finds "aa" in "aaa" at both
        // 0 and 1.
        from = hit + 1;  // occurrences may overlap
    }
}

int FindChar(TextView text, char16_t ch) {
    if (ch == 0) {
        return -1;
    }
    const size_t hit = text.find(ch);
    return hit == TextView::npos ? -1 : static_cast<int>(hit);
}

int FindCharFrom(TextView text, TextView chText, int start) {
    // The character comes as a text and must be exactly one long; an empty or longer one counts as
    // not found.
    if (chText.size() != 1) {
        return -1;
    }
    // A start below 1 is moved to the first character here, whereas SkipBlanks refuses it with -1.
    const int from = start < 1 ? 1 : start;
    const int length = Length(text);
    for (int pos = from; pos <= length; ++pos) {
        if (text[static_cast<size_t>(pos - 1)] == chText[0]) {
            return pos;
        }
    }
    return -1;
}

int FindCodePair(TextView list, TextView code) {
    if (code.size() != 2) {
        return -1;
    }
    // Only even offsets are compared, so a match cannot straddle two codes: "bc" is not found in
    // "abcd". The result is the character offset, not the number of the pair, and an odd last
    // character is ignored. Writing k + 1 on the left avoids wrapping below zero for an empty
    // list.
    for (size_t k = 0; k + 1 < list.size(); k += 2) {
        if (list[k] == code[0] && list[k + 1] == code[1]) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

int SkipBlanks(TextView text, int start) {
    if (start < 1) {
        return -1;
    }
    const int length = Length(text);
    for (int pos = start; pos <= length; ++pos) {
        if (text[static_cast<size_t>(pos - 1)] != kBlank) {
            // Takes a 1-based start but returns a 0-based index: for " ab" and start 1 the result
            // is 1.
            return pos - 1;
        }
    }
    return -1;
}

int CharInSet(TextView set, char16_t ch) {
    if (ch == 0) {
        return 0;
    }
    return set.find(ch) != TextView::npos ? 1 : 0;
}

int StartsWith(TextView text, TextView prefix) {
    // substr shortens to what the text holds, so a prefix longer than the text compares unequal
    // instead of throwing. An empty prefix matches with 1.
    return text.substr(0, prefix.size()) == prefix && prefix.size() <= text.size() ? 1 : 0;
}

void FindWordBounds(TextView text, int start, int& begin, int& end) {
    begin = 0;
    end = 0;
    const int length = Length(text);
    // A start inside a word makes begin that very position; the search does not go back to the
    // word's first letter. For " ab c" and start 1 the bounds are 2 and 3, both inclusive.
    int pos = start < 1 ? 1 : start;
    for (; pos <= length; ++pos) {
        if (text[static_cast<size_t>(pos - 1)] != kBlank) {
            begin = pos;
            break;
        }
    }
    // Both bounds stay 0 when only blanks remain, and 0 is no valid position.
    if (begin == 0) {
        return;
    }
    // Holds when the word runs to the end of the text and the loop meets no blank.
    end = length;
    for (pos = begin; pos <= length; ++pos) {
        if (text[static_cast<size_t>(pos - 1)] == kBlank) {
            end = pos - 1;
            break;
        }
    }
}

TextView TrimmedBlanks(TextView text) {
    const size_t first = text.find_first_not_of(kBlank);
    if (first == TextView::npos) {
        return text;  // empty or blanks only: unchanged
    }
    // A non-blank exists here, so the last one is found too: "  ab " has first 2 and last 3, which
    // gives a length of 2.
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

void TrimBlanks(TextView text, Text& out) {
    AssignPiece(out, TrimmedBlanks(text));
}

void TrimBlanksAlt(TextView text, Text& out) {
    TrimBlanks(text, out);
}

void TrimTrailingBlanks(TextView text, Text& out) {
    const size_t last = text.find_last_not_of(kBlank);
    // A text of blanks only is kept whole, not emptied, as in TrimmedBlanks.
    if (last == TextView::npos) {
        AssignPiece(out, text);
        return;
    }
    AssignPiece(out, text.substr(0, last + 1));
}

void TrimTrailingBlanksAlt(TextView text, Text& out) {
    TrimTrailingBlanks(text, out);
}

void TrimTrailingWhitespace(TextView text, Text& out) {
    size_t end = text.size();
    // Besides the blank this drops tab, line feed, vertical tab, form feed and carriage return,
    // 0x09 to 0x0D.
    while (end > 0 &&
           (text[end - 1] == kBlank || (text[end - 1] >= 0x09 && text[end - 1] <= 0x0D))) {
        --end;
    }
    // Nothing but whitespace: the text is passed on unchanged.
    if (end == 0) {
        AssignPiece(out, text);
        return;
    }
    AssignPiece(out, text.substr(0, end));
}

namespace {
// Removes one mark at most, together with a single blank after it: "ab. " gives "ab" and "ab.."
// gives "ab.". With two blanks after the mark the text stays as it is.
void StripTrailingMark(TextView text, char16_t mark, Text& out) {
    const size_t n = text.size();
    if (n >= 1 && text[n - 1] == mark) {
        AssignPiece(out, text.substr(0, n - 1));
    } else if (n >= 2 && text[n - 2] == mark && text[n - 1] == kBlank) {
        AssignPiece(out, text.substr(0, n - 2));
    } else {
        AssignPiece(out, text);
    }
}
}  // namespace

void StripTrailingDot(TextView text, Text& out) {
    StripTrailingMark(text, u'.', out);
}

void StripTrailingComma(TextView text, Text& out) {
    StripTrailingMark(text, u',', out);
}

void StripSuffix(TextView text, TextView suffix, Text& out) {
    // One occurrence is removed, by exact comparison; a text equal to the suffix becomes empty.
    if (!suffix.empty() && text.size() >= suffix.size() &&
        text.substr(text.size() - suffix.size()) == suffix) {
        AssignPiece(out, text.substr(0, text.size() - suffix.size()));
        return;
    }
    AssignPiece(out, text);
}

void RemoveChars(TextView src, TextView set, Text& out) {
    // Most texts hold none of the characters: they stay as they are, without a copy
    // when src is out itself. Characters outside the range of the set are passed over
    // without looking through it.
    if (set.empty()) {
        AssignPiece(out, src);
        return;
    }
    // low and high are iterators into set, valid only while set is unchanged; out is written after
    // their last use. The set must not be empty here, as they are dereferenced.
    const auto [low, high] = std::minmax_element(set.begin(), set.end());
    size_t first = 0;
    for (;;) {
        const size_t inRange = FindInRange(src.substr(first), *low, *high);
        if (inRange == TextView::npos) {
            first = src.size();
            break;
        }
        // FindInRange searched the rest of the text, so its index is added to first.
        first += inRange;
        if (set.find(src[first]) != TextView::npos) {
            break;
        }
        ++first;
    }
    if (first == src.size()) {
        // The same start alone is not enough: a view of only the front part of out must still be
        // assigned.
        if (src.data() != out.data() || src.size() != out.size()) {
            AssignPiece(out, src);
        }
        return;
    }
    Text result;
    result.reserve(src.size());
    result.append(src.substr(0, first));
    for (char16_t c : src.substr(first)) {
        if (set.find(c) == TextView::npos) {
            result.push_back(c);
        }
    }
    // Building apart and swapping last lets src and set both point into out.
    out.swap(result);
}

void FillSpaces(int count, Text& out) {
    if (count <= 0) {
        return;
    }
    out.assign(static_cast<size_t>(count), kBlank);
}

void FillSpacesAlt(int count, Text& out) {
    if (count <= 0) {
        out.clear();
        return;
    }
    out.assign(static_cast<size_t>(count), kBlank);
}

void RepeatDash(int count, Text& out) {
    if (count <= 0) {
        out.clear();
        return;
    }
    out.assign(static_cast<size_t>(count), u'\u2014');
}

void Prepend(TextView prefix, Text& text) {
    // The prefix is copied first, because it may be a view into the text being shifted.
    text.insert(0, Text(prefix));
}

void ReplaceChar(Text& text, char16_t from, char16_t to) {
    if (from == 0) {
        return;
    }
    for (size_t at = FindCharacter(text, from); at != TextView::npos;) {
        text[at] = to;
        // The search resumes behind the character just written, so it ends even when from equals
        // to. next counts from at + 1: in "a-b-c", after a hit at 1, next is 1 and at becomes 3.
        const size_t next = FindCharacter(TextView(text).substr(at + 1), from);
        at = next == TextView::npos ? next : at + 1 + next;
    }
}

// A fixed mapping, the same on every machine whatever locales it has: ASCII letters,
// the basic Cyrillic lower-case block and the Cyrillic extensions U+0450..U+045F.
char16_t UpperCaseChar(char16_t ch) {
    if (ch >= u'a' && ch <= u'z') {
        return static_cast<char16_t>(ch - 0x20);
    }
    if (ch >= 0x0430 && ch <= 0x044F) {
        return static_cast<char16_t>(ch - 0x20);
    }
    // These letters lie 0x50 above their capitals, unlike the block before: U+0451 becomes U+0401.
    if (ch >= 0x0450 && ch <= 0x045F) {
        return static_cast<char16_t>(ch - 0x50);
    }
    return ch;
}

void UpperCase(TextView text, Text& out) {
    Text result(text);
    for (char16_t& c : result) {
        c = UpperCaseChar(c);
    }
    out.swap(result);
}

Text CloneString(TextView text) {
    return Text(text);
}

void ParseLeadingDigits(TextView text, int& value, int& stoppedAtNonDigit) {
    value = 0;
    size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = AppendDigit(value, text[i]);
    }
    // "12a" gives 12 and 1, "12" gives 12 and 0. A text with no leading digit gives 0 and 1, and
    // an empty one 0 and 0.
    stoppedAtNonDigit = i < text.size() ? 1 : 0;
}

void DigitsToInt(TextView text, int& value) {
    value = 0;
    // Non-digits are skipped, not treated as an end: "1a2" gives 12.
    for (char16_t c : text) {
        if (IsDigit(c)) {
            value = AppendDigit(value, c);
        }
    }
}

Text FromAscii(std::string_view ascii) {
    Text out;
    out.reserve(ascii.size());
    for (char c : ascii) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char
        // is signed.
        out.push_back(static_cast<unsigned char>(c));
    }
    return out;
}

}  // namespace vorlane
