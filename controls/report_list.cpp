/*
 * Shows flat rows in a tree widget and lets one cell at a time be edited in a line edit laid over
 * it. Text, image index and user value live in the items, while aligns_ holds the columns'
 * alignments and so their count. Keys from the list and from the line edit meet in HandleEditKey,
 * mouse presses in HandleClick, and both lead to StartEdit and EndEdit. Calls that insert, delete
 * or sort first end a running edit, because editRow_ and editColumn_ are plain indexes that could
 * then name another cell.
 */
#include "controls/report_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <set>

#include "controls/color_ctrl.h"
#include "controls/image_list.h"
#include "platform/qt/qt_user_interaction.h"

using controls::ColumnAlign;
using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kUserValueRole = Qt::UserRole + 2;

Qt::Alignment ToQtAlign(ColumnAlign a) {
  switch (a) {
    case ColumnAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

controls::EditKey EditKeyOf(int key) {
  switch (key) {
    case Qt::Key_Tab: return controls::EditKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return controls::EditKey::Enter;
    case Qt::Key_Escape: return controls::EditKey::Escape;
    case Qt::Key_Up: return controls::EditKey::Up;
    case Qt::Key_Down: return controls::EditKey::Down;
    case Qt::Key_Space: return controls::EditKey::Space;
    default: return controls::EditKey::Other;
  }
}

}  // namespace

ReportList::ReportList(QWidget* parent, int id) : QTreeWidget(parent) {
  controls::SetControlId(this, id);
  setColumnCount(0);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, &ReportList::OnHeaderClicked);
}

ReportList::~ReportList() = default;

bool ReportList::SetColumnHeader(std::string_view spec) {
  DeleteAllItems();
  while (GetColumnCount() > 0) DeleteColumn(0);
  bool any = false;
  // InsertColumn stands left of || so that it still runs once any is true.
  for (const controls::ColumnSpec& c : controls::ParseColumnSpec(spec))
    any = InsertColumn(GetColumnCount(), c.title, c.align, c.width) >= 0 || any;
  return any;
}

// setColumnCount adds columns at the end, so the cells from index on are copied one place right
// and index is then cleared. With n = 3 and index = 1, column 3 takes from 2 and 2 from 1. An
// index beyond the last column appends, a negative one gives -1.
int ReportList::InsertColumn(int index, const std::string& title, ColumnAlign align, int width) {
  EndEdit(true);
  const int n = GetColumnCount();
  if (index < 0) return -1;
  index = std::min(index, n);
  std::vector<int> widths;
  for (int c = 0; c < n; ++c) widths.push_back(header()->sectionSize(c));
  setColumnCount(n + 1);
  QTreeWidgetItem* head = headerItem();
  auto shiftRight = [&](QTreeWidgetItem* item) {
    for (int c = n; c > index; --c) {
      item->setText(c, item->text(c - 1));
      item->setData(c, kImageRole, item->data(c - 1, kImageRole));
      item->setIcon(c, item->icon(c - 1));
      item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c - 1)));
    }
    item->setText(index, QString());
    item->setData(index, kImageRole, QVariant());
    item->setIcon(index, QIcon());
  };
  shiftRight(head);
  for (int r = 0; r < topLevelItemCount(); ++r) shiftRight(topLevelItem(r));
  // Must come before ApplyAlignment, which reads aligns_. From here on GetColumnCount() gives n +
  // 1.
  aligns_.insert(aligns_.begin() + index, align);
  widths.insert(widths.begin() + index, std::max(width, 0));
  head->setText(index, ToQ(title));
  head->setTextAlignment(index, ToQtAlign(align));
  for (int r = 0; r < topLevelItemCount(); ++r) ApplyAlignment(topLevelItem(r), index);
  for (int c = 0; c <= n; ++c) header()->resizeSection(c, widths[static_cast<size_t>(c)]);
  if (sortColumn_ >= index) ++sortColumn_;  // the sorted column moved right
  return index;
}

