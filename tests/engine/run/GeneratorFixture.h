#pragma once
// A generator test with its own log folder and, when asked, its own copy of
// the installation files that the engine reads as its folder.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/run/EngineContext.h"
#include "engine/run/config/EngineFolder.h"
#include "engine/run/RecordingEventSink.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fendrake::EngineContext::ResetForTests();
    fendrake::EngineLog().Reset();
    fendrake::EngineLog().SetFolder(logs_.Path());
    fendrake::EngineLog().SetClock([] { return std::tm{}; });
    fendrake::SetExeName(platform::T("Cartalune"));
  }
  void TearDown() override {
    fendrake::SetEngineFolderForTests({});
    fendrake::EngineLog().Reset();
    fendrake::EngineLog().SetFolder({});
    fendrake::EngineLog().SetClock({});
    fendrake::EngineContext::ResetForTests();
  }

  std::string LogText() const {
    return platform::ReadFileBytes(logs_.Path() / "Cartalune.log").value_or("");
  }

  // Copies the built installation (templates, frameset, colour tables and
  // the Templates folder) and makes the engine read it from there.
  const std::filesystem::path& UseInstallationCopy() {
    namespace fs = std::filesystem;
    const fs::path program = CARTALUNE_PROGRAM_DIR;
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("template", 0) == 0 || name.rfind("Color", 0) == 0 || name == "Brevam.htm" ||
          name == "Templates" || name == "xsl" || name == "xml" || IsOutputSupportFile(name)) {
        fs::copy(entry.path(), install_.Path() / name, fs::copy_options::recursive);
      }
    }
    fendrake::SetEngineFolderForTests(platform::PathText(install_.Path()));
    return install_.Path();
  }

  // The scripts, style sheet, script file and images the output steps use.
  static bool IsOutputSupportFile(const std::string& name) {
    for (const char* file : {"BuildOutput.sh", "stylesheet.css", "doc.js", "plus.gif", "minus.gif",
                             "tocdoc.gif"}) {
      if (name == file) return true;
    }
    return false;
  }

  // A generator with a recording sink connected.
  std::unique_ptr<fendrake::HTMLGenerator> NewGenerator() {
    auto generator = std::make_unique<fendrake::HTMLGenerator>();
    generator->Connect(sink_);
    return generator;
  }

  ScratchFolder logs_{"run-log"};
  ScratchFolder install_{"run-install"};
  std::shared_ptr<fendrake::RecordingEventSink> sink_ =
      std::make_shared<fendrake::RecordingEventSink>();
};
