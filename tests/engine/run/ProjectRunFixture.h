#pragma once
// A batch-run test: its own settings stores and key file, a source folder
// with SQL files and a project file written the way the desktop writes it.
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/run/config/ProjectFile.h"
#include "tests/engine/run/GeneratorFixture.h"

class ProjectRunTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    ::setenv("CARTALUNE_MACHINE_STORE", (home_ / "machine.store").c_str(), 1);
    ::setenv("CARTALUNE_KEY_FILE", (home_ / "cartalune.key").c_str(), 1);
    std::filesystem::create_directories(Source());
    std::filesystem::create_directories(Output());
  }

  std::filesystem::path Source() const { return work_ / "src"; }
  std::filesystem::path Output() const { return work_ / "out"; }
  std::string Text(const std::filesystem::path& p) const { return p.string(); }

  void WriteFile(const std::filesystem::path& path, const std::string& text) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  using Keys = std::initializer_list<std::pair<std::string, std::string>>;

  // A project file in the source folder; selected files are relative names.
  // Like every project the desktop saves, it documents a kind of object
  // (procedures, unless keys say otherwise).
  std::filesystem::path WriteProject(Keys keys, std::initializer_list<std::string> files,
                                     const std::string& name = "test.Cartalune") const {
    auto settings = fendrake::NewSettingsList();
    settings->Add(platform::T("LoadDirectory"), platform::T(Source().string()));
    settings->Add(platform::T("SaveDirectory"), platform::T(Output().string()));
    settings->Add(platform::T("Project"), platform::T("Test.chm"));
    settings->Add(platform::T("Procs"), platform::T("1"));
    for (const auto& [key, value] : keys) settings->Add(platform::T(key), platform::T(value));
    auto selected = fendrake::NewSelectedFilesList();
    for (const std::string& file : files) selected->Add(platform::T(file), platform::T(file));
    std::string bytes;
    EXPECT_TRUE(platform::ToWindows1252(fendrake::ProjectFileText(*settings, *selected), bytes));
    const auto path = Source() / name;
    WriteFile(path, bytes);
    return path;
  }

  ScratchFolder home_{"run-home"};
  ScratchFolder work_{"run-work"};
};
