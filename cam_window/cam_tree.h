#pragma once
// The toolpath tree pane of a CAM window: the toolpaths in machining order
// with the entities each machines, rebuilt from the drawing's list after
// every change. A double click enables or disables a toolpath, a drag
// reorders toolpaths or the items of one, the right button opens the
// toolpath menu; every change goes through the command side as one undo step.

#include <QTreeWidget>
#include <cstdint>
#include <functional>

class CCamDrawing;
class CViewCamCommands;

class CViewCam_Tree : public QTreeWidget {
  Q_OBJECT
 public:
  // The item kinds the item data tells apart.
  enum class ItemKind { Empty = 0, Toolpath = 1, Child = 2 };
  static constexpr int kDataRole = Qt::UserRole, kKindRole = Qt::UserRole + 1;
  static constexpr int kContextMenuId = 471;

  explicit CViewCam_Tree(QWidget* parent = nullptr);
  void Attach(CCamDrawing* drawing, CViewCamCommands* commands);

  // select >= 0 selects that toolpath; negative selects again what was selected.
  void FillTree(int select);
  // The selected toolpath's index (its child's too with allowChild); -1 for none.
  int GetSelectedToolpath(bool allowChild) const;
  int32_t GetSelectedItemId() const;

  bool CanDrop(QTreeWidgetItem* source, QTreeWidgetItem* target) const;
  bool DropItem(QTreeWidgetItem* source, QTreeWidgetItem* target);
  // The double click: the selected toolpath's item only.
  bool ToggleSelected();

  // The menu's commands and their states (the frame's CAM commands).
  std::function<void(int id)> runCommand;
  std::function<void(int id, int& enabled, int& checked)> commandState;
  // A typed character goes to the command line.
  std::function<void(char typed)> onCharacter;
  std::function<void()> selectionChanged;
  // The toolpath menu at a position of the pane; returns it shown (tests close it).
  class QMenu* ShowContextMenu(const QPoint& at);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  ItemKind KindOf(const QTreeWidgetItem* item) const;
  CCamDrawing* drawing_ = nullptr;
  CViewCamCommands* commands_ = nullptr;
};
