// ProcessSystemMessage: the database's own messages, added by sp_addmessage
// (SQL Server) or created as exceptions (Firebird), each documented on a
// page of its own that the raises of the code link to.
#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/text/CallArguments.h"
#include "engine/model/RaisedErrorText.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/Masking.h"
#include "engine/support/NumericText.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;
using platform::ToText;

// EXEC sp_addmessage, also under sys., dbo., master.dbo. or master..,
// quoted or bracketed.
constexpr TextView kAddMessagePattern =
    U"\\bexec(ute)?" SQL_KEYWORD_END U"(['\"\\[]?master['\"\\]]?\\s*\\.\\s*(['\"\\[]?(sys|dbo)['\"\\]]?\\s*)?\\.\\s*|"
    U"['\"\\[]?(sys|dbo)['\"\\]]?\\s*\\.\\s*)?['\"\\[]?sp_addmessage['\"\\]]?" SQL_KEYWORD_END;
// For CREATE OR ALTER EXCEPTION the first alternative fails at OR and the last one takes the whole
// phrase, so the statement gives one match. The closing blanks belong to the match, which leaves
// the exception's name at the start of what follows.
constexpr TextView kExceptionPattern =
    U"(\\bcreate|\\balter|\\brecreate|\\bcreate\\s+or\\s+alter)\\s+exception\\s+";
constexpr TextView kLocateLabel = U"Locate system message";
// msgnum, severity, msgtext, lang, with_log, replace
constexpr size_t kAddMessageArguments = 6;

// The message M of the catalogue with what every message carries.
ErrorDetailPtr StoreMessage(const ParseContext& ctx, const Text& key, TextView source, TextView comments) {
  ErrorDetailPtr message = (*ctx.SystemMessages)->Add(key, true);
  message->PageHeader = GetPageHeaderHelp(ctx, comments, message->PageHeader);
  message->SourceFilename = ctx.CurrentFile();
  message->Source = Text(source);
  return message;
}

// A positional number or severity must be followed by a comma: the call is
// otherwise not read as written.
bool InSync(const CallArgument* argument) { return argument && (!argument->Name.empty() || argument->FollowedByComma); }

// Lets the loss-of-sync lines be written when the argument is missing altogether, which InSync
// also reports as false.
Text ValueOf(const CallArgument* argument) { return argument ? argument->Value : Text(); }

// Holds a reference and two views, so the context and both texts must outlive it. Nothing is
// carried from one Read to the next, and the messages it stores share the same source and
// comments.
class AddMessageCall {
 public:
  AddMessageCall(const ParseContext& ctx, TextView source, TextView comments)
      : ctx_(ctx), source_(source), comments_(comments) {}

  // Number and severity are both checked before the catalogue is touched, so a refused call leaves
  // no half-filled message. A call with 50001, 16, 'Out of stock' is stored under the key 50001
  // with severity 16 and that text without its quotes.
  void Read(TextView rest) {
    const CallArguments arguments = CallArguments::Read(rest, kLocateLabel, kAddMessageArguments);
    const CallArgument* number = arguments.Find(0, U"msgnum");
    // Past this test the pointer is known not to be null, which the uses of number->Value below
    // rely on. A named argument passes without a comma, since it may stand last in the call.
    if (!InSync(number)) {
      Skip(T("Attempt to process system message [") + ValueOf(number) + T("] loss of sync in file [") + File() +
           T("].  Message will not be added"));
      return;
    }
    // A number given as a variable, such as @id, has no value that can be read here, so the call
    // is skipped with a log line.
    const std::optional<int32_t> id = WholeNumber(LiteralValue(number->Value));
    if (!id) {
      Skip(T("Attempt to process system message [") + number->Value + T("] in file [") + File() +
           T("] failed: the message number is not a number.  Message will not be added"));
      return;
    }
    WriteLog(T("Processing create for system message [") + number->Value + T("] located in file [") + File() +
                 T("]."),
             4);
    const CallArgument* severity = arguments.Find(1, U"severity");
    if (!InSync(severity)) {
      Skip(T("Attempt to process severity [") + ValueOf(severity) + T("] for system message [") + ToText(*id) +
           T("] loss of sync in file [") + File() + T("].  Message will not be added"));
      return;
    }
    const std::optional<int32_t> level = WholeNumber(LiteralValue(severity->Value));
    if (!level) {
      Skip(T("Attempt to process severity [") + severity->Value + T("] for system message [") + ToText(*id) +
           T("] in file [") + File() + T("] failed: the severity is not a number.  Message will not be added"));
      return;
    }
    // The key is made from the parsed number, not from the argument as written, so the way the
    // number was spelled does not reach the catalogue.
    const ErrorDetailPtr message = StoreMessage(ctx_, ToText(*id), source_, comments_);
    message->Name = ToText(*id);
    message->Id = *id;
    // Of the six arguments only the number, severity and text are kept; lang, with_log and replace
    // are not stored.
    message->Text = LiteralValue(arguments.Value(2, U"msgtext"));
    message->Severity = ToText(*level);
    message->AddHelp(comments_);
  }

