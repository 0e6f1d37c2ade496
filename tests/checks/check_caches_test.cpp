// What the checks keep from record to record, emptied by a reset.

#include "checks/check_caches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "checks/subfield_rules.h"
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

}  // namespace
}  // namespace vorlane
