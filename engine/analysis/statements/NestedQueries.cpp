#include "engine/analysis/statements/NestedQueries.h"

#include <map>
#include <tuple>

#include "engine/support/ParenthesisIndex.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

struct NestedQueryScope::State {
  State(TextView sql, TextView object) : text(sql), objectName(object), parentheses(sql), indexed(parentheses) {}

  TextView text;
  Text objectName;
  // A sub-query by its place and length in the text, and the two settings
  // of the set it is read into that change what is read or logged (case
  // sensitivity, silence).
  using Place = std::tuple<const char32_t*, size_t, bool, bool>;
  std::map<Place, NestedReading> readings;
  // The same for the groups a scan for sub-queries passed through.
  std::map<Place, LinkDetailsPtr> groups;
  bool cutLogged = false;
  // Each level asks where its group closes: the text's parentheses are
  // matched once for all of them.
  ParenthesisIndex parentheses;
  ParenthesisIndex::Scope indexed;
};

namespace {

using platform::T;

constexpr int kMaxNesting = 200;



thread_local int tNesting = 0;
thread_local uint64_t tCuts = 0;
thread_local NestedQueryScope::State* tScope = nullptr;

bool Usable(TextView select, TextView objectName) {
  if (tScope == nullptr || select.empty() || objectName != tScope->objectName) return false;
  const char32_t* begin = tScope->text.data();
  return select.data() >= begin && select.data() + select.size() <= begin + tScope->text.size();
}

}  // namespace

NestingScope::NestingScope(TextView objectName) : tooDeep_(++tNesting > kMaxNesting) {
  if (!tooDeep_) return;
  ++tCuts;
  // One line per object: a scan that meets the same deep query again stays silent.
  const bool logged = tScope != nullptr && tScope->cutLogged;
  if (tScope != nullptr) tScope->cutLogged = true;
  if (logged || tNesting != kMaxNesting + 1) return;
  WriteLog(T("Sub-queries of object [") + Text(objectName) +
               T("] are nested too deeply.  The innermost ones are not examined."),
           0);
}

NestingScope::~NestingScope() { --tNesting; }

uint64_t DepthCuts() { return tCuts; }

NestedQueryScope::NestedQueryScope(TextView text, TextView objectName) {
  if (tScope != nullptr) return;
  state_ = std::make_unique<State>(text, objectName);
  tScope = state_.get();
}

NestedQueryScope::~NestedQueryScope() {
  if (state_) tScope = nullptr;
}

const NestedReading* NestedQueryScope::Find(TextView select, TextView objectName, bool caseSensitive, bool silent) {
  if (!Usable(select, objectName)) return nullptr;
  const auto found = tScope->readings.find({select.data(), select.size(), caseSensitive, silent});
  return found == tScope->readings.end() ? nullptr : &found->second;
}

void NestedQueryScope::Keep(TextView select, TextView objectName, bool caseSensitive, bool silent,
                            NestedReading reading) {
  if (!Usable(select, objectName)) return;
  tScope->readings.insert_or_assign({select.data(), select.size(), caseSensitive, silent}, std::move(reading));
}

const LinkDetails* NestedQueryScope::FindGroup(TextView group, TextView objectName, bool caseSensitive,
                                               bool silent) {
  if (!Usable(group, objectName)) return nullptr;
  const auto found = tScope->groups.find({group.data(), group.size(), caseSensitive, silent});
  return found == tScope->groups.end() ? nullptr : found->second.get();
}

void NestedQueryScope::KeepGroup(TextView group, TextView objectName, bool caseSensitive, bool silent,
                                 LinkDetailsPtr sources) {
  if (!Usable(group, objectName)) return;
  tScope->groups.insert_or_assign({group.data(), group.size(), caseSensitive, silent}, std::move(sources));
}

}  // namespace fendrake
