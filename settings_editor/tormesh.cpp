// tormesh: edits the default settings new projects start from. It takes no
// arguments.
#include <QApplication>

#include "desktop/form/SystemPorts.h"
#include "desktop/qt/QtPorts.h"
#include "desktop/qt/QtText.h"
#include "platform/FileSizeLimit.h"
#include "settings_editor/EditorWindow.h"
#include "settings_editor/SettingsEditor.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::FailWritesPastFileSizeLimit();
  using namespace desktop;
  form::StoreSettings settings;
  form::StoreSettingsWriter writer;
  qt::QtMessageBox messages;
  qt::QtFileDialog fileDialog;
  qt::QtWindow window;
  qt::XdgShell shell;
  form::ShellHelp help(shell);

  settings_editor::SettingsEditor editor({settings, writer, messages, fileDialog, help, window},
                                         qt::FromQString(QCoreApplication::applicationDirPath()));
  settings_editor::EditorWindow dialog(editor);
  window.Attach(&dialog);
  messages.SetParent(&dialog);
  fileDialog.SetParent(&dialog);
  if (!editor.Start()) return 1;
  window.Show();
  return QApplication::exec();
}
