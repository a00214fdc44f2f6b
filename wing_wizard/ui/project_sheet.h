#pragma once
// The wing project sheet: the wizard sheet running the fourteen project
// pages over a CProgetto, whose navigation model decides every move.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "controls/wizard_sheet.h"
#include "project/progetto.h"
#include "wing_wizard/ui/project_page_base.h"

class QWidget;

// Runs the sheet modally on the project, starting on its active page.
// Returns CWizardSheet::kIdWizFinish when Finish ended it, else 0.
int RunProjectSheet(CProgetto& project, QWidget* parent);

// Makes the page of one index; the sheet sets its PageIndex.
using ProjectPageFactory = CProgettoPageBase* (*)();
// The factory of a page index; null outside the sheet's pages.
ProjectPageFactory GetProjectPageFactory(int pageIndex);

class CProjectSheet : public CWizardSheet, public CProjectSheetHost {
  Q_OBJECT
 public:
  static constexpr int kBandPixels = 3;

  CProjectSheet(CProgetto& project, QWidget* parent = nullptr);
  ~CProjectSheet() override;

  CProgetto& Project() const { return project_; }
  CProgettoPageBase* GetProjectPage(int index) const;

  // The name dialog of the save menu; tests replace it.
  std::function<std::optional<std::string>(const std::string& current)> askProjectName;

  // CProjectSheetHost.
  void FocusNameField() override;
  void StoreGeneralFields() override;
  void ShowNameOnGeneralPage(const std::string& name) override;
  std::optional<std::string> AskProjectName(const std::string& current) override;
  void RedrawPageGroup() override;

 public slots:
  // Closing asks whether to save a modified project.
  void reject() override;

 private:
  CProgetto& project_;
};

