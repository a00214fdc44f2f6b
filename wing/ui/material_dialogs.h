#pragma once
// The materials library dialog (IDD 216) and the material properties
// dialog (IDD 217). Their decisions live in material_dialogs_logic.h.

#include <QDialog>
#include <functional>

#include "wing/material_dialogs_logic.h"

class CEditDoublePos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CDialMaterialProperties : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 217;
  static constexpr int kIdEdit = 1818, kNameEdit = 1106, kDescriptionEdit = 1107, kKindCombo = 1819,
                       kWeightEdit = 1108, kUnitLabel = 1643;

  CDialMaterialProperties(const CMaterial& record, const std::vector<std::string>& takenNames,
                          QWidget* parent = nullptr);
  // The edited record, valid after OK.
  const CMaterial& Record() const { return model_.Record(); }
  void accept() override;

 private:
  bool ReadBack();
  void OnKindChanged();

  CMaterialPropertiesModel model_;
  QLineEdit* id_;
  QLineEdit* name_;
  QLineEdit* description_;
  QComboBox* kind_;
  CEditDoublePos* weight_;
  QLabel* unit_;
};

class CDialMaterials : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 216;
  static constexpr int kList = 1188, kAdd = 1104, kModify = 1105, kRemove = 1066, kReset = 1067;

  explicit CDialMaterials(QWidget* parent = nullptr);
  // Runs the properties dialog on a record; true on OK with the record changed.
  // Replaceable so scripted sessions can answer it.
  std::function<bool(CMaterial& record, const std::vector<std::string>& takenNames)> editMaterial;

  CMaterialsManagementModel& Model() { return model_; }
  QTreeWidget* List() const { return list_; }
  int Selection() const;
  void Select(int position);
  void OnAdd();
  void OnModify();
  void OnRemove();
  void OnReset();
  void accept() override;

 private:
  void Refill();
  void UpdateButtons();

  CMaterialsManagementModel model_;
  QTreeWidget* list_;
  QPushButton* add_;
  QPushButton* modify_;
  QPushButton* remove_;
  QPushButton* reset_;
};

// Fills a material combo box: rows, item data and selection.
class QComboBox;
void FillMaterialComboBox(QComboBox* combo, const CMaterial& current, const CMaterialList& library, int kindMask,
                          const CMaterial* defaultMaterial);
// The three weight kinds from kWeightRatioOptions with item data 0, 1, 2; nothing for a null combo.
void FillWeightTypeCombo(QComboBox* combo);
