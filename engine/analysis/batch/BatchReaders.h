#pragma once
// The readers of whole batches that define no object of their own: DROP,
// sp_rename and the generic batch.
#include <cstddef>
#include <map>
#include <optional>

#include "engine/analysis/ParseContext.h"
#include "engine/analysis/batch/CreateStatements.h"
#include "engine/support/RegExpObject.h"

namespace fendrake {

// The sp_rename calls of one batch, applied in text order. A call renames
// the object as it stands at the call's place in the text: one that the
// batch creates after the call keeps its name, and a DROP after the call
// finds the object under its new name. The calls are found when first
// asked for; the code must outlive the object.
class RenameCalls {
 public:
  // Disabled: the dialect has no sp_rename, and nothing is applied.
  RenameCalls(const ParseContext& ctx, TextView code, bool enabled = true);
  ~RenameCalls();
  RenameCalls(const RenameCalls&) = delete;
  RenameCalls& operator=(const RenameCalls&) = delete;

  // Applies the calls not applied yet that begin before position (from 0).
  void ApplyBefore(size_t position);

 private:
  void Apply(const RegExpMatch& match);
  bool CreatedAfter(TextView lowerKind, const Text& oldName, size_t position);

  const ParseContext& ctx_;
  TextView code_;
  bool enabled_;
  std::optional<RegExpMatches> calls_;
  size_t next_ = 0;
  std::map<size_t, CreateStatements> creates_;
};

// Drops what the DROP statements of the code name; the rename calls before
// each DROP are applied first, when given.
void ProcessDrop(const ParseContext& ctx, TextView code, RenameCalls* renames = nullptr);
// Every sp_rename call of the code, in text order.
void ProcessRename(const ParseContext& ctx, TextView code);
void ProcessGeneric(const ParseContext& ctx, TextView code, TextView batch, TextView comments);

}  // namespace fendrake
