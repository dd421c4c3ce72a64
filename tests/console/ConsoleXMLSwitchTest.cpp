// The pages of a run do not depend on whether an XML document follows it.
// Without one, each object lets go of what only its own pages show once
// they are written; a later page still reads what it needs of an earlier
// object (whether a procedure returns rows, so that reading from it links
// it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "console/ConsoleRunner.h"
#include "fendrake/Parser.h"
#include "tests/ScratchFolder.h"
#include "tests/console/CorpusProject.h"

namespace {

namespace fs = std::filesystem;

// Opens in binary mode, so pages are compared byte for byte with no line-end conversion. A file
// that cannot be opened gives an empty string rather than an error.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every page of an output folder by file name.
std::map<std::string, std::string> Pages(const fs::path& output) {
  std::map<std::string, std::string> pages;
  for (const auto& entry : fs::directory_iterator(output)) {
    // Other extensions stay out of the map, so a document written beside the pages does not count
    // as a difference between two runs. Subfolders are not entered.
    if (entry.path().extension() == ".html") pages[entry.path().filename().string()] = ReadAll(entry.path());
  }
  return pages;
}

// The file of the page whose heading is name ("" when there is none).
std::string PageOf(const std::map<std::string, std::string>& pages, const std::string& name) {
  // The closing tag is part of the search text, so a name that merely begins another one does not
  // match: dbo.Order would not find the page of dbo.OrderTotals. The name goes in unescaped and
  // must be spelled as the heading shows it.
  const std::string heading = "<h1 class=\"clsObjectName\">" + name + "</h1>";
  for (const auto& [file, page] : pages) {
    if (page.find(heading) != std::string::npos) return file;
  }
  return {};
}

struct SwitchCase {
  const char* Label;
  const char* Dialect;
  const char* Sql;
  const char* Reader;  // a procedure whose page links Read
  const char* Read;
};

// In both scripts the procedure that is read comes before its reader. The Firebird one suspends
// inside its loop and so returns rows, which all_langs selects from; the T-SQL one is reached by
// EXEC instead.
const SwitchCase kCases[] = {
    {"Firebird: a procedure read as a row source", "1",
     "SET TERM !! ;\n"
     "CREATE PROCEDURE show_langs (code VARCHAR(5))\n"
     "  RETURNS (languages VARCHAR(15))\n"
     "AS\n"
     "BEGIN\n"
     "  FOR SELECT language_req FROM job WHERE job_code = :code INTO :languages DO\n"
     "    SUSPEND;\n"
     "END!!\n"
     "\n"
     "CREATE PROCEDURE all_langs RETURNS (code VARCHAR(5), lang VARCHAR(15)) AS\n"
     "BEGIN\n"
     "  FOR SELECT job_code FROM job INTO :code DO\n"
     "  BEGIN\n"
     "    FOR SELECT languages FROM show_langs (:code) INTO :lang DO\n"
     "      SUSPEND;\n"
     "  END\n"
     "END!!\n"
     "SET TERM ; !!\n",
     "all_langs", "show_langs"},
    {"T-SQL: parameters, result sets, raised errors, calls and a temporary table", "3",
     "CREATE TABLE dbo.Orders (Id int, Total money)\nGO\n"
     "CREATE PROCEDURE dbo.OrderTotals @from int, @to int OUTPUT AS\n"
     "CREATE TABLE #picked (Id int)\n"
     "INSERT INTO #picked SELECT Id FROM dbo.Orders WHERE Id >= @from\n"
     "IF @@ROWCOUNT = 0 RAISERROR ('No orders from %d', 16, 1, @from)\n"
     "SELECT o.Id, o.Total FROM dbo.Orders o JOIN #picked p ON p.Id = o.Id\n"
     "RETURN 0\nGO\n"
     "CREATE PROCEDURE dbo.Report AS\n"
     "DECLARE @last int\n"
     "EXEC dbo.OrderTotals 1, @last OUTPUT\n"
     "UPDATE dbo.Orders SET Total = 0 WHERE Id = @last\nGO\n",
     "dbo.Report", "dbo.OrderTotals"},
};

class ConsoleXMLSwitchTest : public ::testing::Test {
 protected:
  // The variable is set before a run can start, and its last argument replaces a value inherited
  // from the environment.
  void SetUp() override {
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fendrake::RegisterParser(factory_);
  }

  // Documents one case with the XML setting given and returns its pages. Both runs of a case read
  // the same source folder; the setting also names the output folder, so "0" writes to xml0 and
  // "1" to xml1, and neither overwrites the other.
  std::map<std::string, std::string> Run(const SwitchCase& c, const char* xml) {
    const fs::path source = scratch_ / "source";
    fs::create_directories(source);
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run reads it. Opening it also truncates the script of the case before.
    std::ofstream(source / "objects.sql", std::ios::binary) << c.Sql;
    const fs::path output = scratch_ / (std::string("xml") + xml);
    // The second case uses xml0 and xml1 again; pages left by the first would otherwise be counted
    // among its own.
    fs::remove_all(output);
    fs::create_directories(output);
    const fs::path project = console::testing::WriteCorpusProject(
        scratch_.Path(), source, "objects.sql", c.Dialect, output, {{"XML", xml}, {"RAISEERROR", "1"}});
    std::ostringstream out;
    // A fatal assertion cannot be used in a function that returns a value, so a failed run is
    // recorded and whatever pages exist are still returned.
    EXPECT_EQ(console::RunConsole({"/F:" + project.string()}, out, factory_), console::kExitOk) << out.str();
    return Pages(output);
  }

  ScratchFolder scratch_{"xml-switch"};
  platform::ProgIdFactory factory_;
};

TEST_F(ConsoleXMLSwitchTest, PagesAreTheSameWithAndWithoutAnXMLDocument) {
  for (const SwitchCase& c : kCases) {
    const auto without = Run(c, "0");
    const auto with = Run(c, "1");
    // Two runs without pages would compare as equal, so an empty result has to stop the test here.
    ASSERT_FALSE(without.empty()) << c.Label;
    // Together with the loop below, which looks up the pages of one run in the other, the equal
    // count also rules out an extra page in the run with XML.
    EXPECT_EQ(without.size(), with.size()) << c.Label;
    for (const auto& [file, page] : without) {
      const auto other = with.find(file);
      EXPECT_TRUE(other != with.end() && other->second == page) << c.Label << ": " << file << " differs";
    }
    const std::string read = PageOf(without, c.Read);
    const std::string reader = PageOf(without, c.Reader);
    // An empty file name means no page has the heading. It must stop the test before the at() call
    // below, which throws for a missing key.
    ASSERT_FALSE(read.empty()) << c.Label;
    ASSERT_FALSE(reader.empty()) << c.Label;
    // The link target is the bare file name, as both pages lie in the same folder.
    EXPECT_NE(without.at(reader).find("href=\"" + read + "\""), std::string::npos) << c.Label;
  }
}

}  // namespace
