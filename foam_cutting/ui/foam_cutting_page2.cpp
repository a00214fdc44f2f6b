/*
 * Builds and runs the second wizard page, where speeds, kerf and cutting strategies are set for
 * the blocks chosen on page 1 and the result is previewed. A tree lists each block with its
 * external surfaces and its cuts, and the integer stored in a row tells which of them it stands
 * for. Selecting a row copies its numbers into values_ and the edits; the apply buttons read the
 * edits back into values_ and write them to the project. Labels and, where the geometry may
 * change, the preview are then refreshed without rebuilding the tree.
 */
#include "foam_cutting/ui/foam_cutting_wizard.h"
#include "foam_cutting/ui/foam_cutting_wizard_internal.h"

#include <QButtonGroup>
#include <QIcon>
#include <QPixmap>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/option_fillers.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "foam_cutting/ui/ui_helpers.h"
#include "geometry/box3d.h"
#include "project/blocks_layer.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/foam_project_file.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "foam_cutting/wizard_logic.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "wing_editors/ui/rarely_used_settings_dialog.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/preview_layers.h"
#include "wing_editors/ui/preview_options_dialog.h"
#include "project/preview_pages.h"

using platform::qt::ToQ;
namespace tid = platform::text_id;
using controls::WizardMove;

// Outside any namespace, as Qt's resource macro wants: the images live in a
// static library, whose resources are not registered on their own.
static void InitFoamCuttingTreeImages() { Q_INIT_RESOURCE(foam_cutting_icons); }

namespace {
// The tree's images: 0 a block, 1 its external surfaces, 2 to 6 the cut kinds
// (CTaglio::GetImageIndex).
QIcon FoamTreeImage(int image) {
  // A function-local static is initialised once, so the images are registered on the first call,
  // before any path is looked up. Unregistered paths would give empty pixmaps and rows without
  // icons.
  static const bool registered = (InitFoamCuttingTreeImages(), true);
  (void)registered;
  return QIcon(QPixmap(QStringLiteral(":/foam_cutting/icons/tree_%1.png").arg(image)));
}
}  // namespace

// ---- page 2 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage2::CFoamCuttingWizardPage2(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage2", foam_ui::Text(tid::kFcw2SpeedKerfAndCuttingStrategySettings),
                      parent) {
  controls::SetControlId(this, 114);
}

