#pragma once
// Where the shared SQL corpus is: CARTALUNE_CORPUS_DIR in the environment,
// else the copy beside the source tree.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path BenchCorpusFolder() {
  if (const char* env = std::getenv("CARTALUNE_CORPUS_DIR"); env != nullptr && *env != '\0') return env;
  return CARTALUNE_CORPUS_DIR;
}
