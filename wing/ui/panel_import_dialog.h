#pragma once
// The dialog that imports a wing panel file of the airfoil-management
// program (IDD 220). Its work is done by CDialImportPan.

#include <QDialog>

#include "project/panel_import.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

class CDialImportPanWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 220;
  static constexpr int kEditionCombo = 1841, kList = 1000, kImportSelected = 1842, kImportFromFile = 1843;

  CDialImportPanWindow(const std::string& archiveFolder, QWidget* parent = nullptr);
  const std::string& GetLastImportedName() const { return import_.GetLastImportedName(); }
  CDialImportPan& Import() { return import_; }

  void FillPanelList();
  void UpdateImportButton();
  void OnImportSelected();
  void OnImportFromFile();
  void reject() override;

 private:
  CDialImportPan import_;
  QComboBox* edition_;
  QTreeWidget* list_;
  QPushButton* importSelected_;
};
