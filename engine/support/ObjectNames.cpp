#include "engine/support/ObjectNames.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/support/Masking.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"

namespace fendrake {
namespace {

using platform::T;

bool IsQuote(char32_t c) { return c == U'\'' || c == U'"'; }

// Takes the next part off the head of the rest: a quoted unit, a bracketed
// unit, or the text before the next "." that is no number's decimal point
// («x * 1.5», «y / 8.»).
TextView NextNamePart(TextView& rest) {
  if (rest.size() > 1 && rest[0] == U'N' && IsQuote(rest[1])) rest = rest.substr(1);
  size_t length = rest.find(U'.');
  while (length != TextView::npos && EndsInDecimalPoint(rest.substr(0, length + 1))) length = rest.find(U'.', length + 1);
  if (length == TextView::npos) length = rest.size();
  if (!rest.empty() && IsQuote(rest[0])) {
    length = QuotedUnitEnd(rest, 0, rest[0], rest[0]);
  } else if (!rest.empty() && rest[0] == U'[') {
    const size_t close = rest.find(U']');
    if (close != TextView::npos) length = close + 1;
  }
  const TextView part = rest.substr(0, length);
  rest = rest.substr(length);
  return part;
}

void RemoveAll(Text& text, char32_t c) { text.erase(std::remove(text.begin(), text.end(), c), text.end()); }

void Trim(Text& text) { text = Text(TrimView(text)); }

void DropTrailing(Text& text, char32_t c) {
  if (!EndsWith(text, c)) return;
  text.pop_back();
  Trim(text);
}

// Removes the brackets of the bracketed unit that opens at index open.
void Unbracket(Text& text, size_t open) {
  const size_t close = text.find(U']', open + 1);
  if (close == Text::npos) return;
  text.erase(close, 1);
  text.erase(open, 1);
}

// Outside its bracketed and quoted parts the text holds name characters
// and dots only: it is a dotted name, not an expression («ISNULL('AW' +
// [dbo].[f](x), '')» keeps its brackets).
bool IsDottedName(TextView text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'[' || c == U'"') {
      i = text.find(c == U'[' ? U']' : U'"', i + 1);
      if (i == TextView::npos) return false;
    } else if (!IsPatternWordCharacter(c) && c != U'.' && c != U'@' && c != U'#' && c != U'$' && c < 0x80) {
      return false;
    }
  }
  return true;
}

// Every bracketed or double-quoted part of a dotted name that follows a dot
// loses its brackets or quotes: «Sim.[Probe]» and «Sim."Probe"» are
// «Sim.Probe».
void UnquoteDottedParts(Text& text) {
  if (!IsDottedName(text)) return;
  // One pass into a new text: erasing in place would cost the length of the
  // name for every part.
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != U'.' || i + 1 >= text.size() || (text[i + 1] != U'[' && text[i + 1] != U'"')) continue;
    const size_t close = text.find(text[i + 1] == U'[' ? U']' : U'"', i + 2);
    if (close == Text::npos) {
      out.append(text, i + 1);
      break;
    }
    // A dot inside the part is the part's own.
    out.append(text, i + 2, close - i - 2);
    i = close;
  }
  text = std::move(out);
}

}  // namespace

size_t ListOpening(TextView name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char32_t c = name[i];
    if (c == U'(') return i;
    if (c == U'[') {
      i = name.find(U']', i + 1);
      if (i == TextView::npos) return TextView::npos;
    } else if (IsQuote(c)) {
      i = QuotedUnitEnd(name, i, c, c) - 1;
    }
  }
  return TextView::npos;
}

