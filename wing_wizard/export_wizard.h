#pragma once
// The pages of the draw-export wizard (its entry is in
// wing_wizard/ui/export_wizard.h): page 1 chooses the items, page 2 the drawing size
// and options, page 3 builds the drawings and previews them; Finish opens
// each drawing in a new CAD window. The drawings are not saved.

#include "controls/wizard_sheet.h"
#include "wing_wizard/export_layout.h"

class CChildCadViewerWidget;
class CEditDoubleUM;
class CProgetto;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class CExportWizardSheet : public CWizardSheet {
  Q_OBJECT
 public:
  explicit CExportWizardSheet(CProgetto& project, QWidget* parent = nullptr);
  ~CExportWizardSheet() override;

  wing_wizard::ExportChoices& Choices() { return model.choices; }
  void ComputeLargestElement(double& width, double& height) const { model.ComputeLargestElement(width, height); }
  void BuildDrawings() { model.BuildDrawings(); }
  // Hands every drawing to a new CAD window of the application; the count opened.
  int OpenDrawings();

  int finished = 0;  // set by Finish
  // +1 after Next, -1 after Back: page 2 refills its formats only when reached forwards.
  int navigationDirection = 0;
  wing_wizard::CExportDrawings model;
};

class CExportWizardPage1 : public CWizardPage {
  Q_OBJECT
 public:
  explicit CExportWizardPage1(CExportWizardSheet& sheet);
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

 private:
  void ToControls();
  void FromControls();
  CExportWizardSheet& sheet_;
  std::vector<std::pair<QCheckBox*, int wing_wizard::ExportChoices::*>> checks_;
};

class CExportWizardPage2 : public CWizardPage {
  Q_OBJECT
 public:
  explicit CExportWizardPage2(CExportWizardSheet& sheet);
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

 private:
  void ToControls();
  void FromControls();
  void EnableControls();
  CExportWizardSheet& sheet_;
  QRadioButton* freeSize_ = nullptr;
  QRadioButton* sheets_ = nullptr;
  QComboBox* formats_ = nullptr;
  CEditDoubleUM* spacing_ = nullptr;
  QLabel* unit_ = nullptr;
  std::vector<std::pair<QCheckBox*, int wing_wizard::ExportChoices::*>> checks_;
  QCheckBox* referenceLines_ = nullptr;
};

class CExportWizardPage3 : public CWizardPage {
  Q_OBJECT
 public:
  explicit CExportWizardPage3(CExportWizardSheet& sheet);
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;
  bool OnWizardFinish() override;
  CChildCadViewerWidget* Viewer() const { return viewer_; }

 private:
  void ShowDrawing(int index);
  CExportWizardSheet& sheet_;
  QComboBox* list_ = nullptr;
  CChildCadViewerWidget* viewer_ = nullptr;
};

