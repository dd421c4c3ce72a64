// Whole corpus files coloured with the installation's tables give, block
// for block, the pages that colouring one table entry after another gave:
// the digests were taken from that implementation before the keyword stage
// became one pass over the source.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EngineLogCapture.h"
#include "engine/support/ColorTables.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/SourceColouring.h"
#include "platform/Paths.h"
#include "tests/engine/CorpusFiles.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::Text;

// Each pinned digest covers this many lines, so a mismatch points at a hundred-line range instead
// of a whole page. Changing the number moves every cut and makes the pinned digests useless.
constexpr size_t kLinesPerBlock = 100;

// Fills the five tables from the install folder, then appends the dialect's file of the same name.
// A dialect without a folder gets the base files alone. A file that yields no text counts as
// empty, so nothing fails here.
void LoadInstallationTables(int32_t dialect) {
  const fs::path install = fs::path(CARTALUNE_SOURCE_DIR) / "install";
  const char* folder = dialect == kDialectFirebird        ? "FireBird"
                       : dialect == kDialectSqlAnywhere   ? "ASA"
                       : dialect == kDialectSqlServer2005 ? "SQL2005"
                                                          : nullptr;
  for (ColorTableKind kind : {ColorTableKind::Keywords, ColorTableKind::Procedures, ColorTableKind::SetOptions,
                              ColorTableKind::GlobalVariables, ColorTableKind::SystemObjects}) {
    const std::string name = platform::ToUtf8(ColorTableFileName(kind));
    ColorTable(kind).SetAttributeString(platform::ReadTextFile(install / name).value_or(Text()));
    if (folder) {
      ColorTable(kind).AppendAttributeString(
          platform::ReadTextFile(install / "Templates" / "Color" / folder / name).value_or(Text()));
    }
  }
}

// Xors in each byte and then multiplies, wrapping modulo 2^64. The unsigned char matters: a signed
// byte above 127 would be sign-extended and change the upper bits.
std::string Digest(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  // Sixteen hexadecimal digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Cuts after every hundredth line feed, so 250 lines give blocks of 100, 100 and 50. A last line
// without a line feed still counts, and empty input gives no blocks.
std::vector<std::string> BlockDigests(const std::string& html) {
  std::vector<std::string> digests;
  size_t from = 0;
  while (from < html.size()) {
    size_t to = from;
    for (size_t lines = 0; to < html.size() && lines < kLinesPerBlock; ++lines) {
      const size_t lineFeed = html.find('\n', to);
      to = lineFeed == std::string::npos ? html.size() : lineFeed + 1;
    }
    digests.push_back(Digest(html.substr(from, to - from)));
    from = to;
  }
  return digests;
}

// The pinned list gives bare file names, so the folder is dropped from the key. Of two files with
// the same name in different folders, the one visited last wins.
std::map<std::string, fs::path> CorpusFilesByName() {
  std::map<std::string, fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(testing::CorpusFolder())) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = entry.path();
  }
  return files;
}

class SourceColouringCorpusTest : public testing::EngineLogCapture {
 protected:
  // The tables and the dialect live outside the fixture, so what one corpus file loaded would
  // otherwise colour the tests that run later.
  void TearDown() override {
    ResetColorTables();
    SetEngineDialect(kDialectSqlServer2000);
    EngineLogCapture::TearDown();
  }
};

TEST_F(SourceColouringCorpusTest, PagesStayAsTheyWere) {
  if (!fs::is_directory(testing::CorpusFolder())) GTEST_SKIP() << testing::NoCorpusAt(testing::CorpusFolder());
  const std::map<std::string, fs::path> corpus = CorpusFilesByName();
  std::ifstream pinned(fs::path(CARTALUNE_SOURCE_DIR) / "tests" / "fixtures" / "colouring" / "corpus-digests.txt");
  ASSERT_TRUE(pinned);
  size_t compared = 0;
  for (std::string line; std::getline(pinned, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, mode;
    fields >> name >> mode;
    const std::vector<std::string> expected{std::istream_iterator<std::string>(fields), {}};
    // Stops here because corpus.at would throw for a name that is absent.
    ASSERT_TRUE(corpus.count(name)) << name;
    const fs::path file = corpus.at(name);
    const int32_t dialect = testing::CorpusDialectOf(file);
    SetEngineDialect(dialect);
    LoadInstallationTables(dialect);
    // The full mode is given every name of the procedure table, so that
    // each of its entries is applied where the source calls it.
    Attributes names;
    for (const AttributeItemPtr& item : ColorTable(ColorTableKind::Procedures).Items()) names.Add(item->Key, U"");
    const bool execOnly = mode == "exec";
    const Text source = platform::ReadTextFile(file).value_or(Text());
    const std::vector<std::string> digests =
        BlockDigests(platform::ToUtf8(ColorCodeSource(source, execOnly ? nullptr : &names, execOnly)));
    // The loop below indexes both lists by the same number, so unequal lengths must end the test
    // first.
    ASSERT_EQ(digests.size(), expected.size()) << name << " " << mode;
    for (size_t block = 0; block < digests.size(); ++block) {
      EXPECT_EQ(digests[block], expected[block])
          << name << " " << mode << ": lines " << block * kLinesPerBlock + 1 << " to " << (block + 1) * kLinesPerBlock;
    }
    ++compared;
  }
  // Without this count a list that lost its entries would pass with nothing compared.
  EXPECT_EQ(compared, 10u);
}

}  // namespace
}  // namespace fendrake
