// A FIFO where a run expects a file of its own (the /L log, its own log,
// the project, a script, a page, the password key) holds nothing up: the
// run ends by itself as it would with any other unusable file, never
// waiting for a reader or a writer that does not come. A SIGTERM ends a
// run as Ctrl-C does, with exit code 130.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "platform/Paths.h"
#include "tests/ProcessWatch.h"
#include "tests/ScratchFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::T;
using Env = std::map<std::string, std::string>;

// How a program of the build ended.
struct Outcome {
  // The code of a program still waiting a minute after it started (it is
  // killed then).
  static constexpr int kStillWaiting = -1;
  int code = kStillWaiting;  // its exit code, 128 + the signal that ended it
  std::string said;          // its standard output and error
};

class ConsoleFifoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& folder : {Source(), Output(), scratch_ / "state"}) fs::create_directories(folder);
    std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
    WriteProject(false);
  }

  fs::path Source() const { return scratch_ / "source"; }
  fs::path Output() const { return scratch_ / "output"; }
  fs::path Project() const { return scratch_ / "test.Cartalune"; }
  fs::path Log() const { return scratch_ / "run.log"; }
  std::string LogText() const { return platform::ReadFileBytes(Log()).value_or("<no log>"); }

  // Every script of the source folder to plain pages, and a help file
  // with chm.
  void WriteProject(bool chm) {
    auto settings = fendrake::NewSettingsList();
    for (const auto& [key, value] : std::initializer_list<std::pair<std::string, std::string>>{
             {"Procs", "1"}, {"SQL", "1"}, {"CHM", chm ? "1" : "0"}, {"HTMLOutput", "1"}, {"AllFiles", "1"},
             {"Project", "Test.chm"}, {"ProjectName", "Test"}}) {
      settings->Add(T(key), T(value));
    }
    settings->Add(T("LoadDirectory"), T(Source().string()));
    settings->Add(T("SaveDirectory"), T(Output().string()));
    std::string bytes;
    ASSERT_TRUE(platform::ToWindows1252(
        fendrake::ProjectFileText(*settings, *fendrake::NewSelectedFilesList()), bytes));
    std::ofstream(Project(), std::ios::binary | std::ios::trunc) << bytes;
  }

  static void MakeFifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
  }

  // The program started with these arguments, its per-user folders in the
  // scratch folder and env besides, and the input file as its standard
  // input; what it says goes to a file.
  pid_t Start(const std::string& name, const std::vector<std::string>& args, const Env& env = {},
              const fs::path& input = "/dev/null") {
    const std::string program = (fs::path(CARTALUNE_PROGRAM_DIR) / name).string();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    Env all{{"XDG_STATE_HOME", (scratch_ / "state").string()},
            {"XDG_CONFIG_HOME", (scratch_ / "config").string()},
            {"CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").string()}};
    for (const auto& [key, value] : env) all[key] = value;
    std::vector<std::string> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (all.count(text.substr(0, text.find('='))) == 0) envp.push_back(text);
    }
    for (const auto& [key, value] : all) envp.push_back(key + "=" + value);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, Said().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, Pointers(argv).data(),
                            Pointers(envp).data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // How it ended. A run of one small script ends within moments; one that
  // waits for a FIFO never does, and is killed after a minute.
  Outcome Wait(pid_t pid) const {
    Outcome outcome;
    int status = 0;
    bool reaped = false;
    for (int i = 0; i < 1200 && !(reaped = ::waitpid(pid, &status, WNOHANG) == pid); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!reaped) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    } else {
      outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    outcome.said = platform::ReadFileBytes(Said()).value_or("");
    return outcome;
  }

  Outcome RunConsole(const std::vector<std::string>& args, const Env& env = {}) {
    return Wait(Start("cartalconsole", args, env));
  }

  fs::path Said() const { return scratch_ / "said.txt"; }

  static std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  ScratchFolder scratch_{"console-fifo"};
};

