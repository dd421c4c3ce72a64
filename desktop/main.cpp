// cartalune: the desktop wizard. Takes one optional argument, the project
// file to open.
#include <QApplication>
#include <QStandardPaths>
#include <QStringList>

#include "desktop/form/SystemPorts.h"
#include "desktop/qt/QtPorts.h"
#include "desktop/qt/QtText.h"
#include "desktop/qt/WizardWindow.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "desktop/wizard/Wizard.h"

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

  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  wizard::WizardStart start{qt::FromQString(QCoreApplication::applicationDirPath()),
                            qt::FromQString(arguments.join(QLatin1Char(' ')))};
  wizard::Wizard wizard(form::Ports{settings, messages, fileDialog, clock, pump, window, shell, help, engine}, start);
  wizard::ProjectRoutines projects(wizard);
  wizard.SetProjectRoutines(&projects);
  qt::WizardWindow dialog(wizard);
  window.Attach(&dialog);
  messages.SetParent(&dialog);
  fileDialog.SetParent(&dialog);

  if (!wizard.Load()) return 1;
  // Compiled help needs the help compiler.
  wizard.SetHTMLHelpAvailable(!QStandardPaths::findExecutable(QStringLiteral("chmcmd")).isEmpty());
  window.Show();
  wizard.ShowStep();
  return QApplication::exec();
}
