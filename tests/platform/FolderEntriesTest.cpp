#include "platform/FolderEntries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/ScratchFolder.h"

namespace {

std::vector<std::string> Listed(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  platform::ForEachFolderEntry(folder, [&names](std::string_view name) { names.emplace_back(name); });
  return names;
}

// Every entry, files and folders, hidden or not, in the order the standard
// library's walk of the folder gives them; nothing for a missing folder or
// a file.
TEST(FolderEntriesTest, EveryEntryInTheSystemsOrder) {
  ScratchFolder scratch("folder-entries");
  const std::vector<std::string> made = {"a.html", "A.HTML", ".hidden", "\xc3\xa9t\xc3\xa9.html", "x y", "sub"};
  for (const std::string& name : made) {
    if (name == "sub") {
      std::filesystem::create_directory(scratch / name);
      std::ofstream(scratch / "sub" / "inner.html") << "x";
    } else {
      std::ofstream(scratch / name) << "x";
    }
  }
  std::vector<std::string> walked;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
    walked.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(walked.size(), made.size());
  EXPECT_EQ(Listed(scratch.Path()), walked);
  EXPECT_TRUE(Listed(scratch / "missing").empty());
  EXPECT_TRUE(Listed(scratch / "a.html").empty());
  EXPECT_EQ(Listed(scratch / "sub"), std::vector<std::string>{"inner.html"});
}

}  // namespace
