#pragma once
// The check of the components the program needs, made before the wizard
// starts: the desktop opener, the widget toolkit, regular expressions, the
// shell, ODBC with the FreeTDS driver, a compiled-help viewer and compiler,
// and the XML document. Each probe adds a status pair ("&name=digit", 0
// found) and the rows say which groups are missing; the check also finds the
// help compiler's folder and the XML document name every run passes on.
#include <array>
#include <functional>

#include "desktop/form/Ports.h"
#include "platform/Logger.h"

namespace desktop::wizard {

using platform::Text;

// The probes, one per component, behind a port so tests choose the results.
class ComponentProbes {
 public:
  virtual ~ComponentProbes() = default;
  virtual bool CheckCreatable(const Text& what) = 0;  // "xdg-open", "Qt6 Widgets", "Msxml2.DOMDocument.3.0" ...
  virtual bool RegExpWorks() = 0;
  // The exit code of "/bin/sh TestOutput.sh"; -1 when it could not start.
  virtual int ShellTest() = 0;
  // 0 the driver list names FreeTDS, 1 no ODBC environment, 2 no FreeTDS.
  virtual int OdbcStatus() = 0;
  // The default viewer of compiled help files; empty when none.
  virtual Text HelpViewer() = 0;
  // The folder that holds chmcmd; empty when none.
  virtual Text HelpCompilerFolder() = 0;
};

// The probes of this system.
class SystemProbes : public ComponentProbes {
 public:
  explicit SystemProbes(Text programFolder) : programFolder_(std::move(programFolder)) {}
  bool CheckCreatable(const Text& what) override;
  bool RegExpWorks() override;
  int ShellTest() override;
  int OdbcStatus() override;
  Text HelpViewer() override;
  Text HelpCompilerFolder() override;

 private:
  Text programFolder_;
};

// One row of the component window.
struct ComponentRow {
  Text caption;
  Text package;  // the Debian package that provides it
  Text kind;     // the page kind of its Locate button; empty: message only
  bool missing = false;
};

enum ComponentGroup { kBrowserRow, kHelpRow, kOdbcRow, kScriptRow, kWidgetsRow, kXmlRow, kComponentRows };

class ComponentCheck {
 public:
  ComponentCheck(ComponentProbes& probes, form::MessageBoxPort& messages, form::ShellPort& browser,
                 platform::Logger& log);

  // True when anything is missing.
  bool CheckComponents();
  void Refresh();
  // Continue: warns once when something is missing, then starts the wizard.
  void Continue();
  void OpenComponentPage(const Text& kind);
  // The first check at start-up: the wizard starts at once when nothing is
  // missing; true when the component window must be shown.
  bool Load();

  void SetStartWizard(std::function<void(bool htmlHelpAvailable)> start) { startWizard_ = std::move(start); }

  const std::array<ComponentRow, kComponentRows>& Rows() const { return rows_; }
  const Text& Status() const { return mstrStatus; }
  bool AllPresent() const { return mblnAllPresent; }
  bool HelpMissing() const { return mblnHelpMissing; }
  const Text& HelpCompilerFolder() const { return gstrHelpCompilerFolder; }
  const Text& XMLProgID() const { return gstrXMLProgID; }

 private:
  bool Probe(bool found, const char32_t* name, const Text& failure, int digit = 1);
  void StartWizard();

  ComponentProbes& probes_;
  form::MessageBoxPort& messages_;
  form::ShellPort& browser_;
  platform::Logger& log_;
  std::function<void(bool)> startWizard_;
  std::array<ComponentRow, kComponentRows> rows_;
  bool mblnIEMissing = false;
  bool mblnHelpMissing = false;
  bool mblnAllPresent = false;
  Text mstrStatus;
  Text gstrHelpCompilerFolder;
  Text gstrXMLProgID;
};

// The page about a missing component, with the status pairs of the check.
Text ComponentPageAddress(const Text& kind, const Text& status, int major, int minor);

}  // namespace desktop::wizard
