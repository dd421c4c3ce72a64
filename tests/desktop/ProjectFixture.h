#pragma once
// A wizard with its real project routines: project files, the recent list
// and the source tree work on scratch folders.
#include <fstream>
#include <memory>

#include "desktop/wizard/ProjectRoutines.h"
#include "tests/desktop/WizardFixture.h"

namespace desktop::testing {

class ProjectFixture : public WizardFixture {
 protected:
  ProjectFixture() { ::setenv("XDG_STATE_HOME", (scratch_ / "state").c_str(), 1); }

  wizard::ProjectRoutines& P() {
    if (!projects_) {
      projects_ = std::make_unique<wizard::ProjectRoutines>(W());
      projects_->SetHistoryFile(scratch_ / "state" / "cartalune" / "History.ini");
      W().SetProjectRoutines(projects_.get());
    }
    return *projects_;
  }
  // The started wizard on step 1 with the real routines.
  void Begin() {
    P();
    Started();
  }

  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A project file's bytes (Windows-1252) from settings and files.
  static std::string ProjectBytes(std::initializer_list<std::pair<const char*, std::string>> settings,
                                  std::initializer_list<const char*> files = {}) {
    std::string text = "AppSettings=";
    for (const auto& [key, value] : settings) text += std::string(key) + "\xB4" + value + "\xB5";
    text += "\r\nProjectFiles=";
    for (const char* file : files) text += std::string(file) + "\xB6" + file + "\xB7";
    return text + "\r\n";
  }
  // Loads a project file through the routines.
  bool LoadProject(const std::filesystem::path& path) {
    P();
    S().mstrProjectFile = platform::PathText(path);
    return P().InitFromConfig();
  }
  std::string Utf8(const Text& text) const { return platform::ToUtf8(text); }

  std::unique_ptr<wizard::ProjectRoutines> projects_;
};

}  // namespace desktop::testing
