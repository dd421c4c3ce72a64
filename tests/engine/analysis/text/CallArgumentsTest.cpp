/*
 * Reads the argument list of a SQL call from the text that follows the called name, and takes the
 * values out of its literals. CallArguments::Read stops at a semicolon, at a missing comma or at
 * the count given as its last parameter. Find and Value then look an argument up by position or by
 * name, and LiteralValue turns its SQL form into plain text.
 */
#include <gtest/gtest.h>

#include "engine/analysis/text/CallArguments.h"
#include "engine/support/Masking.h"

namespace fendrake {
namespace {

using platform::T;

TEST(CallArgumentsTest, PositionalArgumentsEndWhereNoCommaFollows) {
  const CallArguments args = CallArguments::Read(U"'dbo.t', 't2' select * from x", U"test", 3);
  ASSERT_EQ(args.Count(), 2u);
  EXPECT_EQ(args[0].Value, T("'dbo.t'"));
  EXPECT_TRUE(args[0].FollowedByComma);
  EXPECT_EQ(args[1].Value, T("'t2'"));
  EXPECT_FALSE(args[1].FollowedByComma);
  // Only positions 0 and 1 are filled, and no argument bears the name, so both ways of looking it
  // up fail.
  EXPECT_EQ(args.Find(2, U"objtype"), nullptr);
}

TEST(CallArgumentsTest, NamedArgumentsAreFoundByNameInAnyOrder) {
  const CallArguments args =
      CallArguments::Read(U"@newname = 'd', @objname='t.c' , @OBJTYPE = 'COLUMN' print 1", U"test", 3);
  ASSERT_EQ(args.Count(), 3u);
  // The name wins over the position: @objname stands second but is found when position 0 is asked
  // for. The @ may be given or left out.
  EXPECT_EQ(args.Value(0, U"objname"), T("'t.c'"));
  EXPECT_EQ(args.Value(1, U"@newname"), T("'d'"));
  EXPECT_EQ(args.Value(2, U"objtype"), T("'COLUMN'"));
  // The name is kept without its @ and in small letters, although the call writes @OBJTYPE.
  EXPECT_EQ(args[2].Name, T("objtype"));
  // A position after a named argument is no position.
  EXPECT_EQ(args.Find(0, U"other"), nullptr);
}

TEST(CallArgumentsTest, PositionalThenNamed) {
  const CallArguments args = CallArguments::Read(U"50001, 16, @msgtext = N'x', @lang = 'us_english'", U"test", 6);
  ASSERT_EQ(args.Count(), 4u);
  // Positional arguments have no name to compare, so the position alone finds them.
  EXPECT_EQ(args.Value(0, U"msgnum"), T("50001"));
  EXPECT_EQ(args.Value(1, U"severity"), T("16"));
  EXPECT_EQ(args.Value(2, U"msgtext"), T("N'x'"));
  EXPECT_EQ(args.Value(3, U"lang"), T("'us_english'"));
}

TEST(CallArgumentsTest, SemicolonAndMissingCommaEndTheCall) {
  const CallArguments semicolon = CallArguments::Read(U"'a', 'b'; exec p 'c'", U"test", 5);
  ASSERT_EQ(semicolon.Count(), 2u);
  EXPECT_EQ(semicolon[1].Value, T("'b'"));
  const CallArguments bare = CallArguments::Read(U"1, 2;", U"test", 5);
  ASSERT_EQ(bare.Count(), 2u);
  EXPECT_EQ(bare[1].Value, T("2"));
  // No comma follows 50001, so reading stops there; the 16 and the 'x' behind the later comma are
  // not taken as arguments.
  const CallArguments unsynced = CallArguments::Read(U"50001 16, 'x'", U"test", 5);
  ASSERT_EQ(unsynced.Count(), 1u);
  EXPECT_FALSE(unsynced[0].FollowedByComma);
}

TEST(CallArgumentsTest, HostileTextEnds) {
  EXPECT_EQ(CallArguments::Read(U"", U"test", 5).Count(), 0u);
  // Empty arguments must not get past the limit either: six commas give at most five.
  EXPECT_LE(CallArguments::Read(U",,,,,,", U"test", 5).Count(), 5u);
  // The open literal runs to the end of the text, so the commas in it separate nothing and one
  // argument results.
  EXPECT_EQ(CallArguments::Read(U"'never closed, 1, 2", U"test", 5).Count(), 1u);
  Text many;
  for (int i = 0; i < 50000; ++i) many += U"1, ";
  EXPECT_EQ(CallArguments::Read(many, U"test", 7).Count(), 7u);
  EXPECT_LE(CallArguments::Read(U"@a = @b = @c = ", U"test", 5).Count(), 5u);
}

TEST(CallArgumentsTest, LiteralValues) {
  struct Case {
    Text value;
    Text expected;
  } cases[] = {
      {U"N'Customer %s not found'", U"Customer %s not found"},
      {U"n'x'", U"x"},
      {U"'Customer''s'", U"Customer's"},
      {U"\"say \"\"hi\"\"\"", U"say \"hi\""},
      {U"' padded '", U"padded"},
      {U"''", U""},
      {U"'x';", U"x"},
      {U"50001", U"50001"},
      {U"@text", U"@text"},
      {U"'a' + @b", U"'a' + @b"},
      {U"'never closed", U"'never closed"},
      {U"N", U"N"},
  };
  // Prefix, outer quotes and a closing semicolon go, and doubled quotes become one, but only when
  // the whole value is one closed literal. Expressions, numbers, variables and open literals come
  // back unchanged.
  for (const Case& c : cases) EXPECT_EQ(LiteralValue(c.value), c.expected) << platform::ToUtf8(c.value);
  EXPECT_TRUE(IsSingleLiteral(U"N'x''y'"));
  EXPECT_FALSE(IsSingleLiteral(U"'x' || 'y'"));
}

TEST(CallArgumentsTest, MaskedCharactersOfALiteralAreRestored) {
  // The masks are put on before the quotes are added, so the outer quotes still delimit the
  // literal while its inner dashes and quotes are hidden.
  const Text masked = T("'") + MaskDashesAndQuotes(U"Overdue -- \"shipped\"") + T("'");
  EXPECT_EQ(LiteralValue(masked), T("Overdue -- \"shipped\""));
}

}  // namespace
}  // namespace fendrake
