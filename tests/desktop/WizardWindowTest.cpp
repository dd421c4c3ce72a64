// The wizard's window offscreen: widgets show their controls and the
// user's clicks and typing reach the wizard.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>

#include "desktop/qt/QtPorts.h"
#include "desktop/qt/QtRelay.h"
#include "desktop/qt/QtText.h"
#include "desktop/qt/WizardWindow.h"
#include "tests/desktop/QtWindowFixture.h"
#include "tests/desktop/RunFakes.h"
#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::qt::FromQString;
using desktop::qt::ToQString;
using platform::Hive;

namespace {

class WizardWindowTest : public QtWindowFixture<WizardFixture, desktop::qt::WizardWindow> {
 protected:
  void Click(const desktop::form::Control& control) {
    auto* button = Widget<QAbstractButton>(control);
    ASSERT_NE(button, nullptr) << control.Name();
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << control.Name();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QString Text(const desktop::form::CheckBox& box) { return Widget<QCheckBox>(box)->text(); }

  void Open() {
    UseQtWindow(windowPort);
    Attach(std::make_unique<desktop::qt::WizardWindow>(W()));
    ASSERT_TRUE(W().Load());
    W().SetHTMLHelpAvailable(false);
    ShowWindow();
    W().ShowStep();
  }
  // The wizard on step 7 with a project of these files, run by `run`.
  void ReadyToRun(desktop::wizard::DocumentationRun& run, std::initializer_list<const char32_t*> files) {
    W().SetRun(&run);
    S().mstrOutputFolder = platform::PathText(Folder("out"));
    S().mstrSourceFolder = platform::PathText(Folder("src"));
    S().mstrOutputFile = U"Doc.chm";
    for (const char32_t* name : files) S().mobjSelectedFiles->Add(name, name);
    C().chkSourceDir.SetValue(true);
    GoToStep(7);
  }
};

}  // namespace

TEST_F(WizardWindowTest, CreatesSalesAndGoesThroughStepsTwoToFiveWithFirebirdCaptions) {
  const auto source = Folder("src");
  const auto output = Folder("out");
  StoreText(Hive::Machine, U"LoadDirectory", platform::PathText(source));
  StoreText(Hive::Machine, U"SaveDirectory", platform::PathText(output));
  StoreDword(Hive::Machine, U"Procs", 1);
  StoreDword(Hive::Machine, U"XML", 1);
  Open();
  auto& c = C();

  auto* name = Widget<QLineEdit>(c.edtNewProjectName);
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(Widget<QPushButton>(c.btnNew)->isEnabled());
  QTest::keyClicks(name, "Sales");
  Click(c.btnNew);
  ASSERT_EQ(S().mintStep, 2);
  EXPECT_EQ(Widget<QLineEdit>(c.edtProjectName)->text(), "Sales");
  EXPECT_EQ(Widget<QLabel>(c.lblHeader)->text(),
            "Please name the project, select the SQL parser and which object types to include.");
  EXPECT_FALSE(Widget<QWidget>(c.picStep[0])->isVisible());
  EXPECT_TRUE(Widget<QWidget>(c.picStep[1])->isVisible());

  // Firebird from the list: chosen, then confirmed by the key released.
  auto* dialect = Widget<QComboBox>(c.edtDialect);
  dialect->setFocus();
  QTest::keyClick(dialect, Qt::Key_Down);
  EXPECT_EQ(c.edtDialect.ListIndex(), 1);
  EXPECT_EQ(S().mintDialect, 1);
  EXPECT_EQ(dialect->currentText(), "Firebird 1.5 and higher");
  EXPECT_EQ(Text(c.chkUDT), "Domains");

  Click(c.btnNext);
  ASSERT_EQ(S().mintStep, 3);
  EXPECT_EQ(Text(c.chkExtendedProperties), "Use COMMENT descriptions");
  EXPECT_EQ(Text(c.chkIncludeEMSource), "Include COMMENTs in source listing");
  EXPECT_EQ(Text(c.chkRaiseError), "Include EXCEPTIONS");
  EXPECT_FALSE(Widget<QCheckBox>(c.chkIncludeTemps)->isEnabled());

  Click(c.btnNext);
  ASSERT_EQ(S().mintStep, 4);
  EXPECT_EQ(Widget<QLineEdit>(c.edtFileName)->text(), "Sales.chm");
  EXPECT_FALSE(Widget<QCheckBox>(c.chkHideEncryptedSource)->isEnabled());

  Click(c.btnNext);
  ASSERT_EQ(S().mintStep, 5) << (messages.shown.empty() ? "" : platform::ToUtf8(messages.shown.back().text));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Widget<QLabel>(c.lblHeader)->text(), "Select source options for the project");
  EXPECT_EQ(Widget<QLineEdit>(c.edtDirectory)->text(), ToQString(platform::PathText(source)));
  EXPECT_TRUE(Widget<QWidget>(c.picStep[4])->isVisible());
  EXPECT_EQ(window_->windowTitle(), ToQString(desktop::wizard::WizardCaption(CARTALUNE_VERSION_MAJOR,
                                                                             CARTALUNE_VERSION_MINOR)));
}

