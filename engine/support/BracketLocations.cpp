#include "engine/support/BracketLocations.h"

#include <limits>

#include "engine/support/QuotedValues.h"
#include "engine/support/ScanGuard.h"

namespace fendrake {
namespace {

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

size_t Position(size_t index) { return index == TextView::npos ? 0 : index + 1; }

// Position of the first " as " at or after the start, any letter case.
size_t FindAs(TextView text, size_t start) {
  for (size_t i = text.find(U" ", start - 1); i != TextView::npos && i + 4 <= text.size();
       i = text.find(U" ", i + 1)) {
    if (platform::EqualsNoCase(text.substr(i, 4), U" as ")) return i + 1;
  }
  return 0;
}

struct Group {
  size_t open = 0;
  size_t close = 0;
  bool passed = false;
};

// A comma inside the group moves on to the first comma after it.
void PassGroup(TextView text, Group& group, size_t& comma) {
  if (comma == 0 || group.open == 0 || group.close == 0) return;
  if (comma <= group.open || comma >= group.close) return;
  comma = Position(text.find(U',', group.close));
  group.passed = true;
}

size_t AfterPassedGroup(TextView text, const Group& passed, char32_t open, char32_t close, size_t limit,
                        bool commaOrAs) {
  size_t nextOpen = 0;
  size_t nextClose = 0;
  GetBracketLocations(text.substr(passed.close), nextOpen, nextClose, open, close);
  if (nextOpen == 0 || nextClose == 0) return passed.close;
  nextOpen += passed.close;
  nextClose += passed.close;
  if (commaOrAs && (limit >= nextClose || nextOpen >= limit)) return limit;
  return nextClose + 1;
}

}  // namespace

void GetBracketLocations(TextView text, size_t& open, size_t& close, char32_t openChar, char32_t closeChar) {
  const size_t firstOpen = text.find(openChar);
  const size_t firstClose = text.find(closeChar);
  if (firstOpen == TextView::npos || (firstClose != TextView::npos && firstClose < firstOpen)) {
    open = 0;
    close = Position(firstClose);
    return;
  }
  open = firstOpen + 1;
  close = Position(FindMatchingClose(text, firstOpen, openChar, closeChar));
}

void GetParenLocations(TextView text, size_t& open, size_t& close) { GetBracketLocations(text, open, close, U'(', U')'); }
void GetBraceLocations(TextView text, size_t& open, size_t& close) { GetBracketLocations(text, open, close, U'[', U']'); }

size_t GetEndLocation(TextView definition, size_t& asPos, size_t start) {
  return GuardedScan("modHelper", "GetEndLocation", {}, [&] {
    if (start < 1) start = 1;
    asPos = start > definition.size() ? 0 : FindAs(definition, start);
    size_t comma = start > definition.size() ? 0 : Position(definition.find(U',', start - 1));
    Group paren;
    GetParenLocations(definition, paren.open, paren.close);
    PassGroup(definition, paren, comma);
    Group brace;
    GetBraceLocations(definition, brace.open, brace.close);
    PassGroup(definition, brace, comma);

    size_t limit = asPos != 0 ? asPos : kNoLimit;
    if (comma != 0 && comma < limit) limit = comma;
    const bool limitIsAs = asPos != 0 && limit == asPos;
    const Group& passed = brace.passed ? brace : paren;
    size_t result = kNoLimit;
    if (passed.passed && passed.close < limit && !limitIsAs) {
      const bool isBrace = brace.passed;
      result = AfterPassedGroup(definition, passed, isBrace ? U'[' : U'(', isBrace ? U']' : U')', limit,
                                comma != 0 || asPos != 0);
    } else if (!brace.passed && brace.close != 0 && brace.close < limit) {
      result = brace.close;
    } else if (!paren.passed && paren.close != 0 && paren.close < limit) {
      result = paren.close;
    } else {
      result = limit;
    }
    return result == kNoLimit ? definition.size() + 1 : result;
  });
}

}  // namespace fendrake
