#include "engine/analysis/objects/ParameterListParser.h"

#include <algorithm>

#include "engine/analysis/objects/DefinitionText.h"
#include "engine/support/DefinitionTests.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ParameterItems.h"
#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::TrimBlanks;

constexpr size_t kNone = Text::npos;

// Where word first occurs in text, ASCII case ignored; neither is copied
// (the text may run to the end of a procedure's body).
size_t FindNoCase(TextView text, TextView word) {
  if (word.size() > text.size()) return kNone;
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (platform::EqualsNoCase(text.substr(at, word.size()), word)) return at;
  }
  return kNone;
}
bool StartsNoCase(TextView text, TextView word) {
  return text.size() >= word.size() && platform::EqualsNoCase(text.substr(0, word.size()), word);
}
bool EndsNoCase(TextView text, TextView word) {
  return text.size() >= word.size() && platform::EqualsNoCase(text.substr(text.size() - word.size()), word);
}
Text Number(long long n) { return platform::ToText(n); }

// A character that can stand next to a word without joining it.
bool IsWordGap(char32_t c) {
  return !IsPatternWordCharacter(c) && c != U'@' && c != U'#' && c != U'$' && c != U'.' && c != U'[' && c != U']';
}

// Where the word at starts, when text holds the word there on its own.
bool IsWordAt(TextView text, size_t at, TextView word) {
  if (at + word.size() > text.size() || !platform::EqualsNoCase(text.substr(at, word.size()), word)) return false;
  return (at == 0 || IsWordGap(text[at - 1])) &&
         (at + word.size() == text.size() || IsWordGap(text[at + word.size()]));
}

// A T-SQL parameter list ends at the AS before the body, which GetParameter
// does not stop at: «@x int AS WITH A AS (...)», «@c nvarchar(max) AS
// EXTERNAL NAME ...». Where in the item that AS stands, npos when it has
// none. An AS right after the name («@a AS int») leads to the type;
// literals, parenthesised groups and bracketed names hold no AS of the list.
size_t ListEndingAs(TextView item, size_t nameEnd) {
  const Text outside = OutsideParensAndLiterals(item);
  const TextView text = outside;
  size_t at = std::min(nameEnd, text.size());
  while (at < text.size() && IsPatternSpace(text[at])) ++at;
  if (IsWordAt(text, at, U"as")) at += 2;
  size_t brackets = 0;
  for (; at < text.size(); ++at) {
    const char32_t c = text[at];
    if (c == U'[') ++brackets;
    if (c == U']' && brackets > 0) --brackets;
    if (brackets == 0 && (c == U'a' || c == U'A') && IsWordAt(text, at, U"as")) return at;
  }
  return kNone;
}

// The walk over one list.
class ListWalk {
 public:
  ListWalk(ParameterDetails& list, TextView objectName, bool& encrypted, ParameterListOptions options,
           TextView fileName)
      : list_(list), objectName_(objectName), fileName_(fileName), encrypted_(encrypted), options_(options),
        dialect_(EngineDialect()) {}

  // The walk moves a view over the list text: the text after the list (a
  // procedure's whole body) is never copied per item.
  void Run(TextView text) {
    Text group;
    TextView rest = ListText(text, group);
    if (StartsWith(rest, U'\r')) rest = TrimView(rest.substr(1));
    if (EndsNoCase(rest, U" as")) rest = TrimView(rest.substr(0, rest.size() - 3));
    while (!rest.empty() && !StartsNoCase(rest, U"as ")) {
      LetHostRunOrStop();
      if (!Item(rest)) break;
    }
    if (!parenthesised_ && !encryptionTested_ && IsEncrypted(rest, objectName_)) encrypted_ = true;
  }

 private:
  static bool StartsWith(TextView text, char32_t c) { return !text.empty() && text.front() == c; }

  // The list's own text: a parenthesised group loses its parentheses (the
  // inner text is kept in group), and the text after it is where an
  // encryption option stands. A list without parentheses is the text itself,
  // which may run to the end of the body: it is not copied.
  TextView ListText(TextView text, Text& group) {
    if (!StartsWith(text, U'(')) return text;
    parenthesised_ = true;
    encryptionTested_ = true;
    size_t close = 0;
    group = GetParenValue(text, close, true, objectName_);
    if (close > 0 && IsEncrypted(TrimView(text.substr(close)), objectName_)) encrypted_ = true;
    // Without any ")" the rest of the text is the list.
    if (close == 0) group = Text(text);
    group = TrimBlanks(TextView(group).substr(1));
    if (!group.empty() && group.back() == U')') {
      CutAt(group, group.size() - 1);
    } else {
      WriteLog(T("Parsing parameter details found a standard parameter block for object [") + Text(objectName_) +
                   T("], but missing the closing brace in file [") + Text(fileName_) + T("]."),
               0);
    }
    return group;
  }

