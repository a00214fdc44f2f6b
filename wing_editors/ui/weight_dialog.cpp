/*
 * Lists the wing's parts by group, weighs them and lets the user change their materials. parts_
 * and partItems_ share one index, and groupItems_ follows the order of WeightGroups(), which is
 * how a tree item and its data find each other. A material change goes through UpdateTotals, which
 * weighs the parts again and rewrites the labels, while a check mark only makes the checked sums
 * again. The selected item drives both the preview and the material list. Changes go straight into
 * the project and its parts, so closing the dialog does not take them back.
 */
#include "wing_editors/ui/weight_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "controls/check_trees.h"
#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/ui/material_dialogs.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "project/preview_pages.h"

using controls::SetControlId;
using wing_editors::WeightGroupCode;
using wing_editors::WeightGroupInfo;
namespace id = platform::text_id;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The index of the part a tree item stands for.
class PartObject : public CheckTreeObject {
 public:
  explicit PartObject(size_t index) : index(index) {}
  size_t index;
};

QPushButton* Button(QWidget* parent, int controlId, int text) {
  auto* b = new QPushButton(platform::qt::ToQ(platform::LoadText(text)), parent);
  SetControlId(b, controlId);
  return b;
}

// One set of flags serves both the layers prepared for the main drawing and the 3D preview, so the
// two show the same kinds of element.
PreviewOptionFlags WeightPreviewFlags() {
  PreviewOptionFlags f;
  f.ShowSheetings = 0;
  f.ShowLeadingEdges = f.ShowTrailingEdges = f.ShowSpars = f.ShowSlots = 1;
  f.ShowPhantomSpars = 0;
  return f;
}

}  // namespace

