/*
 * Runs the wizard page that orders the blocks to be cut, sets the size of the foam they are cut
 * from and draws the result. The project is the shared state: handlers change or recompute FoamJob
 * and FoamValues, then FillList, ShowSizes and BuildPreview read them back into the widgets.
 * ApplySpecified is the common way in for size changes, and the placement handler runs it both
 * before and after its dialog. A row in the list stands for a position in the cutting order, so
 * the selected row is what links list, buttons, dialogs and preview.
 */
#include "foam_cutting/ui/foam_cutting_wizard.h"
#include "foam_cutting/ui/foam_cutting_wizard_internal.h"

#include <QButtonGroup>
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

// ---- page 3 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage3::CFoamCuttingWizardPage3(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage3", foam_ui::Text(tid::kFcw3SetCuttingOrderAndFoamBlockSize), parent) {
  controls::SetControlId(this, 115);
}

void CFoamCuttingWizardPage3::OnInitDialog() {
  Trace("OnInitDialog");
  list_ = foam_wizard_ui::ListView(this, 1188, {foam_ui::Text(tid::kColumnName), foam_ui::Text(tid::kBlockSizeColumn)}, {100, 170});
  // Both lower-space fields are output only: BuildPreview fills them for the selected block, so
  // they are made read-only here.
  lower_[0] = new CEditDoubleUM(this, 1928);
  lower_[1] = new CEditDoubleUM(this, 1927);
  for (auto* e : lower_) e->setReadOnly(true);
  up_ = foam_wizard_ui::Button(this, 1837, foam_ui::Text(tid::kFcwMoveUpTheSelectedBlockInTheCuttingList));
  down_ = foam_wizard_ui::Button(this, 1838, foam_ui::Text(tid::kFcwMoveDownTheSelectedBlockInTheCuttingList));
  const int sizeIds[3] = {1839, 1841, 1843};
  // Edit and minimum label ids alternate: the edits take 1839, 1841 and 1843, the labels 1840,
  // 1842 and 1844. Index 0, 1, 2 means length, width, height in both arrays, which ShowSizes and
  // ApplySpecified rely on.
  for (int i = 0; i < 3; ++i) {
    size_[i] = new CEditDoubleUMPos(this, sizeIds[i]);
    minimum_[i] = controls::WithControlId(new QLabel(this), 1840 + 2 * i);
  }
  controls::ApplyFieldRanges(*this, foam_wizard::FoamSizeRanges());
  auto* applyMin = foam_wizard_ui::Button(this, 1845, foam_ui::Text(tid::kFcwApplyMinSize));
  auto* applySpecified = foam_wizard_ui::Button(this, 1846, foam_ui::Text(tid::kFcwApplySpecifiedValues));
  ignoreMinZ_ = controls::WithControlId(new QCheckBox(foam_ui::Text(tid::kFcwIgnoreMinHeightSeeHelp), this), 1730);
  auto* placement =
      foam_wizard_ui::Button(this, 1823, foam_ui::Text(tid::kFcwGoToBlockPlacementInTheFoamBlockMaterialDial));
  auto* jobStrategy = foam_wizard_ui::Button(this, 1824, foam_ui::Text(tid::kFcwGotToCustomizeTheCuttingStrategyAndSettingsO));
  auto* preview3d = foam_wizard_ui::Button(this, 1020, foam_ui::Text(tid::kFcw3DPreviewOfAllTheBlocks));
  auto* preview3dSides = foam_wizard_ui::Button(this, 1021, foam_ui::Text(tid::kFcw3DPreviewOfTheSideShapingOfTheFoam));
  previewType_ = controls::WithControlId(new QComboBox(this), 1226);
  controls::FillOptionCombo(this, 1226, tid::kCutViewOptions, 4);

  // A selection change affects the move buttons and the highlighted block, so both are refreshed.
  // Rebuilding the preview also refreshes the two lower-space fields.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    UpdateButtons();
    BuildPreview(true);
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &CFoamCuttingWizardPage3::OnPlacement);
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(+1); });
  // The minimum sizes are first written into the edit fields because ApplySpecified takes its
  // input from there. Both apply buttons thus share one path into the project.
  connect(applyMin, &QPushButton::clicked, this, [this] {
    const CFoamJob& j = Project().FoamJob;
    size_[0]->SetValue(j.NeededLengthMM);
    size_[1]->SetValue(j.NeededWidthMM);
    size_[2]->SetValue(j.NeededHeightMM);
    ApplySpecified();
  });
  connect(applySpecified, &QPushButton::clicked, this, &CFoamCuttingWizardPage3::ApplySpecified);
  connect(placement, &QPushButton::clicked, this, &CFoamCuttingWizardPage3::OnPlacement);
  connect(jobStrategy, &QPushButton::clicked, this, &CFoamCuttingWizardPage3::OnJobStrategy);
  connect(preview3d, &QPushButton::clicked, this, [this] { On3DPreview(false); });
  connect(preview3dSides, &QPushButton::clicked, this, [this] { On3DPreview(true); });
  connect(previewType_, &QComboBox::activated, this, [this] {
    BuildPreview(true);
    list_->setFocus();
  });

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwCuttingOrderedListOfTheBlocks), this), 0, 0);
  // The list spans grid rows 1 to 6 beside the controls, leaving row 7 to the drawing, which is
  // the only row given stretch and so takes the spare height.
  grid->addWidget(list_, 1, 0, 6, 1);
  grid->addWidget(up_, 1, 1);
  grid->addWidget(down_, 2, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwLeftSideLowerSpaceOfSelBlock), this), 3, 1);
  grid->addWidget(lower_[0], 3, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwRightSideLowerSpaceOfSelBlock), this), 4, 1);
  grid->addWidget(lower_[1], 4, 2);
  const char* sizeLabels[3] = {"Length (L):", "Width (W):", "Height (H):"};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(tr(sizeLabels[i]), this), i, 3);
    grid->addWidget(size_[i], i, 4);
    grid->addWidget(minimum_[i], i, 5);
  }
  grid->addWidget(applyMin, 3, 3);
  grid->addWidget(applySpecified, 3, 4);
  grid->addWidget(ignoreMinZ_, 4, 3, 1, 2);
  grid->addWidget(placement, 5, 1, 1, 2);
  grid->addWidget(jobStrategy, 5, 3, 1, 2);
  grid->addWidget(preview3d, 6, 1);
  grid->addWidget(preview3dSides, 6, 2);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwSelectThe2DPreviewDisplayedInTheBelowPicture), this), 6, 3);
  grid->addWidget(previewType_, 6, 4, 1, 2);
  grid->addWidget(Placeholder(), 7, 0, 1, 6);
  grid->setRowStretch(7, 1);
  UpdateButtons();
}

