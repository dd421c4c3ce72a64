#include "settings_editor/EditorWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace settings_editor {
namespace {

// Check boxes in a grid of the given number of columns, row by row.
void AddChecks(desktop::qt::Binder& binder, QGridLayout* grid, QWidget* parent, int columns,
               std::initializer_list<CheckBox*> boxes, int firstRow = 0) {
  int i = 0;
  for (CheckBox* box : boxes) {
    grid->addWidget(binder.Check(*box, parent), firstRow + i / columns, i % columns);
    ++i;
  }
}

}  // namespace

EditorWindow::EditorWindow(SettingsEditor& editor, QWidget* parent)
    : FormWindow(editor.Controls().form, editor.Controls().window, parent),
      editor_(editor),
      c_(editor.Controls()) {
  setMinimumSize(600, 470);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildHeader());
  layout->addWidget(binder_.Tabs(c_.ctlTabs, this));
  for (QWidget* page : {BuildProjectOptions(), BuildDirectories(), BuildFileOptions(), BuildSqlObjects(),
                        BuildParserOptions()}) {
    layout->addWidget(page, 1);
  }
  layout->addWidget(ButtonRow({&c_.btnFinish, &c_.btnCancel}, c_.btnHelp));
}

QWidget* EditorWindow::BuildHeader() {
  auto* band = new QWidget(this);
  band->setAutoFillBackground(true);
  band->setStyleSheet(QStringLiteral("background: white;"));
  (new QHBoxLayout(band))->addWidget(HeaderLabel(c_.lblHeader, band, 40));
  return band;
}

QWidget* EditorWindow::BuildProjectOptions() {
  QWidget* page = binder_.Panel(c_.picOptions[0], this);
  auto* layout = new QVBoxLayout(page);
  auto* dialect = new QHBoxLayout;
  dialect->addWidget(binder_.Caption(c_.lblDialect, page));
  dialect->addWidget(binder_.Combo(c_.edtDialect, page), 1);
  layout->addLayout(dialect);
  layout->addWidget(binder_.Check(c_.chkCaseSensitive, page));
  QGroupBox* output = binder_.Group(c_.frmOutput, page);
  auto* grid = new QGridLayout(output);
  AddChecks(binder_, grid, output, 2,
            {&c_.chkCHMOutput, &c_.chkIncludeSource, &c_.chkXMLOutput, &c_.chkColorCode, &c_.chkPDFOutput,
             &c_.chkShowSource, &c_.chkHTMLOutput, &c_.chkModern, &c_.chkLaunch, &c_.chkHideEncryptedSource,
             &c_.chkCleanup, &c_.chkAnyUser});
  layout->addWidget(output);
  layout->addStretch(1);
  return page;
}

QWidget* EditorWindow::BuildDirectories() {
  QWidget* page = binder_.Panel(c_.picOptions[1], this);
  auto* layout = new QVBoxLayout(page);
  QGroupBox* location = binder_.Group(c_.frmSourceLocation, page);
  auto* grid = new QGridLayout(location);
  grid->addWidget(binder_.Option(c_.chkSourceDir, location), 0, 0, 1, 3);
  grid->addWidget(binder_.Caption(c_.lblSourceDir, location), 1, 0);
  grid->addWidget(binder_.Edit(c_.edtDirectory, location), 1, 1);
  grid->addWidget(binder_.Push(c_.btnBrowse, location), 1, 2);
  grid->addWidget(binder_.Option(c_.chkExternal, location), 2, 0, 1, 3);
  grid->addWidget(binder_.Caption(c_.lblFileList, location), 3, 0);
  grid->addWidget(binder_.Edit(c_.edtExternalFileList, location), 3, 1);
  grid->addWidget(binder_.Push(c_.btnBrowseExternal, location), 3, 2);
  layout->addWidget(location);
  auto* output = new QGridLayout;
  output->addWidget(binder_.Caption(c_.lblOutputDirectory, page), 0, 0);
  output->addWidget(binder_.Edit(c_.edtOutputDirectory, page), 0, 1);
  output->addWidget(binder_.Push(c_.btnBrowseOutput, page), 0, 2);
  output->addWidget(binder_.Check(c_.chkOutputRelative, page), 1, 0, 1, 3);
  layout->addLayout(output);
  layout->addStretch(1);
  return page;
}

