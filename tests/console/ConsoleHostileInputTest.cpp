// Scripts that a team documents are often not its own, so the console run
// treats its inputs as hostile: what it writes stays in the output folder,
// only regular files are read, a run that read nothing fails, long and odd
// names still make a whole help file, and a compile that hangs, fails or
// is interrupted keeps the previous help file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "fendrake/EngineHost.h"
#include "fendrake/Parser.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "tests/CompiledHelpIndex.h"
#include "tests/FolderNames.h"
#include "tests/ProcessWatch.h"
#include "tests/ScratchFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::T;
using Keys = std::initializer_list<std::pair<std::string, std::string>>;
using platform::FolderLock;

bool HelpToolsInstalled() {
  const auto found = platform::RunProcess({"sh", "-c", "command -v chmcmd && command -v chmls"});
  return found.started && found.exitCode == 0;
}

// Whether the signal waits to be delivered to the process.
bool PendingSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const unsigned long long bit = 1ull << (signal - 1);
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
      if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
    }
  }
  return false;
}

class ConsoleHostileInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    for (const auto& folder : {Tools(), Source(), Output()}) fs::create_directories(folder);
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    fendrake::RegisterParser(factory_);
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    fendrake::ClearEngineStopRequest();
  }

  fs::path Tools() const { return scratch_ / "tools"; }
  fs::path Source() const { return scratch_ / "source"; }
  fs::path Output() const { return scratch_ / "output"; }

  // A help compiler on the PATH in place of the installed one. Like the
  // real one it writes where its project's "Compiled file" line says
  // ($out in body).
  void UseStandInCompiler(const std::string& body) {
    std::ofstream(Tools() / "chmcmd") << "#!/bin/sh\nfor project; do :; done\n"
                                      << "out=$(sed -n 's/^Compiled file=//p' \"$project\" | tr -d '\\r')\n"
                                      << body << "\n";
    fs::permissions(Tools() / "chmcmd", fs::perms::owner_all);
    ::setenv("PATH", (Tools().string() + ":" + path_).c_str(), 1);
  }

  int Run(Keys keys, std::initializer_list<std::string> files) {
    WriteProject(keys, files);
    out_.str({});
    return console::RunConsole({"/F:" + Project().string(), "/L:" + Log().string()}, out_, factory_);
  }

  void WriteProject(Keys keys, std::initializer_list<std::string> files) {
    auto settings = fendrake::NewSettingsList();
    for (const auto& [key, value] : Keys{{"Procs", "1"}, {"SQL", "1"}, {"CHM", "0"}, {"HTMLOutput", "1"},
                                         {"Project", "Test.chm"}, {"ProjectName", "Test"}}) {
      settings->Add(T(key), T(value));
    }
    for (const auto& [key, value] : keys) settings->Add(T(key), T(value));
    settings->Add(T("LoadDirectory"), T(Source().string()));
    settings->Add(T("SaveDirectory"), T(Output().string()));
    auto selected = fendrake::NewSelectedFilesList();
    for (const std::string& file : files) selected->Add(T(file), T(file));
    std::string bytes;
    EXPECT_TRUE(platform::ToWindows1252(fendrake::ProjectFileText(*settings, *selected), bytes));
    std::ofstream(Project(), std::ios::binary | std::ios::trunc) << bytes;
  }

  // The console program itself on the project written last, as a process
  // of its own (its log in "started.log", what it says in "started.txt").
  pid_t StartConsole() {
    const std::string program = (fs::path(CARTALUNE_PROGRAM_DIR) / "cartalconsole").string();
    const std::string project = "/F:" + Project().string();
    const std::string log = "/L:" + (scratch_ / "started.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (scratch_ / "started.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(project.c_str()),
                          const_cast<char*>(log.c_str()), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  fs::path Project() const { return scratch_ / "test.Cartalune"; }

  fs::path Log() const { return scratch_ / "run.log"; }
  std::string LogText() const { return platform::ReadFileBytes(Log()).value_or(""); }
  std::string Written(const std::string& name) const {
    return platform::ReadFileBytes(Output() / name).value_or("<missing>");
  }

  // What the run left in the output folder of its own making.
  std::vector<std::string> Leftovers() const { return NamesStartingWith(Output(), ".cartalune"); }

  ScratchFolder scratch_{"console-hostile"};
  ScratchFolder elsewhere_{"console-hostile-elsewhere"};
  std::string path_;
  platform::ProgIdFactory factory_;
  std::ostringstream out_;
};

// A link planted in the output folder is replaced by the page, the XML
// document, the help file and the compiler's log; the file it leads to is
// neither written nor opened to every user.
TEST_F(ConsoleHostileInputTest, LinksInTheOutputFolderAreReplacedNotWrittenThrough) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  std::ofstream(scratch_ / "machine.store") << "[SOFTWARE\\Veltrane\\Cartalune]\nACL\tsz\t1\n";
  const fs::path victim = elsewhere_ / "victim.txt";
  std::ofstream(victim) << "precious";
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  for (const char* name : {"1_1.html", "Test.chm.xml", "default.html", "stylesheet.css", "Test.chm", "hhc.log"}) {
    fs::create_symlink(victim, Output() / name);
  }
  UseStandInCompiler("echo help > \"$out\"");
  ASSERT_EQ(Run({{"CHM", "1"}, {"XML", "1"}, {"AnyUser", "1"}}, {"a.sql"}), console::kExitOk) << out_.str();
  EXPECT_EQ(platform::ReadFileBytes(victim), "precious");
  EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  for (const char* name : {"1_1.html", "Test.chm.xml", "default.html", "stylesheet.css", "Test.chm", "hhc.log"}) {
    EXPECT_FALSE(fs::is_symlink(Output() / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(Output() / name)) << name;
  }
  EXPECT_EQ(Written("Test.chm"), "help\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// An output file that is also a hard link to a file outside, holding just
// the bytes the run writes, becomes a file of its own; opening the outputs
// to every user leaves the outside file's mode as it was.
TEST_F(ConsoleHostileInputTest, AHardLinkToAFileOutsideIsReplacedAndKeepsItsMode) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  std::ofstream(scratch_ / "machine.store") << "[SOFTWARE\\Veltrane\\Cartalune]\nACL\tsz\t1\n";
  ASSERT_EQ(Run({{"XML", "1"}, {"AnyUser", "1"}}, {"a.sql"}), console::kExitOk) << out_.str();
  const fs::path output = Output() / "Test.chm.xml";
  const fs::path victim = elsewhere_ / "victim.xml";
  fs::copy_file(output, victim);
  const std::string bytes = Written("Test.chm.xml");
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  fs::remove(output);
  fs::create_hard_link(victim, output);
  ASSERT_EQ(Run({{"XML", "1"}, {"AnyUser", "1"}}, {"a.sql"}), console::kExitOk) << out_.str();
  EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(platform::ReadFileBytes(victim), bytes);
  EXPECT_EQ(fs::hard_link_count(victim), 1u);
  EXPECT_EQ(fs::hard_link_count(output), 1u);
  const fs::perms everyone = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  EXPECT_EQ(fs::status(output).permissions() & everyone, everyone);
}

// Only regular files are read: a link to /dev/zero or a FIFO is skipped with
// a log line. A run that read nothing fails, whether its only input was
// unreadable, not a regular file or a report that is no XML.
TEST_F(ConsoleHostileInputTest, ARunThatReadNothingFails) {
  fs::create_symlink("/dev/zero", Source() / "zero.sql");
  ASSERT_EQ(::mkfifo((Source() / "fifo.sql").c_str(), 0600), 0);
  std::ofstream(Source() / "open.rdl") << "<Report><Open>";
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  const struct {
    std::initializer_list<std::string> files;
    int code;
  } cases[] = {
      {{"zero.sql"}, console::kExitProjectFailed},
      {{"fifo.sql"}, console::kExitProjectFailed},
      {{"open.rdl"}, console::kExitProjectFailed},
      {{"zero.sql", "fifo.sql", "a.sql"}, console::kExitOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.files.begin());
    EXPECT_EQ(Run({{"RDLFiles", "1"}, {"RDL", "1"}}, c.files), c.code) << out_.str();
    if (c.code != console::kExitOk) {
      EXPECT_NE(out_.str().find("None of the input files could be read."), std::string::npos) << out_.str();
    }
  }
  const std::string log = LogText();
  for (const char* skipped : {"zero.sql", "fifo.sql"}) {
    EXPECT_NE(log.find(std::string(skipped) + "] is not a regular file and was skipped."), std::string::npos) << log;
  }
}

// Names that are not UTF-8 (a Windows-1252 name from a copied archive) are
// opened by the bytes they have and shown with U+FFFD: the scripts of such a
// file and folder are read, and a project file and log so named are used.
TEST_F(ConsoleHostileInputTest, NamesThatAreNoUtf8AreOpenedByTheirOwnBytes) {
  fs::create_directories(Source() / "d\xFF");
  std::ofstream(Source() / "caf\xE9.sql") << "CREATE PROCEDURE dbo.cafe AS SELECT 1\nGO\n";
  std::ofstream(Source() / "d\xFF" / "x.sql") << "CREATE PROCEDURE dbo.inner AS SELECT 1\nGO\n";
  WriteProject({{"AllFiles", "True"}, {"Recurse", "1"}, {"ShowSource", "1"}}, {});
  const fs::path folder = scratch_ / "proj\xE9";
  fs::create_directories(folder);
  fs::copy_file(Project(), folder / "p\xE9.Cartalune");
  const fs::path log = folder / "run\xE9.log";
  ASSERT_EQ(console::RunConsole({"/F:" + (folder / "p\xE9.Cartalune").string(), "/L:" + log.string(), "/E:65535"},
                                out_, factory_),
            console::kExitOk)
      << out_.str();
  std::string pages;
  for (const auto& entry : fs::directory_iterator(Output())) pages += Written(entry.path().filename().string());
  for (const char* shown : {"dbo.cafe", "dbo.inner", "caf\xEF\xBF\xBD.sql"}) {
    EXPECT_NE(pages.find(shown), std::string::npos) << shown;
  }
  const std::string logText = platform::ReadFileBytes(log).value_or("");
  EXPECT_NE(logText.find("Reading source file [" + Source().string() + "/caf\xEF\xBF\xBD.sql]"), std::string::npos)
      << logText;
  EXPECT_NE(logText.find("Reading source file [" + Source().string() + "/d\xEF\xBF\xBD/x.sql]"), std::string::npos)
      << logText;
  EXPECT_EQ(logText.find("File not found"), std::string::npos) << logText;
  EXPECT_NE(out_.str().find("Processing log written to: " + (scratch_ / "proj\xEF\xBF\xBD").string() +
                            "/run\xEF\xBF\xBD.log."),
            std::string::npos)
      << out_.str();
}

// All the files of a folder: a link to a file inside the folder is read as
// that file; a link out of it (it could publish the user's private files),
// one that leads nowhere or in a circle, a FIFO and a link to a folder are
// skipped, each with its log line.
TEST_F(ConsoleHostileInputTest, AFolderScanFollowsLinksOnlyInsideTheFolderAndLogsEverySkip) {
  fs::create_directories(Source() / "sub");
  std::ofstream(Source() / "sub" / "real.sql") << "CREATE PROCEDURE dbo.inside AS SELECT 1\nGO\n";
  std::ofstream(elsewhere_ / "private.sql") << "CREATE PROCEDURE dbo.private AS SELECT 1\nGO\n";
  fs::create_symlink("sub/real.sql", Source() / "inside.sql");
  fs::create_symlink(elsewhere_ / "private.sql", Source() / "outside.sql");
  fs::create_symlink("loop2.sql", Source() / "loop1.sql");
  fs::create_symlink("loop1.sql", Source() / "loop2.sql");
  fs::create_symlink("missing.sql", Source() / "broken.sql");
  fs::create_symlink("..", Source() / "sub" / "up");
  ASSERT_EQ(::mkfifo((Source() / "fifo.sql").c_str(), 0600), 0);
  ASSERT_EQ(Run({{"AllFiles", "True"}}, {}), console::kExitOk) << out_.str();
  std::string pages;
  for (const auto& entry : fs::directory_iterator(Output())) pages += Written(entry.path().filename().string());
  EXPECT_NE(pages.find("dbo.inside"), std::string::npos);
  EXPECT_EQ(pages.find("dbo.private"), std::string::npos);
  const std::string log = LogText();
  const std::string source = fs::canonical(Source()).string();
  for (const std::string& line :
       {"[" + Source().string() + "/outside.sql] is a link to [" + fs::canonical(elsewhere_ / "private.sql").string() +
            "], outside the folder [" + source + "], and was skipped.",
        "[" + Source().string() + "/loop1.sql] is a link that leads to no file (Too many levels of symbolic links)",
        "[" + Source().string() + "/broken.sql] is a link that leads to no file (No such file or directory)",
        "[" + Source().string() + "/fifo.sql] is not a regular file and was skipped."}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("/up]"), std::string::npos) << log;  // folders are not walked without Recurse
  ASSERT_EQ(Run({{"AllFiles", "True"}, {"Recurse", "1"}}, {}), console::kExitOk) << out_.str();
  EXPECT_NE(LogText().find("The folder [" + Source().string() + "/sub/up] is a link and was skipped."),
            std::string::npos);
}

// A project file cut short runs no documentation without saying why: cut
// before its files it selects none, cut before its kinds of object it
// documents none.
TEST_F(ConsoleHostileInputTest, AProjectFileCutShortSaysWhatItLacks) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  const std::string folder = "LoadDirectory\xB4" + Source().string() + "\xB5";
  const struct {
    std::string settings;
    const char* message;
  } cases[] = {
      {"Project\xB4Test.chm\xB5ProjectName\xB4Test\xB5" "CHM\xB4" "0\xB5" "Dialect\xB4" "3",
       "You have not selected any files to process."},
      {"Project\xB4Test.chm\xB5" + folder + "AllFiles\xB4" "1\xB5SQL\xB4" "1\xB5" "Dialect\xB4" "3\xB5",
       "You must select at least one type of SQL object to document."},
  };
  for (const auto& c : cases) {
    std::ofstream(scratch_ / "cut.Cartalune", std::ios::binary | std::ios::trunc) << "AppSettings=" << c.settings;
    out_.str({});
    EXPECT_EQ(console::RunConsole({"/F:" + (scratch_ / "cut.Cartalune").string(), "/O:" + Output().string(),
                                   "/L:" + Log().string()},
                                  out_, factory_),
              console::kExitProjectFailed);
    EXPECT_NE(out_.str().find(c.message), std::string::npos) << out_.str();
    EXPECT_NE(LogText().find(c.message), std::string::npos) << LogText();
  }
}

// A compile that fails, runs past the project's time limit or is
// interrupted (Ctrl-C) leaves the previous help file whole and nothing of
// its own; an interrupted run ends with 130 and says so.
TEST_F(ConsoleHostileInputTest, AFailedHungOrInterruptedCompileKeepsThePreviousHelpFile) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  fendrake::StopEngineOnInterrupt();
  const std::string interrupt = "kill -INT " + std::to_string(::getpid());
  const struct {
    const char* name;
    std::string compiler;
    int code;
    const char* says;  // on the console
    const char* logs;
  } cases[] = {
      {"fails", "echo half > \"$out\"; kill -SEGV $$", console::kExitProjectFailed, "CompileOutput",
       "Compilation returned error code: 139"},
      {"hangs", "echo half > \"$out\"; sleep 60", console::kExitProjectFailed, "CompileOutput",
       "The help compiler did not finish within 2 seconds and was ended."},
      {"interrupted", "echo half > \"$out\"; " + interrupt + "; sleep 60", console::kExitInterrupted,
       "The run was interrupted; the previous outputs were kept.",
       "The help compiler was ended: the run was interrupted."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Output() / "Test.chm", std::ios::trunc) << "previous";
    UseStandInCompiler(c.compiler);
    EXPECT_EQ(Run({{"CHM", "1"}, {"TimeLimit", "2"}}, {"a.sql"}), c.code) << out_.str();
    EXPECT_NE(out_.str().find(c.says), std::string::npos) << out_.str();
    EXPECT_NE(LogText().find(c.logs), std::string::npos) << LogText();
    EXPECT_EQ(Written("Test.chm"), "previous");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    fendrake::ClearEngineStopRequest();
  }
}