  // Reads one item from the head of rest; false ends the walk. The list
  // moves on only past an item that is a parameter, so what ends the list
  // (WITH ENCRYPTION, FOR REPLICATION) is still there for the encryption test.
  bool Item(TextView& rest) {
    Text item = GetParameter(rest, objectName_);
    if (dialect_ == kDialectFirebird && LowerAscii(TrimBlanks(GetEndPhrase(TrimBlanks(item), objectName_))) ==
                                            U"character") {
      const size_t comma = rest.find(U',', item.size());
      if (comma != kNone) item = Text(rest.substr(0, comma));
    }
    if (item.empty()) return false;
    size_t consumed = item.size();

    Text rawName;
    Text name = ReadName(item, rawName);
    bool listEnds = false;
    if (dialect_ == kDialectSqlServer2000 || dialect_ == kDialectSqlServer2005) {
      const size_t as = ListEndingAs(item, rawName.size());
      if (as != kNone) {
        CutAt(item, as);
        consumed = as;
        listEnds = true;
      }
    }
    TextView next = TrimView(rest.substr(consumed));
    const bool comma = StartsWith(next, U',');
    if (comma) next = TrimView(next.substr(1));

    if (!IsParameter(name)) {
      const Text word = LowerAscii(name);
      if (word != U"with" && word != U"for") {
        WriteLog(T("The parameter [") + name + T("] does not follow the rules for parameter naming and will not be "
                                                 "added.  Further processing of parameters on the object [") +
                     Text(objectName_) + T("] will abort."),
                 0);
      }
      return false;
    }
    rest = next;
    // Options after the last parameter run on past its comma:
    // "@a int WITH RECOMPILE, ENCRYPTION".
    afterItem_ = &rest;
    commaAfterItem_ = comma;
    AddEntry(options_.Unnamed ? item : TrimBlanks(TextView(item).substr(std::min(rawName.size(), item.size()))),
             name);
    return !rest.empty() && !listEnds;
  }

  // The name at the head of the item (a SQL Anywhere direction word before
  // it sets the output flag and is dropped from the item), cleaned.
  Text ReadName(Text& item, Text& rawName) {
    if (options_.Unnamed) return {};
    rawName = GetExpression(item, objectName_);
    if (dialect_ == kDialectSqlAnywhere) {
      const Text word = LowerAscii(TrimBlanks(rawName));
      if (word == U"in" || word == U"out" || word == U"inout") {
        output_ = word != U"in";
        item = TrimBlanks(TextView(item).substr(std::min(rawName.size(), item.size())));
        rawName = GetExpression(item, objectName_);
      } else {
        output_ = false;
      }
    }
    Text name = TrimBlanks(rawName);
    size_t removed = 0;
    GetCleanedObjectName(name, removed, false, true);
    return name;
  }

  bool IsParameter(const Text& name) const {
    if (dialect_ == kDialectFirebird || dialect_ == kDialectSqlAnywhere) return true;
    if (dialect_ == kDialectSqlServer2000 || dialect_ == kDialectSqlServer2005) return StartsWith(name, U'@');
    return false;
  }

  // The text before end, trimmed, in place: the working value may run to
  // the end of the body, and each copy of it would cost its whole length.
  static void CutAt(Text& rest, size_t end) {
    rest.resize(std::min(end, rest.size()));
    TrimBlanksInPlace(rest);
  }

  // What follows the item's first unmatched ")" is none of the item's
  // (the run-on text of a list without parentheses); a parenthesis inside a
  // literal default («= 'x)'») is none of the list's, and a balanced default
  // («= CAST(@d AS nvarchar(10))») keeps every parenthesis.
  void CutTail(Text& rest) {
    const Text outside = OutsideLiterals(rest);
    size_t depth = 0;
    bool parens = false;
    for (size_t at = 0; at < outside.size(); ++at) {
      if (outside[at] == U'(') {
        ++depth;
        parens = true;
      } else if (outside[at] == U')') {
        if (depth == 0) {
          CutAt(rest, at);
          return;
        }
        --depth;
      }
    }
    if (!parens && rest.find(U' ') != kNone) CutOptions(rest);
  }

  // A type followed by procedure options (WITH ..., FOR REPLICATION).
  void CutOptions(Text& rest) {
    // The working value may run to the end of the body: built only when logged.
    if (EngineLog().Enabled(16)) {
      WriteLog(T("ParseDetails found unbraced spaced text for parameter [") + pendingName_ + T("] of object [") +
                   Text(objectName_) + T("].  Working value [") + LogQuote(rest) + T("]"),
               16);
    }
    const size_t with = FindNoCase(rest, U" with ");
    const size_t forWord = FindNoCase(rest, U" for ");
    if (with != kNone && (forWord == kNone || with < forWord)) {
      if (!parenthesised_ && !encryptionTested_) {
        Text options(TextView(rest).substr(with));
        if (afterItem_ && !afterItem_->empty()) options += (commaAfterItem_ ? T(", ") : T(" ")) + Text(*afterItem_);
        if (IsEncrypted(options, objectName_)) encrypted_ = true;
        encryptionTested_ = true;
      }
      CutAt(rest, with);
    } else if (forWord != kNone) {
      CutAt(rest, forWord);
    }
  }

