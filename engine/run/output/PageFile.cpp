#include "engine/run/output/PageFile.h"

#include "engine/run/RunContext.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

constexpr int32_t kErrPathFileAccess = 75;

// A page given whole or as pieces.
template <class... Page>
void WritePage(HTMLGenerator& generator, const Text& path, const Page&... page) {
  const GeneratorSettings& settings = generator.Settings();
  if (settings.HTMLOutput || settings.CHMOutput || settings.PDFOutput) {
    if (!platform::WriteTextFileUtf8(platform::MapPath(path), page...)) {
      throw EngineError(kErrPathFileAccess, T("Fendrake"), T("The page [") + path + T("] could not be written."));
    }
  }
  if (!settings.HTMLOutput) RecordCleanupFile(generator, path);
}

}  // namespace

void RecordCleanupFile(HTMLGenerator& generator, const Text& path) {
  RunContext& run = generator.Context();
  if (run.CleanupFileSet.insert(path).second) run.CleanupFiles.push_back(path);
}

void WritePageFile(HTMLGenerator& generator, const Text& path, const Text& page) { WritePage(generator, path, page); }

void WritePageFile(HTMLGenerator& generator, const Text& path, const std::vector<TextView>& pieces,
                   const platform::EncodedText* encoded) {
  WritePage(generator, path, pieces, encoded);
}

}  // namespace fendrake
