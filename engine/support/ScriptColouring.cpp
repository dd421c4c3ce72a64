#include "engine/support/ScriptColouring.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "engine/support/Masking.h"
#include "engine/support/ScriptCommentsAndStrings.h"
#include "engine/support/TextBlockMarkers.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr size_t kKeywordsPerHostTurn = 100;

constexpr std::array<TextView, 59> kJScriptKeywords = {
    U"abstract", U"boolean",    U"break",     U"byte",         U"case",      U"catch",     U"char",
    U"class",    U"const",      U"continue",  U"debugger",     U"default",   U"delete",    U"do",
    U"double",   U"else",       U"enum",      U"export",       U"extends",   U"false",     U"final",
    U"finally",  U"float",      U"for",       U"function",     U"goto",      U"if",        U"implements",
    U"import",   U"in",         U"instanceof", U"int",         U"interface", U"long",      U"native",
    U"new",      U"null",       U"package",   U"private",      U"protected", U"public",    U"return",
    U"short",    U"static",     U"super",     U"switch",       U"synchronized", U"this",   U"throw",
    U"throws",   U"transient",  U"true",      U"try",          U"typeof",    U"var",       U"void",
    U"volatile", U"while",      U"with"};

// "On Error" and "Option Explicit" are keywords of two words (any blanks
// between them); both first words are keywords of their own as well.
constexpr std::array<TextView, 130> kVBScriptKeywords = {
    U"And",       U"Array",    U"As",       U"Boolean",  U"ByRef",    U"Byte",     U"ByVal",     U"Call",
    U"Case",      U"CBool",    U"CByte",    U"CCur",     U"CDate",    U"CDbl",     U"CDec",      U"Class",
    U"Close",     U"CInt",     U"CLng",     U"Compare",  U"Const",    U"CSng",     U"CStr",      U"Currency",
    U"CVar",      U"CVErr",    U"Date",     U"Decimal",  U"Declare",  U"DefBool",  U"DefByte",   U"DefCur",
    U"DefDate",   U"DefDbl",   U"DefInt",   U"DefLng",   U"DefObj",   U"DefSng",   U"DefStr",    U"DefVar",
    U"Dim",       U"Do",       U"DoEvents", U"Double",   U"Each",     U"Else",     U"ElseIf",    U"EndIf",
    U"Empty",     U"End",      U"Enum",     U"Eqv",      U"Erase",    U"On Error", U"Event",     U"Exit",
    U"Option Explicit", U"False", U"Fix",   U"For",      U"Friend",   U"Function", U"Get",       U"Global",
    U"GoSub",     U"GoTo",     U"If",       U"Imp",      U"Implements", U"In",     U"Input",     U"InputB",
    U"Int",       U"Integer",  U"Is",       U"LBound",   U"Len",      U"LenB",     U"Let",       U"Like",
    U"Local",     U"Lock",     U"Long",     U"Loop",     U"LSet",     U"Me",       U"Mod",       U"New",
    U"Next",      U"Not",      U"Nothing",  U"Null",     U"Open",     U"Option",   U"Optional",  U"Or",
    U"On",        U"Public",   U"Print",    U"Private",  U"Property", U"PSet",     U"Put",       U"RaiseEvent",
    U"ReDim",     U"Resume",   U"Return",   U"Seek",     U"Select",   U"Set",      U"Sgn",       U"Single",
    U"Spc",       U"Static",   U"Stop",     U"String",   U"Sub",      U"Tab",      U"Text",      U"Then",
    U"To",        U"True",     U"Type",     U"UBound",   U"UnLock",   U"Variant",  U"Wend",      U"While",
    U"With",      U"Write"};

bool IsWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

