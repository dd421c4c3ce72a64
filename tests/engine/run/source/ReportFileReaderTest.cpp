// Report definition files read through ProcessFile: the report, its queries
// and their analysis, report items, parameters and the file-level log lines.
#include <filesystem>
#include <fstream>

#include "engine/model/ReportDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "tests/engine/run/GeneratorFixture.h"

namespace {

using fendrake::ReportDetail;
using fendrake::ReportQueryDetail;
using platform::T;

const std::filesystem::path kFixtures = std::filesystem::path(CARTALUNE_FIXTURES_DIR) / "reports";

class ReportFileTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    fendrake::SetLogMask(-1);
    generator_ = NewGenerator();
    fendrake::RunContext& run = generator_->Context();
    run.Settings.ParseRDL = true;
    run.Settings.IncludeSource = true;
    run.Settings.SilentMode = true;
  }

  fendrake::RunContext& Run() { return generator_->Context(); }

  // Whether the file counted as read.
  bool Read(const std::filesystem::path& path) {
    Run().InputFileName = T(path.string());
    Run().FileName = T(path.filename().string());
    return fendrake::ProcessFile(Run());
  }

  fendrake::ReportDetailPtr Report(const char* name) { return Run().Model.Current.ReportDetails->Item(T(name)); }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = files_.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static std::vector<std::string> Keys(const fendrake::Attributes& list) {
    std::vector<std::string> keys;
    for (const auto& item : list.Items()) keys.push_back(platform::ToUtf8(item->Key));
    return keys;
  }

  static std::string ColumnText(ReportQueryDetail& query) {
    std::string text;
    const auto set = query.ResultSets()->Find(U"1");
    if (!set) return "(none)";
    for (const auto& item : set->Columns()->Items()) {
      text += platform::ToUtf8(item->Key) + "=" + platform::ToUtf8(item->Value) + ";";
    }
    return text;
  }

  std::unique_ptr<fendrake::HTMLGenerator> generator_;
  ScratchFolder files_{"report-files"};
};

TEST_F(ReportFileTest, OrdersFixtureGivesTheReportItsQueriesAndParameters) {
  Read(kFixtures / "orders.rdl");
  const auto report = Report("orders");
  ASSERT_TRUE(report);
  EXPECT_EQ(platform::ToUtf8(report->Author), "Ann <Sales>");
  EXPECT_EQ(platform::ToUtf8(report->PageHeader), "Sales reports");
  EXPECT_EQ(platform::ToUtf8(report->SourceFilename), "orders.rdl");
  ASSERT_EQ(report->Count(), 3);
  std::vector<std::string> raised;
  for (const auto& event : sink_->Named("CurrentRDL")) raised.push_back(platform::ToUtf8(event.Args[1]));
  EXPECT_EQ(raised, (std::vector<std::string>{"Orders", "Orders#1", "Regions"}));

  auto orders = report->Item(U"Orders");
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->CommandType, 3);
  EXPECT_EQ(platform::ToUtf8(orders->Description), "All orders since a date");
  const auto from = orders->ParameterDetails()->Find(U"From");
  ASSERT_TRUE(from);
  EXPECT_EQ(platform::ToUtf8(from->Name), "From");
  EXPECT_EQ(platform::ToUtf8(from->Description), "Start date");
  EXPECT_EQ(ColumnText(*orders), "OrderID=Order number;Total=;");
  ASSERT_EQ(orders->ReportItems().size(), 2u);
  EXPECT_EQ(orders->ReportItems()[0]->ItemType, fendrake::eChart);
  EXPECT_EQ(platform::ToUtf8(orders->ReportItems()[0]->Caption), "Revenue");
  EXPECT_EQ(platform::ToUtf8(orders->ReportItems()[1]->Caption), "");

  // Two SELECTs leave one result set in field order; the query's own
  // "##RS" help wins over the field annotation.
  auto second = report->Item(U"Orders#1");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ResultSets()->Count(), 1);
  EXPECT_EQ(ColumnText(*second), "Total=Grand total;OrderID=;");

  auto regions = report->Item(U"Regions");
  ASSERT_TRUE(regions);
  EXPECT_EQ(regions->CommandType, 2);
  EXPECT_TRUE(regions->Executes);
  EXPECT_EQ(Keys(*regions->Execs()), (std::vector<std::string>{"dbo.GetRegions"}));
  EXPECT_EQ(ColumnText(*regions), "Region=;Manager=;");
  ASSERT_EQ(regions->ReportItems().size(), 1u);
  EXPECT_EQ(regions->ReportItems()[0]->ItemType, fendrake::eReportParameterValidValue);
  EXPECT_EQ(platform::ToUtf8(regions->ReportItems()[0]->Name), "Region");

  const std::string source = platform::ToUtf8(report->Source.text());
  EXPECT_EQ(source.rfind("/* ***** Source for query:   Orders ***** */\r\n", 0), 0u);
  EXPECT_NE(source.find("\r\n\r\n\r\n/* ***** Source for query:   Orders#1 ***** */"), std::string::npos);
  EXPECT_EQ(source.find("GetRegions"), std::string::npos);

  auto& parameters = *report->ReportParameters();
  ASSERT_EQ(parameters.Count(), 2);
  const auto unnamed = parameters.Find(U"Parameter #1");
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(platform::ToUtf8(unnamed->DataType), "DateTime");
  const auto region = parameters.Find(U"Region");
  ASSERT_TRUE(region);
  EXPECT_EQ(platform::ToUtf8(region->Description), "The sales region");
  EXPECT_EQ(platform::ToUtf8(region->DataType), "String");
  EXPECT_TRUE(report->DrillDownReports()->Exists(U"OrderDetail"));
  EXPECT_NE(LogText().find("Processing query [3] of [3] in file ["), std::string::npos);
  EXPECT_EQ(LogText().find("Input RDL doesn't match"), std::string::npos);
}

