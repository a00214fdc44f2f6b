/*
 * Shows the toolpaths and their entities as a two-level tree and turns mouse, drag and key input
 * into commands. FillTree rebuilds the items from BuildTreeRows; each carries its kind and a
 * number, which is a list index for a toolpath and an entity id for a child. Edits go through the
 * attached CViewCamCommands, and the tree does not move its own items on a drop. The owner
 * supplies callbacks for selection changes, menu commands and typed characters, and each is tested
 * before it is called.
 */
#include "cam_window/cam_tree.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "cam/toolpath.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_menu_commands.h"
#include "cam_window/cam_toolpath_ops.h"
#include "drawing/cam_drawing.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

using platform::qt::ToQ;

namespace {

// Images 0 and 1: a child of a disabled or enabled toolpath; 2 to 9: the
// four toolpath kinds, disabled then enabled.
QIcon TreeImage(int image) {
  static const QColor kinds[] = {QColor(0, 128, 0), QColor(0, 0, 200), QColor(160, 0, 160), QColor(200, 100, 0)};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // Odd numbers are the enabled images in both groups, matching what ToolpathImage and
  // BuildTreeRows hand out.
  const bool enabled = image % 2 == 1;
  if (image < 2) {
    p.setBrush(enabled ? QColor(0, 0, 0) : QColor(190, 190, 190));
    p.setPen(Qt::NoPen);
    p.drawEllipse(5, 5, 6, 6);
    return QIcon(pixmap);
  }
  // Image 7 gives (7 - 2) / 2 = 2, the third colour and the diagonal line, and being odd it is
  // drawn enabled. Numbers above 9 would read past the colour table.
  const QColor colour = kinds[(image - 2) / 2];
  p.setPen(QPen(enabled ? colour : QColor(170, 170, 170), 2));
  p.setBrush(enabled ? colour.lighter(170) : QColor(235, 235, 235));
  switch ((image - 2) / 2) {
    case 0: p.drawRect(2, 2, 11, 11); break;
    case 1: p.drawRect(2, 2, 11, 11), p.drawLine(2, 7, 13, 7); break;
    case 2: p.drawLine(2, 13, 13, 2); break;
    default: p.drawEllipse(3, 3, 9, 9); break;
  }
  return QIcon(pixmap);
}

}  // namespace

CViewCam_Tree::CViewCam_Tree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("CViewCam_Tree"));
  header()->hide();
  setRootIsDecorated(true);
  // A double click switches a toolpath on or off here, so it must not expand the item as well.
  setExpandsOnDoubleClick(false);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
  connect(this, &QTreeWidget::currentItemChanged, this, [this] {
    if (selectionChanged) selectionChanged();
  });
}

// Either pointer may be null: without a drawing the tree shows its placeholder row, and without
// commands drops and toggling do nothing.
void CViewCam_Tree::Attach(CCamDrawing* drawing, CViewCamCommands* commands) {
  drawing_ = drawing;
  commands_ = commands;
  FillTree(-1);
}

CViewCam_Tree::ItemKind CViewCam_Tree::KindOf(const QTreeWidgetItem* item) const {
  return item ? static_cast<ItemKind>(item->data(0, kKindRole).toInt()) : ItemKind::Empty;
}