  // Where the default begins: after "=", or (Firebird, SQL Anywhere) after
  // " default ". split receives where the type ends.
  Text ReadDefault(const Text& rest, size_t& split) {
    const size_t equals = rest.find(U'=');
    if (equals != kNone) {
      const TextView after = TrimView(TextView(rest).substr(equals + 1));
      if (!IsInString(after)) {
        split = equals;
        return DefaultOf(after);
      }
    }
    if (dialect_ == kDialectFirebird || dialect_ == kDialectSqlAnywhere) {
      const size_t word = FindNoCase(rest, U" default ");
      if (word != kNone) {
        const TextView after = TrimView(TextView(rest).substr(word + 9));
        if (!IsInString(after)) {
          split = word;
          return DefaultOf(after);
        }
      }
    }
    return {};
  }

  Text DefaultOf(TextView after) {
    Text value = GetExpression(after, objectName_);
    if (value.empty() && StartsWith(after, U'\'')) value = U"''";
    return value;
  }

  void ReadOutput(Text& rest) {
    const Text last = LowerAscii(TrimBlanks(GetEndPhrase(rest, objectName_)));
    if ((last == U"output" || last == U"out") && EndsNoCase(rest, last)) {
      CutAt(rest, rest.size() - last.size());
      output_ = true;
    } else if (dialect_ != kDialectSqlAnywhere) {
      output_ = false;
    }
  }

  Text ReadType(const Text& rest, size_t split, Text& name) {
    Text type = split != kNone ? TrimBlanks(TextView(rest).substr(0, split)) : rest;
    const Text nextNumber = Number(list_.Count() + 1);
    if (split == kNone && dialect_ == kDialectFirebird && rest.empty() && !options_.Unnamed) {
      type = name;
      name = T("Parameter #") + nextNumber;
    }
    if (options_.Unnamed) name = T("Parameter #") + nextNumber;
    const size_t collate = FindNoCase(type, U" collate ");
    if (collate != kNone) {
      type = TrimBlanks(TextView(type).substr(0, collate));
    } else if (dialect_ == kDialectFirebird) {
      const size_t character = FindNoCase(type, U" character ");
      const size_t set = FindNoCase(type, U" set ");
      if (character != kNone && set != kNone && character < set) type = TrimBlanks(TextView(type).substr(0, character));
    }
    if (type.find(U'(') == kNone && !type.empty() && type.back() == U')') type.pop_back();
    GetCleanedTypeName(type);
    size_t removed = 0;
    GetCleanedObjectName(type, removed);
    return type;
  }

  void AddEntry(Text rest, Text name) {
    pendingName_ = name;
    if (EndsNoCase(rest, U" as")) CutAt(rest, rest.size() - 2);
    if (StartsNoCase(rest, U"as ")) {
      rest.erase(0, 3);
      TrimBlanksInPlace(rest);
    }
    CutTail(rest);
    size_t split = kNone;
    const Text value = ReadDefault(rest, split);
    // The output word stands last, after any default.
    ReadOutput(rest);
    if (split != kNone) split = std::min(split, rest.size());
    const Text type = ReadType(rest, split, name);
    if (StartsWith(name, U'@')) name.erase(0, 1);
    WriteLog(T("Adding parameter [") + name + T("] of type [") + LogQuote(type) + T("] to object [") +
                 Text(objectName_) + T("]."),
             16);
    if (name.empty()) return;
    if (list_.Exists(name)) name += T(" #") + Number(list_.Count());
    ParameterDetailPtr entry = list_.Add(name, {});
    entry->DataType = type;
    entry->Default = value;
    entry->Output = output_;
    entry->Required = value.empty();
    entry->Name = name;
    entry->IsColumn = options_.Column;
  }

  ParameterDetails& list_;
  TextView objectName_;
  TextView fileName_;
  bool& encrypted_;
  ParameterListOptions options_;
  int32_t dialect_;
  bool parenthesised_ = false;
  bool encryptionTested_ = false;
  bool output_ = false;
  Text pendingName_;
  // The list after the item being read, and whether a comma ended the item.
  const TextView* afterItem_ = nullptr;
  bool commaAfterItem_ = false;
};

}  // namespace

void ParseDetails(ParameterDetails& list, TextView objectName, TextView text, bool& encrypted,
                  ParameterListOptions options, TextView fileName) {
  Guarded(
      "ParameterDetails", "ParseDetails", [&] { ListWalk(list, objectName, encrypted, options, fileName).Run(text); },
      ErrorForm::Object, Text(objectName));
}

}  // namespace fendrake
