/*
 * Holds the analysis sources to the include order of their stages, and tries the rule itself on
 * made-up includes.
 */
#include <gtest/gtest.h>

#include "tests/engine/StageIncludes.h"

namespace {

using cartalune_test::StageIncludeFaults;
using cartalune_test::StageRule;

// The order is the rule: a stage's number is its place in this list, so descriptions is 1 and may
// include text but not statements.
const StageRule kAnalysisStages{
    "analysis", {"text", "descriptions", "statements", "objects", "batch"}, {"ParseContext.h"}};

TEST(StageIncludesTest, AnalysisStagesIncludeOnlyEarlierStages) {
  // Comparing with an empty list makes a failure print each offending include.
  EXPECT_EQ(StageIncludeFaults(CARTALUNE_SOURCE_DIR, kAnalysisStages), std::vector<std::string>{});
}

TEST(StageIncludesTest, TheRuleNamesEachKindOfFault) {
  using cartalune_test::IncludeFault;
  struct Case {
    ptrdiff_t stage;
    const char* include;
    const char* fault;
  };
  // Stage -1 stands for a top-level file of the layer, which may include any of its stages but
  // still nothing of a later layer.
  const Case cases[] = {
      {1, "engine/analysis/text/TextRoutines.h", ""},
      {1, "engine/analysis/descriptions/FormatExamples.h", ""},
      {1, "engine/analysis/objects/ObjectParsers.h", "a later stage"},
      {1, "engine/analysis/ParseContext.h", ""},
      {1, "engine/analysis/Unknown.h", "a top-level file that is not the layer's context"},
      {1, "engine/analysis/misc/X.h", "an unknown stage"},
      {1, "engine/run/RunContext.h", "a later layer"},
      {-1, "engine/run/RunContext.h", "a later layer"},
      {-1, "engine/analysis/batch/BatchClassifier.h", ""},
      {0, "engine/model/CodeObject.h", ""},
      {0, "platform/Text.h", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IncludeFault(kAnalysisStages, c.stage, c.include), c.fault) << c.include << " from stage " << c.stage;
  }
}

}  // namespace
