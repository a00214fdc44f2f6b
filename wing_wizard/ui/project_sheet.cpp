/*
 * Creates the project pages from a table of factories, adds them to the wizard sheet in index
 * order and runs the sheet modally on a CProgetto. The sheet registers itself as the project's
 * host, so the project can reach the general page, ask for a name and recolour the band without
 * knowing the widgets. That link lasts from the end of the constructor to the destructor, so the
 * project must outlive the sheet.
 */
#include "wing_wizard/ui/project_sheet.h"


#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "wing_wizard/option_dialogs.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/ui/block_pages.h"
#include "wing_wizard/ui/element_pages.h"
#include "wing_wizard/ui/gallery_pages.h"
#include "wing_wizard/ui/project_page_gen.h"
#include "wing_wizard/ui/project_page_image.h"
#include "wing_wizard/ui/project_page_last.h"
#include "wing_wizard/ui/project_page_panels_setting.h"
#include "wing_wizard/ui/project_page_ribs.h"
#include "wing_wizard/ui/project_page_wing_plan.h"

namespace {

using platform::qt::FromQ;
using platform::qt::ToQ;

// Wraps a page's constructor in a plain function, since a constructor has no address that the
// table could hold.
template <class Page>
CProgettoPageBase* MakePage() {
  return new Page();
}

// The pages by index; a page of the sheet comes in by filling its row.
const ProjectPageFactory kProjectPageFactories[kProjectPageCount] = {
    MakePage<CProgettoPageGen>,  // kPageGen

    MakePage<CProgettoPageImage>,  // kPageImage

    MakePage<CProgettoPageWingPlan>,  // kPageWingPlan

    MakePage<CProgettoPageRibs>,  // kPageRibs

    MakePage<CProgettoPagePanelsSetting>,  // kPagePanelsSetting

    MakePage<CProgettoPageCoperture>,  // kPageCoperture

    MakePage<CProgettoPageLE>,  // kPageLE

    MakePage<CProgettoPageTE>,  // kPageTE

    MakePage<CProgettoPageSpars>,  // kPageSpars

    MakePage<CProgettoPageAileronSlots>,  // kPageAileronSlots

    MakePage<CProgettoPageAlleggRibs>,  // kPageAlleggRibs

    MakePage<CProgettoPageRibCustomization>,  // kPageRibCustomization

    MakePage<CProgettoPageWingTip>,  // kPageWingTip

    MakePage<CProgettoPageLast>,  // kPageLast
};

}  // namespace

ProjectPageFactory GetProjectPageFactory(int pageIndex) {
  return pageIndex >= 0 && pageIndex < kProjectPageCount ? kProjectPageFactories[pageIndex] : nullptr;
}

// ---- the sheet ------------------------------------------------------------------

CProjectSheet::CProjectSheet(CProgetto& project, QWidget* parent)
    : CWizardSheet(ToQ(platform::LoadText(platform::text_id::kProjectWizardCaption)), parent), project_(project) {
  // The parameter hides the member of the same name, hence the this->. The pointer and project_
  // refer to the same object.
  this->project = &project;
  SetBandHeight(kBandPixels);
  for (int i = 0; i < kProjectPageCount; ++i) {
    const ProjectPageFactory make = GetProjectPageFactory(i);
    // Called without a null test, so the table needs a row for each index: raising
    // kProjectPageCount alone would leave a null entry at the end.
    CProgettoPageBase* page = make();
    // Each page is its help topic.
    if (controls::help::ControlId(page) <= 0) controls::SetControlId(page, wing_wizard::PageInfo(i).dialogId);
    // Read before AddPage, so the count equals the index the page is about to get: 0 for the
    // first, 1 for the second.
    page->PageIndex = GetPageCount();
    AddPage(page);
  }
  SetStartPage(project.GetActivePage());
  // Registered last, when the pages that the host methods look up exist.
  project.SetSheetHost(this);
}

// Without this the project would keep a pointer to a destroyed sheet.
CProjectSheet::~CProjectSheet() { project_.SetSheetHost(nullptr); }

// The cast holds because the constructor adds pages derived from CProgettoPageBase and nothing
// else.
CProgettoPageBase* CProjectSheet::GetProjectPage(int index) const {
  return static_cast<CProgettoPageBase*>(GetPage(index));
}

namespace {
// Gives null if the page at that index is of another type, and the host methods below then do
// nothing.
CProgettoPageGen* GeneralPage(const CProjectSheet& sheet) {
  return dynamic_cast<CProgettoPageGen*>(sheet.GetProjectPage(kPageGen));
}
}  // namespace

void CProjectSheet::FocusNameField() {
  if (CProgettoPageGen* page = GeneralPage(*this)) page->FocusName();
}

void CProjectSheet::StoreGeneralFields() {
  if (CProgettoPageGen* page = GeneralPage(*this)) page->ApplyToProject();
}

void CProjectSheet::ShowNameOnGeneralPage(const std::string& name) {
  if (CProgettoPageGen* page = GeneralPage(*this)) page->ShowName(name);
}

// A replacement in askProjectName takes the place of the dialog. No value means the user
// cancelled, which differs from an empty name.
std::optional<std::string> CProjectSheet::AskProjectName(const std::string& current) {
  if (askProjectName) return askProjectName(current);
  CDialNewProjectName dialog(project_.GetArchiveFolder(), this);
  dialog.Name = current;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Name;
}

void CProjectSheet::RedrawPageGroup() { SetBandColor(CProgetto::PageGroupColor(project_.GetPageGroup())); }

// If AskSaveOnClose returns false, the sheet stays open.
void CProjectSheet::reject() {
  if (!project_.AskSaveOnClose()) return;
  CWizardSheet::reject();
}

// Results other than Finish are folded into 0. The sheet is destroyed on return, so the caller
// gets the project back with no host attached.
int RunProjectSheet(CProgetto& project, QWidget* parent) {
  CProjectSheet sheet(project, parent);
  return sheet.exec() == CWizardSheet::kIdWizFinish ? CWizardSheet::kIdWizFinish : 0;
}
