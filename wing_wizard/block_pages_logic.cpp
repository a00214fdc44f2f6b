/*
 * Holds the state and actions of the wizard pages for aileron slots, lightening holes, rib
 * customisation and the wing tip with its nose templates. Typed values are limited first, then
 * written into the project's own elements, stations or panels, and the geometry that depends on
 * them is rebuilt. The slot and hole pages push their data to an undo history after a change; Undo
 * and Redo restore it and then rebuild. Blocks are addressed by side, 0 for the root and 1 for the
 * tip, and the block's own face is face 1 of the root station and face 0 of the tip station.
 */
#include "wing_wizard/block_pages_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "foam_blocks/foam_block.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_geometry/rib_holes.h"
#include "wing/wing_size_limits.h"

namespace wing_wizard {

namespace {
// No rib is higher than the thickest wing the largest chord gives (20 %).
constexpr double kMaxRibHeightMM = 0.2 * wing_limits::kMaxWingChordMM;
// A share of a rib's height or chord: beyond the whole is none.
constexpr platform::ValueRange kBlockPagePercentRange{0.0, 100.0, std::numeric_limits<double>::infinity()};
// Plywood or balsa: a rib or template thicker than 50 mm is a block of its
// own; over 10 mm is unusual.
constexpr platform::ValueRange kBlockPageSheetRange{0.0, 50.0, 10.0};
}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Entries are keyed by control number; the third value of a range is the size above
// which an entry counts as unusual.
const std::vector<platform::FieldRange>& HolesPageRanges() {
  static const std::vector<platform::FieldRange> ranges = {
      {1418, {0.0, kMaxRibHeightMM, 0.5 * kMaxRibHeightMM}},  // wall thickness
      {1624, kBlockPagePercentRange},                         // wall as a share of the rib height
  };
  return ranges;
}

const std::vector<platform::FieldRange>& RibCustomizationRanges() {
  static const std::vector<platform::FieldRange> ranges = {
      {1394, kBlockPageSheetRange},  // rib thickness
  };
  return ranges;
}

// Number 1418 is the wing tip thickness here but the wall thickness on the holes page, so the
// lists of the pages cannot be merged.
const std::vector<platform::FieldRange>& WingTipPageRanges() {
  // A corner radius beyond 100 mm rounds the template away.
  constexpr double kMaxTemplateRadiusMM = 100.0;
  // As the third value of a range, infinity means that no finite entry counts as unusual.
  constexpr double kAny = std::numeric_limits<double>::infinity();
  static const std::vector<platform::FieldRange> ranges = {
      {1418, {0.0, kMaxRibHeightMM, 0.5 * kMaxRibHeightMM}},  // wing tip thickness
      {1738, kBlockPagePercentRange},                         // upper length
      {1739, kBlockPagePercentRange},                         // lower length
      {1740, kBlockPagePercentRange},                         // upper height
      {1741, kBlockPagePercentRange},                         // lower height
      {1742, kBlockPagePercentRange},                         // front length
      {1743, kBlockPageSheetRange},                           // template thickness
      {1746, {0.0, kMaxTemplateRadiusMM, kAny}},              // corner radius
      {1747, {0.0, wing_limits::kMaxWingLengthMM, kAny}},     // spacing of the extra templates
  };
  return ranges;
}

namespace {

// NaN and infinity also become the least value, so the result is finite whenever least is: with
// least 5, an input of 3 gives 5, infinity gives 5 and 7 stays 7.
double AtLeast(double v, double least) { return std::isfinite(v) && v >= least ? v : least; }

}  // namespace

// ---- aileron slots ------------------------------------------------------------

SlotsPage::SlotsPage(CProgetto& project, SlotWizardRunner& wizards) : ElementPageCore(project), wizards_(wizards) {
  Options = PreviewOptionFlags();
  Options.ShowReferenceLines = 0;
  Options.ShowAirfoilShape = 0;
  Options.ShowCurrentRib = 0;
  Options.ShowSheetings = 0;
  Options.ShowLeadingEdges = 1;
  Options.ShowTrailingEdges = 1;
  Options.ShowSpars = 1;
  Options.ShowPhantomSpars = 0;
  Options.ShowSlots = 1;
}

int SlotsPage::Count() const { return project_.AileronSlots.GetSize(); }

std::vector<std::string> SlotsPage::RowTexts() const {
  std::vector<std::string> rows;
  for (const auto& slot : project_.AileronSlots.items) rows.push_back(slot->Nome);
  return rows;
}

void SlotsPage::Activate() {
  LogTrace("CProgettoPageAileronSlots::OnSetActive()");
  History.Reset(UndoKind::Slots, &project_.AileronSlots);
  RefreshList();
  FillCombos();
}

// Keeps the selection inside the list after it has shrunk: with row 2 selected and two slots left
// it becomes 1. An empty list first takes row 0 and then ends at -1, which means no selection.
void SlotsPage::RefreshList() {
  int row = SelectedRow < 0 ? 0 : SelectedRow;
  if (row > Count() - 1) row = Count() - 1;
  SelectedRow = row;
}

bool SlotsPage::Add() {
  // Gallery rows count from 0 and wizard types from 1, so row 2 runs type 3. Without a valid row
  // the first type is used.
  const int type = (GalleryRow >= 0 && GalleryRow < kSlotWizardTypes ? GalleryRow : 0) + 1;
  // The wizard gets a copy, so the page's own preview flags stay as they are.
  PreviewOptionFlags options = Options;
  const bool ok = wizards_.RunSlotWizard(project_, type, options, -1);
  // The slots are applied again even when the wizard returns false; only a successful run adds an
  // undo step. The -1 above stands where Modify passes the row of an existing slot.
  project_.AileronSlots.ApplyAll(true);
  if (!ok) return false;
  History.Push(UndoKind::Slots, &project_.AileronSlots);
  RefreshList();
  return true;
}

bool SlotsPage::Modify() {
  if (!CanModify()) return false;
  const CAileronSlot* slot = project_.AileronSlots.GetAt(SelectedRow);
  if (!slot) return false;
  PreviewOptionFlags options = Options;
  // The type comes from the slot itself, not from the gallery, so the wizard opened is the one
  // that fits the stored slot.
  const bool ok = wizards_.RunSlotWizard(project_, slot->Tipo, options, SelectedRow);
  project_.AileronSlots.ApplyAll(true);
  if (!ok) return false;
  History.Push(UndoKind::Slots, &project_.AileronSlots);
  RefreshList();
  return true;
}

void SlotsPage::Remove() {
  if (!CanModify()) return;
  platform::UI().SetWaitCursor(true);
  project_.AileronSlots.items.erase(project_.AileronSlots.items.begin() + SelectedRow);
  project_.AileronSlots.ApplyAll(true);
  // Pushed after the change, so the history holds the list as it is once the slot is gone.
  // RefreshList follows because SelectedRow may now lie behind the end.
  History.Push(UndoKind::Slots, &project_.AileronSlots);
  RefreshList();
  platform::UI().SetWaitCursor(false);
}

bool SlotsPage::RemoveAll() {
  if (!ConfirmRemoveAll()) return false;
  project_.AileronSlots.items.clear();
  project_.AileronSlots.ApplyAll(true);
  History.Push(UndoKind::Slots, &project_.AileronSlots);
  RefreshList();
  return true;
}

void SlotsPage::Undo() {
  History.Undo(&project_.AileronSlots);
  // The history restores only the slot list; the geometry made from it has to be applied again,
  // and the selection fitted to a list that may have become shorter.
  project_.AileronSlots.ApplyAll(true);
  RefreshList();
}

void SlotsPage::Redo() {
  History.Redo(&project_.AileronSlots);
  project_.AileronSlots.ApplyAll(true);
  RefreshList();
}

// ---- lightening holes -------------------------------------------------------------

CRibAlleggs* BlockFaceHoles(const CBlocco& block, int side) {
  // Neighbouring blocks of a panel share a station, the tip of one being the root of the next.
  // Each takes the face turned towards itself, root face 1 or tip face 0, so their holes stay
  // apart. Null when the block has no station on that side.
  CCentina* station = block.GetSection(side);
  return station ? &station->Alleggs[side == 0 ? 1 : 0] : nullptr;
}

// Copies the settings field by field and leaves the holes of the face alone. A missing face makes
// the result false, but the other side is still set.
bool SetBlockHoleSettings(CBlocco& block, const CRibAlleggs& s) {
  bool ok = true;
  for (int side = 0; side < 2; ++side) {
    CRibAlleggs* face = BlockFaceHoles(block, side);
    if (!face) {
      ok = false;
      continue;
    }
    // Automatic mode is switched on whatever s.AUTO says, because these settings are meant for
    // generated holes.
    face->AUTO = 1;
    face->ModoWeb = s.ModoWeb;
    face->THICKNESS_PERC = s.THICKNESS_PERC;
    face->ThicknessMM = s.ThicknessMM;
    face->ThicknessPerc = s.ThicknessPerc;
    face->SPLITS_LONG = s.SPLITS_LONG;
    face->SplitLongFactor = s.SplitLongFactor;
    face->APPLY_DBOX = s.APPLY_DBOX;
  }
  return ok;
}

// Needs both stations and changes nothing when one is missing. The two faces are built separately
// and can end up with different numbers of holes; they are equalised because hole i of the root is
// later joined to hole i of the tip.
bool CreateBlockAutomaticHoles(CBlocco& block) {
  CCentina* root = block.GetSection(0);
  CCentina* tip = block.GetSection(1);
  if (!root || !tip) return false;
  root->BuildRibHoles(1);
  tip->BuildRibHoles(0);
  CBlocco::EqualiseHoleCounts(root->Alleggs[1].holes, tip->Alleggs[0].holes);
  return true;
}

bool BuildBlockHoleCuts(CBlocco& block) {
  CCentina* root = block.GetSection(0);
  CCentina* tip = block.GetSection(1);
  if (!root || !tip) return false;
  // The rib faces lose the holes the cuts go through.
  bool ok = root->Section.ApplyHoles(*root, 1) != 0;
  // The call stands before "&& ok" so that the tip face is cut even when the root face failed. The
  // cuts below are likewise built in either case, and a failure only shows in the result.
  ok = tip->Section.ApplyHoles(*tip, 0) != 0 && ok;
  return block.BuildHoleCuts(root->Alleggs[1].holes, tip->Alleggs[0].holes) && ok;
}

// The same index goes to both faces, so the remaining holes keep their partners. Callers pass -1
// to clear a block.
void DeleteBlockHoles(CBlocco& block, int index) {
  for (int side = 0; side < 2; ++side)
    if (CRibAlleggs* face = BlockFaceHoles(block, side)) face->DeleteHoles(index);
}

HolesPage::HolesPage(CProgetto& project) : project_(project) {
  Settings.AUTO = 0;
  Settings.THICKNESS_PERC = 1;
  Settings.ThicknessMM = 5.0;
  Settings.ThicknessPerc = 0.05;
  Settings.APPLY_DBOX = 1;
  // Copies the defaults into the controls, so that a ReadSettings before any block is selected
  // reads these values: 5 mm, or 5 for the fraction 0.05.
  ShowSettings();
}

std::vector<std::string> HolesPage::BlockRows() const {
  std::vector<std::string> rows;
  for (int b = 0; b < project_.Blocchi.GetSize(); ++b) rows.push_back(project_.Blocchi.GetAt(b)->FormatLabel(b));
  return rows;
}

// The root face speaks for the block, as its holes are paired one to one with those of the tip.
// Zero without a valid block or root station.
int HolesPage::HoleCount() const {
  if (SelectedBlock < 0 || SelectedBlock >= project_.Blocchi.GetSize()) return 0;
  const CRibAlleggs* root = BlockFaceHoles(*project_.Blocchi.GetAt(SelectedBlock), 0);
  return root ? root->holes.GetSize() : 0;
}

void HolesPage::Activate() {
  LogTrace("CProgettoPageAlleggRibs::OnSetActive()");
  RangeFrom = 0;
  // Without blocks this is -1, and the selection below becomes -1 as well.
  RangeTo = project_.Blocchi.GetSize() - 1;
  History.Reset(UndoKind::StationData, &project_.Pannelli);
  if (SelectedBlock >= project_.Blocchi.GetSize()) SelectedBlock = project_.Blocchi.GetSize() - 1;
}

// Settings keep the wall as a fraction and the controls show percent, so 0.05 appears as 5.
// ReadSettings is the way back.
void HolesPage::ShowSettings() {
  Controls.percentMode = Settings.THICKNESS_PERC;
  Controls.thicknessMM = Settings.ThicknessMM;
  Controls.percent = Settings.ThicknessPerc * 100.0;
  Controls.keepMaterial = Settings.APPLY_DBOX;
}

void HolesPage::ReadSettings() {
  Settings.THICKNESS_PERC = Controls.percentMode ? 1 : 0;
  Settings.ThicknessMM = AtLeast(Controls.thicknessMM, kMinHoleWallMM);
  // std::clamp would let NaN through, so a value that is not finite is replaced by the smallest
  // fraction first. An entry of 5 becomes 0.05 and is then held between the two limits.
  const double fraction = std::isfinite(Controls.percent) ? Controls.percent * 0.01 : kMinHoleWallFraction;
  Settings.ThicknessPerc = std::clamp(fraction, kMinHoleWallFraction, kMaxHoleWallFraction);
  Settings.APPLY_DBOX = Controls.keepMaterial ? 1 : 0;
  // The controls show what is used.
  ShowSettings();
}

// An index outside the list clears the selection and leaves the settings as they were. Otherwise
// they are loaded from the root face alone, and the first hole is selected if there is one.
void HolesPage::SelectBlock(int index) {
  SelectedBlock = index >= 0 && index < project_.Blocchi.GetSize() ? index : -1;
  SelectedHole = -1;
  if (SelectedBlock < 0) return;
  if (const CRibAlleggs* root = BlockFaceHoles(*project_.Blocchi.GetAt(SelectedBlock), 0)) {
    Settings.AUTO = root->AUTO;
    Settings.THICKNESS_PERC = root->THICKNESS_PERC;
    Settings.ThicknessMM = root->ThicknessMM;
    Settings.ThicknessPerc = root->ThicknessPerc;
    Settings.APPLY_DBOX = root->APPLY_DBOX;
    ShowSettings();
  }
  if (HoleCount() > 0) SelectedHole = 0;
}

// The indexes must be valid, since the callers check them against the block list. An empty list
// returns false and leaves no undo step; otherwise all the blocks together make one step.
bool HolesPage::ApplyTo(const std::vector<int>& blocks) {
  if (blocks.empty()) return false;
  platform::UI().SetWaitCursor(true);
  auto progress =
      platform::UI().BeginProgress(platform::LoadText(platform::text_id::kCreatingLighteningHoles), false);
  int step = 0;
  // Three steps per block and two at the end, for the undo step and the hole selection: two blocks
  // give 8. The progress display can be null, which the checks allow for.
  if (progress) progress->SetRange(0, 3 * static_cast<int>(blocks.size()) + 2);
  const auto advance = [&] {
    if (progress) progress->SetPosition(++step);
  };
  for (int b : blocks) {
    CBlocco& block = *project_.Blocchi.GetAt(b);
    // The order matters: the holes are generated from the settings, and the cuts join the finished
    // holes.
    SetBlockHoleSettings(block, Settings);
    advance();
    CreateBlockAutomaticHoles(block);
    advance();
    BuildBlockHoleCuts(block);
    advance();
  }
  PushUndo();
  advance();
  // The new pattern may have fewer holes; with none left the selection becomes -1.
  if (SelectedHole >= HoleCount()) SelectedHole = HoleCount() - 1;
  advance();
  platform::UI().SetWaitCursor(false);
  return true;
}

bool HolesPage::ApplyToSelected() {
  ReadSettings();
  if (SelectedBlock < 0 || SelectedBlock >= project_.Blocchi.GetSize()) return false;
  return ApplyTo({SelectedBlock});
}

bool HolesPage::ApplyToAll() {
  ReadSettings();
  std::vector<int> all;
  for (int b = 0; b < project_.Blocchi.GetSize(); ++b) all.push_back(b);
  return ApplyTo(all);
}

bool HolesPage::ApplyToRange() {
  ReadSettings();
  // A negative RangeTo means up to the last block: with five blocks, 2 to -1 gives 2, 3 and 4. A
  // start behind the end gives an empty range, for which ApplyTo returns false.
  const int last = RangeTo < 0 ? project_.Blocchi.GetSize() - 1 : RangeTo;
  std::vector<int> range;
  for (int b = std::max(0, RangeFrom); b <= last && b < project_.Blocchi.GetSize(); ++b) range.push_back(b);
  return ApplyTo(range);
}

// Common end of the three deletions. It runs once after the last face has been changed, so a
// deletion over many blocks is still a single undo step.
void HolesPage::AfterDelete() {
  project_.Blocchi.ApplyLighteningHoles(true);
  PushUndo();
  if (SelectedHole >= HoleCount()) SelectedHole = HoleCount() - 1;
}

void HolesPage::DeleteAll() {
  for (const auto& block : project_.Blocchi.items) DeleteBlockHoles(*block, -1);
  AfterDelete();
}

void HolesPage::DeleteOfSelectedBlock() {
  if (SelectedBlock < 0 || SelectedBlock >= project_.Blocchi.GetSize()) return;
  DeleteBlockHoles(*project_.Blocchi.GetAt(SelectedBlock), -1);
  AfterDelete();
}

void HolesPage::DeleteSelectedHole() {
  if (SelectedBlock < 0 || SelectedBlock >= project_.Blocchi.GetSize() || SelectedHole < 0) return;
  DeleteBlockHoles(*project_.Blocchi.GetAt(SelectedBlock), SelectedHole);
  AfterDelete();
}

CBlocco* HolesPage::Block() const {
  return SelectedBlock >= 0 && SelectedBlock < project_.Blocchi.GetSize() ? project_.Blocchi.GetAt(SelectedBlock)
                                                                          : nullptr;
}

void HolesPage::ManualHolesEdited() {
  if (CBlocco* block = Block()) {
    // The holes now come from the editor, so both faces leave automatic mode.
    for (int side = 0; side < 2; ++side)
      if (CRibAlleggs* face = BlockFaceHoles(*block, side)) face->AUTO = 0;
    // The editor built the block's cuts; the rib faces still show the old holes.
    if (CCentina* root = block->GetSection(0)) root->Section.ApplyHoles(*root, 1);
    if (CCentina* tip = block->GetSection(1)) tip->Section.ApplyHoles(*tip, 0);
  }
  PushUndo();
  if (SelectedHole >= HoleCount()) SelectedHole = HoleCount() - 1;
}

bool HolesPage::BlockStrategy(bool all, CCuttingStrategy& strategy) const {
  // For all blocks the first one stands as the example whose strategy is shown; without blocks the
  // result is false.
  const CBlocco* block = all ? (project_.Blocchi.GetSize() > 0 ? project_.Blocchi.GetAt(0) : nullptr) : Block();
  if (!block) return false;
  // The project keeps a block's strategy in its root station; the blocks are rebuilt from the stations.
  strategy = block->GetRootStationStrategy();
  return true;
}

void HolesPage::SetBlockStrategy(bool all, const CCuttingStrategy& strategy) {
  // Written twice on purpose: the block uses it now, and the root station carries it through the
  // next rebuild of the blocks and into the undo history, which stores the panels.
  const auto set = [&](CBlocco& block) {
    block.SetStrategy(strategy);
    block.SetRootStationStrategy(strategy);
  };
  if (all)
    for (const auto& block : project_.Blocchi.items) set(*block);
  else if (CBlocco* block = Block())
    set(*block);
  PushUndo();
}

bool HolesPage::HoleStrategy(HoleStrategyTarget target, CModoInOutTaglio& mode) const {
  // Set before any check, so the caller holds the values for new holes even when the result is
  // false.
  mode = HoleInOut;
  if (target == HoleStrategyTarget::AllHoles || target == HoleStrategyTarget::NewHoles) return true;
  const CBlocco* block = Block();
  const CRibAlleggs* root = block ? BlockFaceHoles(*block, 0) : nullptr;
  // For a whole block its first hole serves as the example, read from the root face.
  const int index = target == HoleStrategyTarget::BlockHoles ? 0 : SelectedHole;
  if (!root || index < 0 || index >= root->holes.GetSize()) return false;
  mode = root->holes.items[static_cast<size_t>(index)]->InOut;
  return true;
}

void HolesPage::SetHoleStrategy(HoleStrategyTarget target, const CModoInOutTaglio& mode) {
  // The values the dialog edits; the rest of each record stays.
  const auto take = [&mode](CModoInOutTaglio& into) {
    into.Modo = mode.Modo;
    into.ApplyResynch = mode.ApplyResynch;
    into.DistanzaMM = mode.DistanzaMM;
  };
  // Hole i of one face pairs with hole i of the other: both take the values,
  // and so does the block's cut already made from the pair.
  const auto set = [&](CBlocco& block, int index) {
    for (int side = 0; side < 2; ++side) {
      CRibAlleggs* face = BlockFaceHoles(block, side);
      if (!face) continue;
      for (int i = 0; i < face->holes.GetSize(); ++i)
        if (index < 0 || i == index) take(face->holes.items[static_cast<size_t>(i)]->InOut);
    }
    // Other kinds of cut can carry the same element index, so the kind is compared too and their
    // modes stay untouched.
    for (const auto& cut : block.Tagli.items)
      if (cut->Kind == CutKind::LighteningHole && (index < 0 || cut->ElementIndex == index)) take(cut->Modo);
  };
  switch (target) {
    case HoleStrategyTarget::NewHoles:
      take(HoleInOut);
      break;
    case HoleStrategyTarget::AllHoles:
      for (const auto& block : project_.Blocchi.items) set(*block, -1);
      break;
    case HoleStrategyTarget::BlockHoles:
      if (CBlocco* block = Block()) set(*block, -1);
      break;
    case HoleStrategyTarget::SelectedHole:
      // The check on SelectedHole is needed because set takes a negative index as "all holes";
      // with nothing selected, -1 would change the whole block.
      if (CBlocco* block = Block(); block && SelectedHole >= 0) set(*block, SelectedHole);
      break;
  }
  PushUndo();
}

void HolesPage::PushUndo() { History.Push(UndoKind::StationData, &project_.Pannelli); }

void HolesPage::Undo() {
  History.Undo(&project_.Pannelli);
  // The history brings back the station data only, so the holes are applied to the blocks again
  // afterwards.
  project_.Blocchi.ApplyLighteningHoles(true);
}

void HolesPage::Redo() {
  History.Redo(&project_.Pannelli);
  project_.Blocchi.ApplyLighteningHoles(true);
}

// ---- rib customisation --------------------------------------------------------

std::vector<std::string> RibCustomizationPage::Rows() const {
  // Two rows per block, root before tip: block 3 has rows 6 and 7. RowFace relies on this order to
  // find the block and side again.
  std::vector<std::string> rows;
  const std::string root = platform::LoadText(platform::text_id::kRootSideText);
  const std::string tip = platform::LoadText(platform::text_id::kTipSideText);
  for (int b = 0; b < project_.Blocchi.GetSize(); ++b) {
    const std::string label = project_.Blocchi.GetAt(b)->FormatLabel(b);
    rows.push_back(label + root);
    rows.push_back(label + tip);
  }
  return rows;
}

std::vector<RibTreeItem> RibCustomizationPage::Tree() const {
  std::vector<RibTreeItem> tree;
  // Adds one group of elements, or none for an empty list. The image number doubles as the kind of
  // element, and a child's data is kind * 1000 + index, so trailing edge 4 gets 1004. The group is
  // checked only while all its children are.
  const auto group = [&tree](int text, int image, const auto& items) {
    if (items.empty()) return;
    RibTreeItem g{platform::LoadText(text), -1, image, true, {}};
    for (size_t i = 0; i < items.size(); ++i) {
      const bool on = items[i]->APPLY_TO_CENTINE != 0;
      g.children.push_back({items[i]->Nome, image * 1000 + static_cast<int>(i), image, on, {}});
      g.checked = g.checked && on;
    }
    tree.push_back(std::move(g));
  };
  group(platform::text_id::kLeadingEdgesGroup, 0, project_.LeadingEdges.items);
  group(platform::text_id::kTrailingEdgesGroup, 1, project_.TrailingEdges.items);
  group(platform::text_id::kSparsPart, 2, project_.Spars.items);
  std::vector<const CAileronSlot*> slots;
  for (int i = 0; i < project_.AileronSlots.GetSize(); ++i) slots.push_back(project_.AileronSlots.GetAt(i));
  group(platform::text_id::kAileronSlotsGroup, 3, slots);
  return tree;
}

void RibCustomizationPage::ReadTree(const std::vector<RibTreeItem>& tree) {
  for (const RibTreeItem& g : tree)
    for (const RibTreeItem& item : g.children) {
      // Undoes the numbering of Tree: 1004 gives kind 1 and index 4, which holds for indexes below
      // 1000. The kinds must match the image numbers used there. Only the children are read, and
      // an index beyond its list is skipped.
      const int kind = item.data / 1000, i = item.data % 1000;
      const int on = item.checked ? 1 : 0;
      if (kind == 0 && i < project_.LeadingEdges.GetSize()) project_.LeadingEdges.items[static_cast<size_t>(i)]->APPLY_TO_CENTINE = on;
      if (kind == 1 && i < project_.TrailingEdges.GetSize()) project_.TrailingEdges.items[static_cast<size_t>(i)]->APPLY_TO_CENTINE = on;
      if (kind == 2 && i < project_.Spars.GetSize()) project_.Spars.items[static_cast<size_t>(i)]->APPLY_TO_CENTINE = on;
      if (kind == 3 && i < project_.AileronSlots.GetSize()) project_.AileronSlots.GetAt(i)->APPLY_TO_CENTINE = on;
    }
  // Runs once after all flags are stored, so the ribs are not rebuilt for each item.
  project_.ApplyRibCustomizations();
}

// Row 7 gives block 3, side 1, the station at SplitIndex + 1 and face 0. A row outside the list
// leaves the outputs unset; a missing station also returns false, but with the outputs written.
bool RibCustomizationPage::RowFace(int row, CCentina*& station, int& panel, int& index, int& face) const {
  if (row < 0 || row / 2 >= project_.Blocchi.GetSize()) return false;
  const CBlocco& block = *project_.Blocchi.GetAt(row / 2);
  const int side = row % 2;
  station = block.GetSection(side);
  panel = block.PanelIndex;
  index = block.SplitIndex + side;
  face = side == 0 ? 1 : 0;
  return station != nullptr;
}

// A row without a rib returns false and leaves the selection and the values on show as they were.
bool RibCustomizationPage::SelectRow(int row) {
  CCentina* station = nullptr;
  int panel = 0, index = 0, face = 0;
  if (!RowFace(row, station, panel, index, face)) return false;
  SelectedRow = row;
  Customization = station->Customization[face];
  ThicknessMM = ThicknessTyped = station->SpessoreMM[face];
  return true;
}

// Anything not above the minimum, NaN and infinity included, becomes the minimum. ThicknessTyped
// keeps what was entered; only ThicknessMM goes to the stations.
void RibCustomizationPage::ReadThickness() {
  ThicknessMM = std::isfinite(ThicknessTyped) && ThicknessTyped > kMinRibThicknessMM ? ThicknessTyped : kMinRibThicknessMM;
}

bool RibCustomizationPage::ApplyToSelected() {
  ReadThickness();
  CCentina* station = nullptr;
  int panel = 0, index = 0, face = 0;
  if (!RowFace(SelectedRow, station, panel, index, face)) return false;
  platform::UI().SetWaitCursor(true);
  station->Customization[face] = Customization;
  station->SpessoreMM[face] = ThicknessMM;
  // Only this face of the station is rebuilt; ApplyToAll stores the values in all rows first and
  // then lets the project rebuild once.
  BuildCustomizedRib(station->Section, *station, panel, index, face);
  platform::UI().SetWaitCursor(false);
  return true;
}

void RibCustomizationPage::ApplyToAll() {
  ReadThickness();
  for (int row = 0; row < 2 * project_.Blocchi.GetSize(); ++row) {
    CCentina* station = nullptr;
    int panel = 0, index = 0, face = 0;
    if (!RowFace(row, station, panel, index, face)) continue;
    station->Customization[face] = Customization;
    station->SpessoreMM[face] = ThicknessMM;
  }
  project_.ApplyRibCustomizations();
}

// ---- wing tip and nose templates ----------------------------------------------

bool RebuildNoseTemplates(CProgetto& project) { return project.BuildNoseTemplates() != 0; }

void WingTipPage::Activate() {
  LogTrace("CProgettoPageWingTip::OnSetActive()");
  // Without a wing tip panel the typed thickness keeps its earlier value.
  if (const CPannello* tip = project_.GetWingTipPanel()) WingTipThicknessTyped = tip->ThicknessWingTipMM;
  ShowTemplates();
  FillView();
  Changed = false;
}

bool WingTipPage::HasWingTip() const { return project_.GetWingTipPanel() != nullptr; }

void WingTipPage::ShowTemplates() {
  const CProgetto& p = project_;
  Controls.upperLength = p.NTUpperLengthPerc * 100.0;
  Controls.lowerLength = p.NTLowerLengthPerc * 100.0;
  Controls.upperHeight = p.NTUpperHeightPerc * 100.0;
  Controls.lowerHeight = p.NTLowerHeightPerc * 100.0;
  Controls.frontLength = p.NTFrontLengthPerc * 100.0;
  Controls.thicknessMM = p.NTThicknessMM;
  Controls.roundCorners = p.NTRoundCorners;
  Controls.radiusMM = p.NTRoundCornerRadiusMM;
  Controls.spaced = p.NTApplyInterpoled;
  Controls.spacingMM = p.SpaceInterpoledMM;
}

bool WingTipPage::ApplySettings() {
  platform::UI().SetWaitCursor(true);
  CProgetto& p = project_;
  // Percent to fraction with a lower limit, which is given as a fraction: an upper height of 2
  // becomes 0.02, is raised to 0.05 and shows as 5 afterwards.
  const auto fraction = [](double percent, double least) { return AtLeast(percent * 0.01, least); };
  p.NTUpperLengthPerc = fraction(Controls.upperLength, 0.0);
  p.NTLowerLengthPerc = fraction(Controls.lowerLength, 0.0);
  p.NTUpperHeightPerc = fraction(Controls.upperHeight, 0.05);
  p.NTLowerHeightPerc = fraction(Controls.lowerHeight, 0.05);
  p.NTFrontLengthPerc = fraction(Controls.frontLength, 0.03);
  p.NTThicknessMM = AtLeast(Controls.thicknessMM, 0.5);
  p.NTRoundCorners = Controls.roundCorners ? 1 : 0;
  p.NTRoundCornerRadiusMM = AtLeast(Controls.radiusMM, 1.0);
  p.NTApplyInterpoled = Controls.spaced ? 1 : 0;
  p.SpaceInterpoledMM = AtLeast(Controls.spacingMM, 10.0);
  // Shows the values actually stored, since some may have been raised to their limits. The
  // templates are rebuilt after this, when all settings are in place.
  ShowTemplates();
  const bool ok = RebuildNoseTemplates(p);
  FillView();
  // Set even when the rebuild fails, because the project's settings have changed by then.
  Changed = true;
  platform::UI().SetWaitCursor(false);
  return ok;
}

// Stores the two check boxes alone: no rebuild, and Changed stays as it is.
void WingTipPage::TakeCheckBoxes() {
  project_.NTRoundCorners = Controls.roundCorners ? 1 : 0;
  project_.NTApplyInterpoled = Controls.spaced ? 1 : 0;
}

bool WingTipPage::ApplyWingTipThickness() {
  CPannello* tip = project_.GetWingTipPanel();
  if (!tip) return false;
  tip->ThicknessWingTipMM = AtLeast(WingTipThicknessTyped, kMinWingTipThicknessMM);
  // The field shows the thickness in use, which can be larger than the one typed.
  WingTipThicknessTyped = tip->ThicknessWingTipMM;
  Changed = true;
  return true;
}

void WingTipPage::FillView() {
  // Remembered before the list is refilled, so the same position can be selected again.
  const int previous = View.selected;
  FillSectionCombo(project_.Pannelli, View, false, true);
  // The wing tip goes in front with the value -1, which moves the sections down by one position.
  if (HasWingTip()) View.items.insert(View.items.begin(), {platform::LoadText(platform::text_id::kWingTipPart), -1});
  const int last = static_cast<int>(View.items.size()) - 1;
  // The old position is fitted to the new list: 7 becomes 4 when five entries are left, and -1
  // becomes 0. An empty list gives -1; clamp is avoided there because its upper limit would lie
  // below the lower one.
  View.selected = last < 0 ? -1 : std::clamp(previous, 0, last);
}

}  // namespace wing_wizard
