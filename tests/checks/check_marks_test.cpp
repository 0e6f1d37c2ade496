/*
 * Checks that a faulty record is listed, and its counter raised, only when the flag passed first
 * is nonzero, reading both results back through the fixture's list and counters.
 */
#include "checks/check_marks.h"

#include <gtest/gtest.h>

#include <vector>

#include "checks/check_marks_fixture.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::FlagsCheckTest;

class CheckMarksTest : public FlagsCheckTest {};

TEST_F(CheckMarksTest, MarksAndCountsOnlyUnderTheirFlags) {
    const Text record = testing::RecordBuilder().Control("001", u"RU\\4").BuildText();
    MarkFaultyRecord(0, record, u"200", 4);
    CountFaultyRecord(0, CheckKind::Leader);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Leader], 0);

    MarkFaultyRecord(1, record, u"200", 4);
    CountFaultyRecord(1, CheckKind::Leader);
    CountFaultyRecord(1, CheckKind::Leader);
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(4, u"RU\\4")});
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Leader], 2);

    // A record marked again by another finding is listed once; the next one after it.
    MarkFaultyRecord(1, record, u"700", 4);
    // The same text under number 5 gets its own line, so a repeat is told by the record number and
    // not by the identifier.
    MarkFaultyRecord(1, record, u"", 5);
    EXPECT_EQ(Listed(), (std::vector<Text>{ListLine(4, u"RU\\4"), ListLine(5, u"RU\\4")}));
}

}  // namespace
}  // namespace vorlane
