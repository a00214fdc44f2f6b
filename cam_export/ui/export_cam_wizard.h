/*
 * Holds the state of a four-step dialog in one sheet object that its pages share. Each page keeps
 * a reference to the sheet, so the sheet has to outlive them, and the public members there carry
 * the chosen settings, the parts tree and the direction of the last move from page to page. Page
 * 1's tree owns the part records, which the sheet gathers as the checked parts. Page 4 nests those
 * into sheets, which it keeps together with a flag for whether they are up to date, and the sheet
 * hands them to new CAM documents.
 */
#pragma once
// The export-to-CAM wizard: page 1 picks the parts and their copies, page 2
// the material, page 3 the tools, safe height, home and bridges, page 4
// nests the parts onto cutting sheets and previews them; Finish opens one
// CAM project per sheet. What the pages decide is in cam_export/export_cam_logic.h.

#include <memory>
#include <vector>

#include "cam_export/export_cam_logic.h"
#include "controls/check_trees.h"
#include "controls/wizard_sheet.h"
#include "drawing/drawing_list.h"

class CChildCadViewerWidget;
class CEditDoubleUM;
class CEditInt;
// Page 4 holds one in a unique_ptr, so code that creates or destroys the job needs the full type,
// not just this declaration.
class CNestingJob;
class COriginPicture;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The tree's record of a leaf; the tree deletes it.
class CCamPartObject : public CheckTreeObject {
 public:
  // Takes over the record, leaving the caller's pointer empty. From then on the record lives as
  // long as the tree's object does.
  explicit CCamPartObject(std::unique_ptr<CCamPartItem> record) : item(std::move(record)) {}
  std::unique_ptr<CCamPartItem> item;
};

class CExportCamWizardSheet : public CWizardSheet {
  Q_OBJECT
 public:
  static constexpr int kFirstPageId = 541;
  explicit CExportCamWizardSheet(CProgetto& project, QWidget* parent = nullptr);
  ~CExportCamWizardSheet() override;

  // The checked leaves' records in tree order.
  cam_export::CheckedParts CheckedItems() const;
  void GetLargestPartSize(double& width, double& height) const;
  // The sheets handed to new CAM documents; the number opened.
  int OpenCamDocuments(const CDrawingList& sheets);

  int finished = 0;
  // +1 after Next, -1 after Back.
  int wizardDirection = 0;
  // A plain pointer, null until it is set, so code that reads the tree has to run after page 1 has
  // been set up.
  CCheckTreeCtrl* partsTree = nullptr;  // page 1's tree
  cam_export::ExportCamSettings settings;
};

class CExportCamWizardPage1 : public CWizardPage {
  Q_OBJECT
 public:
  // Ids are unique within a page, not across the wizard: 1196 is the checked count here and the
  // safe height note on page 3, 1755 the thickness combo here and the thickness edit on page 2,
  // and 1010 a preview on pages 1 and 4. Look a control up through its page, not through the
  // sheet.
  static constexpr int kTree = 2160, kThicknessCombo = 1755, kUnit = 1643, kSelectThickness = 1692,
                       kCheckAll = 1693, kUncheckAll = 1694, kExpandAll = 1695, kCollapseAll = 1696,
                       kSplit = 1253, kUnsplit = 1254, kChecked = 1196, kSlider = 1008, kSliderLabel = 1011,
                       kPreview = 1010, k3DPreview = 1374;
  // The copies edits by part kind.
  static constexpr int kCopiesIds[cam_export::kPartKindCount] = {1697, 1707, 1706, 1703, 1705, 1704};

  explicit CExportCamWizardPage1(CExportCamWizardSheet& sheet);
  ~CExportCamWizardPage1() override;
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  CChildCadViewerWidget* Viewer() const { return viewer_; }
  // The record belongs to the tree's leaf, so the pointer dies with that leaf; take it again after
  // the tree is filled anew instead of keeping it.
  CCamPartItem* SelectedItem() const;

 private:
  void FillTree();
  void FillThicknesses();
  void UpdateCount();
  void UpdateSplitButtons();
  void ShowSelected();
  void OnSelectThickness();
  void OnSplit();
  void OnUnsplit();
  void On3DPreview();
  void ReadCopies();

