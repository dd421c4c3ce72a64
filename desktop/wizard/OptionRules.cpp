// How the option controls of steps 2 to 5 depend on one another, and when a
// change empties the file selection or re-evaluates Next and Finish.
#include "desktop/options/RelativeOption.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::wizard {

// Each handler captures this, so the wizard must stay at one address for as long as its controls
// can raise events.
void Wizard::WireOptionRules() {
  const auto update = [this] { UpdateNavigationButtons(); };
  const auto reset = [this] { ResetFileSelection(); };
  for (CheckBox* box : {&c_.chkProcs, &c_.chkTables, &c_.chkTriggers, &c_.chkViews, &c_.chkIndicies,
                        &c_.chkFunctions, &c_.chkUDT, &c_.chkSecurity, &c_.chkGeneric}) {
    box->OnClick(update);
  }
  // These boxes decide which files qualify, so a selection made under the old setting is emptied.
  // The object boxes above leave the chosen files alone.
  for (CheckBox* box : {&c_.chkRecurse, &c_.chkSQL, &c_.chkTSQ, &c_.chkSSQ, &c_.chkTXT, &c_.chkQuery, &c_.chkDB,
                        &c_.chkSP, &c_.chkRDL, &c_.chkXML}) {
    box->OnClick(reset);
  }
  c_.chkAllFiles.OnClick(update);
  c_.chkSelectFiles.OnClick(update);
  c_.edtProjectName.OnChange(update);
  c_.edtFileName.OnChange(update);
  c_.edtExternalFileList.OnChange(update);
  c_.edtOutputDirectory.OnChange([this] {
    UpdateRelativeOption();
    UpdateNavigationButtons();
  });
  c_.edtDirectory.OnChange([this] { DirectoryChanged(); });
  c_.edtExtension.OnChange([this] { ExtensionChanged(); });
  for (CheckBox* box : {&c_.chkIncludeTemps, &c_.chkIncludeSource, &c_.chkExtendedProperties}) {
    box->OnClick([this] { ApplyCurrentDialect(); });
  }
  c_.chkCHMOutput.OnClick([this] { ChmOutputClicked(); });
  c_.chkHTMLOutput.OnClick([this] { HtmlOutputClicked(); });
  c_.chkModern.OnClick([this] { ModernClicked(); });
  c_.chkPDFOutput.OnClick([this] { PdfOutputClicked(); });
  c_.chkProcessDynSQL.OnClick([this] { DynamicSqlClicked(); });
  c_.chkParseRDL.OnClick([this] { ParseRdlClicked(); });
  c_.chkExternal.OnClick([this] { ExternalClicked(); });
  c_.chkSourceDir.OnClick([this] { SourceDirClicked(); });
}

// HTML output depends on Modern while CHM output is on. With CHM and Modern ticked, both boxes are
// open to the user; with CHM ticked and Modern clear, HTML is cleared and locked. Without CHM,
// Modern is locked in its present state and HTML is free.
void Wizard::ChmOutputClicked() {
  const bool helpAvailable = s_.mblnHTMLHelpAvailable;
  c_.chkCHMOutput.SetEnabled(helpAvailable);
  if (c_.chkCHMOutput.Ticked() && helpAvailable) {
    c_.chkLaunchCHM.SetEnabled(true);
    c_.chkModern.SetEnabled(true);
    if (!c_.chkModern.Ticked()) {
      c_.chkHTMLOutput.SetEnabled(false);
      c_.chkHTMLOutput.SetValue(CheckBox::kUnchecked);
      // Leaving here keeps the last line from enabling the HTML box again.
      return;
    }
  } else {
    c_.chkLaunchCHM.SetEnabled(false);
    c_.chkModern.SetEnabled(false);
  }
  c_.chkHTMLOutput.SetEnabled(true);
}

// HTML output needs Modern, so ticking HTML ticks it too, and with CHM on also locks it. For
// example, with CHM on and Modern clear but HTML ticked, Modern ends ticked and disabled; clearing
// HTML then enables Modern but leaves its tick.
void Wizard::HtmlOutputClicked() {
  if (c_.chkHTMLOutput.Ticked()) {
    if (c_.chkCHMOutput.Ticked()) c_.chkModern.SetEnabled(false);
    c_.chkModern.SetValue(CheckBox::kChecked);
  } else if (c_.chkCHMOutput.Ticked() && c_.chkCHMOutput.Enabled()) {
    c_.chkModern.SetEnabled(true);
  }
}

void Wizard::ModernClicked() {
  if (c_.chkModern.Ticked()) {
    c_.chkHTMLOutput.SetEnabled(true);
  } else {
    // The same state ChmOutputClicked sets for a clear Modern box; keep the two in step.
    c_.chkHTMLOutput.SetEnabled(false);
    c_.chkHTMLOutput.SetValue(CheckBox::kUnchecked);
  }
}