// Two runs into one folder: the second fails at once and says why, and
// the first, whose help compile it comes upon, goes on undisturbed.
TEST_F(ConsoleHostileInputTest, ASecondRunIntoAFolderInUseFailsAndLeavesTheFirstAlone) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  const fs::path go = scratch_ / "go";
  // Waits (a minute at most) until the test lets it finish.
  UseStandInCompiler("echo $$ > '" + (scratch_ / "compiler.pid").string() + "'; i=0; while [ ! -e '" +
                     go.string() + "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; echo help > \"$out\"");
  WriteProject({{"CHM", "1"}}, {"a.sql"});
  const pid_t first = StartConsole();
  ASSERT_GT(WrittenPid(scratch_ / "compiler.pid"), 0);
  EXPECT_EQ(Run({{"CHM", "1"}}, {"a.sql"}), console::kExitProjectFailed);
  EXPECT_NE(out_.str().find("] is in use by another Cartalune run."), std::string::npos) << out_.str();
  EXPECT_EQ(Leftovers().size(), 3u) << "the first run's stage, its project and its lock";
  std::ofstream(go) << "";
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == console::kExitOk)
      << status << platform::ReadFileBytes(scratch_ / "started.txt").value_or("");
  EXPECT_EQ(Written("Test.chm"), "help\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// A second run given the first run's log file fails on the folder's lock
// without emptying that log or adding to it; a run that gets the folder
// empties the log it is given, as ever.
TEST_F(ConsoleHostileInputTest, ASecondRunIntoAFolderInUseLeavesTheLogItWasGiven) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  const std::string first = "12/17/26 23:59:01, Batch processing started on project [Test.chm].\r\n";
  std::ofstream(Log(), std::ios::binary) << first;
  {
    const platform::FolderLock held(Output());
    ASSERT_EQ(held.Status(), platform::FolderLock::State::Held);
    EXPECT_EQ(Run({}, {"a.sql"}), console::kExitProjectFailed);
  }
  EXPECT_NE(out_.str().find("] is in use by another Cartalune run."), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("The log file " + Log().string() + " was left as it was"), std::string::npos)
      << out_.str();
  EXPECT_EQ(out_.str().find("Processing log written to"), std::string::npos) << out_.str();
  EXPECT_EQ(LogText(), first);
  EXPECT_EQ(Run({}, {"a.sql"}), console::kExitOk) << out_.str();
  EXPECT_EQ(LogText().find(first), std::string::npos) << LogText();
  EXPECT_NE(LogText().find("Processing completed."), std::string::npos) << LogText();
}

