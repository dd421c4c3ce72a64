#pragma once
// A generator with a copy of the installation and a source folder of its
// own, for the project configuration readers.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/model/XMLHelperContext.h"
#include "engine/run/RunContext.h"
#include "tests/engine/run/GeneratorFixture.h"

class ProjectConfigTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    fendrake::ResetXMLContext();
    UseInstallationCopy();
    generator_ = NewProjectGenerator();
    sink_->Clear();
  }
  void TearDown() override {
    generator_.reset();
    fendrake::ResetXMLContext();
    GeneratorTest::TearDown();
  }

  // A generator that has read the installation, with the source folder set.
  std::unique_ptr<fendrake::HTMLGenerator> NewProjectGenerator() {
    auto generator = NewGenerator();
    generator->InitOK();
    generator->Settings().SourcePath = platform::PathText(source_.Path());
    return generator;
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void WriteSource(const std::string& name, const std::string& bytes) { WriteFile(source_ / name, bytes); }
  // Replaces (or adds) an installation file of the copy.
  void WriteInstall(const std::string& name, const std::string& bytes) { WriteFile(install_.Path() / name, bytes); }
  void AppendInstall(const std::string& name, const std::string& bytes) {
    std::ofstream(install_.Path() / name, std::ios::binary | std::ios::app) << bytes;
  }

  fendrake::RunContext& Run() { return generator_->Context(); }
  std::string Utf8(const platform::Text& text) { return platform::ToUtf8(text); }

  // The description of a standard or custom section ("<none>" without one).
  std::string StandardValue(const char* key) { return SectionValue(Run().Model.StandardSections, key); }
  std::string CustomValue(const char* key) { return SectionValue(Run().Model.CustomSections, key); }

  std::unique_ptr<fendrake::HTMLGenerator> generator_;
  ScratchFolder source_{"config-source"};

 private:
  template <class Sections>
  std::string SectionValue(const Sections& sections, const char* key) {
    if (!sections) return "<none>";
    const auto section = sections->Find(platform::T(key));
    return section ? Utf8(section->Value) : "<none>";
  }
};
