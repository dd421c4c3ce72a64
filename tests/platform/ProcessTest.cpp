#include "platform/Process.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/StopRequest.h"
#include "tests/FileSizeLimit.h"
#include "tests/ProcessWatch.h"
#include "tests/ScratchFolder.h"

using platform::ProcessOptions;
using platform::RunProcess;

TEST(ProcessTest, ArgumentsArriveUnparsed) {
  ProcessOptions capture;
  capture.captureOutput = true;
  const auto r = RunProcess({"printf", "%s|", "a b", "$(echo no)", "; rm -rf x", "'q\""}, capture);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "a b|$(echo no)|; rm -rf x|'q\"|");
}

TEST(ProcessTest, ExitCodeOutputLimitAndWorkingFolder) {
  ScratchFolder folder("process");
  ProcessOptions options;
  options.captureOutput = true;
  options.workingDirectory = folder.Path();
  options.maxOutputBytes = 4;
  const auto r = RunProcess({"sh", "-c", "pwd; echo err >&2; exit 3"}, options);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.output, folder.Path().string().substr(0, 4));
  const auto full = RunProcess({"pwd"}, {true, folder.Path()});
  EXPECT_EQ(full.output, folder.Path().string() + "\n");
}

// A program leads a process group of its own unless told to stay in the
// caller's, where whoever ends the caller's group ends it too; past its time
// limit such a program is ended alone, its caller going on.
TEST(ProcessTest, AProgramLeadsAGroupOfItsOwnUnlessToldToStayInTheCallers) {
  for (const bool own : {true, false}) {
    ProcessOptions options;
    options.captureOutput = true;
    options.ownGroup = own;
    // The fifth field of /proc/PID/stat is the process group.
    const auto r = RunProcess({"sh", "-c", "echo $$; cut -d' ' -f5 /proc/$$/stat"}, options);
    std::istringstream fields(r.output);
    pid_t pid = 0;
    pid_t group = 0;
    fields >> pid >> group;
    ASSERT_GT(pid, 0) << r.output;
    EXPECT_EQ(group, own ? pid : ::getpgrp()) << r.output;
    options.timeLimit = std::chrono::milliseconds(300);
    EXPECT_TRUE(RunProcess({"sleep", "60"}, options).timedOut) << own;
  }
}

// A process that lets writes past the file-size limit fail (the programs
// do, to report them as a full disk is reported) starts its programs with
// the limit's signal at its default: one that takes no note of a failed
// write would otherwise leave a cut file and end as if all went well.
TEST(ProcessTest, AProgramIsEndedByTheFileSizeLimitAsUnderAShell) {
  ScratchFolder folder("process-file-size");
  platform::ProcessResult result;
  {
    const FileSizeLimit full(16 << 10);
    result = RunProcess({"sh", "-c", "head -c 100000 /dev/zero > big; exit $?"}, {false, folder.Path()});
  }
  EXPECT_EQ(result.exitCode, 128 + SIGXFSZ);
}

TEST(ProcessTest, MissingProgramIsNotStarted) {
  EXPECT_FALSE(RunProcess({"/nonexistent/cartalune-no-such-program"}).started);
  EXPECT_FALSE(RunProcess({}).started);
}

// A program that outlives its time limit, or runs while a stop is
// requested, is ended with everything it started; the result says which.
TEST(ProcessTest, TimeLimitAndStopRequestEndTheProgramAndAllItStarted) {
  ScratchFolder folder("process-limit");
  const std::string pidFile = (folder / "pid").string();
  const std::string body = "sleep 60 & echo $! > '" + pidFile + "'; echo started; wait";
  ProcessOptions options;
  options.captureOutput = true;
  options.timeLimit = std::chrono::milliseconds(300);
  const auto timed = RunProcess({"sh", "-c", body}, options);
  EXPECT_TRUE(timed.started);
  EXPECT_TRUE(timed.timedOut);
  EXPECT_FALSE(timed.interrupted);
  EXPECT_EQ(timed.output, "started\n");
  const pid_t first = WrittenPid(folder / "pid");
  ASSERT_GT(first, 0);
  EXPECT_TRUE(Ended(first));

  std::filesystem::remove(folder / "pid");
  options.timeLimit = std::chrono::milliseconds(0);
  // The stop comes once the program has started its own.
  std::thread stopper([&] {
    WrittenPid(folder / "pid");
    platform::RequestStop();
  });
  const auto stopped = RunProcess({"sh", "-c", body}, options);
  stopper.join();
  EXPECT_TRUE(stopped.interrupted);
  EXPECT_FALSE(stopped.timedOut);
  const pid_t second = WrittenPid(folder / "pid");
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  EXPECT_TRUE(Ended(second));
  // While the stop stands, nothing more is started.
  const auto after = RunProcess({"true"});
  EXPECT_FALSE(after.started);
  EXPECT_TRUE(after.interrupted);
  platform::ClearStopRequest();
  EXPECT_EQ(RunProcess({"true"}).exitCode, 0);
}

// A program that ends but leaves a descendant holding its output open is
// done when it ends; a quick one is not held to its limit.
TEST(ProcessTest, TheProgramsOwnEndDecides) {
  ProcessOptions options;
  options.captureOutput = true;
  options.timeLimit = std::chrono::seconds(60);
  const auto r = RunProcess({"sh", "-c", "echo out; sleep 5 & exit 4"}, options);
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_EQ(r.output, "out\n");
  EXPECT_FALSE(r.timedOut);
}
