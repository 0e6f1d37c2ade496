/*
 * Pins down the text helpers with small inputs and exact results. Start positions passed in count
 * from 1. The searches answer with an index from 0, or -1 for no match, while FindCharFrom and
 * FindWordBounds answer in positions from 1. Several tests fill the output with old content first,
 * so a helper that leaves it unwritten is noticed, and others pass one text as both input and
 * output. The Alt variants run beside their counterparts and differ in places, as FillSpacesAlt
 * does for a count of 0.
 */
#include "record/wide_string.h"

#include <climits>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// A piece is given whole or not at all. In "abc", start 3 with count 1 gives "c", but start 3 with
// count 2 would run past the end and gives the empty text, not a shortened "c". A start below 1 or
// a negative count also gives the empty text.
TEST(Mid, GivesThePieceOrTheEmptyText) {
    struct Case {
        const char16_t* src;
        int start;
        int count;
        const char16_t* expected;
    };
    const Case cases[] = {{u"abc", 3, 1, u"c"}, {u"abc", 3, 2, u""}, {u"abc", 4, 0, u""},
                          {u"abc", 0, 1, u""},  {u"abc", 1, 0, u""}, {u"abc", 1, 3, u"abc"},
                          {u"abc", 2, -1, u""}, {u"", 1, 0, u""}};
    for (const Case& c : cases) {
        Text out = u"old";
        Mid(c.src, out, c.start, c.count);
        EXPECT_EQ(out, c.expected) << c.start << "," << c.count;
        Text alt = u"old";
        MidAlt(c.src, alt, c.start, c.count);
        EXPECT_EQ(alt, c.expected);
    }
}

// The result must not be cleared or written before the piece has been read, since both are the
// same buffer here.
TEST(Mid, SameBufferAsSourceAndOutput) {
    Text buf = u"abcd";
    Mid(buf, buf, 2, 2);
    EXPECT_EQ(buf, u"bc");
}

TEST(CharAt, OutsideTheTextGivesZero) {
    EXPECT_EQ(CharAt(u"abc", 0), 0);
    EXPECT_EQ(CharAt(u"abc", 4), 0);
    EXPECT_EQ(CharAt(u"abc", 3), u'c');
    EXPECT_EQ(CharAtAlt(u"abc", -5), 0);
}

TEST(Searches, FollowTheIndexRules) {
    EXPECT_EQ(FindSubstring(u"", u""), 0);
    EXPECT_EQ(FindSubstring(u"abc", u""), 0);
    EXPECT_EQ(FindSubstring(u"ab", u"abc"), -1);
    EXPECT_EQ(FindSubstring(u"xabc", u"bc"), 2);

    // Matches may overlap: "aa" occurs in "aaa" at 0 and again at 1, so the second is 1.
    EXPECT_EQ(FindNthSubstring(u"aaa", u"aa", 2), 1);
    EXPECT_EQ(FindNthSubstring(u"a;b;c", u";", 3), -1);
    EXPECT_EQ(FindNthSubstring(u"a;b;c", u";", 2), 3);
    EXPECT_EQ(FindNthSubstring(u"aaa", u"a", 0), -1);
    // An empty text matches before each character and at the end. In "ab" that is 0, 1 and 2, so
    // the third match is 2 and there is no fourth.
    EXPECT_EQ(FindNthSubstring(u"ab", u"", 3), 2);
    EXPECT_EQ(FindNthSubstring(u"ab", u"", 4), -1);

    EXPECT_EQ(FindChar(u"abc", u'c'), 2);
    EXPECT_EQ(FindChar(u"abc", 0), -1);

    // The answer counts from 1 here: from position 3, the b, the next semicolon is the fourth
    // character. A start below 1 searches from the beginning.
    EXPECT_EQ(FindCharFrom(u"a;b;c", u";", 3), 4);
    EXPECT_EQ(FindCharFrom(u"a;b;c", u";", -2), 2);
    EXPECT_EQ(FindCharFrom(u"a;b;c", u";;", 1), -1);

    EXPECT_EQ(FindCodePair(u"rurusu", u"su"), 4);
    EXPECT_EQ(FindCodePair(u"abc", u"c"), -1);
    EXPECT_EQ(FindCodePair(u"abc", u"bc"), -1);  // pairs start at odd positions only

    // The start counts from 1 but the answer from 0, so x, the third character, is reported as 2.
    EXPECT_EQ(SkipBlanks(u"  x", 1), 2);
    EXPECT_EQ(SkipBlanks(u"   ", 1), -1);
    EXPECT_EQ(SkipBlanks(u"ab", 3), -1);
    EXPECT_EQ(SkipBlanks(u"ab", 0), -1);

    EXPECT_EQ(CharInSet(u"", u'a'), 0);
    EXPECT_EQ(CharInSet(u"abc", 0), 0);
    EXPECT_EQ(CharInSet(u"abc", u'b'), 1);

    EXPECT_EQ(StartsWith(u"ab", u""), 1);
    EXPECT_EQ(StartsWith(u"ab", u"abc"), 0);
    EXPECT_EQ(StartsWith(u"abc", u"ab"), 1);
}

