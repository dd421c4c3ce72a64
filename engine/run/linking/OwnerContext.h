#pragma once
// How a name written in SQL (bare, owner.name or db.owner.name) is looked up
// from the page of an object with a given owner: which candidate names are
// tried, in which order. Every look-up and validation of the output stage
// takes its order from here, so the rules live in one table.
#include <vector>

#include "platform/Text.h"

namespace fendrake {

// The routine whose order is asked for.
enum class OwnerContextRule {
  IsTableView,
  TableViewHyperLink,
  ObjectHyperLink,
  TableViewDescription,
  ValidateDataSource,
  ValidateReportDataSource,  // ValidateDataSource for a report
  ValidateRoles,
};

// Which case of the name against the context owner applied.
enum class OwnerContextCase {
  Database,       // the name has a database part: nothing is tried
  OwnerEquals,    // its owner is the context owner (both may be empty)
  OwnerDiffers,   // it names another owner
  OwnerMissing,   // it has no owner; the context has one
  ContextMissing, // the routine treats an empty context owner apart
};

struct OwnerContextNames {
  platform::Text Database;  // D
  platform::Text Owner;     // O
  platform::Text Object;    // N
  platform::Text Whole;     // R
  OwnerContextCase Case = OwnerContextCase::OwnerEquals;
  // The names to try, in order, without repeats; empty for Database.
  std::vector<platform::Text> Candidates;
};

// objectName names what the engine works on, for the log line of a name
// that cannot be split.
OwnerContextNames ResolveOwnerContext(OwnerContextRule rule, platform::TextView name,
                                      platform::TextView contextOwner, bool caseSensitive,
                                      platform::TextView objectName);

// The owner part of a name, empty when it has none.
platform::Text OwnerOf(platform::TextView name, platform::TextView objectName);

}  // namespace fendrake
