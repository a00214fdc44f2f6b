#pragma once
// "Customize rarely used Project settings....": the precision, tolerance and
// preview values of a project's wing options, on a copy of the record.

#include <QDialog>
#include <vector>

#include "wing/wing_settings.h"

class CEditDouble;
class CEditDoubleUM;
class CProgetto;
class QCheckBox;
class QLineEdit;

class CDialRarelyUsedSettings : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 597;
  static constexpr int kUseForNewProjectsId = 1730;
  static constexpr int kResetId = 1899;

  explicit CDialRarelyUsedSettings(QWidget* parent = nullptr);

  // The record shown; the caller copies the project's in before exec().
  CWingSettings Settings;
  bool UseForNewProjects = false;

  // Shows the record in the controls; exec() calls it.
  void ShowSettings();
  int exec() override;

 public slots:
  void accept() override;

 private:
  void ReadControls();
  void OnReset();

  QLineEdit* surfacePoints_;
  QLineEdit* internalPoints_;
  std::vector<CEditDoubleUM*> lengths_;
  std::vector<CEditDouble*> areas_;
  CEditDouble* percent_;
  QCheckBox* useForNew_;
};

// Runs the dialog on the project's wing options; on OK they go back into the
// project (and the program INI when asked). True when OK was pressed.
bool EditRarelyUsedSettings(CProgetto& project, bool fromGeneralPage, QWidget* parent);
