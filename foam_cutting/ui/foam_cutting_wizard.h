#pragma once
// The foam cutting wizard: a six-page sheet over a wing project in which all
// foam cutting state lives. Page 1 picks the blocks, 2 sets speeds, kerf and
// strategies, 3 the cutting order and foam size, 4 and 5 place the two jobs
// on the machine, 6 writes the machine files and starts the controllers.

#include <QString>
#include <memory>
#include <string>

#include "controls/wizard_sheet.h"
#include "wing/preview_options.h"

class CCadDrawing;
class CChildCadViewerWidget;
class CEditDouble;
class CEditDoubleUM;
class CProgetto;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

// The entries of the projects archive: the wizard on a wing project (its
// elements applied first), and on a saved foam cutting project (chosen by
// the user when the path is empty). -1 when the wizard could not be opened,
// else the sheet's result.
int RunFoamCuttingWizard(CProgetto& project, QWidget* parent);
int RunFoamCuttingProjectFile(const std::string& archiveFolder, const std::string& path, QWidget* parent);

class CFoamCuttingWizardSheet : public CWizardSheet {
  Q_OBJECT
 public:
  explicit CFoamCuttingWizardSheet(QWidget* parent = nullptr);
  ~CFoamCuttingWizardSheet() override;

  int NavigationDirection = 0;
  int PageWidth = 0, PageHeight = 0;

 public slots:
  // Cancel and the close button ask first.
  void reject() override;
};

// The frame the six pages share: the preview viewer over placeholder 1010,
// the page's own drawing, the trace lines and the remembered page size.
class CFoamWizardPage : public CWizardPage {
  Q_OBJECT
 public:
  CFoamWizardPage(const char* className, QString caption, QWidget* parent = nullptr);
  ~CFoamWizardPage() override;
  CFoamCuttingWizardSheet* Sheet() const;
  CProgetto& Project() const;
  CChildCadViewerWidget* Viewer() const { return viewer_; }
  CCadDrawing& OwnDrawing() const { return *drawing_; }

  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;
  bool OnKillActive() override;

 protected:
  void Trace(const char* method) const;
  // The common end of every activation.
  void FinishActivation();
  // The viewer on the page's own drawing, emptied.
  void ClearOwnDrawing();
  void ShowDrawing(CCadDrawing* drawing, bool fit);
  void resizeEvent(QResizeEvent* e) override;
  QWidget* Placeholder() const { return placeholder_; }

 private:
  const char* className_;
  std::unique_ptr<CCadDrawing> drawing_;
  QWidget* placeholder_;
  CChildCadViewerWidget* viewer_;
};

class CFoamCuttingWizardPage1 : public CFoamWizardPage {
  Q_OBJECT
 public:
  explicit CFoamCuttingWizardPage1(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  int GeometryValid = 1;
  PreviewOptionFlags Options;

 private:
  void FillLists();
  void UpdateButtons();
  void Add(bool left, bool inverted);
  void BuildPreview(bool fit);
  QTreeWidget* available_;
  QTreeWidget* selected_;
  QPushButton* buttons_[6];  // 1802, 1803, 1806, 1807, 1106, 1109
  QComboBox* previewType_;
  QLabel* transparencyLabel_;
  QSlider* transparency_;
};

class CFoamCuttingWizardPage2 : public CFoamWizardPage {
  Q_OBJECT
 public:
  explicit CFoamCuttingWizardPage2(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void OnSetActive() override;
  int RefillingTree = 0;

 private:
  void FillTree();
  void RewriteLabels();
  void OnSelection();
  void ReadEdits();
  void ShowEdits();
  void AfterChange();
  void OnBlockStrategy();
  void OnEntryExit();
  void OnSmartKerf();
  void On3DPreview();
  void BuildPreview(bool fit);
  int SelectedData() const;
  QTreeWidget* tree_;
  QCheckBox* brothers_;
  QCheckBox* same_;
  CEditDouble* speeds_[3];
  CEditDoubleUM* kerf_[2];
  QLabel* maxKerf_;
  QPushButton* entryExit_;
  QComboBox* previewType_;
  double values_[5] = {2.0, 2.0, 2.0, 4.0, 4.0};  // root and tip kerf, three speeds
};

class CFoamCuttingWizardPage3 : public CFoamWizardPage {
  Q_OBJECT
 public:
  explicit CFoamCuttingWizardPage3(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void OnSetActive() override;

 private:
  void FillList();
  void ShowSizes();
  void UpdateButtons();
  void Move(int step);
  void ApplySpecified();
  void OnPlacement();
  void OnJobStrategy();
  void On3DPreview(bool sides);
  void BuildPreview(bool fit);
  int SelectedRow() const;
  QTreeWidget* list_;
  CEditDoubleUM* lower_[2];
  QPushButton* up_;
  QPushButton* down_;
  CEditDoubleUM* size_[3];
  QLabel* minimum_[3];
  QCheckBox* ignoreMinZ_;
  QComboBox* previewType_;
};

// Pages 4 (main blocks job) and 5 (sides shaping job).
class CFoamCuttingWizardPlacementPage : public CFoamWizardPage {
  Q_OBJECT
 public:
  CFoamCuttingWizardPlacementPage(int job, QWidget* parent = nullptr);
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;

 private:
  void FillEdits();
  void ReadEdits();
  void ShowMachine();
  void UpdateChecks();
  void OnGapEdited(bool left);
  void ApplyAndPreview();
  void OnModifyMachine();
  void OnTestLimits();
  void BuildPreview(bool fit);
  int job_;
  int reactions_ = 0;
  QLabel* machine_[3];
  CEditDoubleUM* edits_[4];  // D left, D right, OX, OY
  // What the edits showed when filled: an edit the user left as shown keeps
  // the stored value, not its rounding.
  QString filled_[4];
  QRadioButton* views_[2];
  QComboBox* block_;
  QCheckBox* show_[4];
};

class CFoamCuttingWizardPage6 : public CFoamWizardPage {
  Q_OBJECT
 public:
  explicit CFoamCuttingWizardPage6(QWidget* parent = nullptr);
  ~CFoamCuttingWizardPage6() override;
  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardFinish() override { return true; }

 private:
  int Job() const;
  int RenderMode() const;
  void OnControllerFile();
  QButtonGroup* jobs_;
  QButtonGroup* render_;
  QComboBox* controller_;
};
