// The tests run with the tables the program fills at start-up, as every run has them.
#include <gtest/gtest.h>

#include "record/code_tables.h"

namespace vorlane {
namespace {

class StartUpEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ASSERT_TRUE(FillCodeTables()); }
};

const ::testing::Environment* const kStartUp =
    ::testing::AddGlobalTestEnvironment(new StartUpEnvironment);

}  // namespace
}  // namespace vorlane