// Creates the widgets and their handlers; the tree stays empty until OnSetActive fills it. The
// buttons kept in local variables need no later access, whereas entryExit_ is a member because
// OnSelection enables and disables it.
void CFoamCuttingWizardPage2::OnInitDialog() {
  Trace("OnInitDialog");
  tree_ = controls::WithControlId(new QTreeWidget(this), 2160);
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(16, 16));
  auto* strategy = foam_wizard_ui::Button(this, 1822, foam_ui::Text(tid::kFcwSetTheCuttingStrategyOfTheSelectedBlock));
  entryExit_ = foam_wizard_ui::Button(this, 1823, foam_ui::Text(tid::kFcwSetTheCuttingStrategyOfTheSelectedInternalEl));
  brothers_ = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwApplyAlsoToBrothersBlocks), this), 1732);
  same_ = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwApplyAlsoToSameInternalElements), this), 1733);
  const int speedIds[3] = {1809, 1811, 1813};
  for (int i = 0; i < 3; ++i) speeds_[i] = new CEditDoublePos(this, speedIds[i]);
  kerf_[0] = new CEditDoubleUMPos(this, 1804);
  kerf_[1] = new CEditDoubleUMPos(this, 1805);
  // The ranges are applied to fields of this page, so all five edits have to exist by now.
  controls::ApplyFieldRanges(*this, foam_wizard::SpeedKerfPageRanges());
  maxKerf_ = controls::WithControlId(new QLabel(this), 1830);
  auto* speedSelected = foam_wizard_ui::Button(this, 1828, foam_ui::Text(tid::kFcwApplyToTheSelectedBlock));
  auto* speedAll = foam_wizard_ui::Button(this, 1829, foam_ui::Text(tid::kFcwApplyToALLBlocks));
  auto* kerfSelected = foam_wizard_ui::Button(this, 1806, foam_ui::Text(tid::kFcwApplyTheseKerfValuesToTheSelectedItemOfTheTr));
  auto* kerfAll = foam_wizard_ui::Button(this, 1807, foam_ui::Text(tid::kFcwApplyTheseKerfValuesToALLTheItemsOfTheTreeLi));
  auto* smart = foam_wizard_ui::Button(this, 1808, foam_ui::Text(tid::kFcwApplySmartKerfValuesToALLTheItemsOfTheTreeLi));
  previewType_ = controls::WithControlId(new QComboBox(this), 1833);
  controls::FillOptionCombo(this, 1833, tid::kCutPreviewOptions, 2);
  auto* preview3d = foam_wizard_ui::Button(this, 1020, foam_ui::Text(tid::kFcw3DPreviewOfTheSelectedBlock));

  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CFoamCuttingWizardPage2::OnSelection);
  // A double click is a shortcut for one of the two strategy buttons: a cut row opens the entry
  // and exit dialog, a block or external row the block strategy.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] {
    const auto item = foam_wizard::DecodeTreeItem(SelectedData());
    if (SelectedData() <= 0) return;
    if (item.cut >= 0)
      OnEntryExit();
    else
      OnBlockStrategy();
  });
  connect(strategy, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::OnBlockStrategy);
  connect(entryExit_, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::OnEntryExit);
  // Shared by the two speed buttons. With nothing selected and all false, targets stays empty and
  // no block is addressed. Speeds do not alter the drawn outlines, so only the labels are
  // rewritten.
  const auto applySpeeds = [this](bool all) {
    ReadEdits();
    const foam_wizard::SpeedKerfValues v{values_[0], values_[1], values_[2], values_[3], values_[4]};
    CBlocchi& blocks = Project().BlocchiToCut;
    std::vector<int> targets;
    if (all) {
      for (int i = 0; i < blocks.GetSize(); ++i) targets.push_back(i);
    } else if (SelectedData() > 0) {
      // Any row of a block will do, its cuts and external surfaces included, since just the block
      // number is used.
      targets = foam_wizard::TargetBlocks(blocks, foam_wizard::DecodeTreeItem(SelectedData()).block,
                                          brothers_->isChecked());
    }
    foam_wizard::ApplySpeeds(blocks, targets, v);
    RewriteLabels();
  };
  connect(speedSelected, &QPushButton::clicked, this, [applySpeeds] { applySpeeds(false); });
  connect(speedAll, &QPushButton::clicked, this, [applySpeeds] { applySpeeds(true); });
  connect(kerfSelected, &QPushButton::clicked, this, [this] {
    if (SelectedData() <= 0) return;
    ReadEdits();
    const foam_wizard::SpeedKerfValues v{values_[0], values_[1], values_[2], values_[3], values_[4]};
    // Unlike the speeds, kerf goes to the selected item itself, be it block, external surfaces or
    // one cut; the two check boxes widen the target.
    foam_wizard::ApplyKerfToItem(Project(), foam_wizard::DecodeTreeItem(SelectedData()), v, brothers_->isChecked(),
                                 same_->isChecked());
    AfterChange();
  });
  connect(kerfAll, &QPushButton::clicked, this, [this] {
    ReadEdits();
    const foam_wizard::SpeedKerfValues v{values_[0], values_[1], values_[2], values_[3], values_[4]};
    foam_wizard::ApplyKerfToAllItems(Project(), v);
    AfterChange();
  });
  connect(smart, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::OnSmartKerf);
  connect(previewType_, &QComboBox::activated, this, [this] {
    BuildPreview(true);
    // Focus goes back to the tree so the arrow keys move between rows again instead of changing
    // the preview type.
    tree_->setFocus();
  });
  connect(preview3d, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::On3DPreview);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwTreeListOfTheBlocksAndCuttingItems), this), 0, 0);
  grid->addWidget(tree_, 1, 0, 8, 1);
  grid->addWidget(strategy, 1, 1, 1, 3);
  grid->addWidget(entryExit_, 2, 1, 1, 3);
  grid->addWidget(brothers_, 3, 1);
  grid->addWidget(same_, 3, 2);
  const int speedLabels[3] = {tid::kFcwCutting, tid::kFcwReturning, tid::kFcwOutFoam};
  const QString speedUnit = ToQ(g_pUnits()->SpeedUnitAbbrev());
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(foam_ui::Text(speedLabels[i]), this), 4, 1 + i);
    auto* row = new QHBoxLayout;
    row->addWidget(speeds_[i]);
    // The unit labels take the ids between those of the edits: 1810 + 2 * i gives 1810, 1812 and
    // 1814 beside edits 1809, 1811 and 1813.
    row->addWidget(controls::WithControlId(new QLabel(speedUnit, this), 1810 + 2 * i));
    grid->addLayout(row, 5, 1 + i);
  }
  grid->addWidget(speedSelected, 6, 1);
  grid->addWidget(speedAll, 6, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwRootSide), this), 7, 1);
  grid->addWidget(kerf_[0], 7, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwTipSide), this), 8, 1);
  grid->addWidget(kerf_[1], 8, 2);
  grid->addWidget(controls::WithControlId(new QLabel(foam_wizard_ui::Unit(), this), 1643), 8, 3);
  grid->addWidget(maxKerf_, 7, 3);
  grid->addWidget(kerfSelected, 9, 1, 1, 3);
  grid->addWidget(kerfAll, 10, 1, 1, 3);
  grid->addWidget(smart, 11, 1, 1, 3);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcw2DPreviewType), this), 9, 0);
  grid->addWidget(previewType_, 10, 0);
  grid->addWidget(preview3d, 11, 0);
  grid->addWidget(Placeholder(), 12, 0, 1, 4);
  grid->setRowStretch(12, 1);
  ShowEdits();
}

