#pragma once
// Documented objects put straight into a run's current collections, named
// and typed as the parsers leave them.
#include <string>

#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/RunContext.h"

class RunObjects {
 public:
  explicit RunObjects(fendrake::RunContext& run) : current_(run.Model.Current) {}

  fendrake::ProcDetailPtr Proc(const std::string& name) {
    return current_.DocumentedProcedures->Add(platform::T(name), platform::T(""));
  }
  fendrake::ProcDetailPtr Batch(const std::string& name) {
    return current_.DocumentedGenerics->Add(platform::T(name), platform::T(""));
  }
  fendrake::FunctionDetailPtr Function(const char* name, const char* description = "") {
    return Named(current_.DocumentedFunctions->Add(platform::T(name), platform::T(description)), name);
  }
  fendrake::TableDetailPtr Table(const char* name) {
    return current_.DocumentedTables->Add(platform::T(name), platform::T(""), true, fendrake::kLocalityPermanent);
  }
  fendrake::ViewDetailPtr View(const char* name) {
    fendrake::ViewDetailPtr view = current_.DocumentedViews->Add(platform::T(name));
    view->ObjectType = fendrake::kTypeView;
    return view;
  }
  fendrake::IndexDetailPtr Index(const char* name, const char* table) {
    fendrake::IndexDetailPtr index = Named(current_.DocumentedIndices->Add(platform::T(name)), name);
    index->TableName = platform::T(table);
    return index;
  }
  fendrake::TriggerDetailPtr Trigger(const char* name, const char* table) {
    fendrake::TriggerDetailPtr trigger = Named(current_.DocumentedTriggers->Add(platform::T(name)), name);
    trigger->TableName = platform::T(table);
    return trigger;
  }
  fendrake::SynonymDetailPtr Synonym(const char* name, const char* base) {
    fendrake::SynonymDetailPtr synonym = Named(current_.DocumentedSynonyms->Add(platform::T(name)), name);
    synonym->BaseObject = platform::T(base);
    return synonym;
  }

 private:
  // Kinds whose collection only keys the member: the parser names it.
  template <class Ptr>
  static Ptr Named(Ptr member, const char* name) {
    member->Name = platform::T(name);
    return member;
  }

  fendrake::ObjectCollections& current_;
};
