// Source bytes as the run reads them: decoded, comment quotes masked and
// cut into the batches of the dialect that the first byte picks.
#include "engine/run/source/BatchAnalysis.h"
#include "engine/support/Batches.h"
#include "fuzz/FuzzHarness.h"

using namespace fendrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzInput input(data, size);
  fuzz::BeginInput(input.Dialect);
  auto run = fuzz::NewRunContext();
  Text text = fuzz::PreparedSource(input.Bytes);
  MaskCommentQuotes(*run, text);
  Batches batches;
  batches.Split(text, platform::T("fuzz.sql"));
  return 0;
}
