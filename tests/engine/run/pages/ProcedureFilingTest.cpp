/*
 * Turns the flags of a ProcDetail into an ordered list of contents-group filings and checks that
 * list, together with the wording of the parameter part of the syntax line. Groups calls the
 * filing function and keeps the group names alone, so a test compares a whole list, order
 * included. The narrower groups come first and the section's own group closes the list. No
 * generator or folder is involved: both functions are called directly with values.
 */
#include "engine/run/pages/ProcedureFiling.h"

#include <gtest/gtest.h>

#include "engine/model/ObjectTypes.h"

namespace {

using fendrake::ProcDetail;
using platform::T;

// The page name 1_7.html is arbitrary here, because the targets are dropped; the locality test
// below looks at them instead.
std::vector<std::string> Groups(const ProcDetail& proc, const char* section, bool returnsData = false) {
  std::vector<std::string> groups;
  for (const auto& filing : fendrake::ProcedureFilings(proc, T(section), T("1_7.html"), returnsData)) {
    groups.push_back(platform::ToUtf8(filing.Group));
  }
  return groups;
}

TEST(ProcedureFiling, ProcedureWithoutFlagsIsUncategorized) {
  ProcDetail proc;
  EXPECT_EQ(Groups(proc, "Stored procedures"),
            (std::vector<std::string>{"Stored procedures__Uncategorized", "Stored procedures"}));
}

// The output parameter alone already earns "Returns data". Adding a result set through the last
// argument must not file the procedure there a second time.
TEST(ProcedureFiling, ReturnedDataFromResultSetOrOutputParameterIsOneGroup) {
  ProcDetail proc;
  proc.OutputParameter = true;
  const std::vector<std::string> expected{"Stored procedures__Returns data", "Stored procedures"};
  EXPECT_EQ(Groups(proc, "Stored procedures"), expected);
  EXPECT_EQ(Groups(proc, "Stored procedures", true), expected);
}

// A locality adds a group but does not count as a category, so "Uncategorized" still appears and
// the list has three entries rather than two. The page name passed in differs on purpose from the
// object's own, 1_4.html, to tell the two targets apart.
TEST(ProcedureFiling, LocalityAloneDoesNotCategorise) {
  ProcDetail proc;
  proc.ObjectType = fendrake::kTypeProcedure;
  proc.IndexKey = 4;
  proc.Locality = fendrake::kLocalityLocalTemporary;
  const auto filings = fendrake::ProcedureFilings(proc, T("Stored procedures"), T("other.html"), false);
  ASSERT_EQ(filings.size(), 3u);
  EXPECT_EQ(filings[0].Group, T("Stored procedures__Session temporary"));
  EXPECT_EQ(filings[0].Target, T("1_4.html"));  // always the object's own page
  EXPECT_EQ(filings[1].Group, T("Stored procedures__Uncategorized"));
  EXPECT_EQ(filings[2].Target, T("other.html"));
}

// The encrypted and the locality group keep the "Stored procedures" prefix even when the section
// is "Generic batches"; the other groups follow the section passed in.
TEST(ProcedureFiling, EveryBehaviourHasItsGroupInOrder) {
  ProcDetail proc;
  proc.Encrypted = proc.DynamicContent = proc.Executes = proc.ChangesData = proc.Transactional =
      proc.UsesCursors = true;
  proc.Locality = fendrake::kLocalityTableVariable;
  EXPECT_EQ(Groups(proc, "Generic batches", true),
            (std::vector<std::string>{"Generic batches__Returns data", "Stored procedures__Encrypted",
                                      "Stored procedures__Table variables", "Generic batches__Dynamic content",
                                      "Generic batches__Executes procedures", "Generic batches__Modifies data",
                                      "Generic batches__Transactional", "Generic batches__Cursors",
                                      "Generic batches"}));
}

// A procedure keeps its parentheses even without parameters, while a generic batch gets its text
// back unchanged, so an empty list adds nothing to its name.
TEST(ProcedureFiling, ParameterTextOfTheSyntaxLine) {
  struct Case {
    int32_t type;
    const char* syntax;
    const char* expected;
  };
  const Case cases[] = {{fendrake::kTypeProcedure, "a, b, c", " ( a, b, c ) "},
                        {fendrake::kTypeProcedure, "", " (  ) "},
                        {fendrake::kTypeGenericBatch, "", ""},
                        {fendrake::kTypeGenericBatch, "a, b", "a, b"}};
  for (const Case& c : cases) {
    EXPECT_EQ(fendrake::ProcedureParameterText(c.type, T(c.syntax)), T(c.expected)) << c.syntax;
  }
}

}  // namespace
