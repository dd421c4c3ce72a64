#include "console/ConsoleRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/ConsoleSwitches.h"
#include "console/PasswordProtector.h"
#include "engine/support/ProtectedSecret.h"
#include "fendrake/Parser.h"
#include "tests/ScratchFolder.h"

namespace {

using console::ReadSwitches;

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fendrake::RegisterParser(factory_);
  }
  int Run(std::vector<std::string> args) {
    out_.str({});
    return console::RunConsole(args, out_, factory_);
  }
  ScratchFolder scratch_{"console"};
  platform::ProgIdFactory factory_;
  std::ostringstream out_;
};

TEST(ConsoleSwitchesTest, SwitchesAreReadByTheirSecondCharacter) {
  auto s = ReadSwitches({"-f:proj.Cartalune", "/Oout", "/e:4096", "/D:1", "/p", "/Fother"});
  EXPECT_EQ(s.Project, "proj.Cartalune");
  EXPECT_EQ(s.Output, "out");
  EXPECT_EQ(s.Level, 4096);
  EXPECT_TRUE(s.Display);
  EXPECT_TRUE(s.Pipe);
  EXPECT_FALSE(s.Log);
  EXPECT_EQ(ReadSwitches({"/Fproj.Cartalune"}).Project, "proj.Cartalune");
  EXPECT_EQ(ReadSwitches({"/E:abc"}).Level, 0);
  EXPECT_EQ(ReadSwitches({"/E:99999999999"}).Level, 2147483647);
  EXPECT_FALSE(ReadSwitches({"/D:0"}).Display);
  EXPECT_FALSE(ReadSwitches({"/Dx"}).Display);
  EXPECT_FALSE(ReadSwitches({"/D:0", "/D:1"}).Display);
  EXPECT_TRUE(console::WantsUsage({}));
  EXPECT_TRUE(console::WantsUsage({"/F", "/O", "/L", "/E", "/D", "/P", "/X"}));
  EXPECT_TRUE(console::WantsUsage({"/Fx", "-?"}));
  EXPECT_FALSE(console::WantsUsage({"/Fx"}));
}

TEST_F(ConsoleTest, UsageAndMissingEngine) {
  EXPECT_EQ(Run({}), console::kExitOk);
  EXPECT_EQ(out_.str().rfind("USAGE:\n\r", 0), 0u);
  platform::ProgIdFactory empty;
  std::ostringstream out;
  EXPECT_EQ(console::RunConsole({"/Fx.Cartalune"}, out, empty), console::kExitNoEngine);
  EXPECT_NE(out.str().find("Cartalune processing engine was not registered."), std::string::npos);
}

TEST_F(ConsoleTest, MissingProjectExitsWithTwo) {
  const std::string project = (scratch_ / "absent.Cartalune").string();
  EXPECT_EQ(Run({"/F:" + project}), console::kExitProjectFailed);
  EXPECT_NE(out_.str().find("\n\rError processing project [" + project + "]: \r\nThe project file"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("Error code: 0x80040005\n\r"), std::string::npos);
}

TEST_F(ConsoleTest, LogFileIsWrittenAndPiped) {
  const std::string log = (scratch_ / "run.log").string();
  EXPECT_EQ(Run({"/F:" + (scratch_ / "absent.Cartalune").string(), "/L:" + log, "/P", "/E:1"}),
            console::kExitProjectFailed);
  EXPECT_NE(out_.str().find("\n\rProcessing log written to: " + log + ".\n\r"), std::string::npos);
  EXPECT_NE(out_.str().find("\n\rProcessing output: \n\r"), std::string::npos);
  EXPECT_NE(out_.str().find("was not found."), std::string::npos);

  const std::string nowhere = (scratch_ / "no" / "such" / "run.log").string();
  Run({"/F:" + (scratch_ / "absent.Cartalune").string(), "/L:" + nowhere, "/P"});
  EXPECT_NE(out_.str().find("Unable to set the log file to " + nowhere + ".  No log file will be used."),
            std::string::npos);
  EXPECT_EQ(out_.str().find("Processing output:"), std::string::npos);
}

TEST_F(ConsoleTest, ProtectorSealsWhatTheEngineOpens) {
  const auto key = scratch_ / "keys" / "cartalune.key";
  std::istringstream in("my password\n");
  std::ostringstream out, err;
  ASSERT_EQ(console::ProtectPassword(in, out, err, key), 0);
  std::string sealed = out.str();
  sealed.pop_back();
  EXPECT_EQ(sealed.find("my password"), std::string::npos);
  EXPECT_EQ(fendrake::UnprotectSecret(platform::T(sealed), key), platform::T("my password"));
  std::istringstream none("");
  EXPECT_EQ(console::ProtectPassword(none, out, err, key), 1);
}

}  // namespace
