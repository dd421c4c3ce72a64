// How the controls keep one another consistent: the dialect's captions and
// enabled options, the check-box rules, the source location and the custom
// extension.
#include "desktop/options/DialectCaptions.h"
#include "desktop/options/RelativeOption.h"
#include "settings_editor/SettingsEditor.h"

namespace settings_editor {

void SettingsEditor::WireDialectEvents() {
  ComboBox& dialect = c_.edtDialect;
  dialect.OnClick([this] { ApplyCurrentDialect(); });
  dialect.OnKeyUp([this, &dialect](int) {
    if (dialect.ListIndex() < 0) return;
    ApplyCurrentDialect();
    lastDialect_ = dialect.ListIndex();
  });
  // A text that is no valid new choice brings back the dialect last accepted.
  dialect.OnChange([this, &dialect] {
    if (dialect.ListIndex() >= 0 && dialect.ListIndex() != lastDialect_) {
      ApplyCurrentDialect();
    } else {
      dialect.SetListIndex(lastDialect_);
    }
  });
}

// The first four rules end with the dialect's rule, so whatever the box
// says, the dialect decides last for the options it covers.
void SettingsEditor::WireCheckBoxRules() {
  c_.chkIncludeTemps.OnClick([this] {
    const bool on = c_.chkIncludeTemps.Ticked();
    c_.chkSuppressTemp.SetEnabled(on);
    c_.chkIncludeTempInToc.SetEnabled(on);
    ApplyCurrentDialect();
  });
  c_.chkProcessDynSQL.OnClick([this] {
    const bool on = c_.chkProcessDynSQL.Ticked();
    c_.chkIncludeDynamicSQLExec.SetEnabled(on);
    c_.chkIncludeDynSQLCreate.SetEnabled(on);
    ApplyCurrentDialect();
  });
  c_.chkExtendedProperties.OnClick([this] {
    c_.chkIncludeEMSource.SetEnabled(c_.chkExtendedProperties.Ticked());
    ApplyCurrentDialect();
  });
  c_.chkIncludeSource.OnClick([this] {
    const bool on = c_.chkIncludeSource.Ticked();
    c_.chkColorCode.SetEnabled(on);
    c_.chkIncludeEMSource.SetEnabled(on);
    c_.chkHideEncryptedSource.SetEnabled(on);
    ApplyCurrentDialect();
  });
  c_.chkCHMOutput.OnClick([this] { ChmOutputClicked(); });
  c_.chkHTMLOutput.OnClick([this] { HtmlOutputClicked(); });
  c_.chkParseRDL.OnClick([this] {
    c_.chkRDL.SetEnabled(c_.chkParseRDL.Ticked());
    c_.chkXML.SetEnabled(c_.chkParseRDL.Ticked());
  });
  c_.chkSourceDir.OnClick([this] { EnableSourceControls(true); });
  c_.chkExternal.OnClick([this] { EnableSourceControls(false); });
  c_.edtDirectory.OnChange([this] { UpdateRelativeOption(); });
  c_.edtOutputDirectory.OnChange([this] { UpdateRelativeOption(); });
}

// Disabled options keep their values: the editor stores defaults, and a
// dialect switched back finds them as they were.
void SettingsEditor::SetDialectOptions(int index) {
  const bool temporaries = index != desktop::options::kDialectFirebird;
  for (CheckBox* box : {&c_.chkRaiseError, &c_.chkExtendedProperties, &c_.chkIncludeEMSource}) box->SetEnabled(true);
  for (CheckBox* box : {&c_.chkIncludeTempInToc, &c_.chkIncludeTemps, &c_.chkSuppressTemp,
                        &c_.chkHideEncryptedSource}) {
    box->SetEnabled(temporaries);
  }
  const desktop::options::DialectCaptions captions = desktop::options::CaptionsOfDialect(index);
  c_.chkUDT.SetCaption(captions.userTypes);
  c_.chkExtendedProperties.SetCaption(captions.extendedProperties);
  c_.chkIncludeEMSource.SetCaption(captions.commentsInSource);
  c_.chkRaiseError.SetCaption(captions.raisedErrors);
}

void SettingsEditor::ChmOutputClicked() {
  const bool chm = c_.chkCHMOutput.Ticked();
  c_.chkLaunch.SetEnabled(chm);
  c_.chkModern.SetEnabled(chm);
}

// A frameset with compiled help needs the modern layout: it is ticked and
// locked while both are on.
void SettingsEditor::HtmlOutputClicked() {
  if (c_.chkHTMLOutput.Ticked()) {
    if (c_.chkCHMOutput.Ticked()) c_.chkModern.SetEnabled(false);
    c_.chkModern.SetValue(CheckBox::kChecked);
  } else if (c_.chkCHMOutput.Ticked() && c_.chkCHMOutput.Enabled()) {
    c_.chkModern.SetEnabled(true);
  }
}

void SettingsEditor::EnableSourceControls(bool sourceFolder) {
  c_.chkSourceDir.SetValue(sourceFolder);
  c_.chkExternal.SetValue(!sourceFolder);
  UpdateRelativeOption();
  c_.lblSourceDir.SetEnabled(sourceFolder);
  c_.lblSourceDir.SetVisible(sourceFolder);
  for (desktop::form::Control* control : std::initializer_list<desktop::form::Control*>{
           &c_.edtDirectory, &c_.btnBrowse, &c_.chkRecurse, &c_.chkAllFiles, &c_.chkSelectFiles, &c_.ctlFrame,
           &c_.chkSQL, &c_.chkSSQ, &c_.chkTSQ, &c_.chkTXT, &c_.chkQuery, &c_.chkSP, &c_.chkDB, &c_.lblCustom,
           &c_.edtExtension, &c_.ctlFrameFileSelection}) {
    control->SetEnabled(sourceFolder);
  }
  c_.lblFileList.SetEnabled(!sourceFolder);
  c_.lblFileList.SetVisible(!sourceFolder);
  c_.edtExternalFileList.SetEnabled(!sourceFolder);
  c_.btnBrowseExternal.SetEnabled(!sourceFolder);
}

void SettingsEditor::UpdateRelativeOption() {
  const Text& source = c_.chkSourceDir.Value() ? c_.edtDirectory.Text() : c_.edtExternalFileList.Text();
  desktop::options::UpdateRelativeOption(source, c_.edtOutputDirectory.Text(), c_.chkOutputRelative);
}

// An empty field switches the custom extension off; a lone "." would
// select names that end in a dot.
void SettingsEditor::ExtensionLostFocus() {
  const Text trimmed = platform::TrimBlanks(c_.edtExtension.Text());
  c_.edtExtension.SetText(trimmed);
  extension_ = trimmed.empty() || trimmed.front() == U'.' ? trimmed : U"." + trimmed;
}

}  // namespace settings_editor
