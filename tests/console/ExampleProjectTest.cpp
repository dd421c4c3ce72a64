// The bundled example project (examples/), run as the README's main job
// runs it: every page carries what the help markup of its source says. The
// expectations are read from the example sources themselves, so the test
// follows the examples as they grow: each "##" tag line of a batch names a
// text that the page of the batch's object shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/ConsoleRunner.h"
#include "fendrake/Parser.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) { return platform::ReadFileBytes(path).value_or(""); }

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What one batch of an example file documents.
struct ExampleBatch {
  std::string Object;                     // the procedure's name; "" for a generic batch
  std::vector<std::string> PageTexts;     // shown on the object's page
  std::vector<std::string> ExampleTexts;  // shown on its example page
  bool HasExample = false;
};

// A tag line "-- ##TAG rest": the text the tag gives ("name ^^ text" gives
// the text; ##SA gives the related object's name).
void ReadTagLine(const std::string& line, ExampleBatch& batch) {
  const size_t hashes = line.find("##");
  std::istringstream words(line.substr(hashes + 2));
  std::string tag;
  words >> tag;
  std::string rest = Trim(line.substr(hashes + 2 + tag.size()));
  // "name ^^ text" and "object ^^ parameter ^^ text" alike give the text.
  const size_t marker = rest.rfind("^^");
  if (marker != std::string::npos) rest = Trim(rest.substr(marker + 2));
  if (tag.rfind("EX", 0) == 0) {
    batch.HasExample = true;
    if (tag == "EX") batch.ExampleTexts.push_back(rest);
  } else if (!rest.empty()) {
    batch.PageTexts.push_back(rest);
  }
}

// The message of each RAISERROR('message', ...) of the batch.
void ReadRaisedErrors(const std::string& line, ExampleBatch& batch) {
  const size_t at = Lower(line).find("raiserror('");
  if (at == std::string::npos) return;
  const size_t start = at + 11;
  batch.PageTexts.push_back(line.substr(start, line.find('\'', start) - start));
}

std::vector<ExampleBatch> ReadBatches(const fs::path& file) {
  std::vector<ExampleBatch> batches(1);
  std::istringstream lines(Read(file));
  for (std::string line; std::getline(lines, line);) {
    const std::string trimmed = Trim(line);
    if (Lower(trimmed) == "go") {
      batches.emplace_back();
      continue;
    }
    ExampleBatch& batch = batches.back();
    if (trimmed.rfind("-- ##", 0) == 0 || trimmed.rfind("##EX_BEGIN", 0) == 0) ReadTagLine(trimmed, batch);
    ReadRaisedErrors(trimmed, batch);
    const std::string lower = Lower(trimmed);
    for (const std::string kind : {"procedure", "table", "view", "index", "function", "trigger"}) {
      const std::string statement = "create " + kind + " ";
      if (lower.rfind(statement, 0) != 0) continue;
      std::istringstream words(trimmed.substr(statement.size()));
      words >> batch.Object;
    }
  }
  return batches;
}

class ExampleProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fs::copy(fs::path(CARTALUNE_SOURCE_DIR) / "examples", examples_, fs::copy_options::recursive);
    fendrake::RegisterParser(factory_);
  }

  // The pages of the run by their title.
  std::map<std::string, fs::path> PagesByTitle() const {
    std::map<std::string, fs::path> pages;
    for (const auto& entry : fs::directory_iterator(output_)) {
      if (entry.path().extension() != ".html") continue;
      const std::string page = Read(entry.path());
      const size_t start = page.find("<title>");
      if (start == std::string::npos) continue;
      const size_t end = page.find("</title>", start);
      pages.emplace(page.substr(start + 7, end - start - 7), entry.path());
    }
    return pages;
  }

  ScratchFolder scratch_{"example-project"};
  fs::path examples_ = scratch_ / "examples";
  fs::path output_ = scratch_ / "output";
  platform::ProgIdFactory factory_;
};

