#include "engine/run/output/PageFile.h"

#include "engine/run/RunContext.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

constexpr int32_t kErrPathFileAccess = 75;

// A page given whole or as pieces; write saves it to the file it is given.
template <class Write>
void WritePage(HTMLGenerator& generator, const Text& path, const Write& write) {
  const GeneratorSettings& settings = generator.Settings();
  if (settings.HTMLOutput || settings.CHMOutput || settings.PDFOutput) {
    if (!write(platform::MapPath(path))) {
      throw EngineError(kErrPathFileAccess, T("Fendrake"), T("The page [") + path + T("] could not be written."));
    }
    RecordHelpFile(generator, path);
  }
  if (!settings.HTMLOutput) RecordCleanupFile(generator, path);
}

}  // namespace

void RecordCleanupFile(HTMLGenerator& generator, const Text& path) { generator.Context().CleanupFiles.Add(path); }

void RecordHelpFile(HTMLGenerator& generator, const Text& path) {
  RunContext& run = generator.Context();
  if (!run.Settings.CHMOutput) return;
  run.HelpFiles.Add(platform::LastPathPart(path));
}

void WritePageFile(HTMLGenerator& generator, const Text& path, const Text& page) {
  WritePage(generator, path, [&](const std::filesystem::path& file) { return platform::WriteTextFileUtf8(file, page); });
}

void WritePageFile(HTMLGenerator& generator, const Text& path, const std::vector<TextView>& pieces,
                   const platform::EncodedText* encoded) {
  WritePage(generator, path,
            [&](const std::filesystem::path& file) { return platform::WriteTextFileUtf8(file, pieces, encoded); });
}

void WriteStreamedPageFile(HTMLGenerator& generator, const Text& path, const PageWriter& page) {
  WritePage(generator, path, [&](const std::filesystem::path& file) {
    platform::Utf8FileWriter writer(file);
    page([&](TextView piece) { writer.Write(piece); });
    return writer.Close();
  });
}

void WriteUnmaskedPageFile(HTMLGenerator& generator, const Text& path, const PageWriter& page) {
  WritePage(generator, path, [&](const std::filesystem::path& file) {
    platform::Utf8FileWriter writer(file);
    PageUnmasker unmasker([&](TextView stretch) { writer.Write(stretch); });
    page([&](TextView piece) { unmasker.Add(piece); });
    unmasker.Finish();
    return writer.Close();
  });
}

}  // namespace fendrake
