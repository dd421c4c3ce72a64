#pragma once
// The record sets an object returns, one section each.
#include <cstdint>

#include "engine/run/output/PageFragment.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;
class LinkDetail;
class ResultSets;
class TableDetails;
class ViewDetails;

struct ResultSetSection {
  int32_t ObjectType = 0;
  platform::Text Owner;  // the object's owner, for the names of its data sources
  const LinkDetail* Self = nullptr;
  bool FullWidth = false;
  const TableDetails* OwnTables = nullptr;  // the object's temporary tables (may be null)
  const ViewDetails* OwnCTEs = nullptr;     // its common table expressions (may be null)
};

// The sets in number order ("1", "2", ...; a missing number is skipped):
// columns or declared columns, then the data sources sorted by name.
// The columns' rows are written when the page is (see PageFragment), from
// the columns as they are now.
PageFragment ResultSetsFragment(HTMLGenerator& generator, const ResultSets& resultSets,
                                const ResultSetSection& section);
// The same joined into one text.
platform::Text HTMLString(HTMLGenerator& generator, const ResultSets& resultSets, const ResultSetSection& section);

}  // namespace fendrake
