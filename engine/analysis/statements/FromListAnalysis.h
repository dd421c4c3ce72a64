#pragma once
// The FROM lists, joins, unions and WHERE clauses that follow a select list
// or the target of an UPDATE or DELETE. They fill the DataSources of the
// result set they run on (callers copy them on to the object being parsed),
// replace its star columns by the tables they stand for, and tell which
// table an alias names.
//
// Every procedure reads a view into the caller's text and reports how many
// of its characters it consumed; nothing copies "the rest" of a text. A
// walk that cannot move on (an expression the scanner cannot read) ends
// with a log line instead of looping.
#include <cstddef>

#include "engine/analysis/statements/NestedQueries.h"
#include "engine/model/ResultSet.h"
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The three lists a FROM list yields: alias (or the table itself) to table
// for the list itself and for a UNION after it, and the sources found
// inside derived tables (name to description).
struct FromAliases {
  AttributesPtr Primary;
  AttributesPtr Secondary;
  AttributesPtr Derived;
};

// `from` begins with FROM. Reads the list into the set's DataSources,
// replaces star columns unless noResultSet, and returns the table that
// `alias` stands for ("" when it names none). consumed receives the number
// of characters of `from` read (without a WHERE clause after the list).
Text AdjustFromAliasesOnResultSets(ResultSet& set, TextView from, TextView objectName, bool noResultSet,
                                   size_t& consumed, TextView alias = {});
// The list after the FROM keyword.
FromAliases ParseTableDetails(ResultSet& set, TextView tables, TextView objectName, size_t& consumed);
// A WHERE clause (or a bare predicate): the sources of its sub-queries.
void ProcessWhereClause(ResultSet& set, TextView where, TextView objectName);
// The length of the predicate at the head of the text.
size_t PredicateLength(TextView text, TextView objectName);
Text ParsePredicate(TextView text, TextView objectName);
// The sources of every sub-select in the text.
void CheckAdditionalResultSets(ResultSet& set, TextView text, TextView objectName);
// Position (from 1) of the " from " of a UNION's table list, or 0.
size_t LocateUnionMarker(TextView text, TextView objectName);
bool IsUnionType(TextView word);
// EXCEPT and INTERSECT join two queries as UNION does (SQL Anywhere and
// SQL Server 2005 code).
bool HasExceptAndIntersect();
// The dotted identifier at the head of the text as it is written.
Text GetFormattedIdentifer(TextView text, TextView objectName);

// A new set for a sub-select: the case sensitivity and silence of `like`.
ResultSetPtr NewNestedResultSet(const ResultSet& like);

// The reading of a sub-query into a new set like `like`: a sub-query read
// before in the same text is not read again.
NestedReading ReadNestedQuery(const ResultSet& like, TextView select, TextView objectName);

}  // namespace fendrake
