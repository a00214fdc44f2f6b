#pragma once
// What the project sheet's pages show and decide, without widgets: each
// page's caption, band and wizard buttons, the navigation panel's buttons,
// the expert-mode setting, and the rules of the General and Last pages.

#include <string>
#include <vector>

#include "platform/value_range.h"
#include "project/progetto.h"

namespace wing_wizard {

struct ProjectPageInfo {
  int dialogId;
  int caption;           // text id
  int band;              // 0 red, 1 yellow, 2 green (CProgetto::SetPageGroup)
  unsigned wizardButtons;  // controls::WizardButtonFlag
};

// By page index (ProjectPageIndex).
const ProjectPageInfo& PageInfo(int pageIndex);

// The navigation panel: the "Expert mode" box and 18 buttons, numbered from 1.
inline constexpr int kExpertModeId = 1666;
inline constexpr int kFirstPageButtonId = 1667;
inline constexpr int kPageButtonCount = 18;
inline constexpr int kSaveMenuButton = 15;
inline constexpr int kGeneralSaveButton = 18;

enum class PageButtonAction { GoToPage, SaveMenu, ApplyGeneralThenSaveMenu };

struct PageButtonInfo {
  int controlId;
  int bitmapId;   // 0: no picture
  int tooltipId;  // 0: no tip
  PageButtonAction action;
  int targetPage;  // for GoToPage; 15 and 16 name no page
};

// number: 1 to 18.
PageButtonInfo PageButton(int number);

struct PageButtonState {
  bool visible;
  bool enabled;
  bool current;  // drawn as the page shown
};
PageButtonState PageButtonStateFor(int number, int pageIndex, int expertMode);

// The default of ExpertMode for new projects, in section "Navigazione" of the
// program INI file.
void StoreExpertModeDefault(int expertMode);

// ---- General page -----------------------------------------------------------

// What the General page's fields hold; lengths in millimetres.
struct GeneralFields {
  std::string name;
  std::string description;
  int wingTip = 1;
  int fileFormat = 1;
  double halfWingLengthMM = 1000.0;
  double halfWingDistanceMM = 0.0;
  double rootChordMM = 250.0;
  std::string panelCount = "1";  // as typed
  double wingTipWidthMM = 50.0;
};

GeneralFields ReadGeneralFields(const CProgetto& project);
// What the page's lengths (mm) and panel count may be typed as.
const std::vector<platform::FieldRange>& GeneralPageRanges();
// ApplyToProject: a panel count that is no number, 0 or less is taken as 1.
void ApplyGeneralFields(const GeneralFields& fields, CProgetto& project);
// The planform fields are editable only for a new project, before the sheet
// has come back to the page.
bool GeneralPlanformEditable(const CProgetto& project);
// The page is marked changed on its first activation for a new project, so
// the first forward pass applies every stage.
bool GeneralMarksChangedOnActivation(const CProgetto& project);

// ---- Background image page ----------------------------------------------------

// "Delete image": the working folder's "View.gif" goes, the project has no
// picture and the main drawing no background; the project is marked
// modified. False when the file could not be deleted (nothing changed then).
bool DeleteProjectImage(CProgetto& project);

// ---- Last page ----------------------------------------------------------------

// Finish: saves with the project's checks; after a failed save asks 64829.
// mainWindowInFront: false when the sheet is in front of the program's main
// window, which then hears 64754 "Saving process finished". True lets the
// sheet finish.
bool FinishProjectSheet(CProgetto& project, bool mainWindowInFront);

}  // namespace wing_wizard
