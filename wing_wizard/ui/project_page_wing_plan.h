#pragma once
// The wing planform page: the panels of the half wing, the selected panel's
// length, tip edges and chords and the wing's root chord, each applied by
// its own button, spin or pick in the preview; split, join, wing tip,
// straight edges, undo, the sweep angle wizard and the outlines editor.

#include "wing_editors/sweep_wizard_logic.h"
#include "wing_wizard/planform_page_logic.h"
#include "wing_wizard/ui/project_page_base.h"

class CEditDoubleUM;
class QCheckBox;
class QLabel;
class QSlider;
class QTreeWidget;

class CProgettoPageWingPlan : public CProgettoPageBase, public wing_editors::SweepWizardHost {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 563;
  static constexpr int kListId = 1000;
  static constexpr int kInfoId = 1196;
  static constexpr int kWingTipBoxId = 1290;
  static constexpr int kWingTipApplyId = 1278;
  static constexpr int kSweepWizardId = 1747;
  static constexpr int kApplySettingsId = 1297;
  static constexpr int kSplitId = 1253;
  static constexpr int kJoinId = 1254;
  static constexpr int kRestoreId = 1292;
  static constexpr int kAdvancedId = 1291;
  // By field code (PlanformField) from Length to RootChord.
  static constexpr int kEditIds[7] = {1210, 1282, 1293, 1286, 1295, 1284, 1306};
  static constexpr int kSpinIds[7] = {1325, 1326, 1327, 1329, 1330, 1328, 1331};
  static constexpr int kApplyIds[7] = {1281, 1283, 1294, 1287, 1296, 1285, 1289};

  CProgettoPageWingPlan();

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

  int SelectedPanel() const;
  void SelectPanel(int index);
  // The apply button of a field; a spin step; a pick of the viewer (1029 a
  // point, 1030 a pair) into the focused field, applied unless ctrl.
  void ApplyField(wing_wizard::PlanformField field);
  void OnSpin(wing_wizard::PlanformField field, int delta, bool shift);
  void OnPicked(int message, bool ctrl);
  void SetFocusedField(wing_wizard::PlanformField field);
  wing_wizard::PlanformField FocusedField() const { return focused_; }
  const wing_wizard::ApplyPanelSettingsChoice& ApplyChoice() const { return how_; }

  // What the sweep angle wizard changes through the page.
  CPannelli& Panels() override;
  TipEditMode ApplyMode() const override;
  bool ShiftFollowing() const override { return true; }
  void RecordPanelsChange() override;
  void Refresh(int panel) override;
  bool CanUndo() const override;
  bool CanRedo() const override;
  void Undo() override { OnUndo(); }
  void Redo() override { OnRedo(); }

 protected:
  void OnUndoRedone() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CEditDoubleUM* Edit(wing_wizard::PlanformField field) const;
  void FillList();
  void FillFields();
  void RefreshControls();
  void RedrawPlan();
  // After an edit of the panel list: snapshot, changed, redraw, refill.
  void PanelsChanged();
  void OnWingTipApply();
  void OnSplit();
  void OnJoin();
  void OnRestore();
  void OnApplySettings();
  void OnSweepWizard();
  void OnAdvancedEditing();
  // The focused field's mark in the preview at the value it shows.
  void ShowHelpMark();

  wing_wizard::ApplyPanelSettingsChoice how_;
  wing_wizard::PlanformField focused_ = wing_wizard::PlanformField::None;
  QTreeWidget* list_ = nullptr;
  QLabel* info_ = nullptr;
  CEditDoubleUM* edits_[7] = {};
  QPushButton* applies_[7] = {};
  QCheckBox* wingTip_ = nullptr;
  QPushButton* wingTipApply_ = nullptr;
  QPushButton* split_ = nullptr;
  QPushButton* join_ = nullptr;
  QPushButton* sweep_ = nullptr;
};
