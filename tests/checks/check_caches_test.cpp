// What the checks keep from record to record, emptied by a reset.

#include "checks/check_caches.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "checks/check_report.h"
#include "checks/check_state.h"
#include "checks/subfield_rules.h"
#include "record/error_line.h"
#include "record/text_lines.h"
#include "settings/settings.h"

namespace vorlane {
namespace {

class CheckCachesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const size_t k = static_cast<size_t>(ProfileEntryOfTag(200));
        ind1_[k] = u"01";
        allowed_[k] = u"abef";
        mandatory_[k] = u"a";
    }

    const SubfieldRules& RulesOf200() {
        return ProfileRulesOfTag(caches_->profile, ind1_, ind2_, allowed_, mandatory_,
                                 nonRepeatable_, 200);
    }

    ProfileColumn ind1_{};
    ProfileColumn ind2_{};
    ProfileColumn allowed_{};
    ProfileColumn mandatory_{};
    ProfileColumn nonRepeatable_{};
    std::unique_ptr<CheckCaches> caches_ = std::make_unique<CheckCaches>();
};

// An entry compiled once serves until the caches are reset; then it is compiled anew, and
// the buffers have given their memory back.
TEST_F(CheckCachesTest, AResetCompilesTheProfileAnewAndEmptiesTheBuffers) {
    const std::uint64_t compiling = RulesOf200().compiling;
    ASSERT_NE(compiling, 0u);
    EXPECT_EQ(RulesOf200().compiling, compiling);
    caches_->fieldVisits.push_back({200, 1});
    caches_->embeddedFields.push_back(u"2001 $aT");
    caches_->embeddedBlock.ruleLines = u"1. line";

    caches_->Reset();
    const SubfieldRules& again = RulesOf200();
    EXPECT_NE(again.compiling, 0u);
    EXPECT_NE(again.compiling, compiling);
    EXPECT_EQ(again.allowedSubfields, u"abef");
    EXPECT_TRUE(again.mandatory.Has(u'a'));
    EXPECT_EQ(caches_->fieldVisits.capacity(), 0u);
    EXPECT_EQ(caches_->embeddedFields.capacity(), 0u);
    EXPECT_EQ(caches_->embeddedBlock.ruleLines, u"");
}

// A reset inside a scope leaves the scope in force: the entries are compared again at
// their next use and then answered from the scope, as before the reset.
TEST_F(CheckCachesTest, AResetInsideAScopeLeavesTheScopeInForce) {
    const ProfileRulesScope scope(caches_->profile, ind1_, ind2_, allowed_, mandatory_,
                                  nonRepeatable_);
    const std::uint64_t compiling = RulesOf200().compiling;
    EXPECT_NE(ScopedRulesOfRecord(caches_->profile).Of(200), nullptr);

    caches_->Reset();
    EXPECT_TRUE(ProfileRulesScopeCovers(caches_->profile, ind1_, ind2_, allowed_, mandatory_,
                                        nonRepeatable_));
    EXPECT_EQ(ScopedRulesOfRecord(caches_->profile).Of(200), nullptr);
    const SubfieldRules& again = RulesOf200();
    EXPECT_NE(again.compiling, compiling);
    EXPECT_EQ(ScopedRulesOfRecord(caches_->profile).Of(200), &again);
}

// A buffer borrowed while the kept one is out (a check run inside the one that holds it)
// starts empty; each goes back in turn, and the outer one's memory stays kept.
TEST_F(CheckCachesTest, ABufferBorrowedTwiceStartsEmptyTheSecondTime) {
    caches_->recordReport = u"kept report";
    {
        BorrowedBuffer<Text> outer(caches_->recordReport);
        EXPECT_EQ(*outer, u"kept report");
        EXPECT_EQ(caches_->recordReport, u"");
        outer->assign(100, u'x');
        {
            BorrowedBuffer<Text> inner(caches_->recordReport);
            EXPECT_EQ(*inner, u"");
            *inner = u"inner";
        }
        EXPECT_EQ(caches_->recordReport, u"inner");
    }
    EXPECT_EQ(caches_->recordReport, Text(100, u'x'));
}

// The report builders write in the run's kept texts and hand them round: whatever the
// depth they nest to (beyond the texts kept), a report and the lines a check hands over
// are what the lines composed alone make, and a finished report stays as it was while
// later builders write.
TEST(ReportTextsTest, NestedBuildersReportAsTheLinesComposedAloneDo) {
    g_checkState.caches.reportTexts.Reset();
    const Text longText(200, u'w');
    // The lines of a builder at one depth, as AppendErrorLine composes them alone.
    const auto plain = [&](int depth, int first) {
        Text lines;
        AppendErrorLine(lines, first + 1, u"Depth ", Text(static_cast<size_t>(depth), u'd'));
        AppendErrorLine(lines, first + 2, longText);
        return lines;
    };
    // One builder at each depth: its own two lines, then the report of the one inside
    // it, joined (handed over in a lent text or in a text of the caller's).
    const auto build = [&](auto&& self, int depth, int errNo, Text& out) -> int {
        CheckReportBuilder report(errNo);
        report.Add(u"Depth ", Text(static_cast<size_t>(depth), u'd'));
        report.Add(longText);
        if (depth < 7) {
            int last = 0;
            if (depth % 2 == 0) {
                LentReportText inner;
                last = self(self, depth + 1, report.Number(), *inner);
                report.Join(*inner, last);
            } else {
                Text inner;
                last = self(self, depth + 1, report.Number(), inner);
                report.Join(inner, last);
            }
        }
        int last = 0;
        report.Finish(last, out);
        return last;
    };
    Text expected;
    for (int depth = 1, n = 0; depth <= 7; ++depth, n += 2) {
        if (!expected.empty()) {
            expected += g_lineEndCr;
            expected += g_lineEndLf;
        }
        expected += plain(depth, n);
    }
    std::vector<Text> reports(3, Text(300, u'o'));
    for (Text& report : reports) {
        EXPECT_EQ(build(build, 1, 0, report), 14);
        EXPECT_EQ(report, expected);
    }
    for (const Text& report : reports) {
        EXPECT_EQ(report, expected);
    }
    // Builders that find nothing leave their caller's text empty.
    for (Text& report : reports) {
        CheckReportBuilder nothing(5);
        int last = 0;
        nothing.Finish(last, report);
        EXPECT_EQ(last, 5);
        EXPECT_EQ(report, u"");
    }
    g_checkState.caches.reportTexts.Reset();
}

