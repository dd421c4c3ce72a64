// Project files: the bytes as a project file (".Cartalune"), and as the
// project INI file or the XML project file (the first byte's lowest bit
// picks which) read by the project configuration step, with its tags,
// layouts and settings.
#include "engine/run/config/ProjectFile.h"
#include "fuzz/FuzzHarness.h"

using namespace fendrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::FuzzInput input(data, size);
  fuzz::BeginInput(1);
  ParseProjectFileText(platform::DecodeBytes(input.Bytes), true);

  auto generator = fuzz::NewGenerator(1);
  const bool xml = size > 0 && (data[0] & 1) != 0;
  fuzz::WriteSourceFile(xml ? "Cartalune.xml" : "Cartalune.ini", input.Bytes);
  generator->ProcessIni();
  return 0;
}
