/*
 * Checks a caption list that trims keys and values, finds keys whatever their ASCII case and keeps
 * entries in the order they were added.
 */
#include "formatter/CaptionList.h"

#include <gtest/gtest.h>

#include "FormatterTestSupport.h"

namespace vossary {
namespace {

using platform::T;
using testing::U8;

TEST(CaptionList, LooksUpKeysWithoutRegardToCaseAndTrimsBlanks) {
  CaptionList list;
  list.Add(T("  Data Source Activity "), T("  Datenquellen  "));
  EXPECT_EQ(U8(list.Value(T("data source activity"))), "Datenquellen");
  EXPECT_EQ(U8(list.Value(T("DATA SOURCE ACTIVITY"))), "Datenquellen");
  EXPECT_TRUE(list.Exists(T("Data Source Activity")));
  EXPECT_EQ(U8(list.Entries().front().Key), "Data Source Activity");
}

TEST(CaptionList, MissingKeyGivesEmptyText) {
  CaptionList list;
  // A missing key reads as empty text, so Exists is the way to detect it.
  EXPECT_EQ(list.Value(T("Yes")), platform::Text());
  EXPECT_FALSE(list.Exists(T("Yes")));
}

TEST(CaptionList, RepeatedKeyReplacesValueAndKeepsOrder) {
  CaptionList list;
  list.Add(T("Yes"), T("Ja"));
  list.Add(T("No"), T("Nein"));
  // YES matches Yes, so Oui replaces Ja in the first entry and the count stays 2.
  list.Add(T("YES"), T("Oui"));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(U8(list.Entries()[0].Value), "Oui");
  EXPECT_EQ(U8(list.Entries()[1].Key), "No");
}

TEST(CaptionList, FoldsOnlyAsciiLetters) {
  CaptionList list;
  list.Add(T("\xC3\x84nderung"), T("x"));  // "Änderung"
  EXPECT_TRUE(list.Exists(T("\xC3\x84NDERUNG")));
  // The bytes C3 84 and C3 A4 differ and are not folded together.
  EXPECT_FALSE(list.Exists(T("\xC3\xA4nderung")));
}

}  // namespace
}  // namespace vossary