 private:
  const Text& File() const { return ctx_.CurrentFileName(); }
  // Only writes the line; the caller has to return by itself to leave the call unread.
  static void Skip(const Text& line) { WriteLog(line, 0); }

  const ParseContext& ctx_;
  TextView source_;
  TextView comments_;
};

// The text of an exception: one literal loses its quotes and its doubled
// quotes; a concatenation keeps its parts and loses only its first quote.
Text ExceptionText(const Text& message) {
  // A lone literal 'It''s gone' becomes It's gone. Any other expression goes through the steps
  // below, so 'No ' || item becomes No ' || item.
  if (IsSingleLiteral(message)) return LiteralValue(message);
  Text text = message;
  StripLiteralQuotes(text, U"||");
  Text unmasked = UnmaskText(text);
  UnmaskLetters(unmasked);
  return unmasked;
}

void ReadException(const ParseContext& ctx, TextView rest, TextView source, TextView comments) {
  rest = SkipBlanks(rest);
  // The length is held to what is left of the text, because the substr that later steps past the
  // name would throw for a start beyond the end.
  const size_t nameLength = std::min(GetExpressionLength(rest, kLocateLabel), rest.size());
  const Text name(TrimView(rest.substr(0, nameLength)));
  if (name.empty()) return;
  WriteLog(T("Processing create for system message [") + name + T("] located in file [") + ctx.CurrentFileName() +
               T("]."),
           4);
  rest = SkipBlanks(rest.substr(nameLength));
  const Text message(TrimView(GetExpression(rest, *ctx.CurrentObjectName)));
  // An exception is keyed by its name as written, apart from the blanks around it. Its Id and
  // Severity are not set here, as the statement is read for a name and a text only.
  const ErrorDetailPtr stored = StoreMessage(ctx, name, source, comments);
  stored->Name = name;
  stored->Text = ExceptionText(message);
  stored->AddHelp(comments);
}

}  // namespace

void ProcessTSQLSystemMessage(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    AddMessageCall call(ctx, source, comments);
    for (const RegExpMatch& match : ExecutePattern(kAddMessagePattern, code)) {
      LetHostRunOrStop();
      // The call receives everything up to the end of the code, not just its own statement, so
      // finding where the arguments stop is left to Read. A match that ends the code gives an
      // empty rest.
      call.Read(code.substr(std::min(code.size(), match.FirstIndex + match.Length)));
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessTSQLSystemMessage", ErrorForm::Module);
  }
}

void ProcessFirebirdSystemMessage(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    for (const RegExpMatch& match : ExecutePattern(kExceptionPattern, code)) {
      LetHostRunOrStop();
      ReadException(ctx, code.substr(std::min(code.size(), match.FirstIndex + match.Length)), source, comments);
    }
  } catch (...) {
    // The handler stands outside the loop, so an error in one exception ends the scan; those
    // stored before it remain in the catalogue.
    RaiseWithPrefix("HTMLGenerator", "ProcessFirebirdSystemMessage", ErrorForm::Module);
  }
}

void ProcessSystemMessage(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    // Only Firebird takes the exception route; any other dialect, SQL Anywhere included, is
    // searched for sp_addmessage calls.
    if (EngineDialect() == kDialectFirebird) {
      ProcessFirebirdSystemMessage(ctx, code, source, comments);
    } else {
      ProcessTSQLSystemMessage(ctx, code, source, comments);
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessSystemMessage", ErrorForm::Module);
  }
}

}  // namespace fendrake
