// Roles::ProcessRoles: role creation, role membership and GRANT / DENY in one
// batch.
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/model/ExpressionReading.h"
#include "engine/model/Roles.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::T;
using platform::TrimBlanks;
using platform::UpperAscii;

namespace {

constexpr int32_t kRoleLogLevel = 4096;
// Words a permission list may take before its TO or ON. A real list is a
// few dozen words at most; without a bound, a batch of GRANT words that no
// TO or ON closes has every statement read the whole rest of the batch.
constexpr size_t kMaxPermissionWords = 256;
const char32_t kRolesLabel[] = U"Roles";
const char32_t kGrantsLabel[] = U"Role Grants";
const char32_t kGrantObjectLabel[] = U"Role Grants - Object";

// The word that ends just before `end`, blanks skipped.
TextView WordBefore(TextView code, size_t end) {
  while (end > 0 && IsPatternSpace(code[end - 1])) --end;
  size_t start = end;
  while (start > 0 && IsPatternWordCharacter(code[start - 1])) --start;
  return code.substr(start, end - start);
}

// "WITH GRANT OPTION" closes a GRANT and "REVOKE GRANT OPTION FOR" opens a
// REVOKE: neither GRANT starts a statement of its own.
bool IsGrantOptionClause(TextView code, const RegExpMatch& match) {
  const TextView before = WordBefore(code, match.FirstIndex);
  return platform::EqualsNoCase(before, U"with") || platform::EqualsNoCase(before, U"revoke");
}

void DropTrailingComma(Text& name) {
  if (!name.empty() && name.back() == U',') name.pop_back();
}

// The expression at the head of the rest; a named argument (@name = value)
// gives its value.
Text TakeArgument(ExpressionRest& rest, TextView label) {
  Text value = TakeExpression(rest, label);
  if (rest.StartsWith(U'=')) {
    rest.Drop(1);
    value = TakeExpression(rest, label);
  }
  return value;
}

// One GRANT or DENY statement as read.
struct GrantStatement {
  bool deny = false;
  std::vector<Text> permissions;
  Text object;
  std::vector<Text> grantees;
};

// What one ProcessRoles call works with.
class RoleScan {
 public:
  RoleScan(Roles& roles, TextView code, TextView source, TextView comments, TextView fileName)
      : roles_(roles), code_(code), source_(source), comments_(comments), fileName_(fileName) {}

  void Creations();
  void Memberships();
  void Permissions();

 private:
  RolePtr Find(TextView name) const { return roles_.Find(name, true); }
  RolePtr AddRole(TextView name) {
    RolePtr role = roles_.Add(name, {});
    role->SourceFilename = Text(fileName_);
    return role;
  }
  // A role mentioned several times in one batch receives the batch once.
  void RecordSource(Role& role);
  // The spaced copy is made for the first statement read, once per batch,
  // and indexed with the code.
  ExpressionRest RestAfter(const RegExpMatch& match) {
    if (!spacedIndex_) {
      spaced_ = SpacedForExpressions(code_);
      spacedIndex_.emplace(spaced_);
    }
    return ExpressionRest(code_, spaced_, match.FirstIndex + match.Length);
  }
  bool ReadGrant(const RegExpMatch& match, GrantStatement& statement);
  bool UnclosedPermissions() const;
  void ApplyGrant(const GrantStatement& statement);

