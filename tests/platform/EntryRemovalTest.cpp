// Removing a run's scratch entries from a folder others can write into:
// files, folders with what they hold and links go; what a link leads to,
// and every entry without the prefix, stay.
#include "platform/EntryRemoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(EntryRemovalTest, EntriesWithThePrefixGoAndNothingBeyondALinkIsTouched) {
  ScratchFolder folder("entry-removal");
  ScratchFolder outside("entry-removal-outside");
  std::ofstream(outside / "kept.txt") << "outside";
  std::ofstream(folder / ".scratch-file.tmp") << "x";
  fs::create_directories(folder / ".scratch-stage" / "deeper" / "deepest");
  std::ofstream(folder / ".scratch-stage" / "deeper" / "deepest" / "part.pdf") << "x";
  // Links inside a scratch folder and in its place lead outside.
  fs::create_directory_symlink(outside.Path(), folder / ".scratch-stage" / "deeper" / "out");
  fs::create_directory_symlink(outside.Path(), folder / ".scratch-folder-link");
  fs::create_symlink(outside / "kept.txt", folder / ".scratch-file-link");
  std::ofstream(folder / "page.html") << "kept";
  std::ofstream(folder / ".scratch.lock") << "kept";

  std::vector<std::string> removed = RemoveEntriesStartingWith(folder.Path(), ".scratch-");
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{".scratch-file-link", ".scratch-file.tmp", ".scratch-folder-link",
                                               ".scratch-stage"}));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.Path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".scratch.lock", "page.html"}));
  EXPECT_EQ(ReadFileBytes(outside / "kept.txt"), "outside");
  EXPECT_TRUE(RemoveEntriesStartingWith(folder / "missing", ".scratch-").empty());
}

}  // namespace
}  // namespace platform
