/*
 * Turns JSON text into a tree of JsonValue by recursive descent, and text back into a JSON string
 * literal. Parse gives the text to a JsonReader for one pass: Document reads one value, and Value
 * picks the method for it by its first character, with objects and arrays calling Value again for
 * what they hold. The methods share one position that only moves forward. A false from any of them
 * ends the whole parse, so a half-filled value never reaches the caller.
 */
#include "tests/engine/run/help/JsonValue.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Text.h"

namespace browser {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document() {
    JsonValue value;
    if (!Value(value, 0)) return std::nullopt;
    Blanks();
    // Text after the value fails the parse: "1 2" gives nothing.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // Bounds the recursion, and with it the stack. The outermost value has depth 0, so 201 nested
  // arrays are read and a 202nd fails.
  static constexpr int kDeepest = 200;

  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    if (depth > kDeepest) return false;
    Blanks();
    if (at_ >= text_.size()) return false;
    switch (text_[at_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.kind_ = JsonValue::Kind::String; return String(value.text_);
      case 't': value.kind_ = JsonValue::Kind::Bool; value.number_ = 1; return Word("true");
      case 'f': value.kind_ = JsonValue::Kind::Bool; return Word("false");
      // The kind needs no setting: callers pass a fresh value, which starts as Null.
      case 'n': return Word("null");
      default: return Number(value);
    }
  }

  bool Object(JsonValue& value, int depth) {
    value.kind_ = JsonValue::Kind::Object;
    ++at_;
    if (Take('}')) return true;
    do {
      std::string name;
      // String expects the quote at the current position and skips no blanks itself.
      Blanks();
      if (!String(name) || !Take(':')) return false;
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      // When a name is repeated, the last member wins.
      value.members_[name] = std::move(member);
    } while (Take(','));
    return Take('}');
  }

  bool Array(JsonValue& value, int depth) {
    value.kind_ = JsonValue::Kind::Array;
    ++at_;
    if (Take(']')) return true;
    do {
      // The element is parsed in place; the reference stays good because deeper calls add only to
      // that element's own items.
      value.items_.emplace_back();
      if (!Value(value.items_.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Number(JsonValue& value) {
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    const std::string rest(text_.substr(at_, 64));
    char* end = nullptr;
    value.number_ = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    value.kind_ = JsonValue::Kind::Number;
    at_ += static_cast<size_t>(end - rest.c_str());
    return true;
  }

  bool Hex4(unsigned long& code) {
    if (text_.size() - at_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      code = code * 16 + static_cast<unsigned long>(digit);
    }
    return true;
  }

  bool String(std::string& out) {
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escaped = text_[at_++];
      switch (escaped) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned long code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && Word("\\u")) {
            unsigned long low = 0;
            if (!Hex4(low)) return false;
            // Joins a surrogate pair: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in hex.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          platform::AppendUtf8(out, platform::Text(1, static_cast<char32_t>(code)));
          break;
        }
        // Quote, backslash and slash stand for themselves.
        default: out += escaped;
      }
    }
    return false;
  }

  std::string_view text_;
  size_t at_ = 0;
};

std::optional<JsonValue> JsonValue::Parse(std::string_view text) { return JsonReader(text).Document(); }

const JsonValue& JsonValue::operator[](const std::string& name) const {
  // Static, so the returned reference outlives the call and lookups can be chained through absent
  // members.
  static const JsonValue kNull;
  const auto found = members_.find(name);
  return found == members_.end() ? kNull : found->second;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be escaped as control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace browser
