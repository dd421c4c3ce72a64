#include "platform/Logger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "tests/ScratchFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::tm FixedTime() {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 7;
  tm.tm_sec = 9;
  return tm;
}

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetFolder(folder_);
    log_.SetClock(FixedTime);
  }

  std::string Read(const fs::path& path) { return ReadFileBytes(path).value_or("<missing>"); }
  fs::path LogFile() const { return folder_ / "Test.log"; }
  void MakeLogOfSize(std::uintmax_t size) {
    std::ofstream(LogFile(), std::ios::binary) << std::string(size, 'o');
  }

  ScratchFolder scratch_{"logger"};
  const fs::path& folder_ = scratch_.Path();
  Logger log_{"test", T("Test")};
};

}  // namespace

TEST_F(LoggerTest, LineIsTimeStampCommaText) {
  log_.WriteLog(T("x"), 0);
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, x\r\n");
  log_.LogError(53, T("Src"), T("gone"));
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, x\r\n03/05/24 14:07:09,  Error #53, gone, Source = Src\r\n");
}

TEST_F(LoggerTest, MaskWritesOnlyLevelsWhoseBitsAreAllSet) {
  log_.SetMask(6);
  for (int level : {0, 2, 4, 6, 16, 1, 8}) log_.WriteLog(T("L") + ToText(level), level);
  EXPECT_EQ(Read(LogFile()),
            "03/05/24 14:07:09, L0\r\n03/05/24 14:07:09, L2\r\n"
            "03/05/24 14:07:09, L4\r\n03/05/24 14:07:09, L6\r\n");
}

TEST_F(LoggerTest, OversizedLogIsPrunedAtFirstWriteOnly) {
  const fs::path second = folder_ / "second.log";
  log_.SetSecondaryLogFile(PathText(second));
  MakeLogOfSize(kLogPruneSize + 1);
  log_.WriteLog(T("first"), 0);
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, Log file pruned.\r\n03/05/24 14:07:09, first\r\n");
  EXPECT_EQ(Read(second), "first\r\n");

  MakeLogOfSize(kLogPruneSize + 1);
  log_.WriteLog(T("later"), 0);
  EXPECT_EQ(fs::file_size(LogFile()), kLogPruneSize + 1 + std::string("03/05/24 14:07:09, later\r\n").size());
}

TEST_F(LoggerTest, LogOfExactlyThePruneSizeIsAppendedTo) {
  MakeLogOfSize(kLogPruneSize);
  log_.WriteLog(T("x"), 0);
  EXPECT_EQ(fs::file_size(LogFile()), kLogPruneSize + std::string("03/05/24 14:07:09, x\r\n").size());
}

TEST_F(LoggerTest, FailedSecondLogIsSwitchedOff) {
  const fs::path missingFolder = folder_ / "missing";
  log_.SetSecondaryLogFile(PathText(missingFolder / "second.log"));
  log_.WriteLog(T("a"), 0);
  EXPECT_TRUE(log_.SecondaryLogFile().empty());
  fs::create_directories(missingFolder);
  log_.WriteLog(T("b"), 0);
  EXPECT_FALSE(fs::exists(missingFolder / "second.log"));
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, a\r\n03/05/24 14:07:09, b\r\n");
}

// A held second log keeps its lines and leaves its file alone: released,
// the file is emptied and takes them; dropped, it keeps what it held, and
// the lines after go to the own log only.
TEST_F(LoggerTest, AHeldSecondLogIsEmptiedOnlyWhenReleased) {
  const fs::path second = folder_ / "second.log";
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release ? "released" : "dropped");
    std::ofstream(second, std::ios::binary | std::ios::trunc) << "another run's line\r\n";
    log_.SetSecondaryLogFile(PathText(second));
    log_.HoldSecondaryLog();
    log_.WriteLog(T("before"), 0);
    EXPECT_EQ(Read(second), "another run's line\r\n");
    if (release) {
      log_.ReleaseSecondaryLog();
    } else {
      log_.DropSecondaryLog();
    }
    log_.WriteLog(T("after"), 0);
    EXPECT_EQ(Read(second), release ? "before\r\nafter\r\n" : "another run's line\r\n");
    EXPECT_EQ(log_.SecondaryLogDropped(), !release);
    EXPECT_EQ(log_.SecondaryLogFile().empty(), !release);
  }
  // Released with nothing kept, the file is emptied all the same.
  log_.SetSecondaryLogFile(PathText(second));
  log_.HoldSecondaryLog();
  log_.ReleaseSecondaryLog();
  EXPECT_EQ(Read(second), "");
}

