#include "cardtext/card_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

class CardTextTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCardTextGlobals(); }
    void TearDown() override { ResetCardTextGlobals(); }
};

Text Wrap(Text text, int width, int first, int next) {
    CardWidthScope scope(width);
    Text out = u"untouched";
    WrapParagraph(text, out, first, next);
    return out;
}

Text Lines(std::initializer_list<const char16_t*> lines) {
    Text out;
    bool firstLine = true;
    for (const char16_t* line : lines) {
        if (!firstLine)
            out += u"\r\n";
        out += line;
        firstLine = false;
    }
    return out;
}

TEST_F(CardTextTest, OneLineWhenTheTextFits) {
    EXPECT_EQ(Wrap(u"abcdefgh", 10, 2, 0), u"  abcdefgh");  // exactly the room
    EXPECT_EQ(Wrap(u"   abc  ", 10, 2, 0), u"  abc");       // trimmed first
    EXPECT_EQ(Wrap(u"", 10, 2, 0), u"untouched");           // empty: out untouched
    Text text = u"  ab  ";
    Text out;
    WrapParagraph(text, out, 0, 0);
    EXPECT_EQ(text, u"ab");  // the caller's text is left trimmed
}

TEST_F(CardTextTest, LineRulesTable) {
    struct Case {
        const char* what;
        const char16_t* text;
        int width, first, next;
        Text expected;
    };
    const Case cases[] = {
        // One character more than the room: two lines, cut without a break character.
        {"no break char", u"abcdefghi", 10, 2, 0, Lines({u"  abcdefgh", u"i"})},
        // The blank that does not fit is dropped; the first line holds the full room.
        {"blank dropped", u"abcdefgh ijk", 10, 2, 0, Lines({u"  abcdefgh", u"ijk"})},
        // Break at a comma inside the room: the comma ends the line.
        {"comma", u"abc,defghij", 10, 2, 0, Lines({u"  abc,", u"defghij"})},
        // A break character at a line's first position is no break position.
        {"break at first", u",abcdefghij", 10, 2, 0, Lines({u"  ,abcdefg", u"hij"})},
        // Pieces of exactly the room when nothing breaks, with a smaller second room.
        {"cut pieces", u"abcdefghijklmnop", 8, 2, 4,
         Lines({u"  abcdef", u"    ghij", u"    klmn", u"    op"})},
        // Characters carried to a line with a bigger indent count for its smaller room;
        // what is left after the scan is the last line, whatever its length.
        {"carried", u"ab/cdefg", 6, 0, 4, Lines({u"ab/", u"    cd", u"    efg"})},
        // "(" "[" "-" ";" do not break.
        {"non-breaks", u"ab(cd[ef-gh;ij", 6, 0, 0, Lines({u"ab(cd[", u"ef-gh;", u"ij"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wrap(c.text, c.width, c.first, c.next), c.expected) << c.what;
    }
}

// The line rules stated character by character: a character is looked at once, the
// line's last break character is remembered while the line fits, and the characters
// carried to the next line are never its break positions.
Text WrapOneByOne(TextView text, int width, int first, int next) {
    const auto roomFor = [width](int indent) { return std::max(width - indent, 1); };
    if (static_cast<int>(text.size()) + first <= width) {
        return Text(static_cast<size_t>(first), u' ') + Text(text);
    }
    const TextView breaks = u".,:!?])/ ";
    Text out;
    int indent = first;
    int room = roomFor(indent);
    size_t lineStart = 0;
    int count = 0;
    long breakAt = -1;
    const auto emit = [&](size_t from, size_t to) {
        out += Text(static_cast<size_t>(indent), u' ') + Text(text.substr(from, to - from));
        out += u"\r\n";
        indent = next;
        room = roomFor(indent);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (count >= room) {
            if (text[i] == u' ') {
                emit(lineStart, i);
                lineStart = i + 1;
                count = 0;
                breakAt = -1;
                continue;
            }
            const size_t cut = breakAt >= 0 ? static_cast<size_t>(breakAt) + 1
                                            : lineStart + static_cast<size_t>(room);
            emit(lineStart, cut);
            lineStart = cut;
            count = static_cast<int>(i - lineStart) + 1;
            breakAt = -1;
            continue;
        }
        if (count > 0 && breaks.find(text[i]) != TextView::npos) {
            breakAt = static_cast<long>(i);
        }
        ++count;
    }
    out += Text(static_cast<size_t>(indent), u' ') + Text(text.substr(lineStart));
    while (!out.empty() && out.back() == u' ') {
        out.pop_back();
    }
    return out;
}

// Numbers below a bound from a fixed seed, and texts of up to a length made of an
// alphabet's characters: the random cases of the wrapping tests.
struct FixedSeedCases {
    unsigned seed;
    unsigned Next(unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    }
    Text TextOf(TextView alphabet, unsigned length) {
        Text text;
        for (unsigned k = 0; k < length; ++k) {
            text += alphabet[Next(static_cast<unsigned>(alphabet.size()))];
        }
        return text;
    }
};

TEST_F(CardTextTest, LinesMatchTheRulesTakenOneCharacterAtATime) {
    // Words, runs of blanks and of break characters, indents wider and narrower than the
    // card, from a fixed seed.
    const TextView alphabet = u"abcdefgh  .,:!?])/([-;";
    FixedSeedCases cases{12345};
    const auto next = [&cases](unsigned bound) { return cases.Next(bound); };
    for (int round = 0; round < 3000; ++round) {
        const unsigned length = 1 + next(200);
        Text text = cases.TextOf(alphabet, length);
        const int width = 1 + static_cast<int>(next(40));
        const int first = static_cast<int>(next(12));
        const int later = static_cast<int>(next(12));
        Text trimmed;
        TrimBlanks(text, trimmed);
        if (trimmed.empty()) {
            continue;
        }
        CardWidthScope scope(width);
        Text out;
        WrapParagraphGrowing(text, out, first, later);
        ASSERT_EQ(sys::EncodeUtf8(out), sys::EncodeUtf8(WrapOneByOne(trimmed, width, first, later)))
            << sys::EncodeUtf8(trimmed) << " width " << width << " indents " << first << " "
            << later;
    }
}

// A justified line stated word by word: the blanks that make it target long are handed
// out one to each word in turn from the first, and go in front of the words.
Text PaddedOneWordAtATime(TextView line, int target) {
    // Trailing blanks go, but a line of blanks only stays as it is.
    while (line.find_first_not_of(u' ') != TextView::npos && line.back() == u' ') {
        line.remove_suffix(1);
    }
    const bool white = !line.empty() && (line[0] == u' ' || (line[0] >= 0x09 && line[0] <= 0x0D));
    if (!white || static_cast<int>(line.size()) >= target) {
        return Text(line);
    }
    std::vector<Text> gaps{Text()};  // the text in front of each word, then its word
    std::vector<Text> words;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != u' ' && (i == 0 || line[i - 1] == u' ')) {
            words.emplace_back();
            gaps.emplace_back();
        }
        (words.empty() ? gaps.back() : words.back()) += line[i];
        if (!words.empty() && line[i] == u' ') {
            words.back().pop_back();
            gaps.back() += u' ';
        }
    }
    if (words.size() < 2) {
        return Text(line);
    }
    std::vector<size_t> extra(words.size(), 0);
    for (size_t left = static_cast<size_t>(target) - line.size(), w = 0; left > 0; --left) {
        ++extra[w];
        w = (w + 1) % words.size();
    }
    Text out = gaps[0];
    for (size_t w = 0; w < words.size(); ++w) {
        out += Text(extra[w], u' ') + words[w] + gaps[w + 1];
    }
    return out;
}

