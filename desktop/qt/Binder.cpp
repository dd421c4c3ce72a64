/*
 * Creates a Qt widget for each form control and keeps the two in step. Control changes reach the
 * widget through the function Track() registers; user actions travel back through Qt signals into
 * the control's own methods. The control holds the truth: after a click the widget is set to what
 * the control decided. Handlers listen to signals Qt sends for user actions where there is one,
 * and block signals where there is not, so that a sync does not come back as input.
 */
#include "desktop/qt/Binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

#include "desktop/qt/QtText.h"
#include "desktop/qt/TreeBinding.h"

namespace desktop::qt {
namespace {

// Hands key presses and releases in a combo box (and its text field) to
// its control, as the key events of the box.
class ComboKeys : public QObject {
 public:
  // Owned by its parent, the combo box, and so goes away with it.
  ComboKeys(form::ComboBox& control, QObject* parent) : QObject(parent), control_(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      control_.KeyUp(KeyCode(event));
    } else if (event->type() == QEvent::KeyPress) {
      control_.KeyDown(KeyCode(event));
    }
    // The base filter lets the event through, so the widget still handles the key itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  static int KeyCode(QEvent* event) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both Enter keys become 13 and Escape becomes 27; other keys keep their Qt code.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
    if (key == Qt::Key_Escape) return 27;
    return key;
  }

