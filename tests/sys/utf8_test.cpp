#include "sys/utf8.h"

#include <gtest/gtest.h>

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

TEST(Utf8, EncodeRoundTrips) {
    const std::u16string text = u"Москва \U0001F600 é";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorlane::sys
