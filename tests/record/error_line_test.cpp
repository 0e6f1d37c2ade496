#include "record/error_line.h"

#include <gtest/gtest.h>

#include "cardtext/card_text.h"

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

}  // namespace
}  // namespace vorlane