void CFoamCuttingWizardPage2::OnSetActive() {
  Trace("OnSetActive");
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  // Kerf and paths are recomputed only on arrival with the direction set to 1, as page 1 does.
  // Otherwise they are kept and only the tree is refilled.
  if (Sheet()->NavigationDirection == 1) {
    platform::WaitCursor wait;
    foam_wizard::RecomputeKerfAndPaths(Project());
  }
  FillTree();
  FinishActivation();
}

// Returns 0 for no selection, which is why callers test for a value above 0 before trusting a
// decoded row. Qt can have a current item that is not selected, so both are checked.
int CFoamCuttingWizardPage2::SelectedData() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  return item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Rebuilds the tree from BlocchiToCut and tries to select the same row again. That row is
// recognised by its stored integer, built from block and cut indices, so it means the same
// position rather than the same block object.
void CFoamCuttingWizardPage2::FillTree() {
  const int keep = SelectedData();
  // clear can report a selection change while rows are being destroyed; the flag makes OnSelection
  // return at once during that time.
  RefillingTree = 1;
  tree_->clear();
  RefillingTree = 0;
  const QSignalBlocker block(tree_);
  CBlocchi& blocks = Project().BlocchiToCut;
  QTreeWidgetItem* reselect = nullptr;
  for (int b = 0; b < blocks.GetSize(); ++b) {
    const CBlocco& blockRec = *blocks.GetAt(b);
    auto* root = new QTreeWidgetItem({ToQ(foam_wizard::BlockTreeLabel(blockRec, b))});
    root->setData(0, Qt::UserRole, foam_wizard::BlockItemData(b));
    root->setIcon(0, FoamTreeImage(0));
    tree_->addTopLevelItem(root);
    // The external row is added before the cuts and is therefore child 0; RewriteLabels depends on
    // this order.
    auto* external = new QTreeWidgetItem({ToQ(foam_wizard::ExternalTreeLabel(blockRec))});
    external->setData(0, Qt::UserRole, foam_wizard::ExternalItemData(b));
    external->setIcon(0, FoamTreeImage(1));
    root->addChild(external);
    for (int c = 0; c < blockRec.Tagli.GetSize(); ++c) {
      auto* cut = new QTreeWidgetItem({ToQ(foam_wizard::CutTreeLabel(*blockRec.Tagli.GetAt(c)))});
      cut->setData(0, Qt::UserRole, foam_wizard::CutItemData(b, c));
      cut->setIcon(0, FoamTreeImage(blockRec.Tagli.GetAt(c)->GetImageIndex()));
      root->addChild(cut);
    }
    root->setExpanded(true);
    for (QTreeWidgetItem* i : {root, external})
      if (i->data(0, Qt::UserRole).toInt() == keep) reselect = i;
    for (int c = 0; c < root->childCount(); ++c)
      if (root->child(c)->data(0, Qt::UserRole).toInt() == keep) reselect = root->child(c);
  }
  // If the remembered row is gone, or nothing was selected, the first block is taken. An empty
  // tree leaves reselect null.
  if (!reselect && tree_->topLevelItemCount() > 0) reselect = tree_->topLevelItem(0);
  if (reselect) {
    // The item is made both current and selected because SelectedData requires the two together.
    tree_->setCurrentItem(reselect);
    reselect->setSelected(true);
  }
  // The tree's signals are still blocked here, so the edits and the preview have to be refreshed
  // by hand. This also runs for an empty tree, where it disables the entry and exit button and
  // clears the picture.
  OnSelection();
}

