// Table pages of the corpus databases through the console runner: every
// table of a table batch gets its page, the temporary tables and table
// variables of procedures get local pages named after their owner, no page
// fails and none keeps a placeholder (skipped without the corpus). The
// index and trigger pages that belong to the tables are checked here too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "fendrake/Parser.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"
#include "tests/engine/CorpusFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::T;

struct Database {
  const char* folder;
  const char* file;  // "" for every file of the folder
  const char* dialect;
  size_t tablePages;
};

fs::path WriteProject(const ScratchFolder& scratch, const fs::path& source, const Database& database,
                      const fs::path& output) {
  auto settings = fendrake::NewSettingsList();
  for (const auto& [key, value] :
       std::initializer_list<std::pair<const char*, const char*>>{{"Procs", "1"},
                                                                  {"Tables", "1"},
                                                                  {"Views", "1"},
                                                                  {"Functions", "1"},
                                                                  {"Triggers", "1"},
                                                                  {"Indicies", "1"},
                                                                  {"UDT", "1"},
                                                                  {"RAISEERROR", "1"},
                                                                  {"Source", "1"},
                                                                  {"Temp", "1"},
                                                                  {"TempInToc", "1"},
                                                                  {"HTMLOutput", "1"},
                                                                  {"CHM", "0"},
                                                                  {"Project", "Corpus.chm"},
                                                                  {"ProjectName", "Corpus"}}) {
    settings->Add(T(key), T(value));
  }
  settings->Add(T("Dialect"), T(database.dialect));
  settings->Add(T("LoadDirectory"), T(source.string()));
  settings->Add(T("SaveDirectory"), T(output.string()));
  auto files = fendrake::NewSelectedFilesList();
  if (*database.file == '\0') {
    settings->Add(T("AllFiles"), T("1"));
    settings->Add(T("SQL"), T("1"));
  } else {
    files->Add(T(database.file), T(database.file));
  }
  std::string bytes;
  EXPECT_TRUE(platform::ToWindows1252(fendrake::ProjectFileText(*settings, *files), bytes));
  const fs::path project = scratch / (output.filename().string() + ".Cartalune");
  std::ofstream(project, std::ios::binary) << bytes;
  return project;
}

// "2_<n>.html": a table of the run; "2_<n>_<owner key>.html": a local table.
bool IsTablePage(const std::string& name, bool local) {
  if (name.rfind("2_", 0) != 0 || name.size() < 8 || name.substr(name.size() - 5) != ".html") return false;
  const std::string key = name.substr(2, name.size() - 7);
  const bool hasOwner = key.find('_') != std::string::npos;
  return hasOwner == local && key.find_first_not_of("0123456789_") == std::string::npos;
}

// "5_<n>.html": an index page.
bool IsIndexPage(const std::string& name) {
  if (name.rfind("5_", 0) != 0 || name.size() < 8 || name.substr(name.size() - 5) != ".html") return false;
  return name.substr(2, name.size() - 7).find_first_not_of("0123456789") == std::string::npos;
}

// "3_<n>.html": a trigger page.
bool IsTriggerPage(const std::string& name) {
  if (name.rfind("3_", 0) != 0 || name.size() < 8 || name.substr(name.size() - 5) != ".html") return false;
  return name.substr(2, name.size() - 7).find_first_not_of("0123456789") == std::string::npos;
}

// The entries of a contents group page ("<group>_at.html") that lead to
// trigger pages.
std::set<std::string> TriggersFiledUnder(const fs::path& output, const std::string& group) {
  const std::string page = platform::ReadFileBytes(output / (group + "_at.html")).value_or("");
  std::set<std::string> entries;
  for (size_t at = page.find("href=\"3_"); at != std::string::npos; at = page.find("href=\"3_", at + 1)) {
    const size_t open = page.find('>', at);
    const size_t close = page.find('<', open);
    if (open == std::string::npos || close == std::string::npos) break;
    entries.insert(page.substr(open + 1, close - open - 1));
  }
  return entries;
}

// The text between the first open and the next close after it.
std::string Between(const std::string& page, const std::string& open, const std::string& close) {
  const size_t start = page.find(open);
  if (start == std::string::npos) return {};
  const size_t end = page.find(close, start + open.size());
  return end == std::string::npos ? std::string() : page.substr(start + open.size(), end - start - open.size());
}

// What a page still holds of its template's placeholders.
std::string LeftPlaceholder(const std::string& page) {
  for (const char* placeholder :
       {"##Template", "##spTemplate", "##StyleSheet", "##TopMenu", "##BottomMenu", "##divOutputType", "##CompiledOn"}) {
    if (page.find(placeholder) != std::string::npos) return placeholder;
  }
  return {};
}

