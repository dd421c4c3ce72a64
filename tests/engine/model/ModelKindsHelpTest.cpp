// Help tags applied to indices, types, synonyms, messages, roles and
// report queries.
#include <gtest/gtest.h>

#include "engine/model/ErrorDetail.h"
#include "engine/model/IndexDetail.h"
#include "engine/model/ReportQueryDetail.h"
#include "engine/model/Role.h"
#include "engine/model/SynonymDetail.h"
#include "engine/model/UDTDetail.h"

namespace fendrake {
namespace {

using platform::T;

TEST(ModelKindsHelp, SynonymTags) {
  SynonymDetail synonym;
  synonym.Name = T("dbo.s");
  synonym.AddHelp(T("-- ##SYND dbo.s ^^ Alias of orders\r\n-- ##II [dbo].[s] ^^ 7\r\n"));
  EXPECT_EQ(synonym.Description, T("Alias of orders"));
  EXPECT_EQ(synonym.IconIndex, 7);
  // A value out of range does not reset the icon: the 7 set earlier outlasts both 43 and 0.
  synonym.AddHelp(T("-- ##II dbo.s ^^ 43\r\n"));
  EXPECT_EQ(synonym.IconIndex, 7);
  synonym.AddHelp(T("-- ##II dbo.s ^^ 0\r\n"));
  EXPECT_EQ(synonym.IconIndex, 7);
  EXPECT_FALSE(synonym.Exclude);
  // dbo.s is only the beginning of dbo.s2, so the synonym must not be excluded until its whole
  // name appears.
  synonym.AddHelp(T("-- ##EXCL dbo.s2\r\n"));
  EXPECT_FALSE(synonym.Exclude);
  synonym.AddHelp(T("-- ##EXCL dbo.s\r\n"));
  EXPECT_TRUE(synonym.Exclude);

  SynonymDetail seeAlso;
  seeAlso.Name = T("dbo.s");
  // In the named form the part before ^^ is cut off and the rest is added after a semicolon,
  // giving ;a;b. The bare form below takes its text as it stands.
  seeAlso.AddHelp(T("-- ##SA dbo.s ^^ a;b\r\n"));
  EXPECT_EQ(seeAlso.SeeAlso, T(";a;b"));
  SynonymDetail bare;
  bare.Name = T("dbo.x");
  bare.AddHelp(T("-- ##SA t\r\n-- ##EX exec dbo.x\r\n"));
  EXPECT_EQ(bare.SeeAlso, T(";t"));
  EXPECT_EQ(bare.Example, T("exec dbo.x"));
}

TEST(ModelKindsHelp, KindsReadTheirOwnDescriptionTag) {
  // Every object below reads this same text and must pick out the entry with both its own tag and
  // its own name. For the two roles the tag is shared and the name decides.
  const Text help = T("-- ##IXD IX_Date ^^ By date\r\n-- ##UDTD Phone ^^ A phone\r\n-- ##MSGD 50001 ^^ Bad\r\n"
                      "-- ##RLD Auditors ^^ Reads all\r\n/* ##RLD_BEGIN Clerks ^^ Long text ##RLD_END */\r\n");
  IndexDetail index;
  index.Name = T("IX_Date");
  index.AddHelp(help);
  EXPECT_EQ(index.Description, T("By date"));
  UDTDetail type;
  type.Name = T("Phone");
  // A description that is already there is kept, and the help text follows it after a blank: Given
  // becomes Given A phone.
  type.Description = T("Given");
  type.AddHelp(help);
  EXPECT_EQ(type.Description, T("Given A phone"));
  ErrorDetail message;
  message.Name = T("50001");
  message.AddHelp(help);
  EXPECT_EQ(message.Description, T("Bad"));
  Role auditors;
  auditors.Name = T("Auditors");
  auditors.AddHelp(help);
  EXPECT_EQ(auditors.Description, T("Reads all"));
  Role clerks;
  clerks.Name = T("Clerks");
  // The block form sits inside a comment on one line; the blanks around its text are trimmed.
  clerks.AddHelp(help);
  EXPECT_EQ(clerks.Description, T("Long text"));
}

TEST(ModelKindsHelp, ReportQueryParametersAndExecutionNotes) {
  ReportQueryDetail query;
  query.Name = T("Sales");
  // The parameter and the executed procedure have to be in the query before AddHelp runs, because
  // the help describes known entries and drops those for @Other and dbo.Unknown.
  query.ParameterDetails()->Add(T("Year"), {})->Name = T("Year");
  query.Execs()->Add(T("dbo.GetSales"), {});
  query.AddHelp(
      T("-- ##PD @Year ^^ The year\r\n-- ##PD @Other ^^ Nobody\r\n-- ##EP dbo.GetSales ^^ reads sales\r\n"
        "-- ##EP dbo.Unknown ^^ ignored\r\n-- ##EP lonely\r\n"));
  EXPECT_EQ(query.ParameterDetails()->Item(T("Year"))->Description, T("The year"));
  EXPECT_EQ(query.ParameterDetails()->Count(), 1);
  // The note is joined to a value that was empty, so the joining blank stays in front.
  EXPECT_EQ(query.Execs()->Item(T("dbo.GetSales"))->Value, T(" reads sales"));
  EXPECT_FALSE(query.Execs()->Exists(T("dbo.Unknown")));
  EXPECT_FALSE(query.Exclude);
  query.AddHelp(T("-- ##EXCL Sales\r\n"));
  EXPECT_TRUE(query.Exclude);
}

}  // namespace
}  // namespace fendrake