CDialWeight::CDialWeight(CProgetto& project, PrepareLayers prepareLayers, QWidget* parent)
    : QDialog(parent),
      project_(project),
      prepareLayers_(std::move(prepareLayers)),
      options_(WeightPreviewFlags()),
      own_(std::make_unique<CCadDrawing>()) {
  LogTrace("CDialWeight::OnInitDialog()");
  SetControlId(this, kDialogId);
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kComputeWeightAndSizeOfThe)));
  // The private drawing needs its entity collection from the start, because UpdatePreview
  // dereferences GetCollection() without a test.
  own_->Initialize("", std::make_unique<CQvxCurves>());

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* buttonsRow = new QHBoxLayout;
  QPushButton* checkAll = Button(this, 1693, platform::text_id::kCheckAllParts);
  QPushButton* uncheckAll = Button(this, 1694, platform::text_id::kUncheckAllParts);
  QPushButton* expandAll = Button(this, 1695, platform::text_id::kExpandAll);
  QPushButton* collapseAll = Button(this, 1696, platform::text_id::kCollapseAll);
  QPushButton* database = Button(this, 1922, platform::text_id::kGoToMaterialDatabase);
  QPushButton* preview3d = Button(this, 1374, platform::text_id::kText3DPreview);
  for (QPushButton* b : {checkAll, uncheckAll, expandAll, collapseAll, database, preview3d}) buttonsRow->addWidget(b);
  left->addLayout(buttonsRow);
  tree_ = new CCheckTreeCtrl(this, kTreeId);
  tree_->setHeaderHidden(true);
  left->addWidget(tree_, 1);
  QPushButton* applyDatabase = Button(this, 1823, platform::text_id::kApplyActualMaterialDatabase);
  left->addWidget(applyDatabase);
  auto* materialRow = new QHBoxLayout;
  combo_ = new QComboBox(this);
  SetControlId(combo_, kComboId);
  materialRow->addWidget(combo_, 1);
  QPushButton* apply = Button(this, kApplyId, platform::text_id::kApply2);
  materialRow->addWidget(apply);
  left->addLayout(materialRow);
  // This order fixes what each index of lines_ means to the update methods: 2 is the total, 3 the
  // checked sum for the full wing, 4 the checked sum for the half wing.
  const int lineIds[5] = {kAreaLineId, kVolumeLineId, kTotalLineId, kFullCheckedLineId, kCheckedLineId};
  for (int i = 0; i < 5; ++i) {
    lines_[i] = new QLabel(this);
    SetControlId(lines_[i], lineIds[i]);
    left->addWidget(lines_[i]);
  }
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  detail_ = new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kShowDetailOfSelectedPartS)), this);
  SetControlId(detail_, kDetailId);
  detail_->setChecked(true);
  right->addWidget(detail_);
  viewer_ = new CChildCadViewerWidget(this);
  SetControlId(viewer_, 999);
  viewer_->setMinimumSize(320, 240);
  // Must equal the slider's starting value below, since the slider passes its value to the viewer
  // only when it is released.
  viewer_->Viewer().TransparencyLevel = 128;
  right->addWidget(viewer_, 1);
  auto* sliderRow = new QHBoxLayout;
  sliderLabel_ = new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kTransparency2)), this);
  SetControlId(sliderLabel_, 1011);
  slider_ = new QSlider(Qt::Horizontal, this);
  SetControlId(slider_, 1008);
  slider_->setRange(0, 255);
  slider_->setValue(128);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(128);
  sliderRow->addWidget(sliderLabel_);
  sliderRow->addWidget(slider_, 1);
  right->addLayout(sliderRow);
  auto* box = new QDialogButtonBox(this);
  QPushButton* exit =
      box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kExit)), QDialogButtonBox::RejectRole);
  SetControlId(exit, 2);
  QPushButton* help =
      box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelp)), QDialogButtonBox::HelpRole);
  SetControlId(help, 9);
  controls::help::InstallDialogHelp(this, kDialogId);
  right->addWidget(box);
  layout->addLayout(right, 1);

  connect(checkAll, &QPushButton::clicked, this, [this] {
    tree_->SetCheckAll(true);
    UpdateCheckedTotals();
  });
  connect(uncheckAll, &QPushButton::clicked, this, [this] {
    tree_->SetCheckAll(false);
    UpdateCheckedTotals();
  });
  connect(expandAll, &QPushButton::clicked, this, [this] { tree_->ExpandAll(true); });
  connect(collapseAll, &QPushButton::clicked, this, [this] { tree_->ExpandAll(false); });
  connect(detail_, &QCheckBox::toggled, this, [this] { UpdatePreview(true); });
  connect(database, &QPushButton::clicked, this, [this] { OnMaterialDatabase(); });
  connect(applyDatabase, &QPushButton::clicked, this, [this] { OnApplyMaterialDatabase(); });
  connect(apply, &QPushButton::clicked, this, [this] { OnApplyMaterial(); });
  connect(preview3d, &QPushButton::clicked, this, [this] { Build3DPreviewWingTip(project_, options_); });
  connect(tree_, &CCheckTreeCtrl::checkChanged, this, [this] { UpdateCheckedTotals(); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] {
    UpdatePreview(true);
    FillMaterialCombo();
  });
  connect(slider_, &QSlider::sliderReleased, this, [this] { viewer_->Viewer().SetTransparency(slider_->value()); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);

  // The library is loaded first because the group and part labels are made from it, and
  // UpdateTotals follows FillPartTree because it writes into the items created there.
  library_.LoadLibrary();
  FillPartTree();
  UpdatePreview(true);
  UpdateTotals();
  // The first two lines are written only here, while the other three are rewritten by UpdateTotals
  // and UpdateCheckedTotals.
  const auto sizes = wing_editors::SizeLines(project_);
  lines_[0]->setText(Q(sizes[0]));
  lines_[1]->setText(Q(sizes[1]));
}

// The child widgets are deleted by the base class, after the members of this class are gone. The
// viewer would otherwise still point at the drawing in own_ at that time.
CDialWeight::~CDialWeight() {
  viewer_->Viewer().Drawing = nullptr;
  tree_->DeleteAllItems();
}

// Relies on the object name that goes with a control id: 1828 is looked up as "id1828". An id that
// belongs to none of the five lines gives an empty string.
QString CDialWeight::LineText(int controlId) const {
  for (QLabel* l : lines_)
    if (l->objectName() == QStringLiteral("id%1").arg(controlId)) return l->text();
  return {};
}

