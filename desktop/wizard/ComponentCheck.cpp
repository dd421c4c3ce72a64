#include "desktop/wizard/ComponentCheck.h"

#include <cstdlib>

#include "fendrake/Parser.h"
#include "platform/NameBytes.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RegExp.h"

namespace desktop::wizard {
namespace {

constexpr char32_t kXml3[] = U"Msxml2.DOMDocument.3.0";
constexpr char32_t kXml4[] = U"Msxml2.DOMDocument.4.0";
constexpr char32_t kBrowserMessage[] =
    U"You do not appear to have a desktop web browser set up on this system.\r\n\r\nPlease install one (for "
    U"example the xdg-utils package with a browser) from your distribution.";

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  for (const Text& folder : platform::Split(platform::FromNameBytes(path), U":")) {
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_regular_file(platform::MapPath(folder) / program, ec)) return true;
  }
  return false;
}

}  // namespace

bool SystemProbes::CheckCreatable(const Text& what) {
  if (what == U"xdg-open") return OnPath("xdg-open");
  // The XML document is built in; both names create it.
  return what == U"Qt6 Widgets" || what == kXml3 || what == kXml4;
}

bool SystemProbes::RegExpWorks() {
  try {
    platform::RegExp pattern(U"^Ca(rt)+alune$", false, true);
    return pattern.Test(U"cartalune");
  } catch (const std::exception&) {
    return false;
  }
}

int SystemProbes::ShellTest() {
  const std::string script = (platform::MapPath(programFolder_) / "TestOutput.sh").string();
  const platform::ProcessResult result = platform::RunProcess({"/bin/sh", script});
  return result.started ? result.exitCode : -1;
}

int SystemProbes::OdbcStatus() {
  platform::ProcessOptions options;
  options.captureOutput = true;
  options.maxOutputBytes = 1u << 16;
  const platform::ProcessResult result = platform::RunProcess({"odbcinst", "-q", "-d"}, options);
  if (!result.started || result.exitCode != 0) return 1;
  return result.output.find("FreeTDS") == std::string::npos ? 2 : 0;
}

Text SystemProbes::HelpViewer() {
  platform::ProcessOptions options;
  options.captureOutput = true;
  options.maxOutputBytes = 1u << 12;
  const platform::ProcessResult result =
      platform::RunProcess({"xdg-mime", "query", "default", "application/vnd.ms-htmlhelp"}, options);
  if (!result.started || result.exitCode != 0) return {};
  return platform::TrimBlanks(platform::ReplaceAll(platform::FromUtf8(result.output), U"\n", U""));
}

Text SystemProbes::HelpCompilerFolder() { return fendrake::FindHelpCompiler(); }

Text ComponentPageAddress(const Text& kind, const Text& status, int major, int minor) {
  const Text two = platform::ToText(100 + minor % 100).substr(1);
  return U"https://cartalune.example/support/components/MissingComponent.asp?App=Cartalune&Ver=" +
         platform::ToText(major) + U"." + two + U"&ComponentType=" + kind + status;
}

ComponentCheck::ComponentCheck(ComponentProbes& probes, form::MessageBoxPort& messages, form::ShellPort& browser,
                               platform::Logger& log)
    : probes_(probes), messages_(messages), browser_(browser), log_(log) {
  rows_[kBrowserRow] = {U"Desktop opener (xdg-open)", U"xdg-utils", U""};
  rows_[kHelpRow] = {U"Help compiler (chmcmd)", U"fp-utils", U"hh"};
  rows_[kOdbcRow] = {U"ODBC with the FreeTDS driver", U"unixodbc, tdsodbc", U"mdac"};
  rows_[kScriptRow] = {U"Shell and regular expressions", U"dash, libpcre2-32-0", U"script"};
  rows_[kWidgetsRow] = {U"Qt 6 Widgets", U"libqt6widgets6", U"common"};
  rows_[kXmlRow] = {U"XML document (libxml2)", U"libxml2", U"xml"};
}

// Logs a failed probe and records its pair; true when it failed.
bool ComponentCheck::Probe(bool found, const char32_t* name, const Text& failure, int digit) {
  mstrStatus += U"&" + Text(name) + U"=" + platform::ToText(found ? 0 : digit);
  if (!found) log_.WriteLog(failure, 0);
  return !found;
}

