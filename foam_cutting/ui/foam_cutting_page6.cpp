/*
 * Offers the ways of getting the finished job out of the wizard: machine files, controller
 * programs, a simulation, a placement report and a saved cutting project. Nearly all the work is
 * delegated; the handlers mainly read the current choices when a button is clicked and pass them
 * on with the project. The job radio buttons choose between main blocks and side shaping for the
 * outputs, while the render buttons matter only to DXF files. The controller choice is loaded when
 * the page is initialised and saved when it is destroyed.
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

// ---- page 6 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage6::CFoamCuttingWizardPage6(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage6", foam_ui::Text(tid::kFcw6LastPageCuttingFileCreation), parent) {
  controls::SetControlId(this, 600);
}

CFoamCuttingWizardPage6::~CFoamCuttingWizardPage6() {
  // The combo box is created in OnInitDialog, so a page that was never initialised has no index to
  // save. Qt deletes child widgets only after this body has run, so the box can still be read
  // here.
  if (IsInitialised()) foam_wizard::SaveControllerIndex(controller_->currentIndex());
}

// The ids are those given to addButton: 0 for the main blocks and 1 for the side shaping.
int CFoamCuttingWizardPage6::Job() const { return foam_wizard_ui::CheckedId(jobs_); }
// The id, 0 to 3, is cast directly to DxfPathMode when a DXF file is saved, so the order of the
// render buttons must stay in step with that enumeration.
int CFoamCuttingWizardPage6::RenderMode() const { return foam_wizard_ui::CheckedId(render_); }

void CFoamCuttingWizardPage6::OnInitDialog() {
  Trace("OnInitDialog");
  auto* advanced = foam_wizard_ui::Button(this, 1259, foam_ui::Text(tid::kFcwAdvancedPathSettings));
  // Radio buttons with the same parent exclude one another by default. Separate groups let one job
  // and one render mode be checked at the same time; without them, choosing a render mode would
  // clear the job.
  jobs_ = new QButtonGroup(this);
  auto* mainJob = controls::WithControlId(new QRadioButton(foam_ui::Text(tid::kFcwExportMainBlocksCuttingTheMainCuttingJobToCu),
                                         this),
                        1912);
  auto* sidesJob = controls::WithControlId(new QRadioButton(foam_ui::Text(tid::kFcwExportSidesShapingCuttingAnOptionalCuttingJo),
                                          this),
                         1913);
  jobs_->addButton(mainJob, 0);
  jobs_->addButton(sidesJob, 1);
  mainJob->setChecked(true);
  controller_ = controls::WithControlId(new QComboBox(this), 1916);
  // Items are added in controller order, so the combo index can be used directly as the controller
  // index in the handlers and in the saved setting.
  for (int i = 0; i < foam_wizard::kControllerCount; ++i) controller_->addItem(foam_wizard::Controller(i).name);
  controller_->setCurrentIndex(foam_wizard::LoadControllerIndex());
  auto* run = foam_wizard_ui::Button(this, 1917, foam_ui::Text(tid::kFcwCreateTheRightGcodeAndRunTheSelectedApplicat));
  auto* controllerFile = foam_wizard_ui::Button(this, 1918, foam_ui::Text(tid::kFcwCreateTheRightGcodeForTheSelectedApplication));
  auto* gcode = foam_wizard_ui::Button(this, 1246, foam_ui::Text(tid::kFcwCreateA4AxisGCodeFileForBothCarriages));
  auto* strategy = foam_wizard_ui::Button(this, 1836, foam_ui::Text(tid::kFcwSetGCodeCreationStrategy));
  auto* gmfc = foam_wizard_ui::Button(this, 1258, foam_ui::Text(tid::kFcwCreateAGMFC4AxisCutFileForBothCarriages));
  // Left and right alternate within each format, so a button's index is twice the format number
  // plus the side. The right DAT button, for example, is 2 * 1 + 1 = 3. The connections and the
  // grid below depend on this order.
  QPushButton* sideButtons[6] = {foam_wizard_ui::Button(this, 1247, foam_ui::Text(tid::kFcwCreateADXFFileForLeftCarriage)),
                                 foam_wizard_ui::Button(this, 1248, foam_ui::Text(tid::kFcwCreateADXFFileForRightCarriage)),
                                 foam_wizard_ui::Button(this, 1253, foam_ui::Text(tid::kFcwCreateADATFileForLeftCarriage)),
                                 foam_wizard_ui::Button(this, 1254, foam_ui::Text(tid::kFcwCreateADATFileForRightCarriage)),
                                 foam_wizard_ui::Button(this, 1255, foam_ui::Text(tid::kFcwCreateAHpglPLTFileForLeftCarriage)),
                                 foam_wizard_ui::Button(this, 1256, foam_ui::Text(tid::kFcwCreateAHpglPLTFileForRightCarriage))};
  render_ = new QButtonGroup(this);
  const int renderCaptions[4] = {tid::kFcwRenderTheFullPathAsASinglePolyline, tid::kFcwRenderThePathAsMultiplePolylines,
                                   tid::kFcwRenderThePathUsingOnlyLines, tid::kFcwRenderThePathUsingOnlyPoints};
  QRadioButton* renders[4];
  for (int i = 0; i < 4; ++i) {
    // The control ids run from 1249 to 1252 in the order of the captions, while the group ids
    // start at 0.
    renders[i] = controls::WithControlId(new QRadioButton(foam_ui::Text(renderCaptions[i]), this), 1249 + i);
    render_->addButton(renders[i], i);
  }
  renders[0]->setChecked(true);
  auto* simulate = foam_wizard_ui::Button(this, 1245, foam_ui::Text(tid::kFcwStart3DCuttingSimulation));
  auto* report = foam_wizard_ui::Button(this, 1383, foam_ui::Text(tid::kFcwViewPrintBlockSizeAndPlacement));
  auto* save = foam_wizard_ui::Button(this, 2295, foam_ui::Text(tid::kFcwSaveAsACuttingProject));

  // The dialog starts from the job's current settings, and its record is written back only on
  // acceptance, so cancelling changes nothing. The G-code strategy button follows the same
  // pattern.
  connect(advanced, &QPushButton::clicked, this, [this] {
    CDialAdvancedPath dialog(Project().FoamJob.AdvancedPathSettings, this);
    if (dialog.exec() == QDialog::Accepted) Project().FoamJob.AdvancedPathSettings = dialog.Record();
  });
  connect(strategy, &QPushButton::clicked, this, [this] {
    CDialGCodeStrategy dialog(Project().FoamJob.GCodeStrategy, this);
    if (dialog.exec() == QDialog::Accepted) Project().FoamJob.GCodeStrategy = dialog.Record();
  });
  connect(run, &QPushButton::clicked, this, [this] {
    // An empty selection gives -1, which is no controller index, so nothing is run.
    if (controller_->currentIndex() < 0) return;
    foam_wizard::RunController(Project(), controller_->currentIndex(), Job(), &foam_wizard_ui::StartDetached);
  });
  connect(controllerFile, &QPushButton::clicked, this, &CFoamCuttingWizardPage6::OnControllerFile);
  connect(gcode, &QPushButton::clicked, this,
          [this] { SaveGCodeFile(FoamJobOf(Project()), Job(), 0, GCodeFormatDialogEditor(this)); });
  connect(gmfc, &QPushButton::clicked, this,
          [this] { SaveGmfcCutFile(FoamJobOf(Project()), Job(), GmfcCutDialogEditor(this)); });
  // One pass wires the three buttons of one carriage: side 0 takes buttons 0, 2 and 4, side 1
  // takes 1, 3 and 5. The side is captured by value because the loop variable no longer exists
  // when a button is clicked; job and render mode are instead read at the click.
  for (int side = 0; side < 2; ++side) {
    connect(sideButtons[side], &QPushButton::clicked, this, [this, side] {
      SaveDxfFile(FoamJobOf(Project()), static_cast<DxfPathMode>(RenderMode()), side, Job());
    });
    connect(sideButtons[2 + side], &QPushButton::clicked, this,
            [this, side] { SaveDatFile(FoamJobOf(Project()), side, Job()); });
    connect(sideButtons[4 + side], &QPushButton::clicked, this,
            [this, side] { SaveHpglFile(FoamJobOf(Project()), side, Job()); });
  }
  connect(simulate, &QPushButton::clicked, this, [this] { SimulateJob(FoamJobOf(Project()), Job()); });
  connect(report, &QPushButton::clicked, this, [this] { ShowPlacementReport(Project(), Job()); });
  connect(save, &QPushButton::clicked, this, [this] { SaveFoamCuttingProjectAs(Project()); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(advanced, 0, 0);
  grid->addWidget(mainJob, 1, 0, 1, 3);
  grid->addWidget(sidesJob, 2, 0, 1, 3);
  grid->addWidget(controller_, 3, 0);
  grid->addWidget(run, 3, 1);
  grid->addWidget(controllerFile, 3, 2);
  grid->addWidget(gcode, 4, 0);
  grid->addWidget(strategy, 4, 1);
  grid->addWidget(gmfc, 5, 0);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwNoteUseThenTheGMFCCutScriptExecutionMenuToRu),
                             this),
                  5, 1, 1, 2);
  // Two buttons per row, left carriage in column 0 and right in column 1: index 3 lands in row 6 +
  // 1, column 1. The four render choices fill rows 6 to 9 of column 2 beside them.
  for (int i = 0; i < 6; ++i) grid->addWidget(sideButtons[i], 6 + i / 2, i % 2);
  for (int i = 0; i < 4; ++i) grid->addWidget(renders[i], 6 + i, 2);
  grid->addWidget(simulate, 10, 0);
  grid->addWidget(report, 10, 1);
  grid->addWidget(save, 11, 0);
  grid->setRowStretch(12, 1);
  // No drawing is made on this page, so the placeholder is hidden and not put in the grid.
  Placeholder()->hide();
}

void CFoamCuttingWizardPage6::OnSetActive() {
  Trace("OnSetActive");
  // As the last step, the page offers Finish in place of Next.
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardFinish);
  FinishActivation();
}

// Writes the selected controller's file without starting its program. The steps are to propose a
// name, let the user choose, remember the choice and write; cancelling stops before anything is
// remembered or written.
void CFoamCuttingWizardPage6::OnControllerFile() {
  const int c = controller_->currentIndex();
  if (c < 0) return;
  // One kind of file for the companion editions, another for the third program.
  const std::string kind = foam_wizard::Controller(c).cncUsbWriter ? "controller1" : "controller0";
  const FoamJobRef ref = FoamJobOf(Project());
  platform::FileRequest request;
  // The kind string distinguishes the remembered files, so the same value must be used here and in
  // RememberMachineFile for a later proposal to find the earlier choice. The job number is passed
  // to both as well.
  request.fileName = ProposedMachineFile(ref, Job(), kind, "", ".nc");
  request.filters = {{platform::LoadText(tid::kGCodeFileFilter), {"*.nc"}}, {platform::LoadText(tid::kFcwAllFiles), {"*.*"}}};
  const auto chosen = platform::UI().ChooseFileToSave(request);
  if (!chosen) return;
  RememberMachineFile(ref, Job(), kind, *chosen);
  foam_wizard::WriteControllerFileTo(Project(), c, Job(), *chosen);
}
