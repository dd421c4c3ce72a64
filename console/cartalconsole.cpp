#include <iostream>
#include <string>
#include <vector>

#include "console/ConsoleRunner.h"
#include "fendrake/EngineHost.h"
#include "fendrake/Parser.h"
#include "platform/FileSizeLimit.h"
#include "platform/LargeBuffers.h"
#include "platform/OutOfMemory.h"

int main(int argc, char** argv) {
  // First: an interrupt from here on ends the run with its own exit code.
  fendrake::StopEngineOnInterrupt();
  platform::KeepLargeBuffersForReuse();
  platform::ReserveMemoryForFailure();
  platform::FailWritesPastFileSizeLimit();
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int code = console::RunConsole(args, std::cout, factory);
  std::cout.flush();
  return code;
}
