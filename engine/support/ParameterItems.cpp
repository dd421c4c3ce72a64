#include "engine/support/ParameterItems.h"

#include "engine/support/Expressions.h"
#include "engine/support/Keywords.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"

namespace fendrake {
namespace {

// Length of the item at the head of the list.
size_t ParameterLength(TextView list, TextView objectName) {
  size_t consumed = 0;
  for (;;) {
    const TextView rest = list.substr(consumed);
    const size_t length = GetExpressionLength(rest, objectName);
    const TextView expression = rest.substr(0, length);
    const TextView after = rest.substr(length);
    const size_t gap = CountBlanks(after);
    const TextView follows = after.substr(gap);
    if (EndsWith(expression, U',') || StartsWith(follows, U',')) return consumed + length;
    if (EndsWith(expression, U';') || StartsWith(follows, U';')) return consumed + length;
    if (IsCommand(GetSoloWord(expression, false, objectName))) return consumed;
    if (StartsWith(follows, U'=')) {
      consumed += length + gap + 1 + CountBlanks(follows.substr(1));
      continue;
    }
    if (!EndsWith(expression, U')')) {
      if (StartsWith(follows, U')')) return consumed + length;
      if (length == 0) return consumed;
      consumed += length + gap;
      continue;
    }
    if (CountOf(expression, U'(') != CountOf(expression, U')')) return consumed + length - 1;
    consumed += length + gap;
  }
}

}  // namespace

Text GetParameter(TextView list, TextView objectName) {
  return GuardedScan("modHelper", "GetParameter", objectName,
                     [&] { return Text(list.substr(0, ParameterLength(list, objectName))); });
}

}  // namespace fendrake
