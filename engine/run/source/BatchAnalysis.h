#pragma once
// The run's way into the SQL analysis: the comment-quote masking that a
// source text passes before it is split, and the classification of one
// batch. Kept in one place so the file processing does not know how the
// analysis binds itself to a run.
#include "engine/run/RunContext.h"

namespace fendrake {

// Masks quote characters inside comments (and comment markers inside
// literals) of a whole source text, in place.
void MaskCommentQuotes(RunContext& run, Text& text);

// Classifies one batch and documents what it defines.
void AnalyseBatch(RunContext& run, TextView batch);

}  // namespace fendrake
