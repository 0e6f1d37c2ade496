#include "record/error_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "cardtext/card_text.h"
#include "record/text_lines.h"

namespace vorlane {
namespace {

TEST(ComposeNumberedLine, NumberAndParts) {
    ResetCardTextGlobals();
    Text out;
    ComposeNumberedLine(0, 89, u"a", u"b", u"", u"c", u"", u"", u"d", 0, 0, out);
    EXPECT_EQ(out, u"abcd");
    ComposeNumberedLine(12, 89, u"Поле ", u"200", u"", u"", u"", u"", u"", 5, 10, out);
    EXPECT_EQ(out, u"     12. Поле 200");
    ComposeNumberedLine(-3, 0, u"x", u"", u"", u"", u"", u"", u"", 5, 0, out);
    EXPECT_EQ(out, u"x");  // one indent zero: bare text
}

TEST(AppendErrorLine, JoinsLinesWithCrLf) {
    ResetCardTextGlobals();
    Text report;
    AppendErrorLine(report, 1, u"первая");
    AppendErrorLine(report, 2, u"вторая");
    EXPECT_EQ(report, u"     1. первая\r\n     2. вторая");
}

// A report built line by line holds what ComposeNumberedLine makes of each line with the
// indents 5 and 10, the lines joined by CR LF: short and long messages (wrapped and
// justified to the card), numbers of every width, messages with blanks at their ends or
// of blanks only, CRs inside them, words at and over the width, empty messages, widths of the card
// that change between the lines, and lines one character either side of the card's first line.
TEST(AppendErrorLine, HoldsWhatComposeNumberedLineMakesOfEachLine) {
    ResetCardTextGlobals();
    const Text longText =
        u"Значение кода '  ' в поз.17-18 подполя '$a' недопустимо. Допустимы следующие "
        u"значения: 'aa ab ca da ea eb ec ed ef eg eh ei ej fa ga ha ia ja la lb lc ld le lf "
        u"lg lh li ma yy zz ||'";
    struct Case {
        int n;
        std::vector<Text> parts;
        int width;
    };
    const std::vector<Case> cases = {
        {1, {u"Поле ", u"200", u" отсутствует"}, 0},
        {2, {longText}, 0},
        {10, {u"   с пробелами по краям   "}, 0},
        {99, {u"      "}, 0},
        {100, {u"строка\rс возвратом каретки ", longText}, 0},
        {0, {u"без номера ", longText}, 0},
        {-4, {u"отрицательный номер"}, 0},
        {7, {}, 0},
        {0, {}, 0},
        {123456789, {longText, u" ", longText}, 0},
        {3, {longText}, 40},
        {4, {u"a", u"b", u"c", u"d", u"e", u"f", u"g"}, 20},
        {5, {longText}, 120},
        // At the edge of the first line: "6. " and 58 characters fill the 66 columns at the
        // indent 5, one more wraps; blanks past the edge or before the text are trimmed.
        {6, {Text(58, u'ж')}, 0},
        {6, {Text(59, u'ж')}, 0},
        {6, {Text(58, u'ж'), u"   "}, 0},
        {0, {u"   ", Text(61, u'ж')}, 0},
        {0, {u"   ", Text(62, u'ж')}, 0},
        {8, {u"короткая\rстрока"}, 0},
        {9, {u"слово ", Text(40, u'ж'), u" ", Text(20, u'ж')}, 10},
        {10, {u"x"}, 4},
        // A CR wherever the search's blocks may meet it: the line's first block, either side
        // of a block's edge ("12. " and 11 or 12 characters before it), its last character,
        // before blanks that are trimmed.
        {11, {u"\r", longText}, 0},
        {12, {Text(11, u'ж'), u"\r", longText}, 0},
        {13, {Text(12, u'ж'), u"\r", longText}, 0},
        {14, {longText, u"\r"}, 0},
        {15, {longText, u"\r   "}, 0},
        // A word that ends exactly at the width, on the first line ("16. " and 57) and on
        // the next (56 at the indent 10); a word longer than a line; blanks at a break.
        {16, {Text(57, u'ж'), u" слово за словом ", Text(56, u'ж')}, 0},
        {17, {Text(57, u'ж'), u" ", Text(56, u'ж'), u" и ещё слово"}, 0},
        {18, {u"начало ", Text(150, u'ж'), u" конец"}, 0},
        {19, {Text(57, u'ж'), u"     ", longText}, 0},
        {20, {u"a", u"\r", Text(70, u'b')}, 20},
    };
    Text report;
    Text expected;
    for (const Case& c : cases) {
        const CardWidthScope width(c.width > 0 ? c.width : g_cardWidth);
        std::vector<TextView> p(7);
        for (size_t k = 0; k < c.parts.size(); ++k) {
            p[k] = c.parts[k];
        }
        Text line;
        ComposeNumberedLine(c.n, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], kErrorLineFirstIndent,
                            kErrorLineNextIndent, line);
        if (!expected.empty()) {
            expected += u"\r\n";
        }
        expected += line;
        AppendErrorLine(report, c.n, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
        EXPECT_EQ(report, expected) << "line " << c.n;
    }
}

// The parts are copied by their sizes, each size class with copies of its own that may
// overlap: every size from none to past the longest class, in each place of the line, each
// part's characters distinct and from storage of exactly its size, so a copy read past its
// part, or one that overlapped out of place, shows; numbers of one to ten digits before.
TEST(AppendErrorLine, HoldsEveryPartOfEverySize) {
    ResetCardTextGlobals();
    const CardWidthScope width(400);
    Text report;
    Text expected;
    for (size_t place = 0; place < 7; ++place) {
        for (size_t size = 0; size <= 40; ++size) {
            std::vector<std::vector<char16_t>> storage(7);
            std::vector<TextView> parts(7);
            for (size_t k = 0; k < 7; ++k) {
                storage[k].resize(k == place ? size : (k + size) % 3);
                for (size_t i = 0; i < storage[k].size(); ++i) {
                    storage[k][i] = static_cast<char16_t>(u'А' + (k * 7 + i) % 32);
                }
                parts[k] = TextView(storage[k].data(), storage[k].size());
            }
            static constexpr int kNumbers[] = {1, 12, 345, 6789, 1234567890};
            const int n = kNumbers[(place + size) % 5];
            Text line;
            ComposeNumberedLine(n, 0, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5],
                                parts[6], kErrorLineFirstIndent, kErrorLineNextIndent, line);
            if (!expected.empty()) {
                expected += u"\r\n";
            }
            expected += line;
            AppendErrorLine(report, n, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5],
                            parts[6]);
            ASSERT_EQ(report, expected) << "part " << place << " of " << size;
        }
    }
}

}  // namespace
}  // namespace vorlane
