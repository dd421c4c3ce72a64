/*
 * Lays out the wizard as one window with a header band, an area holding eight pages, and a row of
 * buttons. Each BuildStep method makes the panel for one entry of picStep and fills it with
 * widgets made by binder_, which ties them to the controls in c_; the steps themselves read and
 * write no values. The constructor puts all the panels into one box layout in step order and does
 * no page switching of its own.
 */
#include "desktop/qt/WizardWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace desktop::qt {
namespace {

// A label, a field and an optional button on one row.
void AddFieldRow(QGridLayout* grid, int row, QWidget* label, QWidget* field, QWidget* button = nullptr) {
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  // Without a button, column 2 of the row stays empty and the field still lines up with those
  // above and below it.
  if (button != nullptr) grid->addWidget(button, row, 2);
}

}  // namespace

// The base class is built before the members, so its arguments come from the wizard parameter and
// not from c_, which is not set yet.
WizardWindow::WizardWindow(wizard::Wizard& wizard, QWidget* parent)
    : FormWindow(wizard.Controls().form, wizard.Controls().window, parent),
      wizard_(wizard),
      c_(wizard.Controls()) {
  setModal(false);
  setMinimumSize(680, 520);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildHeader());
  auto* pages = new QWidget(this);
  auto* pageLayout = new QVBoxLayout(pages);
  // The window's layout and the pages' own layouts bring their margins, so this wrapper between
  // them adds none.
  pageLayout->setContentsMargins(0, 0, 0, 0);
  // A braced list is evaluated from left to right, so the pages are made and added in step order.
  for (QWidget* page : {BuildStep1(), BuildStep2(), BuildStep3(), BuildStep4(), BuildStep5(), BuildStep6(),
                        BuildStep7(), BuildStep8()}) {
    // A box layout gives hidden widgets no room, so a page shown alone gets the whole area.
    pageLayout->addWidget(page);
  }
  // The stretch of 1 sends spare height to the pages, while the header and the button row have
  // none.
  layout->addWidget(pages, 1);
  layout->addWidget(ButtonRow({&c_.btnBack, &c_.btnNext, &c_.btnFinish, &c_.btnCancel}, c_.btnHelp));
}

QWidget* WizardWindow::BuildHeader() {
  QGroupBox* band = binder_.Group(c_.Picture1, this);
  // The selector limits the border and background to the group box; without it the label inside
  // would take them on as well.
  band->setStyleSheet(QStringLiteral("QGroupBox { background: white; border: 1px solid #a0a0a0; }"));
  (new QHBoxLayout(band))->addWidget(HeaderLabel(c_.lblHeader, band, 48));
  return band;
}

QWidget* WizardWindow::BuildStep1() {
  QWidget* page = binder_.Panel(c_.picStep[0], this);
  auto* layout = new QVBoxLayout(page);
  // Widgets in a frame get the frame as their parent, not the page, so hiding or disabling the
  // frame takes its contents along.
  QGroupBox* fresh = binder_.Group(c_.Frame4, page);
  auto* freshLayout = new QGridLayout(fresh);
  AddFieldRow(freshLayout, 0, binder_.Caption(c_.Label5, fresh), binder_.Edit(c_.edtNewProjectName, fresh),
              binder_.Push(c_.btnNew, fresh));
  layout->addWidget(fresh);
  QGroupBox* recent = binder_.Group(c_.frmPreviousProject, page);
  auto* recentLayout = new QGridLayout(recent);
  AddFieldRow(recentLayout, 0, binder_.Caption(c_.lblRecentProjects, recent),
              binder_.Combo(c_.edtPreviousProjects, recent), binder_.Push(c_.btnLoadPrevious, recent));
  recentLayout->addWidget(binder_.Push(c_.btnRemoveProject, recent), 1, 2);
  // Row 2, column 1, one row high and two columns wide: the button runs below both the combo box
  // and the column of buttons.
  recentLayout->addWidget(binder_.Push(c_.btnBrowsePrevious, recent), 2, 1, 1, 2);
  layout->addWidget(recent);
  // The stretch takes up the spare height, so the frames stay together at the top of the page.
  layout->addStretch(1);
  return page;
}

