#include "sys/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/utf8_troubles.h"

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

// Every decoder this processor runs against the plain one, on the same bytes: the units,
// their count, nothing written past the room of the bytes, and, decoding with the marks
// noted, the same units with the places of every U+001F and U+001E among them.
void ExpectEveryDecoderAsPlain(const std::string& bytes, const std::string& where) {
    constexpr char16_t kUntouched = 0xBEEF;
    std::vector<char16_t> plain(bytes.size() + 16, kUntouched);
    const size_t plainUnits = DecodeUtf8ToWith(Utf8Decoder::kPlain, bytes, plain.data());
    plain.resize(plainUnits);
    std::vector<int> marks;
    std::vector<int> ends;
    std::vector<int> marksBefore;
    for (size_t k = 0; k < plain.size(); ++k) {
        if (plain[k] == 0x1F) {
            marks.push_back(static_cast<int>(k));
        } else if (plain[k] == 0x1E) {
            ends.push_back(static_cast<int>(k));
            marksBefore.push_back(static_cast<int>(marks.size()));
        }
    }
    for (const Utf8Decoder decoder :
         {Utf8Decoder::kPlain, Utf8Decoder::kPortable, Utf8Decoder::kAvx2}) {
        if (!Utf8DecoderRuns(decoder)) {
            continue;
        }
        const std::string which = "decoder " + std::to_string(static_cast<int>(decoder)) + ": ";
        for (const bool marking : {false, true}) {
            std::vector<char16_t> units(bytes.size() + 16, kUntouched);
            std::vector<int> foundMarks(bytes.size());
            std::vector<int> foundEnds(bytes.size());
            std::vector<int> foundBefore(bytes.size());
            Utf8Marks found;
            found.marks = foundMarks.data();
            found.ends = foundEnds.data();
            found.marksBefore = foundBefore.data();
            const size_t count = marking
                                     ? DecodeUtf8ToMarkingWith(decoder, bytes, units.data(), found)
                                     : DecodeUtf8ToWith(decoder, bytes, units.data());
            for (size_t k = bytes.size(); k < units.size(); ++k) {
                ASSERT_EQ(units[k], kUntouched) << "written past the room, " << which << where;
            }
            units.resize(count);
            ASSERT_EQ(units, plain) << which << where;
            if (marking) {
                foundMarks.resize(static_cast<size_t>(found.markCount));
                foundEnds.resize(static_cast<size_t>(found.endCount));
                foundBefore.resize(static_cast<size_t>(found.endCount));
                ASSERT_EQ(foundMarks, marks) << which << where;
                ASSERT_EQ(foundEnds, ends) << which << where;
                ASSERT_EQ(foundBefore, marksBefore) << which << where;
            }
        }
    }
}

TEST(Utf8, EveryDecoderGivesThePlainUnitsAtEveryBlockEdge) {
    testing::ForEachUtf8Trouble(40, [](const std::string& bytes, const std::string& where) {
        ExpectEveryDecoderAsPlain(bytes, where);
        return !HasFatalFailure();
    });
}

TEST(Utf8, EveryDecoderGivesThePlainUnitsOnRandomText) {
    std::mt19937 random(22);
    std::vector<std::string> pieces = {"a",        " ",        "1",        ",",   "\x1F",
                                       "\xD0\x90", "\xD1\x8F", "\xD0\x81", "\x1E"};
    for (const char* trouble : testing::kUtf8Troubles) {
        pieces.emplace_back(trouble);
    }
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        const size_t count = random() % 120;
        // Mostly ASCII and Cyrillic, as records are, with a trouble now and then.
        const size_t troubleOdds = 1 + random() % 40;
        for (size_t k = 0; k < count; ++k) {
            const size_t pick =
                random() % troubleOdds == 0 ? random() % pieces.size() : random() % 9;
            bytes += pieces[pick];
        }
        // And bytes of any value.
        if (round % 4 == 0 && !bytes.empty()) {
            for (size_t k = random() % 40; k > 0; --k) {
                bytes[random() % bytes.size()] = static_cast<char>(random());
            }
        }
        ExpectEveryDecoderAsPlain(bytes, "round " + std::to_string(round));
        if (HasFatalFailure()) {
            return;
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
