#pragma once
// The pattern tests by which the batch classifier decides what a batch's
// code defines. Each is one case-insensitive search of the code with a blank
// put in front of it (the index test searches the code itself); the
// patterns of the function, type and description tests follow the engine
// dialect.
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

bool IsProcedureBatch(TextView code);
bool IsViewBatch(TextView code);
bool IsTriggerBatch(TextView code);
bool IsIndexBatch(TextView code);
bool IsTableBatch(TextView code);
bool IsFunctionBatch(TextView code);
bool IsUDTBatch(TextView code);
bool IsEMDescriptionBatch(TextView code);
bool IsDropBatch(TextView code);

}  // namespace fendrake
