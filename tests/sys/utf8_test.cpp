#include "sys/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::sys {
namespace {

TEST(Utf8, DecodesWellFormedText) {
    EXPECT_EQ(DecodeUtf8("Ab \xD0\x96\xD1\x91"), u"Ab \u0416\u0451");
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(Utf16LengthOfUtf8("\xF0\x9F\x98\x80"
                                "a"),
              3u);
}

TEST(Utf8, OneReplacementPerIllFormedSequence) {
    struct Case {
        const char* bytes;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"\x80", u"\uFFFD"},  // stray continuation
        {"\xD0", u"\uFFFD"},  // truncated at the end
        {"\xD0"
         "a",
         u"\uFFFDa"},                             // truncated before ASCII
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong lead
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xE2\x82", u"\uFFFD"},                  // maximal subpart of a valid prefix
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
        EXPECT_EQ(Utf16LengthOfUtf8(c.bytes), std::u16string(c.expected).size());
        // Appended after ASCII, and with ASCII after it, it decodes the same.
        std::u16string appended = u"x";
        AppendDecodedUtf8(std::string("ab") + c.bytes + "cd", appended);
        EXPECT_EQ(appended, u"xab" + std::u16string(c.expected) + u"cd") << c.bytes;
    }
}

// Runs of ASCII and of two-byte characters are taken sixteen bytes at a time: a
// character of each length, well-formed and ill-formed sequences, at every place of texts
// of ASCII and of mixed letters around and across that step decode as their pieces do
// one by one.
TEST(Utf8, EveryKindOfCharacterAtEveryPlaceOfAsciiRuns) {
    struct Piece {
        const char* bytes;
        const char16_t* units;
    };
    const Piece pieces[] = {{"\xD0\x96", u"\u0416"},
                            {"\xD0\x96\xD1\x91\xC2\x80\xDF\xBF", u"\u0416\u0451\u0080\u07FF"},
                            {"\xD0\x96\xD0", u"\u0416\uFFFD"},
                            {"\xD0\x96\xC1\x80", u"\u0416\uFFFD\uFFFD"},
                            {"\xD0\x96\xD0\xC0", u"\u0416\uFFFD\uFFFD"},
                            {"\xE2\x82\xAC", u"\u20AC"},
                            {"\xF0\x9F\x98\x80", u"\U0001F600"},
                            {"\x80", u"\uFFFD"}};
    for (const bool mixed : {false, true}) {
        for (const Piece& piece : pieces) {
            for (size_t length = 0; length <= 40; ++length) {
                for (size_t at = 0; at <= length; ++at) {
                    std::string bytes;
                    std::u16string expected;
                    for (size_t k = 0; k < length; ++k) {
                        if (k == at) {
                            bytes += piece.bytes;
                            expected += piece.units;
                        }
                        // Letters, and runs of two-byte letters between them.
                        if (mixed && k % 7 < 4) {
                            bytes += "\xD0\xB0";
                            expected.push_back(u'\u0430');
                        } else {
                            bytes.push_back(static_cast<char>('a' + k % 26));
                            expected.push_back(static_cast<char16_t>('a' + k % 26));
                        }
                    }
                    if (at == length) {
                        bytes += piece.bytes;
                        expected += piece.units;
                    }
                    ASSERT_EQ(DecodeUtf8(bytes), expected)
                        << mixed << " " << length << " at " << at;
                }
            }
        }
    }
}

TEST(Utf8, EncodeRoundTrips) {
    const std::u16string text = u"Москва \U0001F600 é";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorlane::sys