TEST_F(CardTextTest, WrappedParagraphsMatchTheirLinesPaddedWordByWord) {
    // Random paragraphs with runs of blanks at either end and inside, from a fixed seed:
    // the wrapper leaves its text as it is, and each line but the last of its result is the
    // wrapped line padded word by word.
    const TextView alphabet = u"abcdefgh   .,:!?])/([-;";
    FixedSeedCases cases{777};
    const auto next = [&cases](unsigned bound) { return cases.Next(bound); };
    for (int round = 0; round < 2000; ++round) {
        const Text text = cases.TextOf(alphabet, next(160));
        const int width = 8 + static_cast<int>(next(40));
        const int first = static_cast<int>(next(10));
        const int later = static_cast<int>(next(10));
        CardWidthScope scope(width);
        const Text kept = text;
        Text out = u"untouched";
        WrapParagraphOf(text, out, first, later);
        ASSERT_EQ(text, kept);
        if (text.empty()) {
            ASSERT_EQ(out, u"untouched");
            continue;
        }
        Text copy = text;
        Text grown;
        WrapParagraphGrowing(copy, grown, first, later);
        Text expected;
        if (static_cast<int>(grown.size()) <= width) {
            expected = grown;
        } else {
            size_t from = 0;
            for (size_t cr; (cr = grown.find(u'\r', from)) != Text::npos; from = cr + 2) {
                expected += PaddedOneWordAtATime(TextView(grown).substr(from, cr - from), width);
                expected += u"\r\n";
            }
            expected += grown.substr(from);
        }
        ASSERT_EQ(sys::EncodeUtf8(out), sys::EncodeUtf8(expected))
            << sys::EncodeUtf8(text) << " width " << width << " indents " << first << " " << later;
    }
}

