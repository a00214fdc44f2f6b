#pragma once
// The splits page: where each panel is cut into foam blocks, one split at a
// typed or picked position, by the new splits wizard, or spaced evenly.

#include "wing_wizard/splits_page_logic.h"
#include "wing_wizard/ui/project_page_base.h"

class CEditDoubleUMPos;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTreeWidget;

class CProgettoPageRibs : public CProgettoPageBase {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 564;
  static constexpr int kPanelListId = 1000;
  static constexpr int kSplitListId = 1001;
  static constexpr int kInfoId = 1196;
  static constexpr int kPositionId = 1070;
  static constexpr int kPositionSpinId = 1345;
  static constexpr int kReferenceId = 1342;
  static constexpr int kMoveId = 1344;
  static constexpr int kCreateId = 1066;
  static constexpr int kWizardId = 1339;
  static constexpr int kFromId = 1346;
  static constexpr int kToId = 1347;
  static constexpr int kSpacingId = 1348;
  static constexpr int kDeleteId = 1106;
  static constexpr int kDeletePanelId = 1109;
  static constexpr int kDeleteAllId = 1110;

  CProgettoPageRibs();

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

  int SelectedPanel() const;   // index in the project's panel list, -1 for none
  int SelectedSplitId() const;  // station id, -1 for none
  void SelectPanelRow(int row);
  void SelectSplit(int stationId);
  // A point picked in the viewer while the position edit has the focus.
  void OnPicked(int message, bool ctrl);

 protected:
  void OnUndoRedone() override;

 private:
  wing_wizard::SplitReference Reference() const;
  // The typed position from the panel root, limited with a beep.
  double TypedPosition(const CPannello& panel) const;
  void FillPanels();
  void FillSplits(int selectId);
  void OnPanelSelected();
  void OnSplitSelected();
  void RefreshControls();
  void RedrawRibs();
  void StationsChanged(int selectId);
  void OnMove();
  void OnCreate();
  void OnSpin(int delta, bool shift);
  void OnWizard();
  void OnSpacing();
  void OnDelete();
  void OnDeletePanel();
  void OnDeleteAll();

  QTreeWidget* panels_ = nullptr;
  QTreeWidget* splits_ = nullptr;
  QLabel* info_ = nullptr;
  CEditDoubleUMPos* position_ = nullptr;
  QComboBox* reference_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* deletePanel_ = nullptr;
  QPushButton* deleteAll_ = nullptr;
};
