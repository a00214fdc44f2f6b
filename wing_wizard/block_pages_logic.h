#pragma once
// The pages after the spars: aileron slots (a list edited by slot wizards),
// lightening holes of the foam blocks (kept in the station sections), the
// customisation of the wooden ribs, and the wing tip and nose templates.
// Plain C++: the page widgets show and feed this state.

#include <string>
#include <vector>

#include "platform/value_range.h"
#include "wing/cutting_strategy.h"
#include "wing/entry_exit_mode.h"
#include "wing/rib_settings.h"
#include "wing/section_pickers.h"
#include "wing_wizard/element_pages_logic.h"

class CBlocco;
class CCentina;
class CPannello;

namespace wing_wizard {

// ---- aileron slots ------------------------------------------------------------

inline constexpr int kSlotWizardTypes = 8;

// The slot wizard of a type (1 to 8) on the slot at the index (-1: a new
// slot), given a copy of the page's preview options; true when confirmed.
class SlotWizardRunner {
 public:
  virtual ~SlotWizardRunner() = default;
  virtual bool RunSlotWizard(CProgetto& project, int type, PreviewOptionFlags& options, int slotIndex) = 0;
};

class SlotsPage : public ElementPageCore {
 public:
  SlotsPage(CProgetto& project, SlotWizardRunner& wizards);

  CProgettoUndo History{kPageUndoSteps};
  int GalleryRow = 0;  // -1: none, taken as the stock slot

  std::vector<std::string> RowTexts() const;
  int Count() const;
  void Activate();
  void RefreshList();
  bool CanModify() const { return SelectedRow >= 0 && SelectedRow < Count(); }
  bool CanRemoveAll() const { return Count() > 0; }
  bool IsChanged() const { return History.HasChanges(); }

  // Add and modify re-apply the slots whatever the wizard answered; a
  // snapshot only follows a confirmed wizard. Each returns that answer.
  bool Add();
  bool Modify();
  void Remove();
  bool RemoveAll();
  void Undo();
  void Redo();

 private:
  SlotWizardRunner& wizards_;
};

// ---- lightening holes -------------------------------------------------------------

inline constexpr double kMinHoleWallMM = 1.0;
inline constexpr double kMinHoleWallFraction = 0.01;
inline constexpr double kMaxHoleWallFraction = 0.3;

// What the hole rule's wall (mm) and percentage may be typed as; within that
// they are still raised to their least and the percentage kept to its most.
const std::vector<platform::FieldRange>& HolesPageRanges();

// The automatic hole rule as the controls show it (the percentage as typed).
struct HoleFields {
  int percentMode = 1;
  double thicknessMM = 5.0;
  double percent = 5.0;
  int keepMaterial = 1;
};

// A block's two faces inside it: the root station's side 1 and the tip
// station's side 0; null where the station is missing.
CRibAlleggs* BlockFaceHoles(const CBlocco& block, int side);
// The rule into both faces, their automatic flag set.
bool SetBlockHoleSettings(CBlocco& block, const CRibAlleggs& settings);
// Both faces' holes made by the rule, then the surplus of the side with
// more removed (the narrowest first).
bool CreateBlockAutomaticHoles(CBlocco& block);
bool BuildBlockHoleCuts(CBlocco& block);
// One hole (index) or all (-1) on both faces.
void DeleteBlockHoles(CBlocco& block, int index);

// Which holes an entry/exit strategy goes to: every hole, those of the
// selected block, the selected hole, or the page's record for new holes.
enum class HoleStrategyTarget { AllHoles, BlockHoles, SelectedHole, NewHoles };

class HolesPage {
 public:
  explicit HolesPage(CProgetto& project);

  CRibAlleggs Settings;
  HoleFields Controls;
  int SelectedBlock = -1;
  int SelectedHole = -1;
  // "Apply to the range:" from and to, as block indexes of the lists.
  int RangeFrom = 0;
  int RangeTo = -1;
  CProgettoUndo History{kPageUndoSteps};

  std::vector<std::string> BlockRows() const;
  int HoleCount() const;
  void Activate();
  void ShowSettings();
  // The controls into the rule, with the limits.
  void ReadSettings();
  void SelectBlock(int index);
  bool IsChanged() const { return History.HasChanges(); }