// Changes texts in place, so selection and expanded rows survive an apply. It expects the tree to
// match the blocks in order; the double bounds keep it inside both if the counts differ.
void CFoamCuttingWizardPage2::RewriteLabels() {
  CBlocchi& blocks = Project().BlocchiToCut;
  for (int b = 0; b < tree_->topLevelItemCount() && b < blocks.GetSize(); ++b) {
    const CBlocco& blockRec = *blocks.GetAt(b);
    QTreeWidgetItem* root = tree_->topLevelItem(b);
    root->setText(0, ToQ(foam_wizard::BlockTreeLabel(blockRec, b)));
    if (root->childCount() > 0) root->child(0)->setText(0, ToQ(foam_wizard::ExternalTreeLabel(blockRec)));
    // Cut c sits at child c + 1, after the external row. A block with 3 cuts has 4 children, and
    // cut 2 is child 3.
    for (int c = 0; c + 1 < root->childCount() && c < blockRec.Tagli.GetSize(); ++c)
      root->child(c + 1)->setText(0, ToQ(foam_wizard::CutTreeLabel(*blockRec.Tagli.GetAt(c))));
  }
}

// Loads the selected row into values_ and the edits. A cut row supplies just the two kerfs, so the
// speeds of the block shown last stay in place; a block or external row supplies all five numbers.
// With no valid row, values_ is left as it was.
void CFoamCuttingWizardPage2::OnSelection() {
  if (RefillingTree) return;
  const int data = SelectedData();
  const auto item = foam_wizard::DecodeTreeItem(data);
  CBlocchi& blocks = Project().BlocchiToCut;
  const CBlocco* b = data > 0 && item.block < blocks.GetSize() ? blocks.GetAt(item.block) : nullptr;
  bool isCut = false;
  if (b && item.cut >= 0 && item.cut < b->Tagli.GetSize()) {
    const CTaglio& t = *b->Tagli.GetAt(item.cut);
    // A cut shows its limited kerf, along with the text for its maximum; a block shows the plain
    // stored kerf and has no maximum text.
    values_[0] = t.LimitedKerf(0);
    values_[1] = t.LimitedKerf(1);
    maxKerf_->setText(ToQ(foam_wizard::CutMaxKerfText(t)));
    isCut = true;
  } else if (b) {
    values_[0] = b->KerfMM[0];
    values_[1] = b->KerfMM[1];
    values_[2] = b->Speed1MM_Sec;
    values_[3] = b->Speed2MM_Sec;
    values_[4] = b->SpeedFastMM_Sec;
    maxKerf_->clear();
  }
  ShowEdits();
  entryExit_->setEnabled(isCut);
  BuildPreview(true);
}

// values_ holds root kerf, tip kerf, cutting, returning and out-of-foam speed, in that order.
// Speeds are kept in mm per second and turned into the user's unit only here, so speed edit i
// shows values_[2 + i].
void CFoamCuttingWizardPage2::ShowEdits() {
  kerf_[0]->SetValue(values_[0]);
  kerf_[1]->SetValue(values_[1]);
  for (int i = 0; i < 3; ++i) speeds_[i]->SetValue(g_pUnits()->SpeedToDisplay(values_[2 + i]), 2);
}

// The reverse of ShowEdits. It must run before values_ is used for an apply, because typing in an
// edit does not update values_.
void CFoamCuttingWizardPage2::ReadEdits() {
  foam_wizard::SpeedKerfValues v;
  v.kerfRoot = kerf_[0]->GetValue();
  v.kerfTip = kerf_[1]->GetValue();
  v.cutting = g_pUnits()->SpeedFromDisplay(speeds_[0]->GetValue());
  v.returning = g_pUnits()->SpeedFromDisplay(speeds_[1]->GetValue());
  v.outFoam = g_pUnits()->SpeedFromDisplay(speeds_[2]->GetValue());
  // What gets stored is the version returned by AcceptSpeedKerf, which may differ from what was
  // typed; the edits themselves are not rewritten here.
  v = foam_wizard::AcceptSpeedKerf(v);
  const double read[5] = {v.kerfRoot, v.kerfTip, v.cutting, v.returning, v.outFoam};
  std::copy(read, read + 5, values_);
}