// Copies the cells right of index one place left, going left to right, then cuts off the last
// column. With n = 4 and index = 1, column 1 takes from 2 and 2 from 3, and column 3 goes.
bool ReportList::DeleteColumn(int index) {
  EndEdit(true);
  const int n = GetColumnCount();
  if (index < 0 || index >= n) return false;
  std::vector<int> widths;
  for (int c = 0; c < n; ++c) widths.push_back(header()->sectionSize(c));
  auto shiftLeft = [&](QTreeWidgetItem* item) {
    for (int c = index; c + 1 < n; ++c) {
      item->setText(c, item->text(c + 1));
      item->setData(c, kImageRole, item->data(c + 1, kImageRole));
      item->setIcon(c, item->icon(c + 1));
      item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c + 1)));
    }
  };
  shiftLeft(headerItem());
  for (int r = 0; r < topLevelItemCount(); ++r) shiftLeft(topLevelItem(r));
  setColumnCount(n - 1);
  aligns_.erase(aligns_.begin() + index);
  widths.erase(widths.begin() + index);
  for (int c = 0; c + 1 < n; ++c) header()->resizeSection(c, widths[static_cast<size_t>(c)]);
  // Deleting the sorted column leaves no sort to remember; one further right is now a place lower,
  // so 3 becomes 2 when column 1 goes.
  if (sortColumn_ == index) ForgetSortOrder();
  else if (sortColumn_ > index) --sortColumn_;
  return true;
}

int ReportList::GetColumnCount() const { return static_cast<int>(aligns_.size()); }

int ReportList::InsertItem(int index, const std::string& text, int image) {
  EndEdit(true);
  if (index < 0 || GetColumnCount() == 0) return -1;
  // The new row may be out of order. With sortColumn_ at -1 the next header click sorts ascending.
  ForgetSortOrder();
  index = std::min(index, GetItemCount());
  auto* item = new QTreeWidgetItem();
  item->setText(0, ToQ(text));
  item->setData(0, kUserValueRole, 0);
  if (image >= 0) item->setData(0, kImageRole, image);
  for (int c = 0; c < GetColumnCount(); ++c) ApplyAlignment(item, c);
  ApplyImage(item, 0);
  insertTopLevelItem(index, item);
  return index;
}

// A running edit is stored first, so text wins over what was typed in the same cell. The row is
// checked after that, because handlers of cellChanged may have changed the list.
bool ReportList::SetItemText(int row, int column, const std::string& text) {
  EndEdit(true);
  if (!ValidRow(row) || !ValidColumn(column)) return false;
  ForgetSortOrder();
  topLevelItem(row)->setText(column, ToQ(text));
  return true;
}

bool ReportList::SetItemInt(int row, int column, int value) { return SetItemText(row, column, std::to_string(value)); }

std::string ReportList::GetItemText(int row, int column) const {
  if (!ValidRow(row) || !ValidColumn(column)) return {};
  return FromQ(topLevelItem(row)->text(column));
}

// An index the image list does not have is stored all the same and shows no icon until a later
// SetImageList provides it. A negative index removes the stored value.
bool ReportList::SetItemImage(int row, int column, int image) {
  if (!ValidRow(row) || !ValidColumn(column)) return false;
  QTreeWidgetItem* item = topLevelItem(row);
  item->setData(column, kImageRole, image >= 0 ? QVariant(image) : QVariant());
  ApplyImage(item, column);
  return true;
}

int ReportList::GetItemImage(int row, int column) const {
  if (!ValidRow(row) || !ValidColumn(column)) return -1;
  const QVariant v = topLevelItem(row)->data(column, kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

bool ReportList::SetItemUserData(int row, int value) {
  if (!ValidRow(row)) return false;
  topLevelItem(row)->setData(0, kUserValueRole, value);
  return true;
}

int ReportList::GetItemUserData(int row) const {
  if (!ValidRow(row)) return 0;
  return topLevelItem(row)->data(0, kUserValueRole).toInt();
}

// A null list clears the icons but not the stored indexes, so a later list brings them back.
void ReportList::SetImageList(const controls::ImageList* list) {
  imageList_ = list;
  if (list) setIconSize(list->ImageSize());
  for (int r = 0; r < GetItemCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c) ApplyImage(topLevelItem(r), c);
}

void ReportList::SetGridLines(bool on) {
  gridLines_ = on;
  viewport()->update();
}

void ReportList::SetEditable(bool on) {
  // Must run while editable_ is still true: IsEditing() tests it, and EndEdit would otherwise
  // return with the editor left open.
  if (!on) EndEdit(true);
  editable_ = on;
}

int ReportList::GetItemCount() const { return topLevelItemCount(); }

int ReportList::DeleteAllItems() {
  EndEdit(false);
  const int n = GetItemCount();
  setUpdatesEnabled(false);
  clear();
  setUpdatesEnabled(true);
  return n;
}

bool ReportList::IsSortable() const { return !isHeaderHidden() && header()->sectionsClickable(); }

// Reorders the item objects instead of their texts, so images, user values and alignments travel
// with the rows. With fewer than two rows nothing moves, yet the sort column is set and sorted is
// emitted.
bool ReportList::SortItems(int column, bool ascending) {
  EndEdit(true);
  if (!ValidColumn(column) || !IsSortable()) return false;
  sortColumn_ = column;
  sortAscending_ = ascending;
  const int n = GetItemCount();
  if (n >= 2) {
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) cells.push_back(GetItemText(r, column));
    const std::vector<int> order = controls::SortedRowOrder(cells, ascending);
    // Taking the items out of the tree loses the selection and the current item, so both are noted
    // before.
    std::set<QTreeWidgetItem*> selected;
    for (QTreeWidgetItem* item : selectedItems()) selected.insert(item);
    QTreeWidgetItem* current = currentItem();
    // takeChildren hands over ownership of the items. As order holds each row index once,
    // addTopLevelItems gives every one back; an order of {2, 0, 1} puts the old row 2 first.
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> reordered;
    for (int i : order) reordered.push_back(items[i]);
    addTopLevelItems(reordered);
    if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : reordered) item->setSelected(selected.count(item) > 0);
  }
  emit sorted(column, ascending);
  return true;
}