// The project's XML file may move the output to another folder: that is
// the folder the run holds and tidies. A run moved into a folder another
// run writes fails at once and writes nothing there; one moved into a free
// folder removes what an ended run left there and leaves no lock behind.
TEST_F(ConsoleHostileInputTest, ARunMovedToAnotherOutputFolderHoldsThatFolder) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  const fs::path moved = elsewhere_ / "help";
  fs::create_directories(moved);
  std::ofstream(Source() / "Cartalune.xml") << "<Config><Settings DestinationPath=\"" << moved.string()
                                            << "\"/></Config>";
  {
    const platform::FolderLock held(moved);
    ASSERT_EQ(held.Status(), platform::FolderLock::State::Held);
    EXPECT_EQ(Run({}, {"a.sql"}), console::kExitProjectFailed);
    EXPECT_NE(out_.str().find("The output folder [" + moved.string() + "] is in use by another Cartalune run."),
              std::string::npos)
        << out_.str();
    EXPECT_EQ(NamesStartingWith(moved, ""), std::vector<std::string>{FolderLock::kFileName});
  }
  fs::create_directories(moved / ".cartalune-chm-ended");
  ASSERT_EQ(Run({}, {"a.sql"}), console::kExitOk) << out_.str();
  EXPECT_TRUE(fs::is_regular_file(moved / "1_1.html"));
  EXPECT_EQ(NamesStartingWith(moved, "."), std::vector<std::string>{});
  EXPECT_NE(LogText().find("Removed what an ended run left in the output folder: .cartalune-chm-ended."),
            std::string::npos)
      << LogText();
  EXPECT_EQ(NamesStartingWith(Output(), ""), std::vector<std::string>{});
}

