#include <gtest/gtest.h>

#include "tests/engine/StageIncludes.h"

namespace {

TEST(StageIncludesTest, RunStagesIncludeOnlyEarlierStages) {
  const cartalune_test::StageRule run{
      "run",
      {"config", "source", "output", "linking", "fragments", "online", "pages", "help"},
      {"RunContext.h", "SupportContact.h", "CollectionSlot.h"}};
  EXPECT_EQ(cartalune_test::StageIncludeFaults(CARTALUNE_SOURCE_DIR, run), std::vector<std::string>{});
}

TEST(StageIncludesTest, LowerLayersIncludeNoLaterLayer) {
  for (const char* layer : {"support", "model"}) {
    EXPECT_EQ(cartalune_test::StageIncludeFaults(CARTALUNE_SOURCE_DIR, {layer, {}, {}}), std::vector<std::string>{})
        << layer;
  }
}

}  // namespace
