#include "record/char_search.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// The character at every place of texts of every length around the eight-character
// blocks, with the characters just outside the sought ones everywhere else.
TEST(CharSearchTest, FindsTheFirstSoughtCharacterAtEveryPlaceOfABlock) {
    for (size_t length = 0; length <= 26; ++length) {
        for (size_t place = 0; place <= length; ++place) {
            SCOPED_TRACE(testing::Message() << "length " << length << " place " << place);
            const size_t expected = place < length ? place : TextView::npos;
            const auto textWith = [&](char16_t filler, char16_t sought) {
                Text text(length, filler);
                if (place < length) {
                    text[place] = sought;
                    // A second one later is never the one found.
                    if (place + 3 < length) {
                        text[place + 3] = sought;
                    }
                }
                return text;
            };
            EXPECT_EQ(FindCharacter(textWith(u'\x0C', u'\r'), u'\r'), expected);
            EXPECT_EQ(FindCharacter(textWith(u'\x0E', u'\r'), u'\r'), expected);
            EXPECT_EQ(FindBelow(textWith(u'\x1D', u'\x1C'), u'\x1D'), expected);
            EXPECT_EQ(FindBelow(textWith(u'\xFFFF', u'\0'), u'\x1D'), expected);
            EXPECT_EQ(FindInRange(textWith(u'\x87', u'\x88'), u'\x88', u'\x89'), expected);
            EXPECT_EQ(FindInRange(textWith(u'\x8A', u'\x89'), u'\x88', u'\x89'), expected);
            // Characters far below and above the range, as an unsigned difference sees
            // them.
            EXPECT_EQ(FindInRange(textWith(u'\0', u'\x88'), u'\x88', u'\x88'), expected);
            EXPECT_EQ(FindInRange(textWith(u'\xFFFF', u'\x88'), u'\x88', u'\x88'), expected);
        }
    }
}

TEST(CharSearchTest, EmptyBoundsFindNothing) {
    const Text text = u"abc\x01\x88xyz0123456789";
    EXPECT_EQ(FindBelow(text, 0), TextView::npos);
    EXPECT_EQ(FindInRange(text, u'\x89', u'\x88'), TextView::npos);
    EXPECT_EQ(FindInRange(text, 0, 0xFFFF), 0u);
}

}  // namespace
}  // namespace vorlane