// Uses the position of the code in WeightGroups() as the index into groupItems_, so the tree must
// have been filled before. A code that is not in the table gives null.
QTreeWidgetItem* CDialWeight::GroupItem(WeightGroupCode code) const {
  const auto& groups = wing_editors::WeightGroups();
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].code == code) return groupItems_[i];
  return nullptr;
}

// Each part item carries its index into parts_, not a pointer. parts_ must therefore not be
// reordered or resized without filling the tree again.
void CDialWeight::FillPartTree() {
  platform::WaitCursor wait;
  tree_->DeleteAllItems();
  parts_ = wing_editors::BuildWeightParts(project_);
  // A part whose group is not in WeightGroups() gets no item and keeps its null here, which is why
  // the update methods test for it.
  partItems_.assign(parts_.size(), nullptr);
  groupItems_.clear();
  for (const WeightGroupInfo& g : wing_editors::WeightGroups()) {
    QTreeWidgetItem* group = tree_->InsertItem(Q(wing_editors::GroupLabel(g, project_, library_)), nullptr);
    groupItems_.push_back(group);
    for (size_t i = 0; i < parts_.size(); ++i) {
      if (parts_[i].group != g.code) continue;
      QTreeWidgetItem* item = tree_->InsertObjectItem(Q(parts_[i].item->name), group, new PartObject(i));
      tree_->RegisterItem(item);
      partItems_[i] = item;
    }
  }
}

// The weights are computed before the labels that show them. Labels are changed on the existing
// items and the tree is not rebuilt, so the selection and the PartObject links stay valid.
void CDialWeight::UpdateTotals() {
  const double total = wing_editors::ComputeWeights(parts_);
  for (size_t i = 0; i < parts_.size(); ++i)
    if (partItems_[i]) partItems_[i]->setText(0, Q(wing_editors::PartLabel(parts_[i], library_)));
  const auto& groups = wing_editors::WeightGroups();
  for (size_t i = 0; i < groups.size(); ++i)
    groupItems_[i]->setText(0, Q(wing_editors::GroupLabel(groups[i], project_, library_)));
  lines_[2]->setText(Q(wing_editors::WeightLine(id::kFullWingWeight, total)));
  UpdateCheckedTotals();
}

// Adds up weights that are already computed, so after a material change ComputeWeights has to run
// first, as UpdateTotals does. A part without a tree item counts as unchecked.
void CDialWeight::UpdateCheckedTotals() {
  std::vector<bool> checked(parts_.size(), false);
  for (size_t i = 0; i < parts_.size(); ++i) checked[i] = partItems_[i] && tree_->IsChecked(partItems_[i]);
  const auto sums = wing_editors::SumChecked(parts_, checked);
  lines_[4]->setText(Q(wing_editors::WeightLine(id::kCheckedPartsWeight, sums.halfWing)));
  lines_[3]->setText(Q(wing_editors::WeightLine(id::kFullWingCheckedWeight, sums.fullWing)));
}

// Goes by the current item, not by the check marks. A group item is inserted without a PartObject,
// so it gives -1, just as having no current item does.
int CDialWeight::SelectedPart() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return -1;
  const auto* part = dynamic_cast<const PartObject*>(tree_->GetItemObject(item));
  return part ? static_cast<int>(part->index) : -1;
}

// The result points into the WeightGroups() table, at the same position as the item in
// groupItems_. It is null when a part or nothing is current.
const WeightGroupInfo* CDialWeight::SelectedGroup() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  for (size_t i = 0; i < groupItems_.size(); ++i)
    if (groupItems_[i] == item) return &wing_editors::WeightGroups()[i];
  return nullptr;
}

