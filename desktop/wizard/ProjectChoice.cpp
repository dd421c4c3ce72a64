// Step 1's "Create project": a new project named by the user starts from the
// default settings.
#include "desktop/wizard/Wizard.h"

namespace desktop::wizard {

void Wizard::WireProjectChoice() {
  c_.edtNewProjectName.OnChange([this] {
    const bool named = !platform::TrimBlanks(c_.edtNewProjectName.Text()).empty();
    c_.btnNew.SetEnabled(named);
    c_.btnNew.SetDefault(named);
  });
  c_.btnNew.OnClick([this] { CreateProject(); });
}

void Wizard::CreateProject() {
  if (!LeaveStep(1)) return;
  LoadDefaults();
  ResetFileSelection();
  s_.mstrProjectName = c_.edtNewProjectName.Text();
  s_.mstrOutputFile = s_.mstrProjectName + U".chm";
  c_.edtFileName.SetText(s_.mstrOutputFile);
  c_.edtProjectName.SetText(s_.mstrProjectName);
  c_.edtExternalFileList.SetText({});
  if (s_.mintStep < 7) ++s_.mintStep;
  RefreshStep();
}

}  // namespace desktop::wizard