TEST_F(ReportFileTest, HostileDataSetsAreLoggedAndTheRestIsRead) {
  Read(kFixtures / "quirks.rdl");
  const auto report = Report("Quirks & co");
  ASSERT_TRUE(report);
  // "A#2" is taken, so the second "A" counts on; the unnamed and the shared
  // data sets are passed over and the quoted name still finds its item.
  std::vector<std::string> names;
  for (const auto& query : *report) names.push_back(platform::ToUtf8(query->Name));
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A#2", "A#3", "Bob's \"best\""}));
  const std::string log = LogText();
  EXPECT_NE(log.find("Data set #4 in report file [quirks.rdl] has no name"), std::string::npos);
  EXPECT_NE(log.find("Data set [Shared] in report file [quirks.rdl] has no query"), std::string::npos);
  EXPECT_NE(log.find("Input RDL doesn't match Microsoft Reporting Services namespace.  Processing errors may occur."),
            std::string::npos);
  const auto quoted = report->Item(U"Bob's \"best\"");
  ASSERT_TRUE(quoted);
  ASSERT_EQ(quoted->ReportItems().size(), 1u);
  EXPECT_EQ(quoted->ReportItems()[0]->ItemType, fendrake::eTextBox);
  EXPECT_EQ(platform::ToUtf8(quoted->ReportItems()[0]->Name), "Quoted<box>");
}

TEST_F(ReportFileTest, AnnotationsNeedTheirNamespace) {
  std::string text = platform::ReadFileBytes(kFixtures / "orders.rdl").value_or("");
  const std::string declared = "xmlns:doc=\"http://www.veltrane.com/schemas/microsoft/rdl\"";
  text.replace(text.find(declared), declared.size(), "xmlns:doc=\"http://example.com/elsewhere\"");
  Read(Write("elsewhere.rdl", text));
  const auto report = Report("elsewhere");
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->PageHeader.empty());
  const auto orders = report->Item(U"Orders");
  ASSERT_TRUE(orders);
  EXPECT_TRUE(orders->Description.empty());
  EXPECT_TRUE(orders->ParameterDetails()->Find(U"From")->Description.empty());
}

// A file that is no XML was not read, so that a run of nothing else fails;
// one without queries was read.
TEST_F(ReportFileTest, FilesWithoutQueriesOrXmlAddNoReport) {
  EXPECT_TRUE(
      Read(Write("empty.rdl", "<Report xmlns='http://schemas.microsoft.com/sqlserver/reporting/2008/01/reportdefinition'/>")));
  EXPECT_FALSE(Read(Write("broken.rdl", "<Report><DataSets>")));
  EXPECT_FALSE(Read(Write("open.rdl", "<Report><Open>")));
  EXPECT_FALSE(Read(Write("text.xml", "this is no XML")));
  EXPECT_EQ(Run().Model.Current.ReportDetails->Count(), 0);
  const std::string log = LogText();
  EXPECT_NE(log.find("] contains no queries."), std::string::npos);
  EXPECT_NE(log.find("Error loading RDL file: "), std::string::npos);
  EXPECT_EQ(log.find("Input RDL doesn't match"), std::string::npos);
}

TEST_F(ReportFileTest, SkippedWhenTheRunDoesNotReadReports) {
  Run().Settings.ParseRDL = false;
  Read(kFixtures / "orders.rdl");
  EXPECT_EQ(Run().Model.Current.ReportDetails->Count(), 0);
}

}  // namespace