  CExportCamWizardSheet& sheet_;
  QComboBox* thicknesses_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* split_ = nullptr;
  QPushButton* unsplit_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* sliderLabel_ = nullptr;
  // Runs parallel to kCopiesIds: entry i is the edit for part kind i, whose control id is
  // kCopiesIds[i]. Kind 2, for example, goes with id 1706. A new part kind needs an id in that
  // list too, since a missing initialiser would silently become 0.
  CEditInt* copies_[cam_export::kPartKindCount] = {};
  CChildCadViewerWidget* viewer_ = nullptr;
  std::unique_ptr<CCadDrawing> preview_;
};

class CExportCamWizardPage2 : public CWizardPage {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1753, kHeight = 1754, kThickness = 1755, kSpace = 1162, kMinWidth = 1169,
                       kMinHeight = 1168, kRotation = 1176, kKeepTogether = 1815, kLabels = 1163,
                       kTextStyle = 1164;
  explicit CExportCamWizardPage2(CExportCamWizardSheet& sheet);
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

 private:
  void ToControls();
  void FromControls();
  void ShowMinimalSize();

  CExportCamWizardSheet& sheet_;
  CEditDoubleUM *width_ = nullptr, *height_ = nullptr, *thickness_ = nullptr, *space_ = nullptr;
  QLabel *minWidth_ = nullptr, *minHeight_ = nullptr;
  QComboBox* rotation_ = nullptr;
  QCheckBox *keepTogether_ = nullptr, *labels_ = nullptr;
  COriginPicture* origin_ = nullptr;
  double largestWidth_ = -1, largestHeight_ = -1;
};

class CExportCamWizardPage3 : public CWizardPage {
  Q_OBJECT
 public:
  static constexpr int kToolName = 2193, kSelectTool = 2194, kEditTool = 2195, kEngrave = 1170,
                       kEngravingName = 2196, kSelectEngraving = 2197, kEditEngraving = 2198, kDepth = 1171,
                       kSafeZ = 2188, kSafeZNote = 1196, kHomeX = 2189, kHomeY = 2190, kHomeZ = 2191,
                       kBridges = 1172, kBridgeSummary = 1174, kEditBridges = 1173, kOvercut = 1142;
  explicit CExportCamWizardPage3(CExportCamWizardSheet& sheet);
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

 private:
  void ToControls();
  void FromControls();
  void UpdateEnabling();
  void SelectTool(bool engraving);
  void EditTool(bool engraving);
  void EditBridges();

  CExportCamWizardSheet& sheet_;
  QLabel *toolName_ = nullptr, *engravingName_ = nullptr, *note_ = nullptr, *summary_ = nullptr;
  QPushButton *selectEngraving_ = nullptr, *editEngraving_ = nullptr, *editBridges_ = nullptr;
  QCheckBox *engrave_ = nullptr, *bridges_ = nullptr, *overcut_ = nullptr;
  CEditDoubleUM *depth_ = nullptr, *safeZ_ = nullptr, *homeX_ = nullptr, *homeY_ = nullptr, *homeZ_ = nullptr;
};

class CExportCamWizardPage4 : public CWizardPage {
  Q_OBJECT
 public:
  static constexpr int kCreatePreview = 1175, kNestingSettings = 1177, kAdjustLabels = 1181, kSheetCombo = 1161,
                       kPreview = 1010;
  explicit CExportCamWizardPage4(CExportCamWizardSheet& sheet);
  ~CExportCamWizardPage4() override;
  void OnInitDialog() override;
  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;
  bool OnWizardFinish() override;

  // A reference into the page: it follows the next nesting and is gone with the page, so do not
  // hold on to it.
  const CDrawingList& Sheets() const { return sheets_; }
  bool PreviewUpToDate() const { return upToDate_; }
  CChildCadViewerWidget* Viewer() const { return viewer_; }
  // The nesting of the checked parts; false when it was cancelled.
  bool CreatePreview();

 private:
  void SetUpToDate(bool upToDate);
  void ShowSheet(int index);
  void OnNestingSettings();
  void OnAdjustLabels();

  CExportCamWizardSheet& sheet_;
  std::unique_ptr<CNestingJob> job_;
  CDrawingList sheets_;
  // False from the start, since no sheets exist before the first nesting.
  bool upToDate_ = false;
  QPushButton *create_ = nullptr, *adjust_ = nullptr;
  QComboBox* combo_ = nullptr;
  CChildCadViewerWidget* viewer_ = nullptr;
};

// Runs the wizard modally on the project (its pages applied); 1 when it
// ended with Finish, which opened the CAM projects.
int RunExportCamWizard(CProgetto& project, QWidget* parent);