// The owner named in a local page's heading ("#t used in procedure: p").
std::string OwnerOf(const std::string& page) {
  const std::string open = "<h1 class=\"clsObjectName\">";
  const size_t start = page.find(open);
  const size_t end = page.find("</h1>", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  const std::string heading = page.substr(start + open.size(), end - start - open.size());
  const size_t colon = heading.find(':');
  if (colon == std::string::npos) return heading;
  const size_t owner = heading.find_first_not_of(' ', colon + 1);
  return owner == std::string::npos ? std::string() : heading.substr(owner);
}

class ConsoleTablePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corpus_ = fendrake::testing::CorpusFolder();
    if (!fs::is_directory(corpus_)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus_);
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fendrake::RegisterParser(factory_);
  }

  // Runs the database; the output folder, or "" when its source is missing.
  fs::path Run(const Database& database) {
    const fs::path source = corpus_ / database.folder;
    if (!fs::is_directory(source)) return {};
    const fs::path output = scratch_ / fs::path(database.folder).filename();
    fs::create_directories(output);
    std::ostringstream out;
    EXPECT_EQ(console::RunConsole({"/F:" + WriteProject(scratch_, source, database, output).string()}, out, factory_),
              console::kExitOk)
        << database.folder << out.str();
    return output;
  }

  // Pages of the kind, each checked for placeholders; the text of each.
  std::map<std::string, std::string> TablePages(const fs::path& output, bool local) {
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::directory_iterator(output)) {
      const std::string name = entry.path().filename().string();
      if (!IsTablePage(name, local)) continue;
      const std::string page = platform::ReadFileBytes(entry.path()).value_or("");
      EXPECT_EQ(LeftPlaceholder(page), "") << name;
      pages[name] = page;
    }
    return pages;
  }

  // The index pages, each checked for placeholders: entry text (the
  // heading "name on table") -> page.
  std::map<std::string, std::string> IndexPages(const fs::path& output) {
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::directory_iterator(output)) {
      const std::string name = entry.path().filename().string();
      if (!IsIndexPage(name)) continue;
      const std::string page = platform::ReadFileBytes(entry.path()).value_or("");
      EXPECT_EQ(LeftPlaceholder(page), "") << name;
      pages[Between(page, "<p class=\"clsSectionHeader\">", "</p>")] = page;
    }
    return pages;
  }

  fs::path corpus_;
  ScratchFolder scratch_{"console-tables"};
  platform::ProgIdFactory factory_;
};

TEST_F(ConsoleTablePagesTest, SampleDatabasesGetOnePagePerTable) {
  const Database databases[] = {{"tsql2000/pubs", "instpubs.sql", "0", 11},
                                {"tsql2000/northwind", "instnwnd.sql", "0", 13},
                                {"tsql2005/adventureworks", "instawdb.sql", "3", 71},
                                {"firebird/employee", "employee.sql", "1", 10}};
  for (const Database& database : databases) {
    const fs::path output = Run(database);
    if (output.empty()) continue;
    const auto pages = TablePages(output, false);
    EXPECT_EQ(pages.size(), database.tablePages) << database.folder;
    if (std::string(database.folder) != "tsql2000/pubs") continue;
    // publishers is referred to by titles, pub_info and employee.
    for (const auto& [name, page] : pages) {
      if (page.find("<h1 class=\"clsObjectName\">publishers</h1>") == std::string::npos) continue;
      for (const char* referring : {">titles<", ">pub_info<", ">employee<"}) {
        EXPECT_NE(page.find(referring), std::string::npos) << referring;
      }
    }
  }
}

TEST_F(ConsoleTablePagesTest, FirstResponderKitTablesArePagesOfTheirOwners) {
  const fs::path output = Run({"tsql2005/first-responder-kit", "", "3", 0});
  if (output.empty()) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus_ / "tsql2005/first-responder-kit");
  EXPECT_TRUE(TablePages(output, false).empty());
  std::map<std::string, std::map<char, int>> owners;
  for (const auto& [name, page] : TablePages(output, true)) {
    const size_t heading = page.find("<h1 class=\"clsObjectName\">");
    ASSERT_NE(heading, std::string::npos) << name;
    ++owners[OwnerOf(page)][page[heading + 26]];
  }
  EXPECT_EQ(owners["dbo.sp_Blitz"]['#'], 25);
  EXPECT_EQ(owners["dbo.sp_Blitz"]['@'], 3);
  EXPECT_EQ(owners["dbo.sp_BlitzWho"]['#'], 1);
  // @blocked and @LiveQueryPlans are declared in the dynamic SQL that
  // sp_BlitzWho builds and runs, which the analysis reads as its code.
  EXPECT_EQ(owners["dbo.sp_BlitzWho"]['@'], 2);
  EXPECT_EQ(owners["dbo.sp_ineachdb"]['#'], 1);
  size_t localPages = 0;
  for (const auto& [owner, kinds] : owners) {
    for (const auto& [kind, count] : kinds) localPages += static_cast<size_t>(count);
  }
  EXPECT_EQ(localPages, 32u);
}

