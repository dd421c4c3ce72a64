#pragma once
// A wizard with recording ports, settings stores and a log in a scratch
// folder. Tests script the user's answers and the dialogs' results.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "desktop/form/SystemPorts.h"
#include "desktop/wizard/Wizard.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/modRegistry.h"
#include "tests/ScratchFolder.h"

namespace desktop::testing {

using form::MessageAnswer;
using form::MessageButtons;
using form::MessageRequest;
using platform::Text;

class RecordingMessages : public form::MessageBoxPort {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    shown.push_back(request);
    if (whileShown) whileShown(request);
    if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers.empty()) return MessageAnswer::No;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<MessageRequest> shown;
  std::deque<MessageAnswer> answers;  // for the Yes/No questions, in order
  // What goes on while the user reads a message (the window's queue runs).
  std::function<void(const MessageRequest&)> whileShown;
};

class ScriptedFileDialog : public form::FileDialogPort {
 public:
  std::optional<Text> Show(const form::FileDialogRequest& request) override {
    requests.push_back(request);
    return result;
  }
  std::vector<form::FileDialogRequest> requests;
  std::optional<Text> result;  // nothing: the user cancels
};

class FixedClock : public form::ClockPort {
 public:
  std::tm Now() override {
    std::tm now{};
    now.tm_year = 124;
    now.tm_mon = 2;
    now.tm_mday = 14;
    now.tm_hour = 9;
    return now;
  }
};

class ScriptedPump : public form::PumpPort {
 public:
  void LetHostRun() override {
    if (onRun) onRun();
  }
  std::function<void()> onRun;
};

class RecordingWindow : public form::WindowPort {
 public:
  void Show() override { visible = true; }
  bool IsVisible() override { return visible; }
  void Repaint() override { ++repaints; }
  void SetBusy(bool value) override { busy = value; }
  void Close() override {
    ++closeRequests;
    if (wizard != nullptr && wizard->CloseWindow()) closed = true;
  }
  wizard::Wizard* wizard = nullptr;
  bool visible = false;
  bool busy = false;
  bool closed = false;
  int repaints = 0;
  int closeRequests = 0;
};

// An opener that starts (or not) and, when told, later ends with a
// failure: EndOpeners then reports it, as the window's thread would.
class RecordingShell : public form::ShellPort {
 public:
  bool Open(const Text& target, std::function<void()> failed) override {
    opened.push_back(target);
    if (starts && endsWithFailure) ending.push_back(std::move(failed));
    return starts;
  }
  void EndOpeners() {
    for (const auto& failed : std::exchange(ending, {})) failed();
  }
  std::vector<Text> opened;
  bool starts = true;
  bool endsWithFailure = false;

 private:
  std::vector<std::function<void()>> ending;
};

// A help viewer that shows the help or, when told, gives up later:
// EndViewers then reports it, as the window's thread would.
class RecordingHelp : public form::HelpPort {
 public:
  void ShowHelp(const Text& helpFile, int32_t context, std::function<void(const Text&)> failed) override {
    shown.emplace_back(helpFile, context);
    if (viewerFails) ending.push_back([failed, helpFile] { failed(helpFile); });
  }
  void EndViewers() {
    for (const auto& failed : std::exchange(ending, {})) failed();
  }
  std::vector<std::pair<Text, int32_t>> shown;
  bool viewerFails = false;

 private:
  std::vector<std::function<void()>> ending;
};

class NoEngine : public form::EngineFactoryPort {
 public:
  std::shared_ptr<fendrake::Parser> CreateParser() override { return nullptr; }
};

// Project routines that tests steer: a project that loads, a tree build
// during which the user acts, a number of ticked files.
class ScriptedRoutines : public wizard::WizardProjectRoutines {
 public:
  bool InitFromConfig() override {
    ++loads;
    return loadSucceeds;
  }
  void ShowProjectNotFound(const Text& path) override { notFound.push_back(path); }
  void LoadRecentProjects(bool read) override {
    if (throwOnRecent) throw std::runtime_error("History.ini is damaged");
  }
  void LeaveProject() override { ++leaves; }
  void BuildFolderTree() override {
    if (duringBuild) duringBuild();
  }
  int32_t CountSelectedFiles() override { return selectedFiles; }
  void RunPendingRequest() override { ++pendingRuns; }
  void PrepareRunFiles() override { ++prepared; }

  bool loadSucceeds = false;
  bool throwOnRecent = false;
  int loads = 0;
  int leaves = 0;
  int pendingRuns = 0;
  int prepared = 0;
  int32_t selectedFiles = 0;
  std::vector<Text> notFound;
  std::function<void()> duringBuild;
};

class WizardFixture : public ::testing::Test {
 protected:
  WizardFixture() {
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
    std::filesystem::create_directories(ProgramFolder());
  }

  // The wizard, made on first use so a test can fill the stores before.
  wizard::Wizard& W() {
    if (!wizard_) {
      wizard_ = std::make_unique<wizard::Wizard>(
          form::Ports{settings, messages, dialog, clock, pump, *windowPort, shell, help, engine},
          wizard::WizardStart{platform::PathText(ProgramFolder()), commandLine});
      wizard_->Log().SetFolder(scratch_ / "log");
      wizard_->SetProjectRoutines(&routines);
      window.wizard = wizard_.get();
    }
    return *wizard_;
  }
  wizard::WizardControls& C() { return W().Controls(); }
  wizard::WizardState& S() { return W().State(); }

  // A loaded wizard shown as the program shows it.
  wizard::Wizard& Started(bool htmlHelp = true) {
    EXPECT_TRUE(W().Load());
    W().SetHTMLHelpAvailable(htmlHelp);
    window.Show();
    W().ShowStep();
    return W();
  }

  static void Store(platform::Hive hive, const char32_t* name, platform::SettingsValue value) {
    platform::SettingsStore store(hive);
    ASSERT_TRUE(store.Write(platform::modRegistry::kProductKey, name, value));
  }
  static void StoreText(platform::Hive hive, const char32_t* name, const Text& text) {
    Store(hive, name, platform::SettingsValue{platform::ValueKind::Text, text, {}, 0});
  }
  static void StoreDword(platform::Hive hive, const char32_t* name, int32_t number) {
    Store(hive, name, platform::SettingsValue{platform::ValueKind::Dword, {}, {}, static_cast<uint32_t>(number)});
  }

  std::string LogText() {
    std::ifstream in(scratch_ / "log" / "Cartalune.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path ProgramFolder() const { return scratch_ / "program"; }
  Text Path(const std::string& name) const { return platform::PathText(scratch_ / name); }
  std::filesystem::path Folder(const std::string& name) const {
    std::filesystem::create_directories(scratch_ / name);
    return scratch_ / name;
  }
  Text LastMessage() const { return messages.shown.empty() ? Text() : messages.shown.back().text; }

  // Moves the wizard to a step without the checks between (the step's
  // entry actions run).
  void GoToStep(int step) {
    W().LeaveStep(2);
    S().mintStep = step;
    W().RefreshStep();
  }

  ScratchFolder scratch_{"desktop"};
  form::StoreSettings settings;
  RecordingMessages messages;
  ScriptedFileDialog dialog;
  FixedClock clock;
  ScriptedPump pump;
  RecordingWindow window;
  form::WindowPort* windowPort = &window;  // the port the wizard is given
  RecordingShell shell;
  RecordingHelp help;
  NoEngine engine;
  ScriptedRoutines routines;
  Text commandLine;

 private:
  std::unique_ptr<wizard::Wizard> wizard_;
};

}  // namespace desktop::testing
