#pragma once
// CREATE INDEX statements of every dialect: one index per named statement,
// stored under its table's name, "." and its own name (the batch
// classifier's form of ProcessIndex is in ObjectParsers.h).
#include <cstdint>

#include "engine/analysis/ParseContext.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/TOCData.h"
#include "engine/support/KeywordEnd.h"
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

// The head of a CREATE INDEX statement in any of the four dialects (what
// makes an index batch): the options before INDEX (UNIQUE, CLUSTERED or
// NONCLUSTERED, COLUMNSTORE, ASC or DESC, VIRTUAL) and the XML forms. The
// index name follows it.
inline constexpr platform::TextView kCreateIndexPattern =
    U"\\bcreate\\s+(virtual\\s+)?(unique\\s+)?(clustered\\s+|nonclustered\\s+)?(columnstore\\s+)?"
    U"(asc(ending)?\\s+|desc(ending)?\\s+)?index" SQL_NAME_KEYWORD_END
    U"(as\\s+)?|\\bcreate\\s+(primary\\s+)?xml\\s+index" SQL_NAME_KEYWORD_END;

// What the words that qualify an index say of it (those before INDEX in a
// CREATE INDEX, those after its name in a table's inline INDEX).
struct IndexKind {
  bool Unique = false;
  bool IsXML = false;
  int32_t Clustering = 1;
  // A clustered columnstore index holds the whole table: it has no key
  // columns.
  bool WholeTable = false;
};
IndexKind KindOf(platform::TextView words);

// One index as its statement or its table's definition declares it.
struct IndexDefinition {
  platform::Text Name;
  platform::Text TableName;
  IndexKind Kind;
  AttributesPtr Columns;
};

// The columns of an index's list (the text inside its parentheses), each
// cleaned, a sort word kept.
AttributesPtr IndexColumns(platform::TextView list, platform::TextView indexName, bool caseSensitive);

// Stores the index under its table's name, "." and its own name, with its
// object index entry, help, page header and applies-to groups; source is
// what its page shows as its source.
void StoreIndex(const ParseContext& ctx, IndexDetails& indices, TOCData& objectIndex, const IndexDefinition& index,
                platform::TextView source, platform::TextView help);

}  // namespace fendrake
