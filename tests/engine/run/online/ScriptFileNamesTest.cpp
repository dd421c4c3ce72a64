/*
 * Checks that ScriptFileNames turns object names into .sql file names that hold no path separators
 * and do not repeat. One object serves all the cases in a test and remembers the names it gave, so
 * the order of the calls matters.
 */
#include "engine/run/online/ScriptFileNames.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

TEST(ScriptFileNamesTest, EveryNameBecomesItsOwnFileInsideTheFolder) {
  ScriptFileNames names;
  const struct {
    platform::Text stem;
    const char* file;
  } cases[] = {
      {U"proc_dbo.plain", "proc_dbo.plain.sql"},
      {U"proc_dbo.../../etc/passwd", "proc_dbo..._.._etc_passwd.sql"},
      {U"proc_dbo.a\\b:c*?\"<>|", "proc_dbo.a_b_c______.sql"},
      {U"proc_dbo.tab\tnew\nline\x7f", "proc_dbo.tab_new_line_.sql"},
      {U"..", "_...sql"},
      {U"", "_.sql"},
      {U"proc_dbo.Plain", "proc_dbo.Plain_2.sql"},
      {U"proc_dbo.plain", "proc_dbo.plain_3.sql"},
      {U"proc_dbo.plain_2", "proc_dbo.plain_2_2.sql"},
      {U"proc_dbo.\u00e9t\u00e9", "proc_dbo.\u00e9t\u00e9.sql"},
  };
  // Names are compared without regard to case: Plain gets _2 because plain is taken, and the
  // second plain gets _3 because Plain_2 now holds _2.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.stem));
    EXPECT_EQ(platform::ToUtf8(names.Name(c.stem)), c.file);
  }
}

TEST(ScriptFileNamesTest, LongNamesAreShortenedAndStayDistinct) {
  ScriptFileNames names;
  // The limit of 255 counts UTF-8 bytes: 300 two-byte letters after a nine-byte prefix make 609.
  const platform::Text stem = U"proc_dbo." + platform::Text(300, U'\u00e9');
  const std::string first = platform::ToUtf8(names.Name(stem));
  const std::string second = platform::ToUtf8(names.Name(stem + U"x"));
  EXPECT_LE(first.size(), 255u);
  EXPECT_LE(second.size(), 255u);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace fendrake
