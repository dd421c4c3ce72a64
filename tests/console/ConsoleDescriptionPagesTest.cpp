// Descriptions given after a procedure's definition, through the console
// runner: a SQL Server 2005 procedure documented with extended properties
// and a Firebird procedure documented with COMMENT ON show their
// descriptions on their pages, and the statements after the code on their
// source pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "fendrake/Parser.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::T;

std::string Read(const fs::path& path) { return platform::ReadFileBytes(path).value_or(""); }

// The page text without its markup, blanks collapsed, so that phrases read
// as a reader sees them whatever the colouring wraps around their words.
std::string VisibleText(const std::string& page) {
  std::string text;
  bool inTag = false;
  for (char c : page) {
    if (c == '<') inTag = true;
    if (!inTag) text.push_back(c == '\r' || c == '\n' || c == '\t' ? ' ' : c);
    if (c == '>') inTag = false;
  }
  for (const auto& [entity, plain] : {std::pair<const char*, const char*>{"&nbsp;", " "}, {"&#39;", "'"},
                                      {"&apos;", "'"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at)) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  std::string collapsed;
  for (char c : text) {
    if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
    collapsed.push_back(c);
  }
  return collapsed;
}

class ConsoleDescriptionPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fendrake::RegisterParser(factory_);
  }

  // Runs the fixture file in the project dialect; the output folder.
  fs::path Run(const char* file, const char* dialect) {
    const fs::path output = scratch_ / fs::path(file).stem();
    fs::create_directories(output);
    auto settings = fendrake::NewSettingsList();
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Procs", "1"}, {"Tables", "1"}, {"Source", "1"}, {"ExtendedProperties", "1"}, {"EMSource", "1"},
             {"HTMLOutput", "1"}, {"CHM", "0"}, {"Project", "Descriptions.chm"}, {"ProjectName", "Descriptions"}}) {
      settings->Add(T(key), T(value));
    }
    settings->Add(T("Dialect"), T(dialect));
    settings->Add(T("LoadDirectory"), T((fs::path(CARTALUNE_FIXTURES_DIR) / "descriptions").string()));
    settings->Add(T("SaveDirectory"), T(output.string()));
    auto files = fendrake::NewSelectedFilesList();
    files->Add(T(file), T(file));
    std::string bytes;
    EXPECT_TRUE(platform::ToWindows1252(fendrake::ProjectFileText(*settings, *files), bytes));
    const fs::path project = scratch_ / (output.filename().string() + ".Cartalune");
    std::ofstream(project, std::ios::binary) << bytes;
    std::ostringstream out;
    EXPECT_EQ(console::RunConsole({"/F:" + project.string()}, out, factory_), console::kExitOk) << out.str();
    return output;
  }

  ScratchFolder scratch_{"console-descriptions"};
  platform::ProgIdFactory factory_;
};

TEST_F(ConsoleDescriptionPagesTest, ExtendedPropertiesOfASqlServerProcedure) {
  const fs::path output = Run("extended-properties.sql", "3");
  const std::string page = VisibleText(Read(output / "1_1.html"));
  ASSERT_NE(page.find("dbo.GetCustomerOrders"), std::string::npos) << page;
  for (const char* text : {"Lists the orders of one customer.", "The customer whose orders are listed.",
                           "Only orders placed on or after this day.", "One row for the customer."}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
  }
  const std::string source = VisibleText(Read(output / "1_1.html_src.html"));
  const size_t code = source.find("CREATE PROCEDURE dbo.GetCustomerOrders");
  const std::string namedCall = "@value = N'Lists the orders of one customer.'";
  const size_t named = source.find(namedCall);
  const size_t parameter = source.find("N'Only orders placed on or after this day.'");
  ASSERT_NE(code, std::string::npos) << source;
  ASSERT_NE(named, std::string::npos) << source;
  ASSERT_NE(parameter, std::string::npos) << source;
  EXPECT_LT(code, named);
  EXPECT_LT(code, parameter);
  // Each batch is shown once.
  EXPECT_EQ(source.find(namedCall, named + namedCall.size()), std::string::npos) << source;
}

TEST_F(ConsoleDescriptionPagesTest, CommentsOnAFirebirdProcedure) {
  const fs::path output = Run("comment-on.sql", "1");
  const std::string page = VisibleText(Read(output / "1_1.html"));
  ASSERT_NE(page.find("CUSTOMER_TOTAL"), std::string::npos) << page;
  for (const char* text : {"The value of every sale to one customer.", "The customer's number.",
                           "The sum of the sale values."}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
  }
  const std::string source = VisibleText(Read(output / "1_1.html_src.html"));
  const size_t code = source.find("CREATE PROCEDURE CUSTOMER_TOTAL");
  const size_t comment = source.find("COMMENT ON PROCEDURE CUSTOMER_TOTAL");
  const size_t parameter = source.find("COMMENT ON PARAMETER CUSTOMER_TOTAL.TOTAL");
  ASSERT_NE(code, std::string::npos) << source;
  ASSERT_NE(comment, std::string::npos) << source;
  ASSERT_NE(parameter, std::string::npos) << source;
  EXPECT_LT(code, comment);
  EXPECT_LT(comment, parameter);
}

}  // namespace
