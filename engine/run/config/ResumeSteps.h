#pragma once
// Runs the steps of a configuration reader one after another: a step that
// fails is skipped and the next one runs, and the last failure is kept so
// that the reader can report it once at the end.
#include <exception>

#include "platform/EngineError.h"
#include "platform/OutOfMemory.h"
#include "platform/Text.h"

namespace fendrake {

class ResumeSteps {
 public:
  template <class F>
  void operator()(F&& step) {
    try {
      step();
    } catch (const platform::EngineError& error) {
      Remember(error.Description());
    } catch (const std::exception& error) {
      platform::RethrowIfOutOfMemory();
      Remember(platform::FromUtf8(error.what()));
    }
  }

  bool Failed() const { return failed_; }
  const platform::Text& LastFailure() const { return last_; }
  void Forget() {
    failed_ = false;
    last_.clear();
  }

 private:
  void Remember(platform::Text description) {
    failed_ = true;
    last_ = std::move(description);
  }

  bool failed_ = false;
  platform::Text last_;
};

}  // namespace fendrake
