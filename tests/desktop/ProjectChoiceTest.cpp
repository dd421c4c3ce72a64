/*
 * Checks the wizard's first step, where a new project is named and created. The name typed decides
 * whether the create button is offered, and clicking it moves the wizard to step two with a fresh
 * project. Stored defaults are written before Started, so they are in place when the wizard comes
 * up.
 */
#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using platform::Hive;

namespace {

class ProjectChoiceTest : public WizardFixture {};

}  // namespace

TEST_F(ProjectChoiceTest, CreateIsOfferedOnlyForANameThatIsNotBlank) {
  Started();
  auto& c = C();
  EXPECT_FALSE(c.btnNew.Enabled());
  c.edtNewProjectName.SetText(U"   ");
  EXPECT_FALSE(c.btnNew.Enabled());
  EXPECT_FALSE(c.btnNew.IsDefault());
  // A leading space does not make the name blank, so the button is offered and becomes the
  // default.
  c.edtNewProjectName.SetText(U" Sales");
  EXPECT_TRUE(c.btnNew.Enabled());
  EXPECT_TRUE(c.btnNew.IsDefault());
}

TEST_F(ProjectChoiceTest, CreatingSalesStartsFromTheDefaultsOnStepTwo) {
  StoreText(Hive::Machine, U"LoadDirectory", U"/srv/sql");
  // These two stored values must not carry over: the output file is built from the new name,
  // giving Sales.chm, and the external list starts empty. The stored source folder is kept.
  StoreText(Hive::Machine, U"Project", U"Default.chm");
  StoreText(Hive::Machine, U"ExternalFileList", U"/srv/list.txt");
  Started();
  auto& c = C();
  c.edtNewProjectName.SetText(U"Sales");
  c.btnNew.UserClick();
  EXPECT_EQ(S().mintStep, 2);
  EXPECT_EQ(S().mstrProjectName, U"Sales");
  EXPECT_EQ(S().mstrOutputFile, U"Sales.chm");
  EXPECT_EQ(c.edtFileName.Text(), U"Sales.chm");
  EXPECT_EQ(c.edtProjectName.Text(), U"Sales");
  EXPECT_EQ(c.edtExternalFileList.Text(), U"");
  EXPECT_EQ(c.edtDirectory.Text(), U"/srv/sql");
  EXPECT_FALSE(c.btnNew.Visible());
  EXPECT_TRUE(c.btnNext.IsDefault());
  EXPECT_TRUE(c.btnBack.Enabled());
  EXPECT_TRUE(c.edtOutputDirectory.Visible()) << "step 2 shows the output location of step 4";
  // The help context is the step number times 1000, so step 2 gives 2000.
  EXPECT_EQ(S().mlngHelpContext, 2000);
  EXPECT_EQ(platform::ToUtf8(c.lblHeader.Caption()),
            "Please name the project, select the SQL parser and which object types to include.");
}
