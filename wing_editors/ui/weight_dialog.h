#pragma once
// "Compute weight and size of the Wing": the wing's parts in a check tree by
// group, their weights from their materials, the full-wing and checked
// totals, the material of a part or of a group's default, and a preview of
// the selected part.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "wing/material.h"
#include "wing/preview_options.h"
#include "wing_editors/weight_logic.h"

class CCadDrawing;
class CCheckTreeCtrl;
class CChildCadViewerWidget;
class CProgetto;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTreeWidgetItem;

class CDialWeight : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 603;
  static constexpr int kTreeId = 2160;
  static constexpr int kDetailId = 1822;
  static constexpr int kComboId = 1824;
  static constexpr int kApplyId = 1026;
  static constexpr int kAreaLineId = 1826, kVolumeLineId = 1827, kTotalLineId = 1828;
  static constexpr int kFullCheckedLineId = 1829, kCheckedLineId = 1830;

  // Draws the wing's element layers into the main drawing once, before the
  // first preview of it (the layer drawers live above this folder).
  using PrepareLayers = std::function<void(CProgetto&, const PreviewOptionFlags&)>;
  CDialWeight(CProgetto& project, PrepareLayers prepareLayers, QWidget* parent = nullptr);
  ~CDialWeight() override;

  bool MaterialsChanged() const { return materialsChanged_; }
  CCheckTreeCtrl* Tree() const { return tree_; }
  QString LineText(int id) const;
  const std::vector<wing_editors::WeightPart>& Parts() const { return parts_; }
  QTreeWidgetItem* PartItem(size_t index) const { return partItems_.at(index); }
  QTreeWidgetItem* GroupItem(wing_editors::WeightGroupCode code) const;

  void OnApplyMaterial();
  void OnApplyMaterialDatabase();

 private:
  void FillPartTree();
  void UpdateTotals();
  void UpdateCheckedTotals();
  void UpdatePreview(bool zoomFit);
  void FillMaterialCombo();
  void OnMaterialDatabase();
  int SelectedPart() const;
  const wing_editors::WeightGroupInfo* SelectedGroup() const;

  CProgetto& project_;
  PrepareLayers prepareLayers_;
  PreviewOptionFlags options_;
  CMaterialList library_;
  std::vector<wing_editors::WeightPart> parts_;
  std::vector<QTreeWidgetItem*> partItems_;
  std::vector<QTreeWidgetItem*> groupItems_;
  std::unique_ptr<CCadDrawing> own_;
  bool layersPrepared_ = false;
  bool materialsChanged_ = false;

  CCheckTreeCtrl* tree_;
  CChildCadViewerWidget* viewer_;
  QCheckBox* detail_;
  QComboBox* combo_;
  QSlider* slider_;
  QLabel* sliderLabel_;
  QLabel* lines_[5];
};

// Runs the dialog; true when a material changed (the caller marks the
// project changed).
bool RunWeightDialog(CProgetto& project, CDialWeight::PrepareLayers prepareLayers, QWidget* parent);
