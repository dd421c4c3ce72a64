// Function pages of the corpus databases through the console runner
// (skipped without the corpus): AdventureWorks' eleven functions in file
// order, each filed by its kind, the multi-statement one with its returned
// columns; the other databases declare none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "console/ConsoleRunner.h"
#include "fendrake/Parser.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"
#include "tests/console/CorpusProject.h"
#include "tests/engine/CorpusFiles.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "6_<n>.html": a function page (local pages carry their owner's key).
bool IsFunctionPage(const std::string& name) {
  if (name.rfind("6_", 0) != 0 || name.size() < 8 || name.substr(name.size() - 5) != ".html") return false;
  return name.substr(2, name.size() - 7).find_first_not_of("0123456789") == std::string::npos;
}

// The function pages a page links to ("6_<n>.html"), each once.
std::set<std::string> LinkedFunctionPages(const std::string& page) {
  std::set<std::string> found;
  for (size_t at = page.find("6_"); at != std::string::npos; at = page.find("6_", at + 2)) {
    const size_t end = page.find(".html", at);
    if (end != std::string::npos && IsFunctionPage(page.substr(at, end + 5 - at))) {
      found.insert(page.substr(at, end + 5 - at));
    }
  }
  return found;
}

std::string Heading(const std::string& page) {
  const std::string open = "<h1 class=\"clsObjectName\">";
  const size_t start = page.find(open);
  const size_t end = page.find("</h1>", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  return page.substr(start + open.size(), end - start - open.size());
}

class ConsoleFunctionPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corpus_ = fendrake::testing::CorpusFolder();
    if (!fs::is_directory(corpus_)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus_);
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fendrake::RegisterParser(factory_);
  }

  // Runs one file of a corpus folder; the output folder.
  fs::path Run(const char* folder, const char* file, const char* dialect) {
    const fs::path output = scratch_ / fs::path(folder).filename();
    fs::create_directories(output);
    std::ostringstream out;
    const fs::path project = console::testing::WriteCorpusProject(
        scratch_.Path(), corpus_ / folder, file, dialect, output, {{"TempInToc", "1"}, {"XML", "1"}});
    EXPECT_EQ(console::RunConsole({"/F:" + project.string()}, out, factory_), console::kExitOk) << folder << out.str();
    return output;
  }

  static std::vector<std::string> FunctionPages(const fs::path& output) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(output)) {
      const std::string name = entry.path().filename().string();
      if (IsFunctionPage(name)) names.push_back(name);
    }
    return names;
  }

  fs::path corpus_;
  ScratchFolder scratch_{"console-functions"};
  platform::ProgIdFactory factory_;
};

TEST_F(ConsoleFunctionPagesTest, AdventureWorksFunctionsBecomePagesInFileOrder) {
  const fs::path output = Run("tsql2005/adventureworks", "instawdb.sql", "3");
  const char* names[] = {"dbo.ufnLeadingZeros",           "dbo.ufnGetAccountingStartDate",
                         "dbo.ufnGetAccountingEndDate",    "dbo.ufnGetContactInformation",
                         "dbo.ufnGetProductDealerPrice",   "dbo.ufnGetProductListPrice",
                         "dbo.ufnGetProductStandardCost",  "dbo.ufnGetStock",
                         "dbo.ufnGetDocumentStatusText",   "dbo.ufnGetPurchaseOrderStatusText",
                         "dbo.ufnGetSalesOrderStatusText"};
  EXPECT_EQ(FunctionPages(output).size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string pageName = "6_" + std::to_string(i + 1) + ".html";
    const std::string page = platform::ReadFileBytes(output / pageName).value_or("");
    EXPECT_EQ(Heading(page), names[i]) << pageName;
    EXPECT_FALSE(Has(page, "##")) << pageName;
  }
  const std::string contact = platform::ReadFileBytes(output / "6_4.html").value_or("");
  for (const char* column : {"PersonID", "FirstName", "LastName", "JobTitle", "BusinessEntityType"}) {
    EXPECT_TRUE(Has(contact, column)) << column;
  }
  EXPECT_TRUE(Has(contact, "HumanResources.Employee")) << "its sources";
  EXPECT_FALSE(Has(contact, "retContactInformation")) << "the returned table variable is no source";
  const auto group = [&](const char* name) {
    return LinkedFunctionPages(platform::ReadFileBytes(output / name).value_or(""));
  };
  EXPECT_EQ(group("Functions__Scalar_at.html").size(), 10u);
  EXPECT_EQ(group("Functions__Multi-value table_at.html"), std::set<std::string>{"6_4.html"});
  EXPECT_TRUE(group("Functions__Inline table_at.html").empty());
  const std::string stock = platform::ReadFileBytes(output / "6_8.html").value_or("");
  EXPECT_TRUE(Has(stock, "Production.ProductInventory"));
  EXPECT_TRUE(Has(stock, "<b>dbo.ufnGetStock</b> ( @ProductID )")) << stock;
}

TEST_F(ConsoleFunctionPagesTest, OtherDatabasesDeclareNoFunction) {
  const std::pair<const char*, const char*> databases[] = {
      {"tsql2000/pubs", "0"},
      {"tsql2000/northwind", "0"},
      {"firebird/employee", "1"}};
  for (const auto& [folder, dialect] : databases) {
    if (!fs::is_directory(corpus_ / folder)) continue;
    EXPECT_TRUE(FunctionPages(Run(folder, "", dialect)).empty()) << folder;
  }
}

}  // namespace
