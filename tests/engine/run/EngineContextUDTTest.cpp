/*
 * Checks that types added through the engine context answer the page key lookup, which has no
 * access to the context passed in, until a new generator is created.
 */
#include <gtest/gtest.h>

#include "engine/model/SharedUDTLookup.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/EngineContext.h"

namespace fendrake {
namespace {

using platform::T;

TEST(EngineContextUDTs, SharedTypesAnswerTheModelsLookUp) {
  EngineContext::ResetForTests();
  auto context = EngineContext::Acquire();
  context->OnGeneratorCreated();
  // The collection is made by the first call of UDTs().
  EXPECT_EQ(context->SharedUDTs, nullptr);
  UDTDetails& types = context->UDTs();
  EXPECT_EQ(&types, context->SharedUDTs.get());
  types.Add(T("Phone"), {})->Name = T("Phone");
  // An owner in front of the name does not prevent the match, while an unknown type gives an empty
  // key.
  EXPECT_EQ(SharedUDTPageKey(T("dbo.Phone")), T("7_1"));
  EXPECT_EQ(SharedUDTPageKey(T("Fax")), T(""));
  // A new generator starts without types.
  context->OnGeneratorCreated();
  EXPECT_EQ(SharedUDTPageKey(T("Phone")), T(""));
  EXPECT_EQ(context->UDTs().Count(), 0);
  EngineContext::ResetForTests();
}

}  // namespace
}  // namespace fendrake
