#pragma once
// The "Lineweight manager": edits a drawing's lineweight table in place and
// restores it from a copy taken at opening when the user cancels.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "styles/lineweight_table.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace styles::ui {

class LineweightManagerDialog : public QDialog {
 public:
  // Asks for one number (prompt, unit text, decimals, initial value); nullopt when cancelled.
  using ValueInput = std::function<std::optional<double>(const std::string& prompt, const std::string& unit,
                                                          int decimals, double initial)>;

  explicit LineweightManagerDialog(LineweightTable& table, QWidget* parent = nullptr);

  void SetValueInput(ValueInput input) { input_ = std::move(input); }
  void accept() override;
  void reject() override;

  // Selects the row of a value in the list 1843 (false when it is not listed).
  bool SelectValue(int value);
  // Selects the colour rows of these indices in the list 1845.
  void SelectColors(const std::vector<int>& colors);

 private:
  void FillValueList();
  void FillColorList();
  void FillApplyCombo();
  void UpdateButtons();
  int SelectedPosition() const;
  std::optional<int> AskValue(double initial);
  void RefreshAll();

  LineweightTable& table_;
  std::vector<uint8_t> snapshot_;
  ValueInput input_;
  QListWidget* values_ = nullptr;
  QTreeWidget* colors_ = nullptr;
  QComboBox* applyCombo_ = nullptr;
  QPushButton* modify_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* setDefault_ = nullptr;
  QPushButton* apply_ = nullptr;
  QRadioButton* mm_ = nullptr;
  QRadioButton* inches_ = nullptr;
  QCheckBox* screen_ = nullptr;
  QCheckBox* printing_ = nullptr;
};

}  // namespace styles::ui