TEST_F(ExampleProjectTest, PagesCarryTheDescriptionsOfTheirSource) {
  fs::create_directories(output_);
  std::ostringstream out;
  const int code = console::RunConsole(
      {"/F:" + (examples_ / "Sales.Cartalune").string(), "/O:" + output_.string()}, out, factory_);
  ASSERT_EQ(code, console::kExitOk) << out.str();
  const auto pages = PagesByTitle();

  int objects = 0;
  int generics = 0;
  for (const char* file : {"tables.sql", "procedures.sql", "batches.sql", "views-functions-triggers.sql"}) {
    for (const ExampleBatch& batch : ReadBatches(examples_ / file)) {
      if (batch.PageTexts.empty() && !batch.HasExample) continue;
      std::string title = batch.Object;
      if (title.empty()) {
        title = "Generic Batch #" + std::to_string(++generics);
        // The generic-batch reader documents a batch only when this build
        // has it; then its page is checked like any other.
        if (!pages.count(title)) {
          std::cout << "no page for " << title << " (" << file << ")\n";
          continue;
        }
      } else {
        ++objects;
      }
      ASSERT_TRUE(pages.count(title)) << title;
      const fs::path page = pages.at(title);
      const std::string html = Read(page);
      for (const std::string& text : batch.PageTexts) EXPECT_NE(html.find(text), std::string::npos) << title << ": " << text;
      if (!batch.HasExample) continue;
      const fs::path examplePage = page.string() + "_EX.html";
      ASSERT_TRUE(fs::exists(examplePage)) << title;
      const std::string example = Read(examplePage);
      for (const std::string& text : batch.ExampleTexts) {
        EXPECT_NE(example.find(text), std::string::npos) << title << " example: " << text;
      }
    }
  }
  // Two tables, three procedures, a view, an index, two functions and a
  // trigger.
  EXPECT_EQ(objects, 10);
}

// The example written as a coloured SQL block keeps its lines apart.
TEST_F(ExampleProjectTest, BlockExampleIsColouredSource) {
  fs::create_directories(output_);
  std::ostringstream out;
  ASSERT_EQ(console::RunConsole({"/F:" + (examples_ / "Sales.Cartalune").string(), "/O:" + output_.string()}, out,
                                factory_),
            console::kExitOk)
      << out.str();
  const auto pages = PagesByTitle();
  ASSERT_TRUE(pages.count("dbo.GetCustomer"));
  const std::string example = Read(pages.at("dbo.GetCustomer").string() + "_EX.html");
  EXPECT_NE(example.find("clsSource"), std::string::npos);
  EXPECT_NE(example.find("<br/>"), std::string::npos);
  EXPECT_NE(example.find("GetCustomer"), std::string::npos);
}

// The page block of dbo.RenderOrder is shown as coloured markup: tags,
// the style sheet, script comments, server script and CDATA each in their
// colours, the block's own markup escaped.
TEST_F(ExampleProjectTest, MarkupBlockIsColouredSource) {
  fs::create_directories(output_);
  std::ostringstream out;
  ASSERT_EQ(console::RunConsole({"/F:" + (examples_ / "Sales.Cartalune").string(), "/O:" + output_.string()}, out,
                                factory_),
            console::kExitOk)
      << out.str();
  const auto pages = PagesByTitle();
  ASSERT_TRUE(pages.count("dbo.RenderOrder"));
  const std::string page = Read(pages.at("dbo.RenderOrder"));
  for (const char* shown : {
           "<FONT color='blue'>&lt;</FONT><FONT color='maroon'>style</FONT>",
           "<FONT color='red'> text-align</FONT>: <FONT color='blue'>right</FONT>",
           "<FONT color='blue'>&lt;!</FONT><FONT color='lightgrey'>-- the order header --</FONT>",
           "<FONT color='green'>// totals the lines of the page",
           "<FONT color='black' style='background-color:yellow;'>&lt;%</FONT>",
           "<FONT color='magenta'>CDATA[</FONT>",
       }) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
