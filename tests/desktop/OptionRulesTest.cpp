/*
 * Drives the wizard's option controls and checks how one setting enables, clears or hides others.
 * The tests change controls through C() and read the outcome there or in the wizard state behind
 * S(). Started comes before either is used. A disabled box can keep its tick, so value and enabled
 * state are checked separately.
 */
#include "tests/desktop/WizardFixture.h"

#include "desktop/options/RelativeOption.h"

using namespace desktop::testing;
using desktop::form::CheckBox;

namespace {

class OptionRulesTest : public WizardFixture {};

}  // namespace

TEST_F(OptionRulesTest, WithoutAHelpCompilerTheHelpFileOptionsAreOff) {
  Started(false);
  auto& c = C();
  // Ticking the box would normally switch on the launch and layout options, as the next test
  // shows, so their staying off here is due to the absent compiler.
  c.chkCHMOutput.SetValue(CheckBox::kChecked);
  EXPECT_FALSE(c.chkCHMOutput.Enabled());
  EXPECT_FALSE(c.chkLaunchCHM.Enabled());
  EXPECT_FALSE(c.chkModern.Enabled());
  EXPECT_TRUE(c.chkHTMLOutput.Enabled());
  EXPECT_EQ(c.chkCHMOutput.Value(), 1) << "the value stays, only the box is off";
}

TEST_F(OptionRulesTest, TheFramesetLocksTheModernLayoutAndLosingTheLayoutClearsTheFrameset) {
  Started(true);
  auto& c = C();
  c.chkModern.SetValue(CheckBox::kChecked);
  c.chkCHMOutput.SetValue(CheckBox::kChecked);
  EXPECT_TRUE(c.chkLaunchCHM.Enabled());
  EXPECT_TRUE(c.chkModern.Enabled());

  // The first click ticks the frameset, which holds chkModern ticked but disabled; the second
  // click unticks it and releases the lock.
  c.chkHTMLOutput.UserClick();
  EXPECT_EQ(c.chkModern.Value(), 1);
  EXPECT_FALSE(c.chkModern.Enabled());
  c.chkHTMLOutput.UserClick();
  EXPECT_TRUE(c.chkModern.Enabled());

  c.chkHTMLOutput.SetValue(CheckBox::kChecked);
  // A ticked frameset keeps chkModern disabled, so the lock is lifted by hand to reach the
  // opposite rule: unticking the layout clears the frameset and disables it.
  c.chkModern.SetEnabled(true);
  c.chkModern.UserClick();
  EXPECT_EQ(c.chkHTMLOutput.Value(), 0);
  EXPECT_FALSE(c.chkHTMLOutput.Enabled());

  c.chkCHMOutput.UserClick();  // off: the layout options go, the frameset comes back
  EXPECT_FALSE(c.chkModern.Enabled());
  EXPECT_FALSE(c.chkLaunchCHM.Enabled());
  EXPECT_TRUE(c.chkHTMLOutput.Enabled());
}

TEST_F(OptionRulesTest, PdfAndDynamicSqlEnableTheirOwnOptions) {
  Started();
  auto& c = C();
  c.chkPDFOutput.SetValue(CheckBox::kChecked);
  EXPECT_TRUE(c.chkLaunchPDF.Enabled() && c.lblPageSize.Enabled() && c.cblPaegSize.Enabled());
  c.chkPDFOutput.UserClick();
  // The negated "or" passes only if all three controls are off; a negated "and" would pass with
  // just one of them off.
  EXPECT_FALSE(c.chkLaunchPDF.Enabled() || c.lblPageSize.Enabled() || c.cblPaegSize.Enabled());
  c.chkProcessDynSQL.SetValue(CheckBox::kUnchecked);
  // RaiseClick applies the click rule without toggling the box: it stays unticked here, and the
  // UserClick below is what ticks it.
  c.chkProcessDynSQL.RaiseClick();
  EXPECT_FALSE(c.chkIncludeDynamicSQLExec.Enabled() || c.chkIncludeDynSQLCreate.Enabled());
  c.chkProcessDynSQL.UserClick();
  EXPECT_TRUE(c.chkIncludeDynamicSQLExec.Enabled() && c.chkIncludeDynSQLCreate.Enabled());
}

