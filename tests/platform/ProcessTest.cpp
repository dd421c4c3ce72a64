#include "platform/Process.h"

#include <gtest/gtest.h>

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

TEST(ProcessTest, MissingProgramIsNotStarted) {
  EXPECT_FALSE(RunProcess({"/nonexistent/cartalune-no-such-program"}).started);
  EXPECT_FALSE(RunProcess({}).started);
}
