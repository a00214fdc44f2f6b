/*
 * Holds the tables and decisions behind the project wizard sheet: which pages it has, what its
 * numbered buttons do, and how the general, image and last pages act on the project. A page index
 * leads through PageInfo to its entry, and PageButton maps a button number to the index one below
 * it or to a save action. The general page works on a GeneralFields copy that ReadGeneralFields
 * fills and ApplyGeneralFields writes back. FinishProjectSheet saves the project and decides
 * whether the sheet may close.
 */
#include "wing_wizard/project_pages_logic.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "controls/wizard_sheet_rules.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "project/picture_mesh_operations.h"
#include "wing/wing_panel.h"
#include "wing/wing_size_limits.h"

namespace wing_wizard {

namespace {

using namespace controls;
constexpr unsigned kBackNext = kWizardBack | kWizardNext;

// Indexed by page, and the order must match the buttons, because button n opens entry n - 1. The
// first page offers no Back, and the last has Finish in place of Next.
constexpr ProjectPageInfo kPages[kProjectPageCount] = {
    {104, platform::text_id::kGeneralSettingsPage, 0, kWizardNext},
    {562, platform::text_id::kBackgroundImagePage, 1, kBackNext},
    {563, platform::text_id::kWingPlanformPage, 0, kBackNext},
    {564, platform::text_id::kSplittingsPage, 1, kBackNext},
    {565, platform::text_id::kPanelSettingsPage, 0, kBackNext},
    {493, platform::text_id::kSheetingsPage, 1, kBackNext},
    {566, platform::text_id::kLeadingEdgesPage, 1, kBackNext},
    {567, platform::text_id::kTrailingEdgesPage, 1, kBackNext},
    {497, platform::text_id::kSparsPage, 1, kBackNext},
    {576, platform::text_id::kSlotsPage, 2, kBackNext},
    {586, platform::text_id::kLighteningHolesPage, 2, kBackNext},
    {593, platform::text_id::kWoodenRibsPage, 2, kBackNext},
    {589, platform::text_id::kWingTipPage, 2, kBackNext},
    {489, platform::text_id::kLastPage, 2, kWizardBack | kWizardFinish},
};

// Buttons 1 to 15; the bitmap ids are not in button order.
constexpr struct {
  int bitmap;
  int tooltip;
} kButtonPictures[kSaveMenuButton] = {
    {569, platform::text_id::kGoToGeneralPageTip},       {570, platform::text_id::kGoToImagePageTip},
    {571, platform::text_id::kGoToWingPlanPageTip},      {572, platform::text_id::kGoToSplitsPageTip},
    {573, platform::text_id::kGoToPanelsSettingPageTip}, {574, platform::text_id::kGoToSheetingPageTip},
    {575, platform::text_id::kGoToLeadingEdgePageTip},   {576, platform::text_id::kGoToTrailingEdgePageTip},
    {577, platform::text_id::kGoToSparsPageTip},         {578, platform::text_id::kGoToAileronSlotPageTip},
    {581, platform::text_id::kGoToLighteningHolesPageTip}, {587, platform::text_id::kGoToRibCustomizationPageTip},
    {584, platform::text_id::kGoToWingTipPageTip},       {585, platform::text_id::kGoToLastPageTip},
    {586, platform::text_id::kSaveActualSettingsTip},
};

}  // namespace

const ProjectPageInfo& PageInfo(int pageIndex) {
  // An index out of range shows the last page instead of reading past the table.
  if (pageIndex < 0 || pageIndex >= kProjectPageCount) pageIndex = kPageLast;
  return kPages[pageIndex];
}

PageButtonInfo PageButton(int number) {
  // Button 3 starts with target page 2, the wing planform, and takes bitmap 571 from its table
  // row.
  PageButtonInfo b{kFirstPageButtonId + number - 1, 0, 0, PageButtonAction::GoToPage, number - 1};
  // Numbers outside 1 to kSaveMenuButton have no row in the picture table and keep 0 for both
  // bitmap and tooltip.
  if (number >= 1 && number <= kSaveMenuButton) {
    b.bitmapId = kButtonPictures[number - 1].bitmap;
    b.tooltipId = kButtonPictures[number - 1].tooltip;
  }
  if (number == kSaveMenuButton) b.action = PageButtonAction::SaveMenu;
  if (number == kGeneralSaveButton) b.action = PageButtonAction::ApplyGeneralThenSaveMenu;
  // A save button opens no page, so the target computed from its number is dropped.
  if (b.action != PageButtonAction::GoToPage) b.targetPage = -1;
  return b;
}

PageButtonState PageButtonStateFor(int number, int pageIndex, int expertMode) {
  // Buttons count from 1 and pages from 0: button 1 is the current one on page 0.
  const bool current = number - 1 == pageIndex;
  return {expertMode != 0, !current, current};
}

// Takes no project: the value goes to the program's settings, and the open project keeps its own.
void StoreExpertModeDefault(int expertMode) {
  CSettingsFile program;
  program.WriteInt("Navigazione", "ExpertMode", expertMode);
}

// ---- General page -------------------------------------------------------------

GeneralFields ReadGeneralFields(const CProgetto& project) {
  // ApplyGeneralFields writes the same members back, so a field added here must be added there as
  // well. The panel count travels as text and is parsed only when applied.
  GeneralFields f;
  f.name = project.GetName();
  f.description = project.Descrizione;
  f.wingTip = project.PlannedWingTip;
  f.fileFormat = project.TipoFormatoFile;
  f.halfWingLengthMM = project.LunghezzaMM;
  f.halfWingDistanceMM = project.DistanzaFraSemialiMM;
  f.rootChordMM = project.CordaRootMM;
  f.panelCount = std::to_string(project.PlannedPanelCount);
  f.wingTipWidthMM = project.PlannedWingTipLengthMM;
  return f;
}

const std::vector<platform::FieldRange>& GeneralPageRanges() {
  // A count of 0 is taken as one panel; a project file holds at most kMaxPanels.
  constexpr double kMaxLengthMM = wing_limits::kMaxWingLengthMM, kUsualLengthMM = wing_limits::kUsualWingLengthMM;
  constexpr double kMaxChordMM = wing_limits::kMaxWingChordMM, kUsualChordMM = wing_limits::kUsualWingChordMM;
  // As the usual limit this lets no count stand out as unusual; only the hard maximum remains.
  constexpr double kAny = std::numeric_limits<double>::infinity();
  static const std::vector<platform::FieldRange> ranges = {
      {1492, {1.0, kMaxLengthMM, kUsualLengthMM}},  // half-wing length
      {1496, {0.0, kMaxLengthMM, kUsualChordMM}},   // distance between the half-wings
      {1493, {1.0, kMaxChordMM, kUsualChordMM}},    // root chord
      {1494, {0.0, CPannelli::kMaxPanels, kAny}},   // number of panels
      {1495, {0.0, kMaxLengthMM, kUsualChordMM}},   // wing-tip width
  };
  return ranges;
}

void ApplyGeneralFields(const GeneralFields& fields, CProgetto& project) {
  project.SetName(fields.name);
  project.Descrizione = fields.description;
  project.PlannedWingTip = fields.wingTip ? 1 : 0;
  project.TipoFormatoFile = fields.fileFormat;
  project.LunghezzaMM = fields.halfWingLengthMM;
  project.DistanzaFraSemialiMM = fields.halfWingDistanceMM;
  project.CordaRootMM = fields.rootChordMM;
  // from_chars does not skip spaces, hence the trim.
  const std::string_view typed = platform::text::Trim(fields.panelCount);
  int count = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), count);
  // The whole text must be a positive number: " 3 " gives 3, while an empty text, "3a", "+3", "0",
  // "-2" or a number too large for an int each give one panel.
  if (error != std::errc() || end != typed.data() + typed.size() || count <= 0) count = 1;
  project.PlannedPanelCount = count;
  project.PlannedWingTipLengthMM = fields.wingTipWidthMM;
}

