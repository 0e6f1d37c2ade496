/*
 * Checks the helpers that put stops, separators and parentheses between the pieces of a card's
 * text. The tests walk tables or make a few direct calls, and compare results as UTF-8. Some
 * helpers edit a text in place, some overwrite an output and one returns a new text; empty input
 * is tried on all three kinds.
 */
#include "cardtext/punctuation.h"

#include <gtest/gtest.h>

#include "sys/utf8.h"

namespace vorlane {
namespace {

// Both sides of a comparison are converted so that a failure prints readable letters.
std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}

TEST(PunctuationTest, AStopIsNeverDoubled) {
    struct Case {
        const char16_t* text;
        const char16_t* closed;
    };
    // Trailing blanks go first, then a stop is added unless the text is empty or ends in ".", "?"
    // or "!". So "публикации " becomes "публикации." and two blanks become an empty text.
    const Case cases[] = {
        {u"Прил", u"Прил."},
        {u"Прил.", u"Прил."},
        {u"Что?", u"Что?"},
        {u"Ура!", u"Ура!"},
        {u"1:100 000.", u"1:100 000."},
        {u"", u""},
        {u"С. 5-10", u"С. 5-10."},
        {u"публикации ", u"публикации."},
        {u"  ", u""},
    };
    for (const Case& c : cases) {
        Text text = c.text;
        AppendStopOnce(text);
        EXPECT_EQ(U8(text), U8(c.closed)) << U8(c.text);
    }
}

// Where a separator that begins with a stop meets a text that ends with one, one stop
// stands; an ellipsis stays whole, and other separators are written as they are.
TEST(PunctuationTest, OneStopStandsWhereASeparatorMeetsAStop) {
    struct Case {
        const char16_t* text;
        const char16_t* separator;
        const char16_t* joined;
    };
    // Only a stop absorbs the separator's stop, so "Что?" keeps both marks. "РФ..." costs the
    // separator just its first character, and an empty text takes it whole.
    const Case cases[] = {
        {u"Нуркин З.", u". ", u"Нуркин З. "},
        {u"Российская Федерация.", u". ", u"Российская Федерация. "},
        {u"РФ...", u". (о.к.). ", u"РФ... (о.к.). "},
        {u"Прил.", u".", u"Прил."},
        {u"Прил", u". ", u"Прил. "},
        {u"Что?", u". ", u"Что?. "},
        {u"Прил.", u", ", u"Прил., "},
        {u"", u". ", u". "},
    };
    for (const Case& c : cases) {
        Text text = c.text;
        AppendSeparator(text, c.separator);
        EXPECT_EQ(U8(text), U8(c.joined)) << U8(c.text) << " + " << U8(c.separator);
    }
}

TEST(PunctuationTest, StopsTakenOffLeaveAnEllipsisAndAnInitialWhole) {
    struct Case {
        const char16_t* text;
        const char16_t* withoutStop;
        const char16_t* withoutClosingStop;
    };
    // The two calls part ways at a final initial: "Шрамко, И. " loses its stop and blank to the
    // first, and keeps both under the second.
    const Case cases[] = {
        {u"Прил.", u"Прил", u"Прил"},
        {u"Прил. ", u"Прил", u"Прил"},
        {u"languages...", u"languages...", u"languages..."},
        {u"languages... ", u"languages... ", u"languages... "},
        {u"Минцалов, С. Р.", u"Минцалов, С. Р", u"Минцалов, С. Р."},
        {u"Иванов, И.П.", u"Иванов, И.П", u"Иванов, И.П."},
        {u"Шрамко, И. ", u"Шрамко, И", u"Шрамко, И. "},
        {u"Руже, Пьер.", u"Руже, Пьер", u"Руже, Пьер"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        // The old text must vanish even for empty input. The second call finds the first one's
        // result in out and must replace that too.
        Text out = u"old";
        StripStopKeepingEllipsis(c.text, out);
        EXPECT_EQ(U8(out), U8(c.withoutStop)) << U8(c.text);
        StripClosingStop(c.text, out);
        EXPECT_EQ(U8(out), U8(c.withoutClosingStop)) << U8(c.text);
    }
}

TEST(PunctuationTest, ASeparatorGoesWithItsElementOnly) {
    Text text = u"Загл.";
    AppendSeparated(text, u" - ", u"");
    EXPECT_EQ(U8(text), U8(u"Загл."));
    AppendSeparated(text, u" - ", u"100 с.");
    EXPECT_EQ(U8(text), U8(u"Загл. - 100 с."));
}

TEST(PunctuationTest, ASeriesStandsInOnePairOfParentheses) {
    // Text that already opens with a parenthesis is not wrapped again, and an empty one does not
    // become "()".
    EXPECT_EQ(U8(InParentheses(u"Труды института ; 5")), U8(u"(Труды института ; 5)"));
    EXPECT_EQ(U8(InParentheses(u"(Труды института ; 5)")), U8(u"(Труды института ; 5)"));
    EXPECT_EQ(U8(InParentheses(u"(Первая)(Вторая)")), U8(u"(Первая)(Вторая)"));
    EXPECT_EQ(U8(InParentheses(u"")), "");
}

TEST(PunctuationTest, OnlyTheAreaEndMarkMakesRoomForTheDate) {
    struct Case {
        const char16_t* text;
        const char16_t* stripped;
    };
    // Only a stop with a blank after it at the very end is removed, so "М." stays.
    const Case cases[] = {
        {u"Москва. ", u"Москва"}, {u"М.", u"М."}, {u"СПб. ; М.", u"СПб. ; М."}, {u"", u""},
        {u"Москва", u"Москва"},
    };
    for (const Case& c : cases) {
        Text out = u"old";
        StripAreaEndMark(c.text, out);
        EXPECT_EQ(U8(out), U8(c.stripped)) << U8(c.text);
    }
}

}  // namespace
}  // namespace vorlane
