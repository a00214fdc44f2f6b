/*
 * Closes the project sheet: it offers the cutting strategy and the weight computation, and Finish
 * hands the project to FinishProjectSheet. The page holds no project values in its controls, so
 * activation has nothing to refresh. For the weight dialog it supplies a callback that rebuilds
 * the element layers of the project's main drawing from the dialog's option flags.
 */
#include "wing_wizard/ui/project_page_last.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "project/progetto.h"
#include "wing_editors/ui/weight_dialog.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/wing_layers.h"

namespace {

// The program's main window is in front when it is the active window.
bool MainWindowInFront() {
  // activeWindow is null while another application has the focus, and it is the sheet or a dialog
  // while one of those is active; both cases count as not in front.
  QWidget* active = QApplication::activeWindow();
  return active && qobject_cast<QMainWindow*>(active) != nullptr;
}

// Does nothing when the project has no main drawing or the drawing has no entity list.
void DeleteLayer(CProgetto& project, const char* layer) {
  CCadDrawing* main = project.GetMainDrawing();
  if (CQvxCurves* entities = main ? main->GetCollection() : nullptr) drawing::DeleteLayerEntities(*entities, layer);
}

// The element layers of the main drawing as the weight dialog's wing
// preview shows them; they stay so after the dialog.
void PrepareWeightLayers(CProgetto& project, const PreviewOptionFlags& f) {
  using namespace wing_wizard;
  // A layer switched off is deleted and not just skipped, because entities from an earlier drawing
  // would otherwise remain visible.
  const auto drawOrDelete = [&](int32_t flag, const char* layer, const auto& draw) {
    if (PreviewOptionFlags::On(flag))
      draw();
    else
      DeleteLayer(project, layer);
  };
  // The building tabs are removed and the ribs drawn whatever the flags say.
  DeleteLayer(project, "BUILDING_TABS");
  DrawRibsLayer(project, -1, -1);
  drawOrDelete(f.ShowLeadingEdges, "LEADING_EDGES", [&] { DrawLeadingEdgesLayer(project, -1); });
  drawOrDelete(f.ShowTrailingEdges, "TRAILING_EDGES", [&] { DrawTrailingEdgesLayer(project, -1); });
  drawOrDelete(f.ShowSpars, "SPARS", [&] { DrawSparsLayer(project, -1); });
  // Spar webs share the flag of the spars, so with ShowSpars off both "SPARS" and "SPAR_WEBS" are
  // emptied.
  drawOrDelete(f.ShowSpars, "SPAR_WEBS", [&] { DrawSparWebsLayer(project, -1); });
  drawOrDelete(f.ShowPhantomSpars, "SPARS_PHANTOM", [&] { DrawPhantomSparsLayer(project, -1); });
  drawOrDelete(f.ShowSlots, "AILERON_SLOTS", [&] { DrawAileronSlotsLayer(project, -1); });
  drawOrDelete(f.ShowSheetings, "SHEETINGS", [&] { DrawSheetingsLayer(project, -1); });
}

}  // namespace

CProgettoPageLast::CProgettoPageLast()
    : CProgettoPageBase(platform::qt::ToQ(platform::LoadText(wing_wizard::PageInfo(kPageLast).caption))) {
  controls::SetControlId(this, kDialogId);
}

void CProgettoPageLast::OnInitDialog() {
  LogTrace("CProgettoPageLast::OnInitDialog()");
  InitPage(*GetParentSheetProject());
  QWidget* body = Body();
  auto* layout = new QVBoxLayout(body);
  // The three notes are stacked in this order, and each wraps to the width of the page.
  for (int line : {platform::text_id::kLastPageFinishNote, platform::text_id::kLastPageStrategyNote,
                   platform::text_id::kLastPageAfterNote}) {
    auto* label = new QLabel(platform::qt::ToQ(platform::LoadText(line)), body);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* strategy =
      new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kSetGCodeStrategyButton)), body);
  controls::SetControlId(strategy, kGCodeStrategyId);
  layout->addWidget(strategy, 0, Qt::AlignLeft);
  connect(strategy, &QPushButton::clicked, this, [this] { OnGCodeStrategy(); });
  auto* weight = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kComputeWeightButton)), body);
  controls::SetControlId(weight, kWeightId);
  connect(weight, &QPushButton::clicked, this, [this] { OnWeight(); });
  layout->addWidget(weight, 0, Qt::AlignLeft);
  layout->addStretch(1);
}

void CProgettoPageLast::OnSetActive() {
  LogTrace("CProgettoPageLast::OnSetActive()");
  ActivateSheetLook();
  CProgettoPageBase::OnSetActive();
}

bool CProgettoPageLast::OnKillActive() {
  LogTrace("CProgettoPageLast::OnKillActive()");
  return CProgettoPageBase::OnKillActive();
}

controls::WizardMove CProgettoPageLast::OnWizardBack() {
  LogTrace("CProgettoPageLast::OnWizardBack()");
  return GoPreviousPage();
}

bool CProgettoPageLast::OnWizardFinish() {
  LogTrace("CProgettoPageLast::OnWizardFinish()");
  // The page decides only whether the main window is in front; the outcome of finishing goes back
  // to the sheet unchanged.
  return wing_wizard::FinishProjectSheet(*GetProject(), MainWindowInFront());
}

void CProgettoPageLast::OnGCodeStrategy() {
  CDialGCodeStrategy dialog(GetProject()->FoamJob.GCodeStrategy, this);
  // The strategy is used only when cutting: no page is flagged.
  if (dialog.exec() == QDialog::Accepted) GetProject()->FoamJob.GCodeStrategy = dialog.Record();
}

// PrepareWeightLayers is passed as a function so that it runs with the option flags its caller
// supplies. When the dialog returns false the page is not marked changed, although the layers may
// have been redrawn for the preview.
void CProgettoPageLast::OnWeight() {
  // A material chosen there is the project's own.
  if (RunWeightDialog(*GetProject(), PrepareWeightLayers, this)) SetChanged(1);
}
