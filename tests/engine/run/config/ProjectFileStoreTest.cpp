/*
 * Takes project file text to disk and back: encoding the whole text to bytes, writing it over an
 * existing file, reading it again and recognising project text. Writing and reading run against
 * real files in a scratch folder, and the bytes are compared raw so that line ends and encoding
 * count. A write reports success as an empty text and failure as a reason.
 */
#include "engine/run/config/ProjectFileStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace {

using platform::T;

// Binary mode keeps "\r\n" as two bytes on every platform, and the stream buffer iterator keeps
// white space. A file that cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProjectFileStoreTest, EncodesWindows1252WhenEverythingFitsElseUtf8WithBom) {
  EXPECT_EQ(fendrake::EncodeProjectFileText(U"AppSettings=Project\u00B4caf\u00E9.chm\u00B5"),
            "AppSettings=Project\xB4" "caf\xE9.chm\xB5");
  // One character outside Windows-1252 moves the whole text to UTF-8: after the mark EF BB BF even
  // the delimiter B4 becomes the two bytes C2 B4.
  EXPECT_EQ(fendrake::EncodeProjectFileText(U"P\u00B4\u65E5\u00B5"), "\xEF\xBB\xBFP\xC2\xB4\xE6\x97\xA5\xC2\xB5");
}

TEST(ProjectFileStoreTest, WritesBesideTheTargetThenReplacesIt) {
  ScratchFolder scratch("store");
  const auto path = scratch / "p.Cartalune";
  std::ofstream(path) << "old";
  EXPECT_EQ(fendrake::WriteProjectFile(platform::PathText(path), U"AppSettings=\r\n"), U"");
  EXPECT_EQ(Bytes(path), "AppSettings=\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // A folder that cannot hold the file: the reason comes back, nothing is left.
  const auto blocked = scratch / "file" / "p.Cartalune";
  std::ofstream(scratch / "file") << "x";
  EXPECT_NE(fendrake::WriteProjectFile(platform::PathText(blocked), U"x"), U"");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path())) ++entries;
  // Only p.Cartalune and "file" may remain; a leftover from either write would make it three.
  EXPECT_EQ(entries, 2u);
}

TEST(ProjectFileStoreTest, ReadsWithTheTextPolicyAndKnowsProjects) {
  ScratchFolder scratch("store");
  const auto path = scratch / "p.Cartalune";
  std::ofstream(path, std::ios::binary) << "AppSettings=Project\xB4" "a.chm\xB5\r\n";
  const auto read = fendrake::ReadProjectFile(platform::PathText(path));
  ASSERT_TRUE(read.Contents);
  EXPECT_EQ(*read.Contents, U"AppSettings=Project\u00B4a.chm\u00B5\r\n");
  // Read as its writer writes it: the log hears of it only at level 1. A
  // UTF-8 name among the delimiters may be read other than it was written.
  EXPECT_EQ(read.Notice.level, 1);
  // The lone B4 and B5 are not valid UTF-8 while C3 A9 is, so the line mixes two encodings and the
  // notice has level 0 instead of 1.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "AppSettings=Project\xB4" "caf\xC3\xA9.chm\xB5\r\n";
  EXPECT_EQ(fendrake::ReadProjectFile(platform::PathText(path)).Notice.level, 0);
  EXPECT_TRUE(fendrake::IsProjectFileText(*read.Contents));
  EXPECT_TRUE(fendrake::IsProjectFileText(U"\r\n"));
  EXPECT_TRUE(fendrake::IsProjectFileText(U"ProjectFiles=\r\n"));
  EXPECT_FALSE(fendrake::IsProjectFileText(U"[section]\r\nkey=value\r\n"));
  const auto missing = fendrake::ReadProjectFile(platform::PathText(scratch / "none"));
  EXPECT_FALSE(missing.Contents);
  EXPECT_TRUE(missing.Missing);
  // Missing is kept for a path with nothing at it; a folder is there, though it cannot be read as
  // a file.
  EXPECT_FALSE(fendrake::ReadProjectFile(platform::PathText(scratch.Path())).Missing);
}

}  // namespace
