#pragma once
// Small view helpers of the statement, result-set and FROM-list analysis:
// they look at the head of a view into the object's code and never copy
// what follows it.
#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "engine/support/Expressions.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The view after its first n characters, blanks skipped.
inline TextView RestAfter(TextView text, size_t n) { return SkipBlanks(text.substr(std::min(n, text.size()))); }

// Where part (a view into whole) starts in whole.
inline size_t OffsetIn(TextView whole, TextView part) { return static_cast<size_t>(part.data() - whole.data()); }

inline bool IsWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

// The text begins with the word (any case) not followed by a word character.
inline bool BeginsWithWord(TextView text, TextView word) {
  if (text.size() < word.size() || !platform::EqualsNoCase(text.substr(0, word.size()), word)) return false;
  return text.size() == word.size() || !IsWordCharacter(text[word.size()]);
}

// The word is one of the list (any case).
inline bool InWordList(TextView word, std::initializer_list<TextView> list) {
  return std::any_of(list.begin(), list.end(), [&](TextView item) { return platform::EqualsNoCase(word, item); });
}

// The words that begin a statement of their own.
inline bool IsStatementWord(TextView word) {
  return InWordList(word, {U"select",   U"insert", U"update",   U"delete", U"merge",  U"set",      U"declare", U"exec",
                           U"execute",  U"if",     U"while",    U"begin",  U"return", U"print",    U"raiserror",
                           U"throw",    U"goto",   U"break",    U"continue", U"waitfor", U"truncate", U"drop",
                           U"create",   U"alter",  U"open",     U"close",  U"fetch",  U"deallocate", U"use",
                           U"grant",    U"deny",   U"revoke",   U"commit", U"rollback", U"save",   U"dbcc"});
}

// The text begins with the characters (any case).
inline bool BeginsWithNoCase(TextView text, TextView head) {
  return text.size() >= head.size() && platform::EqualsNoCase(text.substr(0, head.size()), head);
}

// The lower-case characters occur in the text (any case); nothing is copied.
inline bool ContainsNoCase(TextView text, TextView lower) {
  return std::search(text.begin(), text.end(), lower.begin(), lower.end(), [](char32_t a, char32_t b) {
           return platform::AsciiLower(a) == b;
         }) != text.end();
}

// Texts up to this length are scanned for a word before a pattern search:
// in a longer one the pattern's own search for its literal is quicker.
inline constexpr size_t kWordScanLength = 256;

// False only when a short text holds none of the lower-case words (any
// case): a pattern whose every match holds one of them needs no search.
inline bool MayHoldAnyWord(TextView text, std::initializer_list<TextView> lowerWords) {
  if (text.size() > kWordScanLength) return true;
  return std::any_of(lowerWords.begin(), lowerWords.end(), [&](TextView word) { return ContainsNoCase(text, word); });
}

// The first word of a text in lower case.
inline Text FirstWord(TextView text, TextView objectName) { return GetSoloWord(text, true, objectName); }

// The expression at the head of a text as a view into it.
inline TextView HeadExpression(TextView text, TextView objectName) {
  return text.substr(0, std::min(GetExpressionLength(text, objectName), text.size()));
}

// After an expression, its COLLATE clauses («a COLLATE Latin1_General_Bin2»):
// the text after them, or the text itself when it begins with none.
inline TextView AfterCollation(TextView text, TextView objectName) {
  while (BeginsWithWord(text, U"collate")) {
    const TextView name = RestAfter(text, 7);
    size_t length = HeadExpression(name, objectName).size();
    // A comma that ends the name separates the next item.
    if (length > 0 && name[length - 1] == U',') --length;
    if (length == 0) break;
    text = RestAfter(name, length);
  }
  return text;
}

// The text trimmed and without the ";" that ends its statement.
inline TextView WithoutTerminator(TextView text) {
  text = TrimView(text);
  return EndsWith(text, U';') ? TrimView(text.substr(0, text.size() - 1)) : text;
}

// The first five characters, trimmed, are the word (CASE, FROM, INTO).
inline bool FirstFiveAre(TextView text, TextView word) {
  return platform::EqualsNoCase(TrimView(text.substr(0, 5)), word);
}

}  // namespace fendrake
