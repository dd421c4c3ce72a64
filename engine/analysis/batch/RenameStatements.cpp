// ProcessRename: sp_rename gives a documented object, index, type or column
// its new name, so that its page and its links carry the name the script
// leaves it with. A call renames what stands before it in the text: an
// object that the batch creates after the call is another one, which keeps
// its name.
#include <array>

#include "engine/analysis/batch/BatchReaders.h"
#include "engine/analysis/objects/IndexParser.h"
#include "engine/analysis/objects/ObjectEntries.h"
#include "engine/analysis/text/CallArguments.h"
#include "engine/model/ObjectKeys.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

// Every part before sp_rename is optional: an end that takes nothing after
// it, as SQL_KEYWORD_END allows, made this search some hundred times
// slower, so white space must follow the name.
constexpr TextView kRenamePattern =
    U"\\b(exec(ute)?\\s+)?((['\"\\[]?sys['\"\\]]?\\s*.\\s*)|(['\"\\[]?dbo['\"\\]]?\\s*.\\s*))?['\"\\[]?sp_rename['\"\\]]?"
    U"\\s+";
constexpr TextView kLabel = U"sp_rename";
constexpr size_t kArgumentCount = 3;

Text ArgumentName(const CallArguments& arguments, size_t position, TextView parameter) {
  Text name = LiteralValue(arguments.Value(position, parameter));
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

// The parts of a dotted name: all before its last part (the table of a
// column or index, with its owner) and the last part, unquoted.
void SplitLastPart(TextView name, Text& head, Text& last) {
  head = GetAlias(name, kLabel);
  Text first;
  Text owner;
  GetTriplet(name, first, owner, last, kLabel);
  last = NormaliseName(last);
}

class Renamer {
 public:
  explicit Renamer(const ParseContext& ctx) : ctx_(ctx) {}

  // The kind in lower case.
  void Rename(TextView lower, const Text& oldName, const Text& newName) {
    if (lower == U"object") {
      RenameObject(oldName, newName);
    } else if (lower == U"index") {
      RenameIndex(oldName, newName);
    } else if (lower == U"userdatatype") {
      RenameIn(*ctx_.SharedUDTs, oldName, newName);
    } else if (lower == U"column") {
      RenameColumn(oldName, newName);
    }
  }

 private:
  // Renames the object the collection holds under the old name (the "dbo."
  // retry where the collection has it), with its contents entries.
  template <class Collection>
  std::shared_ptr<DocumentedObject> RenameIn(const std::shared_ptr<Collection>& collection, const Text& oldName,
                                             const Text& newName) {
    if (!collection) return nullptr;
    const auto member = collection->Find(oldName, true);
    if (!member) return nullptr;
    // The entries are found by the name the object still has.
    RenameEntryOf(RunObjectIndex(ctx_), *member, oldName, newName);
    for (TOCData* group : CustomGroups(ctx_)) RenameEntryOf(group, *member, oldName, newName);
    collection->Rename(oldName, newName);
    return member;
  }

  void RenameObject(const Text& oldName, const Text& newName) {
    Text first;
    Text owner;
    Text object;
    GetTriplet(oldName, first, owner, object, kLabel);
    const Text qualified = owner.empty() ? newName : NormaliseName(owner) + U"." + newName;
    if (RenameIn(*ctx_.DocumentedTables, oldName, qualified) || RenameIn(*ctx_.DocumentedViews, oldName, qualified) ||
        RenameIn(*ctx_.DocumentedProcedures, oldName, qualified) ||
        RenameIn(*ctx_.DocumentedTriggers, oldName, qualified) ||
        RenameIn(*ctx_.DocumentedFunctions, oldName, qualified) ||
        RenameIn(*ctx_.DocumentedSynonyms, oldName, qualified)) {
      return;
    }
    // A constraint is named without its table's owner.
    const Text constraint = NormaliseName(object);
    for (const TableDetailPtr& table : **ctx_.DocumentedTables) {
      ConstraintsPtr& constraints = table->Constraints();
      if (constraints->Exists(oldName)) {
        constraints->Rename(oldName, newName);
      } else if (constraints->Exists(constraint)) {
        constraints->Rename(constraint, newName);
      }
    }
  }

  // An index is keyed by its table and its name; the table keeps its
  // owner.
  void RenameIndex(const Text& oldName, const Text& newName) {
    Text table;
    Text index;
    SplitLastPart(oldName, table, index);
    if (table.empty()) return;
    const Text key = NormaliseName(table) + U"." + newName;
    const auto member = RenameIn(*ctx_.DocumentedIndices, oldName, key);
    if (member) member->Name = NormaliseName(newName);
  }

  void RenameColumn(const Text& oldName, const Text& newName) {
    Text table;
    Text column;
    SplitLastPart(oldName, table, column);
    if (table.empty()) return;
    if (const TableDetailPtr owner = (*ctx_.DocumentedTables)->Find(table, true)) {
      owner->Columns()->Rename(column, newName);
      return;
    }
    const FunctionDetailPtr function = (*ctx_.DocumentedFunctions)->Find(table, true);
    if (!function) return;
    TableDetailPtr returned = function->TableDetails()->Find(function->Name);
    if (!returned) returned = function->TableDetails()->Find(table);
    if (returned) returned->Columns()->Rename(column, newName);
  }

  const ParseContext& ctx_;
};

// The CREATE statements that make what a call of each kind renames: an
// object, an index (keyed by its table), the table of a column, a type.
struct CreatedKind {
  TextView Word;
  TextView Pattern;
  bool Index;
};

constexpr std::array<CreatedKind, 4> kCreatedKinds = {{
    {U"object",
     U"\\bcreate\\s+(proc\\b|procedure\\b|view\\b|table\\b|function\\b|trigger\\b|synonym\\b)" SQL_NAME_KEYWORD_END,
     false},
    {U"index", kCreateIndexPattern, true},
    {U"column", U"\\bcreate\\s+table" SQL_NAME_KEYWORD_END, false},
    {U"userdatatype", U"\\bcreate\\s+(type\\b|datatype\\b|domain\\b)" SQL_NAME_KEYWORD_END, false},
}};

// What a call of the kind renames, as a CREATE statement names it.
Text CreatedSubject(TextView lowerKind, const Text& oldName) {
  if (lowerKind != U"column") return oldName;
  Text table;
  Text column;
  SplitLastPart(oldName, table, column);
  return table;
}

}  // namespace

