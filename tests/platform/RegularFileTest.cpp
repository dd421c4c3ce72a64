// Only regular files are read: a link to a device, a FIFO or a folder is
// refused at once (never read, never waited on), and the reason is kept.
#include "platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/Paths.h"
#include "tests/PermissionsHold.h"
#include "tests/ScratchFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_ / "script.sql") << "select 1";
    fs::create_symlink(folder_ / "script.sql", folder_ / "link.sql");
    fs::create_symlink("/dev/zero", folder_ / "zero.sql");
    ASSERT_EQ(::mkfifo((folder_ / "fifo.sql").c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder.sql");
  }

  ScratchFolder folder_{"regular-file"};
};

TEST_F(RegularFileTest, OnlyRegularFilesOpenAndEveryRefusalSaysWhy) {
  const struct {
    const char* name;
    bool opens;
    bool notRegular;
    bool missing;
  } cases[] = {
      {"script.sql", true, false, false},  {"link.sql", true, false, false},   // a link to a file is that file
      {"zero.sql", false, true, false},    {"fifo.sql", false, true, false},   // opening the FIFO does not wait
      {"folder.sql", false, true, false},  {"absent.sql", false, false, true},
      {"script.sql/x", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegularFile file(folder_ / c.name);
    EXPECT_EQ(file.IsOpen(), c.opens);
    EXPECT_EQ(file.NotRegular(), c.notRegular);
    EXPECT_EQ(file.Missing(), c.missing);
    EXPECT_EQ(file.Error().empty(), c.opens);
    if (c.notRegular) {
      EXPECT_EQ(file.Error(), RegularFile::kNotRegular);
    }
    EXPECT_EQ(ReadFileBytes(folder_ / c.name).has_value(), c.opens);
  }
  RegularFile file(folder_ / "script.sql");
  EXPECT_EQ(file.Size(), 8u);
  char buffer[16];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 8);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
}

TEST_F(RegularFileTest, AnUnreadableFileNamesTheSystemsReason) {
  fs::permissions(folder_ / "script.sql", fs::perms::none);
  const PermissionsHold permissions;
  ASSERT_TRUE(permissions.Holds());
  RegularFile file(folder_ / "script.sql");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Missing());
  EXPECT_EQ(file.Error(), "Permission denied");
}

TEST_F(RegularFileTest, ReadingStopsAtTheLimit) {
  EXPECT_EQ(ReadFileBytes(folder_ / "script.sql", 8), "select 1");
  EXPECT_FALSE(ReadFileBytes(folder_ / "script.sql", 7).has_value());
}

}  // namespace
}  // namespace platform
