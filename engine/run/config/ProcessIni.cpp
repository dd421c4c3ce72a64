#include "engine/run/config/ProcessIni.h"

#include "engine/model/XMLHelperContext.h"
#include "engine/model/modXMLHelper.h"
#include "engine/run/config/IniTags.h"
#include "engine/run/config/InstallationLoader.h"
#include "engine/run/config/ProcessXMLIni.h"
#include "engine/run/config/ProjectConfigFiles.h"
#include "engine/run/config/ResumeSteps.h"
#include "engine/run/RunContext.h"
#include "engine/run/config/StandardLayout.h"
#include "engine/support/XmlDom.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char32_t kSecondSentence[] =
    U"If another XML file is listed in the INI, an attempt will be made to load it otherwise project settings "
    U"will be loaded from the INI file.";

void LoadTypeCatalogue(RunContext& run) {
  XmlDocument types = CreateXmlDocument(CurrentXMLContext().DOMProgID);
  const Text path = run.SystemRoot + T("xml\\Types.xml");
  if (types.Load(platform::PathText(platform::ResolvePath(path)))) {
    run.TypeCatalogue = types;
  } else {
    WriteLog(T("The type catalogue [") + path + T("] could not be read: ") + types.parseError().reason, 0);
  }
  ReleaseDocument();
}

// "Cartalune.ini", or "Mirelta.ini" when there is none; tabs count as
// blanks.
Text ReadProjectIni(const RunContext& run) {
  const Text name = SourceFileExists(run, T("Cartalune.ini")) ? T("Cartalune.ini") : T("Mirelta.ini");
  const auto text = ReadConfigurationText(SourceFilePath(run, name));
  return text ? platform::ReplaceAll(*text, U"\t", U" ") : Text();
}

void ReportProjectFileProblem(RunContext& run, const Text& message) {
  run.ShowMessage(message, kMsgOkOnly, T("Load Project Settings"));
  WriteLog(message, 0);
}

// Whether the "##XMLINCLUDE" file name can be used; its problem is
// reported to the host.
bool UsableXMLInclude(RunContext& run, const Text& name) {
  if (!SourceFileExists(run, name)) {
    ReportProjectFileProblem(run, T("The XML project file [") + name + T("] was not found.\r\n") + kSecondSentence);
    return false;
  }
  ReleaseDocument();
  try {
    LoadDocument(platform::PathText(platform::ResolvePath(SourceFilePath(run, name))));
  } catch (const platform::EngineError& error) {
    ReportProjectFileProblem(run, T("Opening the XML project file [") + name +
                                      T("] experienced the following error [") + error.Description() +
                                      T("].\r\n") + kSecondSentence);
    ReleaseDocument();
    return false;
  }
  ReleaseDocument();
  return true;
}

// The first usable "##XMLINCLUDE" file, else "Cartalune.xml" when the
// source folder holds one, else nothing.
Text ChooseXMLProjectFile(RunContext& run, const Text& ini) {
  for (const Text& value : IniTagValues(ini, T(R"(##XMLINCLUDE\b)"), 12)) {
    const Text name = platform::TrimBlanks(value);
    if (!name.empty() && UsableXMLInclude(run, name)) return name;
  }
  return SourceFileExists(run, T("Cartalune.xml")) ? T("Cartalune.xml") : Text();
}

// The dialect's captions; the templates are read again so that they carry
// the new compiled-on caption.
void ReadLanguageFile(RunContext& run) {
  const auto text = ReadConfigurationText(run.SystemRoot + DialectTemplateName(T("lang.ini")));
  if (!text) return;
  ApplyLanguageText(run, *text);
  LoadTemplates(run);
}

void ReadExtraLanguageFile(RunContext& run) {
  if (run.ExtraLanguageFile.empty()) return;
  if (const auto text = ReadConfigurationText(SourceFilePath(run, run.ExtraLanguageFile))) {
    ApplyLanguageText(run, *text);
  }
}

void ReadIniConfiguration(RunContext& run, const Text& ini, ResumeSteps& steps) {
  steps([&] { ReadPageTags(run, ini); });
  steps([&] { LoadStandardLayout(run); });
  run.CustomTOC = {};
  steps([&] { ReadAppliesToTags(run, ini); });
  steps([&] { ReadStandardGroupTags(run, ini); });
  ReleaseDocument();
}

}  // namespace

void ProcessIni(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  PrepareXMLHelpers(run);
  ResumeSteps steps;
  steps([&] { LoadTypeCatalogue(run); });
  Text ini;
  steps([&] { ini = ReadProjectIni(run); });
  Text xmlFile;
  steps([&] { xmlFile = ChooseXMLProjectFile(run, ini); });
  // The project's dialect decides the language file and the layouts.
  if (!xmlFile.empty()) steps([&] { ApplyXMLProjectDialect(generator, xmlFile); });
  steps([&] { ReadLanguageFile(run); });
  if (xmlFile.empty()) {
    ReadIniConfiguration(run, ini, steps);
  } else {
    ProcessXMLIni(generator, xmlFile);
    steps([&] { ReadExtraLanguageFile(run); });
    RefreshSectionTitles(run.Model);
  }
  if (steps.Failed()) WriteLog(T("Reading the project configuration: ") + steps.LastFailure(), 0);
}

}  // namespace fendrake
