#pragma once
// The handler of procedures whose failure text names the step that failed:
// logged and raised again under the usual "Class::Proc::" prefix, with the
// step number in square brackets right after the prefix, or after the
// description preceded by a blank.
#include <string_view>

#include "engine/support/modErrorHandler.h"

namespace fendrake {

enum class StepPlacement { AfterPrefix, AfterDescription };

template <class F>
decltype(auto) GuardedSteps(std::string_view cls, std::string_view proc, const int& step, StepPlacement placement,
                            F&& body) {
  try {
    return body();
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    const Text number = platform::ToText(step);
    const Text description = placement == StepPlacement::AfterPrefix
                                 ? U"[" + number + U"]" + failure.Description
                                 : failure.Description + U" " + number;
    LogAndRaise(failure.Number, failure.Source, PrefixedDescription(cls, proc, ErrorForm::Plain, description));
  }
}

}  // namespace fendrake