void CFoamCuttingWizardPage3::OnSetActive() {
  Trace("OnSetActive");
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  // The main job is computed on entry only when NavigationDirection is 1; any other arrival shows
  // what FoamJob already holds. It must come before FillList and ShowSizes, since both display its
  // results.
  if (Sheet()->NavigationDirection == 1) foam_wizard::ComputeMainJobOnEntry(Project());
  FillList();
  ShowSizes();
  FinishActivation();
}

int CFoamCuttingWizardPage3::SelectedRow() const { return foam_wizard_ui::CurrentRow(list_); }

void CFoamCuttingWizardPage3::FillList() {
  CProgetto& p = Project();
  // The row is remembered before the list is cleared, because clearing loses the selection.
  const int keep = SelectedRow();
  {
    // Clearing and reselecting would otherwise emit selection changes and rebuild the preview on a
    // half-filled list. The blocker ends with this scope, and the single refresh below it then
    // runs on the complete list.
    const QSignalBlocker block(list_);
    list_->clear();
    const auto& order = p.FoamJob.IndiciBlocchiToCut;
    for (size_t i = 0; i < order.size(); ++i) {
      const CBlocco* b = BlockInCuttingOrder(p, static_cast<int>(i));
      if (!b) continue;
      auto* item = new QTreeWidgetItem(
          {ToQ(b->GetDisplayName(static_cast<int>(i))), ToQ(foam_wizard::CuttingListSizeText(*b))});
      item->setData(0, Qt::UserRole, order[i]);
      list_->addTopLevelItem(item);
    }
    // With nothing selected beforehand the first row is chosen, so a negative row becomes 0.
    foam_wizard_ui::SelectRow(list_, std::max(keep, 0));
  }
  UpdateButtons();
  BuildPreview(true);
}

void CFoamCuttingWizardPage3::ShowSizes() {
  const CProgetto& p = Project();
  const CFoamJob& j = p.FoamJob;
  // The minimum comes from what the job needs, the edit value from the foam size stored in the
  // project. Both arrays keep the length, width, height order of the widgets.
  const double minimum[3] = {j.NeededLengthMM, j.NeededWidthMM, j.NeededHeightMM};
  const double value[3] = {p.FoamValues.FoamSizeXMM, p.FoamValues.FoamSizeYMM, p.FoamValues.FoamSizeZMM};
  for (int i = 0; i < 3; ++i) {
    minimum_[i]->setText(foam_wizard_ui::Unit() + foam_ui::Text(tid::kFcwMin) +
                         ToQ(g_pUnits()->FormatLengthWithUnit(minimum[i], 2, 3)));
    size_[i]->SetValue(value[i]);
  }
  ignoreMinZ_->setChecked(p.FoamValues.IGNORE_MIN_Z != 0);
}

