/*
 * Provides a tree whose check boxes stay consistent between parents and children, and a plain tree
 * with bold items. Each item of the check tree carries one integer that is either a small tag or a
 * pointer to a CheckTreeObject, told apart by size against kLargestTag. Mouse and keyboard input
 * both end in ToggleByUser, which sets the item through SetCheck and then emits checkChanged.
 * SetCheck first passes the state down to the descendants and then recomputes the ancestors.
 */
#include "controls/check_trees.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "controls/color_ctrl.h"

namespace {
constexpr int kDataRole = Qt::UserRole + 7;
}

CCheckTreeCtrl::CCheckTreeCtrl(QWidget* parent, int id) : QTreeWidget(parent) {
  controls::SetControlId(this, id);
  setHeaderHidden(true);
  setColumnCount(1);
}

// Runs before the QTreeWidget base destroys the items, so their data can still be read here.
CCheckTreeCtrl::~CCheckTreeCtrl() {
  for (QTreeWidgetItem* item : registered_) FreeData(item);
}

quintptr CCheckTreeCtrl::ItemData(const QTreeWidgetItem* item) {
  return item ? item->data(0, kDataRole).value<quintptr>() : 0;
}

void CCheckTreeCtrl::SetItemData(QTreeWidgetItem* item, quintptr data) {
  item->setData(0, kDataRole, QVariant::fromValue<quintptr>(data));
}

bool CCheckTreeCtrl::IsObjectItem(const QTreeWidgetItem* item) { return ItemData(item) > kLargestTag; }

QTreeWidgetItem* CCheckTreeCtrl::InsertItem(const QString& text, QTreeWidgetItem* parent, quintptr data) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  SetItemData(item, data);
  return item;
}

QTreeWidgetItem* CCheckTreeCtrl::InsertObjectItem(const QString& text, QTreeWidgetItem* parent,
                                                  CheckTreeObject* object) {
  return InsertItem(text, parent, reinterpret_cast<quintptr>(object));
}

// Deletes the object only under ownership modes 0 and 1, but clears the slot in every mode. A slot
// of 0 no longer counts as an object, so a second call on the item does not delete twice.
void CCheckTreeCtrl::FreeData(QTreeWidgetItem* item) {
  if (!IsObjectItem(item)) return;
  if (ownership_ == 0 || ownership_ == 1) delete reinterpret_cast<CheckTreeObject*>(ItemData(item));
  SetItemData(item, 0);
}

void CCheckTreeCtrl::DeleteAllItems() {
  // The data must be freed before clear(), which destroys the items that registered_ points to.
  for (QTreeWidgetItem* item : registered_) FreeData(item);
  registered_.clear();
  clear();
}

// Every item is reached from the top level, so no ancestor pass is needed. No checkChanged is
// emitted.
void CCheckTreeCtrl::SetCheckAll(bool checked) {
  for (int i = 0; i < topLevelItemCount(); ++i) PassDown(topLevelItem(i), checked ? Qt::Checked : Qt::Unchecked);
}

void CCheckTreeCtrl::ExpandAll(bool expand) {
  if (expand)
    expandAll();
  else
    collapseAll();
}

// at() throws std::out_of_range for a bad index, a negative one included, as it becomes a huge
// size_t.
quintptr CCheckTreeCtrl::GetItemDataAt(int index) const {
  return ItemData(registered_.at(static_cast<size_t>(index)));
}

CheckTreeObject* CCheckTreeCtrl::GetObjectAt(int index) const {
  const quintptr d = GetItemDataAt(index);
  return d > kLargestTag ? reinterpret_cast<CheckTreeObject*>(d) : nullptr;
}

CheckTreeObject* CCheckTreeCtrl::GetItemObject(const QTreeWidgetItem* item) const {
  return item && IsObjectItem(item) ? reinterpret_cast<CheckTreeObject*>(ItemData(item)) : nullptr;
}

CheckTreeObject* CCheckTreeCtrl::GetSelectedData() const { return GetItemObject(currentItem()); }

