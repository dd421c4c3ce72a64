#pragma once
// Shows a TreeView control in a QTreeWidget: rebuilt when nodes were added
// or removed, otherwise only captions and ticks refreshed; each image key
// shows the desktop's icon for its sample file (folders the folder icon).
// The user's ticks, clicks, collapses and mouse buttons go to the control.
#include <QHash>
#include <QIcon>
#include <QObject>
#include <vector>

#include "desktop/form/TreeView.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace desktop::qt {

class TreeBinding : public QObject {
 public:
  TreeBinding(form::TreeView& control, QTreeWidget* tree);
  // Brings the widget up to date with the control.
  void Sync();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rebuild();
  void Refresh();
  QIcon IconFor(const platform::Text& imageKey);
  int IndexOf(QTreeWidgetItem* item) const;

  form::TreeView& control_;
  QTreeWidget* tree_;
  std::vector<QTreeWidgetItem*> items_;
  uint64_t builtVersion_ = ~uint64_t{0};
  QHash<QString, QIcon> icons_;
};

}  // namespace desktop::qt
