/*
 * Lets the user place the foam on the cutting machine for one of two jobs, main blocks or sides
 * shaping, with one class serving both through job_. The numbers live in the project and are
 * reached through PlacementOf; the edits only mirror them. FillEdits copies project to edits,
 * ReadEdits copies back what was typed, PlaceJob then works the placement into the job, and
 * BuildPreview draws the result from the project. Once the user can type, code that refills the
 * edits must read them first, or the typed text is lost.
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

// ---- pages 4 and 5 ------------------------------------------------------------------------------------

CFoamCuttingWizardPlacementPage::CFoamCuttingWizardPlacementPage(int job, QWidget* parent)
    : CFoamWizardPage(job == 0 ? "CFoamCuttingWizardPage4" : "CFoamCuttingWizardPage5",
                      job == 0 ? foam_ui::Text(tid::kFcw4MainBlocksCuttingFoamBlockPlacementAndSet)
                               : foam_ui::Text(tid::kFcw5SidesShapingCuttingFoamBlockPlacementAndS),
                      parent),
      job_(job) {
  controls::SetControlId(this, job == 0 ? 116 : 599);
}

// Creates the controls, connects them, lays them out and only then loads values. Up to the last
// line reactions_ is 0, so nothing done to the gap edits here can set off OnGapEdited.
void CFoamCuttingWizardPlacementPage::OnInitDialog() {
  Trace("OnInitDialog");
  const int machineIds[3] = {1011, 1052, 1053};
  for (int i = 0; i < 3; ++i) machine_[i] = controls::WithControlId(new QLabel(this), machineIds[i]);
  auto* modify = foam_wizard_ui::Button(this, 1780, foam_ui::Text(tid::kFcwModifyTheseSettings));
  edits_[0] = new CEditDoubleUMPos(this, 1660);
  edits_[1] = new CEditDoubleUMPos(this, 1661);
  edits_[2] = new CEditDoubleUMPos(this, 1662);
  edits_[3] = new CEditDoubleUM(this, 1663);
  controls::ApplyFieldRanges(*this, foam_wizard::PlacementRanges());
  auto* centre = foam_wizard_ui::Button(this, 1911, foam_ui::Text(tid::kFcwCenter));
  auto* optimise = foam_wizard_ui::Button(this, 1244, foam_ui::Text(tid::kFcwOptimizeXAndYPlacement));
  auto* views = new QButtonGroup(this);
  views_[0] = controls::WithControlId(new QRadioButton(foam_ui::Text(tid::kFcwTopViewOfFoamBlockPlacement), this), 1226);
  views_[1] = controls::WithControlId(new QRadioButton(foam_ui::Text(tid::kFcwSideViewOfFoamBlockPlacement), this), 1227);
  views->addButton(views_[0], 0);
  views->addButton(views_[1], 1);
  // Checked before the group is connected. idClicked reports user clicks only, so this start state
  // builds no preview.
  views_[0]->setChecked(true);
  block_ = controls::WithControlId(new QComboBox(this), 1848);
  const int showCaptions[4] = {tid::kFcwShowLeftSide, tid::kFcwShowRightSide, tid::kFcwShowRealLeftCarriagePaths,
                                 tid::kFcwShowRealRightCarriagePaths};
  for (int i = 0; i < 4; ++i) show_[i] = controls::WithControlId(new QCheckBox(foam_ui::Text(showCaptions[i]), this), 1240 + i);
  show_[0]->setChecked(true);
  auto* apply = foam_wizard_ui::Button(this, 1234, foam_ui::Text(tid::kFcwApplyAndUpdatePreview));
  auto* test = foam_wizard_ui::Button(this, 1221, foam_ui::Text(tid::kFcwApplyAndTestPathLimits));
  auto* simulate = foam_wizard_ui::Button(this, 1245, foam_ui::Text(tid::kFcwStart3DCuttingSimulation));

  connect(modify, &QPushButton::clicked, this, &CFoamCuttingWizardPlacementPage::OnModifyMachine);
  // textEdited fires for typing, not for text set by code. OnGapEdited still checks reactions_, as
  // it writes to the gap edits itself.
  connect(edits_[0], &QLineEdit::textEdited, this, [this] { OnGapEdited(true); });
  connect(edits_[1], &QLineEdit::textEdited, this, [this] { OnGapEdited(false); });
  connect(centre, &QPushButton::clicked, this, [this] {
    // Typed values must reach the project first: the centring works on the stored placement, and
    // FillEdits then overwrites the edits. ApplyAndPreview reads the edits again, but by then they
    // match filled_, so no field counts as typed.
    ReadEdits();
    foam_wizard::CentrePlacement(foam_wizard::PlacementOf(Project(), job_));
    FillEdits();
    ApplyAndPreview();
  });
  connect(optimise, &QPushButton::clicked, this, [this] {
    ReadEdits();
    foam_wizard::OptimisePlacement(Project(), job_);
    FillEdits();
    ApplyAndPreview();
  });
  connect(views, &QButtonGroup::idClicked, this, [this] {
    UpdateChecks();
    BuildPreview(true);
  });
  for (auto* c : show_) connect(c, &QCheckBox::clicked, this, [this] { BuildPreview(true); });
  // activated reports a choice made by the user, not the clear and addItem calls in OnSetActive,
  // so filling the list does not redraw the preview for every block added.
  connect(block_, &QComboBox::activated, this, [this] { BuildPreview(true); });
  connect(apply, &QPushButton::clicked, this, &CFoamCuttingWizardPlacementPage::ApplyAndPreview);
  connect(test, &QPushButton::clicked, this, &CFoamCuttingWizardPlacementPage::OnTestLimits);
  connect(simulate, &QPushButton::clicked, this, [this] { SimulateJob(FoamJobOf(Project()), job_); });

  auto* grid = new QGridLayout(this);
  const int machineLabels[3] = {tid::kFcwRightLeftCarriagesDistance, tid::kFcwMaxHorizontalCarriageRun,
                                  tid::kFcwMaxVerticalCarriageRun};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(foam_ui::Text(machineLabels[i]), this), i, 0);
    grid->addWidget(machine_[i], i, 1);
  }
  grid->addWidget(modify, 3, 0);
  if (job_ == 1) grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwNoteCanBeDifferentFromThePreviousPage), this), 3, 1);
  const int editLabels[4] = {tid::kFcwLeft, tid::kFcwRight, tid::kFcwOffsetX, tid::kFcwOffsetY};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(foam_ui::Text(editLabels[i]), this), i, 2);
    grid->addWidget(edits_[i], i, 3);
    grid->addWidget(controls::WithControlId(new QLabel(foam_wizard_ui::Unit(), this), 1302 + i), i, 4);
  }
  grid->addWidget(centre, 0, 5);
  grid->addWidget(optimise, 2, 5);
  grid->addWidget(views_[0], 4, 0);
  grid->addWidget(views_[1], 4, 1);
  grid->addWidget(block_, 4, 2, 1, 2);
  for (int i = 0; i < 4; ++i) grid->addWidget(show_[i], 5, i);
  grid->addWidget(apply, 6, 0);
  grid->addWidget(test, 6, 1);
  grid->addWidget(simulate, 6, 2);
  grid->addWidget(Placeholder(), 7, 0, 1, 6);
  grid->setRowStretch(7, 1);

  // Comes before FillEdits because it can change the stored placement the edits are about to show.
  // A true result means the user is told that the carriage distance was enlarged.
  if (foam_wizard::InitialisePlacement(Project(), job_))
    platform::ShowInfo(platform::LoadText(tid::kCarriageDistanceEnlarged));
  FillEdits();
  UpdateChecks();
  // From here on, typing in one gap edit moves the other.
  reactions_ = 1;
}

void CFoamCuttingWizardPlacementPage::OnSetActive() {
  Trace("OnSetActive");
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  // The job is placed again and the block list rebuilt only on arrival through Next, when earlier
  // pages may have changed the blocks or the foam. Coming back from a later page finds direction
  // -1 and keeps the placement, the chosen block and the drawing as they were.
  if (Sheet()->NavigationDirection == 1) {
    foam_wizard::PlaceJob(Project(), job_);
    ShowMachine();
    block_->clear();
    CProgetto& p = Project();
    for (size_t i = 0; i < p.FoamJob.IndiciBlocchiToCut.size(); ++i)
      if (const CBlocco* b = BlockInCuttingOrder(p, static_cast<int>(i)))
        block_->addItem(ToQ(b->GetDisplayName(static_cast<int>(i))));
    // BuildPreview takes the current row as the place in the cutting order, so a row has to be
    // chosen before it runs.
    block_->setCurrentIndex(0);
    BuildPreview(true);
  }
  ShowMachine();
  FinishActivation();
}

void CFoamCuttingWizardPlacementPage::FillEdits() {
  // The old value is restored rather than set to 1, because OnInitDialog calls this while
  // reactions_ is still 0 and must stay so until it is done.
  const int keep = reactions_;
  reactions_ = 0;
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  edits_[0]->SetValue(*p.dLeft);
  edits_[1]->SetValue(*p.dRight);
  edits_[2]->SetValue(*p.ox);
  edits_[3]->SetValue(*p.oy);
  // The text is read back after SetValue, so it is the rounded form the user sees. ReadEdits
  // compares against exactly this string to tell typed fields from untouched ones.
  for (int i = 0; i < 4; ++i) filled_[i] = edits_[i]->text();
  reactions_ = keep;
}

void CFoamCuttingWizardPlacementPage::ReadEdits() {
  // The placement holds pointers to the stored values of this job, so an assignment through fields
  // changes the project itself.
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  double* fields[4] = {p.dLeft, p.dRight, p.ox, p.oy};
  bool typed[4];
  for (int i = 0; i < 4; ++i) {
    // filled_ is not renewed here. If the user stays on the page after OnWizardNext, a typed field
    // still differs and is simply read again with the same value.
    typed[i] = edits_[i]->text() != filled_[i];
    if (typed[i]) *fields[i] = edits_[i]->GetValue();
  }
  // The carriages stand L apart whatever the edits show: the gap typed last
  // (or the left one) stays and the other takes the rest.
  const bool left = typed[0] || !typed[1];
  // With neither gap or both gaps typed, the left one wins; the right one wins only when it alone
  // was typed. OnGapEdited keeps this in step with the last edit: after left and then right are
  // typed, it has rewritten the left edit and filled_[0], so typed is {false, true} and left
  // becomes false.
  foam_wizard::TypeGap(p, left, left ? *p.dLeft : *p.dRight);
  // Only the main job's offsets are written to the settings file; those of the sides job stay in
  // the project.
  if (job_ == 0) {
    CSettingsFile file;
    file.WriteDouble("FoamSettings", "OXMM", *p.ox);
    file.WriteDouble("FoamSettings", "OYMM", *p.oy);
  }
}

// Shows the stored dimensions converted to the user's length unit. It must be called again after
// anything changes them, since the labels do not follow the project by themselves.
void CFoamCuttingWizardPlacementPage::ShowMachine() {
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  const double values[3] = {*p.L, *p.maxX, *p.maxY};
  for (int i = 0; i < 3; ++i)
    machine_[i]->setText(QString::asprintf("%.3f %s", g_pUnits()->LengthToDisplay(values[i]),
                                           g_pUnits()->LengthUnitAbbrev().c_str()));
}

// Only the side view draws by these four boxes, so they are greyed out in the top view. Their
// check marks survive the change of view.
void CFoamCuttingWizardPlacementPage::UpdateChecks() {
  for (auto* c : show_) c->setEnabled(views_[1]->isChecked());
}

// Keeps the two gaps consistent while the user types. reactions_ is cleared for the duration so
// that writing to an edit cannot start a second round.
void CFoamCuttingWizardPlacementPage::OnGapEdited(bool left) {
  if (!reactions_) return;
  reactions_ = 0;
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  const double before = left ? *p.dLeft : *p.dRight;
  const double typed = edits_[left ? 0 : 1]->GetValue();
  // Typing that leaves the number alone changes nothing: with 100 stored, adding a decimal point
  // and a zero gives 100.0, and neither edit is rewritten under the user's hands.
  if (std::abs(typed - before) > 1e-7) {
    foam_wizard::TypeGap(p, left, typed);
    edits_[left ? 1 : 0]->SetValue(left ? *p.dRight : *p.dLeft);
    // Marks the computed gap as shown, not typed. Without this ReadEdits would take both gaps as
    // typed and prefer the left one even when the right was typed last.
    filled_[left ? 1 : 0] = edits_[left ? 1 : 0]->text();
    // TypeGap may store something other than the typed number. Only then is the edit being typed
    // in rewritten, as setting its text would disturb the cursor on every keystroke.
    if (std::abs((left ? *p.dLeft : *p.dRight) - typed) > 1e-7) {
      edits_[left ? 0 : 1]->SetValue(left ? *p.dLeft : *p.dRight);
      filled_[left ? 0 : 1] = edits_[left ? 0 : 1]->text();
    }
  }
  reactions_ = 1;
}

// The order matters: PlaceJob and BuildPreview work from the project, so the edits are read first,
// and the refill at the end shows the values as they finally stand.
void CFoamCuttingWizardPlacementPage::ApplyAndPreview() {
  platform::WaitCursor wait;
  ReadEdits();
  foam_wizard::PlaceJob(Project(), job_);
  BuildPreview(true);
  FillEdits();
}

void CFoamCuttingWizardPlacementPage::OnModifyMachine() {
  CProgetto& project = Project();
  const auto p = foam_wizard::PlacementOf(project, job_);
  if (job_ == 1) platform::ShowInfo(platform::LoadText(tid::kSidesShapingMachineNote));
  CDial3DPreviewSetting dialog(job_ == 1, this);
  // The dialog works on copies, so cancelling it leaves the project as it was.
  dialog.Values.DistanzaCarrelliMM = *p.L;
  dialog.Values.MaxXCarrelloMM = *p.maxX;
  dialog.Values.MaxYCarrelloMM = *p.maxY;
  dialog.Values.MaterialThicknessMM = p.foamLength;
  dialog.LengthEditable = 0;
  // The carriages stand at either end of the wire with the foam between them, so their distance
  // may not go below the foam's length.
  dialog.MinCarriageDistance = p.foamLength;
  if (dialog.exec() != QDialog::Accepted) return;
  // Saves pending edits before FillEdits below replaces them. After a cancel they stay typed and
  // unread.
  ReadEdits();
  foam_wizard::ApplyMachineDimensions(p, dialog.Values);
  ShowMachine();
  FillEdits();
  // Asked only on the main job's page. The copy goes one way, from the main job to the sides job,
  // after the new dimensions have been stored.
  if (job_ == 0 &&
      platform::Ask(platform::LoadText(tid::kApplyToSidesShapingQuestion), platform::Buttons::YesNo,
                    platform::Answer::Yes) == platform::Answer::Yes)
    foam_wizard::CopyMachineToSidesJob(project);
  ApplyAndPreview();
}

void CFoamCuttingWizardPlacementPage::OnTestLimits() {
  // The test runs on the placed job, so what is in the edits has to be applied first.
  ApplyAndPreview();
  std::vector<std::string> problems;
  const bool ok = foam_wizard::TestJobLimits(Project(), job_, problems);
  const std::string report = FormatLimitTestReport(problems);
  if (ok)
    platform::ShowInfo(report);
  else
    platform::ShowError(report);
}

// Stores and places the job, then tests the limits. Exceeding them does not block the wizard: the
// user sees the report and stays only by answering Yes to correcting them.
WizardMove CFoamCuttingWizardPlacementPage::OnWizardNext() {
  Trace("OnWizardNext");
  ReadEdits();
  foam_wizard::PlaceJob(Project(), job_);
  std::vector<std::string> problems;
  if (!foam_wizard::TestJobLimits(Project(), job_, problems)) {
    platform::ShowError(FormatLimitTestReport(problems));
    if (platform::Ask(platform::LoadText(tid::kCorrectLimitsQuestion), platform::Buttons::YesNo,
                      platform::Answer::Yes) == platform::Answer::Yes)
      return WizardMove::Stay();
  }
  // Set only when the page is really left. The next page's activation reads it to decide whether
  // to rebuild, and the base method that normally sets it is not called here.
  Sheet()->NavigationDirection = 1;
  return WizardMove::Default();
}

namespace {

// Where the sides job squares the block's side s, on the main job's top view:
// its placed side-shaping path is kept turned a quarter turn for the sides
// job, so a quarter turn back puts its span offset along the wire again and
// its chordwise positions across the machine, as the block's own path lies.
// Only an unrotated planform matches that frame. Points 1, 2, 6 and 5 are the
// two squaring lines' ends; an outline narrower than 0.1 (stations square to
// the wire) is only a line and is left out.
void AddSideShapingOutline(CCadDrawing& d, const CBlocco& block, int side, double dLeft, double ox) {
  constexpr double kNarrowestSideOutline = 0.1;
  const CPathPointArray& path = block.PlacedSideShapingXYZPath[static_cast<size_t>(side)];
  // The outline uses indices up to 6, so at least seven points are needed.
  if (path.GetSize() < 7) return;
  CPointArray outline;
  // Point 1 is repeated to close the outline. The quarter turn maps (x, y) to (y + dLeft, ox - x):
  // with dLeft 100 and ox 50, the point (30, 200) lands on (300, 20).
  for (int k : {1, 2, 6, 5, 1}) outline.AddPoint(path[k].y + dLeft, -path[k].x + ox);
  const auto box = outline.GetBounds();
  if (box.right - box.left < kNarrowestSideOutline) return;
  foam_wizard_ui::AddPath(d, outline, 5);
}

}  // namespace

// Draws one of two views. From above, x runs along the wire from carriage 0 at 0 to carriage 1 at
// L, and y is the horizontal carriage run; from the side, x is that run and y the height. Helpers
// append to the drawing, so it is emptied first.
void CFoamCuttingWizardPlacementPage::BuildPreview(bool fit) {
  ClearOwnDrawing();
  CProgetto& project = Project();
  const CProjectFoamValues& f = project.FoamValues;
  const auto p = foam_wizard::PlacementOf(project, job_);
  CCadDrawing& d = OwnDrawing();
  const auto& extent = job_ == 0 ? project.FoamJob.MainJobExtent : project.FoamJob.SidesJobExtent;
  // The foam is turned for the sides job, so its X size then lies along the carriage run in place
  // of its Y size.
  const double foamWidth = job_ == 0 ? f.FoamSizeYMM : f.FoamSizeXMM;
  if (views_[0]->isChecked()) {
    foam_wizard_ui::AddShadedRectangle(d, 0, 0, *p.L, *p.maxX, 254);
    foam_wizard_ui::AddShadedRectangle(d, *p.dLeft, *p.ox, p.foamLength, foamWidth, 51);
    CPointArray run;
    // The stretch each carriage really travels, drawn as a line at its own end of the wire.
    // AddPath copies the points, so the same array can be emptied and used for the second
    // carriage.
    run.AddPoint(0, extent[0].left);
    run.AddPoint(0, extent[0].right);
    foam_wizard_ui::AddPath(d, run, 1);
    run.RemoveAll();
    run.AddPoint(*p.L, extent[1].left);
    run.AddPoint(*p.L, extent[1].right);
    foam_wizard_ui::AddPath(d, run, 1);
    if (const CBlocco* b = BlockInCuttingOrder(project, block_->currentIndex())) {
      CPointArray views[2];
      for (int s = 0; s < 2; ++s) {
        CPointArray& view = views[s];
        if (job_ == 0) {
          if (b->Strategy.TipoRotazioneAsseZ == 0) AddSideShapingOutline(d, *b, s, *p.dLeft, *p.ox);
          // Only the gap along the wire is added here; y is taken from the path as it is. The
          // sides branch works from PlacedXYZPath and has to add both offsets.
          const CPathPointArray& path = b->MachineXYZPath[static_cast<size_t>(s)];
          for (int k = 0; k < path.GetSize(); ++k)
            if (path[k].kind == path_flag::kSurface) view.AddPoint(path[k].x + *p.dLeft, path[k].y);
        } else {
          // The foam lies turned for the sides job: the block's span runs
          // along the carriage run, a quarter turn counter-clockwise.
          const CPathPointArray& path = b->PlacedXYZPath[static_cast<size_t>(s)];
          // With foam Y size 600, dLeft 150 and ox 20, a path point (40, 100) is drawn at (-100 +
          // 600 + 150, 40 + 20), that is (650, 60).
          for (int k = 0; k < path.GetSize(); ++k)
            if (path[k].kind == path_flag::kSurface)
              view.AddPoint(-path[k].y + f.FoamSizeYMM + *p.dLeft, path[k].x + *p.ox);
        }
        foam_wizard_ui::AddPath(d, view, 1);
      }
      // Needs both sides complete, so it follows the loop. It draws nothing if either side has no
      // surface points.
      foam_wizard_ui::AddJoiningLines(d, views[0], views[1], 1);
    }
  } else {
    CPointArray axis;
    axis.AddPoint(-10, 0);
    // Each axis runs 10 past the foam's far edge: width 600 at offset 50 ends at 660.
    axis.AddPoint(foamWidth + *p.ox + 10, 0);
    foam_wizard_ui::AddPath(d, axis, 5);
    axis.RemoveAll();
    axis.AddPoint(0, -10);
    axis.AddPoint(0, f.FoamSizeZMM + *p.oy + 10);
    foam_wizard_ui::AddPath(d, axis, 5);
    // Sizes of 1 or less are left out, so no degenerate rectangle enters the drawing.
    if (*p.maxX > 1 && *p.maxY > 1) foam_wizard_ui::AddShadedRectangle(d, 0, 0, *p.maxX, *p.maxY, 254);
    if (foamWidth > 1 && f.FoamSizeZMM > 1) foam_wizard_ui::AddShadedRectangle(d, *p.ox, *p.oy, foamWidth, f.FoamSizeZMM, 51);
    if (job_ == 0) {
      // The side view of the main job shows all blocks in the cutting order together; the block
      // chosen in the list matters only from above.
      for (size_t i = 0; i < project.FoamJob.IndiciBlocchiToCut.size(); ++i)
        if (const CBlocco* b = BlockInCuttingOrder(project, static_cast<int>(i))) {
          // Boxes 0 and 1 stand for the foam face paths of sides 0 and 1, boxes 2 and 3 for the
          // carriage paths of the same sides.
          if (show_[0]->isChecked()) foam_wizard_ui::AddPath(d, b->FoamFacePath[0], 1);
          if (show_[2]->isChecked()) foam_wizard_ui::AddPath(d, b->MachinePath[0], 1);
          if (show_[1]->isChecked()) foam_wizard_ui::AddPath(d, b->FoamFacePath[1], 1);
          if (show_[3]->isChecked()) foam_wizard_ui::AddPath(d, b->MachinePath[1], 1);
        }
    } else {
      // The sides job has one shaping path for the whole foam, so these lines are drawn once and
      // not per block.
      const CShapingPath& sp = project.FoamJob.SideShaping;
      if (show_[0]->isChecked()) foam_wizard_ui::AddPath(d, sp.face[0], 1);
      if (show_[2]->isChecked()) foam_wizard_ui::AddPath(d, sp.carriage[0], 1);
      if (show_[1]->isChecked()) foam_wizard_ui::AddPath(d, sp.face[1], 1);
      if (show_[3]->isChecked()) foam_wizard_ui::AddPath(d, sp.carriage[1], 1);
      // Every block as it lies in the turned foam, seen along the wire: its
      // two faces by their place along the foam's length and their height,
      // and the lines that join their lowest, highest and frontmost points.
      for (const auto& b : project.BlocchiToCut.items) {
        CPointArray faces[2];
        for (int s = 0; s < 2; ++s) {
          // The placed path is relative to the foam, so ox and oy shift it into the foam rectangle
          // drawn above.
          const CPathPointArray& path = b->PlacedXYZPath[static_cast<size_t>(s)];
          for (int k = 0; k < path.GetSize(); ++k)
            if (path[k].kind == path_flag::kSurface) faces[s].AddPoint(path[k].x + *p.ox, path[k].z + *p.oy);
          foam_wizard_ui::AddPath(d, faces[s], 1);
        }
        foam_wizard_ui::AddJoiningLines(d, faces[0], faces[1], 1, 0, true);
      }
    }
  }
  ShowDrawing(&d, fit);
}
