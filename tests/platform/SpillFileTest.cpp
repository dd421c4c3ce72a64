#include "platform/SpillFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>

#include "../ScratchFolder.h"
#include "platform/EngineError.h"
#include "platform/Paths.h"

namespace platform {
namespace {

std::string ReadBack(const SpillFile& file, uint64_t offset, uint64_t length, size_t* pieces = nullptr) {
  std::string bytes;
  file.Read(offset, length, [&](std::string_view piece) {
    bytes.append(piece);
    if (pieces) ++*pieces;
  });
  return bytes;
}

TEST(SpillFileTest, BytesComeBackFromWhereTheyWereAppended) {
  ScratchFolder folder("spill");
  SpillFile file(PathText(folder.Path()));
  const std::string large(200 * 1024 + 7, 'x');
  const struct {
    std::string bytes;
    uint64_t offset = 0;
  } parts[] = {{"<a/>"}, {""}, {large}, {std::string("\0\xC3\xA9\n", 4)}};
  std::vector<uint64_t> offsets;
  for (const auto& part : parts) offsets.push_back(file.Append(part.bytes));
  EXPECT_EQ(offsets, (std::vector<uint64_t>{0, 4, 4, 4 + large.size()}));
  EXPECT_EQ(file.Size(), 4 + large.size() + 4);
  // Read in any order, a long part in pieces of at most 64 KB.
  size_t pieces = 0;
  EXPECT_EQ(ReadBack(file, offsets[2], large.size(), &pieces), large);
  EXPECT_EQ(pieces, 4u);
  EXPECT_EQ(ReadBack(file, offsets[3], 4), parts[3].bytes);
  EXPECT_EQ(ReadBack(file, offsets[0], 4), "<a/>");
  EXPECT_EQ(ReadBack(file, offsets[1], 0), "");
}

TEST(SpillFileTest, TheFileHasNoNameAndLeavesNothingBehind) {
  ScratchFolder folder("spill");
  {
    SpillFile file(PathText(folder.Path()));
    file.Append("kept while the file is open");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(SpillFileTest, AMissingFolderOrAReadPastTheEndRaises75) {
  ScratchFolder folder("spill");
  try {
    SpillFile missing(PathText(folder.Path() / "missing"));
    ADD_FAILURE() << "a scratch file was made in a missing folder";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.Number(), kErrPathFileAccess);
    EXPECT_NE(error.Description().find(U"missing"), Text::npos);
  }
  SpillFile file(PathText(folder.Path()));
  file.Append("abc");
  for (const auto& [offset, length] : {std::pair<uint64_t, uint64_t>{0, 4}, {4, 0}, {2, UINT64_MAX}}) {
    EXPECT_THROW(ReadBack(file, offset, length), EngineError) << offset << " " << length;
  }
}

// A full disk, as the file-size limit shows it: the bytes that did not fit
// are given up and the file goes on from where it ended.
TEST(SpillFileTest, BytesThatDoNotFitAreGivenUpWhole) {
  ScratchFolder folder("spill");
  SpillFile file(PathText(folder.Path()));
  file.Append("first");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  try {
    file.Append(std::string(100 * 1024, 'y'));
  } catch (const EngineError& error) {
    raised = error.Number() == kErrPathFileAccess;
  }
  const uint64_t next = file.Append("second");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(raised);
  EXPECT_EQ(next, 5u);
  EXPECT_EQ(ReadBack(file, 0, file.Size()), "firstsecond");
}

}  // namespace
}  // namespace platform