// The wrapper builds most paragraphs at once; it gives what the line rules and then the
// justifier give, for texts of every shape (line ends and other white space inside, blanks
// alone, indents wider than the card, other line-end strings) and for the texts of real
// records.
TEST_F(CardTextTest, WrappedAtOnceAsByTheLineRulesAndThenTheJustifier) {
    std::vector<Text> texts = {u"",
                               u" ",
                               u"          ",
                               u"a",
                               u"  aa bb  ",
                               u"aa bb cc dd ee ff gg hh ii jj kk ll mm",
                               u"aa\r\nbb cc dd ee ff gg hh ii jj kk ll mm nn",
                               u"aa bb\rcc dd ee ff gg hh ii jj kk ll mm nn oo",
                               u"aa bb\ncc dd\tee ff gg hh ii jj kk ll mm nn oo",
                               u"\taa bb cc dd ee ff gg hh ii jj kk ll mm nn oo",
                               u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                               u"a. b. c. d. e. f. g. h. i. j. k. l. m. n. o.",
                               u"x                    y                    z  ",
                               u"(a) [b] -c- ;d; /e/ !f! ?g? :h: ,i, .j. )k) ]l]"};
    // Words longer than a line, and words that end exactly where a line of 64 (a word-start
    // mask), 65 or 66 characters ends, at every indent the loops below take.
    texts.push_back(Text(150, u'x'));
    texts.push_back(u"a " + Text(70, u'y') + u" b c " + Text(130, u'z') + u" d");
    for (const size_t word : {3, 7, 15, 31, 63}) {
        Text words;
        while (words.size() < 400) {
            words += Text(word, u'w') + u' ';
        }
        texts.push_back(words + u"end");
    }
    FixedSeedCases cases{4242};
    for (int round = 0; round < 1500; ++round) {
        texts.push_back(cases.TextOf(u"abcdefgh    .,:!?])/([-;\r\n\t", cases.Next(180)));
    }
    for (const auto& [file, utf8] :
         {std::pair{"nlr/TEST1.ISO", false}, std::pair{"neb/rgb-01002988236-rusmarc.iso", true},
          std::pair{"neb/nlr-009670326-language.mrc", true},
          std::pair{"unimarc-fr/bib.mrc", true}}) {
        const std::string bytes = testing::ReadFileBytes(testing::RealDataPath(file));
        const Text all =
            utf8 ? sys::DecodeUtf8(bytes) : sys::DecodeCodePage(sys::CodePage::kCp1251, bytes);
        for (size_t from = 0; from < all.size();) {
            const size_t end = std::min(all.find(u'\x1E', from), all.size());
            texts.push_back(all.substr(from, end - from));
            from = end + 1;
        }
    }
    for (const Text& text : texts) {
        for (const int width : {1, 12, 45, 64, 65, 66, 100}) {
            for (const auto& [first, next] :
                 {std::pair{0, 0}, std::pair{7, 4}, std::pair{4, 10}, std::pair{15, 10},
                  std::pair{70, 2}, std::pair{-2, 3}}) {
                CardWidthScope scope(width);
                Text atOnce = u"untouched";
                Text plainly = u"untouched";
                WrapParagraphOf(text, atOnce, first, next);
                WrapParagraphPlainly(text, plainly, first, next);
                ASSERT_EQ(sys::EncodeUtf8(atOnce), sys::EncodeUtf8(plainly))
                    << sys::EncodeUtf8(text) << " width " << width << " indents " << first << " "
                    << next;
                // Written at the end of a text, also of the text itself.
                Text onto = u"head";
                AppendWrappedParagraph(text, onto, first, next);
                ASSERT_EQ(onto, u"head" + (text.empty() ? Text() : plainly));
                Text itself = text + u"tail";
                AppendWrappedParagraph(TextView(itself).substr(0, text.size()), itself, first,
                                       next);
                ASSERT_EQ(itself, text + u"tail" + (text.empty() ? Text() : plainly));
                // Trimmed by its caller, who says whether it holds a CR; a text said to hold
                // one that holds none gets the same lines.
                const size_t from = text.find_first_not_of(u' ');
                if (from == Text::npos) {
                    continue;
                }
                const TextView trimmed =
                    TextView(text).substr(from, text.find_last_not_of(u' ') - from + 1);
                const bool holdsCr = trimmed.find(u'\r') != TextView::npos;
                for (const bool said : {holdsCr, true}) {
                    Text trimmedOnto = u"head";
                    AppendWrappedTrimmed(trimmed, said, trimmedOnto, first, next);
                    ASSERT_EQ(trimmedOnto, u"head" + plainly) << sys::EncodeUtf8(text);
                }
            }
        }
    }
    // Other line-end strings: the justifier then looks for the CR of the text alone.
    g_lineEndCr = u"\n";
    g_lineEndLf = u"\r";
    for (const Text& text : texts) {
        CardWidthScope scope(20);
        Text atOnce;
        Text plainly;
        WrapParagraphOf(text, atOnce, 3, 1);
        WrapParagraphPlainly(text, plainly, 3, 1);
        ASSERT_EQ(sys::EncodeUtf8(atOnce), sys::EncodeUtf8(plainly)) << sys::EncodeUtf8(text);
        Text onto = u"head";
        AppendWrappedParagraph(text, onto, 3, 1);
        ASSERT_EQ(onto, u"head" + (text.empty() ? Text() : plainly)) << sys::EncodeUtf8(text);
    }
}

