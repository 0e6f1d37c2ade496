#include "cardtext/punctuation.h"

#include <gtest/gtest.h>

#include "sys/utf8.h"

namespace vorlane {
namespace {

std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}

TEST(PunctuationTest, AStopIsNeverDoubled) {
    struct Case {
        const char16_t* text;
        const char16_t* closed;
    };
    const Case cases[] = {
        {u"Прил", u"Прил."},       {u"Прил.", u"Прил."},           {u"Что?", u"Что?"},
        {u"Ура!", u"Ура!"},        {u"1:100 000.", u"1:100 000."}, {u"", u""},
        {u"С. 5-10", u"С. 5-10."},
    };
    for (const Case& c : cases) {
        Text text = c.text;
        AppendStopOnce(text);
        EXPECT_EQ(U8(text), U8(c.closed)) << U8(c.text);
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
