// What the start-up gives the state of the run that the settings do not hold.
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include "cardtext/tracing.h"
#include "checks/check_report.h"
#include "record/shown_record.h"
#include "settings/settings.h"

namespace vorlane {
namespace {

TEST(StartUpTest, TheRunStartsWithNoRecordNoStatisticsAndNoTracingMode) {
    g_errorRecordsByTag[200] = 4;
    g_errorRecordsByCheckKind[CheckKind::Leader] = 3;
    g_manyAuthorsMode = 1;
    g_currentRecord = u"record";
    ResetRunState();

    EXPECT_EQ(g_errorRecordsByTag[200], 0);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::Leader], 0);
    EXPECT_EQ(g_manyAuthorsMode, 0);
    EXPECT_EQ(g_currentRecord, u"");
}

}  // namespace
}  // namespace vorlane
