// cartalune: the desktop wizard. Takes one optional argument, the project
// file to open.
#include <QApplication>
#include <QStringList>

#include "desktop/form/SystemPorts.h"
#include "desktop/qt/QtPorts.h"
#include "desktop/qt/QtRelay.h"
#include "desktop/qt/QtText.h"
#include "desktop/qt/WizardWindow.h"
#include "desktop/wizard/DocumentationRun.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "desktop/wizard/Wizard.h"
#include "fendrake/Parser.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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

  if (!wizard.Load()) return 1;
  // Compiled help needs the help compiler.
  wizard.State().gstrHelpCompilerFolder = fendrake::FindHelpCompiler();
  wizard.State().gstrXMLProgID = U"Msxml2.DOMDocument.3.0";
  wizard.SetHTMLHelpAvailable(!wizard.State().gstrHelpCompilerFolder.empty());
  window.Show();
  wizard.ShowStep();
  return QApplication::exec();
}
