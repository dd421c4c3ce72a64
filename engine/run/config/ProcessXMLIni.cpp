#include "engine/run/config/ProcessXMLIni.h"

#include "engine/model/ContentsLayout.h"
#include "engine/model/DocumentedObject.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/model/modXMLHelper.h"
#include "engine/run/config/ProjectConfigFiles.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/config/ResumeSteps.h"
#include "engine/run/RunContext.h"
#include "engine/run/config/StandardLayout.h"
#include "engine/run/config/XMLProjectSettings.h"
#include "engine/support/XmlDom.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char32_t kStandardGroups[] = U"//groups/standard";

// The file as the file system names it (letter case may differ).
Text LoadablePath(const Text& path) { return platform::PathText(platform::ResolvePath(path)); }

void ReportUnloadable(RunContext& run, const Text& path, const Text& reason) {
  const Text message = T("Unable to load the XML project file [") + path +
                       T("].  Processing will continue without any input from the XML file.\r\n\r\n") +
                       T("The error was: ") + platform::ReplaceAll(reason, U"\r\n", U"");
  WriteLog(message, 0);
  run.ShowMessage(message, kMsgOkOnly, T("Load XML Project Settings"));
}

void ReportFailures(RunContext& run, const Text& path, const ResumeSteps& steps) {
  if (!steps.Failed()) return;
  run.ShowMessage(T("One or more errors occured processing the XML project file [") + path +
                      T("].  Details are present in the log file.\r\nProject settings used will be a mix of "
                        "those defined for the project and those from the XML file depending upon where the "
                        "error occured."),
                  kMsgOkOnly, T("Load Project Settings"));
  WriteLog(T("Error processing XML project file [") + path +
               T("].  Project settings used will be a mix of those defined for the project and those from the "
                 "XML file. Error: ") +
               steps.LastFailure(),
           0);
}

bool IsTopLevelCustomGroup(const RunModel& model, const Text& name) {
  return !name.empty() && name.find(kSectionSeparator) == Text::npos && model.CustomSections &&
         model.CustomSections->Exists(name);
}

// Where the standard groups stand: before ("lead", the default), after
// ("follow") or under a top-level custom group ("subordinate").
void ApplyPlacement(RunModel& model) {
  const Text order = GetAttributeValue(kStandardGroups, T("@order"));
  const Text lower = platform::LowerAscii(order);
  model.StandardGroupsFirst = lower != T("follow");
  model.SubordinateGroup.clear();
  if (lower.empty() || lower == T("lead") || lower == T("follow")) return;
  if (lower != T("subordinate")) {
    WriteLog(T("User has used an undefined order value of [") + order + T("].  Defaults will be used."), 0);
    return;
  }
  const Text name = GetAttributeValue(kStandardGroups, T("@subordinate"));
  if (!IsTopLevelCustomGroup(model, name)) {
    WriteLog(T("User has defined a subordinate of [") + name +
                 T("], but this is not a top level custom group.  Defaults will be used."),
             0);
    return;
  }
  model.StandardGroupsFirst = false;
  model.SubordinateGroup = name;
}

void ReadPageTexts(RunContext& run, ResumeSteps& steps) {
  steps([&] { run.Copyright = GetElementValue(T("//Config/CopyrightInfo")); });
  steps([&] {
    const Text styleSheet = GetElementValue(T("//Config/StyleSheetLocation"));
    run.StyleSheet = styleSheet.empty() ? T("stylesheet.css") : styleSheet;
  });
  steps([&] { run.State.ProjectPageHeader = GetElementValue(T("//Config/ProjectPageHeader")); });
  steps([&] { run.ProjectDescription = GetElementValue(T("//Config/ProjectDescription")); });
}

void ReadGroups(RunContext& run, ResumeSteps& steps) {
  RunModel& model = run.Model;
  steps([&] { run.CustomTOC = TransformNodes(T("xsl\\CustomTOCLoad.xsl"), T("toc")); });
  steps([&] {
    GetCustomGroupHeaders(T("//groups/custom"), false, *EnsureCreated(model.CustomSections),
                          EnsureCreated(model.CustomGroupData).get());
  });
  steps([&] {
    GetCustomGroupHeaders(kStandardGroups, true, *EnsureCreated(model.StandardSections),
                          EnsureCreated(model.StandardGroupData).get());
  });
  steps([&] {
    auto entries = std::make_shared<Attributes>();
    entries->SetCaseSensitive(true);
    GetAttributeValueList(T("//entry"), T("@name"), T("@file"), *entries, true);
    run.IndexEntries = entries;
  });
  steps([&] { ApplyPlacement(model); });
}

}  // namespace

void ApplyXMLProjectDialect(HTMLGenerator& generator, const Text& configFile) {
  RunContext& run = generator.Context();
  PrepareXMLHelpers(run);
  XmlDocument project = CreateXmlDocument(CurrentXMLContext().DOMProgID);
  if (!project.Load(LoadablePath(SourceFilePath(run, configFile)))) return;
  OverrideDialect(run, GetAttributeValue(T("//Config/Settings"), T("@Dialect"), project.AsNode()));
}

void ProcessXMLIni(HTMLGenerator& generator, const Text& configFile) {
  RunContext& run = generator.Context();
  PrepareXMLHelpers(run);
  const Text path = SourceFilePath(run, configFile);
  ResumeSteps steps;
  try {
    LoadDocument(LoadablePath(path));
  } catch (const platform::EngineError& error) {
    ReportUnloadable(run, path, error.Description());
    steps([&] { LoadStandardLayout(run); });
    ReleaseDocument();
    ReportFailures(run, path, steps);
    return;
  }
  WriteLog(T("Project settings are overriden from XML file."), 0);
  // Before anything that depends on the dialect is chosen.
  steps([&] { OverrideDialect(run, GetAttributeValue(T("//Config/Settings"), T("@Dialect"))); });
  ReadPageTexts(run, steps);
  steps([&] { LoadStandardLayout(run); });
  ReadGroups(run, steps);
  ApplyXMLProjectSettings(generator, FolderOfPath(path), steps);
  ReleaseDocument();
  ReportFailures(run, path, steps);
}

}  // namespace fendrake
