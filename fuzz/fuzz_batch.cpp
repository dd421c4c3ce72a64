// One batch through the batch classifier and every object reader, with
// every parse switch on, in the dialect that the first byte picks.
#include "engine/run/source/BatchAnalysis.h"
#include "fuzz/FuzzHarness.h"

using namespace fendrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzInput input(data, size);
  fuzz::BeginInput(input.Dialect);
  auto run = fuzz::NewRunContext();
  Text text = fuzz::PreparedSource(input.Bytes);
  MaskCommentQuotes(*run, text);
  AnalyseBatch(*run, text);
  return 0;
}
