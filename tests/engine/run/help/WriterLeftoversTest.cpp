// What a writer ended before it could tidy up leaves goes with the step;
// what was there before, and scratch that is not the writer's (another
// run's help stage made meanwhile), stays.
#include "engine/run/help/WriterLeftovers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/ScratchFolder.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;

TEST(WriterLeftoversTest, OnlyTheWritersNewScratchIsRemoved) {
  ScratchFolder folder("writer-leftovers");
  ScratchFolder outside("writer-leftovers-outside");
  std::ofstream(outside / "kept.txt") << "outside";
  std::ofstream(folder / ".cartalune-earlier0000.tmp") << "kept";
  fs::create_directory(folder / ".cartalune-pdf-earlier");
  {
    const WriterLeftovers leftovers(folder.Path());
    fs::create_directories(folder / ".cartalune-pdf-new" / "inner");
    std::ofstream(folder / ".cartalune-pdf-new" / "inner" / "part-1.pdf") << "x";
    fs::create_directory_symlink(outside.Path(), folder / ".cartalune-pdf-new" / "out");
    std::ofstream(folder / ".cartalune-abcdefghij.tmp") << "x";
    fs::create_symlink(outside / "kept.txt", folder / ".cartalune-link0000.tmp");
    fs::create_directory(folder / ".cartalune-chm-other");
    std::ofstream(folder / ".cartalune-chm-other" / "Project.hhp") << "x";
    std::ofstream(folder / "Project.pdf") << "pdf";
  }
  for (const char* gone : {".cartalune-pdf-new", ".cartalune-abcdefghij.tmp", ".cartalune-link0000.tmp"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / gone))) << gone;
  }
  for (const char* kept : {".cartalune-earlier0000.tmp", ".cartalune-pdf-earlier", ".cartalune-chm-other/Project.hhp",
                           "Project.pdf"}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder / kept))) << kept;
  }
  EXPECT_TRUE(fs::exists(outside / "kept.txt"));
}

}  // namespace
}  // namespace fendrake
