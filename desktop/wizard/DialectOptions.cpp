// The options whose meaning follows the SQL dialect: their captions and
// whether they apply.
#include "desktop/options/DialectCaptions.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::wizard {
namespace {

void ClearAndDisable(CheckBox& box) {
  box.SetEnabled(false);
  box.SetValue(CheckBox::kUnchecked);
}

}  // namespace

void Wizard::ApplyDialectOptions(int intDialect) {
  const bool firebird = intDialect == options::kDialectFirebird;
  const bool anywhere = intDialect == options::kDialectSqlAnywhere;
  const bool source = c_.chkIncludeSource.Ticked();
  if (firebird) {
    c_.chkIncludeTemps.SetEnabled(false);
    ClearAndDisable(c_.chkIncludeTempInToc);
    ClearAndDisable(c_.chkSuppressTemp);
  } else {
    c_.chkIncludeTemps.SetEnabled(true);
    c_.chkSuppressTemp.SetEnabled(c_.chkIncludeTemps.Ticked());
    c_.chkIncludeTempInToc.SetEnabled(c_.chkIncludeTemps.Ticked());
  }
  c_.chkExtendedProperties.SetEnabled(true);
  c_.chkIncludeEMSource.SetEnabled(c_.chkExtendedProperties.Ticked());
  c_.chkColorCode.SetEnabled(source);
  if (firebird) {
    c_.chkIncludeEMSource.SetEnabled(source);
    ClearAndDisable(c_.chkHideEncryptedSource);
  } else if (anywhere) {
    c_.chkIncludeEMSource.SetEnabled(source);
    c_.chkHideEncryptedSource.SetEnabled(source);
  } else {
    c_.chkHideEncryptedSource.SetEnabled(source);
  }
  c_.chkRaiseError.SetEnabled(true);
  const options::DialectCaptions captions = options::CaptionsOfDialect(intDialect);
  c_.chkUDT.SetCaption(captions.userTypes);
  c_.chkExtendedProperties.SetCaption(captions.extendedProperties);
  c_.chkIncludeEMSource.SetCaption(captions.commentsInSource);
  c_.chkRaiseError.SetCaption(captions.raisedErrors);
}

void Wizard::ApplyCurrentDialect() { ApplyDialectOptions(c_.edtDialect.ListIndex()); }

void Wizard::WireDialectEvents() {
  ComboBox& dialect = c_.edtDialect;
  // Typing cannot leave a text that is no entry: the box returns to the
  // dialect last confirmed.
  dialect.OnChange([this, &dialect] {
    if (dialect.ListIndex() >= 0 && dialect.ListIndex() != s_.mintDialect) {
      ApplyDialectOptions(dialect.ListIndex());
    } else {
      dialect.SetListIndex(s_.mintDialect);
    }
  });
  dialect.OnClick([this] { ApplyCurrentDialect(); });
  dialect.OnKeyUp([this, &dialect](int) {
    if (dialect.ListIndex() < 0) return;
    ApplyDialectOptions(dialect.ListIndex());
    s_.mintDialect = dialect.ListIndex();
  });
}

}  // namespace desktop::wizard
