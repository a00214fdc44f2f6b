/*
 * Opens the foam cutting wizard on a project and holds what its pages have in common. Both entries
 * prepare a project and end in RunFoamCuttingSheet, which runs the sheet modally. The sheet
 * carries the state the pages share: the project, the direction of the last move, which
 * activations read, and the last page size. Each page owns a drawing and a viewer that points at
 * it without owning it.
 */
#include "foam_cutting/ui/foam_cutting_wizard.h"

#include <QFrame>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "drawing/cad_drawing.h"
#include "foam_cutting/foam_project_file.h"
#include "foam_cutting/ui/foam_cutting_wizard_internal.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"

namespace tid = platform::text_id;
using controls::WizardMove;

// ---- entries -----------------------------------------------------------------------------------

namespace {
int RunFoamCuttingSheet(CProgetto& project, QWidget* parent) {
  CFoamCuttingWizardSheet sheet(parent);
  // The pages already exist here, built by the sheet's constructor, so a page constructor must not
  // use Project(); the pointer is in place before exec starts.
  sheet.project = &project;
  // As large as the program's main window.
  if (parent) sheet.setGeometry(parent->window()->geometry());
  return sheet.exec();
}
}  // namespace

int RunFoamCuttingWizard(CProgetto& project, QWidget* parent) {
  // Marks every page as changed so that the following call applies them all and the wizard starts
  // from current elements. Any result but 1 ends with -1 before a sheet is shown.
  project.SetAllPagesDirty();
  int stop = 0;
  if (project.ValidateAndApplyPages(kPageGen + 1, kProjectPageCount - 1, stop) != 1) return -1;
  // Blocks keep a plain pointer to their project, so it is pointed at the one the wizard works on.
  for (const auto& b : project.BlocchiToCut.items) b->project = &project;
  return RunFoamCuttingSheet(project, parent);
}

int RunFoamCuttingProjectFile(const std::string& archiveFolder, const std::string& path, QWidget* parent) {
  auto project = std::make_unique<CProgetto>(archiveFolder, "", 1);
  const bool opened = path.empty() ? OpenFoamCuttingProject(project) : OpenFoamCuttingProjectFile(project, path);
  // The open functions receive the owning pointer itself and may replace or empty it, hence the
  // second test. The project lives until the sheet has closed.
  if (!opened || !project) return -1;
  return RunFoamCuttingSheet(*project, parent);
}

// ---- sheet --------------------------------------------------------------------------------------

CFoamCuttingWizardSheet::CFoamCuttingWizardSheet(QWidget* parent)
    : CWizardSheet(foam_ui::Text(tid::kFoamCuttingWizardCaption), parent) {
  controls::SetControlId(this, 112);
  // The order of these calls is the order of the wizard's steps.
  AddPage(new CFoamCuttingWizardPage1);
  AddPage(new CFoamCuttingWizardPage2);
  AddPage(new CFoamCuttingWizardPage3);
  AddPage(new CFoamCuttingWizardPlacementPage(0));
  AddPage(new CFoamCuttingWizardPlacementPage(1));
  AddPage(new CFoamCuttingWizardPage6);
  resize(1000, 720);
}

CFoamCuttingWizardSheet::~CFoamCuttingWizardSheet() = default;

void CFoamCuttingWizardSheet::reject() {
  // Any answer other than Yes keeps the wizard open.
  if (platform::Ask(platform::LoadText(tid::kCloseWizardQuestion), platform::Buttons::YesNo, platform::Answer::Yes) !=
      platform::Answer::Yes)
    return;
  CWizardSheet::reject();
}

// ---- page frame ----------------------------------------------------------------------------------

CFoamWizardPage::CFoamWizardPage(const char* className, QString caption, QWidget* parent)
    : CWizardPage(std::move(caption), parent), className_(className), drawing_(std::make_unique<CCadDrawing>()) {
  drawing_->Initialize({}, nullptr);
  placeholder_ = controls::WithControlId(new QFrame(this), 1010);
  static_cast<QFrame*>(placeholder_)->setFrameShape(QFrame::StyledPanel);
  placeholder_->setMinimumSize(200, 150);
  auto* layout = new QVBoxLayout(placeholder_);
  layout->setContentsMargins(0, 0, 0, 0);
  viewer_ = controls::WithControlId(new CChildCadViewerWidget(placeholder_), 999);
  layout->addWidget(viewer_);
  // A plain pointer: the page keeps ownership of the drawing.
  viewer_->Viewer().Drawing = drawing_.get();
}

// The drawing is a member and dies right after this body, while the viewer, a child widget, is
// deleted later by the QWidget destructor. Clearing the pointer keeps the viewer from holding a
// dead drawing in between.
CFoamWizardPage::~CFoamWizardPage() { viewer_->Viewer().Drawing = nullptr; }

CFoamCuttingWizardSheet* CFoamWizardPage::Sheet() const {
  return static_cast<CFoamCuttingWizardSheet*>(GetParentSheet());
}

CProgetto& CFoamWizardPage::Project() const { return *GetParentSheetProject(); }

void CFoamWizardPage::Trace(const char* method) const {
  LogTrace(std::string(className_) + "::" + method + "()");
}

void CFoamWizardPage::FinishActivation() {
  // Gives the page the size the last visible one had; zero means no size has been recorded yet.
  CFoamCuttingWizardSheet* s = Sheet();
  if (s && s->PageWidth > 0 && s->PageHeight > 0 && size() != QSize(s->PageWidth, s->PageHeight))
    resize(s->PageWidth, s->PageHeight);
}

WizardMove CFoamWizardPage::OnWizardNext() {
  Trace("OnWizardNext");
  Sheet()->NavigationDirection = 1;
  return WizardMove::Default();
}

WizardMove CFoamWizardPage::OnWizardBack() {
  Trace("OnWizardBack");
  Sheet()->NavigationDirection = -1;
  return WizardMove::Default();
}

// Records the size for the page that comes next and always lets the page go.
bool CFoamWizardPage::OnKillActive() {
  if (CFoamCuttingWizardSheet* s = Sheet()) {
    s->PageWidth = width();
    s->PageHeight = height();
  }
  return true;
}

void CFoamWizardPage::resizeEvent(QResizeEvent* e) {
  CWizardPage::resizeEvent(e);
  // Hidden pages are ignored, or their layout sizes would overwrite the one the user chose.
  if (CFoamCuttingWizardSheet* s = Sheet(); s && isVisible()) {
    s->PageWidth = e->size().width();
    s->PageHeight = e->size().height();
  }
}

void CFoamWizardPage::ClearOwnDrawing() { foam_wizard_ui::Entities(*drawing_).RemoveAll(); }

// The viewer only borrows the drawing, so it must outlive its display. Without fit the current
// zoom is kept.
void CFoamWizardPage::ShowDrawing(CCadDrawing* drawing, bool fit) {
  viewer_->Viewer().Drawing = drawing;
  if (drawing) drawing->GetExtents();
  if (fit)
    viewer_->Viewer().ZoomFit();
  else
    viewer_->Viewer().Redraw();
}