TEST_F(LoggerTest, SecondLogSkippedOnRequestAndTakesBackslashPaths) {
  const fs::path second = folder_ / "second.log";
  log_.SetSecondaryLogFile(ReplaceAll(PathText(second), U"/", U"\\"));
  log_.WriteLog(T("skipped"), 0, true);
  log_.WriteLog(T("kept"), 0);
  EXPECT_EQ(Read(second), "kept\r\n");
}

TEST_F(LoggerTest, BaseNameSetAfterFirstLineChangesNothing) {
  log_.WriteLog(T("one"), 0);
  log_.SetExeName(T("Other"));
  log_.WriteLog(T("two"), 0);
  EXPECT_FALSE(fs::exists(folder_ / "Other.log"));
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, one\r\n03/05/24 14:07:09, two\r\n");
}

TEST_F(LoggerTest, BaseNameSetBeforeFirstLineNamesTheFile) {
  log_.SetExeName(T("Cartalune"));
  log_.WriteLog(T("one"), 0);
  EXPECT_TRUE(fs::exists(folder_ / "Cartalune.log"));
}

TEST_F(LoggerTest, UnwritableLogLosesTheLineSilently) {
  fs::create_directories(LogFile());  // a folder where the file should be
  EXPECT_NO_THROW(log_.WriteLog(T("lost"), 0));
}

TEST_F(LoggerTest, LogRemovedOrEmptiedBetweenLinesGetsTheLaterLines) {
  log_.WriteLog(T("one"), 0);
  fs::remove(LogFile());
  log_.WriteLog(T("two"), 0);
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, two\r\n");
  std::ofstream(LogFile(), std::ios::binary | std::ios::app) << "other\r\n";
  log_.WriteLog(T("three"), 0);
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, two\r\nother\r\n03/05/24 14:07:09, three\r\n");
  std::ofstream(LogFile(), std::ios::binary | std::ios::trunc) << "x\r\n";
  log_.WriteLog(T("four"), 0);
  EXPECT_EQ(Read(LogFile()), "x\r\n03/05/24 14:07:09, four\r\n");
}

TEST_F(LoggerTest, AnotherFolderTakesTheLinesAfterIt) {
  log_.WriteLog(T("one"), 0);
  const fs::path other = folder_ / "other";
  fs::create_directories(other);
  log_.Reset();
  log_.SetFolder(other);
  log_.WriteLog(T("two"), 0);
  EXPECT_EQ(Read(LogFile()), "03/05/24 14:07:09, one\r\n");
  EXPECT_EQ(Read(other / "Test.log"), "03/05/24 14:07:09, two\r\n");
}

// A FIFO in a log's place takes no line, even while something reads it:
// the own log's lines are lost, the second log is switched off. Nobody
// reading, opening it would wait for ever.
TEST_F(LoggerTest, AFifoInPlaceOfALogTakesNoLine) {
  const fs::path second = folder_ / "second.log";
  for (const fs::path& fifo : {LogFile(), second}) ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int ownReader = ::open(LogFile().c_str(), O_RDONLY | O_NONBLOCK);
  const int secondReader = ::open(second.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(ownReader, 0);
  ASSERT_GE(secondReader, 0);
  log_.SetSecondaryLogFile(PathText(second));
  log_.WriteLog(T("lost"), 0);
  EXPECT_TRUE(log_.SecondaryLogFile().empty());
  char byte = 0;
  EXPECT_LE(::read(ownReader, &byte, 1), 0);
  EXPECT_LE(::read(secondReader, &byte, 1), 0);
  ::close(ownReader);
  ::close(secondReader);
}

// Read by someone or not (the console's test has that case), a FIFO is no
// log; nor is a device or a folder.
TEST_F(LoggerTest, ALogFileProblemNamesWhatNoLogTakes) {
  const fs::path fifo = folder_ / "fifo.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const struct {
    fs::path path;
    std::string problem;
  } cases[] = {
      {folder_ / "new.log", ""},
      {folder_ / "missing" / "x.log", "No such file or directory"},
      {fifo, RegularFile::kNotRegular},
      {folder_, RegularFile::kNotRegular},
      {"/dev/null", RegularFile::kNotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(LogFileProblem(c.path), c.problem);
  }
  EXPECT_TRUE(fs::is_regular_file(folder_ / "new.log")) << "created";
  ::close(reader);
}
