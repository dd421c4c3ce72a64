// Every SQL file of the shared corpus goes through the run's preparation,
// the splitter and the batch classifier; the procedures documented must be
// exactly those that the file defines with CREATE, ALTER or RECREATE
// PROCEDURE outside comments and string literals, found here by a small
// tokenizer of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/text/CommentQuotes.h"
#include "engine/support/Batches.h"
#include "platform/Paths.h"
#include "tests/engine/CorpusFiles.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;

bool IsWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         c == U'@' || c == U'#' || c == U'$';
}

// The words of the SQL outside comments and string literals; a bracketed or
// double-quoted identifier is one word without its quoting, a dot one word.
std::vector<Text> Words(const Text& sql) {
  std::vector<Text> words;
  size_t i = 0;
  while (i < sql.size()) {
    const char32_t c = sql[i];
    if (c == U'-' && i + 1 < sql.size() && sql[i + 1] == U'-') {
      i = sql.find(U'\n', i);
      if (i == Text::npos) break;
    } else if (c == U'/' && i + 1 < sql.size() && sql[i + 1] == U'*') {
      i = sql.find(U"*/", i + 2);
      if (i == Text::npos) break;
      i += 2;
    } else if (c == U'\'') {
      ++i;
      while (i < sql.size() && !(sql[i] == U'\'' && (i + 1 >= sql.size() || sql[i + 1] != U'\''))) {
        i += sql[i] == U'\'' ? 2 : 1;
      }
      ++i;
    } else if (c == U'[' || c == U'"') {
      const size_t close = sql.find(c == U'[' ? U']' : U'"', i + 1);
      if (close == Text::npos) break;
      words.push_back(sql.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (IsWordChar(c)) {
      size_t end = i;
      while (end < sql.size() && IsWordChar(sql[end])) ++end;
      words.push_back(platform::LowerAscii(sql.substr(i, end - i)));
      i = end;
    } else {
      if (c == U'.') words.push_back(T("."));
      ++i;
    }
  }
  return words;
}

std::set<Text> DefinedProcedures(const Text& sql) {
  std::set<Text> names;
  const std::vector<Text> w = Words(sql);
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    const bool verb = w[i] == U"create" || w[i] == U"alter" || w[i] == U"recreate";
    if (!verb) continue;
    size_t k = i + 1;
    if (w[i] == U"create" && k + 1 < w.size() && w[k] == U"or" && w[k + 1] == U"alter") k += 2;
    if (k >= w.size() || (w[k] != U"proc" && w[k] != U"procedure")) continue;
    Text name;
    for (++k; k < w.size(); ++k) {
      name += platform::LowerAscii(w[k]);
      if (k + 1 >= w.size() || w[k + 1] != U".") break;
      name += U'.';
      ++k;
    }
    if (!name.empty()) names.insert(name);
  }
  return names;
}

class ProcedureCorpusTest : public testing::AnalysisTest {};

TEST_F(ProcedureCorpusTest, EveryDefinedProcedureIsFoundAndNoOther) {
  const fs::path corpus = testing::CorpusFolder();
  if (!fs::is_directory(corpus)) GTEST_SKIP() << testing::NoCorpusAt(corpus);
  Settings().ParseProcs = true;
  Settings().IncludeTemps = true;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".sql") continue;
    ++files;
    SetEngineDialect(testing::CorpusDialectOf(entry.path()));
    const Text raw = ProcessSqlFile(entry.path());
    std::set<Text> found;
    for (const ProcDetailPtr& proc : Procedures().Members()) {
      found.insert(platform::LowerAscii(proc->Name));
    }
    const std::set<Text> expected = DefinedProcedures(raw);
    std::cout << fs::relative(entry.path(), corpus).generic_string() << ": " << found.size() << " procedures found, "
              << expected.size() << " defined\n";
    for (const Text& name : expected) EXPECT_TRUE(found.count(name)) << "missed " << platform::ToUtf8(name);
    for (const Text& name : found) EXPECT_TRUE(expected.count(name)) << "false " << platform::ToUtf8(name);
  }
  EXPECT_GT(files, 0u);
  EXPECT_EQ(LogText().find("Cartalune encountered an error"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
