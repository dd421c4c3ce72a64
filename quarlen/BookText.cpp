/*
 * Escapes text for HTML and CSS, decides which names and URLs may be read from the output folder,
 * and finds and splits long unbroken runs. The functions keep no state and work on bytes, counting
 * a UTF-8 character at its first byte. A URL is decoded before it is judged as a file name. A
 * page's text goes through LongRuns first; CharacterCount then decides whether a run goes to
 * WithBreakPoints, which finds its runs with LongRuns again.
 */
#include "quarlen/BookText.h"

#include <cstdio>

namespace quarlen {

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string CssString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      // The space ends the escape, so a following hex digit is not read into it: a newline before
      // "B" gives \A B, not \AB.
      std::snprintf(escaped, sizeof escaped, "\\%X ", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes once, so "%2541" gives "%41"; a % without two hex digits after it stays as it is.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool IsFolderUrl(std::string_view url) {
  // The query and fragment are cut off before decoding, so an escaped ? or # stays part of the
  // name, while "a%2Fb.png" becomes "a/b.png" and is refused.
  const std::string name = PercentDecoded(url.substr(0, url.find_first_of("?#")));
  return name.find(':') == std::string::npos && IsPlainFileName(name);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (const char c : name) {
    // Without the cast, bytes of UTF-8 characters would count as control characters where char is
    // signed.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::vector<std::pair<size_t, size_t>> LongRuns(std::string_view text) {
  std::vector<std::pair<size_t, size_t>> runs;
  size_t start = 0;
  size_t characters = 0;
  const auto endRun = [&](size_t end) {
    if (characters > kLongestWholeRun) runs.emplace_back(start, end - start);
    characters = 0;
  };
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      endRun(at);
      continue;
    }
    if (characters == 0) start = at;
    // Continuation bytes of a UTF-8 character do not count.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  // A run that reaches the end of the text has no blank to close it.
  endRun(text.size());
  return runs;
}

namespace {

// The first byte of a UTF-8 character (not a continuation byte).
bool BeginsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Whether the character beginning at text[at] is a combining diacritical
// mark (U+0300 to U+036F).
bool IsCombiningMark(std::string_view text, size_t at) {
  // These marks are encoded as CC 80 to CD AF, so after CD the second byte decides.
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
  return lead == 0xCC || (lead == 0xCD && next < 0xB0);
}

}  // namespace

size_t CharacterCount(std::string_view text) {
  size_t characters = 0;
  for (const char c : text) characters += BeginsCharacter(c) ? 1 : 0;
  return characters;
}

std::string WithBreakPoints(std::string_view text) {
  std::string out;
  size_t copied = 0;
  for (const auto& [start, length] : LongRuns(text)) {
    if (CharacterCount(text.substr(start, length)) <= kLongestSpannedRun) continue;
    if (out.empty()) out.reserve(text.size() + text.size() / kLongRunPiece * kBreakPoint.size());
    const size_t end = start + length;
    size_t characters = 0;
    for (size_t at = start; at < end; ++at) {
      if (!BeginsCharacter(text[at])) continue;
      // A run of 70 characters gets breaks before its characters 8, 16 and so on to 64, counted
      // from 0. A break that would fall before a combining mark is left out, not moved, so that
      // piece grows to 16 characters.
      if (characters > 0 && characters % kLongRunPiece == 0 && !IsCombiningMark(text, at)) {
        out.append(text.substr(copied, at - copied));
        out.append(kBreakPoint);
        copied = at;
      }
      ++characters;
    }
  }
  // Copies what follows the last break, or the whole text when no break was added.
  out.append(text.substr(copied));
  return out;
}

}  // namespace quarlen
