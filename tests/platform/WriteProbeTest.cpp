/*
 * Runs the file-creation probe on scratch folders: its result tests false when a file can be
 * created and true when none can, and the probed folder must end up as it was.
 */
#include "platform/WriteProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/ScratchFolder.h"

namespace fs = std::filesystem;

TEST(WriteProbeTest, LeavesTheFolderAsItWasAndSparesAFileOfTheUsers) {
  ScratchFolder folder("write-probe");
  std::ofstream(folder / "Test.veltrane") << "the user's own notes";
  EXPECT_FALSE(platform::ProbeFileCreation(folder.Path()));
  std::ifstream in(folder / "Test.veltrane");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "the user's own notes");
  // A count of one means that the probe left no file of its own beside the user's.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(WriteProbeTest, ReportsAFolderThatCannotTakeAFile) {
  ScratchFolder folder("write-probe");
  std::ofstream(folder / "plain-file") << "x";
  EXPECT_TRUE(platform::ProbeFileCreation(folder / "missing"));
  EXPECT_TRUE(platform::ProbeFileCreation(folder / "plain-file"));
}
