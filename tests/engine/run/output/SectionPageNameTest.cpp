#include "engine/run/output/SectionPageName.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

TEST(SectionPageNameTest, NamesKeepTheKeyExactlyAndStayInTheOutputFolder) {
  struct Case {
    const char* key;
    const char* page;
  } cases[] = {
      {"Stored procedures", "Stored procedures_at.html"},
      {"X__Cost Centres", "X__Cost Centres_at.html"},
      {"Tables__HR", "Tables__HR_at.html"},  // case kept: links use the same name
      {"../../etc/passwd", ".._.._etc_passwd_at.html"},
      {"..\\evil", ".._evil_at.html"},
      {"", "_at.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(SectionPageName(T(c.key)), T(c.page)) << c.key;
}

// A file name holds at most 255 bytes: a key of more than 160 keeps its
// start and a digest of the whole key, so two long keys alike at the start
// still get pages of their own, and the same key always the same page.
TEST(SectionPageNameTest, LongKeysGiveShortNamesOfTheirOwn) {
  const std::string start(200, 'G');
  const platform::Text one = SectionPageName(T(start + "one"));
  const platform::Text two = SectionPageName(T(start + "two"));
  EXPECT_NE(one, two);
  EXPECT_EQ(one, SectionPageName(T(start + "one")));
  EXPECT_EQ(platform::ToUtf8(one).rfind(std::string(143, 'G') + "~", 0), 0u) << platform::ToUtf8(one);
  EXPECT_EQ(platform::ToUtf8(one).size(), 160u + 8u);
  // Counted in bytes: a key of two-byte letters is cut at half the letters.
  const platform::Text accented = SectionPageName(platform::Text(150, U'\u00e9'));
  EXPECT_EQ(platform::ToUtf8(accented).size(), 142u + 17u + 8u);
  for (const char* fits : {"", "Stored procedures"}) EXPECT_EQ(SectionPageName(T(fits)), T(fits) + T("_at.html"));
  const std::string exact(160, 'x');
  EXPECT_EQ(SectionPageName(T(exact)), T(exact + "_at.html"));
}

TEST(SectionPageNameTest, HrefEncodesBlanks) {
  EXPECT_EQ(PageHref(SectionPageName(T("X__Cost Centres"))), T("X__Cost%20Centres_at.html"));
  EXPECT_EQ(PageHref(T("my page.html")), T("my%20page.html"));
}

}  // namespace
}  // namespace fendrake
