// The source colouring and the procedure page of the procedures (and
// generic batches) read from one batch, in the dialect that the first byte
// picks.
#include "engine/run/pages/ProcedurePage.h"
#include "engine/run/source/BatchAnalysis.h"
#include "engine/support/SourceColouring.h"
#include "fuzz/FuzzHarness.h"
#include "platform/EngineError.h"

using namespace fendrake;

namespace {

void WritePages(HTMLGenerator& generator, ProcDetails& procedures) {
  for (const ProcDetailPtr& proc : procedures.Members()) {
    ColorCodeSource(proc->Source.text(), proc->Execs().get(), false);
    try {
      WriteProcHTML(generator, proc->Name, proc->HTMLFileName(), false, *proc);
    } catch (const platform::EngineError&) {
      // Logged by the writer; the list writer goes on with the next page.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzInput input(data, size);
  fuzz::BeginInput(input.Dialect);
  auto generator = fuzz::NewGenerator(input.Dialect);
  RunContext& run = generator->Context();
  run.FileName = platform::T("fuzz.sql");
  Text text = fuzz::PreparedSource(input.Bytes);
  MaskCommentQuotes(run, text);
  run.State.ResetForBatch(false);
  AnalyseBatch(run, text);
  WritePages(*generator, *run.Model.Current.DocumentedProcedures);
  WritePages(*generator, *run.Model.Current.DocumentedGenerics);
  return 0;
}