// Up needs a row above and down a row below. With three blocks, row 0 enables only down, row 1
// both, and row 2 only up, since 2 < 2 is false.
void CFoamCuttingWizardPage3::UpdateButtons() {
  const int row = SelectedRow();
  up_->setEnabled(row > 0);
  down_->setEnabled(row < list_->topLevelItemCount() - 1);
}

// A step of -1 moves the selected block earlier in the cutting order, +1 later. The early return
// needs both a false result and a missing row or a target outside the list, such as row 0 with
// step -1.
void CFoamCuttingWizardPage3::Move(int step) {
  const int row = SelectedRow();
  platform::WaitCursor wait;
  if (!foam_wizard::MoveInCuttingOrder(Project(), row, step) && (row < 0 || row + step < 0 ||
                                                                 row + step >= list_->topLevelItemCount()))
    return;
  FillList();
  // FillList reselects the old row number, which now holds the neighbour, so the selection has to
  // follow the moved block. Moving row 2 up leaves row 2 selected after the refill, and this line
  // selects row 1.
  foam_wizard_ui::SelectRow(list_, row + step);
  UpdateButtons();
}

// Passes the three edit fields and the check box to the project, then reloads list, preview and
// fields from it. The fields therefore end up showing what the project stores, not merely what was
// typed.
void CFoamCuttingWizardPage3::ApplySpecified() {
  platform::WaitCursor wait;
  foam_wizard::ApplyFoamSize(Project(), size_[0]->GetValue(), size_[1]->GetValue(), size_[2]->GetValue(),
                             ignoreMinZ_->isChecked());
  FillList();
  ShowSizes();
}

void CFoamCuttingWizardPage3::OnPlacement() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Sizes typed but not yet applied are committed first, because the height test below compares
  // against the project's foam size. The refill keeps the selected row, so the row read above
  // still applies.
  ApplySpecified();
  CBlocco* b = BlockInCuttingOrder(Project(), row);
  if (!b) return;
  CDialBlockPlacement dialog(this);
  // The dialog edits its own Strategy member, which is copied back only on acceptance, so
  // cancelling leaves the block's strategy as it was.
  dialog.Strategy = b->GetStrategy();
  dialog.BlockHeightMM = foam_wizard::PlacedBlockHeight(*b);
  // The flag is 0 when the foam is at least 0.1 mm lower than the needed height. For a needed 50
  // mm, foam of 49 mm gives 49.9 >= 49 and so 0, while foam of 50 mm gives 1.
  dialog.HeightButtonEnabled = Project().FoamJob.NeededHeightMM - 0.1 >= Project().FoamValues.FoamSizeZMM ? 0 : 1;
  if (dialog.exec() != QDialog::Accepted) return;
  b->Strategy.CopyFrom(dialog.Strategy);
  platform::WaitCursor wait;
  // The new strategy changes the cutting paths, and the main job is computed after them.
  // ApplySpecified comes last so that list, sizes and preview show the recomputed job.
  ComputeCuttingPaths(Project());
  ComputeMainJob(Project());
  ApplySpecified();
}

