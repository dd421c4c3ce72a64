// ProcessSoloExamples: an example block that names its object
// ("##EX_BEGIN dbo.p ^^ exec dbo.p 1 ##EX_END") in a batch of its own is
// added to the example of that object, documented by an earlier batch.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/analysis/descriptions/DescriptionReaders.h"
#include "engine/analysis/descriptions/FormatExamples.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr TextView kBeginPattern = U"##EX_BEGIN\\s+";
constexpr TextView kEndPattern = U"##EX_END\\b";
constexpr TextView kNameSeparator = U"^^";

template <class Collection>
std::shared_ptr<DocumentedObject> FindIn(const std::shared_ptr<Collection>* slot, TextView name) {
  if (!slot || !*slot) return nullptr;
  return (*slot)->Find(name, true);
}

// The object of the name, in the order the kinds are searched.
std::shared_ptr<DocumentedObject> FindObject(const ParseContext& ctx, TextView name) {
  for (auto found : {FindIn(ctx.DocumentedFunctions, name), FindIn(ctx.DocumentedIndices, name),
                     FindIn(ctx.DocumentedProcedures, name), FindIn(ctx.DocumentedTables, name),
                     FindIn(ctx.DocumentedTriggers, name), FindIn(ctx.DocumentedViews, name),
                     FindIn(ctx.SharedUDTs, name), FindIn(ctx.DocumentedSynonyms, name)}) {
    if (found) return found;
  }
  return nullptr;
}

// The block without the blanks and the "--" that stand before its end tag.
TextView WithoutEndMarker(TextView block) {
  while (!block.empty() && IsPatternSpace(block.back())) block.remove_suffix(1);
  if (block.ends_with(U"--")) block.remove_suffix(2);
  return block;
}

void AttachExample(const ParseContext& ctx, TextView block) {
  const size_t separator = block.find(kNameSeparator);
  if (separator == TextView::npos) return;
  Text name(block.substr(0, separator));
  while (!name.empty() && name.back() == kBlank) name.pop_back();
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  Text example(SkipBlanks(block.substr(separator + kNameSeparator.size())));
  const std::shared_ptr<DocumentedObject> object = FindObject(ctx, name);
  if (!object) {
    WriteLog(T("Attempt to process a solo example for object [") + name +
                 T("] failed.  The object was not found to have been previously processed, and will not be added."),
             4);
    return;
  }
  FormatExamples(example);
  // The line breaks of the comment around the block leave blanks behind.
  example = platform::TrimBlanks(example);
  if (example.empty()) return;
  platform::AppendSeparated(object->Example.Edit(), U" ", example);
}

}  // namespace

void ProcessSoloExamples(const ParseContext& ctx, TextView comments) {
  try {
    const RegExpMatches begins = ExecutePattern(kBeginPattern, comments);
    if (begins.empty()) return;
    // Each block ends at the first end tag after its start: the end tags
    // are found once, however many blocks there are.
    std::vector<size_t> ends;
    for (const RegExpMatch& end : ExecutePattern(kEndPattern, comments)) ends.push_back(end.FirstIndex);
    for (const RegExpMatch& begin : begins) {
      LetHostRunOrStop();
      const size_t start = begin.FirstIndex + begin.Length;
      const size_t from = start + CountBlanks(comments.substr(start));
      const auto end = std::lower_bound(ends.begin(), ends.end(), from);
      if (end == ends.end()) continue;
      AttachExample(ctx, WithoutEndMarker(comments.substr(from, *end - from)));
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessSoloExamples", ErrorForm::Module);
  }
}

}  // namespace fendrake
