/*
 * Splits a name into database, owner and object, compares its owner with the context owner, and
 * lists the names to look up in the order the asking routine needs. ResolveOwnerContext fills the
 * parts first, CaseOf then picks one case from them, and that case's order in the rule table is
 * turned into texts. The table is constant, so calls share no changing state. No collection is
 * consulted here; callers try the candidates themselves.
 */
#include "engine/run/linking/OwnerContext.h"

#include <algorithm>
#include <array>

#include "engine/model/ObjectKeys.h"
#include "engine/support/ObjectNames.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// A candidate: the bare object name N, the whole name R, or the context
// owner, "." and N.
enum class Candidate { N, R, CN };
using Order = std::vector<Candidate>;

// One routine's orders, one for each case. When TestsDatabase is false, a database part has no say
// in the choice of case and survives only in the whole name R.
struct RuleOrders {
  bool TestsDatabase;
  Order OwnerEquals;
  Order OwnerDiffers;
  Order OwnerMissing;
  // Set when the routine has its own order for an empty context owner.
  bool HasContextMissing;
  Order ContextMissing;
};

// For "sales.Orders" seen from owner dbo, IsTableView tries "Orders" but TableViewHyperLink tries
// "sales.Orders".
const RuleOrders& OrdersOf(OwnerContextRule rule) {
  using enum Candidate;
  static const RuleOrders kIsTableView{true, {N, R}, {N}, {CN, N}, false, {}};
  static const RuleOrders kTableViewHyperLink{true, {N, R}, {R}, {CN, N}, false, {}};
  static const RuleOrders kObjectHyperLink{true, {N}, {N}, {CN, N}, false, {}};
  static const RuleOrders kTableViewDescription{true, {N, R}, {R}, {CN, R}, false, {}};
  static const RuleOrders kValidateDataSource{false, {R, N}, {R}, {CN, N}, true, {N}};
  static const RuleOrders kValidateReportDataSource{false, {R, N}, {R}, {CN, N}, true, {R}};
  static const RuleOrders kValidateRoles{false, {R, N}, {R}, {CN, N}, true, {R, N}};
  switch (rule) {
    case OwnerContextRule::IsTableView:
      return kIsTableView;
    case OwnerContextRule::TableViewHyperLink:
      return kTableViewHyperLink;
    case OwnerContextRule::ObjectHyperLink:
      return kObjectHyperLink;
    case OwnerContextRule::TableViewDescription:
      return kTableViewDescription;
    case OwnerContextRule::ValidateDataSource:
      return kValidateDataSource;
    case OwnerContextRule::ValidateReportDataSource:
      return kValidateReportDataSource;
    case OwnerContextRule::ValidateRoles:
      break;
  }
  return kValidateRoles;
}

// Brackets and quotes are how the SQL wrote the owner, not part of it.
bool SameOwner(TextView a, TextView b, bool caseSensitive) {
  const Text left = NormaliseName(a);
  const Text right = NormaliseName(b);
  return caseSensitive ? left == right : platform::EqualsNoCase(left, right);
}

OwnerContextCase CaseOf(const RuleOrders& orders, const OwnerContextNames& names, TextView contextOwner,
                        bool caseSensitive) {
  if (orders.TestsDatabase && !names.Database.empty()) return OwnerContextCase::Database;
  // This must precede the owner comparison: a name without owner would otherwise equal the empty
  // context owner and get the wrong order.
  if (contextOwner.empty() && orders.HasContextMissing) return OwnerContextCase::ContextMissing;
  if (SameOwner(names.Owner, contextOwner, caseSensitive)) return OwnerContextCase::OwnerEquals;
  if (names.Owner.empty()) return OwnerContextCase::OwnerMissing;
  return OwnerContextCase::OwnerDiffers;
}

const Order& OrderOf(const RuleOrders& orders, OwnerContextCase which) {
  // Static because a reference to it is returned. Database ends here, which leaves Candidates
  // empty.
  static const Order kNothing;
  switch (which) {
    case OwnerContextCase::OwnerEquals:
      return orders.OwnerEquals;
    case OwnerContextCase::OwnerDiffers:
      return orders.OwnerDiffers;
    case OwnerContextCase::OwnerMissing:
      return orders.OwnerMissing;
    case OwnerContextCase::ContextMissing:
      return orders.ContextMissing;
    case OwnerContextCase::Database:
      break;
  }
  return kNothing;
}

Text NameOf(Candidate candidate, const OwnerContextNames& names, TextView contextOwner) {
  switch (candidate) {
    case Candidate::N:
      return names.Object;
    case Candidate::R:
      return names.Whole;
    case Candidate::CN:
      break;
  }
  // The context owner goes in as passed, with any brackets it has; only SameOwner normalises.
  return Text(contextOwner) + U"." + names.Object;
}

}  // namespace

OwnerContextNames ResolveOwnerContext(OwnerContextRule rule, TextView name, TextView contextOwner,
                                      bool caseSensitive, TextView objectName) {
  OwnerContextNames names;
  names.Whole = Text(name);
  GetTriplet(name, names.Database, names.Owner, names.Object, objectName);
  const RuleOrders& orders = OrdersOf(rule);
  names.Case = CaseOf(orders, names, contextOwner, caseSensitive);
  for (Candidate candidate : OrderOf(orders, names.Case)) {
    Text next = NameOf(candidate, names, contextOwner);
    // With ValidateRoles and no context owner, "Orders" is both R and N and is tried once. The
    // comparison is exact, so texts that differ in letter case both stay.
    if (std::find(names.Candidates.begin(), names.Candidates.end(), next) == names.Candidates.end()) {
      names.Candidates.push_back(std::move(next));
    }
  }
  return names;
}

Text OwnerOf(TextView name, TextView objectName) {
  Text database;
  Text owner;
  Text object;
  GetTriplet(name, database, owner, object, objectName);
  return owner;
}

}  // namespace fendrake