QWidget* WizardWindow::BuildStep2() {
  QWidget* page = binder_.Panel(c_.picStep[1], this);
  auto* layout = new QVBoxLayout(page);
  auto* fields = new QGridLayout();
  AddFieldRow(fields, 0, binder_.Caption(c_.lblProjectName, page), binder_.Edit(c_.edtProjectName, page));
  AddFieldRow(fields, 1, binder_.Caption(c_.lblDialect, page), binder_.Combo(c_.edtDialect, page));
  // Column 1 puts the box under the fields and not under their labels.
  fields->addWidget(binder_.Check(c_.chkCaseSensitive, page), 2, 1);
  layout->addLayout(fields);
  auto* frames = new QHBoxLayout();
  QGroupBox* objects = binder_.Group(c_.frmObjects, page);
  auto* objectLayout = new QGridLayout(objects);
  // The order in this array decides where a box stands in the grid, so inserting one moves those
  // after it.
  form::CheckBox* objectBoxes[] = {&c_.chkProcs,     &c_.chkTables,   &c_.chkTriggers, &c_.chkViews,
                                         &c_.chkIndicies,  &c_.chkFunctions, &c_.chkUDT,     &c_.chkSecurity,
                                         &c_.chkGeneric,   &c_.chkParseRDL};
  int index = 0;
  for (form::CheckBox* box : objectBoxes) {
    // The boxes run down the columns, five to a column: index 4 (chkIndicies) goes to row 4,
    // column 0, index 5 (chkFunctions) to row 0, column 1, and index 9 (chkParseRDL) to row 4,
    // column 1. An eleventh box would open a third column.
    objectLayout->addWidget(binder_.Check(*box, objects), index % 5, index / 5);
    ++index;
  }
  frames->addWidget(objects, 2);
  QGroupBox* drops = binder_.Group(c_.frmIgnoreDrop, page);
  auto* dropLayout = new QVBoxLayout(drops);
  for (form::CheckBox* box : {&c_.chkDropProcs, &c_.chkDropTables, &c_.chkDropTriggers, &c_.chkDropView,
                              &c_.chkDropIndices, &c_.chkDropFunction}) {
    dropLayout->addWidget(binder_.Check(*box, drops));
  }
  // Stretch 1 here against 2 for the objects frame leaves the wider share to the frame with two
  // columns of boxes.
  frames->addWidget(drops, 1);
  layout->addLayout(frames);
  layout->addStretch(1);
  return page;
}

QWidget* WizardWindow::BuildStep3() {
  QWidget* page = binder_.Panel(c_.picStep[2], this);
  auto* layout = new QVBoxLayout(page);
  for (form::CheckBox* box : {&c_.chkIncludeTemps, &c_.chkSuppressTemp, &c_.chkIncludeTempInToc,
                              &c_.chkExtendedProperties, &c_.chkIncludeEMSource, &c_.chkRaiseError,
                              &c_.chkProcessDynSQL, &c_.chkIncludeDynamicSQLExec, &c_.chkIncludeDynSQLCreate}) {
    layout->addWidget(binder_.Check(*box, page));
  }
  auto* spaces = new QHBoxLayout();
  spaces->addWidget(binder_.Caption(c_.lblSpaces, page));
  spaces->addWidget(binder_.Combo(c_.edtSpaces, page));
  // Without the stretch the label and the combo box would be spread over the width of the page.
  spaces->addStretch(1);
  layout->addLayout(spaces);
  // Added after the loop because a box layout keeps the order of adding, and this box stands below
  // the spaces row.
  layout->addWidget(binder_.Check(c_.chkOverride, page));
  layout->addStretch(1);
  return page;
}

QWidget* WizardWindow::BuildStep4() {
  QWidget* page = binder_.Panel(c_.picStep[3], this);
  auto* layout = new QVBoxLayout(page);
  auto* fields = new QGridLayout();
  AddFieldRow(fields, 0, binder_.Caption(c_.lbl2Page2, page), binder_.Edit(c_.edtOutputDirectory, page),
              binder_.Push(c_.btnBrowseOutput, page));
  AddFieldRow(fields, 1, binder_.Caption(c_.lblFile, page), binder_.Edit(c_.edtFileName, page));
  fields->addWidget(binder_.Check(c_.chkOutputRelative, page), 2, 1);
  layout->addLayout(fields);
  auto* frames = new QHBoxLayout();
  QGroupBox* formats = binder_.Group(c_.frmOutputFormats, page);
  auto* formatLayout = new QGridLayout(formats);
  formatLayout->addWidget(binder_.Check(c_.chkCHMOutput, formats), 0, 0);
  formatLayout->addWidget(binder_.Check(c_.chkLaunchCHM, formats), 0, 1);
  // Row 1 has no entry in column 0, so chkModern stands right under chkLaunchCHM and column 0 goes
  // on at row 2.
  formatLayout->addWidget(binder_.Check(c_.chkModern, formats), 1, 1);
  formatLayout->addWidget(binder_.Check(c_.chkHTMLOutput, formats), 2, 0);
  formatLayout->addWidget(binder_.Check(c_.chkXMLOutput, formats), 3, 0);
  formatLayout->addWidget(binder_.Check(c_.chkPDFOutput, formats), 4, 0);
  formatLayout->addWidget(binder_.Check(c_.chkLaunchPDF, formats), 4, 1);
  formatLayout->addWidget(binder_.Caption(c_.lblPageSize, formats), 5, 0);
  formatLayout->addWidget(binder_.Combo(c_.cblPaegSize, formats), 5, 1);
  frames->addWidget(formats);
  QGroupBox* choices = binder_.Group(c_.frmOptions, page);
  auto* choiceLayout = new QVBoxLayout(choices);
  for (form::CheckBox* box : {&c_.chkIncludeSource, &c_.chkColorCode, &c_.chkHideEncryptedSource, &c_.chkShowSource,
                              &c_.chkCleanup, &c_.chkAnyUser}) {
    choiceLayout->addWidget(binder_.Check(*box, choices));
  }
  frames->addWidget(choices);
  layout->addLayout(frames);
  layout->addStretch(1);
  return page;
}

