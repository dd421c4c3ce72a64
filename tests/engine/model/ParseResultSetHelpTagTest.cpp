/*
 * Checks how help tags for result sets are read from comment text and applied to a ResultSets
 * list. The ##RS tags describe a column and the ##RSD tags the set itself; a number after the tag
 * picks the set, and without one it is set 1. New text follows any description already there, and
 * the override flag lets column tags add what is missing.
 */
#include "engine/model/ParseResultSetHelpTag.h"

#include <gtest/gtest.h>

#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

using platform::T;

// Set 1 starts with blank descriptions and set 2 with filled ones, so the tests can tell a first
// text from one that is appended.
struct Sets {
  ResultSets sets;
  Sets() {
    sets.Add(T("1"), T(""))->Columns()->Add(T("col"), T(""));
    sets.Add(T("2"), T("second"))->Columns()->Add(T("col"), T("old"));
  }
  Text Column(const char* set, const char* column) { return sets.Item(T(set))->Columns()->Item(T(column))->Value; }
};

TEST(ParseResultSetHelpTag, ColumnDescriptions) {
  struct Case {
    const char* help;
    const char* set;
    const char* column;
    const char* description;
  } cases[] = {
      {"-- ##RS2 col ^^ text \r\n", "2", "col", "old text"},
      {"-- ##RS col text \r\n", "1", "col", "text"},
      {"-- ##RS1 [col] ^^ text; \r\n", "1", "col", "text;"},
      {"-- ##rs02 col ^^ text \r\n", "2", "col", "old text"},
      {"-- ##RS col ^^ a \r\n-- ##RS col ^^ b \r\n", "1", "col", "a b"},
      {"/* ##RS_BEGIN2 col ^^ many words ##RS_END2 */", "2", "col", "old many words"},
      {"-- ##RS col \r\n", "1", "col", ""},
      {"-- ##RSD2 not a column \r\n", "2", "col", "old"},
  };
  for (const auto& c : cases) {
    Sets s;
    ParseResultSetHelpTag(T(c.help), s.sets, false);
    EXPECT_EQ(s.Column(c.set, c.column), T(c.description)) << c.help;
    // None of these entries may create a set, whatever number it carries.
    EXPECT_EQ(s.sets.Count(), 2) << c.help;
  }
}

TEST(ParseResultSetHelpTag, OverrideAddsSetsAndColumns) {
  for (bool override : {false, true}) {
    Sets s;
    // The first line needs a new set and a new column, the second just a new column in set 1.
    // Without override both lines are dropped.
    ParseResultSetHelpTag(T("-- ##RS3 total ^^ sum \r\n-- ##RS other ^^ x \r\n"), s.sets, override);
    EXPECT_EQ(s.sets.Exists(T("3")), override);
    EXPECT_EQ(s.sets.Item(T("1"))->Columns()->Exists(T("other")), override);
    if (override) {
      EXPECT_EQ(s.sets.Item(T("3"))->Description, T(""));
      EXPECT_EQ(s.Column("3", "total"), T("sum"));
    }
  }
}

TEST(ParseResultSetHelpTag, SetDescriptions) {
  Sets s;
  // Even with override a description for set 7 creates no set, unlike the column tags above. Set 2
  // takes both the line and the block, in that order, after its existing text.
  ParseResultSetHelpTag(T("-- ##RSD first set \r\n-- ##RSD2 more \r\n/* ##RSD_BEGIN2 block ##RSD_END2 */ ##RSD7 none"),
                        s.sets, true);
  EXPECT_EQ(s.sets.Item(T("1"))->Description, T("first set"));
  EXPECT_EQ(s.sets.Item(T("2"))->Description, T("second more block"));
  EXPECT_FALSE(s.sets.Exists(T("7")));
}

TEST(ParseResultSetHelpTag, FirebirdDescribesDeclaredColumnsOfSetsWithoutColumns) {
  const int32_t saved = EngineDialect();
  SetEngineDialect(kDialectFirebird);
  ResultSets sets;
  auto declared = sets.Add(T("1"), T(""));
  // The set has a declared column and no plain ones, which in Firebird sends the column tags to
  // the declared list. An added column gets its Name as well as its key.
  declared->ParameterizedColumns()->Add(T("total"), T(""))->Name = T("total");
  ParseResultSetHelpTag(T("-- ##RS total ^^ the sum \r\n-- ##RS extra ^^ new \r\n"), sets, true);
  // The dialect is restored before the checks, so a failing one cannot leave Firebird set for
  // later tests.
  SetEngineDialect(saved);
  EXPECT_EQ(declared->ParameterizedColumns()->Item(T("total"))->Description, T("the sum"));
  EXPECT_EQ(declared->ParameterizedColumns()->Item(T("extra"))->Name, T("extra"));
  EXPECT_EQ(declared->Columns()->Count(), 0);
}

}  // namespace
}  // namespace fendrake
