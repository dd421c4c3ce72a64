#include "platform/RelativePath.h"

#include <gtest/gtest.h>

using platform::RelativePath;
using platform::Text;

TEST(RelativePathTest, ShellRuleCases) {
  struct Case {
    Text from, to, expected;
  } cases[] = {
      {U"C:\\a\\b", U"C:\\a\\b\\c.txt", U".\\c.txt"},
      {U"C:\\a\\b\\", U"c:\\A\\B\\sub\\c.txt", U".\\sub\\c.txt"},
      {U"C:\\a\\b", U"C:\\a\\d\\e.txt", U"..\\d\\e.txt"},
      {U"C:\\a\\b\\c", U"C:\\x", U"..\\..\\..\\x"},
      {U"C:\\", U"C:\\x.txt", U".\\x.txt"},
      {U"E:\\B\\src", U"E:\\B\\out", U"..\\out"},
      {U"C:\\a\\b", U"C:\\A\\B", U""},  // equal ignoring case
      {U"C:\\a", U"D:\\a\\f.txt", U""},  // different drives
      {U"\\\\srv\\share\\a", U"\\\\SRV\\Share\\b\\f.sql", U"..\\b\\f.sql"},
      {U"\\\\srv\\one\\a", U"\\\\srv\\two\\a\\f.sql", U""},
      {U"C:\\a", U"\\\\srv\\share\\a", U""},
      {U"a\\b", U"a\\c", U""},  // no root
      {U"/home/u/proj", U"/home/u/proj/src/x.sql", U"./src/x.sql"},
      {U"/home/u/proj", U"/home/u/out", U"../out"},
      {U"/home/u/Proj", U"/home/u/proj/x.sql", U"../proj/x.sql"},  // POSIX names are exact
      {U"/home/u", U"C:\\u", U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativePath(c.from, c.to), c.expected)
        << platform::ToUtf8(c.from) << " -> " << platform::ToUtf8(c.to);
  }
}