// A kept finding line appends what AppendErrorLine appends, whatever was kept before it:
// over numbers, card widths and line ends changed between the calls, texts rewritten in
// place, and reports empty or holding lines, through more lines than the kept ones; and
// for texts that never change, found by where they lie, among those rewritten.
TEST(KeptErrorLinesTest, AppendAsAppendErrorLineDoes) {
    const CardLines saved = g_cardLines;
    KeptErrorLines kept;
    const TextView order1 = u"Неправильное расположение подполей с цифровыми идентификаторами. ";
    const TextView order2 = u"Должно быть: $3, $6, $7 - начало поля, $2, $4, $5 - конец поля";
    Text rewritten = u"Две позиции до первого разделителя подполя должны быть отведены";
    struct Case {
        int n;
        int width;
        TextView cr;
        TextView lf;
        bool rewrite;  // the second text rewritten in place before the call
        TextView report;
    };
    const Case cases[] = {
        {1, 66, u"\r", u"\n", false, u""},    {1, 66, u"\r", u"\n", false, u"1. a"},
        {2, 66, u"\r", u"\n", false, u""},    {1, 40, u"\r", u"\n", false, u""},
        {1, 40, u"\n", u"\n", false, u"x"},   {1, 40, u"\n", u"", false, u"x"},
        {1, 40, u"", u"", false, u"x"},       {1, 66, u"\r", u"\n", true, u""},
        {1, 66, u"\r", u"\n", true, u"1. a"}, {10, 20, u"\r", u"\n", false, u"y"},
        {123, 66, u"\r", u"\n", false, u""},  {3, 66, u"\r", u"\n", false, u""},
        {4, 66, u"\r", u"\n", false, u""},    {5, 66, u"\r", u"\n", false, u""},
        {6, 66, u"\r", u"\n", false, u""},    {7, 66, u"\r", u"\n", false, u""},
        {8, 66, u"\r", u"\n", false, u""},    {9, 66, u"\r", u"\n", false, u""},
        {1, 66, u"\r", u"\n", false, u"z"},   {1, 66, u"\r", u"\n", true, u""},
        {1, 3, u"\r", u"\n", false, u""},
    };
    for (const Case& c : cases) {
        g_cardWidth = c.width;
        g_lineEndCr = c.cr;
        g_lineEndLf = c.lf;
        if (c.rewrite) {
            // In the middle, where only a compare of the whole text can see it.
            char16_t& middle = rewritten[rewritten.size() / 2];
            middle = middle == u'ы' ? u'и' : u'ы';
        }
        const TextView tail =
            u"' в поз.8 подполя '$a' недопустимо. Допустимы следующие значения: "
            u"'abcdeuvz|'";
        std::vector<std::array<TextView, 3>> messages = {
            {order1, order2, {}},
            {rewritten, {}, {}},
            {order1, rewritten, {}},
        };
        // A coded position's line for many codes: some share a pair of slots.
        const TextView codes = u"abcdefghijklmnopqrstuvwxyz0123456789| ";
        for (size_t k = 0; k < codes.size(); ++k) {
            messages.push_back({u"Значение кода '", codes.substr(k, 1), tail});
            messages.push_back({u"Значение кода '", codes.substr(k, 2), tail});
        }
        for (const auto& [s1, s2, s3] : messages) {
            Text expected(c.report);
            AppendErrorLine(expected, c.n, s1, s2, s3);
            Text got(c.report);
            kept.Append(got, c.n, s1, s2, s3);
            EXPECT_EQ(got, expected) << c.n << " " << c.width;
        }
        // Texts that never change, whose kept lines are found by where the texts lie: a
        // line kept from the text rewritten in place, of the same sizes and ends as the
        // twin, is never the twin's, nor the other way round.
        const TextView twin = u"Две позиции до первого разделителя подполя должны быть отведены";
        const std::array<TextView, 2> fixed[] = {
            {order1, order2}, {twin, {}}, {order1, twin}, {u"Значение кода '", codes.substr(0, 1)}};
        for (const auto& [s1, s2] : fixed) {
            Text expected(c.report);
            AppendErrorLine(expected, c.n, s1, s2);
            Text got(c.report);
            kept.AppendFixed(got, c.n, s1, s2);
            EXPECT_EQ(got, expected) << c.n << " " << c.width;
            Text again(c.report);
            kept.Append(again, c.n, rewritten);
            Text rewrittenExpected(c.report);
            AppendErrorLine(rewrittenExpected, c.n, rewritten);
            EXPECT_EQ(again, rewrittenExpected) << c.n << " " << c.width;
        }
    }
    g_cardLines = saved;
}

}  // namespace
}  // namespace vorlane
