#pragma once
// The background image page: a calibrated picture of the right half-wing
// plan behind the previews of this and the following pages.

#include "wing_wizard/ui/project_page_base.h"

class QLabel;

class CProgettoPageImage : public CProgettoPageBase {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 562;
  static constexpr int kSetImageId = 1003;
  static constexpr int kDeleteImageId = 1004;
  static constexpr int kHintId = 1196;

  CProgettoPageImage();

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

  // A picture chosen, calibrated and stored as the project's "View.gif".
  void OnSetImage();
  void OnDeleteImage();

 private:
  void ShowImageState();

  int hasImage_ = 0;
  QPushButton* delete_ = nullptr;
  QLabel* hint_ = nullptr;
};