// Positions count from 1, so "ab" takes up 3 to 4 and "cd" 6 to 7. A start inside a word is not
// moved back to its beginning: from 4 the bounds are 4 and 4. With no word left, both are set to
// 0.
TEST(FindWordBounds, ReturnsInclusivePositions) {
    struct Case {
        int start, begin, end;
    };
    for (const Case c : {Case{1, 3, 4}, Case{6, 6, 7}, Case{8, 0, 0}, Case{4, 4, 4}}) {
        int begin = -1, end = -1;
        FindWordBounds(u"  ab cd", c.start, begin, end);
        EXPECT_EQ(begin, c.begin) << "from " << c.start;
        EXPECT_EQ(end, c.end) << "from " << c.start;
    }
}

struct TrimCase {
    void (*op)(TextView, Text&);
    const char* name;
    const char16_t* in;
    const char16_t* expected;
};

TEST(Trims, TableOfCases) {
    // TrimBlanks and TrimTrailingBlanks return a text of nothing but blanks unchanged, not
    // emptied. The Strip functions drop trailing blanks and then one mark at most, so "a.." keeps
    // a dot.
    const TrimCase cases[] = {
        {TrimBlanks, "TrimBlanks", u"   ", u"   "},
        {TrimBlanks, "TrimBlanks", u"  ab c  ", u"ab c"},
        {TrimBlanks, "TrimBlanks", u"", u""},
        {TrimBlanksAlt, "TrimBlanksAlt", u" x ", u"x"},
        {TrimTrailingBlanks, "TrimTrailingBlanks", u"ab  ", u"ab"},
        {TrimTrailingBlanks, "TrimTrailingBlanks", u"  ", u"  "},
        {TrimTrailingBlanks, "TrimTrailingBlanks", u" a ", u" a"},
        {TrimTrailingBlanksAlt, "TrimTrailingBlanksAlt", u"ab  ", u"ab"},
        {TrimTrailingWhitespace, "TrimTrailingWhitespace", u"ab \t\r\n", u"ab"},
        {TrimTrailingWhitespace, "TrimTrailingWhitespace", u" \t", u" \t"},
        {TrimTrailingWhitespace, "TrimTrailingWhitespace", u"a\u00A0", u"a\u00A0"},
        {StripTrailingDot, "StripTrailingDot", u"a..", u"a."},
        {StripTrailingDot, "StripTrailingDot", u"a. ", u"a"},
        {StripTrailingDot, "StripTrailingDot", u".", u""},
        {StripTrailingDot, "StripTrailingDot", u". ", u""},
        {StripTrailingDot, "StripTrailingDot", u"", u""},
        {StripTrailingDot, "StripTrailingDot", u"a", u"a"},
        {StripTrailingComma, "StripTrailingComma", u"a, ", u"a"},
        {StripTrailingComma, "StripTrailingComma", u"a,,", u"a,"},
    };
    for (const TrimCase& c : cases) {
        Text out = u"junk";
        c.op(c.in, out);
        EXPECT_EQ(out, c.expected) << c.name;
        Text same = c.in;  // output may be the input
        c.op(same, same);
        EXPECT_EQ(same, c.expected) << c.name << " in place";
    }
}