// For changes that can move the cut lines. The tree keeps its rows, so the selection that the
// preview depends on is untouched.
void CFoamCuttingWizardPage2::AfterChange() {
  RewriteLabels();
  BuildPreview(true);
}

void CFoamCuttingWizardPage2::OnBlockStrategy() {
  if (SelectedData() <= 0) return;
  const int block = foam_wizard::DecodeTreeItem(SelectedData()).block;
  CBlocchi& blocks = Project().BlocchiToCut;
  if (block < 0 || block >= blocks.GetSize()) return;
  // The dialog works on a copy, so cancelling leaves the block as it was; the copy is then handed
  // to ApplyStrategyToBlock for the project.
  CCuttingStrategy s = blocks.GetAt(block)->GetStrategy();
  if (!EditBlockCuttingStrategy(s, this)) return;
  platform::WaitCursor wait;
  foam_wizard::ApplyStrategyToBlock(Project(), block, s, brothers_->isChecked());
  AfterChange();
}

void CFoamCuttingWizardPage2::OnEntryExit() {
  if (SelectedData() <= 0) return;
  const auto item = foam_wizard::DecodeTreeItem(SelectedData());
  CBlocchi& blocks = Project().BlocchiToCut;
  // Block and external rows carry a negative cut and stop here, which matters because the double
  // click and the button both lead to this method.
  if (item.cut < 0 || item.block >= blocks.GetSize() || item.cut >= blocks.GetAt(item.block)->Tagli.GetSize()) return;
  CModoInOutTaglio m = blocks.GetAt(item.block)->Tagli.GetAt(item.cut)->Modo;
  if (!EditEntryExitStrategy(m, this)) return;
  platform::WaitCursor wait;
  foam_wizard::ApplyEntryExitToCut(Project(), item.block, item.cut, m, same_->isChecked());
  AfterChange();
}

void CFoamCuttingWizardPage2::OnSmartKerf() {
  CDialSmartKerf dialog(this);
  // The dialog gets the block list itself by pointer, whereas Settings is only seeded from the
  // values on the page, with the root-side kerf as the mean. Of those settings, just the speed
  // reference is read back.
  dialog.Blocks = &Project().BlocchiToCut;
  dialog.Settings.MeanKerf = values_[0];
  dialog.Settings.CuttingSpeed = values_[2];
  dialog.Settings.ReturningSpeed = values_[3];
  dialog.Settings.SpeedReference = Project().FoamJob.GCodeStrategy.TipoCalcoloF;
  if (dialog.exec() != QDialog::Accepted) return;
  Project().FoamJob.GCodeStrategy.TipoCalcoloF = dialog.Settings.SpeedReference;
  platform::WaitCursor wait;
  // The speed reference is stored first and the paths recomputed after it, so that the
  // recomputation sees the new choice and the preview shows its result.
  foam_wizard::RecomputeKerfAndPaths(Project());
  AfterChange();
}

// Hands the selected block's two carriage paths to the simulation, shifted so that the lowest
// point of the cutting paths lies at y = 0. Any row of the block will do.
void CFoamCuttingWizardPage2::On3DPreview() {
  if (SelectedData() <= 0) return;
  const int block = foam_wizard::DecodeTreeItem(SelectedData()).block;
  CBlocchi& blocks = Project().BlocchiToCut;
  if (block < 0 || block >= blocks.GetSize()) return;
  const CBlocco& b = *blocks.GetAt(block);
  CRectD r = b.CarriagePath[0].GetBounds();
  const CRectD r1 = b.CarriagePath[1].GetBounds();
  r.SetUnion(r.left, r.top, r.right, r.bottom, r1.left, r1.top, r1.right, r1.bottom);
  CBox3D box;
  box.SetUnion(b.XYZPath[0].GetBounds(), b.XYZPath[1].GetBounds());
  GCodePreview preview;
  // Width and height come from the union of both sides, so one frame holds both paths. With bottom
  // -30 and top 50 the height is 50 + 30 + 2 = 82, and the cutting paths then run from 0 to 80.
  // The third size is the X extent of the two 3D paths.
  preview.sizesMM = {r.right - r.left, r.top - r.bottom + 2.0, box.SizeX()};
  for (int s = 0; s < 2; ++s) {
    CPointArray& list = preview.carriage[static_cast<size_t>(s)];
    // Side 0's shaping path decides for both sides whether there is one to copy.
    if (!b.ShapingCarriagePath[0].IsEmpty()) list.Copy(b.ShapingCarriagePath[static_cast<size_t>(s)]);
    list.Copy(b.CarriagePath[static_cast<size_t>(s)], true);
    // Both sides are lowered by the same amount, which keeps their relative height.
    for (int i = 0; i < list.GetSize(); ++i) list[i].y -= r.bottom;
  }
  SimulatePreview(FoamJobOf(Project()), preview);
}