// The /L log a FIFO that nobody reads: the console says it takes no such
// log and runs without it; the run's own log a FIFO: its lines are lost,
// the /L log gets them all the same.
TEST_F(ConsoleFifoTest, ALogThatIsAFifoIsRefusedAndTheRunGoesOn) {
  const fs::path fifo = scratch_ / "fifo.log";
  MakeFifo(fifo);
  const Outcome refused = RunConsole({"/F:" + Project().string(), "/L:" + fifo.string(), "/P"});
  EXPECT_EQ(refused.code, console::kExitOk) << refused.said;
  EXPECT_NE(refused.said.find("\n\rUnable to set the log file to " + fifo.string() +
                              ".  No log file will be used.\n\rIt is not a regular file.\n\r"),
            std::string::npos)
      << refused.said;
  EXPECT_EQ(refused.said.find("Processing output:"), std::string::npos) << refused.said;
  EXPECT_TRUE(fs::is_regular_file(Output() / "1_1.html"));

  const fs::path ownLog = scratch_ / "state" / "cartalune" / "fendrake" / "Cartalune.log";
  fs::create_directories(ownLog.parent_path());
  MakeFifo(ownLog);
  fs::remove(Output() / "1_1.html");
  const Outcome lost = RunConsole({"/F:" + Project().string(), "/L:" + Log().string()});
  EXPECT_EQ(lost.code, console::kExitOk) << lost.said;
  EXPECT_NE(LogText().find("Processing completed."), std::string::npos) << LogText();
  EXPECT_TRUE(fs::is_regular_file(Output() / "1_1.html"));
  EXPECT_TRUE(fs::is_fifo(ownLog));
}

// The project, a script or a page a FIFO: the project is not found, the
// script is skipped with a log line, the page replaces the FIFO.
TEST_F(ConsoleFifoTest, AProjectScriptOrPageThatIsAFifoIsMetWithoutWaiting) {
  const fs::path project = scratch_ / "fifo.Cartalune";
  MakeFifo(project);
  const Outcome missing = RunConsole({"/F:" + project.string(), "/L:" + Log().string()});
  EXPECT_EQ(missing.code, console::kExitProjectFailed) << missing.said;
  EXPECT_NE(missing.said.find("The project file " + project.string() + " was not found."), std::string::npos)
      << missing.said;

  MakeFifo(Source() / "b.sql");
  MakeFifo(Output() / "1_1.html");
  const Outcome ran = RunConsole({"/F:" + Project().string(), "/L:" + Log().string()});
  EXPECT_EQ(ran.code, console::kExitOk) << ran.said;
  EXPECT_NE(LogText().find("The file [" + (Source() / "b.sql").string() + "] is not a regular file and was skipped."),
            std::string::npos)
      << LogText();
  EXPECT_TRUE(fs::is_regular_file(Output() / "1_1.html"));
}

// The password protector's key file a FIFO: no key is read from it or
// written over it, and the protector says so.
TEST_F(ConsoleFifoTest, AKeyFileThatIsAFifoIsRefused) {
  const fs::path key = scratch_ / "cartalune.key";
  MakeFifo(key);
  std::ofstream(scratch_ / "password.txt") << "my password\n";
  const Outcome protector =
      Wait(Start("cartalprotect", {}, {{"CARTALUNE_KEY_FILE", key.string()}}, scratch_ / "password.txt"));
  EXPECT_EQ(protector.code, 1) << protector.said;
  EXPECT_NE(protector.said.find("The key file " + key.string() + " could not be created or read."),
            std::string::npos)
      << protector.said;
  EXPECT_TRUE(fs::is_fifo(key));
}

// SIGTERM, as a service manager or a timeout sends it, ends a run that
// waits for its help compiler as Ctrl-C does: exit code 130, said.
TEST_F(ConsoleFifoTest, SigtermEndsARunWithExitCode130) {
  const fs::path tools = scratch_ / "tools";
  const fs::path pidFile = scratch_ / "compiler.pid";
  fs::create_directories(tools);
  std::ofstream(tools / "chmcmd") << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 60\n";
  fs::permissions(tools / "chmcmd", fs::perms::owner_all);
  WriteProject(true);
  const char* path = std::getenv("PATH");
  const pid_t run = Start("cartalconsole", {"/F:" + Project().string(), "/L:" + Log().string()},
                          {{"PATH", tools.string() + ":" + (path ? path : "")}});
  const pid_t compiler = WrittenPid(pidFile);
  ASSERT_GT(compiler, 0);
  ::kill(run, SIGTERM);
  const Outcome ended = Wait(run);
  EXPECT_EQ(ended.code, console::kExitInterrupted) << ended.said;
  EXPECT_NE(ended.said.find("The run was interrupted; the previous outputs were kept."), std::string::npos)
      << ended.said;
  EXPECT_TRUE(Ended(compiler));
}

}  // namespace