void GetTriplet(TextView name, Text& firstPart, Text& owner, Text& object, TextView objectName) {
  GuardedScan("modHelper", "GetTriplet", objectName, [&] {
    firstPart.clear();
    owner.clear();
    object.clear();
    if (name.empty()) return;
    std::vector<TextView> parts;
    TextView rest = name;
    for (;;) {
      parts.push_back(TrimView(NextNamePart(rest)));
      rest = TrimView(rest);
      if (rest.empty()) break;
      if (rest.front() == U'.') {
        rest = rest.substr(1);
        continue;
      }
      LogScanProblem(T("Attempt to determine object ownership details for [") + LogQuote(name) + T("] in object [") +
                     Text(objectName) + T("] failed.  No ownership will be assumed, and parsing may not be precise."));
      parts.assign(1, TrimView(name));
      break;
    }
    const size_t count = parts.size();
    object = Text(parts[count - 1]);
    if (count >= 2) owner = Text(parts[count - 2]);
    if (count >= 3) firstPart = Text(parts[count - 3]);
  });
}

Text OwnName(TextView name) {
  Text firstPart;
  Text owner;
  Text object;
  GetTriplet(name, firstPart, owner, object, {});
  size_t removed = 0;
  GetCleanedObjectName(object, removed);
  // A bracketed name keeps no bracket; a quoted one no quote.
  RemoveAll(object, U']');
  return object;
}

int32_t IsTempObject(TextView name, TextView objectName) {
  Text firstPart;
  Text owner;
  Text object;
  GetTriplet(name, firstPart, owner, object, objectName);
  TextView bare = object;
  if (!bare.empty() && (bare.front() == U'[' || IsQuote(bare.front()))) bare = bare.substr(1);
  if (bare.starts_with(U"##")) return kLocalityGlobalTemporary;
  if (bare.starts_with(U"#")) return kLocalityLocalTemporary;
  if (bare.starts_with(U"@")) return kLocalityTableVariable;
  return kLocalityPermanent;
}

Text GetAlias(TextView columnReference, TextView objectName) {
  return GuardedScan("modHelper", "GetAlias", objectName, [&]() -> Text {
    const size_t dot = columnReference.rfind(U'.');
    if (dot == TextView::npos || dot == 0) return {};
    return Text(TrimView(columnReference.substr(0, dot)));
  });
}

void GetCleanedObjectName(Text& name, size_t& removed, bool dropAt, bool dropSemicolon) {
  GuardedScan("modHelper", "GetCleanedObjectName", {}, [&] {
    const size_t before = name.size();
    Text cleaned = name;
    if (cleaned.size() > 1 && platform::AsciiLower(cleaned[0]) == U'n' && cleaned[1] == U'\'') cleaned.erase(0, 1);
    const char32_t first = cleaned.empty() ? U'\0' : cleaned.front();
    if (IsQuote(first)) {
      RemoveAll(cleaned, first);
      Trim(cleaned);
    } else if (first == U'[') {
      RemoveAll(cleaned, U'[');
      RemoveAll(cleaned, U']');
      Trim(cleaned);
    } else if (first == U'@' && dropAt) {
      cleaned.erase(0, 1);
      Trim(cleaned);
    }
    if (dropSemicolon) DropTrailing(cleaned, U';');
    DropTrailing(cleaned, U',');
    if (!IsQuote(first) && first != U'[') UnquoteDottedParts(cleaned);
    name = UnmaskText(cleaned);
    UnmaskLetters(name);
    removed = before - name.size();
  });
}

Text DefinedObjectName(TextView identifier, bool dropSemicolon) {
  Text name(identifier.substr(0, std::min(ListOpening(identifier), identifier.size())));
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, dropSemicolon);
  return name;
}

void GetCleanedTypeName(Text& typeText) {
  GuardedScan("modHelper", "GetCleanedTypeName", {}, [&] {
    const size_t lastBracket = typeText.rfind(U']');
    const size_t lastParen = typeText.rfind(U')');
    size_t last = Text::npos;
    if (lastBracket != Text::npos) last = lastBracket;
    if (lastParen != Text::npos && (last == Text::npos || lastParen > last)) last = lastParen;
    if (last != Text::npos) typeText.resize(last + 1);
    if (StartsWith(typeText, U'[')) Unbracket(typeText, 0);
    const size_t dot = typeText.find(U'.');
    const size_t paren = typeText.find(U'(');
    if (dot != Text::npos && dot < paren && dot + 1 < typeText.size() && typeText[dot + 1] == U'[') {
      Unbracket(typeText, dot + 1);
    }
  });
}

}  // namespace fendrake
