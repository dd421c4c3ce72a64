#pragma once
// The statements of one kind in a batch (CREATE TYPE, CREATE DOMAIN, CREATE
// SYNONYM, sp_addtype calls): each is read from its match up to the next
// match at most, so a batch of many statements is read in one pass, and
// each object records as its source either the whole batch (when it is the
// batch's only statement of its kind) or its own statement, so the sources
// of a batch of many objects are never more than the batch's own length
// again.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

struct KindStatement {
  // Where the match starts in the code.
  size_t Start = 0;
  // The text after the match, up to the next match or the code's end.
  TextView Rest;
};

std::vector<KindStatement> StatementsOfKind(TextView pattern, TextView code);

// A name or type written in such a statement as the pages and keys want
// it: quoting gone, a leading "@" kept, the statement's ";" dropped.
Text CleanedName(TextView written);

// What an object read from statement (whose reader took the first
// consumed characters of its Rest) records as its source.
TextView StatementSource(TextView batch, TextView code, const std::vector<KindStatement>& statements,
                         const KindStatement& statement, size_t consumed);

}  // namespace fendrake