RenameCalls::RenameCalls(const ParseContext& ctx, TextView code, bool enabled)
    : ctx_(ctx), code_(code), enabled_(enabled) {}

RenameCalls::~RenameCalls() = default;

void RenameCalls::ApplyBefore(size_t position) {
  if (!enabled_) return;
  try {
    if (!calls_) calls_ = ExecutePattern(kRenamePattern, code_);
    for (; next_ < calls_->size() && (*calls_)[next_].FirstIndex < position; ++next_) {
      LetHostRunOrStop();
      Apply((*calls_)[next_]);
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessRename", ErrorForm::Module);
  }
}

void RenameCalls::Apply(const RegExpMatch& match) {
  const TextView rest = code_.substr(std::min(code_.size(), match.FirstIndex + match.Length));
  const CallArguments arguments = CallArguments::Read(rest, kLabel, kArgumentCount);
  const Text oldName = ArgumentName(arguments, 0, U"objname");
  const Text newName = ArgumentName(arguments, 1, U"newname");
  if (oldName.empty() || newName.empty()) return;
  // The kind is the third argument only: a call of two ends before the
  // next statement, which is no kind.
  const CallArgument* kind = arguments.Find(2, U"objtype");
  Text lowerKind = platform::LowerAscii(kind ? ArgumentName(arguments, 2, U"objtype") : T("object"));
  if (lowerKind == U"null") lowerKind = T("object");
  if (CreatedAfter(lowerKind, oldName, match.FirstIndex)) return;
  Renamer(ctx_).Rename(lowerKind, oldName, newName);
}

bool RenameCalls::CreatedAfter(TextView lowerKind, const Text& oldName, size_t position) {
  for (size_t i = 0; i < kCreatedKinds.size(); ++i) {
    const CreatedKind& created = kCreatedKinds[i];
    if (created.Word != lowerKind) continue;
    auto found = creates_.find(i);
    if (found == creates_.end()) found = creates_.emplace(i, CreateStatements(created.Pattern, created.Index, code_)).first;
    return found->second.CreatesAfter(CreatedSubject(lowerKind, oldName), position);
  }
  return false;
}

void ProcessRename(const ParseContext& ctx, TextView code) { RenameCalls(ctx, code).ApplyBefore(TextView::npos); }

}  // namespace fendrake