bool ReportList::IsEditing() const { return editable_ && ValidRow(editRow_) && ValidColumn(editColumn_); }

bool ReportList::StartEdit(int row, int column) {
  if (!editable_ || !ValidRow(row) || !ValidColumn(column)) return false;
  if (IsEditing() && row == editRow_ && column == editColumn_) return true;
  EndEdit(true);
  editRow_ = row;
  editColumn_ = column;
  QTreeWidgetItem* item = topLevelItem(row);
  clearSelection();
  SelectRow(row, true);

  const ColumnAlign align = aligns_[static_cast<size_t>(column)];
  if (editor_ && align != editorAlign_) {
    delete editor_;
    editor_ = nullptr;
  }
  if (!editor_) {
    editor_ = new QLineEdit(viewport());
    editor_->setAlignment(ToQtAlign(align));
    editor_->setFrame(true);
    editor_->installEventFilter(this);
    editorAlign_ = align;
  }
  editor_->setFont(font());
  QRect r = visualRect(indexFromItem(item, column));
  // Leaves the cell's image visible: with a cell starting at 100 and icons 16 wide, the editor
  // starts at 116.
  if (imageList_ && GetItemImage(row, column) >= 0) r.setLeft(r.left() + iconSize().width());
  editor_->setGeometry(r);
  editor_->setText(item->text(column));
  editor_->show();
  editor_->selectAll();
  editor_->setFocus(Qt::OtherFocusReason);
  return true;
}

// Returns true just when the cell's text changed. Cancelling, or typing the text it already had,
// closes the editor without a signal and keeps the sort order.
bool ReportList::EndEdit(bool commit) {
  if (!IsEditing()) return false;
  const std::string typed = FromQ(editor_->text());
  const int row = editRow_, column = editColumn_;
  const bool changed = commit && typed != GetItemText(row, column);
  if (changed) StoreCellText(row, column, typed);
  CloseEditor();
  // Emitted last, when the edit is closed, so that a handler may refill the list or start another
  // edit.
  if (changed) emit cellChanged(row, column);
  return changed;
}

void ReportList::CloseEditor() {
  // Read before hide(), which takes the focus away. The list takes the focus back if the editor
  // had it, and leaves it alone if another widget has it.
  const bool hadFocus = editor_ && editor_->hasFocus();
  if (editor_) editor_->hide();
  editRow_ = -1;
  editColumn_ = -1;
  if (hadFocus) setFocus(Qt::OtherFocusReason);
}

// EndEdit uses this instead of SetItemText, which would call EndEdit again while the edit is still
// on and never finish.
void ReportList::StoreCellText(int row, int column, const std::string& text) {
  if (!ValidRow(row) || !ValidColumn(column)) return;
  topLevelItem(row)->setText(column, ToQ(text));
  ForgetSortOrder();
}

std::vector<int> ReportList::SelectedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < GetItemCount(); ++r)
    if (topLevelItem(r)->isSelected()) rows.push_back(r);
  return rows;
}