// A run killed outright, or stopped by a second Ctrl-C, has no time to
// tidy up; the help compiler it waited for dies with it (with all it
// started, after Ctrl-C), and the next run into the folder removes what
// the ended run left and says so.
TEST_F(ConsoleHostileInputTest, AKilledRunsCompilerEndsWithItAndTheNextRunRemovesItsLeftovers) {
  std::ofstream(Source() / "a.sql") << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  const fs::path pid = scratch_ / "running.pid";
  const std::string written = " > '" + pid.string() + "'";
  const struct {
    const char* name;
    std::string compiler;  // writes the pid of what must end with the run
    std::vector<int> signals;
  } cases[] = {
      {"killed", "echo $$" + written + "; exec sleep 60", {SIGKILL}},
      // The compiler ignores the first Ctrl-C's request to end; what it
      // started runs in its group, out of the terminal's reach.
      {"two Ctrl-C", "trap '' TERM; sleep 60 & echo $!" + written + "; wait", {SIGINT, SIGINT}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(pid);
    UseStandInCompiler(c.compiler);
    WriteProject({{"CHM", "1"}}, {"a.sql"});
    const pid_t run = StartConsole();
    const pid_t running = WrittenPid(pid);
    ASSERT_GT(running, 0);
    for (const int signal : c.signals) {
      ::kill(run, signal);
      // The next signal only once this one has reached the run.
      while (PendingSignal(run, signal) && !HasEnded(run)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signals.back()) << status;
    EXPECT_TRUE(Ended(running));
    EXPECT_FALSE(Leftovers().empty());
    UseStandInCompiler("echo help > \"$out\"");
    ASSERT_EQ(Run({{"CHM", "1"}}, {"a.sql"}), console::kExitOk) << out_.str();
    EXPECT_EQ(Written("Test.chm"), "help\n");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    EXPECT_NE(LogText().find("Removed what an ended run left in the output folder: .cartalune-chm-"),
              std::string::npos)
        << LogText();
  }
}

// Names as hostile scripts write them: an object name of 1,100 characters,
// a group name of 300, a NUL inside a name. The help file is compiled with
// every entry in its index, and the later outputs follow.
TEST_F(ConsoleHostileInputTest, LongAndControlCharacterNamesMakeAWholeHelpFile) {
  if (!HelpToolsInstalled()) GTEST_SKIP() << "chmcmd/chmls are not installed (scripts/install-deps)";
  const std::string longName(1100, 'N');
  const std::string group(300, 'G');
  std::ofstream(Source() / "Cartalune.ini") << "-- ##AT " << group << "^^A long group\r\n";
  std::ofstream(Source() / "a.sql", std::ios::binary)
      << "CREATE PROCEDURE dbo.A1 AS SELECT 1\nGO\n"
      << "-- ##AT " << group << "\nCREATE PROCEDURE dbo.[" << longName << "] AS SELECT 1\nGO\n"
      << "CREATE PROCEDURE dbo.[B" << std::string(1, '\0') << "x] AS SELECT 1\nGO\n"
      << "CREATE PROCEDURE dbo.D1 AS SELECT 1\nGO\n";
  ASSERT_EQ(Run({{"CHM", "1"}, {"XML", "1"}, {"HTMLOutput", "0"}}, {"a.sql"}), console::kExitOk) << out_.str();
  EXPECT_TRUE(fs::is_regular_file(Output() / "Test.chm.xml"));
  const fs::path index = scratch_ / "index.hhk";
  ASSERT_TRUE(compiled_help::Ran(
      compiled_help::RunChmls({"extractindex", (Output() / "Test.chm").string(), index.string()}, scratch_.Path())));
  const std::string entries = platform::ReadFileBytes(index).value_or("");
  for (const std::string& name : {std::string("dbo.A1"), std::string("dbo.B x"), std::string("dbo.D1"),
                                  "dbo." + longName.substr(0, 200)}) {
    EXPECT_NE(entries.find("value=\"" + name), std::string::npos) << name.substr(0, 20) << "\n" << entries;
  }
  EXPECT_EQ(entries.find(std::string(1, '\0')), std::string::npos);
  // The group's page has a name a file can have, and the contents lead to it.
  const std::string contents = Written("Test.chm.hhc");
  const size_t at = contents.find("value=\"" + group.substr(0, 100));
  ASSERT_NE(at, std::string::npos);
  bool groupPage = false;
  for (const auto& entry : fs::directory_iterator(Output())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(group.substr(0, 100), 0) == 0) {
      groupPage = true;
      EXPECT_LE(name.size(), 255u);
      EXPECT_NE(contents.find("value=\"" + name + "\"", at), std::string::npos) << name;
    }
  }
  EXPECT_TRUE(groupPage);
}

}  // namespace
