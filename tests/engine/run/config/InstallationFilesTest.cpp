// The installation tree as the build lays it out in the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kProgram = CARTALUNE_PROGRAM_DIR;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line break is CR LF and the file ends with one.
void ExpectCrLf(const fs::path& path) {
  const std::string text = ReadAll(path);
  ASSERT_FALSE(text.empty()) << path;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << path << " bare LF at byte " << i;
    }
  }
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << path;
}

std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const char* const kLanguageFolders[] = {"tsql", "firebird", "asa"};
const char* const kColourTables[] = {"ColorTable.txt", "ColorProcTable.txt", "ColorSetTable.txt",
                                     "ColorGlobal.txt", "ColorSystem.txt"};
const char* const kColourFolders[] = {"", "Templates/Color/FireBird/", "Templates/Color/ASA/",
                                      "Templates/Color/SQL2005/"};

TEST(InstallationFiles, LanguageFilesAreCrLfWithEverySection) {
  const std::set<std::string> expected = {"General",    "Column",   "Constraint", "Index",
                                          "Parameter",  "ResultSet", "Trigger",   "Properties",
                                          "Permission", "Role",     "Error",      "Message",
                                          "RDL",        "TypeName"};
  for (const char* folder : kLanguageFolders) {
    const fs::path file = kProgram / "Templates/1033" / folder / "lang.ini";
    ExpectCrLf(file);
    std::set<std::string> sections;
    size_t entries = 0;
    for (const std::string& line : Lines(file)) {
      if (line.size() > 2 && line.front() == '[') sections.insert(line.substr(1, line.size() - 2));
      if (line.find('=') != std::string::npos) ++entries;
    }
    EXPECT_EQ(sections, expected) << folder;
    // 41 shared + 13 page captions, then the formatter sections.
    EXPECT_EQ(entries, 54u + 6 + 8 + 8 + 5 + 3 + 9 + 18 + 1 + 6 + 5 + 4 + 20 + 21) << folder;
  }
}

TEST(InstallationFiles, ColourTablesHoldKeywordColourPairs) {
  for (const char* folder : kColourFolders) {
    for (const char* table : kColourTables) {
      const fs::path file = kProgram / (std::string(folder) + table);
      ExpectCrLf(file);
      const auto lines = Lines(file);
      EXPECT_GE(lines.size(), 8u) << file;
      for (const std::string& line : lines) {
        const auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << file << ": " << line;
        EXPECT_GT(eq, 0u) << file;
        EXPECT_LT(eq + 1, line.size()) << file << ": " << line;
      }
    }
  }
}

TEST(InstallationFiles, TemplatesAreWrittenInBase16) {
  for (const char* name :
       {"template.nhtml", "template.nhhk", "template_at.nhtml", "template.nhhc", "template.nhhp",
        "template_ix.nhtml", "template_sp.nhtml", "template_tbl.nhtml", "template_trg.nhtml",
        "template_vw.nhtml", "template_udt.nhtml", "template_fn.nhtml", "template_rl.nhtml",
        "template_msg.nhtml", "template_rdl.nhtml"}) {
    const std::string hex = ReadAll(kProgram / name);
    ASSERT_FALSE(hex.empty()) << name;
    EXPECT_EQ(hex.size() % 2, 0u) << name;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
  }
  EXPECT_TRUE(fs::exists(kProgram / "Brevam.htm"));
  EXPECT_TRUE(fs::exists(kProgram / "stylesheet.css"));
  EXPECT_TRUE(fs::exists(kProgram / "xml/Types.xml"));
  EXPECT_FALSE(fs::exists(kProgram / "templates")) << "readable sources are not installed";
}

// Header cells carry the alignment of their column (align='center' above
// the Yes/No cells); the style sheet leaves it to them.
TEST(InstallationFiles, StyleSheetLeavesTableHeadersTheirColumnsAlignment) {
  const std::string css = ReadAll(kProgram / "stylesheet.css");
  const size_t rule = css.find("td.clsTableHeader");
  ASSERT_NE(rule, std::string::npos);
  const std::string body = css.substr(rule, css.find('}', rule) - rule);
  EXPECT_EQ(body.find("text-align"), std::string::npos) << body;
}

}  // namespace