int ReportList::FocusedRow() const {
  QTreeWidgetItem* item = currentItem();
  return item ? indexOfTopLevelItem(item) : -1;
}

void ReportList::SelectRow(int row, bool focus) {
  if (!ValidRow(row)) return;
  QTreeWidgetItem* item = topLevelItem(row);
  if (focus) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  item->setSelected(true);
}

void ReportList::OnHeaderClicked(int column) {
  SortItems(column, controls::HeaderClickAscending(column, sortColumn_, sortAscending_));
}

// A left click edits a cell when its row was selected and current before the click, so the first
// click selects and the next one edits. A click that ends an edit does not start another.
void ReportList::HandleClick(QMouseEvent* e, bool editClick, bool doubleClick) {
  const QPoint p = e->position().toPoint();
  const int row = [&] {
    QTreeWidgetItem* hit = itemAt(p);
    return hit ? indexOfTopLevelItem(hit) : -1;
  }();
  const int column = columnAt(p.x());
  const bool wasEditing = IsEditing();
  EndEdit(true);
  // The owner may have refilled the list on the cell-changed signal.
  QTreeWidgetItem* item = ValidRow(row) ? topLevelItem(row) : nullptr;
  // Taken before the base handler runs, since that selects the row under the mouse and would make
  // the test true on the first click.
  const bool selectedAndFocused = editClick && item && item->isSelected() && currentItem() == item;
  if (doubleClick)
    QTreeWidget::mouseDoubleClickEvent(e);
  else
    QTreeWidget::mousePressEvent(e);
  if (editClick && editable_ && !wasEditing && selectedAndFocused) StartEdit(row, column);
}

void ReportList::mousePressEvent(QMouseEvent* e) { HandleClick(e, e->button() == Qt::LeftButton, false); }

void ReportList::mouseDoubleClickEvent(QMouseEvent* e) { HandleClick(e, e->button() == Qt::LeftButton, true); }

bool ReportList::HandleEditKey(QKeyEvent* e) {
  const controls::EditKey key = EditKeyOf(e->key());
  const controls::EditKeyOutcome o =
      controls::DecideEditKey(key, IsEditing(), editRow_, editColumn_, GetItemCount(), GetColumnCount());
  switch (o.action) {
    case controls::EditKeyAction::Default: return false;
    case controls::EditKeyAction::Swallow: return true;
    case controls::EditKeyAction::Commit: EndEdit(true); return true;
    case controls::EditKeyAction::Cancel: EndEdit(false); return true;
    case controls::EditKeyAction::CommitAndEdit:
      EndEdit(true);
      if (key == controls::EditKey::Up || key == controls::EditKey::Down) {
        // Scrolls first, because StartEdit places the editor where the row is at that moment. The
        // item is null if a cellChanged handler has shortened the list; StartEdit then refuses the
        // row.
        if (QTreeWidgetItem* item = topLevelItem(o.row)) scrollToItem(item, QAbstractItemView::EnsureVisible);
      }
      StartEdit(o.row, o.column);
      return true;
  }
  return false;
}

void ReportList::keyPressEvent(QKeyEvent* e) {
  if (HandleEditKey(e)) {
    e->accept();
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

bool ReportList::eventFilter(QObject* watched, QEvent* e) {
  if (watched == editor_ && e->type() == QEvent::KeyPress) {
    if (HandleEditKey(static_cast<QKeyEvent*>(e))) return true;
  }
  return QTreeWidget::eventFilter(watched, e);
}

void ReportList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeWidget::drawRow(painter, option, index);
  if (!gridLines_) return;
  painter->save();
  painter->setPen(palette().color(QPalette::Mid));
  const QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  for (int c = 0; c < GetColumnCount(); ++c) {
    // The last pixel inside the section: one at 100 that is 50 wide gets its line at 149.
    const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
    painter->drawLine(x, r.top(), x, r.bottom());
  }
  painter->restore();
}

void ReportList::ApplyImage(QTreeWidgetItem* item, int column) const {
  const QVariant v = item->data(column, kImageRole);
  const int image = v.isValid() ? v.toInt() : -1;
  if (imageList_ && image >= 0 && image < imageList_->Count())
    item->setIcon(column, QIcon(imageList_->Get(image)));
  else
    item->setIcon(column, QIcon());
}

void ReportList::ApplyAlignment(QTreeWidgetItem* item, int column) const {
  item->setTextAlignment(column, ToQtAlign(aligns_[static_cast<size_t>(column)]));
}
