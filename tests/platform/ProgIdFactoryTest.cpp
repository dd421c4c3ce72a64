#include "platform/ProgIdFactory.h"

#include <gtest/gtest.h>

#include "platform/HostHook.h"

namespace {
struct Parser {
  int id = 7;
};
struct Other {};
}  // namespace

TEST(ProgIdFactoryTest, CreatesByNameIgnoringCaseAndChecksTheType) {
  platform::ProgIdFactory factory;
  factory.Register<Parser>(U"VeltraneFendrake.Parser", [] { return std::make_shared<Parser>(); });
  auto parser = factory.Create<Parser>(U"veltranefendrake.parser");
  ASSERT_NE(parser, nullptr);
  EXPECT_EQ(parser->id, 7);
  EXPECT_NE(parser, factory.Create<Parser>(U"VeltraneFendrake.Parser"));  // a new object each time
  EXPECT_EQ(factory.Create<Other>(U"VeltraneFendrake.Parser"), nullptr);
  EXPECT_EQ(factory.Create<Parser>(U"Msxml2.DOMDocument.3.0"), nullptr);
  EXPECT_FALSE(factory.Knows(U"Msxml2.DOMDocument.3.0"));
}

TEST(HostHookTest, RunsTheHookWhenSetAndNothingOtherwise) {
  platform::LetHostRun();
  int calls = 0;
  platform::SetHostHook([&] { ++calls; });
  platform::LetHostRun();
  platform::LetHostRun();
  platform::SetHostHook(nullptr);
  platform::LetHostRun();
  EXPECT_EQ(calls, 2);
}