bool IsSpace(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r'); }

size_t WordEnd(TextView text, size_t start) {
  size_t end = start;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  return end;
}

class KeywordSet {
 public:
  template <size_t N>
  KeywordSet(const std::array<TextView, N>& keywords, bool ignoreCase) : ignoreCase_(ignoreCase) {
    for (TextView keyword : keywords) {
      const size_t blank = keyword.find(U' ');
      if (blank == TextView::npos) {
        words_.insert(Folded(keyword));
      } else {
        pairs_.push_back({Folded(keyword.substr(0, blank)), Folded(keyword.substr(blank + 1))});
      }
    }
  }

  bool IsWord(TextView word) const { return words_.count(Folded(word)) > 0; }

  // The end of a two-word keyword that starts with the word [start, end),
  // or 0 when none does.
  size_t PairEnd(TextView text, size_t start, size_t end) const {
    const Text first = Folded(text.substr(start, end - start));
    for (const auto& [head, tail] : pairs_) {
      if (head != first) continue;
      size_t next = end;
      while (next < text.size() && IsSpace(text[next])) ++next;
      if (next == end) continue;
      const size_t secondEnd = WordEnd(text, next);
      if (Folded(text.substr(next, secondEnd - next)) == tail) return secondEnd;
    }
    return 0;
  }

 private:
  Text Folded(TextView word) const { return ignoreCase_ ? platform::LowerAscii(word) : Text(word); }

  bool ignoreCase_;
  std::unordered_set<Text> words_;
  std::vector<std::pair<Text, Text>> pairs_;
};

// Every keyword that stands as a word of its own and not right after "."
// (a member such as obj.delete) is wrapped in the value markers.
Text MarkKeywords(TextView text, const KeywordSet& keywords) {
  Text out;
  out.reserve(text.size() + text.size() / 8);
  size_t copied = 0;
  size_t marked = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (!IsWordCharacter(text[at])) {
      ++at;
      continue;
    }
    const size_t end = WordEnd(text, at);
    const bool member = at > 0 && text[at - 1] == U'.';
    size_t keywordEnd = member ? 0 : keywords.PairEnd(text, at, end);
    if (!member && keywordEnd == 0 && keywords.IsWord(text.substr(at, end - at))) keywordEnd = end;
    if (keywordEnd != 0) {
      out.append(text.substr(copied, at - copied));
      out += kValueColourStart;
      out.append(text.substr(at, keywordEnd - at));
      out += kValueColourEnd;
      copied = keywordEnd;
      if (++marked % kKeywordsPerHostTurn == 0) LetHostRun();
    }
    at = std::max(end, keywordEnd);
  }
  out.append(text.substr(copied));
  return out;
}

Text ScriptTags(TextView text) {
  static const Text keywordOpen = GeneratedTag(U"FONT color='blue'") + GeneratedTag(U"b");
  // The bold tag opened last is closed first.
  static const Text keywordClose = GeneratedTag(U"/b") + GeneratedTag(U"/FONT");
  static const Text commentOpen = GeneratedTag(U"FONT color='green'");
  static const Text stringOpen = GeneratedTag(U"FONT color='red'");
  static const Text fontClose = GeneratedTag(U"/FONT");
  return MarkersToGeneratedTags(text, {{kValueColourStart, keywordOpen},
                                       {kValueColourEnd, keywordClose},
                                       {kCommentColourStart, commentOpen},
                                       {kCommentColourEnd, fontClose},
                                       {kStringColourStart, stringOpen},
                                       {kStringColourEnd, fontClose}});
}

Text ServerDelimitersOnYellow(TextView text) {
  static const Text open = GeneratedTag(U"FONT color='black' style='background-color:yellow;'");
  static const Text close = GeneratedTag(U"/FONT");
  const Text opened = platform::ReplaceAll(text, U"<%", open + U"<%" + close);
  return platform::ReplaceAll(opened, U"%>", open + U"%>" + close);
}

ColouredText ColourScript(TextView text, TextView context, bool isVBScript) {
  static const KeywordSet jscript(kJScriptKeywords, false);
  static const KeywordSet vbscript(kVBScriptKeywords, true);
  const Text marked = MarkKeywords(text, isVBScript ? vbscript : jscript);
  ColouredText coloured = ColorCodeComments(marked, isVBScript, context);
  coloured.Text = ScriptTags(coloured.Text);
  if (isVBScript) coloured.Text = ServerDelimitersOnYellow(coloured.Text);
  coloured.Text = UnmaskText(coloured.Text);
  return coloured;
}

}  // namespace

ColouredText ColorCodeJScript(TextView text, TextView context) {
  return Guarded("TextBlock", "ColorCodeJScript", [&] { return ColourScript(text, context, false); });
}

ColouredText ColorCodeVBScript(TextView text, TextView context) {
  return Guarded("TextBlock", "ColorCodeVBScript", [&] { return ColourScript(text, context, true); });
}

}  // namespace fendrake
