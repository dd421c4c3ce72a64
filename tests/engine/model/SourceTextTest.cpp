#include "engine/model/SourceText.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

// The source reads back as given, however it was set, appended or taken.
TEST(SourceText, ReadsBackAsGivenAndTakenLeavesItEmpty) {
  SourceText source;
  EXPECT_TRUE(source.empty());
  source = T("create proc p as select 1");
  source += U"\r\n";
  source += Text(U"-- caf\u00E9 \u20AC");
  const Text whole = T("create proc p as select 1\r\n") + Text(U"-- caf\u00E9 \u20AC");
  EXPECT_EQ(source, whole);
  EXPECT_EQ(source.size(), whole.size());
  EXPECT_TRUE(source.EndsWith(U"\u20AC"));
  const Text read = source;
  EXPECT_EQ(read, whole);

  const SourceText copy = source;
  EXPECT_EQ(source.Take(), whole);
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(copy.text(), whole);
  EXPECT_FALSE(copy == T("create proc p"));
}

}  // namespace
}  // namespace fendrake
