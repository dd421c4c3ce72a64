/*
 * Writes report pages with WriteRDLReportHTML and checks their text and the contents groups they
 * are filed in. A test adds a report to the current model, gives it an author, command types, data
 * sets or parameters, and calls Write, which stores the page and returns what was read back. The
 * installed template is used as it is, so the checks look for fragments of the page rather than
 * for its whole text.
 */
#include "engine/run/pages/ReportPage.h"

#include <filesystem>

#include "engine/model/ReportDetails.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/run/RunContext.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;

class ReportPageTest : public PageWriterTest {
 protected:
  ReportPageTest() : PageWriterTest("report-pages") {}

  ReportDetailPtr NewReport(const char* name) { return Run().Model.Current.ReportDetails->Add(T(name)); }

  std::string Write(ReportDetail& report) {
    WriteRDLReportHTML(*generator_, report.Name, report.HTMLFileName(), false, report);
    return Page(report.HTMLFileName());
  }

  // The search resumes one character after a match, so overlapping matches would be counted too.
  static size_t Occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }
};

// A report without an author must not show an empty label, so the word is looked for in the whole
// page. With an author, the markup characters have to arrive escaped.
TEST_F(ReportPageTest, TheAuthorFollowsTheTypeTextEscaped) {
  const auto plain = NewReport("plain");
  const std::string page = Write(*plain);
  EXPECT_NE(page.find("Reporting Services report</font>"), std::string::npos);
  EXPECT_EQ(page.find("Author"), std::string::npos);

  // The trailing underscore is there because "signed" is a keyword.
  const auto signed_ = NewReport("signed");
  signed_->Author = T("Ann <b>&</b>");
  const std::string signedPage = Write(*signed_);
  EXPECT_NE(signedPage.find("Author:</font> <font class='clsLabelDescription'>Ann &lt;b&gt;&amp;&lt;/b&gt;</font>"),
            std::string::npos);
}

// A report using both command types is filed in both groups. One of the flags is set in every
// case, so none may land in "Uncategorized".
TEST_F(ReportPageTest, CommandTypesFileTheReport) {
  const std::string section = "Reporting Services reports";
  struct Case {
    const char* name;
    bool proc, text;
  } cases[] = {{"procs", true, false}, {"texts", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    const auto report = NewReport(c.name);
    report->UsesCommandTypeProc = c.proc;
    report->UsesCommandTypeText = c.text;
    Write(*report);
    EXPECT_TRUE(Filed(section, report->Name)) << c.name;
    EXPECT_EQ(Filed(section + "__Stored procedures", report->Name), c.proc) << c.name;
    EXPECT_EQ(Filed(section + "__Raw Text", report->Name), c.text) << c.name;
    EXPECT_FALSE(Filed(section + "__Uncategorized", report->Name)) << c.name;
  }
}

// The first data set has neither report items nor parameters and must show no empty blocks; the
// second has both. Names carry markup characters so that escaping is checked in the same pass.
TEST_F(ReportPageTest, DataSetBlocksShowOnlyWhatTheyHave) {
  const auto report = NewReport("blocks");
  const auto bare = report->Add(T("Bare<set>"), U"");
  const auto used = report->Add(T("Used"), U"");
  used->AddReportItem(U"Chart", U"<i>Revenue</i>", U"Chart<1>");
  used->ParameterDetails()->Add(T("From"), T("Start date"))->Name = T("From");
  // The type is filled in so that its absence from the page proves the column is left out, not
  // that there was nothing to show.
  used->ParameterDetails()->Item(T("From"))->DataType = T("datetime");
  report->ReportParameters()->Add(T("Region"), T(""))->Name = T("Region");
  report->ReportParameters()->Item(T("Region"))->DataType = T("String");
  const std::string page = Write(*report);
  EXPECT_NE(page.find("Bare&lt;set&gt;"), std::string::npos);
  EXPECT_NE(page.find("Chart&lt;1&gt;"), std::string::npos);
  EXPECT_NE(page.find("&lt;i&gt;Revenue&lt;/i&gt;"), std::string::npos);
  // One "used in" block (for Used), one data-set parameter table and the
  // report's own parameter table.
  EXPECT_EQ(Occurrences(page, ">Used in: "), 1u);
  EXPECT_NE(page.find("Region"), std::string::npos);
  // The report's parameters show their data type; the data set's do not,
  // and neither shows required or output columns.
  EXPECT_NE(page.find("String"), std::string::npos);
  EXPECT_EQ(page.find("datetime"), std::string::npos);
  // One heading means one table with that column: the one for the report's own parameters.
  EXPECT_EQ(Occurrences(page, "Data Type"), 1u);
  EXPECT_EQ(page.find("Required"), std::string::npos);
  EXPECT_EQ(page.find(">Output<"), std::string::npos);
}

}  // namespace
