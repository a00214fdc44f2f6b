#pragma once
// The advanced filter dialog: a name condition, ranges around the shape
// figures and a library. It edits a copy; OK writes the values back and
// into the settings file, Cancel leaves both as they were.

#include <QDialog>
#include <vector>

#include "airfoils/airfoil_selection.h"

class CEditDouble;
class CSettingsFile;
class QComboBox;
class QLineEdit;

class CDialAdvancedFilter : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 143;

  // The library entries are read from the database open at this moment.
  CDialAdvancedFilter(AdvancedFilterValues& values, CSettingsFile* settings, QWidget* parent = nullptr);

  void ToControls();
  void FromControls();
  void EraseFilter() { working_.Erase(); }
  void OnEraseFilter();
  void accept() override;

  const AdvancedFilterValues& Working() const { return working_; }

 private:
  AdvancedFilterValues& values_;
  AdvancedFilterValues working_;
  CSettingsFile* settings_;
  std::vector<LibraryComboEntry> entries_;
  QComboBox* library_;
  QComboBox* nameMode_;
  QLineEdit* text_;
  CEditDouble* fields_[8];
};
