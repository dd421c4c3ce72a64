// The settings editor's window offscreen: widgets show their controls, the
// tabs switch pages, the user's clicks reach the editor, and Escape closes
// without writing anything.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "desktop/qt/QtPorts.h"
#include "desktop/qt/QtText.h"
#include "settings_editor/EditorWindow.h"
#include "tests/desktop/QtWindowFixture.h"
#include "tests/settings_editor/EditorFixture.h"

namespace settings_editor::testing {
namespace {

using desktop::testing::QtWindowFixture;

class EditorWindowTest : public QtWindowFixture<EditorFixture, EditorWindow> {
 protected:
  void Open() {
    // Comes before the first E(), because the editor keeps the window port it is built with.
    UseQtWindow(editorWindow);
    Attach(std::make_unique<EditorWindow>(E()));
    // Runs with the widgets already attached, so the values it loads have to travel from the
    // controls to them.
    ASSERT_TRUE(E().Start());
    ShowWindow();
  }
};

TEST_F(EditorWindowTest, EveryControlHasItsWidgetAndTheTabsSwitchPages) {
  // Stored before Open(), which loads the stores.
  StoreDword(Hive::Machine, U"Procs", 1);
  Open();
  for (desktop::form::Control* control : Ed().form.Controls()) {
    // The window control is the form itself and has no child widget to look up; its title is
    // checked below instead.
    if (control == &Ed().window) continue;
    EXPECT_NE(window_->WidgetOf(*control), nullptr) << control->Name();
  }
  EXPECT_EQ(window_->windowTitle(), "Cartalune Default Settings Manager");
  auto* tabs = Widget<QTabBar>(Ed().ctlTabs);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->tabText(4), "Parser Options");
  EXPECT_TRUE(Widget<QWidget>(Ed().picOptions[0])->isVisible());
  // Changes the tab on the widget, not the control, to show that the choice travels back: page 0
  // gives way to page 3 and the help context moves from 2001 to 2004.
  tabs->setCurrentIndex(3);
  EXPECT_EQ(Ed().ctlTabs.SelectedIndex(), 3);
  EXPECT_FALSE(Widget<QWidget>(Ed().picOptions[0])->isVisible());
  EXPECT_TRUE(Widget<QWidget>(Ed().picOptions[3])->isVisible());
  EXPECT_EQ(Widget<QLabel>(Ed().lblHeader)->text(), "Select the default SQL objects to include in the project.");
  EXPECT_EQ(E().HelpContext(), 2004);
  auto* procs = Widget<QCheckBox>(Ed().chkProcs);
  EXPECT_TRUE(procs->isChecked());
  QTest::mouseClick(procs, Qt::LeftButton);
  EXPECT_FALSE(Ed().chkProcs.Ticked());
}

TEST_F(EditorWindowTest, FirebirdFromTheListRenamesTheOptions) {
  Open();
  auto* dialect = Widget<QComboBox>(Ed().edtDialect);
  EXPECT_FALSE(dialect->isEditable());
  dialect->setFocus();
  // A key click is a press and a release. The press moves the list from 0 to 1; the release is
  // needed as well, since choosing an item alone does not change LastAcceptedDialect().
  QTest::keyClick(dialect, Qt::Key_Down);
  EXPECT_EQ(Ed().edtDialect.ListIndex(), 1);
  EXPECT_EQ(E().LastAcceptedDialect(), 1);
  EXPECT_EQ(Widget<QCheckBox>(Ed().chkRaiseError)->text(), "Include EXCEPTIONS");
  EXPECT_FALSE(Widget<QCheckBox>(Ed().chkIncludeTemps)->isEnabled());
}

TEST_F(EditorWindowTest, TypedExtensionIsTakenWhenTheFieldLosesTheFocus) {
  Open();
  Widget<QTabBar>(Ed().ctlTabs)->setCurrentIndex(2);
  auto* extension = Widget<QLineEdit>(Ed().edtExtension);
  QTest::keyClicks(extension, " prc ");
  EXPECT_EQ(E().CustomExtension(), U"") << "typing alone changes nothing";
  // Sent straight to the field, so no other widget has to take the focus. The handler trims " prc
  // ", keeps it as .prc and puts the text back without blanks or dot.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(extension, &focusOut);
  EXPECT_EQ(E().CustomExtension(), U".prc");
  EXPECT_EQ(extension->text(), "prc");
}

TEST_F(EditorWindowTest, SaveWritesAndConfirms) {
  Open();
  QTest::mouseClick(Widget<QPushButton>(Ed().btnFinish), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, U"Default project settings were updated.");
  // An unticked box is written as 0, not left out.
  EXPECT_EQ(StoredNumber(Hive::Machine, U"Procs"), 0);
}

TEST_F(EditorWindowTest, EscapeClosesWithoutWriting) {
  Open();
  // Leaves an unsaved change behind, so that closing has something it could wrongly write.
  Widget<QCheckBox>(Ed().chkCHMOutput)->click();
  EXPECT_TRUE(Ed().chkCHMOutput.Ticked());
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  EXPECT_FALSE(window_->isVisible());
  // Tests for the store files themselves: not even an empty store may be left behind.
  EXPECT_FALSE(std::filesystem::exists(platform::SettingsStore::HivePath(Hive::Machine)));
  EXPECT_FALSE(std::filesystem::exists(platform::SettingsStore::HivePath(Hive::User)));
}

TEST_F(EditorWindowTest, CloseButtonClosesWithoutWriting) {
  Open();
  QTest::mouseClick(Widget<QPushButton>(Ed().btnCancel), Qt::LeftButton);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(std::filesystem::exists(platform::SettingsStore::HivePath(Hive::Machine)));
}

}  // namespace
}  // namespace settings_editor::testing
