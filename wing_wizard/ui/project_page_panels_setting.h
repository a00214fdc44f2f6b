/*
 * Declares the page on which one panel at a time is edited through a PanelSettingsEdit held in
 * edit_, while the settings common to all panels have their own apply path. ApplyPanel belongs to
 * the first group and ApplyGlobal to the second, with WriteEdit and WriteGlobal as their separate
 * private writers. ReadEdit is const and returns a new value, so reading the controls leaves edit_
 * as it was. The control ids are public constants, which lets code outside the class address the
 * controls by number.
 */
#pragma once
// The airfoils and panel settings page: each panel's root and tip airfoils,
// trailing-edge thickness, dihedral and washout, edited on a working copy
// that the panel apply button writes; and the settings common to all panels.

#include <memory>

#include "wing_wizard/panel_settings_logic.h"
#include "wing_wizard/ui/project_page_base.h"

class CCadDrawing;
class CEditDouble;
class CEditDoubleUM;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QTreeWidget;

class CProgettoPagePanelsSetting : public CProgettoPageBase {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 565;
  static constexpr int kListId = 1000;
  static constexpr int kRootNameId = 1351, kRootSelectId = 1349, kRootInterpId = 1350, kRootModifyId = 1377;
  static constexpr int kTipNameId = 1352, kTipSelectId = 1353, kTipInterpId = 1354, kTipModifyId = 1378;
  static constexpr int kRootTEId = 1357, kTipTEId = 1358, kThicknessTransitionId = 1370;
  // The ids are listed one by one because they are not a run: 1360 and 1362 belong to the angle
  // and elevation fields, so an id cannot be computed as the first plus an index.
  static constexpr int kDihedralIds[3] = {1359, 1361, 1363};
  static constexpr int kDihedralAngleId = 1360, kTipElevationId = 1362;
  static constexpr int kRootWashoutIds[2] = {1364, 1367};
  static constexpr int kTipWashoutIds[2] = {1372, 1375};
  static constexpr int kRootWashoutId = 1365, kTipWashoutId = 1366, kWashoutTransitionId = 1368;
  static constexpr int kApplyPanelId = 1371;
  static constexpr int kInterpolationId = 1355, kTEThicknessTypeId = 1356, kWashoutPercentId = 1369,
                       kJoiningId = 1920, kApplyGlobalId = 1066;
  static constexpr int kWashoutInPreviewId = 1376, kSectionComboId = 1373;

  CProgettoPagePanelsSetting();
  // Must be defined where CCadDrawing is a complete type. The class is only forward declared here,
  // and the unique_ptr in preview_ needs the full definition to delete it.
  ~CProgettoPagePanelsSetting() override;

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

  int SelectedPanel() const;
  void SelectPanelRow(int row);
  // The controls' values with the working airfoils.
  wing_wizard::PanelSettingsEdit ReadEdit() const;
  void ApplyPanel();
  void ApplyGlobal();
  void On3DPreview();

 protected:
  void OnUndoRedone() override;

 private:
  void FillList();
  void LoadPanel();
  void WriteEdit(const wing_wizard::PanelSettingsEdit& e);
  void WriteGlobal();
  void RefreshControls();
  void ShowPreview(bool fit);
  void OnSelectAirfoil(bool tip);
  void OnInterpolateAirfoil(bool tip);
  void OnModifyAirfoil(bool tip);

  // Held by value, so changes to it do not reach the project until they are written there.
  wing_wizard::PanelSettingsEdit edit_;
  std::unique_ptr<CCadDrawing> preview_;
  // The widget pointers start null and own nothing: unlike preview_, destroying these members
  // deletes no widget.
  QTreeWidget* list_ = nullptr;
  QLabel* rootName_ = nullptr;
  QLabel* tipName_ = nullptr;
  CEditDoubleUM* rootTE_ = nullptr;
  CEditDoubleUM* tipTE_ = nullptr;
  QComboBox* thicknessTransition_ = nullptr;
  QButtonGroup* dihedral_ = nullptr;
  QRadioButton* interpolatedDihedral_ = nullptr;
  CEditDouble* dihedralAngle_ = nullptr;
  CEditDoubleUM* tipElevation_ = nullptr;
  QButtonGroup* rootWashoutType_ = nullptr;
  QButtonGroup* tipWashoutType_ = nullptr;
  CEditDouble* rootWashout_ = nullptr;
  CEditDouble* tipWashout_ = nullptr;
  QComboBox* washoutTransition_ = nullptr;
  QPushButton* applyPanel_ = nullptr;
  QPushButton* modifyRoot_ = nullptr;
  QPushButton* modifyTip_ = nullptr;
  QComboBox* interpolation_ = nullptr;
  QComboBox* teThicknessType_ = nullptr;
  CEditDouble* washoutPercent_ = nullptr;
  QComboBox* joining_ = nullptr;
  QCheckBox* washoutInPreview_ = nullptr;
  QComboBox* sections_ = nullptr;
};