// A selected part is drawn into the private drawing, which is emptied first so that the part shown
// before does not remain. With a group or nothing selected the viewer shows the project's main
// drawing instead.
void CDialWeight::UpdatePreview(bool zoomFit) {
  CChildCadViewer& viewer = viewer_->Viewer();
  const int part = SelectedPart();
  if (part >= 0) {
    viewer.Drawing = own_.get();
    viewer.InputOrigin = CPoint2D(0.0, 0.0);
    CQvxCurves& entities = *own_->GetCollection();
    entities.RemoveAll();
    wing_editors::AddPreviewEntities(project_, parts_[static_cast<size_t>(part)], detail_->isChecked(), entities);
    entities.RecomputeExtents(false);
    slider_->hide();
    sliderLabel_->hide();
  } else {
    viewer.Drawing = project_.GetMainDrawing();
    viewer.InputOrigin = CPoint2D(0.0, 0.0);
    // The flag is set only after the callback has run, so the layers are drawn at most once per
    // dialog and not before the main drawing is needed.
    if (!layersPrepared_ && prepareLayers_) {
      prepareLayers_(project_, options_);
      layersPrepared_ = true;
    }
    // The transparency slider is offered only when the main drawing exists and has a background
    // picture.
    const bool picture = viewer.Drawing && viewer.Drawing->background.IsPresent();
    slider_->setVisible(picture);
    sliderLabel_->setVisible(picture);
  }
  if (zoomFit)
    viewer.ZoomFit();
  else
    viewer.Redraw();
}

// A part supplies its own list, and a group lists the materials allowed by its kind mask with the
// project's default for that group. With neither selected the list stays empty, its index is -1
// and OnApplyMaterial does nothing.
void CDialWeight::FillMaterialCombo() {
  combo_->clear();
  MaterialComboContent content;
  if (const int part = SelectedPart(); part >= 0) {
    content = parts_[static_cast<size_t>(part)].item->FillMaterialCombo(library_);
  } else if (const WeightGroupInfo* g = SelectedGroup()) {
    // The leading :: is needed because the member function of the same name hides the free one.
    // The group's code also serves as the index into DefaultMaterials.
    content = ::FillMaterialCombo(project_.DefaultMaterials[static_cast<int>(g->code)], library_, g->kindMask, nullptr);
  }
  for (const auto& row : content.rows) combo_->addItem(Q(row.text), QVariant::fromValue<qlonglong>(row.data));
  combo_->setCurrentIndex(content.selection);
}

// With a part selected the material goes to that part, with a group selected to the project's
// default for the group's code. When the call reports no change, the totals and materialsChanged_
// are left alone.
void CDialWeight::OnApplyMaterial() {
  if (combo_->currentIndex() < 0) return;
  const long chosen = static_cast<long>(combo_->currentData().toLongLong());
  bool changed = false;
  if (const int part = SelectedPart(); part >= 0)
    changed = wing_editors::ApplyPartMaterial(parts_[static_cast<size_t>(part)], chosen, library_);
  else if (const WeightGroupInfo* g = SelectedGroup())
    changed = wing_editors::ApplyGroupMaterial(project_, g->code, chosen, library_);
  if (!changed) return;
  UpdateTotals();
  materialsChanged_ = true;
}

// Sets materialsChanged_ without comparing materials, so the caller is told of a change even if
// the refreshed values are equal to the old ones.
void CDialWeight::OnApplyMaterialDatabase() {
  wing_editors::RefreshMaterials(parts_, library_);
  UpdateTotals();
  materialsChanged_ = true;
}

// Cancelling the database dialog leaves the loaded library as it was. After OK the library is read
// again, and answering No still calls UpdateTotals because the labels are made from the library.
// That answer does not set materialsChanged_.
void CDialWeight::OnMaterialDatabase() {
  CDialMaterials dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  library_.LoadLibrary();
  if (platform::Ask(platform::LoadText(id::kApplyNewMaterialsQuestion), platform::Buttons::YesNo) ==
      platform::Answer::Yes)
    OnApplyMaterialDatabase();
  else
    UpdateTotals();
}

// The Exit button rejects the dialog, so the result of exec() says nothing about changes, and the
// flag is read instead.
bool RunWeightDialog(CProgetto& project, CDialWeight::PrepareLayers prepareLayers, QWidget* parent) {
  CDialWeight dialog(project, std::move(prepareLayers), parent);
  dialog.exec();
  return dialog.MaterialsChanged();
}