void CCheckTreeCtrl::PassDown(QTreeWidgetItem* item, Qt::CheckState state) {
  item->setCheckState(0, state);
  for (int i = 0; i < item->childCount(); ++i) PassDown(item->child(i), state);
}

// Works upwards, so each level reads children that are already settled. Two checked children out
// of three make the parent partly checked; a partly checked child counts in neither sum and so has
// the same effect.
void CCheckTreeCtrl::UpdateAncestors(QTreeWidgetItem* item) {
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
    int checked = 0, unchecked = 0;
    for (int i = 0; i < p->childCount(); ++i) {
      const Qt::CheckState s = p->child(i)->checkState(0);
      checked += s == Qt::Checked;
      unchecked += s == Qt::Unchecked;
    }
    const int n = p->childCount();
    p->setCheckState(0, checked == n ? Qt::Checked : unchecked == n ? Qt::Unchecked : Qt::PartiallyChecked);
  }
}

void CCheckTreeCtrl::SetCheck(QTreeWidgetItem* item, bool checked) {
  if (!item) return;
  // Down first, then up: the ancestors are computed from the state this call has just set.
  PassDown(item, checked ? Qt::Checked : Qt::Unchecked);
  UpdateAncestors(item);
}

void CCheckTreeCtrl::ToggleByUser(QTreeWidgetItem* item) {
  // A partly checked parent becomes fully checked.
  SetCheck(item, item->checkState(0) != Qt::Checked);
  // Sent once per user action, after the whole tree is consistent; SetCheck called from code sends
  // nothing.
  emit checkChanged();
  viewport()->repaint();
}

// Tells whether the event hit the check box itself rather than the row, and sets the out pointer
// only when it returns true.
bool CCheckTreeCtrl::OnCheckBox(QMouseEvent* e, QTreeWidgetItem** out) const {
  const QPoint p = e->position().toPoint();
  QTreeWidgetItem* item = itemAt(p);
  if (!item) return false;
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  opt.rect = visualItemRect(item);
  // The style gives the indicator's rectangle only when the option says that there is one.
  opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
  if (!box.contains(p)) return false;
  *out = item;
  return true;
}

void CCheckTreeCtrl::mousePressEvent(QMouseEvent* e) {
  QTreeWidgetItem* item = nullptr;
  // A press on the box stops here and is not passed to the base class, so toggling does not select
  // the row.
  if (e->button() == Qt::LeftButton && OnCheckBox(e, &item)) {
    ToggleByUser(item);
    e->accept();
    return;
  }
  if (e->button() == Qt::RightButton) {
    // Makes the item under the pointer current first, so that GetSelectedData refers to the item
    // that was right-clicked.
    if (QTreeWidgetItem* under = itemAt(e->position().toPoint())) setCurrentItem(under);
  }
  QTreeWidget::mousePressEvent(e);
}

// Qt delivers the second press of a quick pair as a double click, so without this handler fast
// clicking on a box would lose every other toggle.
void CCheckTreeCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  QTreeWidgetItem* item = nullptr;
  if (e->button() == Qt::LeftButton && OnCheckBox(e, &item)) {
    ToggleByUser(item);
    e->accept();
    return;
  }
  QTreeWidget::mouseDoubleClickEvent(e);
}

void CCheckTreeCtrl::keyPressEvent(QKeyEvent* e) {
  // Space toggles the current item here and is kept from the base class, which has its own
  // handling for that key.
  if (e->key() == Qt::Key_Space && currentItem()) {
    ToggleByUser(currentItem());
    e->accept();
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent, int id) : QTreeWidget(parent) {
  controls::SetControlId(this, id);
  setHeaderHidden(true);
  setColumnCount(1);
}

void CTreeCtrlEx::SetItemBold(QTreeWidgetItem* item, bool bold) {
  if (!item) return;
  // Starts from the item's own font, so its other font settings survive the change of weight.
  QFont f = item->font(0);
  f.setBold(bold);
  item->setFont(0, f);
}

bool CTreeCtrlEx::GetItemBold(const QTreeWidgetItem* item) const { return item && item->font(0).bold(); }
