#pragma once
// A generator that writes HTML pages into a scratch folder of its own, read
// from a copy of the installation files, with the run's collections at hand
// for the objects a page shows.
#include <memory>
#include <string>

#include "engine/model/TOCDataGroup.h"
#include "engine/run/RunContext.h"
#include "tests/engine/run/GeneratorFixture.h"
#include "tests/engine/run/RunObjects.h"

class PageWriterTest : public GeneratorTest {
 protected:
  explicit PageWriterTest(const std::string& area) : out_(area) {}

  void SetUp() override {
    GeneratorTest::SetUp();
    UseInstallationCopy();
    generator_ = NewGenerator();
    ASSERT_TRUE(generator_->InitOK());
    generator_->Settings().HTMLOutput = true;
    generator_->Settings().DestinationPath = platform::PathText(out_.Path());
    objects_ = std::make_unique<RunObjects>(Run());
  }

  fendrake::RunContext& Run() { return generator_->Context(); }

  // The written page, or "<none>".
  std::string Page(const platform::Text& pageName) const {
    return platform::ReadFileBytes(out_ / platform::ToUtf8(pageName)).value_or("<none>");
  }
  // Whether the contents group holds the entry.
  bool Filed(const std::string& group, const platform::Text& entry) {
    const auto& groups = Run().Model.StandardGroupData;
    return groups && groups->Exists(platform::T(group)) && groups->Item(platform::T(group))->Exists(entry);
  }

  ScratchFolder out_;
  std::unique_ptr<fendrake::HTMLGenerator> generator_;
  std::unique_ptr<RunObjects> objects_;
};