TEST_F(CardTextTest, IndentWithoutRoomStillEnds) {
    // An indent as wide as the card: one character per line, never an endless loop.
    const Text out = Wrap(u"abc", 4, 4, 9);
    EXPECT_EQ(out, Lines({u"    a", u"         b", u"         c"}));
}

TEST_F(CardTextTest, JustificationExample) {
    CardWidthScope scope(14);
    Text out;
    JustifyLines(u"  aa bb cc\r\nlast line", out);
    EXPECT_EQ(out, u"    aa  bb  cc\r\nlast line");
}

TEST_F(CardTextTest, JustificationLeavesSomeLinesAlone) {
    CardWidthScope scope(14);
    Text out;
    // First column, one word, last line: never padded; trailing blanks go.
    JustifyLines(u"aa bb   \r\n  single\r\n  x y", out);
    EXPECT_EQ(out, u"aa bb\r\n  single\r\n  x y");
    JustifyLines(u"no line end", out);
    EXPECT_EQ(out, u"no line end");
    // A line of blanks only stays as it is; a line that already fills the width too;
    // a line opened by a tab is padded in front of its words, the tab one of them; a last CR with
    // nothing after it leaves an empty last line.
    JustifyLines(u"   \r\n  abcdefghijkl\r\n\tab cd\r\n", out);
    EXPECT_EQ(out, u"   \r\n  abcdefghijkl\r\n    \tab     cd\r\n");
}

