/*
 * Keeps a tree widget and a tree control in step, in both directions. The node index is the link:
 * Rebuild stores it in the item's user data and puts the item at that place in items_, and IndexOf
 * accepts an item only if both agree. Sync compares the control's structure version with
 * builtVersion_ to choose between Rebuild and Refresh, which block the tree's signals so that
 * their edits are not taken for the user's. Ticks, clicks, collapses and mouse buttons flow the
 * other way.
 */
#include "desktop/qt/TreeBinding.h"

#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "desktop/qt/QtText.h"

namespace desktop::qt {
namespace {

Qt::CheckState StateOf(bool checked) { return checked ? Qt::Checked : Qt::Unchecked; }

}  // namespace

TreeBinding::TreeBinding(form::TreeView& control, QTreeWidget* tree) : QObject(tree), control_(control), tree_(tree) {
  tree_->setHeaderHidden(true);
  // A scroll area gets its mouse events on the viewport, so a filter on the tree itself would miss
  // them.
  tree_->viewport()->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    const int index = IndexOf(item);
    // itemChanged also fires for changes other than ticks, so the control hears of it only when
    // the tick differs from its own.
    if (index >= 0 && (item->checkState(0) == Qt::Checked) != control_.Node(index).Checked) {
      control_.UserCheck(index, item->checkState(0) == Qt::Checked);
    }
  });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (const int index = IndexOf(item); index >= 0) control_.Collapse(index);
  });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
    if (const int index = IndexOf(item); index >= 0) control_.NodeClick(index);
  });
}

bool TreeBinding::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
    const auto button = static_cast<QMouseEvent*>(event)->button();
    const form::MouseButton which = button == Qt::LeftButton    ? form::MouseButton::Left
                                    : button == Qt::RightButton ? form::MouseButton::Right
                                                                : form::MouseButton::Middle;
    if (event->type() == QEvent::MouseButtonPress) {
      control_.MouseDown(which);
    } else {
      control_.MouseUp(which);
    }
  }
  // The base class returns false, so the tree still handles the event, after the control has heard
  // of it.
  return QObject::eventFilter(watched, event);
}

int TreeBinding::IndexOf(QTreeWidgetItem* item) const {
  if (item == nullptr) return -1;
  // Missing data reads as 0, which can be a valid index, so the pointer comparison with items_ has
  // to confirm the item.
  const int index = item->data(0, Qt::UserRole).toInt();
  return index >= 0 && index < control_.NodeCount() && static_cast<size_t>(index) < items_.size() &&
                 items_[static_cast<size_t>(index)] == item
             ? index
             : -1;
}

QIcon TreeBinding::IconFor(const platform::Text& imageKey) {
  const QString key = ToQString(imageKey);
  if (const auto hit = icons_.constFind(key); hit != icons_.constEnd()) return *hit;
  static const QFileIconProvider provider;
  QIcon icon;
  if (imageKey == U"Folder") {
    icon = provider.icon(QFileIconProvider::Folder);
  } else if (const auto sample = control_.Images().find(imageKey); sample != control_.Images().end()) {
    icon = provider.icon(QFileInfo(ToQString(sample->second)));
  }
  // An empty icon is cached too, so a key without a sample is looked up once.
  icons_.insert(key, icon);
  return icon;
}

void TreeBinding::Sync() {
  // builtVersion_ starts with all bits set, so the first Sync rebuilds unless the control reports
  // that very number.
  if (control_.StructureVersion() != builtVersion_) {
    Rebuild();
  } else {
    Refresh();
  }
}

// Items are made apart from the widget and handed over at once, so a large
// folder does not notify the view item by item.
void TreeBinding::Rebuild() {
  const QSignalBlocker block(tree_);
  tree_->clear();
  items_.assign(static_cast<size_t>(control_.NodeCount()), nullptr);
  QList<QTreeWidgetItem*> tops;
  for (int i = 0; i < control_.NodeCount(); ++i) {
    const form::TreeNode& node = control_.Node(i);
    // A parent must come before its children: node 3 with Parent 1 finds items_[1] already made,
    // while a parent further on would still be null and the node would land at the top level.
    QTreeWidgetItem* parent = node.Parent >= 0 ? items_[static_cast<size_t>(node.Parent)] : nullptr;
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    if (parent == nullptr) tops << item;
    item->setText(0, ToQString(node.Caption));
    item->setCheckState(0, StateOf(node.Checked));
    item->setData(0, Qt::UserRole, i);
    item->setIcon(0, IconFor(node.Image));
    items_[static_cast<size_t>(i)] = item;
  }
  tree_->addTopLevelItems(tops);
  // Expanding has no effect on an item outside a tree, so this follows addTopLevelItems.
  for (QTreeWidgetItem* top : tops) top->setExpanded(true);
  builtVersion_ = control_.StructureVersion();
}

// Icons and parent links are left alone here; they are set in Rebuild.
void TreeBinding::Refresh() {
  const QSignalBlocker block(tree_);
  for (int i = 0; i < control_.NodeCount() && static_cast<size_t>(i) < items_.size(); ++i) {
    const form::TreeNode& node = control_.Node(i);
    QTreeWidgetItem* item = items_[static_cast<size_t>(i)];
    const QString caption = ToQString(node.Caption);
    if (item->text(0) != caption) item->setText(0, caption);
    if (item->checkState(0) != StateOf(node.Checked)) item->setCheckState(0, StateOf(node.Checked));
  }
}

}  // namespace desktop::qt
