#pragma once
// The source each definition of a batch shows: a batch that defines several
// objects of one kind gives each object its own part of the text as
// written, so that it keeps one copy of its text, not one per object.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// definitionPattern finds the keywords that begin a definition (CREATE VIEW
// and the like); count is how many the batch's code holds. Each definition
// gets the text from its keywords to the next definition's (the first one
// also what precedes it) when the batch as written holds as many outside
// comments and quoted units; else each gets the whole batch.
std::vector<TextView> SourcesOfDefinitions(TextView source, TextView definitionPattern, size_t count);

}  // namespace fendrake
