#include "checks/check_marks.h"

#include <gtest/gtest.h>

#include "checks/check_marks_fixture.h"

namespace vorlane {
namespace {

using testing::FlagsCheckTest;

class CheckMarksTest : public FlagsCheckTest {};

TEST_F(CheckMarksTest, MarksAndCountsOnlyUnderTheirFlags) {
    MarkFaultyRecord(0, u"rec", u"200", 4);
    CountFaultyRecord(0, CheckKind::Leader);
    EXPECT_TRUE(marked_.empty());
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Leader], 0);

    MarkFaultyRecord(1, u"rec", u"200", 4);
    CountFaultyRecord(1, CheckKind::Leader);
    CountFaultyRecord(1, CheckKind::Leader);
    ASSERT_EQ(marked_.size(), 1u);
    EXPECT_EQ(marked_[0].record, u"rec");
    EXPECT_EQ(marked_[0].tag, u"200");
    EXPECT_EQ(marked_[0].recordNumber, 4);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Leader], 2);

    // Without a list of faulty records marking does nothing.
    g_logErrorRecord = nullptr;
    MarkFaultyRecord(1, u"rec", u"200", 4);
    EXPECT_EQ(marked_.size(), 1u);
}

}  // namespace
}  // namespace vorlane
