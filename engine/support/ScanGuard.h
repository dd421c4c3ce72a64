#pragma once
// The handler every scanner runs under: an unexpected failure is logged and
// raised again with "Module::Proc::$" in front of its description, and with
// the object-name suffix when the caller named the object being parsed.
#include <string>
#include <string_view>

#include "engine/support/modErrorHandler.h"

namespace fendrake {

template <class F>
decltype(auto) GuardedScan(std::string_view module, std::string_view proc, TextView objectName, F&& body) {
  try {
    return body();
  } catch (...) {
    RaiseWithPrefix(module, proc, objectName.empty() ? ErrorForm::Module : ErrorForm::Object,
                    Text(objectName));
  }
}

// Scanners report text they cannot read at level 0 and go on.
inline void LogScanProblem(const Text& line) { WriteLog(line, 0); }

}  // namespace fendrake

namespace fendrake {

// The same for the procedures whose label carries the name they work on:
// "Module::Proc::name::$description".
template <class F>
decltype(auto) GuardedScanWithName(std::string_view module, std::string_view proc, TextView name, F&& body) {
  try {
    return body();
  } catch (...) {
    const std::string label = std::string(proc) + "::" + platform::ToUtf8(name);
    RaiseWithPrefix(module, label, ErrorForm::Module);
  }
}

}  // namespace fendrake