namespace {

// The gap between the two faces of a page-2 preview besides the block's clearances.
constexpr double kFacePreviewSpacingMM = 10.0;
// A real-path preview keeps this share of each face's height between them.
constexpr double kRealPathGapShare = 5.0 / 9.0;

// The points turned by pi about the centre: an inverted block's face.
CPointArray TurnedHalfRound(const CPointArray& points, const CPoint2D& centre) {
  // A half turn is twice the centre minus the point: about (50, 10), the point (20, 15) goes to
  // (80, 5). The order of points is kept.
  CPointArray out;
  for (int i = 0; i < points.GetSize(); ++i) out.AddPoint(2 * centre.x - points[i].x, 2 * centre.y - points[i].y);
  return out;
}

// Both faces share one drawing. The caller notes the entity count before drawing a face and passes
// it as first, so only what was added since then moves.
void MoveEntitiesFrom(CQvxCurves& all, int first, double dx, double dy) {
  for (int i = first; i < all.GetCount(); ++i) drawing::TranslateEntity(*all.GetAt(i), dx, dy);
}

}  // namespace

// Draws the root and tip faces of the selected block, one above the other, in the page's own
// drawing. Each face is drawn in its own coordinates and then moved as a group; mirroring and the
// shift to the left edge follow for both together, and the labels come last. With no valid row the
// drawing is cleared and shown empty.
void CFoamCuttingWizardPage2::BuildPreview(bool fit) {
  ClearOwnDrawing();
  const int data = SelectedData();
  const auto item = foam_wizard::DecodeTreeItem(data);
  CBlocchi& blocks = Project().BlocchiToCut;
  if (data > 0 && item.block >= 0 && item.block < blocks.GetSize()) {
    const CBlocco& b = *blocks.GetAt(item.block);
    CCadDrawing& d = OwnDrawing();
    CQvxCurves& all = foam_wizard_ui::Entities(d);
    const bool real = previewType_->currentIndex() == 1;
    const auto& drawers = wing_editors::SharedPreviewLayerDrawers();
    const auto unavailable = [&] {
      if (drawers.ribUnavailable) drawers.ribUnavailable(d);
    };
    // Keeps each face's vertical shift so that its label can be moved by the same amount later.
    double offsets[2] = {0.0, 0.0};
    const CCentina* stations[2] = {b.GetSection(0), b.GetSection(1)};
    // One left edge for both sides, so the horizontal offset between the root and tip carriages
    // stays visible in the real-path view.
    const double carriageLeft = std::min(b.CarriagePath[0].GetBounds().left, b.CarriagePath[1].GetBounds().left);
    for (int s = 0; s < 2; ++s) {
      const size_t side = static_cast<size_t>(s);
      const int first = all.GetCount();
      double dx = 0.0, dy = 0.0;
      if (real) {
        const CRectD e = b.CarriagePath[side].GetBounds();
        if (b.CarriagePath[side].GetSize() >= 2) {
          const double centre = (e.top + e.bottom) / 2;
          foam_wizard_ui::AddPath(d, b.CarriagePath[side], 5, -carriageLeft, -centre);
          foam_wizard_ui::AddPath(d, b.ShapingCarriagePath[side], 5, -carriageLeft, -centre);
        } else {
          unavailable();
        }
        // Each path is already centred on y = 0 here. With both heights 90 and LowerSpaceMM 5, the
        // root centre goes to 50 + 5 + 10 = 65 and the tip centre to -50; the root then spans 20
        // to 110 and the tip -95 to -5, a gap of 25.
        const double height = std::fabs(e.top - e.bottom);
        dy = s == 0 ? kRealPathGapShare * height + b.Strategy.LowerSpaceMM + kFacePreviewSpacingMM
                    : -kRealPathGapShare * height;
      } else {
        const CCentina* station = stations[s];
        const bool turned = b.TOP_DOWN != 0;
        // The root station's bay towards the next station, the tip's towards the previous.
        const CQvxCurves* rib = station ? wing_editors::BayRibRegions(station->Section, s == 0 ? 1 : 0) : nullptr;
        if (!rib) {
          unavailable();
        } else {
          for (int k = 0; k < rib->GetCount(); ++k) {
            const int at = all.AddCopy(*rib->GetAt(k), nullptr, 0);
            // A negative index from AddCopy means there is no entity to turn. The copy is rotated,
            // so the station's own rib is not altered.
            if (CQvxCurve* e = at >= 0 ? all.GetAt(at) : nullptr; e && turned)
              drawing::RotateEntity(*e, b.FlipCentre[side], std::numbers::pi);
          }
        }
        // The cutting paths are added as stored, while the rib and the red kerf lines are turned
        // about FlipCentre when the block is upside down.
        foam_wizard_ui::AddPath(d, b.ShapingCutPath[side], 5);
        foam_wizard_ui::AddPath(d, b.XYPath[side], 5);
        const auto red = [&](const CPointArray& points) {
          foam_wizard_ui::AddPath(d, turned ? TurnedHalfRound(points, b.FlipCentre[side]) : points, 1, 0, 0, 2);
        };
        if (item.external) {
          // The surface curves after the kerf, arcs kept.
          for (const bool upper : {true, false}) {
            const CQvxCurve& kerfed = b.KerfCurve(s, upper);
            // Only polylines are drawn; a kerf curve of another kind is passed over.
            if (kerfed.GetKind() != drawing::kKindPolyline) continue;
            const int at = all.AddCopy(kerfed, nullptr, 0);
            if (CQvxCurve* e = at >= 0 ? all.GetAt(at) : nullptr) {
              e->SetColor(1);
              e->SetLineweight(20);
              if (turned) drawing::RotateEntity(*e, b.FlipCentre[side], std::numbers::pi);
            }
          }
        } else if (item.cut >= 0 && item.cut < b.Tagli.GetSize()) {
          red(b.Tagli.GetAt(item.cut)->KerfPoints[side]);
        }
        const CRectD rootBox = stations[0] ? stations[0]->Section.Outline.GetExtents() : CRectD{};
        if (s == 0) {
          // Only the root face is raised; the tip keeps dy = 0. A root outline 40 high with both
          // spaces at 5 gives 60 + 10 + 10 = 80.
          dy = 1.5 * std::fabs(rootBox.top - rootBox.bottom) + b.Strategy.UpperSpaceMM + b.Strategy.LowerSpaceMM +
               kFacePreviewSpacingMM;
        } else if (stations[0] && stations[1]) {
          // Lines up the left ends of the two outlines: with the root starting at 0 and the tip at
          // 100, the tip moves by -100. Without both stations there is nothing to align and dx
          // stays 0.
          dx = rootBox.left - stations[1]->Section.Outline.GetExtents().left;
        }
      }
      MoveEntitiesFrom(all, first, dx, dy);
      offsets[s] = dy;
    }
    // Seen from the side the wire enters: the home side on the left.
    if (!real && b.Strategy.TipoCutDir == b.TOP_DOWN) all.MirrorAll(CPoint2D(0, 10), CPoint2D(0, -10));
    if (all.GetCount() > 0) {
      const CRectD e = d.GetExtents();
      all.MoveAll(-e.left, 0);
    }
    // Labels are added after the mirroring and the shift; earlier, they would be mirrored and
    // would widen the extents used for the shift.
    if (drawers.rootTipLabel)
      for (int s = 0; s < 2; ++s) {
        const int first = all.GetCount();
        drawers.rootTipLabel(d, s == 1);
        MoveEntitiesFrom(all, first, 0.0, offsets[s]);
      }
    all.RecomputeExtents(false);
  }
  ShowDrawing(&OwnDrawing(), fit);
}
