// quarlen XML PDF SIZE: the PDF writer of the output steps.
#include <iostream>
#include <string>
#include <vector>

#include "platform/FileSizeLimit.h"
#include "platform/StopRequest.h"
#include "quarlen/PdfRender.h"

int main(int argc, char** argv) {
  platform::FailWritesPastFileSizeLimit();
  // Ended by the run (its time limit, a stop), the writer ends its renderer
  // and tidies its temporary folder instead of dying with it in place.
  platform::StopOnInterrupt();
  std::vector<std::string> args(argv + 1, argv + argc);
  // Each message reaches the log as it is said: a writer ended at its time
  // limit or by a stop keeps what it said before.
  std::cout << std::unitbuf;
  const int code = quarlen::RunQuarlen(args, std::cout);
  std::cout.flush();
  return code;
}
