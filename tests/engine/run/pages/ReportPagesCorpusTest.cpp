// The report definition files of the corpus become reports and pages: each
// file is read in full, its data sets keep their fields and report items,
// and no page shows a placeholder it should have filled. Skipped when the
// shared corpus is not there.
#include <filesystem>

#include "engine/model/ReportDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/pages/ReportPage.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/CorpusFiles.h"
#include "tests/engine/run/GeneratorFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::T;

class ReportPagesCorpusTest : public GeneratorTest {};

// Keeps the order in which the data set holds its items, so the comparison below also checks that
// order.
std::vector<std::string> ItemNames(const fendrake::ReportQueryDetail& query) {
  std::vector<std::string> names;
  for (const auto& item : query.ReportItems()) names.push_back(platform::ToUtf8(item->Name));
  return names;
}

// Runs in two stages: the files are read into the model and checked there, then a page is written
// for each report found. The second stage relies on the first having filled the model.
TEST_F(ReportPagesCorpusTest, RServicesReportsAreReadInFull) {
  const fs::path folder = fendrake::testing::CorpusFolder() / "reports";
  if (!fs::exists(folder)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(folder);
  // Minus one sets every bit of the mask, so no kind of message is filtered out; the warnings and
  // progress lines counted further down are read from this log.
  fendrake::SetLogMask(-1);
  UseInstallationCopy();
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  ScratchFolder out("report-corpus-pages");
  auto& settings = generator->Settings();
  settings.ParseRDL = settings.HTMLOutput = settings.IncludeSource = settings.SilentMode = true;
  settings.DestinationPath = platform::PathText(out.Path());
  generator->SetDialect(fendrake::kDialectSqlServer2005);
  fendrake::Attributes files;
  fendrake::ListFolderFiles(platform::PathText(folder), files);
  // The result is the number of files processed, one for each of the three reports.
  EXPECT_EQ(fendrake::ProcessFiles(generator->Context(), files), 3);

  const auto& reports = *generator->Context().Model.Current.ReportDetails;
  ASSERT_EQ(reports.Count(), 3);
  // Pairs the name of a report with the number of data sets its file defines.
  const std::pair<const char*, int32_t> expected[] = {
      {"R_Services-Active_Sessions", 1}, {"R_Services-Configuration", 3}, {"R_Services-Execution_Statistics", 2}};
  for (const auto& [name, dataSets] : expected) {
    const auto report = reports.Item(T(name));
    ASSERT_TRUE(report) << name;
    EXPECT_EQ(report->Count(), dataSets) << name;
    // This parameter occurs in all three reports, and the page check at the end looks for it
    // again.
    const auto server = report->ReportParameters()->Find(U"ServerName");
    ASSERT_TRUE(server) << name;
    EXPECT_EQ(platform::ToUtf8(server->DataType), "String") << name;
  }
  const auto configuration = reports.Item(U"R_Services-Configuration");
  EXPECT_EQ(ItemNames(*configuration->Item(U"Feature_Settings")),
            (std::vector<std::string>{"GaugePanel1", "GaugePanel2", "GaugePanel3", "GaugePanel4", "Tablix1"}));
  // No report item uses this data set, yet it must be kept together with its single field.
  const auto restart = configuration->Item(U"IsRestartRequired");
  EXPECT_TRUE(restart->ReportItems().empty());
  const auto columns = restart->ResultSets()->Find(U"1")->Columns()->Items();
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(platform::ToUtf8(columns[0]->Key), "Flag");
  // The procedure is called from the text of the query, so finding it here shows that the query
  // was parsed and not just stored.
  EXPECT_TRUE(configuration->Item(U"R_Properties")->Execs()->Exists(U"sp_execute_external_script"));

  const std::string log = LogText();
  size_t warnings = 0;
  // Counts the occurrences in the log; three files give three warnings, so a warning does not stop
  // a file from being read.
  for (size_t at = log.find("Input RDL doesn't match"); at != std::string::npos;
       at = log.find("Input RDL doesn't match", at + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, 3u);
  // The configuration report has three data sets, so its last query is announced as the third of
  // three.
  EXPECT_NE(log.find("Processing query [3] of [3] in file ["), std::string::npos);

  for (const auto& report : reports) {
    fendrake::WriteRDLReportHTML(*generator, report->Name, report->HTMLFileName(), false, *report);
    const auto page = platform::ReadFileBytes(out.Path() / platform::ToUtf8(report->HTMLFileName()));
    // Stops the test here when the page is absent, since the next checks read through the
    // optional.
    ASSERT_TRUE(page.has_value()) << platform::ToUtf8(report->Name);
    EXPECT_EQ(page->find("##Template"), std::string::npos) << platform::ToUtf8(report->Name);
    EXPECT_NE(page->find("ServerName"), std::string::npos) << platform::ToUtf8(report->Name);
  }
}

}  // namespace