  form::ComboBox& control_;
};

Qt::CheckState StateOf(int value) {
  if (value == form::CheckBox::kChecked) return Qt::Checked;
  // A value that is neither checked nor grayed shows as unchecked.
  return value == form::CheckBox::kGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

bool Shown(const form::Control& control) {
  const auto* page = dynamic_cast<const form::Page*>(&control);
  // A page is shown by whether it is in view, other controls by their own visible flag.
  return page != nullptr ? page->InView() : control.Visible();
}

}  // namespace

Binder::Binder(form::Form& form) {
  // The callback may outlive the binder. The weak pointer expires with alive_, so it is tested
  // before this is used.
  form.Focus().OnFocusChanged([this, alive = std::weak_ptr<bool>(alive_)](form::Control& control) {
    if (alive.expired()) return;
    if (QWidget* widget = WidgetOf(control)) widget->setFocus(Qt::OtherFocusReason);
  });
}

QWidget* Binder::WidgetOf(const form::Control& control) const {
  const auto hit = widgets_.find(&control);
  // Gives null for a control that was not bound and also for one whose widget Qt has already
  // deleted, as the map holds guarded pointers.
  return hit == widgets_.end() ? nullptr : hit->second.data();
}

void Binder::Track(form::Control& control, QWidget* widget, std::function<void()> sync) {
  widgets_[&control] = widget;
  QPointer<QWidget> guard(widget);
  // The guard comes first because the widget can be deleted before the control. The sync functions
  // hold plain widget pointers and rely on this test.
  auto full = [guard, &control, sync = std::move(sync)] {
    if (guard.isNull()) return;
    guard->setEnabled(control.Enabled());
    guard->setVisible(Shown(control));
    guard->setToolTip(ToQString(control.ToolTip()));
    if (sync) sync();
  };
  // Run once now so the widget starts with the control's state, then again at each change.
  // Whatever sync uses must therefore be ready before Track() is called.
  full();
  control.OnChanged(full);
}

QCheckBox* Binder::Check(form::CheckBox& control, QWidget* parent) {
  auto* box = new QCheckBox(parent);
  Track(control, box, [box, &control] {
    box->setText(CaptionText(control.Caption()));
    box->setCheckState(StateOf(control.Value()));
  });
  // Qt has already toggled the box when clicked arrives. UserClick() lets the control decide, and
  // setting the state again undoes Qt's toggle if the control chose otherwise. Setting it from
  // code does not send clicked, so there is no loop.
  QObject::connect(box, &QCheckBox::clicked, box, [box, &control] {
    control.UserClick();
    box->setCheckState(StateOf(control.Value()));
  });
  return box;
}

QRadioButton* Binder::Option(form::OptionButton& control, QWidget* parent) {
  auto* button = new QRadioButton(parent);
  button->setAutoExclusive(false);  // the form's option group decides
  Track(control, button, [button, &control] {
    button->setText(CaptionText(control.Caption()));
    button->setChecked(control.Value());
  });
  QObject::connect(button, &QRadioButton::clicked, button, [button, &control] {
    control.UserClick();
    // Without auto-exclusion Qt would uncheck a chosen button on a second click; this puts the
    // control's value back.
    button->setChecked(control.Value());
  });
  return button;
}

QLineEdit* Binder::Edit(form::TextBox& control, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  Track(control, edit, [edit, &control] {
    const QString text = ToQString(control.Text());
    // Typing comes back here through SetText(). Setting an equal text again would move the cursor
    // to the end.
    if (edit->text() != text) edit->setText(text);
  });
  QObject::connect(edit, &QLineEdit::textEdited, edit,
                   [&control](const QString& text) { control.SetText(FromQString(text)); });
  return edit;
}

QComboBox* Binder::Combo(form::ComboBox& control, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(control.BoxStyle() == form::ComboBox::Style::Editable);
  // Keeps Qt from adding typed text to the list on Enter, which would make it differ from the
  // control's items.
  combo->setInsertPolicy(QComboBox::NoInsert);
  Track(control, combo, [combo, &control] {
    const QSignalBlocker block(combo);
    QStringList items;
    for (const auto& item : control.Items()) items << ToQString(item);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    // The list is refilled only when it differs, since clearing it drops the current selection.
    if (shown != items) {
      combo->clear();
      combo->addItems(items);
    }
    combo->setCurrentIndex(control.ListIndex());
    const QString text = ToQString(control.Text());
    // After the index, because selecting an entry overwrites the text field; a typed text that is
    // not in the list has to be restored last.
    if (combo->isEditable() && combo->currentText() != text) combo->setEditText(text);
  });
  // Unlike currentIndexChanged, activated is sent for the user's choice alone.
  QObject::connect(combo, &QComboBox::activated, combo, [&control](int index) { control.SetListIndex(index); });
  auto* keys = new ComboKeys(control, combo);
  combo->installEventFilter(keys);
  if (QLineEdit* edit = combo->lineEdit()) {
    // In an editable box the text field has the focus and receives the keys, so it needs the
    // filter too.
    edit->installEventFilter(keys);
    QObject::connect(edit, &QLineEdit::textEdited, combo,
                     [&control](const QString& text) { control.SetText(FromQString(text)); });
  }
  return combo;
}

QPushButton* Binder::Push(form::Button& control, QWidget* parent) {
  auto* button = new QPushButton(parent);
  Track(control, button, [button, &control] {
    button->setText(CaptionText(control.Caption()));
    button->setDefault(control.IsDefault());
  });
  QObject::connect(button, &QPushButton::clicked, button, [&control] { control.UserClick(); });
  return button;
}

QLabel* Binder::Caption(form::CaptionedControl& control, QWidget* parent) {
  auto* label = new QLabel(parent);
  Track(control, label, [label, &control] { label->setText(CaptionText(control.Caption())); });
  return label;
}

QGroupBox* Binder::Group(form::Frame& control, QWidget* parent) {
  auto* group = new QGroupBox(parent);
  Track(control, group, [group, &control] { group->setTitle(ToQString(platform::TrimBlanks(control.Caption()))); });
  return group;
}

QWidget* Binder::Panel(form::Control& control, QWidget* parent) {
  auto* panel = new QWidget(parent);
  // A bare container has nothing beyond the common state, hence no sync function.
  Track(control, panel, nullptr);
  return panel;
}

QProgressBar* Binder::Progress(form::ProgressBar& control, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  Track(control, bar, [bar, &control] {
    // A range of nothing is how a bar shows that it is busy.
    bar->setRange(0, control.Busy() ? 0 : control.Maximum());
    // Comes after the range, as Qt ignores a value outside the current one.
    bar->setValue(control.Value());
  });
  return bar;
}

QTreeWidget* Binder::Tree(form::TreeView& control, QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  // Made before Track(), which calls Sync() at once.
  auto* binding = new TreeBinding(control, tree);
  Track(control, tree, [binding] { binding->Sync(); });
  return tree;
}

QTabBar* Binder::Tabs(form::TabStrip& control, QWidget* parent) {
  auto* bar = new QTabBar(parent);
  Track(control, bar, [bar, &control] {
    // currentChanged is sent for changes made in code as well: adding the first tab would
    // otherwise select tab 0 in the control. Surplus tabs go from the end, and the rest are
    // renamed in place.
    const QSignalBlocker block(bar);
    while (bar->count() > control.Count()) bar->removeTab(bar->count() - 1);
    for (int i = 0; i < control.Count(); ++i) {
      const QString caption = ToQString(control.Captions()[static_cast<size_t>(i)]);
      if (i < bar->count()) {
        bar->setTabText(i, caption);
      } else {
        bar->addTab(caption);
      }
    }
    bar->setCurrentIndex(control.SelectedIndex());
  });
  QObject::connect(bar, &QTabBar::currentChanged, bar, [&control](int index) { control.Select(index); });
  return bar;
}

}  // namespace desktop::qt