void Wizard::PdfOutputClicked() {
  const bool pdf = c_.chkPDFOutput.Ticked();
  c_.chkLaunchPDF.SetEnabled(pdf);
  c_.lblPageSize.SetEnabled(pdf);
  c_.cblPaegSize.SetEnabled(pdf);
}

void Wizard::DynamicSqlClicked() {
  const bool dynamic = c_.chkProcessDynSQL.Ticked();
  c_.chkIncludeDynamicSQLExec.SetEnabled(dynamic);
  c_.chkIncludeDynSQLCreate.SetEnabled(dynamic);
  ApplyCurrentDialect();
}

// Clearing the box leaves the tick of chkRDL, which is only disabled. ShowSourceChoice gets the
// unchanged source choice here because it also works out whether the report types are enabled.
void Wizard::ParseRdlClicked() {
  if (c_.chkParseRDL.Ticked()) c_.chkRDL.SetValue(CheckBox::kChecked);
  ShowSourceChoice(!c_.chkExternal.Value());
  UpdateNavigationButtons();
}

void Wizard::ExternalClicked() {
  ShowSourceChoice(!c_.chkExternal.Value());
  // The two options are kept opposite before UpdateRelativeOption runs, since that reads
  // chkSourceDir to find the source path.
  c_.chkSourceDir.SetValue(!c_.chkExternal.Value());
  UpdateRelativeOption();
  UpdateNavigationButtons();
}

void Wizard::SourceDirClicked() {
  // ShowSourceChoice is given the state of chkExternal, so that option must be switched first.
  c_.chkExternal.SetValue(!c_.chkSourceDir.Value());
  ShowSourceChoice(!c_.chkExternal.Value());
  UpdateRelativeOption();
  UpdateNavigationButtons();
}

// Blanks around the same folder do not cost the user the selection. The stored folder is not
// updated here, so each further edit that still differs from it empties the selection again.
void Wizard::DirectoryChanged() {
  if (platform::TrimBlanks(c_.edtDirectory.Text()) != s_.mstrSourceFolder) {
    ResetFileSelection();
    s_.mblnSourceChanged = true;
  }
  UpdateRelativeOption();
  UpdateNavigationButtons();
}

// Typing "sql " first rewrites the box as "sql"; the nested call then stores ".sql" and resets the
// selection, and the outer call returns without doing so twice. A typed ".sql" is stored
// unchanged.
void Wizard::ExtensionChanged() {
  const Text trimmed = platform::TrimBlanks(c_.edtExtension.Text());
  if (trimmed != c_.edtExtension.Text()) {
    c_.edtExtension.SetText(trimmed);  // runs this handling again with the trimmed text
    return;
  }
  // An empty box switches the custom extension off; a lone "." would filter
  // on names ending in a dot.
  s_.mstrExtension = trimmed.empty() || trimmed.front() == U'.' ? trimmed : U"." + trimmed;
  ResetFileSelection();
}

// Compares the output folder with the path of whichever source is active, so callers settle the
// source options first.
void Wizard::UpdateRelativeOption() {
  const Text& source = c_.chkSourceDir.Value() ? c_.edtDirectory.Text() : c_.edtExternalFileList.Text();
  options::UpdateRelativeOption(source, c_.edtOutputDirectory.Text(), c_.chkOutputRelative);
}

void Wizard::ShowSourceChoice(bool blnSourceFolder) {
  for (form::Control* control :
       std::initializer_list<form::Control*>{&c_.lblFileList, &c_.edtExternalFileList, &c_.btnBrowseExternal}) {
    control->SetEnabled(!blnSourceFolder);
    control->SetVisible(!blnSourceFolder);
  }
  // Unlike the list and folder controls, these stay visible and are only disabled, so their values
  // can still be seen.
  for (form::Control* control : std::initializer_list<form::Control*>{
           &c_.chkRecurse, &c_.chkAllFiles, &c_.chkSelectFiles, &c_.ctlFrame, &c_.chkSQL, &c_.chkSSQ, &c_.chkTSQ,
           &c_.chkTXT, &c_.chkQuery, &c_.chkSP, &c_.chkDB, &c_.lblCustom, &c_.edtExtension,
           &c_.ctlFrameFileSelection}) {
    control->SetEnabled(blnSourceFolder);
  }
  // The report file types count only while reports are parsed.
  const bool reports = blnSourceFolder && c_.chkParseRDL.Ticked();
  c_.chkRDL.SetEnabled(reports);
  c_.chkXML.SetEnabled(reports);
  for (form::Control* control :
       std::initializer_list<form::Control*>{&c_.lblSourceDir, &c_.edtDirectory, &c_.btnBrowse}) {
    control->SetEnabled(blnSourceFolder);
    control->SetVisible(blnSourceFolder);
  }
}

}  // namespace desktop::wizard