void CFoamCuttingWizardPage3::OnJobStrategy() {
  CDialCuttingStrategyJob dialog(Project(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  platform::WaitCursor wait;
  // Same order as after a placement change: cutting paths first, then the main job, then the
  // drawing made from them.
  ComputeCuttingPaths(Project());
  ComputeMainJob(Project());
  BuildPreview(true);
}

void CFoamCuttingWizardPage3::On3DPreview(bool sides) {
  CProgetto& p = Project();
  const CProjectFoamValues& f = p.FoamValues;
  GCodePreview preview;
  // The first two sizes span the plane the wire faces are drawn in, the third is the remaining
  // dimension. Foam with X 600, Y 200 and Z 50 gives 600, 50, 200 for the side shaping and 200,
  // 50, 600 for the blocks.
  preview.sizesMM = sides ? std::array<double, 3>{f.FoamSizeXMM, f.FoamSizeZMM, f.FoamSizeYMM}
                          : std::array<double, 3>{f.FoamSizeYMM, f.FoamSizeZMM, f.FoamSizeXMM};
  const CShapingPath& shaping = sides ? p.FoamJob.SideShaping : p.FoamJob.LeTeShaping;
  // The foam's own shaping path goes in first for both carriages; the main job then brings in each
  // block's placed path in cutting order, while the side preview shows the shaping alone.
  for (int s = 0; s < 2; ++s) preview.carriage[static_cast<size_t>(s)].Copy(shaping.face[static_cast<size_t>(s)]);
  if (!sides)
    for (size_t i = 0; i < p.FoamJob.IndiciBlocchiToCut.size(); ++i)
      if (const CBlocco* b = BlockInCuttingOrder(p, static_cast<int>(i)))
        for (int s = 0; s < 2; ++s)
          preview.carriage[static_cast<size_t>(s)].Copy(b->PlacedCarriagePath[static_cast<size_t>(s)], true);
  SimulatePreview(FoamJobOf(p), preview);
}

// Redraws the page's own drawing for the chosen view: types 0 and 1 show one carriage face in the
// Y-Z plane, 2 shows the foam from above in X-Y, and the remaining choice shows it from the rear
// in X-Z. The selected block gets colour 1 and width 2, the others colour 5 and width 0.
void CFoamCuttingWizardPage3::BuildPreview(bool fit) {
  platform::WaitCursor wait;
  ClearOwnDrawing();
  CProgetto& p = Project();
  const CProjectFoamValues& f = p.FoamValues;
  CCadDrawing& d = OwnDrawing();
  // A combo box without a current item reports -1, which would index the face arrays below out of
  // range, so it is treated as view 0.
  const int type = std::max(0, previewType_->currentIndex());
  const int selected = SelectedRow();
  const int n = static_cast<int>(p.FoamJob.IndiciBlocchiToCut.size());
  if (type <= 1) {
    foam_wizard_ui::AddRectangle(d, 0, 0, f.FoamSizeYMM, f.FoamSizeZMM, 5);
    foam_wizard_ui::AddPath(d, p.FoamJob.LeTeShaping.face[static_cast<size_t>(type)], 1);
    for (int i = 0; i < n; ++i)
      if (const CBlocco* b = BlockInCuttingOrder(p, i))
        foam_wizard_ui::AddPath(d, b->PlacedCarriagePath[static_cast<size_t>(type)], i == selected ? 1 : 5, 0, 0, i == selected ? 2 : 0);
  } else {
    const bool top = type == 2;
    foam_wizard_ui::AddRectangle(d, 0, 0, f.FoamSizeXMM, top ? f.FoamSizeYMM : f.FoamSizeZMM, 5);
    for (int i = 0; i < n; ++i) {
      const CBlocco* b = BlockInCuttingOrder(p, i);
      if (!b) continue;
      const int colour = i == selected ? 1 : 5, width = i == selected ? 2 : 0;
      CPointArray views[2], approach[2];
      for (int s = 0; s < 2; ++s) {
        const CPathPointArray& path = b->PlacedXYZPath[static_cast<size_t>(s)];
        for (int k = 0; k < path.GetSize(); ++k) {
          // X is kept in both views; only the vertical axis changes, to Y from above and Z from
          // the rear.
          const CPoint2D at(path[k].x, top ? path[k].y : path[k].z);
          // The equality test takes only points whose kind is exactly kSurface, whereas the bit
          // test on the next line also takes points that carry further flags along with
          // kUpperLine.
          if (path[k].kind == path_flag::kSurface) views[s].AddPoint(at.x, at.y);
          if (path[k].kind & path_flag::kUpperLine) approach[s].AddPoint(at.x, at.y);
        }
        foam_wizard_ui::AddPath(d, views[s], colour, 0, 0, width);
      }
      // The two faces joined at their lowest and at their highest points.
      foam_wizard_ui::AddJoiningLines(d, views[0], views[1], colour, width);
      // From the rear, the wire's approach above the block: its lower-left corners joined.
      if (!top && !approach[0].IsEmpty() && !approach[1].IsEmpty()) {
        const CRectD a = approach[0].GetBounds(), c = approach[1].GetBounds();
        // The joining line is drawn only if both approaches stay above zero height. Lowest points
        // of 60 and 55 are joined; 60 and 0 are not.
        if (a.bottom > 0.0 && c.bottom > 0.0) {
          CPointArray join;
          join.AddPoint(a.left, a.bottom);
          join.AddPoint(c.left, c.bottom);
          foam_wizard_ui::AddPath(d, join, colour, 0, 0, width);
        }
      }
    }
  }
  // The lower space is defined per block, so it is asked for only with a valid row. Index 0 is the
  // left side and 1 the right, matching the labels.
  if (selected >= 0) {
    const auto below = foam_wizard::LowerSpaceBelow(p, selected);
    lower_[0]->SetValue(below[0]);
    lower_[1]->SetValue(below[1]);
  }
  ShowDrawing(&d, fit);
}