TEST(StripSuffixAndRemoveChars, Cases) {
    Text out;
    StripSuffix(u"abc", u"bc", out);
    EXPECT_EQ(out, u"a");
    StripSuffix(u"bc", u"abc", out);
    EXPECT_EQ(out, u"bc");
    StripSuffix(u"bc", u"", out);
    EXPECT_EQ(out, u"bc");
    RemoveChars(u"a-b.c-", u"-.", out);
    EXPECT_EQ(out, u"abc");
    RemoveChars(u"abc", u"", out);
    EXPECT_EQ(out, u"abc");
    // In place and from a part of out itself, with and without characters to remove.
    Text text = u"x-y";
    RemoveChars(text, u"-", text);
    EXPECT_EQ(text, u"xy");
    RemoveChars(text, u"-", text);
    EXPECT_EQ(text, u"xy");
    text = u"abcdef";
    // The source is a view into the text being written, so the characters must be moved down
    // without first clearing or reallocating what the view points at.
    RemoveChars(TextView(text).substr(2), u"-", text);
    EXPECT_EQ(text, u"cdef");
    RemoveChars(TextView(text).substr(1, 2), u"e", text);
    EXPECT_EQ(text, u"d");
    RemoveChars(u"", u"-", text);
    EXPECT_EQ(text, u"");
}

TEST(BuildingTexts, FillAndDash) {
    Text out = u"keep";
    // A count of 0 leaves the old text in place, whereas FillSpacesAlt below empties it. The two
    // can't be swapped where the count may be 0.
    FillSpaces(0, out);
    EXPECT_EQ(out, u"keep");
    FillSpaces(3, out);
    EXPECT_EQ(out, u"   ");
    out = u"keep";
    FillSpacesAlt(0, out);
    EXPECT_EQ(out, u"");
    RepeatDash(2, out);
    EXPECT_EQ(out, u"\u2014\u2014");
    RepeatDash(-1, out);
    EXPECT_EQ(out, u"");
    Text text = u"tail";
    Prepend(u"head ", text);
    EXPECT_EQ(text, u"head tail");
    ReplaceChar(text, u' ', u'_');
    EXPECT_EQ(text, u"head_tail");
    // Every occurrence, next to each other, at both ends and beyond the first block of
    // eight; a replacement that is itself sought is not sought again.
    Text marks =
        u"\x1F"
        u"a\x1F\x1F"
        u"bcdefghijklmnopq\x1F";
    // The literal is split after its markers because a and b are hex digits and would otherwise be
    // read as part of the \x1F escape.
    ReplaceChar(marks, u'\x1F', u'$');
    EXPECT_EQ(marks, u"$a$$bcdefghijklmnopq$");
    ReplaceChar(marks, u'$', u'$');
    EXPECT_EQ(marks, u"$a$$bcdefghijklmnopq$");
}

TEST(UpperCase, FixedMappingIndependentOfLocale) {
    Text out;
    UpperCase(u"abz \u0430\u044f\u0451\u045f 1-\u00e9", out);
    EXPECT_EQ(out, u"ABZ \u0410\u042f\u0401\u040f 1-\u00e9");
    Text same = u"\u0451\u0436";
    UpperCase(same, same);
    EXPECT_EQ(same, u"\u0401\u0416");
}

TEST(Numbers, ParseLeadingDigits) {
    struct Case {
        const char16_t* in;
        int value, stopped;
    };
    // The stopped flag is 1 only when a character other than a digit ended the number, so the
    // empty text gives 0 and 0. A number too large for int is held at INT_MAX.
    for (const Case c : {Case{u"12a3", 12, 1}, Case{u"123", 123, 0}, Case{u"a1", 0, 1},
                         Case{u"", 0, 0}, Case{u"99999999999999999999", INT_MAX, 0}}) {
        int value = -7, stopped = -7;
        ParseLeadingDigits(c.in, value, stopped);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(stopped, c.stopped);
    }
}

TEST(Numbers, DigitsToInt) {
    int value = -1;
    // Digits are gathered from the whole text and joined, whatever stands between them: the 2 and
    // the 1 here become 21.
    DigitsToInt(u"т. 2, ч. 1", value);
    EXPECT_EQ(value, 21);
    DigitsToInt(u"12-34a5", value);
    EXPECT_EQ(value, 12345);
    DigitsToInt(u"none", value);
    EXPECT_EQ(value, 0);
    // The minus is skipped like any other character, so the digits form 12147483648, which is over
    // the limit and is held at INT_MAX.
    DigitsToInt(u"1-2147483648", value);
    EXPECT_EQ(value, INT_MAX);
}

}  // namespace
}  // namespace vorlane
