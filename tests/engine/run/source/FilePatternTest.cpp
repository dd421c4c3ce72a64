#include "engine/run/source/FilePattern.h"

#include <gtest/gtest.h>

namespace {

using platform::T;

// Folder-line patterns: letter case never matters, every character but "*"
// and "?" stands for itself.
TEST(FilePatternTest, PatternsOfExternalFileLists) {
  struct Case {
    const char* pattern;
    const char* name;
    bool selects;
  } cases[] = {
      {"*.*", "readme", true},         {"", "a.sql", true},
      {"*.sql", "a.sql", true},        {"*.sql", "A.SQL", true},
      {"*.SQL", "a.sql", true},        {"*.sql", "a.sql.bak", false},
      {"*.sql", "sql", false},         {"*.sq?", "a.sqx", true},
      {"*.s*", "a.sql", true},         {"rep*.sq", "report.sql", true},
      {"rep*.sq", "Report2.SQL", true}, {"rep*.sq", "prep.sql", false},
      {"rep*.sq", "report.txt", false}, {"name.*", "name.sql", true},
      {"name.*", "NAME.txt", true},    {"name.*", "name2.sql", false},
      {"name.*", "name", true},        {"na?e.*", "nate.sql", true},
      {"proc_??.sql", "proc_01.sql", true}, {"proc_??.sql", "proc_1.sql", false},
      {"?ame.sql", "name.sql", true},  {"c++(?).sql", "c++(1).sql", true},
      {"c++(?).sql", "cc(1).sql", false}, {"a+*.sql", "a+b.sql", true},
      {"a+*.sql", "aab.sql", false},   {"[ab]*", "a.sql", false},
      {"[ab]*", "[ab]x.sql", true},    {"*", "anything.at.all", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fendrake::PatternSelects(T(c.pattern), T(c.name)), c.selects) << c.pattern << " " << c.name;
  }
}

TEST(FilePatternTest, WildcardLinesHoldAStarOrAQuestionMark) {
  EXPECT_TRUE(fendrake::IsWildcardLine(U"lib/*.sql"));
  EXPECT_TRUE(fendrake::IsWildcardLine(U"lib/a?.sql"));
  EXPECT_FALSE(fendrake::IsWildcardLine(U"lib/a.sql"));
}

}  // namespace
