/*
 * Builds and runs the first wizard page, where blocks of the project are picked, as right or left
 * and plain or upside-down copies, into the list to be foam cut. The two lists on screen mirror
 * the project's Blocchi and BlocchiToCut: a button changes the project through a foam_wizard
 * function, and FillLists then reads both back, refreshes the buttons and redraws the preview.
 * That preview is either the main drawing with the chosen block marked or a drawing of the page's
 * own. Going on checks the choice, prepares the cutting order and sets the direction that page 2
 * reads.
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

// ---- page 1 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage1::CFoamCuttingWizardPage1(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage1", foam_ui::Text(tid::kFcw1BlocksSelection), parent) {
  controls::SetControlId(this, 113);
  // Starting values only: the same Options go to the plan, side and 3D previews, and the options
  // dialog is opened on them.
  Options.ShowSheetings = 0;
  Options.ShowLeadingEdges = Options.ShowTrailingEdges = Options.ShowSpars = 1;
  Options.ShowPhantomSpars = 0;
  Options.ShowSlots = 1;
  Options.ShowLighteningHoles = -1;
  Options.ShowRealCutsIn3D = 1;
}

// Creates the widgets and their handlers but loads no rows; the lists stay empty until OnSetActive
// calls FillLists.
void CFoamCuttingWizardPage1::OnInitDialog() {
  Trace("OnInitDialog");
  const QStringList columns{foam_ui::Text(tid::kColumnName), foam_ui::Text(tid::kBlockLengthColumn)};
  available_ = foam_wizard_ui::ListView(this, 1800, columns, {100, 80});
  selected_ = foam_wizard_ui::ListView(this, 1801, columns, {150, 80});
  // The position in this table is the index into buttons_: 0 to 3 add a block, 4 deletes the
  // selected one and 5 deletes them all. The connections below, UpdateButtons and the grid rely on
  // that order, so a new button must not shift the others.
  const std::pair<int, int> buttons[6] = {
      {1802, tid::kFcwAddTheSelectedBlockAsARightBlock},
      {1803, tid::kFcwAddTheSelectedBlockAsALeftBlock},
      {1806, tid::kFcwAddTheSelectedBlockAsARightBlockTopDownInver},
      {1807, tid::kFcwAddTheSelectedBlockAsALeftBlockTopDownInvert},
      {1106, tid::kFcwDeleteTheSelectedBlockFromFoamCuttingList},
      {1109, tid::kFcwDeleteAllBlocksFromFoamCuttingList}};
  for (int i = 0; i < 6; ++i) buttons_[i] = foam_wizard_ui::Button(this, buttons[i].first, foam_ui::Text(buttons[i].second));
  connect(buttons_[0], &QPushButton::clicked, this, [this] { Add(false, false); });
  connect(buttons_[1], &QPushButton::clicked, this, [this] { Add(true, false); });
  connect(buttons_[2], &QPushButton::clicked, this, [this] { Add(false, true); });
  connect(buttons_[3], &QPushButton::clicked, this, [this] { Add(true, true); });
  connect(buttons_[4], &QPushButton::clicked, this, [this] {
    // The lists are refilled only if a block was really removed; otherwise the rows on screen
    // still match the project.
    if (foam_wizard::DeleteBlockToCut(Project(), foam_wizard_ui::CurrentRow(selected_))) FillLists();
  });
  connect(buttons_[5], &QPushButton::clicked, this, [this] {
    foam_wizard::DeleteAllBlocksToCut(Project());
    FillLists();
  });
  auto* rarely = foam_wizard_ui::Button(this, 1900, foam_ui::Text(tid::kFcwGoToCustomizeRarelyUsedProjectSettings));
  connect(rarely, &QPushButton::clicked, this, [this] {
    if (!EditRarelyUsedSettings(Project(), false, this)) return;
    // The new precision reaches the blocks only through the pages again, and
    // the job is read back onto the rebuilt blocks: it is written first so
    // the blocks chosen on this page survive.
    platform::WaitCursor wait;
    SaveFoamCuttingData(Project());
    int stop = 0;
    // The job just written is read back only when validation returns 1. The lists are refilled
    // either way, because the blocks they showed may have been rebuilt.
    if (Project().ValidateAndApplyPages(kPageGen + 1, kProjectPageCount - 1, stop) == 1) LoadFoamCuttingData(Project());
    FillLists();
    BuildPreview(true);
  });
  auto* preview3d = foam_wizard_ui::Button(this, 1374, foam_ui::Text(tid::kFcw3DPreview));
  connect(preview3d, &QPushButton::clicked, this,
          [this] { Build3DPreviewHoles(Project(), Options, foam_wizard_ui::CurrentRow(available_), -1); });
  auto* options = foam_wizard_ui::Button(this, 1611, foam_ui::Text(tid::kFcwPreviewPictCustomization));
  connect(options, &QPushButton::clicked, this, [this] {
    CDialPreviewOptions dialog(Options, this);
    // No refit here: changed options redraw the same subject, so the user keeps the current view.
    if (dialog.exec() == QDialog::Accepted) BuildPreview(false);
  });
  previewType_ = controls::WithControlId(new QComboBox(this), 1373);
  // The box is addressed by its control id, so the id has to be set before this call.
  controls::FillOptionCombo(this, 1373, tid::kPlanformOrBlocksOptions, 2);
  // Qt emits activated only for a choice made by the user, so the reset to index 0 in OnSetActive
  // draws nothing by itself; FillLists does it right after.
  connect(previewType_, &QComboBox::activated, this, [this] { BuildPreview(true); });
  transparencyLabel_ = controls::WithControlId(new QLabel(foam_ui::Text(tid::kFcwTransparency), this), 1011);
  transparency_ = controls::WithControlId(new QSlider(Qt::Horizontal, this), 1008);
  transparency_->setRange(0, 255);
  transparency_->setValue(128);
  transparency_->setTickPosition(QSlider::TicksBelow);
  transparency_->setTickInterval(128);
  // Applied when the handle is let go rather than at every step of the drag, which keeps the
  // viewer from redrawing all the way along.
  connect(transparency_, &QSlider::sliderReleased, this,
          [this] { Viewer()->Viewer().SetTransparency(transparency_->value()); });
  // The preview marks the row chosen in this list, so a new selection has to redraw it. The list
  // of blocks to cut affects nothing but the buttons, hence its shorter handler.
  connect(available_, &QTreeWidget::itemSelectionChanged, this, [this] {
    UpdateButtons();
    BuildPreview(true);
  });
  connect(selected_, &QTreeWidget::itemSelectionChanged, this, &CFoamCuttingWizardPage1::UpdateButtons);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwListOfTheAvailableBlocks), this), 0, 0);
  grid->addWidget(available_, 1, 0, 7, 1);
  for (int i = 0; i < 6; ++i) grid->addWidget(buttons_[i], 1 + i, 1);
  grid->addWidget(new QLabel(foam_ui::Text(tid::kFcwListOfTheSelectedBlocksForFoamCutting), this), 0, 2);
  grid->addWidget(selected_, 1, 2, 7, 1);
  auto* row = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{rarely, preview3d, options, previewType_, transparencyLabel_,
                                                     transparency_})
    row->addWidget(w);
  grid->addLayout(row, 8, 0, 1, 3);
  grid->addWidget(Placeholder(), 9, 0, 1, 3);
  // Row 9 is the only one with a stretch factor, so extra window height goes to the placeholder
  // row and not to the lists or buttons.
  grid->setRowStretch(9, 1);
}

// Runs at each activation. The preview type is reset before FillLists because FillLists ends by
// drawing whichever preview the box then names.
void CFoamCuttingWizardPage1::OnSetActive() {
  Trace("OnSetActive");
  // The transparency controls make sense only over a background picture, so they are shown only if
  // the main drawing exists and has one.
  const bool picture = Project().GetMainDrawing() && Project().GetMainDrawing()->background.IsPresent();
  transparencyLabel_->setVisible(picture);
  transparency_->setVisible(picture);
  previewType_->setCurrentIndex(0);
  Sheet()->SetWizardButtons(controls::kWizardNext);
  FillLists();
  FinishActivation();
}

// Rebuilds both lists from the project, so it must follow every change to either block array.
// Since list signals are blocked meanwhile, it updates the buttons and the preview itself, once,
// when both lists are complete.
void CFoamCuttingWizardPage1::FillLists() {
  CProgetto& p = Project();
  const auto fill = [](QTreeWidget* list, const CBlocchi& blocks, bool selected) {
    const int keep = foam_wizard_ui::CurrentRow(list);
    // Without the blocker, clear and the new selection would fire the handlers and draw a preview
    // from a half-filled list.
    const QSignalBlocker block(list);
    list->clear();
    for (int i = 0; i < blocks.GetSize(); ++i) {
      const CBlocco& b = *blocks.GetAt(i);
      auto* item = new QTreeWidgetItem(
          {ToQ(selected ? b.GetDisplayName(i) : b.FormatLabel(i)), ToQ(foam_wizard::BlockLengthText(b))});
      item->setData(0, Qt::UserRole, i);
      list->addTopLevelItem(item);
    }
    // The old row is selected again by index. With none selected before (-1), the available list
    // falls back to row max(-1, 0) = 0, while the list of blocks to cut stays unselected.
    if (keep >= 0 || !selected) foam_wizard_ui::SelectRow(list, std::max(keep, 0));
  };
  fill(available_, p.Blocchi, false);
  fill(selected_, p.BlocchiToCut, true);
  UpdateButtons();
  BuildPreview(true);
}

void CFoamCuttingWizardPage1::UpdateButtons() {
  const bool availableRow = foam_wizard_ui::CurrentRow(available_) >= 0;
  buttons_[0]->setEnabled(availableRow);
  buttons_[1]->setEnabled(availableRow);
  buttons_[4]->setEnabled(foam_wizard_ui::CurrentRow(selected_) >= 0);
  // Deleting all needs rows but no selection, so this one looks at the count.
  buttons_[5]->setEnabled(selected_->topLevelItemCount() > 0);
}

void CFoamCuttingWizardPage1::Add(bool left, bool inverted) {
  // The current row is passed on as it is, even when negative; a refusal leaves the project and
  // the lists as they were.
  if (!foam_wizard::AddBlockToCut(Project(), foam_wizard_ui::CurrentRow(available_), left, inverted)) return;
  FillLists();
}

// Type 0 draws into the project's main drawing and returns early. Any other case uses the page's
// own drawing, including type 0 in a project without a main drawing, which then shows an empty
// one.
void CFoamCuttingWizardPage1::BuildPreview(bool fit) {
  CProgetto& p = Project();
  if (previewType_->currentIndex() == 0 && p.GetMainDrawing()) {
    // The plan drawer is a hook that may not be installed; the block marking below is drawn
    // regardless.
    if (const auto& drawPlan = wing_editors::SharedPreviewLayerDrawers().drawPlan)
      drawPlan(p, Options, wing_editors::PlanPreviewRequest{});
    // Only the selected available block is marked, without its holes.
    DrawBlocksLayer(p, foam_wizard_ui::CurrentRow(available_), -1, false);
    ShowDrawing(p.GetMainDrawing(), fit);
    return;
  }
  ClearOwnDrawing();
  transparencyLabel_->hide();
  transparency_->hide();
  const int row = foam_wizard_ui::CurrentRow(available_);
  // The row is checked against the array as well as for being selected, since GetAt is
  // dereferenced straight away.
  if (previewType_->currentIndex() == 1 && row >= 0 && row < p.Blocchi.GetSize()) {
    const CBlocco& b = *p.Blocchi.GetAt(row);
    wing_editors::DrawBlockSidesPreview(p, OwnDrawing(), b.GetSection(0), b.GetSection(1), Options);
  }
  ShowDrawing(&OwnDrawing(), fit);
}

// Returning Stay keeps the user on this page. Nothing in the project is prepared until the check
// has passed or the user has accepted its warning.
WizardMove CFoamCuttingWizardPage1::OnWizardNext() {
  Trace("OnWizardNext");
  CProgetto& p = Project();
  switch (foam_wizard::CheckBlocksToCut(p, GeometryValid != 0)) {
    case foam_wizard::Page1Check::GeometryInvalid:
      platform::ShowError(platform::LoadText(tid::kOddRarelyUsedSettings));
      return WizardMove::Stay();
    case foam_wizard::Page1Check::NoBlocks:
      platform::ShowInfo(platform::LoadText(tid::kAddOneBlock));
      return WizardMove::Stay();
    case foam_wizard::Page1Check::UnequalLengths:
      // Different lengths are only a warning. No is the preset answer, and anything other than Yes
      // stays here.
      if (platform::Ask(platform::LoadText(tid::kBlocksDifferentLength), platform::Buttons::YesNo,
                        platform::Answer::No) != platform::Answer::Yes)
        return WizardMove::Stay();
      break;
    case foam_wizard::Page1Check::Ok: break;
  }
  foam_wizard::PrepareCuttingOrder(p);
  // Page 2 recomputes kerf and paths only when it finds 1 here, so this must be set before the
  // move for the new block list to get its paths.
  Sheet()->NavigationDirection = 1;
  return WizardMove::Default();
}
