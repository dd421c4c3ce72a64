/*
 * Sets the rules by which the keyed collection holds a table's constraints, and gives the
 * collection its typed add operation. AddConstraint goes through the base's AddCopy, with Copy
 * defined beside the constraint's other code.
 */
#pragma once
// A table's constraints in definition order. No running index and no owner
// retry.
#include <memory>
#include <string_view>

#include "engine/model/Constraint.h"
#include "engine/model/KeyedCollection.h"

namespace fendrake {

struct ConstraintsPolicy : KeyedDefaults<Constraint> {
  static constexpr bool kIndexed = false;
  static constexpr std::string_view kClassName = "Constraints";
  static constexpr std::string_view kCopyOperation = "AddConstraint";
  static constexpr std::string_view kElementName = "Constraint";
  // Adding and renaming both write the normalised name back into the member, which keeps
  // ConstraintName in step with the collection.
  static void OnAdd(Constraint& member, const Text& normalisedName) { member.ConstraintName = normalisedName; }
  static void OnRename(Constraint& member, const Text& normalisedName) { member.ConstraintName = normalisedName; }
  static MemberPtr Copy(Constraint& from);
};

class Constraints : public KeyedCollection<Constraint, ConstraintsPolicy> {
 public:
  ConstraintPtr AddConstraint(const ConstraintPtr& input) { return AddCopy(input); }
};

using ConstraintsPtr = std::shared_ptr<Constraints>;

}  // namespace fendrake
