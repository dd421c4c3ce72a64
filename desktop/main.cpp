// cartalune: the desktop wizard. Takes one optional argument, the project
// file to open.
#include <QApplication>
#include <QStringList>

#include "desktop/form/SystemPorts.h"
#include "desktop/qt/ComponentWindow.h"
#include "desktop/qt/QtPorts.h"
#include "desktop/qt/QtRelay.h"
#include "desktop/qt/QtText.h"
#include "desktop/qt/WizardWindow.h"
#include "desktop/wizard/ComponentCheck.h"
#include "desktop/wizard/DocumentationRun.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "desktop/wizard/Wizard.h"
#include "platform/FileSizeLimit.h"
#include "platform/OutOfMemory.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::ReserveMemoryForFailure();
  platform::FailWritesPastFileSizeLimit();
  using namespace desktop;
  form::StoreSettings settings;
  qt::QtMessageBox messages;
  qt::QtFileDialog fileDialog;
  form::SystemClock clock;
  qt::QtPump pump;
  qt::QtWindow window;
  qt::XdgShell shell;
  form::ShellHelp help(shell);
  form::ProgIdEngineFactory engine;
  qt::QtRelay relay;

  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  wizard::WizardStart start{qt::FromQString(QCoreApplication::applicationDirPath()),
                            qt::FromQString(arguments.join(QLatin1Char(' ')))};
  wizard::Wizard wizard(form::Ports{settings, messages, fileDialog, clock, pump, window, shell, help, engine}, start);
  wizard::ProjectRoutines projects(wizard);
  wizard.SetProjectRoutines(&projects);
  wizard::DocumentationRun run(wizard, relay);
  wizard.SetRun(&run);
  qt::WizardWindow dialog(wizard);
  window.Attach(&dialog);
  messages.SetParent(&dialog);
  fileDialog.SetParent(&dialog);

  // The component check comes first; the wizard starts when nothing is
  // missing or the user continues.
  wizard::SystemProbes probes(start.programFolder);
  wizard::ComponentCheck check(probes, messages, shell, wizard.Log());
  bool loadFailed = false;
  check.SetStartWizard([&](bool htmlHelpAvailable) {
    wizard.State().gstrHelpCompilerFolder = check.HelpCompilerFolder();
    wizard.State().gstrXMLProgID = check.XMLProgID();
    // Before the load: the option rules it applies offer CHM output only
    // when the help compiler is there.
    wizard.SetHTMLHelpAvailable(htmlHelpAvailable);
    if (!wizard.Load()) {
      loadFailed = true;
      QCoreApplication::exit(1);
      return;
    }
    window.Show();
    wizard.ShowStep();
  });
  qt::ComponentWindow components(check);
  if (check.Load()) {
    components.ShowRows();
    components.show();
  } else if (loadFailed) {
    return 1;
  }
  return QApplication::exec();
}