TEST_F(WizardWindowTest, TypedTextReachesTheControlsAndEscapeCloses) {
  Open();
  auto& c = C();
  QTest::keyClicks(Widget<QLineEdit>(c.edtNewProjectName), "Orders");
  EXPECT_EQ(c.edtNewProjectName.Text(), U"Orders");
  EXPECT_TRUE(c.btnNew.Enabled());
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  EXPECT_TRUE(S().mblnUnloaded);
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(WizardWindowTest, WhileAFileBlocksTheWindowAnswersACloseAndTheRunStopsAfterThatFile) {
  Open();
  desktop::qt::QtRelay relay;
  EngineRecord record;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::atomic<bool> inFile{false};
  record.onProcessFile = [&](int) {
    inFile = true;
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
  };
  desktop::wizard::DocumentationRun run(W(), relay, [&] { return std::make_unique<FakeEngine>(record); });
  ReadyToRun(run, {U"a.sql", U"b.sql", U"c.sql"});

  run.RunDocumentation();
  ASSERT_TRUE(QTest::qWaitFor([&] { return inFile.load(); }, 5000));
  messages.answers = {desktop::form::MessageAnswer::Yes};
  window_->close();
  EXPECT_TRUE(window_->isVisible());
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.front().text, U"Do you wish to Abort processing?");
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  EXPECT_TRUE(QTest::qWaitFor([&] { return S().mblnUnloaded; }, 5000));
  EXPECT_EQ(record.processed, 1);
  EXPECT_FALSE(window_->isVisible());
  run.Join();
  W().SetRun(nullptr);
}

// The PDF writer says nothing until it ends. Yes to the close question
// ends it at once; the run's end reaches the window while the notice is
// read, inside the close the user asked for, and the window then closes
// without step 8 or a word of failure.
TEST_F(WizardWindowTest, YesDuringThePdfStepEndsTheWriterAndClosesTheWizard) {
  Open();
  desktop::qt::QtRelay relay;
  EngineRecord record;
  std::mutex mutex;
  std::condition_variable ended;
  bool stop = false;
  std::atomic<bool> writing{false};
  record.onInterrupt = [&] {
    std::lock_guard lock(mutex);
    stop = true;
    ended.notify_all();
  };
  // The writer runs until it is ended, or runs to its end.
  record.onStep = [&](desktop::wizard::RunStep step) {
    if (step != desktop::wizard::RunStep::CompilePDFOutput) return;
    writing = true;
    std::unique_lock lock(mutex);
    if (ended.wait_for(lock, std::chrono::seconds(10), [&] { return stop; })) {
      throw platform::EngineError(1, U"Fendrake", U"The PDF writer was ended: the run was interrupted.");
    }
  };
  desktop::wizard::DocumentationRun run(W(), relay, [&] { return std::make_unique<FakeEngine>(record); });
  C().chkPDFOutput.SetValue(1);
  ReadyToRun(run, {U"a.sql"});

  run.RunDocumentation();
  ASSERT_TRUE(QTest::qWaitFor([&] { return writing.load(); }, 10000));
  messages.answers = {desktop::form::MessageAnswer::Yes};
  messages.whileShown = [&](const desktop::form::MessageRequest& shown) {
    if (shown.buttons != desktop::form::MessageButtons::Ok) return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !run.Running(); }, 10000)) << "the writer is ended while this is read";
  };
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  messages.whileShown = nullptr;
  EXPECT_TRUE(record.interrupted);
  EXPECT_TRUE(QTest::qWaitFor([&] { return S().mblnUnloaded; }, 10000));
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(S().mintStep, 7) << "no step 8";
  EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), StepCall(desktop::wizard::RunStep::DisplayOutput)),
            0);
  std::vector<platform::Text> texts;
  for (const auto& m : messages.shown) texts.push_back(m.text);
  const std::vector<platform::Text> asked = {U"Do you wish to Abort processing?",
                                             U"Processing has been aborted.  The files written before the abort were kept."};
  EXPECT_EQ(texts, asked);
  run.Join();
  W().SetRun(nullptr);
}