  bool ApplyToSelected();
  bool ApplyToAll();
  // From after to: no block, false.
  bool ApplyToRange();
  void DeleteAll();
  void DeleteOfSelectedBlock();
  void DeleteSelectedHole();
  void Undo();
  void Redo();

  // The entry/exit record the holes' strategy starts from.
  CModoInOutTaglio HoleInOut;
  // The manual hole editor ended with OK on the selected block: its faces
  // are no longer the rule's; a snapshot.
  void ManualHolesEdited();
  // The block cutting strategy the dialog starts from: the first block's
  // (all) or the selected block's; false when there is none.
  bool BlockStrategy(bool all, CCuttingStrategy& strategy) const;
  // Into every block or the selected one (kept in its root station), a snapshot.
  void SetBlockStrategy(bool all, const CCuttingStrategy& strategy);
  // Where the entry/exit dialog starts; false when the target has no hole.
  bool HoleStrategy(HoleStrategyTarget target, CModoInOutTaglio& mode) const;
  // Into the target's holes on both faces (or the record), a snapshot.
  void SetHoleStrategy(HoleStrategyTarget target, const CModoInOutTaglio& mode);

 private:
  CBlocco* Block() const;
  bool ApplyTo(const std::vector<int>& blocks);
  void AfterDelete();
  void PushUndo();
  CProgetto& project_;
};

// ---- rib customisation --------------------------------------------------------

inline constexpr double kMinRibThicknessMM = 0.1;

// What the rib thickness (mm) may be typed as.
const std::vector<platform::FieldRange>& RibCustomizationRanges();

// One check box of the single-element tree: a group (element -1) or an element.
struct RibTreeItem {
  std::string text;
  int data = 0;   // group: -1; element: kind x 1000 + index
  int image = 0;  // the kind: 0 LE, 1 TE, 2 spars, 3 slots
  bool checked = false;
  std::vector<RibTreeItem> children;
};

class RibCustomizationPage {
 public:
  explicit RibCustomizationPage(CProgetto& project) : project_(project) {}

  CRibCustomization Customization;
  double ThicknessMM = 3.0;
  // As typed; read into ThicknessMM with its least.
  double ThicknessTyped = 3.0;
  int SelectedRow = -1;

  // Two rows per block: root side (data 2b), tip side (2b + 1).
  std::vector<std::string> Rows() const;
  std::vector<RibTreeItem> Tree() const;
  // Each element's single-element flag from its tree item.
  void ReadTree(const std::vector<RibTreeItem>& tree);
  // False, nothing changed, when the row's station is missing.
  bool SelectRow(int row);
  void ReadThickness();
  bool ApplyToSelected();
  void ApplyToAll();

 private:
  // The face of a row inside its block, with its station and place.
  bool RowFace(int row, CCentina*& station, int& panel, int& index, int& face) const;
  CProgetto& project_;
};

// ---- wing tip and nose templates ----------------------------------------------

inline constexpr double kMinWingTipThicknessMM = 0.5;

// What the wing tip thickness and the template values (percent and mm) may be
// typed as; within that they are still raised to their leasts.
const std::vector<platform::FieldRange>& WingTipPageRanges();

// The template values as the edits show them: percentages and millimetres.
struct NoseTemplateFields {
  double upperLength = 0.0, lowerLength = 0.0;
  double upperHeight = 0.0, lowerHeight = 0.0;
  double frontLength = 0.0;
  double thicknessMM = 0.0;
  int roundCorners = 0;
  double radiusMM = 0.0;
  int spaced = 0;
  double spacingMM = 0.0;
};

class WingTipPage {
 public:
  explicit WingTipPage(CProgetto& project) : project_(project) {}

  NoseTemplateFields Controls;
  double WingTipThicknessTyped = 0.0;
  SectionCombo View;
  bool Changed = false;

  void Activate();
  bool HasWingTip() const;
  void ShowTemplates();
  // The edits into the project with their leasts, shown again, the
  // templates rebuilt; the AND of the rebuilds.
  bool ApplySettings();
  // The two check boxes reach the project whenever the controls are read;
  // the typed values only through ApplySettings.
  void TakeCheckBoxes();
  // The wing-tip thickness (at least 0.5 mm); false without a wing tip.
  bool ApplyWingTipThickness();
  void FillView();

 private:
  CProgetto& project_;
};

// Every station's nose template and each panel's spaced template stations.
bool RebuildNoseTemplates(CProgetto& project);

}  // namespace wing_wizard