QWidget* WizardWindow::BuildStep5() {
  QWidget* page = binder_.Panel(c_.picStep[4], this);
  auto* layout = new QVBoxLayout(page);
  QGroupBox* location = binder_.Group(c_.frmSourceLocation, page);
  auto* locationLayout = new QGridLayout(location);
  // Spanning all three columns keeps a long caption from widening the label column of the rows
  // below.
  locationLayout->addWidget(binder_.Option(c_.chkSourceDir, location), 0, 0, 1, 3);
  AddFieldRow(locationLayout, 1, binder_.Caption(c_.lblSourceDir, location), binder_.Edit(c_.edtDirectory, location),
              binder_.Push(c_.btnBrowse, location));
  locationLayout->addWidget(binder_.Check(c_.chkRecurse, location), 2, 1);
  locationLayout->addWidget(binder_.Option(c_.chkExternal, location), 3, 0, 1, 3);
  AddFieldRow(locationLayout, 4, binder_.Caption(c_.lblFileList, location),
              binder_.Edit(c_.edtExternalFileList, location), binder_.Push(c_.btnBrowseExternal, location));
  layout->addWidget(location);
  auto* frames = new QHBoxLayout();
  QGroupBox* types = binder_.Group(c_.ctlFrame, page);
  auto* typeLayout = new QGridLayout(types);
  int index = 0;
  for (form::CheckBox* box : {&c_.chkSQL, &c_.chkTSQ, &c_.chkSSQ, &c_.chkTXT, &c_.chkQuery, &c_.chkDB, &c_.chkSP,
                              &c_.chkRDL, &c_.chkXML}) {
    // Here the boxes run along the rows, the other way round from step 2: index 4 (chkQuery) goes
    // to row 0, column 4, index 5 (chkDB) to row 1, column 0, and index 8 (chkXML) to row 1,
    // column 3.
    typeLayout->addWidget(binder_.Check(*box, types), index / 5, index % 5);
    ++index;
  }
  // Nine boxes fill rows 0 and 1, which leaves row 2 free; with more than ten, the loop would
  // reach this row.
  typeLayout->addWidget(binder_.Caption(c_.lblCustom, types), 2, 0);
  typeLayout->addWidget(binder_.Edit(c_.edtExtension, types), 2, 1, 1, 2);
  frames->addWidget(types);
  QGroupBox* selection = binder_.Group(c_.ctlFrameFileSelection, page);
  auto* selectionLayout = new QVBoxLayout(selection);
  // Radio buttons exclude each other by default among the children of one parent, so a frame of
  // its own keeps this pair apart from the two options in the location frame.
  selectionLayout->addWidget(binder_.Option(c_.chkAllFiles, selection));
  selectionLayout->addWidget(binder_.Option(c_.chkSelectFiles, selection));
  frames->addWidget(selection);
  layout->addLayout(frames);
  layout->addStretch(1);
  return page;
}

QWidget* WizardWindow::BuildStep6() {
  QWidget* page = binder_.Panel(c_.picStep[5], this);
  auto* layout = new QVBoxLayout(page);
  // No stretch follows, so the tree can take the full height of the page.
  layout->addWidget(binder_.Tree(c_.ctlFileView, page));
  return page;
}

QWidget* WizardWindow::BuildStep7() {
  QWidget* page = binder_.Panel(c_.picStep[6], this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(binder_.Caption(c_.lblInput, page));
  layout->addWidget(binder_.Caption(c_.lblOutput, page));
  layout->addWidget(binder_.Caption(c_.lblProcName, page));
  layout->addWidget(binder_.Caption(c_.lblProgress, page));
  // The layout made on the next line installs itself on the frame it is given, so no pointer to it
  // is kept; the same goes for the second bar.
  QGroupBox* overall = binder_.Group(c_.Picture2, page);
  (new QVBoxLayout(overall))->addWidget(binder_.Progress(c_.pictSystemProgress, overall));
  layout->addWidget(overall);
  QGroupBox* file = binder_.Group(c_.Picture3, page);
  (new QVBoxLayout(file))->addWidget(binder_.Progress(c_.pictFileProgress, file));
  layout->addWidget(file);
  layout->addWidget(binder_.Caption(c_.lblFinishTime, page));
  layout->addStretch(1);
  return page;
}

QWidget* WizardWindow::BuildStep8() {
  QWidget* page = binder_.Panel(c_.picStep[7], this);
  auto* layout = new QVBoxLayout(page);
  QLabel* completed = binder_.Caption(c_.lblCompleted, page);
  // Without wrapping, a long text would force the page, and with it the window, to the width of
  // its longest line.
  completed->setWordWrap(true);
  layout->addWidget(completed);
  // These four share the page as their parent, so by default Qt treats them as one exclusive
  // group.
  for (form::OptionButton* button : {&c_.btnRerun, &c_.btnReload, &c_.btnRestart, &c_.btnExit}) {
    layout->addWidget(binder_.Option(*button, page));
  }
  layout->addStretch(1);
  return page;
}

}  // namespace desktop::qt
