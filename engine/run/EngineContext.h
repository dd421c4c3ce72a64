#pragma once
// The values every generator of a process shares: the formatter and its
// shared captions, the colouring switch, the installation folder, the
// help-compiler folder and XML DOM name and the user-defined-type
// collections. One context lives while any generator holds
// it, so releasing one generator never pulls state from under another.
#include <memory>

#include "formatter/General.h"
#include "platform/Text.h"

namespace fendrake {

class UDTDetails;  // completed by the user-defined-type model

class EngineContext {
 public:
  // The live context, or a new one when no generator holds any.
  static std::shared_ptr<EngineContext> Acquire();
  // Tests: forget the live context (holders keep theirs), put the
  // engine-wide dialect back to its start value and empty the colour lists.
  static void ResetForTests();

  EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  vossary::General& Formatter() { return *formatter_; }
  const vossary::SharedCaptionsPtr& SharedCaptions() const { return captions_; }

  // What a new generator does to the shared state: the dialect goes back
  // to SQL Server 2000 and the user-defined types start anew. The formatter
  // is kept, so a generator that is still running keeps its captions.
  void OnGeneratorCreated();

  bool Colorize = false;
  platform::Text InstallationFolder;
  platform::Text HelpCompilerFolder;
  platform::Text XMLDOMProgID;

  // The run's one type collection, created empty on first use. While it
  // lives, the model's column and parameter writers find type pages in it.
  UDTDetails& UDTs();

  // A new generator drops both.
  std::shared_ptr<UDTDetails> SharedUDTs;
  std::shared_ptr<UDTDetails> ReferenceUDTs;

 private:
  vossary::SharedCaptionsPtr captions_;
  std::unique_ptr<vossary::General> formatter_;
};

}  // namespace fendrake