  Roles& roles_;
  TextView code_;
  const IndexedTextScope codeIndex_{code_};
  Text spaced_;
  std::optional<IndexedTextScope> spacedIndex_;
  TextView source_;
  TextView comments_;
  TextView fileName_;
  std::unordered_set<const Role*> recorded_;
};

void RoleScan::RecordSource(Role& role) {
  if (!recorded_.insert(&role).second) return;
  // Appended in place: a role named in every batch of a long script would
  // otherwise copy all the batches recorded so far for each new one.
  if (!role.Source.empty()) role.Source += U"\r\n";
  role.Source += source_;
}

void RoleScan::Creations() {
  for (const RegExpMatch& match : ExecutePattern(RolePattern(EngineDialect()), code_)) {
    ExpressionRest rest = RestAfter(match);
    Text name = TakeArgument(rest, kRolesLabel);
    DropTrailingComma(name);
    name = CleanedName(name);
    RolePtr role = Find(name);
    if (!role) role = roles_.Add(name, {});
    RecordSource(*role);
    role->SourceFilename = Text(fileName_);
    role->AddHelp(comments_);
    WriteLog(T("Added role [") + name + T("]."), kRoleLogLevel);
  }
}

void RoleScan::Memberships() {
  for (const RegExpMatch& match : ExecutePattern(kRoleMemberPattern, code_)) {
    ExpressionRest rest = RestAfter(match);
    Text roleName = TakeArgument(rest, kRolesLabel);
    DropTrailingComma(roleName);
    rest.DropLeadingComma();
    Text member = TakeArgument(rest, kRolesLabel);
    roleName = CleanedName(roleName);
    member = CleanedName(member);
    RolePtr role = Find(roleName);
    if (!role) {
      role = AddRole(roleName);
      WriteLog(T("Attempt to add members to non-existent role [") + roleName +
                   T("].  Role was created and member added."),
               kRoleLogLevel);
    }
    role->Members()->Add(member, {});
    RecordSource(*role);
  }
}

void RoleScan::Permissions() {
  // "PRIVILEGES" in both the right and the common wrong spelling.
  static const Text kPattern = T("\\b(grant|deny)\\s+(all\\s+(privileges\\s+|priviledges\\s+)?)?");
  for (const RegExpMatch& match : ExecutePattern(kPattern, code_)) {
    if (IsGrantOptionClause(code_, match)) continue;
    GrantStatement statement;
    if (ReadGrant(match, statement)) ApplyGrant(statement);
  }
}

bool RoleScan::ReadGrant(const RegExpMatch& match, GrantStatement& statement) {
  const Text matched = platform::LowerAscii(match.Value);
  statement.deny = matched.find(U"deny") != Text::npos;
  const bool all = matched.find(U"all") != Text::npos;
  const bool firebird = EngineDialect() == kDialectFirebird;
  ExpressionRest rest = RestAfter(match);
  Text pending;
  Text closedBy;
  auto addPermission = [&](Text text) {
    text = TrimBlanks(text);
    if (!text.empty()) statement.permissions.push_back(text);
    pending.clear();
  };
  if (all && !firebird) {
    statement.permissions.push_back(T("ALL"));
  } else {
    if (all) pending = T("ALL");
    size_t words = 0;
    while (!rest.empty() && closedBy.empty()) {
      if (++words > kMaxPermissionWords) return UnclosedPermissions();
      Text word = UpperAscii(TakeExpression(rest, kGrantsLabel));
      if (word.empty()) break;
      const bool keyword = word == U"TO" || word == U"ON";
      if (keyword) {
        addPermission(pending);
        closedBy = word;
      } else if (StartsWith(word, U'(')) {
        // A column list closes the permission list.
        rest.Drop(1);
        addPermission(pending);
        closedBy = word.substr(0, 1);
      } else if (word.back() == U',' || rest.StartsWith(U',')) {
        DropTrailingComma(word);
        addPermission(pending + U" " + word);
      } else {
        pending += U" " + word;
      }
      rest.DropLeadingComma();
    }
  }
  if (!pending.empty()) addPermission(pending);

  bool objectFollows = closedBy == U"ON";
  if (all && !firebird) {
    ExpressionRest peek = rest;
    if (UpperAscii(TakeExpression(peek, kGrantsLabel)) == U"ON") {
      rest = peek;
      objectFollows = true;
    }
  }
  if (objectFollows) {
    statement.object = CleanedName(TakeExpression(rest, kGrantObjectLabel));
    if (firebird && platform::LowerAscii(statement.object) == U"procedure") {
      statement.object = CleanedName(TakeExpression(rest, kGrantObjectLabel));
    }
  }
  if (closedBy != U"TO") {
    const Text next = UpperAscii(TakeExpression(rest, kGrantsLabel));
    if (next != U"TO" && next != U"ON") {
      const Text last = statement.permissions.empty() ? Text() : statement.permissions.back();
      WriteLog(T("Attempt to grant permissions parsing error attempting to determine role for [") + last +
                   T("] in file [") + Text(fileName_) + T("].  Permissions were not added."),
               kRoleLogLevel);
      return false;
    }
  }
  while (!rest.empty()) {
    const Text grantee = CleanedName(TakeExpression(rest, kGrantsLabel));
    if (!grantee.empty()) statement.grantees.push_back(grantee);
    if (!rest.StartsWith(U',')) break;
    rest.DropLeadingComma();
  }
  return true;
}

bool RoleScan::UnclosedPermissions() const {
  WriteLog(T("Attempt to grant permissions found no TO or ON within ") +
               platform::ToText(static_cast<long long>(kMaxPermissionWords)) + T(" words in file [") +
               Text(fileName_) + T("].  Permissions were not added."),
           kRoleLogLevel);
  return false;
}

void RoleScan::ApplyGrant(const GrantStatement& statement) {
  const bool onObject = !statement.object.empty();
  for (const Text& grantee : statement.grantees) {
    RolePtr role = Find(grantee);
    if (!role) {
      WriteLog(T("Attempt to access role [") + grantee + T("] prior to the roll being added in file [") +
                   Text(fileName_) + T("].  Role will be assumed to be valid and will be added."),
               kRoleLogLevel);
      role = AddRole(grantee);
    }
    RecordSource(*role);
    PermissionsPtr& list = statement.deny ? (onObject ? role->ObjectDenyPermissions() : role->StatementDenyPermissions())
                                          : (onObject ? role->ObjectGrantPermissions() : role->StatementGrantPermissions());
    for (const Text& name : statement.permissions) {
      PermissionPtr permission = list->Find(name, true);
      if (!permission) permission = list->Add(name, {});
      if (onObject) permission->Objects()->Add(statement.object, {}, {});
    }
  }
}

}  // namespace

Text RolePattern(int32_t dialect) {
  switch (dialect) {
    case kDialectFirebird:
      return T("\\bcreate\\s+role\\s+");
    case kDialectSqlAnywhere:
      return T("\\bcall\\s+sp_addrole\\s+");
    case kDialectSqlServer2005:
      return T("\\bexec(ute)?\\s+sp_addrole\\s+|\\bcreate\\s+role\\s+");
    default:
      return T("\\bexec(ute)?\\s+sp_addrole\\s+");
  }
}

void Roles::ProcessRoles(TextView code, TextView source, TextView comments, TextView fileName) {
  Guarded("Roles", "ProcessRoles", [&] {
    RoleScan scan(*this, code, source, comments, fileName);
    LetHostRun();
    scan.Creations();
    LetHostRun();
    scan.Memberships();
    LetHostRun();
    scan.Permissions();
  });
}

}  // namespace fendrake
