#include "engine/support/DefinitionLines.h"

#include "engine/support/Masking.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// The placeholders of masked text (the Private Use Area) are no letters.
constexpr char32_t kLastPrivateUse = 0xF8FF;

bool IsWordChar(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         c == U'@' || c == U'#' || c == U'$' || (c >= 0x80 && (c < platform::kPlaceholderBase || c > kLastPrivateUse));
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\f' || c == U'\v'; }

// A word, a quoted or bracketed name (its key without the quotes), or one
// character of punctuation.
// Initialised, since the window of tokens moves on past the text's end.
struct Token {
  Text Key;
  size_t Line = 0;
  bool Name = false;
};

// Reads the source once into its tokens, passing over comments (nested
// block comments too) and string literals.
class Scanner {
 public:
  explicit Scanner(TextView text) : text_(text) {}

  // The next token; false at the end of the text.
  bool Next(Token& token) {
    while (at_ < text_.size()) {
      const char32_t c = text_[at_];
      if (IsBlank(c)) {
        Step();
      } else if (Opens(U"--")) {
        while (at_ < text_.size() && text_[at_] != U'\n') ++at_;
      } else if (Opens(U"/*")) {
        SkipBlockComment();
      } else if (c == U'\'') {
        SkipQuoted(U'\'');
      } else if (c == U'[' || c == U'"') {
        const size_t line = line_;
        token = {SkipQuoted(c == U'[' ? U']' : U'"'), line, true};
        return true;
      } else if (IsWordChar(c)) {
        const size_t from = at_;
        while (at_ < text_.size() && IsWordChar(text_[at_])) ++at_;
        token = {platform::LowerAscii(text_.substr(from, at_ - from)), line_, true};
        return true;
      } else {
        token = {Text(1, c), line_, false};
        ++at_;
        return true;
      }
    }
    return false;
  }

 private:
  bool Opens(TextView marker) const { return text_.substr(at_, marker.size()) == marker; }

  void Step() {
    if (text_[at_] == U'\n') ++line_;
    ++at_;
  }

  void SkipBlockComment() {
    size_t depth = 0;
    while (at_ < text_.size()) {
      if (Opens(U"/*")) {
        ++depth;
        at_ += 2;
      } else if (Opens(U"*/")) {
        at_ += 2;
        if (--depth == 0) return;
      } else {
        Step();
      }
    }
  }

  // From the opening character through its close (a doubled close stays
  // inside); the folded text between them.
  Text SkipQuoted(char32_t close) {
    Text inside;
    ++at_;
    while (at_ < text_.size()) {
      if (text_[at_] == close) {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == close) {
          inside += close;
          at_ += 2;
          continue;
        }
        ++at_;
        break;
      }
      inside += platform::AsciiLower(text_[at_]);
      Step();
    }
    return inside;
  }

  TextView text_;
  size_t at_ = 0;
  size_t line_ = 1;
};

bool Is(const Token* token, TextView key) { return token && token->Key == key; }

// Whether a name is being defined by the tokens around it (none at either
// end of the text).
bool IsDefinition(const Token* before, const Token* after) {
  if (Is(before, U"table") || Is(before, U"into") || Is(before, U"declare")) return true;
  return (Is(before, U"with") || Is(before, U",")) && (Is(after, U"as") || Is(after, U"(") || Is(after, U"table"));
}

// The name's key: without the brackets or quotes around it, case folded.
Text NameKey(TextView name) {
  if (name.size() >= 2 && ((name.front() == U'[' && name.back() == U']') ||
                           (name.front() == U'"' && name.back() == U'"'))) {
    name = name.substr(1, name.size() - 2);
  }
  return platform::LowerAscii(name);
}

}  // namespace

DefinitionLines::DefinitionLines(TextView source) {
  // Masked quotes and comment markers stand inside comments and literals,
  // which are passed over whole; masked letters are part of words.
  Text plain(source);
  UnmaskLetters(plain);
  Scanner scanner(plain);
  // The tokens before, at and after the one looked at.
  Token window[3];
  bool held[3] = {false, scanner.Next(window[1]), false};
  while (held[1]) {
    held[2] = scanner.Next(window[2]);
    const Token& token = window[1];
    if (token.Name) {
      Lines& lines = names_[token.Key];
      if (lines.First == 0) lines.First = token.Line;
      if (lines.Defined == 0 && IsDefinition(held[0] ? &window[0] : nullptr, held[2] ? &window[2] : nullptr)) {
        lines.Defined = token.Line;
      }
    }
    window[0] = std::move(window[1]);
    window[1] = std::move(window[2]);
    held[0] = true;
    held[1] = held[2];
  }
}

size_t DefinitionLines::LineOf(TextView name) const {
  const auto found = names_.find(NameKey(name));
  if (found == names_.end()) return 0;
  return found->second.Defined != 0 ? found->second.Defined : found->second.First;
}

}  // namespace fendrake
