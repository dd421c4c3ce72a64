/*
 * Checks relative Windows paths: equal folders, whatever their case, and folders on different
 * drives give empty text.
 */
#include "engine/support/modAPI.h"

#include <gtest/gtest.h>

TEST(modAPITest, GetRelativePathFollowsTheShellRule) {
  using fendrake::modAPI::GetRelativePath;
  EXPECT_EQ(GetRelativePath(U"D:\\A\\src", U"D:\\A\\out"), U"..\\out");
  EXPECT_EQ(GetRelativePath(U"C:\\projects", U"c:\\PROJECTS"), U"");
  EXPECT_EQ(GetRelativePath(U"D:\\proj", U"E:\\proj"), U"");
}
