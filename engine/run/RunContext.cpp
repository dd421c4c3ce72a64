#include "engine/run/RunContext.h"

#include "engine/run/output/PageFileQueue.h"

namespace fendrake {

RunContext::RunContext(std::shared_ptr<EngineContext> engine)
    : Engine(std::move(engine)), FailedOutputObjects(std::make_shared<Attributes>()) {}

int32_t RunContext::ShowMessage(const Text& message, int32_t options, const Text& title) {
  if (Settings.SilentMode) return DefaultMessageAnswer(options);
  // The pages before the message are written and their failures reported.
  if (PageQueue) PageQueue->Settle();
  return Events().MessageBox(message, options, title);
}

}  // namespace fendrake
