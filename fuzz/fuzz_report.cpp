// A report definition file through the file reader, as the run reads an
// ".rdl" file with report parsing on: the report reader and every data set
// it hands to the batch classifier. The first byte picks the dialect.
#include "fuzz/FuzzHarness.h"
#include "platform/Paths.h"

using namespace fendrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzInput input(data, size);
  fuzz::BeginInput(input.Dialect);
  auto generator = fuzz::NewGenerator(input.Dialect);
  const auto path = fuzz::WriteSourceFile("fuzz.rdl", input.Bytes);
  generator->SetInputFileName(platform::PathText(path));
  generator->ProcessFile();
  return 0;
}
