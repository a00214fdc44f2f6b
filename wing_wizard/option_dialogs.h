#pragma once
// The project pages' small dialogs: the name a project is saved under, how
// new splits are made, and how an edited panel value reaches the others.

#include <QDialog>
#include <QPoint>
#include <string>
#include <vector>

#include "wing_wizard/option_dialogs_logic.h"
#include "wing_wizard/project_name_logic.h"

class CEditDoubleUMPos;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CDialNewProjectName : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 208;
  static constexpr int kListId = 1000;
  static constexpr int kNameId = 1002;

  // folder: the archive folder of the project.
  explicit CDialNewProjectName(std::string folder, QWidget* parent = nullptr);

  std::string Name;

  // Fills the list and shows the name; exec() calls it.
  void Prepare();
  int exec() override;
  QTreeWidget* List() const { return list_; }
  QLineEdit* NameEdit() const { return edit_; }

 public slots:
  void accept() override;

 private:
  void OnDoubleClick(QTreeWidgetItem* item);

  std::string folder_;
  std::vector<wing_wizard::ArchiveProject> rows_;
  QLineEdit* edit_;
  QTreeWidget* list_;
};

class CDialNewSplits : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 176;
  static constexpr int kModeIds[3] = {1343, 1344, 1345};
  static constexpr int kNumberId = 1332;
  static constexpr int kSpacingId = 1334;
  static constexpr int kPlacementId = 1335;
  static constexpr int kToleranceId = 1336;
  static constexpr int kOnlySelectedId = 1338;

  // Reads section "CreateRibs" of the program INI file.
  explicit CDialNewSplits(QWidget* parent = nullptr);

  wing_wizard::NewSplitsChoice Choice;
  // Where the dialog's top-left corner goes, in screen coordinates.
  QPoint Position;
  bool HasPosition = false;

  void Prepare();
  int exec() override;

 public slots:
  void accept() override;

 private:
  void EnableByMode();

  QButtonGroup* modes_;
  QLineEdit* number_;
  CEditDoubleUMPos* spacing_;
  QComboBox* placement_;
  CEditDoubleUMPos* tolerance_;
  QCheckBox* onlySelected_;
};

class CDialApplyPanelSettings : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 171;

  // Reads section "HowToApplyPanelSettings" of the program INI file.
  explicit CDialApplyPanelSettings(QWidget* parent = nullptr);

  wing_wizard::ApplyPanelSettingsChoice Choice;

  void Prepare();
  int exec() override;
  // The radio button group of the INI key order (length, LE, chord, TE).
  QButtonGroup* Group(int index) const { return groups_[index]; }

 public slots:
  void accept() override;

 private:
  QButtonGroup* groups_[4];
};