QWidget* EditorWindow::BuildFileOptions() {
  QWidget* page = binder_.Panel(c_.picOptions[2], this);
  auto* layout = new QVBoxLayout(page);
  QGroupBox* types = binder_.Group(c_.ctlFrame, page);
  auto* grid = new QGridLayout(types);
  AddChecks(binder_, grid, types, 5,
            {&c_.chkSQL, &c_.chkSP, &c_.chkSSQ, &c_.chkTSQ, &c_.chkTXT, &c_.chkDB, &c_.chkQuery, &c_.chkRDL,
             &c_.chkXML});
  grid->addWidget(binder_.Caption(c_.lblCustom, types), 2, 0);
  QLineEdit* extension = binder_.Edit(c_.edtExtension, types);
  extension->installEventFilter(this);
  extension_ = extension;
  grid->addWidget(extension, 2, 1, 1, 2);
  layout->addWidget(types);
  QGroupBox* selection = binder_.Group(c_.ctlFrameFileSelection, page);
  auto* options = new QVBoxLayout(selection);
  options->addWidget(binder_.Check(c_.chkRecurse, selection));
  options->addWidget(binder_.Option(c_.chkAllFiles, selection));
  options->addWidget(binder_.Option(c_.chkSelectFiles, selection));
  layout->addWidget(selection);
  layout->addStretch(1);
  return page;
}

QWidget* EditorWindow::BuildSqlObjects() {
  QWidget* page = binder_.Panel(c_.picOptions[3], this);
  auto* layout = new QHBoxLayout(page);
  QGroupBox* objects = binder_.Group(c_.frmObjects, page);
  auto* objectGrid = new QGridLayout(objects);
  AddChecks(binder_, objectGrid, objects, 1,
            {&c_.chkProcs, &c_.chkTables, &c_.chkTriggers, &c_.chkViews, &c_.chkIndicies, &c_.chkFunctions,
             &c_.chkUDT, &c_.chkSecurity, &c_.chkGeneric, &c_.chkParseRDL});
  layout->addWidget(objects, 1, Qt::AlignTop);
  QGroupBox* drops = binder_.Group(c_.frmIgnoreDrop, page);
  auto* dropGrid = new QGridLayout(drops);
  AddChecks(binder_, dropGrid, drops, 1,
            {&c_.chkDropProcs, &c_.chkDropTables, &c_.chkDropTriggers, &c_.chkDropView, &c_.chkDropIndices,
             &c_.chkDropFunction});
  layout->addWidget(drops, 1, Qt::AlignTop);
  return page;
}

QWidget* EditorWindow::BuildParserOptions() {
  QWidget* page = binder_.Panel(c_.picOptions[4], this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(binder_.Check(c_.chkOverride, page));
  auto* spaces = new QHBoxLayout;
  spaces->addWidget(binder_.Caption(c_.lblSpaces, page));
  spaces->addWidget(binder_.Combo(c_.edtSpaces, page));
  spaces->addStretch(1);
  layout->addLayout(spaces);
  for (CheckBox* box : {&c_.chkIncludeTemps, &c_.chkSuppressTemp, &c_.chkIncludeTempInToc, &c_.chkProcessDynSQL,
                        &c_.chkIncludeDynamicSQLExec, &c_.chkIncludeDynSQLCreate, &c_.chkExtendedProperties,
                        &c_.chkIncludeEMSource, &c_.chkRaiseError}) {
    layout->addWidget(binder_.Check(*box, page));
  }
  layout->addStretch(1);
  return page;
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == extension_ && event->type() == QEvent::FocusOut) editor_.ExtensionLostFocus();
  return FormWindow::eventFilter(watched, event);
}

}  // namespace settings_editor
