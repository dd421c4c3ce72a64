#include "engine/run/config/StandardLayout.h"

#include "engine/model/ContentsLayout.h"
#include "engine/model/DocumentedObject.h"
#include "engine/model/modXMLHelper.h"
#include "engine/run/config/ProjectConfigFiles.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

namespace {

// The layout in a document of its own; nothing (logged) when it does not
// load.
std::optional<XmlDocument> ReadLayout(const RunContext& run) {
  const Text path = run.SystemRoot + DialectTemplateName(T("Standard.xml"));
  XmlDocument layout = GetDocument(true);
  if (layout.Load(path)) return layout;
  WriteLog(T("The standard contents layout [") + path + T("] could not be read: ") + layout.parseError().reason, 0);
  return std::nullopt;
}

}  // namespace

void LoadStandardLayout(RunContext& run) {
  PrepareXMLHelpers(run);
  RunModel& model = run.Model;
  auto& sections = *EnsureCreated(model.StandardSections);
  auto& group = *EnsureCreated(model.StandardGroupData);
  sections.RemoveAll();
  run.StandardTOC = {};
  const auto layout = ReadLayout(run);
  if (!layout) return;
  GetCustomGroupHeaders(T("standard"), false, sections, &group, layout->AsNode());
  RefreshSectionTitles(model);
  run.StandardTOC = TransformNodes(T("xsl\\StandardTOCLoad.xsl"), T("toc"), layout->AsNode());
}

void GetSectionTitle(const RunModel& model, Text& title, const Text& key) {
  // Without a standard layout no section has a display text of its own.
  if (!model.StandardSections) return;
  const auto section = model.StandardSections->Find(key);
  if (section && !section->DisplayText.empty()) title = section->DisplayText;
}

void RefreshSectionTitles(RunModel& model) {
  for (size_t i = 0; i < kStandardSectionKeys.size(); ++i) {
    GetSectionTitle(model, model.StandardSectionCaptions[i], T(kStandardSectionKeys[i]));
  }
}

}  // namespace fendrake