void CViewCam_Tree::FillTree(int select) {
  // Read before clear() destroys the items. With select below zero the same row is chosen again,
  // found by toolpath index and entity id; otherwise the toolpath with index select becomes
  // current.
  const int rememberedToolpath = GetSelectedToolpath(true);
  const int32_t rememberedId = GetSelectedItemId();
  // Blocks the tree's own signals, so clearing and refilling does not report each change of the
  // current item. The callback is called once by hand at the end instead.
  const QSignalBlocker quiet(this);
  clear();
  std::vector<cam_window::TreeToolpathRow> rows;
  if (drawing_) rows = cam_window::BuildTreeRows(*drawing_);
  if (rows.empty()) {
    auto* item = new QTreeWidgetItem(this, {ToQ(platform::LoadText(platform::text_id::kCamEmptyToolpathList))});
    item->setData(0, kDataRole, -1);
    item->setData(0, kKindRole, static_cast<int>(ItemKind::Empty));
    // The placeholder stands for no toolpath, so it can be neither dragged nor dropped on.
    item->setFlags(item->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    if (selectionChanged) selectionChanged();
    return;
  }
  QTreeWidgetItem* toSelect = nullptr;
  for (const cam_window::TreeToolpathRow& row : rows) {
    auto* item = new QTreeWidgetItem(this, {ToQ(row.name)});
    item->setIcon(0, TreeImage(row.image));
    item->setData(0, kDataRole, row.index);
    item->setData(0, kKindRole, static_cast<int>(ItemKind::Toolpath));
    for (const cam_window::TreeChildRow& child : row.children) {
      auto* c = new QTreeWidgetItem(item, {ToQ(child.text)});
      c->setIcon(0, TreeImage(row.childImage));
      c->setData(0, kDataRole, child.entityId);
      c->setData(0, kKindRole, static_cast<int>(ItemKind::Child));
      // The toolpath index is compared as well as the id, so the same entity listed under another
      // toolpath is not picked.
      if (row.index == rememberedToolpath && child.entityId == rememberedId && select < 0) toSelect = c;
    }
    item->setExpanded(true);
    if (select == row.index || (row.index == rememberedToolpath && rememberedId < 0 && select < 0)) toSelect = item;
  }
  if (toSelect) setCurrentItem(toSelect);
  if (selectionChanged) selectionChanged();
}

int CViewCam_Tree::GetSelectedToolpath(bool allowChild) const {
  const QTreeWidgetItem* item = currentItem();
  switch (KindOf(item)) {
    case ItemKind::Toolpath: return item->data(0, kDataRole).toInt();
    // A child stands for its parent toolpath only when the caller allows it; ToggleSelected does
    // not, so a selected child switches nothing.
    case ItemKind::Child: return allowChild ? item->parent()->data(0, kDataRole).toInt() : -1;
    default: return -1;
  }
}

int32_t CViewCam_Tree::GetSelectedItemId() const {
  const QTreeWidgetItem* item = currentItem();
  return KindOf(item) == ItemKind::Child ? item->data(0, kDataRole).toInt() : -1;
}

// A toolpath may land only on another toolpath. A child may land on a sibling or on its own
// parent, so an entity cannot be dragged into a different toolpath.
bool CViewCam_Tree::CanDrop(QTreeWidgetItem* source, QTreeWidgetItem* target) const {
  if (!source || !target || source == target) return false;
  const ItemKind s = KindOf(source), t = KindOf(target);
  if (s == ItemKind::Toolpath) return t == ItemKind::Toolpath;
  if (s == ItemKind::Child)
    return (t == ItemKind::Child && target->parent() == source->parent()) ||
           (t == ItemKind::Toolpath && target == source->parent());
  return false;
}

bool CViewCam_Tree::DropItem(QTreeWidgetItem* source, QTreeWidgetItem* target) {
  if (!commands_ || !CanDrop(source, target)) return false;
  // Both numbers are read before the command runs, as the command may lead to a rebuild that
  // deletes the items.
  const int sourceData = source->data(0, kDataRole).toInt(), targetData = target->data(0, kDataRole).toInt();
  if (KindOf(source) == ItemKind::Toolpath) return commands_->DropToolpath(sourceData, targetData);
  const int toolpath = source->parent()->data(0, kDataRole).toInt();
  return commands_->DropToolpathItem(toolpath, sourceData, KindOf(target) == ItemKind::Child ? targetData : -1);
}

bool CViewCam_Tree::ToggleSelected() {
  const int t = GetSelectedToolpath(false);
  return t >= 0 && commands_ && commands_->ToggleToolpath(t);
}

void CViewCam_Tree::mouseDoubleClickEvent(QMouseEvent* event) {
  // The toolpath is switched; the item is not expanded or collapsed.
  if (QTreeWidgetItem* item = itemAt(event->pos())) setCurrentItem(item);
  // The base class handler is not called. A click beside the rows leaves the current item as it
  // was, and that one is toggled.
  ToggleSelected();
  event->accept();
}

void CViewCam_Tree::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // The current item serves as the drag's source, here and in dropEvent.
  if (target && CanDrop(currentItem(), target))
    event->acceptProposedAction();
  else
    event->ignore();
}