// Lines of every length up to past the 64 characters whose word starts the justifier finds
// at once, with runs of blanks and words longer than a block, padded by few blanks or by
// more than a block of them; followed by a short last line (the justifier reads the line
// from a copy) or a long one (it reads past the line's end in the text).
TEST_F(CardTextTest, JustifiedLinesArePaddedAsOneWordAtATime) {
    FixedSeedCases cases{2026};
    for (int round = 0; round < 4000; ++round) {
        const unsigned length = cases.Next(90);
        const TextView alphabet = round % 3 == 0 ? TextView(u"abcdefghijklmnop ") : u"ab  c";
        const Text line = (round % 5 == 0 ? u"\t" : u" ") + cases.TextOf(alphabet, length);
        const Text last = round % 2 == 0 ? u"\r\nlast" : u"\r\nthe last line, long enough";
        for (const int width : {20, 66, 67, 100}) {
            CardWidthScope scope(width);
            Text out;
            JustifyLines(line + last, out);
            ASSERT_EQ(sys::EncodeUtf8(out),
                      sys::EncodeUtf8(PaddedOneWordAtATime(line, width) + last))
                << sys::EncodeUtf8(line) << " width " << width;
        }
    }
}

TEST_F(CardTextTest, WrappedParagraphIsJustified) {
    const Text out = Wrap(u"alpha beta gamma delta epsilon", 16, 4, 2);
    EXPECT_EQ(out, Lines({u"     alpha  beta", u"    gamma  delta", u"  epsilon"}));
}

TEST_F(CardTextTest, ContinuationIndentJustifier) {
    CardWidthScope scope(10);
    Text out;
    JustifyLinesWithContinuationIndent(u" aa bb\r\n cc dd\r\n ee ff\r\n gg", out, 2);
    EXPECT_EQ(out, Lines({u"   aa   bb", u"       cc    dd", u"       ee    ff", u"   gg"}));
}

TEST_F(CardTextTest, Utf8WrapperUsesWidth70) {
    std::string out = "untouched";
    EXPECT_EQ(WrapParagraphUtf8("", out, 0, 0), 0);
    EXPECT_EQ(out, "untouched");
    const std::string word(75, 'x');
    WrapParagraphUtf8("  " + word, out, 0, 0);
    EXPECT_EQ(out, std::string(70, 'x') + "\r\n" + std::string(5, 'x'));
}

TEST_F(CardTextTest, EndMarks) {
    struct Case {
        const char16_t* in;
        const char16_t* area;
        const char16_t* runOn;
    };
    for (const Case c : {Case{u"", u"", u". - "}, Case{u"ab", u"ab. ", u"ab. - "},
                         Case{u"ab?", u"ab? ", u"ab? - "}, Case{u"ab.", u"ab. ", u"ab. - "}}) {
        Text area = c.in;
        AppendAreaEnd(area);
        EXPECT_EQ(area, c.area);
        Text runOn = c.in;
        AppendRunOnSeparator(runOn);
        EXPECT_EQ(runOn, c.runOn);
    }
    EXPECT_TRUE(IsSkippedCode(u"bdfg", u"f"));
    EXPECT_FALSE(IsSkippedCode(u"bdfg", u"a"));
    EXPECT_FALSE(IsSkippedCode(u"", u"a"));
}

TEST_F(CardTextTest, SmallHelpers) {
    Text out;
    FormatZeroPadded(7, 3, out);
    EXPECT_EQ(out, u"007");
    FormatZeroPadded(1234, 3, out);
    EXPECT_EQ(out, u"123");
    EXPECT_EQ(ContainsCyrillic(u"\u0410\u0411 abc"), 0);
    EXPECT_EQ(ContainsCyrillic(u"x\u0412"), 1);
    EXPECT_EQ(ContainsCyrillic(u"\u0451\u0401"), 0);
    Text s = u"b";
    AppendString(s, u"c");
    PrependString(u"a", s);
    EXPECT_EQ(s, u"abc");

    using testing::RecordBuilder;
    EXPECT_EQ(IsBriefRecord(RecordBuilder().Control("001", u"x").BuildText()), 0);
    EXPECT_EQ(IsBriefRecord(RecordBuilder().Field("983", u"1 ", {{'a', u"k"}}).BuildText()), 1);
    EXPECT_EQ(IsBriefRecord(RecordBuilder().Field("983", u"0 ", {{'a', u"k"}}).BuildText()), 0);
}

TEST_F(CardTextTest, CardWidthScopeRestores) {
    g_cardWidth = 66;
    {
        CardWidthScope scope(45);
        EXPECT_EQ(g_cardWidth, 45);
    }
    EXPECT_EQ(g_cardWidth, 66);
}

}  // namespace
}  // namespace vorlane
