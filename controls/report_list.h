#pragma once
// Report-style list: columns declared by one header text, rows sorted by a
// header click (numbers, dates or text, chosen per column), and one cell at
// a time edited in place. Completed sorts and edited cells are signalled.

#include <QLineEdit>
#include <QTreeWidget>
#include <string>
#include <string_view>
#include <vector>

#include "controls/report_list_rules.h"

namespace controls {
class ImageList;
}

class ReportList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ReportList(QWidget* parent = nullptr, int id = 0);
  ~ReportList() override;

  // Replaces all rows and columns; true when a column was made.
  bool SetColumnHeader(std::string_view spec);
  // Returns the new column's index or -1.
  int InsertColumn(int index, const std::string& title, controls::ColumnAlign align, int width);
  bool DeleteColumn(int index);
  int GetColumnCount() const;

  // Returns the new row's index or -1. Rows start with user value 0.
  int InsertItem(int index, const std::string& text, int image = -1);
  bool SetItemText(int row, int column, const std::string& text);
  bool SetItemInt(int row, int column, int value);
  std::string GetItemText(int row, int column) const;
  bool SetItemImage(int row, int column, int image);
  int GetItemImage(int row, int column) const;
  bool SetItemUserData(int row, int value);
  int GetItemUserData(int row) const;
  // Not owned; it must outlive its use by the list.
  void SetImageList(const controls::ImageList* list);
  const controls::ImageList* GetImageList() const { return imageList_; }
  void SetGridLines(bool on);
  bool GetGridLines() const { return gridLines_; }
  void SetEditable(bool on);
  bool IsEditable() const { return editable_; }
  int GetItemCount() const;
  // Cancels any edit; returns the former row count.
  int DeleteAllItems();

  // False when the column is out of range or the list cannot sort.
  bool SortItems(int column, bool ascending);
  bool IsSortable() const;
  int GetSortColumn() const { return sortColumn_; }
  bool IsSortAscending() const { return sortAscending_; }

  virtual bool StartEdit(int row, int column);
  virtual bool EndEdit(bool commit);
  QLineEdit* GetEditControl() const { return editor_; }
  bool IsEditing() const;
  int GetEditRow() const { return editRow_; }
  int GetEditColumn() const { return editColumn_; }

  // Rows that are selected, in order; the row with the focus or -1.
  std::vector<int> SelectedRows() const;
  int FocusedRow() const;
  void SelectRow(int row, bool focus);

 signals:
  void sorted(int column, bool ascending);
  void cellChanged(int row, int column);

 protected:
  // Closes the editor without touching the cell.
  void CloseEditor();
  // Stores text without ending the edit; forgets the sort order.
  void StoreCellText(int row, int column, const std::string& text);
  void ForgetSortOrder() { sortColumn_ = -1; }

  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  bool ValidRow(int row) const { return row >= 0 && row < GetItemCount(); }
  bool ValidColumn(int column) const { return column >= 0 && column < GetColumnCount(); }
  void OnHeaderClicked(int column);
  void HandleClick(QMouseEvent* e, bool editClick, bool doubleClick);
  // True when the key was used.
  bool HandleEditKey(QKeyEvent* e);
  void ApplyImage(QTreeWidgetItem* item, int column) const;
  void ApplyAlignment(QTreeWidgetItem* item, int column) const;

  QLineEdit* editor_ = nullptr;
  bool editable_ = false;
  int editRow_ = -1;
  int editColumn_ = -1;
  controls::ColumnAlign editorAlign_ = controls::ColumnAlign::Left;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  bool gridLines_ = false;
  const controls::ImageList* imageList_ = nullptr;
  std::vector<controls::ColumnAlign> aligns_;
};