// True for a new project in each navigation direction except -1; GeneralMarksChangedOnActivation
// is narrower and accepts only direction 0.
bool GeneralPlanformEditable(const CProgetto& project) {
  return project.IsNew() && project.GetNavigationDirection() != -1;
}

bool GeneralMarksChangedOnActivation(const CProgetto& project) {
  return project.IsNew() && project.GetNavigationDirection() == 0;
}

// ---- Background image page -------------------------------------------------------

bool DeleteProjectImage(CProgetto& project) {
  std::error_code ec;
  // With an error code, remove does not throw, and a file that is already gone is no error, so the
  // project is still updated in that case.
  std::filesystem::remove(project.ViewGifPath(1), ec);
  if (ec) {
    platform::ShowError(platform::text::StrFormat(platform::LoadText(platform::text_id::kImageNotDeleted).c_str(),
                                                  project.ViewGifPath(1).c_str(), ec.message().c_str()));
    return false;
  }
  // Reached only once the file is gone; after a failed deletion the project keeps its image flag
  // and is not marked as modified.
  project.ESISTE_IMMAGINE = 0;
  UpdateImageScale(project);
  AttachBackgroundImage(project);
  project.SetModified(1);
  return true;
}

// ---- Last page --------------------------------------------------------------------

bool FinishProjectSheet(CProgetto& project, bool mainWindowInFront) {
  if (!project.SaveWithName(1, 0)) {
    platform::MessageRequest ask;
    ask.kind = platform::MessageKind::Question;
    ask.text = platform::LoadText(platform::text_id::kProjectNotSavedExitQuestion);
    ask.buttons = platform::Buttons::YesNo;
    ask.defaultAnswer = platform::Answer::Yes;
    // After a failed save the user decides: Yes closes the sheet with the project unsaved, any
    // other answer returns false and keeps it open.
    if (platform::UI().ShowMessage(ask) != platform::Answer::Yes) return false;
  }
  if (!mainWindowInFront) platform::ShowInfo(platform::LoadText(platform::text_id::kSavingProcessFinished));
  return true;
}

}  // namespace wing_wizard
