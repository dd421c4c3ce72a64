// Every file of the shared SQL corpus goes through the splitter of its
// dialect; each one must end (no hang, no crash) with pieces cut from its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "EngineLogCapture.h"
#include "tests/engine/CorpusFiles.h"
#include "engine/support/Batches.h"
#include "engine/support/ColorTables.h"
#include "engine/support/SectionSQLCode.h"
#include "engine/support/SourceColouring.h"
#include "engine/support/EngineDialect.h"
#include "platform/Paths.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;

// What the run hands to the splitter: a blank and a line break in front.
Text PreparedText(const fs::path& file) {
  return T(" \r\n") + platform::ReadTextFile(file).value_or(Text());
}

// Pieces are slices of the text: each one follows the one before, none
// overlaps another, none is blank.
void ExpectPiecesInOrder(const Batches& batches, const Text& text, const fs::path& file) {
  size_t from = 0;
  for (const BatchPtr& batch : batches.Items()) {
    const size_t at = text.find(batch->SQL, from);
    ASSERT_NE(at, Text::npos) << file << " batch " << platform::ToUtf8(batch->Key);
    EXPECT_NE(batch->SQL.find_first_not_of(U" \r\n"), Text::npos) << file;
    from = at + batch->SQL.size();
  }
}

class BatchesCorpusTest : public testing::EngineLogCapture {};

TEST_F(BatchesCorpusTest, EveryCorpusFileSplits) {
  const fs::path corpus = testing::CorpusFolder();
  if (!fs::is_directory(corpus)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    const int32_t dialect = testing::CorpusDialectOf(entry.path());
    SetEngineDialect(dialect);
    Batches batches;
    const Text text = PreparedText(entry.path());
    batches.Split(text, T(entry.path().filename().string()));
    SetEngineDialect(kDialectSqlServer2000);
    ++files;
    std::cout << fs::relative(entry.path(), corpus).generic_string() << " (dialect " << dialect
              << "): " << batches.Count() << " batches\n";
    EXPECT_GT(batches.Count(), 0) << entry.path();
    ExpectPiecesInOrder(batches, text, entry.path());
  }
  EXPECT_GT(files, 0u);
}

// The source pages of a whole corpus: every batch coloured with the
// installation's tables, each must come back as HTML without a hang.
TEST_F(BatchesCorpusTest, EveryCorpusBatchColours) {
  const fs::path corpus = fendrake::testing::CorpusFolder();
  if (!fs::is_directory(corpus)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus);
  const fs::path install = fs::path(CARTALUNE_SOURCE_DIR) / "install";
  for (ColorTableKind kind : {ColorTableKind::Keywords, ColorTableKind::SetOptions, ColorTableKind::GlobalVariables,
                              ColorTableKind::SystemObjects, ColorTableKind::Procedures}) {
    ColorTable(kind).SetAttributeString(
        platform::ReadTextFile(install / platform::ToUtf8(ColorTableFileName(kind))).value_or(Text()));
  }
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".sql") continue;
    SetEngineDialect(testing::CorpusDialectOf(entry.path()));
    Batches batches;
    batches.Split(PreparedText(entry.path()), T(entry.path().filename().string()));
    for (const BatchPtr& batch : batches.Items()) {
      Text html = ColorCodeSource(batch->SQL, nullptr, false);
      SectionSQLCode(html, true);
      EXPECT_EQ(html.find(U'<', 1) == Text::npos, false) << entry.path();
    }
    SetEngineDialect(kDialectSqlServer2000);
  }
  ResetColorTables();
}

}  // namespace
}  // namespace fendrake
