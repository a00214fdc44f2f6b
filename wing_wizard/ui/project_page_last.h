#pragma once
// The last page of the project sheet: the project's G-code strategy, the
// weight computation, and Finish, which saves the project.

#include "wing_wizard/ui/project_page_base.h"

class CProgettoPageLast : public CProgettoPageBase {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 489;
  static constexpr int kGCodeStrategyId = 1836;
  static constexpr int kWeightId = 1083;

  CProgettoPageLast();

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;
  controls::WizardMove OnWizardBack() override;
  bool OnWizardFinish() override;

  // Edits a copy of the project's G-code strategy; OK keeps it.
  void OnGCodeStrategy();
  // The weight and size of the wing; a changed material marks the page changed.
  void OnWeight();
};
