// Help-comment markup: one-line tags, blocks, attributed entries, <pre>
// and <veltrane:sql>/<veltrane:xml> blocks, read both directly and as a
// procedure's help (the named forms, result sets and, in the dialect
// that names the procedure first, its own patterns). The first byte picks
// the dialect.
#include "engine/model/ProcDetail.h"
#include "engine/support/HelpBlocks.h"
#include "engine/support/HelpComments.h"
#include "engine/support/HelpPatterns.h"
#include "fuzz/FuzzHarness.h"

using namespace fendrake;
using platform::T;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzInput input(data, size);
  fuzz::BeginInput(input.Dialect);
  const Text help = platform::DecodeBytes(input.Bytes);

  GetSingleItemComment(T("##SA\\b"), T(";"), help);
  GetBlockComment(T("##EX_BEGIN\\b"), T("(--)?\\s*##EX_END\\b"), help);
  Attributes parameters;
  ParseAttributedHelpTag(T("##PD\\b"), help, parameters, true, kPDBlockPattern, T("##PD_END"), true);

  Text shown = help;
  ProcessPRE(shown);
  ProcessVeltraneTag(shown, T("SQL"));
  ProcessVeltraneTag(shown, T("XML"));

  auto run = fuzz::NewRunContext();
  auto proc = run->Model.Current.DocumentedProcedures->Add(T("dbo.usp_fuzz"), T(""));
  proc->Name = T("dbo.usp_fuzz");
  proc->AddHelp(help);
  return 0;
}