bool ComponentCheck::CheckComponents() {
  for (ComponentRow& row : rows_) row.missing = false;
  mblnIEMissing = Probe(probes_.CheckCreatable(U"xdg-open"), U"IE", U"Unable to create xdg-open.  Error code is: "
                                                                  U"not found on the PATH");
  rows_[kBrowserRow].missing = mblnIEMissing;
  const bool progCtrl = Probe(probes_.CheckCreatable(U"Qt6 Widgets"), U"ProgCtrl",
                              U"Unable to create Qt6 Widgets.  Error code is: not loadable");
  const bool dialog = Probe(probes_.CheckCreatable(U"Qt6 Widgets"), U"CommonDialog",
                            U"Unable to create Qt6 Widgets.  Error code is: not loadable");
  rows_[kWidgetsRow].missing = progCtrl || dialog;
  bool script = Probe(probes_.RegExpWorks(), U"RegExp",
                      U"User is missing regular expressions.  Error code is: the test pattern failed");
  script |= Probe(true, U"FSO", {});
  const int shell = probes_.ShellTest();
  script |= Probe(shell == 0, U"Shell",
                  U"Misconfigured script host.  Requesting reinstall.  Error code is: TestOutput.sh (" +
                      platform::ToText(shell) + U")",
                  2);
  rows_[kScriptRow].missing = script;
  const int odbc = probes_.OdbcStatus();
  rows_[kOdbcRow].missing =
      Probe(odbc == 0, U"ADO",
            odbc == 1 ? Text(U"User is missing ADO.  Error code is: no ODBC environment")
                      : Text(U"Unable to append a column to a disconnected recordset.  ADO is corrupt, or too old."),
            odbc == 0 ? 1 : odbc);
  // A compiled-help viewer is optional here: logged and paired only.
  const Text viewer = probes_.HelpViewer();
  Probe(!viewer.empty(), U"HH", U"User can not view HTML Help Files.  Error code is: no default viewer");
  gstrHelpCompilerFolder = probes_.HelpCompilerFolder();
  mblnHelpMissing = Probe(!gstrHelpCompilerFolder.empty(), U"HHC",
                          U"HTML Help Project Compiler primatives not registered on machine.  Error code is: "
                          U"chmcmd not found on the PATH");
  rows_[kHelpRow].missing = mblnHelpMissing;
  bool xml = false;
  if (probes_.CheckCreatable(kXml3)) {
    gstrXMLProgID = kXml3;
  } else if (probes_.CheckCreatable(kXml4)) {
    gstrXMLProgID = kXml4;
  } else {
    xml = true;
  }
  Probe(!xml, U"XML", U"User is missing Msxml2.DOMDocument.4.0.  Error code is: not available");
  rows_[kXmlRow].missing = xml;
  bool any = false;
  for (const ComponentRow& row : rows_) any |= row.missing;
  // Every check decides, so a Refresh that finds something missing warns again.
  mblnAllPresent = !any;
  return any;
}

bool ComponentCheck::Load() {
  mstrStatus.clear();
  if (CheckComponents()) return true;
  StartWizard();
  return false;
}

void ComponentCheck::Refresh() {
  mstrStatus = U"&Refresh=1";
  CheckComponents();
}

void ComponentCheck::Continue() {
  if (!mblnAllPresent) {
    messages_.Show({U"If you continue without installing these missing components, errors may occur.",
                    U"Required Component Check", form::MessageButtons::Ok, form::MessageIcon::None});
    log_.WriteLog(U"User  selected \"continue\" when components are missing.", 0);
  }
  StartWizard();
}

void ComponentCheck::StartWizard() {
  if (startWizard_) startWizard_(!mblnHelpMissing);
}

void ComponentCheck::OpenComponentPage(const Text& kind) {
  const auto noBrowser = [this] {
    messages_.Show({kBrowserMessage, U"Cartalune", form::MessageButtons::Ok, form::MessageIcon::Information});
  };
  if (mblnIEMissing || kind.empty() ||
      !browser_.Open(ComponentPageAddress(kind, mstrStatus, CARTALUNE_VERSION_MAJOR, CARTALUNE_VERSION_MINOR),
                     noBrowser)) {
    noBrowser();
  }
}

}  // namespace desktop::wizard
