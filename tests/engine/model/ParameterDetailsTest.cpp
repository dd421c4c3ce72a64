/*
 * Checks that a parameter list finds its entries by normalised name, takes descriptions from help
 * text and copies whole parameters. Entries are shared pointers, so a change made through the list
 * is seen in the one a test already holds. Add sets the key and the description but not Name,
 * which the caller has to fill in.
 */
#include "engine/model/ParameterDetails.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

// Brackets are removed from the key but kept in the description, and look-up ignores case. There
// is no owner handling here: dbo.id does not find id.
TEST(ParameterDetails, AddKeysTheNameAndLeavesNamingToTheCaller) {
  ParameterDetails params;
  auto p = params.Add(T("[id]"), T(" the [order]'s id "));
  EXPECT_EQ(p->CollectionKey, T("id"));
  EXPECT_EQ(p->Name, T(""));
  EXPECT_EQ(p->Description, T("the [order]'s id"));
  EXPECT_TRUE(params.Exists(T("ID")));
  EXPECT_FALSE(params.Exists(T("dbo.id")));
  EXPECT_TRUE(params.ContentsChanged());
}

TEST(ParameterDetails, HelpEntries) {
  struct Case {
    bool override;
    int count;
    const char* idDescription;
    bool extraAdded;
  } cases[] = {
      {false, 1, "the key", false},
      {true, 2, "the key", true},
  };
  for (const auto& c : cases) {
    ParameterDetails params;
    auto id = params.Add(T("id"), T("old"));
    id->Name = T("id");
    id->Required = true;

    Attributes help;
    // Help replaces the old description instead of adding to it, in both cases. The second entry
    // has no parameter to describe and is taken up only with override.
    help.Add(T("id"), T("the key"));
    help.Add(T("extra"), T("not in the definition"));
    params.AddHelp(help, c.override);

    EXPECT_EQ(params.Count(), c.count);
    EXPECT_EQ(id->Description, T(c.idDescription));
    // This has to stop the test when it fails, because the fields of the looked-up entry are read
    // next.
    ASSERT_EQ(params.Exists(T("extra")), c.extraAdded);
    if (c.extraAdded) {
      auto extra = params.Item(T("extra"));
      EXPECT_EQ(extra->Name, T("extra"));
      EXPECT_EQ(extra->Description, T("not in the definition"));
      EXPECT_EQ(extra->DataType, T(""));
      EXPECT_FALSE(extra->Required);
      EXPECT_FALSE(extra->Output);
    }
  }
}

TEST(ParameterDetails, AddParameterCopiesEveryField) {
  ParameterDetail p;
  p.CollectionKey = T("a");
  p.Name = T("a");
  p.Description = T("d");
  p.DataType = T("int");
  p.Default = T("5");
  p.Output = true;
  p.IsColumn = true;
  ParameterDetails params;
  // The list gets its own shared copy of p. The key a is found again as A, and Required, never set
  // on p, stays false.
  auto copy = params.AddParameter(std::make_shared<ParameterDetail>(p));
  EXPECT_EQ(params.Item(T("A")), copy);
  EXPECT_EQ(copy->DataType, T("int"));
  EXPECT_EQ(copy->Default, T("5"));
  EXPECT_TRUE(copy->Output);
  EXPECT_TRUE(copy->IsColumn);
  EXPECT_FALSE(copy->Required);
}

}  // namespace
}  // namespace fendrake