TEST_F(OptionRulesTest, ReportTypesFollowReportParsingAndTheSourceKind) {
  Started();
  auto& c = C();
  c.chkParseRDL.SetValue(CheckBox::kUnchecked);
  c.chkParseRDL.RaiseClick();
  EXPECT_FALSE(c.chkRDL.Enabled() || c.chkXML.Enabled()) << "no report parsing, no report types";
  c.chkParseRDL.UserClick();
  EXPECT_EQ(c.chkRDL.Value(), 1);
  EXPECT_TRUE(c.chkRDL.Enabled() && c.chkXML.Enabled());

  // Report parsing is switched off and on again around the change of source, so that its ticking
  // rule runs while the external list is in force. chkRDL still gets its tick, but stays disabled.
  c.chkParseRDL.UserClick();
  c.chkExternal.UserClick();
  c.chkParseRDL.UserClick();
  EXPECT_EQ(c.chkRDL.Value(), 1);
  EXPECT_FALSE(c.chkRDL.Enabled() || c.chkXML.Enabled()) << "with an external list the types do not apply";
  EXPECT_TRUE(c.edtExternalFileList.Visible() && c.edtExternalFileList.Enabled());
  EXPECT_FALSE(c.edtDirectory.Visible() || c.edtDirectory.Enabled() || c.chkRecurse.Enabled());
  EXPECT_FALSE(c.chkSourceDir.Value());

  // The two source boxes exclude each other: choosing the folder unticks the external list and
  // swaps the visible controls back.
  c.chkSourceDir.UserClick();
  EXPECT_FALSE(c.chkExternal.Value());
  EXPECT_TRUE(c.edtDirectory.Visible() && c.chkRecurse.Enabled() && c.chkSQL.Enabled());
  EXPECT_FALSE(c.btnBrowseExternal.Visible());
}

TEST_F(OptionRulesTest, TheRelativeOptionNeedsBothLocationsOnOneVolume) {
  struct Case {
    const char* source;
    const char* output;
    bool sameVolume;
  };
  // Two rooted Linux paths count as one volume, and drive letters match regardless of case, so C:
  // and c: agree. Two network paths do not qualify even on the same server, nor do an empty path
  // or names without a root.
  const Case cases[] = {
      {"/data/sql", "/srv/help", true},         {"C:\\sql", "c:\\help", true},
      {"C:\\sql", "D:\\help", false},           {"\\\\server\\sql", "\\\\server\\help", false},
      {"/data/sql", "C:\\help", false},         {"", "/srv/help", false},
      {"sql", "help", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::options::OnSameVolume(platform::T(c.source), platform::T(c.output)), c.sameVolume)
        << c.source << " " << c.output;
  }
  Started();
  auto& c = C();
  c.edtDirectory.SetText(U"/data/sql");
  c.edtOutputDirectory.SetText(U"/srv/help");
  c.chkOutputRelative.SetValue(CheckBox::kChecked);
  EXPECT_TRUE(c.chkOutputRelative.Enabled());
  // A drive path no longer matches /data/sql, so the box is both disabled and unticked.
  c.edtOutputDirectory.SetText(U"D:\\help");
  EXPECT_FALSE(c.chkOutputRelative.Enabled());
  EXPECT_EQ(c.chkOutputRelative.Value(), 0);
  c.edtOutputDirectory.SetText(U"/srv/help");
  EXPECT_TRUE(c.chkOutputRelative.Enabled());
  EXPECT_EQ(c.chkOutputRelative.Value(), 0) << "enabling does not tick it again";
  c.chkExternal.UserClick();  // the external list's path counts now, and it is empty
  EXPECT_FALSE(c.chkOutputRelative.Enabled());
}

TEST_F(OptionRulesTest, TheCustomExtensionIsTrimmedAndGetsItsDot) {
  Started();
  struct Case {
    const char* typed;
    const char* shown;
    const char* extension;
  };
  // Trimming changes what the box shows, while the dot is added only to the stored extension: "
  // prc" shows prc and stores .prc. A dot already typed is not doubled, and blanks give an empty
  // extension rather than a lone dot.
  for (const Case& k : {Case{" prc", "prc", ".prc"}, Case{".abc", ".abc", ".abc"}, Case{"sql ", "sql", ".sql"},
                        Case{"  ", "", ""}}) {
    C().edtExtension.SetText(platform::T(k.typed));
    EXPECT_EQ(platform::ToUtf8(C().edtExtension.Text()), k.shown) << k.typed;
    EXPECT_EQ(platform::ToUtf8(S().mstrExtension), k.extension) << k.typed;
  }
}

TEST_F(OptionRulesTest, ChangesThatMakeTheTickedFilesMeaninglessEmptyTheSelection) {
  Started();
  auto& c = C();
  // Puts one file in both the tree and the selection. It runs again before each change, since
  // otherwise the later checks would pass on lists that were already empty.
  const auto fill = [&] {
    c.ctlFileView.AddNode({U"a.sql", {}, U"a.sql", true});
    S().mobjSelectedFiles->Add(U"a.sql", U"a.sql");
  };
  for (CheckBox* box : {&c.chkSQL, &c.chkRecurse, &c.chkTXT}) {
    fill();
    box->UserClick();
    EXPECT_EQ(c.ctlFileView.NodeCount(), 0) << box->Name();
    EXPECT_EQ(S().mobjSelectedFiles->Count(), 0) << box->Name();
  }

  // The state's folder and the box are made equal before filling, so that setting the box cannot
  // empty what fill adds.
  S().mstrSourceFolder = U"/data/sql";
  c.edtDirectory.SetText(U"/data/sql");
  fill();
  // Cleared so that the true expected below can come only from the change of folder.
  S().mblnSourceChanged = false;
  c.edtDirectory.SetText(U"/data/other");
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 0);
  EXPECT_TRUE(S().mblnSourceChanged);
  fill();
  c.edtDirectory.SetText(U"/data/sql");
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 1) << "back to the folder last taken: no reset";
}