// Every named CREATE INDEX of the sample databases gets its page, filed
// as "name on table"; the table pages list their indices.
TEST_F(ConsoleTablePagesTest, SampleDatabasesGetOnePagePerIndex) {
  const Database databases[] = {{"tsql2000/pubs", "instpubs.sql", "0", 7},
                                {"tsql2000/northwind", "instnwnd.sql", "0", 26},
                                {"tsql2005/adventureworks", "instawdb.sql", "3", 103},
                                {"firebird/employee", "employee.sql", "1", 12}};
  for (const Database& database : databases) {
    const fs::path output = Run(database);
    if (output.empty()) continue;
    const auto indices = IndexPages(output);
    EXPECT_EQ(indices.size(), database.tablePages) << database.folder;
    // Each index is listed on its table's page.
    const auto tables = TablePages(output, false);
    for (const auto& [entry, page] : indices) {
      const size_t on = entry.find(" on ");
      ASSERT_NE(on, std::string::npos) << entry;
      const std::string heading = "<h1 class=\"clsObjectName\">" + entry.substr(on + 4) + "</h1>";
      for (const auto& [name, table] : tables) {
        if (table.find(heading) == std::string::npos) continue;
        EXPECT_NE(table.find(">" + entry.substr(0, on) + "<"), std::string::npos) << entry << " on " << name;
      }
    }
    const std::string folder = database.folder;
    if (folder == "tsql2000/pubs") {
      for (const char* entry : {"titleidind on sales", "titleidind on titleauthor", "titleidind on roysched"}) {
        EXPECT_TRUE(indices.count(entry)) << entry;
      }
    }
    if (folder == "tsql2005/adventureworks") {
      // The details of an XML index end with its XML cell set.
      size_t xml = 0;
      for (const auto& [entry, page] : indices) {
        const std::string details = Between(page, "summary='Details'>", "</table>");
        EXPECT_NE(details.find("> XML&nbsp;</td>"), std::string::npos) << entry;
        xml += details.ends_with("> Yes </td>  </tr> ");
      }
      EXPECT_EQ(xml, 8u);
      EXPECT_TRUE(indices.count("IX_vProductAndDescription on Production.vProductAndDescription"));
    }
  }
}

// One page per trigger, none for the RAISERROR text of pubs that mentions
// "create trigger"; each filed by its events and timing, and none reads or
// changes the INSERTED and DELETED pseudo tables.
TEST_F(ConsoleTablePagesTest, SampleDatabasesGetOnePagePerTrigger) {
  const Database databases[] = {{"tsql2000/pubs", "instpubs.sql", "0", 1},
                                {"tsql2005/adventureworks", "instawdb.sql", "3", 11},
                                {"firebird/employee", "employee.sql", "1", 4}};
  using Names = std::set<std::string>;
  for (const Database& database : databases) {
    const fs::path output = Run(database);
    if (output.empty()) continue;
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::directory_iterator(output)) {
      if (!IsTriggerPage(entry.path().filename().string())) continue;
      const std::string page = platform::ReadFileBytes(entry.path()).value_or("");
      EXPECT_EQ(LeftPlaceholder(page), "") << entry.path();
      pages[Between(page, "<h1 class=\"clsObjectName\">", "</h1>")] = page;
    }
    EXPECT_EQ(pages.size(), database.tablePages) << database.folder;
    for (const auto& [name, page] : pages) {
      const std::string access = Between(page, "Data Source Activity", "</table>");
      for (const char* pseudo : {">inserted<", ">deleted<", ">INSERTED<", ">DELETED<"}) {
        EXPECT_EQ(access.find(pseudo), std::string::npos) << name << pseudo;
      }
    }
    const std::string folder = database.folder;
    if (folder == "tsql2000/pubs") {
      const std::string& page = pages["employee_insupd"];
      EXPECT_NE(page.find("On table: <a href=\"2_"), std::string::npos);
      EXPECT_NE(page.find(">employee</a>"), std::string::npos);
      EXPECT_NE(page.find(">jobs<"), std::string::npos);
      EXPECT_NE(page.find("Job id 1 expects the default level of 10."), std::string::npos);
      EXPECT_NE(page.find("The level for job_id:%d should be between %d and %d."), std::string::npos);
      EXPECT_EQ(TriggersFiledUnder(output, "Triggers__On insert"), Names{"employee_insupd"});
      EXPECT_EQ(TriggersFiledUnder(output, "Triggers__On update"), Names{"employee_insupd"});
      EXPECT_EQ(TriggersFiledUnder(output, "Triggers__After table changes"), Names{"employee_insupd"});
      EXPECT_EQ(TriggersFiledUnder(output, "Triggers__Transactional"), Names{"employee_insupd"});
      EXPECT_TRUE(TriggersFiledUnder(output, "Triggers__On delete").empty());
    }
    if (folder == "tsql2005/adventureworks") {
      EXPECT_EQ(TriggersFiledUnder(output, "Triggers__Instead of table changes"),
                (Names{"HumanResources.dEmployee", "Purchasing.dVendor"}));
      EXPECT_EQ(TriggersFiledUnder(output, "Triggers__On delete").size(), 3u);
    }
    if (folder == "firebird/employee") {
      // The file's later ALTER TRIGGER ... INACTIVE changes no timing.
      EXPECT_EQ(TriggersFiledUnder(output, "Triggers__Before table changes"), (Names{"set_cust_no", "set_emp_no"}));
    }
  }
}

}  // namespace
