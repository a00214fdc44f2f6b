#pragma once
// A two-pane splitter that can hold a nested splitter in a pane, hide and
// show its second pane, and keeps its pane sizes and hidden pane in the
// profile between runs (section "SplitterWnd", "Panes_<index>").

#include <QSplitter>
#include <string>

class CPaneSplitter : public QSplitter {
 public:
  static constexpr const char* kSection = "SplitterWnd";
  static constexpr const char* kDefaultState = "-1 150 -1 150";
  static constexpr int kCreationSize = 100;
  static constexpr int kMinimumSize = 10;

  explicit CPaneSplitter(int index, QWidget* parent = nullptr);
  ~CPaneSplitter() override;

  // The first pane's widget and, when given, the second's; side by side is
  // one row of two columns, else two rows.
  bool Create(QWidget* first, QWidget* second, bool sideBySide);
  // A splitter of index + 1 in pane 1 (column 1 side by side, row 1 stacked),
  // in place of what that pane held.
  CPaneSplitter* AddNestedSplitter(int pane, QWidget* first, QWidget* second, bool sideBySide);
  CPaneSplitter* Nested(int pane) const { return pane == 0 || pane == 1 ? nested_[pane] : nullptr; }

  bool HasSavedState() const;
  void LoadState();
  void SaveState();
  // Hides pane index when none is hidden, shows it again when it is the
  // hidden one; does nothing otherwise.
  void ToggleSecondPane(int index);

  int Index() const { return index_; }
  bool IsSideBySide() const { return sideBySide_; }
  int HiddenColumn() const { return hiddenColumn_; }
  int HiddenRow() const { return hiddenRow_; }
  // The pane sizes as they will be stored.
  int SavedSize(int pane) const { return size_[pane == 0 ? 0 : 1]; }

  // The stored text: hidden column, size 0, hidden row, size 1.
  static std::string FormatState(int hiddenColumn, int size0, int hiddenRow, int size1);
  // False for text that does not hold four integers.
  static bool ParseState(const std::string& text, int& hiddenColumn, int& size0, int& hiddenRow, int& size1);

 private:
  std::string Key() const;
  void UpdateSizes();
  int& Hidden() { return sideBySide_ ? hiddenColumn_ : hiddenRow_; }

  int index_;
  bool sideBySide_ = true;
  CPaneSplitter* nested_[2] = {nullptr, nullptr};
  int hiddenColumn_ = -1, hiddenRow_ = -1;
  int size_[2] = {kCreationSize, kCreationSize};
  bool saved_ = false;
};
