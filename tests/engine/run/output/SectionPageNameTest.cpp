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

TEST(SectionPageNameTest, HrefEncodesBlanks) {
  EXPECT_EQ(PageHref(SectionPageName(T("X__Cost Centres"))), T("X__Cost%20Centres_at.html"));
  EXPECT_EQ(PageHref(T("my page.html")), T("my%20page.html"));
}

}  // namespace
}  // namespace fendrake
