#include <gtest/gtest.h>

#include "engine/run/RunContext.h"
#include "tests/engine/run/GeneratorFixture.h"

namespace {

using fendrake::ObjectCollections;

class RunModelTest : public GeneratorTest {};

// Every collection exists before the first file, so the case switch reaches
// each of them and no reader meets a missing list.
TEST_F(RunModelTest, EveryCollectionFollowsTheCaseSwitch) {
  auto generator = NewGenerator();
  generator->SetCaseSensitive(true);
  fendrake::RunModel& model = generator->Context().Model;
  for (const ObjectCollections* set : {&model.Current, &model.Reference}) {
    EXPECT_TRUE(set->DocumentedProcedures->CaseSensitive());
    EXPECT_TRUE(set->DocumentedGenerics->CaseSensitive());
    EXPECT_TRUE(set->DocumentedViews->CaseSensitive());
    EXPECT_TRUE(set->DocumentedTriggers->CaseSensitive());
    EXPECT_TRUE(set->DocumentedFunctions->CaseSensitive());
    EXPECT_TRUE(set->DocumentedTables->CaseSensitive());
    EXPECT_TRUE(set->DocumentedIndices->CaseSensitive());
    EXPECT_TRUE(set->DocumentedSynonyms->CaseSensitive());
    EXPECT_TRUE(set->Roles->CaseSensitive());
    EXPECT_TRUE(set->ReportDetails->CaseSensitive());
  }
  EXPECT_TRUE(model.SystemMessages->CaseSensitive());
  EXPECT_TRUE(model.ReferenceMessages->CaseSensitive());
}

}  // namespace
