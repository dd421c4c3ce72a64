#include "engine/support/ObjectNames.h"

#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "engine/support/Placeholders.h"

using namespace fendrake;
using platform::Text;

class ObjectNamesTest : public fendrake::testing::EngineLogCapture {};

TEST_F(ObjectNamesTest, GetTripletSplitsUpToThreeParts) {
  struct Case {
    Text name;
    Text first, owner, object;
  } cases[] = {
      {U"srv.db.dbo.t", U"db", U"dbo", U"t"},
      {U"db..t", U"db", U"", U"t"},
      {U"dbo.t", U"", U"dbo", U"t"},
      {U"t", U"", U"", U"t"},
      {U"a b", U"", U"", U"a b"},
      {U"[my db].[dbo].[my t]", U"[my db]", U"[dbo]", U"[my t]"},
      {U"'a.b'.c", U"", U"'a.b'", U"c"},
      {U"N'x'.y", U"", U"'x'", U"y"},
      {U"[a.b].c", U"", U"[a.b]", U"c"},
      {U" dbo . t ", U"", U"dbo", U"t"},
      {U"dbo.", U"", U"dbo", U""},
      {U"", U"", U"", U""},
      // A number's decimal point separates no parts.
      {U"x * 1.5", U"", U"", U"x * 1.5"},
      {U"y / 8.", U"", U"", U"y / 8."},
      {U"t.a * 2.5", U"", U"t", U"a * 2.5"},
      {U"t1.c", U"", U"t1", U"c"},
  };
  for (const auto& c : cases) {
    ClearLog();
    Text first = U"x", owner = U"x", object = U"x";
    GetTriplet(c.name, first, owner, object, U"o");
    EXPECT_EQ(first, c.first) << platform::ToUtf8(c.name);
    EXPECT_EQ(owner, c.owner) << platform::ToUtf8(c.name);
    EXPECT_EQ(object, c.object) << platform::ToUtf8(c.name);
    EXPECT_TRUE(LogLines().empty()) << platform::ToUtf8(c.name);
  }
}

TEST_F(ObjectNamesTest, GetTripletOfUnreadableNameTakesItWholeAndLogs) {
  ClearLog();
  Text first, owner, object;
  GetTriplet(U"[a] b", first, owner, object, U"o");
  EXPECT_EQ(object, U"[a] b");
  EXPECT_EQ(owner, U"");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0],
            U"Attempt to determine object ownership details for [[a] b] in object [o] failed.  No ownership will be "
            U"assumed, and parsing may not be precise.");
}

TEST_F(ObjectNamesTest, IsTempObjectGivesTheLocality) {
  EXPECT_EQ(IsTempObject(U"[##t]"), kLocalityGlobalTemporary);
  EXPECT_EQ(IsTempObject(U"dbo.#t"), kLocalityLocalTemporary);
  EXPECT_EQ(IsTempObject(U"\"#t\""), kLocalityLocalTemporary);
  EXPECT_EQ(IsTempObject(U"@t"), kLocalityTableVariable);
  EXPECT_EQ(IsTempObject(U"dbo.t"), kLocalityPermanent);
  EXPECT_EQ(IsTempObject(U""), kLocalityPermanent);
}

TEST_F(ObjectNamesTest, GetAliasTakesTheQualifier) {
  EXPECT_EQ(GetAlias(U"a.b", U"o"), U"a");
  EXPECT_EQ(GetAlias(U"s . a.b", U"o"), U"s . a");
  EXPECT_EQ(GetAlias(U"b", U"o"), U"");
  EXPECT_EQ(GetAlias(U".b", U"o"), U"");
}

TEST_F(ObjectNamesTest, GetCleanedObjectNameRemovesQuotingAndUnmasks) {
  struct Case {
    Text name;
    bool dropAt;
    bool dropSemicolon;
    Text expected;
    size_t removed;
  } cases[] = {
      {U"[dbo].[t],", false, false, U"dbo.t", 5},
      {U"\"a b\"", false, false, U"a b", 2},
      {U"'x' ", false, false, U"x", 3},
      {U"N'x'", false, false, U"x", 3},
      {U"@v", true, false, U"v", 1},
      {U"@v", false, false, U"@v", 0},
      {U"t ;", false, true, U"t", 2},
      {U"t;", false, false, U"t;", 0},
      {U"[a]]b]", false, false, U"ab", 4},
      {Text{U'[', U'a', kCode5, kCode184, U']'}, false, false, U"a's", 2},
      // A bracketed or quoted part after an owner written without them.
      {U"Sim.[Probe]", false, false, U"Sim.Probe", 2},
      {U"db.dbo.\"T x\";", false, true, U"db.dbo.T x", 3},
      {U"Asm.[Asm.Procs].[Filter]", false, false, U"Asm.Asm.Procs.Filter", 4},
      {U"@s.[t]", true, false, U"s.t", 3},
      {U"dbo.[open", false, false, U"dbo.[open", 0},
      // An expression is no name: its brackets stay.
      {U"ISNULL('AW' + [dbo].[f](x), '')", false, false, U"ISNULL('AW' + [dbo].[f](x), '')", 0},
      {U"t.[a] + 1", false, false, U"t.[a] + 1", 0},
  };
  for (const auto& c : cases) {
    Text name = c.name;
    size_t removed = 99;
    GetCleanedObjectName(name, removed, c.dropAt, c.dropSemicolon);
    EXPECT_EQ(name, c.expected) << platform::ToUtf8(c.name);
    EXPECT_EQ(removed, c.removed) << platform::ToUtf8(c.name);
  }
}

// A list written against the name is cut off; a parenthesis that brackets
// or quotes hold is the name's own.
TEST_F(ObjectNamesTest, DefinedObjectNameDropsTheListAfterTheName) {
  struct Case {
    Text identifier;
    bool dropSemicolon;
    Text expected;
  } cases[] = {
      {U"dbo.f(@a int)", true, U"dbo.f"},
      {U"dbo.[a(b)]", true, U"dbo.a(b)"},
      {U"[dbo].[a(b)](@x int)", true, U"dbo.a(b)"},
      {U"\"a(b)\"", true, U"a(b)"},
      {U"p;", true, U"p"},
      {U"p;", false, U"p;"},
      {U"dbo.[a(b", true, U"dbo.[a(b"},
      {U"", true, U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefinedObjectName(c.identifier, c.dropSemicolon), c.expected) << platform::ToUtf8(c.identifier);
  }
}

TEST_F(ObjectNamesTest, GetCleanedTypeNameCutsAndUnbrackets) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {U"varchar(10) not null", U"varchar(10)"},
      {U"[int] null", U"int"},
      {U"[dbo].[my type] x", U"dbo.my type"},
      {U"dbo.[t](5)", U"dbo.t(5)"},
      {U"int", U"int"},
  };
  for (const auto& c : cases) {
    Text text = c.text;
    GetCleanedTypeName(text);
    EXPECT_EQ(text, c.expected) << platform::ToUtf8(c.text);
  }
}
