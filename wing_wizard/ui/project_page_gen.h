#pragma once
// The first page of the project sheet: the project's name, description and
// storage format, and for a new project the numbers of its first planform.

#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/ui/project_page_base.h"

class CEditDoubleUMPos;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CProgettoPageGen : public CProgettoPageBase {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 104;
  static constexpr int kNameId = 1002;
  static constexpr int kDescriptionId = 1342;
  static constexpr int kHalfWingLengthId = 1492;
  static constexpr int kHalfWingDistanceId = 1496;
  static constexpr int kRootChordId = 1493;
  static constexpr int kPanelCountId = 1494;
  static constexpr int kWingTipId = 1278;
  static constexpr int kWingTipWidthId = 1495;
  static constexpr int kFileFormatId = 2096;
  static constexpr int kRarelyUsedSettingsId = 1900;

  CProgettoPageGen();

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;
  controls::WizardMove OnWizardNext() override;

  // The fields into the project (when the page has its controls).
  void ApplyToProject();
  void FocusName();
  void ShowName(const std::string& name);

 protected:
  void ApplyFieldsBeforeSave() override { ApplyToProject(); }

 private:
  wing_wizard::GeneralFields ReadControls() const;
  void WriteControls(const wing_wizard::GeneralFields& fields);
  void OnWingTipClicked();
  void OnNameOrDescriptionChanged();

  QString unit_;
  bool ready_ = false;
  QLineEdit* name_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  CEditDoubleUMPos* length_ = nullptr;
  CEditDoubleUMPos* distance_ = nullptr;
  CEditDoubleUMPos* rootChord_ = nullptr;
  QLineEdit* panelCount_ = nullptr;
  QCheckBox* wingTip_ = nullptr;
  CEditDoubleUMPos* wingTipWidth_ = nullptr;
  QComboBox* fileFormat_ = nullptr;
};
