#pragma once
// A generator whose run model the test fills by hand: the page stage's
// look-ups, fragments and validations read nothing else.
#include <memory>
#include <string>

#include "engine/model/FunctionDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/run/GeneratorFixture.h"

class RunModelTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    generator_ = NewGenerator();
  }

  fendrake::RunContext& Run() { return generator_->Context(); }
  fendrake::ObjectCollections& Current() { return Run().Model.Current; }

  template <class List>
  static List& Made(std::shared_ptr<List>& slot) {
    if (!slot) slot = std::make_shared<List>();
    return *slot;
  }

  fendrake::TableDetailPtr AddTable(const std::string& name, const std::string& description = "") {
    return Made(Current().DocumentedTables).Add(platform::T(name), platform::T(description), true, 0);
  }
  fendrake::ViewDetailPtr AddView(const std::string& name, const std::string& description = "") {
    auto view = Made(Current().DocumentedViews).Add(platform::T(name), platform::T(description));
    view->ObjectType = fendrake::kTypeView;
    return view;
  }
  fendrake::FunctionDetailPtr AddFunction(const std::string& name, const std::string& description = "") {
    return Made(Current().DocumentedFunctions).Add(platform::T(name), platform::T(description));
  }
  fendrake::ProcDetailPtr AddProc(const std::string& name, const std::string& description = "") {
    return Current().DocumentedProcedures->Add(platform::T(name), platform::T(description));
  }
  fendrake::SynonymDetailPtr AddSynonym(const std::string& name, const std::string& description = "") {
    auto synonym = Made(Current().DocumentedSynonyms).Add(platform::T(name), platform::T(description));
    synonym->Name = platform::T(name);
    return synonym;
  }
  fendrake::TriggerDetailPtr AddTrigger(const std::string& name, const std::string& description = "") {
    auto trigger = Made(Current().DocumentedTriggers).Add(platform::T(name), platform::T(description));
    trigger->Name = platform::T(name);
    return trigger;
  }

  static std::string Utf8(const platform::Text& text) { return platform::ToUtf8(text); }

  std::unique_ptr<fendrake::HTMLGenerator> generator_;
};