void CViewCam_Tree::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* source = currentItem();
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // The tree is rebuilt from the list: Qt moves nothing itself.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (!CanDrop(source, target)) return;
  // Plain numbers are copied out because a rebuild before the timer fires would leave item
  // pointers dangling. Passing this as the timer's context cancels the call if the tree is
  // destroyed first.
  const int sourceKind = static_cast<int>(KindOf(source));
  const int sourceData = source->data(0, kDataRole).toInt(), targetData = target->data(0, kDataRole).toInt();
  const int toolpath = KindOf(source) == ItemKind::Child ? source->parent()->data(0, kDataRole).toInt() : -1;
  const bool onChild = KindOf(target) == ItemKind::Child;
  // After the drag has finished with its items.
  QTimer::singleShot(0, this, [this, sourceKind, sourceData, targetData, toolpath, onChild] {
    // Tested when the timer fires, since Attach may have replaced the commands in between.
    if (!commands_) return;
    if (sourceKind == static_cast<int>(ItemKind::Toolpath))
      commands_->DropToolpath(sourceData, targetData);
    else
      commands_->DropToolpathItem(toolpath, sourceData, onChild ? targetData : -1);
  });
}

QMenu* CViewCam_Tree::ShowContextMenu(const QPoint& at) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("id%1").arg(kContextMenuId));
  // The menu deletes itself when closed. popup() returns without waiting, so the returned pointer
  // is good only while the menu is open.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int id : cam_window::ToolpathContextMenuIds()) {
    if (id == 0) {
      menu->addSeparator();
      continue;
    }
    const cam_window::CamMenuCommand* command = cam_window::FindCamMenuCommand(id);
    if (!command) continue;
    QAction* action = menu->addAction(QString::fromStdString(platform::LoadText(command->caption)));
    action->setObjectName(QStringLiteral("id%1").arg(id));
    // Both stay at -1 when there is no callback or it does not decide. Only an explicit 0 greys
    // the action and only an explicit 1 checks it, so an undecided command stays enabled and
    // unchecked.
    int enabled = -1, checked = -1;
    if (commandState) commandState(id, enabled, checked);
    if (enabled == 0) action->setEnabled(false);
    if (const int prompt = cam_window::CamCommandPrompt(id, enabled))
      action->setStatusTip(QString::fromStdString(platform::LoadText(prompt)));
    if (command->checkable) {
      action->setCheckable(true);
      action->setChecked(checked == 1);
    }
    connect(action, &QAction::triggered, this, [this, id] {
      if (runCommand) runCommand(id);
    });
  }
  menu->popup(mapToGlobal(at));
  return menu;
}

void CViewCam_Tree::contextMenuEvent(QContextMenuEvent* event) {
  // The row under the pointer becomes current first, so the menu's states and commands apply to
  // it. Beside the rows the earlier selection stays.
  if (QTreeWidgetItem* item = itemAt(event->pos())) setCurrentItem(item);
  ShowContextMenu(event->pos());
  event->accept();
}

void CViewCam_Tree::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Printable ASCII, Enter and Backspace go to the callback and are kept from the tree, so its
  // search by typing does not react. Arrow keys carry no text and Escape is not printable, so they
  // reach the base class.
  if (onCharacter && text.size() == 1 && (text[0].isPrint() || text[0] == '\r' || text[0] == '\b') &&
      text[0].unicode() < 128) {
    onCharacter(static_cast<char>(text[0].unicode()));
    return;
  }
  QTreeWidget::keyPressEvent(event);
}
