#pragma once
// Two trees: CCheckTreeCtrl, whose check boxes check or uncheck a whole
// branch (and show a parent partly checked while its children differ), whose
// registered items may carry objects the tree frees, and which tells its
// owner when the user changes a check; and CTreeCtrlEx, whose items can be
// shown in bold.

#include <QTreeWidget>
#include <vector>

// Data objects of check tree items derive from this.
class CheckTreeObject {
 public:
  virtual ~CheckTreeObject() = default;
};

class CCheckTreeCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  // Data values up to this are tags, above it objects.
  static constexpr quintptr kLargestTag = 20;

  explicit CCheckTreeCtrl(QWidget* parent = nullptr, int id = 0);
  ~CCheckTreeCtrl() override;

  // 0 or 1: registered items' objects are deleted by the tree; others: not.
  void SetOwnership(int ownership) { ownership_ = ownership; }
  int GetOwnership() const { return ownership_; }
  // New item under parent (top level when null), unchecked, with a tag or an object.
  QTreeWidgetItem* InsertItem(const QString& text, QTreeWidgetItem* parent, quintptr data = 0);
  QTreeWidgetItem* InsertObjectItem(const QString& text, QTreeWidgetItem* parent, CheckTreeObject* object);
  // Lists the item for GetItemDataAt and for freeing its object.
  void RegisterItem(QTreeWidgetItem* item) { registered_.push_back(item); }

  void DeleteAllItems();
  void SetCheckAll(bool checked);
  void ExpandAll(bool expand);
  int GetItemCount() const { return static_cast<int>(registered_.size()); }
  quintptr GetItemDataAt(int index) const;
  CheckTreeObject* GetObjectAt(int index) const;
  CheckTreeObject* GetItemObject(const QTreeWidgetItem* item) const;
  CheckTreeObject* GetSelectedData() const;
  static bool IsObjectItem(const QTreeWidgetItem* item);
  static quintptr ItemData(const QTreeWidgetItem* item);
  static void SetItemData(QTreeWidgetItem* item, quintptr data);

  bool IsChecked(const QTreeWidgetItem* item) const { return item->checkState(0) == Qt::Checked; }
  // Sets the item and its branch, then brings its ancestors in line.
  void SetCheck(QTreeWidgetItem* item, bool checked);

 signals:
  // The user changed a check.
  void checkChanged();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool OnCheckBox(QMouseEvent* e, QTreeWidgetItem** item) const;
  void ToggleByUser(QTreeWidgetItem* item);
  void PassDown(QTreeWidgetItem* item, Qt::CheckState state);
  void UpdateAncestors(QTreeWidgetItem* item);
  void FreeData(QTreeWidgetItem* item);

  int ownership_ = 0;
  std::vector<QTreeWidgetItem*> registered_;
};

class CTreeCtrlEx : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CTreeCtrlEx(QWidget* parent = nullptr, int id = 0);
  void SetItemBold(QTreeWidgetItem* item, bool bold);
  bool GetItemBold(const QTreeWidgetItem* item) const;
  void DeleteItem(QTreeWidgetItem* item) { delete item; }
  void DeleteAllItems() { clear(); }
};
