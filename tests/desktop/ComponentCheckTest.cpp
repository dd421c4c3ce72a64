#include "desktop/wizard/ComponentCheck.h"
#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::wizard::ComponentCheck;
using desktop::wizard::ComponentProbes;
using platform::Text;

namespace {

class FakeProbes : public ComponentProbes {
 public:
  bool CheckCreatable(const Text& what) override { return what == U"Msxml2.DOMDocument.3.0" ? xml3 : creatable; }
  bool RegExpWorks() override { return regExp; }
  int ShellTest() override { return shell; }
  int OdbcStatus() override { return odbc; }
  Text HelpViewer() override { return viewer; }
  Text HelpCompilerFolder() override { return compiler; }

  bool creatable = true;
  bool xml3 = true;
  bool regExp = true;
  int shell = 0;
  int odbc = 0;
  Text viewer = U"xchm.desktop";
  Text compiler = U"/usr/bin";
};

class ComponentCheckTest : public WizardFixture {
 protected:
  ComponentCheckTest() {
    W();
    check.SetStartWizard([this](bool help) {
      ++starts;
      helpAvailable = help;
    });
  }
  FakeProbes probes;
  ComponentCheck check{probes, messages, shell, W().Log()};
  int starts = 0;
  bool helpAvailable = false;
};

}  // namespace

TEST_F(ComponentCheckTest, EverythingPresentStartsTheWizardAtOnce) {
  EXPECT_FALSE(check.Load());
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(helpAvailable);
  EXPECT_EQ(check.Status(), U"&IE=0&ProgCtrl=0&CommonDialog=0&RegExp=0&FSO=0&Shell=0&ADO=0&HH=0&HHC=0&XML=0");
  EXPECT_EQ(check.HelpCompilerFolder(), U"/usr/bin");
  EXPECT_EQ(check.XMLProgID(), U"Msxml2.DOMDocument.3.0");
}

TEST_F(ComponentCheckTest, MissingHelpCompilerShowsTheRowAndTurnsCompiledHelpOff) {
  probes.compiler.clear();
  ASSERT_TRUE(check.Load());
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(check.Status(), U"&IE=0&ProgCtrl=0&CommonDialog=0&RegExp=0&FSO=0&Shell=0&ADO=0&HH=0&HHC=1&XML=0");
  EXPECT_TRUE(check.Rows()[desktop::wizard::kHelpRow].missing);
  EXPECT_FALSE(check.Rows()[desktop::wizard::kOdbcRow].missing);
  EXPECT_EQ(check.Rows()[desktop::wizard::kHelpRow].package, U"fp-utils");
  check.Continue();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, U"Required Component Check");
  EXPECT_NE(LogText().find("User  selected \"continue\" when components are missing."), std::string::npos);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(helpAvailable);
}

TEST_F(ComponentCheckTest, AViewerAloneIsOptionalAndProbeFailuresHaveTheirDigits) {
  probes.viewer.clear();
  EXPECT_FALSE(check.Load());  // only logged and paired
  EXPECT_NE(check.Status().find(U"&HH=1&HHC=0"), Text::npos);

  probes.shell = 3;
  probes.odbc = 2;
  probes.xml3 = false;
  check.Refresh();
  EXPECT_EQ(check.Status(),
            U"&Refresh=1&IE=0&ProgCtrl=0&CommonDialog=0&RegExp=0&FSO=0&Shell=2&ADO=2&HH=1&HHC=0&XML=0");
  EXPECT_EQ(check.XMLProgID(), U"Msxml2.DOMDocument.4.0");
  EXPECT_TRUE(check.Rows()[desktop::wizard::kScriptRow].missing);
  EXPECT_TRUE(check.Rows()[desktop::wizard::kOdbcRow].missing);
}

TEST_F(ComponentCheckTest, RefreshThatFindsSomethingMissingRestoresTheWarning) {
  EXPECT_FALSE(check.Load());
  EXPECT_TRUE(check.AllPresent());
  probes.regExp = false;
  check.Refresh();
  EXPECT_FALSE(check.AllPresent());
  check.Continue();
  EXPECT_EQ(messages.shown.size(), 1u);
  probes.regExp = true;
  check.Refresh();
  check.Continue();
  EXPECT_EQ(messages.shown.size(), 1u);  // no warning once all is there
}

TEST_F(ComponentCheckTest, LocateOpensThePageWithTheStatusOrExplainsWithoutAnOpener) {
  probes.compiler.clear();
  check.Load();
  check.OpenComponentPage(U"hh");
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_NE(shell.opened[0].find(U"MissingComponent.asp?App=Cartalune&Ver="), Text::npos);
  EXPECT_NE(shell.opened[0].find(U"&ComponentType=hh&IE=0"), Text::npos);

  EXPECT_TRUE(messages.shown.empty());

  // An opener that finds no browser explains when it ends.
  shell.endsWithFailure = true;
  check.OpenComponentPage(U"hh");
  EXPECT_TRUE(messages.shown.empty());
  shell.EndOpeners();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text.find(U"You do not appear to have a desktop web browser"), 0u);
  messages.shown.clear();

  probes.creatable = false;
  check.Refresh();
  check.OpenComponentPage(U"xml");
  EXPECT_EQ(shell.opened.size(), 2u);
  ASSERT_EQ(messages.shown.size(), 1u);
}

TEST(SystemProbesTest, RegularExpressionsAndTheBuiltInXmlDocumentAreThere) {
  desktop::wizard::SystemProbes probes(U"/nonexistent");
  EXPECT_TRUE(probes.RegExpWorks());
  EXPECT_TRUE(probes.CheckCreatable(U"Msxml2.DOMDocument.3.0"));
  EXPECT_NE(probes.ShellTest(), 0);  // no TestOutput.sh there
  EXPECT_EQ(desktop::wizard::ComponentPageAddress(U"xml", U"&IE=0", 2, 5).substr(0, 8), U"https://");
  EXPECT_NE(desktop::wizard::ComponentPageAddress(U"xml", U"&IE=0", 2, 5).find(U"&Ver=2.05&ComponentType=xml&IE=0"),
            Text::npos);
}
