// The analysis masks quotes, comment markers, keyword letters and run-time
// values behind characters of the private use area (U+E000 to U+F8FF); none
// of them may reach what a run writes. Every corpus folder and the fixtures
// of modern T-SQL are documented with every output and analysis switch on,
// and each written text file, the run's log too, is searched (skipped
// without the corpus).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "console/ConsoleRunner.h"
#include "fendrake/Parser.h"
#include "tests/ScratchFolder.h"
#include "tests/console/CorpusProject.h"
#include "tests/engine/CorpusFiles.h"

namespace {

namespace fs = std::filesystem;

struct Source {
  fs::path folder;
  const char* dialect;
};

// Everything that makes the analysis mask text or the run write it; the
// report switches read report files where a folder has them.
constexpr console::testing::ProjectKeys kEverySwitch = {
    {"Recurse", "1"},   {"Generic", "1"},   {"RAISEERROR", "1"},        {"Colorize", "1"},
    {"TempInToc", "1"}, {"DynSQL", "1"},    {"IncludeDynSQLExec", "1"}, {"IncludeDynSQLCreate", "1"},
    {"XML", "1"},       {"Security", "1"},  {"ExtendedProperties", "1"}, {"EMSource", "1"},
    {"RDLFiles", "1"},  {"RDL", "1"}};

bool IsContinuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

// The byte offset of the first private-use character (UTF-8: EE xx xx for
// U+E000 to U+EFFF, EF 80..A3 xx for U+F000 to U+F8FF), if any.
std::optional<size_t> FirstPrivateUse(const std::string& bytes) {
  for (size_t i = 0; i + 2 < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const auto third = static_cast<unsigned char>(bytes[i + 2]);
    if (!IsContinuation(second) || !IsContinuation(third)) continue;
    if (lead == 0xEE || (lead == 0xEF && second <= 0xA3)) return i;
  }
  return std::nullopt;
}

bool IsWrittenText(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".html" || extension == ".htm" || extension == ".xml" || extension == ".hhc" ||
         extension == ".hhk" || extension == ".hhp" || extension == ".js" || extension == ".log";
}

// Every written text file that holds a masking character, with the text
// around the first one.
std::string FilesWithMasks(const fs::path& output) {
  std::string found;
  for (const auto& entry : fs::recursive_directory_iterator(output)) {
    if (!entry.is_regular_file() || !IsWrittenText(entry.path())) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const std::optional<size_t> at = FirstPrivateUse(bytes)) {
      const size_t from = *at > 60 ? *at - 60 : 0;
      found += entry.path().filename().string() + ": ..." + bytes.substr(from, 90) + "...\n";
    }
  }
  return found;
}

TEST(MaskingCharacterTest, FirstPrivateUseFindsEachEndOfTheRange) {
  EXPECT_EQ(FirstPrivateUse("a\xEE\x80\x80"), 1u);          // U+E000
  EXPECT_EQ(FirstPrivateUse("ab\xEF\xA3\xBF"), 2u);         // U+F8FF
  EXPECT_EQ(FirstPrivateUse("\xEF\xA4\x80"), std::nullopt);  // U+F900
  EXPECT_EQ(FirstPrivateUse("\xED\x9F\xBF"), std::nullopt);  // U+D7FF
  EXPECT_EQ(FirstPrivateUse("caf\xC3\xA9 \xE2\x82\xAC"), std::nullopt);
}

TEST(MaskingCharacterTest, NoWrittenFileOfTheCorpusOrTheFixturesHoldsOne) {
  const fs::path corpus = fendrake::testing::CorpusFolder();
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  ScratchFolder scratch("masking-characters");
  ::setenv("CARTALUNE_MACHINE_STORE", (scratch / "machine.store").c_str(), 1);
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  const Source sources[] = {
      {corpus / "tsql2000", "0"},
      {corpus / "tsql2005", "3"},
      {corpus / "firebird", "1"},
      {corpus / "reports", "3"},
      {fs::path(CARTALUNE_FIXTURES_DIR) / "modern-tsql", "3"},
  };
  for (const Source& source : sources) {
    if (!fs::is_directory(source.folder)) continue;
    SCOPED_TRACE(source.folder.string());
    const fs::path output = scratch / source.folder.filename().string();
    fs::create_directories(output);
    const fs::path project = console::testing::WriteCorpusProject(scratch.Path(), source.folder, "", source.dialect,
                                                                   output, kEverySwitch);
    std::ostringstream out;
    const std::string log = "/L:" + (output / "run.log").string();
    ASSERT_EQ(console::RunConsole({"/F:" + project.string(), log}, out, factory), console::kExitOk) << out.str();
    EXPECT_EQ(FilesWithMasks(output), "");
  }
}

}  // namespace
