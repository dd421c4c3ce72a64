#pragma once
// A generator over a copy of the installation that writes its help
// project into a scratch output folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/run/RunContext.h"
#include "tests/engine/run/GeneratorFixture.h"

class HelpOutputTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    UseInstallationCopy();
    generator_ = NewGenerator();
    ASSERT_TRUE(generator_->InitOK());
    auto& settings = generator_->Settings();
    settings.DestinationPath = platform::PathText(out_.Path());
    settings.ProjectName = platform::T("Pubs");
    settings.CHMOutput = true;
    settings.SilentMode = true;
    generator_->SetProjectFile(platform::T("Project.chm"));
  }

  fendrake::RunContext& Run() { return generator_->Context(); }

  std::string Output(const std::string& name) const {
    return platform::ReadFileBytes(out_.Path() / name).value_or("<missing>");
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(out_.Path() / name); }

  // A standard section (sorted) with, optionally, entries under its key.
  fendrake::TOCSectionPtr AddStandard(const char* key, const std::vector<const char*>& entries = {}) {
    auto& model = Run().Model;
    auto section = fendrake::EnsureCreated(model.StandardSections)->Add(platform::T(key), {}, true, 0);
    auto& group = *fendrake::EnsureCreated(model.StandardGroupData);
    int page = 1;
    for (const char* entry : entries) {
      group.AddDatumToGroup(platform::T(key), platform::T(entry),
                            platform::T("1_") + platform::ToText(page++) + platform::T(".html"), 1, {}, 0, false);
    }
    return section;
  }

  ScratchFolder out_{"help-out"};
  std::unique_ptr<fendrake::HTMLGenerator> generator_;
};
