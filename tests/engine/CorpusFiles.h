#pragma once
// Where the shared SQL corpus is and which dialect each of its files is in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/support/EngineDialect.h"

namespace fendrake::testing {

inline int32_t CorpusDialectOf(const std::filesystem::path& file) {
  const std::string path = file.generic_string();
  if (path.find("/firebird/") != std::string::npos) return kDialectFirebird;
  if (path.find("/tsql2005/") != std::string::npos) return kDialectSqlServer2005;
  return kDialectSqlServer2000;
}

// CARTALUNE_CORPUS_DIR in the environment, else the copy beside the tree.
inline std::filesystem::path CorpusFolder() {
  if (const char* env = std::getenv("CARTALUNE_CORPUS_DIR"); env != nullptr && *env != '\0') return env;
  return CARTALUNE_CORPUS_DIR;
}

// Why a test that needs the corpus skips: where it looked and how to name
// another place.
inline std::string NoCorpusAt(const std::filesystem::path& missing) {
  return "no corpus at " + missing.string() + " (set CARTALUNE_CORPUS_DIR to the corpus folder)";
}
// The same for a file or folder named relative to the corpus folder.
inline std::string NoCorpusFile(const std::string& relative) { return NoCorpusAt(CorpusFolder() / relative); }

}  // namespace fendrake::testing
