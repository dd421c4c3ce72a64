/*
 * Builds the strings that identify an object: the cleaned name, the collection key made from it,
 * the page key with its file name, and the link to that page. KeyOfName expects a name that
 * NormaliseName has already cleaned, and PageFileName takes the result of PageKey. The functions
 * keep no changing state, so they can be called in any order.
 */
#include "engine/model/ObjectKeys.h"

#include <algorithm>

#include "engine/support/HTMLText.h"
#include "engine/support/Nibbler.h"

namespace fendrake {

using platform::T;

namespace {
bool IsQuoting(char32_t c) { return c == U'[' || c == U']' || c == U'\''; }
}  // namespace

// "[dbo].[Orders]" becomes "dbo.Orders". Blanks inside the name stay, and a name made only of
// quoting characters and blanks becomes empty.
Text NormaliseName(TextView name) {
  // Blanks are trimmed after the quoting characters go, so "[ a ]" is "a".
  auto isSkipped = [](char32_t c) { return IsQuoting(c) || c == U' '; };
  size_t first = 0;
  size_t last = name.size();
  while (first < last && isSkipped(name[first])) ++first;
  while (last > first && isSkipped(name[last - 1])) --last;
  Text out;
  out.reserve(last - first);
  for (size_t i = first; i < last; ++i) {
    if (!IsQuoting(name[i])) out.push_back(name[i]);
  }
  return out;
}

bool IsNormalName(TextView name) {
  return platform::IsTrimmed(name) && std::none_of(name.begin(), name.end(), IsQuoting);
}

Text NormaliseDescription(TextView description) { return platform::TrimBlanks(description); }

Text KeyOfName(Text normalisedName, bool caseSensitive) {
  if (!caseSensitive) return normalisedName;
  // "A" and "a" have different character codes, so their hexadecimal forms differ even when
  // compared without regard to case.
  return Nibbler::HexEncode(normalisedName);
}

Text OwnerRetryName(TextView name) {
  static const Text kOwner = T("dbo.");
  // The prefix is matched in any case, so "DBO.x" also gives "x".
  if (name.size() >= kOwner.size() && platform::EqualsNoCase(name.substr(0, kOwner.size()), kOwner)) {
    return Text(name.substr(kOwner.size()));
  }
  return kOwner + Text(name);
}

Text PageKey(int32_t objectType, int32_t indexKey, TextView suffix) {
  return platform::ToText(objectType) + U"_" + platform::ToText(indexKey) + Text(suffix);
}

Text OwnerSuffix(TextView ownerPageKey) {
  // With owner page "1_5" the suffix is "_1_5"; without an owner the page key gets no extra part.
  if (ownerPageKey.empty()) return {};
  return U"_" + Text(ownerPageKey);
}

Text PageFileName(TextView pageKey) { return Text(pageKey) + T(".html"); }

Text PageLink(HRefForm form, TextView fileName, TextView name) {
  switch (form) {
    case HRefForm::ClassLink:
      return T("<a class='clsLink' href=\"") + EscapeHTML(fileName) + T("\">") + HTMLName(name) + T("</a>");
    case HRefForm::Plain:
      return T("<a href=\"") + EscapeHTML(fileName) + T("\">") + HTMLName(name) + T("</a>");
    case HRefForm::None:
      break;
  }
  return {};
}

}  // namespace fendrake
