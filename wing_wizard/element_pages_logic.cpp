/*
 * Keeps the project's list of one element kind, a working copy and the page's controls in step.
 * Values go from the controls through the working copy into a list element on Add or Apply, and
 * come back the same way when a row is selected or the list is refreshed. A change to the list is
 * recomputed, recorded for undo and then shown, in that order. The range and preview combos hold
 * panel and station packed into one number, which the core turns back into stations, while the
 * Traits supply what differs between kinds. Activate fills the combos and restarts the history
 * from the current list, so it comes before any editing.
 */
#include "wing_wizard/element_pages_logic.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/range_element.h"
#include "wing/station.h"
#include "wing_wizard/edge_pages_logic.h"
#include "wing_wizard/sheetings_page_logic.h"

namespace wing_wizard {

bool ConfirmRemoveAll() {
  platform::MessageRequest request;
  request.kind = platform::MessageKind::Question;
  request.text = platform::LoadText(platform::text_id::kRemoveAllQuestion);
  request.buttons = platform::Buttons::YesNo;
  request.defaultAnswer = platform::Answer::No;
  return platform::UI().ShowMessage(request) == platform::Answer::Yes;
}

// fmod drops the whole half turns and keeps the sign, so one correction is enough: 100 becomes
// -80, -135 becomes 45 and 270 becomes 90. Both -90 and 90 stay as they are. NaN and infinity give
// 0.
double NormalizeIntoHalfTurn(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  degrees = std::fmod(degrees, 180.0);
  if (degrees > 90.0) degrees -= 180.0;
  if (degrees < -90.0) degrees += 180.0;
  return degrees;
}

namespace {

// The combos store indexes, not pointers, so an item can outlive the station it names; both
// indexes are checked against the present lists and give null when out of range.
CCentina* StationAt(const CPannelli& panels, uint32_t panel, uint32_t station) {
  if (panel >= panels.items.size()) return nullptr;
  const CPannello& p = *panels.items[panel];
  if (station >= p.Centine.items.size()) return nullptr;
  return p.Centine.items[station].get();
}

CCentina* ComboStation(const CPannelli& panels, const SectionCombo& combo) {
  if (combo.selected < 0 || combo.selected >= static_cast<int>(combo.items.size())) return nullptr;
  // The planform item carries a marker instead of a packed panel and station, so it must be sorted
  // out before the split.
  if (combo.items[static_cast<size_t>(combo.selected)].data == kPlanformItemData) return nullptr;
  uint32_t panel = 0, station = 0;
  GetComboPanelSplit(combo, combo.selected, panel, station);
  return StationAt(panels, panel, station);
}

}  // namespace

void ElementPageCore::FillCombos() {
  // The preview selection is kept by position, not by station: after stations are added or removed
  // the same position may show another one. If the position is gone, the selection made by the
  // fill stands.
  const int previous = Preview.selected;
  FillSectionCombo(project_.Pannelli, Preview, true, false);
  if (previous >= 0 && previous < static_cast<int>(Preview.items.size())) Preview.selected = previous;
  FillSectionCombo(project_.Pannelli, From, false, false);
  FillSectionCombo(project_.Pannelli, To, false, false);
}

bool ElementPageCore::PlanformShown() const {
  return Preview.selected >= 0 && Preview.selected < static_cast<int>(Preview.items.size()) &&
         Preview.items[static_cast<size_t>(Preview.selected)].data == kPlanformItemData;
}

CCentina* ElementPageCore::PreviewStation() const { return ComboStation(project_.Pannelli, Preview); }

void ElementPageCore::RangeToCombos(const CRangeElement& range) {
  SelectComboPanelSplit(From, range.IndPannelloFrom, range.IndCentinaFrom);
  SelectComboPanelSplit(To, range.IndPannelloTo, range.IndCentinaTo);
}

void ElementPageCore::RangeFromCombos(CRangeElement& range) const {
  const auto read = [](const SectionCombo& combo, int32_t& panel, int32_t& station) {
    if (combo.selected < 0 || combo.selected >= static_cast<int>(combo.items.size())) return false;
    const int32_t data = combo.items[static_cast<size_t>(combo.selected)].data;
    if (data < 0) return false;
    // The packed number is panel times kStationsPerPanelSlot plus station, so the quotient is the
    // panel and the remainder the station. Negative data is no such pair and was refused above.
    panel = data / kStationsPerPanelSlot;
    station = data % kStationsPerPanelSlot;
    return true;
  };
  if (!read(From, range.IndPannelloFrom, range.IndCentinaFrom)) {
    range.IndPannelloFrom = 0;
    range.IndCentinaFrom = 0;
  }
  if (!read(To, range.IndPannelloTo, range.IndCentinaTo)) {
    // The whole wing is worked out in a temporary range, since SetWholeWing also writes the start,
    // which has just been read from the other combo.
    CRangeElement whole;
    SetWholeWing(whole);
    range.IndPannelloTo = whole.IndPannelloTo;
    range.IndCentinaTo = whole.IndCentinaTo;
  }
  range.IdsFromIndexes(project_.Pannelli);
}

void ElementPageCore::ReadRangeCombos(const CCentina*& first, const CCentina*& last) const {
  first = ComboStation(project_.Pannelli, From);
  last = ComboStation(project_.Pannelli, To);
}

void ElementPageCore::SetWholeWing(CRangeElement& range) const {
  const CPannelli& panels = project_.Pannelli;
  // With no body panel the index is negative and the range collapses to panel 0, station 0; a
  // panel without stations likewise gives station 0 instead of -1.
  const int last = panels.LastBodyPanelIndex();
  range.IndPannelloFrom = 0;
  range.IndCentinaFrom = 0;
  range.IndPannelloTo = last < 0 ? 0 : last;
  range.IndCentinaTo = last < 0 ? 0 : std::max(0, panels.items[static_cast<size_t>(last)]->Centine.GetSize() - 1);
  range.IdsFromIndexes(panels);
}

int ElementPageCore::SectionPickSide() const {
  const CCentina* shown = PreviewStation();
  if (!shown) return -1;
  const CCentina *first = nullptr, *last = nullptr;
  ReadRangeCombos(first, last);
  // The last station is tested first, so a range that starts and ends at the same station counts
  // as side 1.
  if (shown == last) return 1;
  if (shown == first) return 0;
  return -1;
}

bool ElementPageCore::PickNearestStation(SectionCombo& combo, double x) {
  return SelectNearestSectionInCombo(project_.Pannelli, combo, x);
}

bool ElementPageCore::ExtendAllowed() const {
  return project_.DistanzaFraSemialiMM > kHalfWingGapTolerance && From.selected == 0;
}

bool ElementPageCore::RangeMark(int control, CPoint2D& at) const {
  if (!PlanformShown() || (control != element_ids::kFrom && control != element_ids::kTo)) return false;
  const CCentina *first = nullptr, *last = nullptr;
  ReadRangeCombos(first, last);
  const CCentina* station = control == element_ids::kFrom ? first : last;
  if (!station) return false;
  at = {station->GetSpanPosition(false), (station->PuntoLE.y + station->PuntoTE.y) / 2.0};
  return true;
}

// ---- the page template ------------------------------------------------------

template <class Traits>
std::vector<std::string> ElementListPage<Traits>::RowTexts() const {
  std::vector<std::string> rows;
  for (int i = 0; i < Count(); ++i) rows.push_back(Traits::At(Items(), i).Nome);
  return rows;
}

template <class Traits>
typename Traits::Element* ElementListPage<Traits>::Selected() const {
  if (SelectedRow < 0 || SelectedRow >= Count()) return nullptr;
  return &Traits::At(Items(), SelectedRow);
}

template <class Traits>
void ElementListPage<Traits>::Init() {
  LogTrace(std::string(Traits::kPageName) + "::OnInitDialog()");
  FillCombos();
  // Uses the number that Add would give the next element, so the generated name fits the id as
  // long as the list doesn't change in between.
  Traits::NameNew(WorkingCopy, Items().MaxId() + 1);
  SetWholeWing(WorkingCopy);
  WorkingCopyToControls();
  UpdateControls();
}

template <class Traits>
void ElementListPage<Traits>::Activate() {
  LogTrace(std::string(Traits::kPageName) + "::OnSetActive()");
  FillCombos();
  History.Reset(Traits::kUndoKind, &Items());
  RefreshList();
  // RefreshList loads the controls only when there is a row to select. With an empty list this
  // call is what puts the working copy's range back into the combos that were just refilled.
  WorkingCopyToControls();
  UpdateControls();
}

template <class Traits>
void ElementListPage<Traits>::RefreshList() {
  // Keeps the row number, not the element: with row 2 of three removed, two are left and row 1 is
  // selected. No selection becomes row 0, and an empty list ends at -1.
  int row = SelectedRow < 0 ? 0 : SelectedRow;
  if (row > Count() - 1) row = Count() - 1;
  SelectedRow = row;
  SelectedLink = -1;
  if (row >= 0) Select(row);
  UpdateControls();
}

// A row out of range clears the selection and the link but leaves the working copy and the
// controls alone, so typed values survive and can still be added.
template <class Traits>
void ElementListPage<Traits>::Select(int row) {
  SelectedRow = row >= 0 && row < Count() ? row : -1;
  SelectedLink = Selected() ? Selected()->Id : -1;
  if (Element* e = Selected()) {
    WorkingCopy.CopyFrom(*e);
    WorkingCopyToControls();
  }
}

template <class Traits>
void ElementListPage<Traits>::WorkingCopyToControls() {
  Traits::Show(WorkingCopy, Controls);
  RangeToCombos(WorkingCopy);
}

template <class Traits>
void ElementListPage<Traits>::ControlsToWorkingCopy() {
  // The rules between the fields run first, so that Read takes values that already agree with each
  // other.
  UpdateControls();
  Traits::Read(Controls, WorkingCopy);
  RangeFromCombos(WorkingCopy);
}

template <class Traits>
void ElementListPage<Traits>::Add() {
  ControlsToWorkingCopy();
  List& list = Items();
  const int id = list.MaxId() + 1;
  Element* e = list.AddNew();
  e->CopyFrom(WorkingCopy);
  // The copy brings along the material and id of whatever the working copy was loaded from; both
  // are replaced here, the id with the one reserved before the new element joined the list.
  e->Material.SetDefault();
  e->Id = id;
  // Recomputing comes before the snapshot, so a recompute that throws leaves nothing in the
  // history. The refresh then reloads the element of the selected row, which need not be the new
  // one.
  ApplyList();
  PushUndo();
  RefreshList();
}

template <class Traits>
void ElementListPage<Traits>::Apply() {
  // Read before the selection is checked: with no row selected the list stays as it is, but the
  // working copy still takes the controls.
  ControlsToWorkingCopy();
  Element* e = Selected();
  if (!e) return;
  // The element keeps its own id: the working copy may come from another row.
  const int id = e->Id;
  e->CopyFrom(WorkingCopy);
  e->Id = id;
  ApplyList();
  PushUndo();
  RefreshList();
}

template <class Traits>
void ElementListPage<Traits>::ListEdited() {
  ApplyList();
  PushUndo();
  RefreshList();
}

template <class Traits>
void ElementListPage<Traits>::Remove() {
  if (!Selected()) return;
  // Selected() has proved the row valid for this erase. The refresh then selects the element that
  // moved up into the row, or the new last one.
  Items().items.erase(Items().items.begin() + SelectedRow);
  ApplyList();
  PushUndo();
  RefreshList();
}

template <class Traits>
bool ElementListPage<Traits>::RemoveAll() {
  if (!ConfirmRemoveAll()) return false;
  Items().items.clear();
  ApplyList();
  PushUndo();
  RefreshList();
  return true;
}

template <class Traits>
void ElementListPage<Traits>::Undo() {
  History.Undo(&Items());
  ApplyList();
  // The restored list may be shorter or hold other elements, so the row is clamped and its element
  // loaded again. No snapshot is pushed, as this is a move within the history.
  RefreshList();
}

template <class Traits>
void ElementListPage<Traits>::Redo() {
  History.Redo(&Items());
  ApplyList();
  RefreshList();
}

template <class Traits>
bool ElementListPage<Traits>::Pickable(int control, bool line) const {
  try {
    // In the planform these three combos take a point pick whatever the kind; other controls, line
    // picks and section views are left to the Traits.
    if (PlanformShown() && !line &&
        (control == element_ids::kFrom || control == element_ids::kTo || control == element_ids::kPreviewCombo))
      return true;
    return Traits::Pickable(*this, Controls, control, line);
  } catch (const std::exception&) {
    return false;
  }
}

template <class Traits>
bool ElementListPage<Traits>::MarkPoint(int control, CPoint2D& at) const {
  try {
    if (RangeMark(control, at)) return true;
    return Traits::Mark(*this, Controls, control, at);
  } catch (const std::exception&) {
    return false;
  }
}

template <class Traits>
bool ElementListPage<Traits>::MarkLine(int control, LineMark& mark) const {
  try {
    return Traits::Pickable(*this, Controls, control, true) && Traits::Line(*this, Controls, control, mark);
  } catch (const std::exception&) {
    return false;
  }
}

template <class Traits>
bool ElementListPage<Traits>::TakePick(int control, const ViewerPick& pick, bool line, bool ctrl) {
  if (!Pickable(control, line)) return false;
  // Everything a pick can change is copied before the attempt, so that the handler below can put
  // it back if taking or applying throws.
  const Fields controlsBefore = Controls;
  const SectionCombo previewBefore = Preview, fromBefore = From, toBefore = To;
  Element workingBefore;
  workingBefore.CopyFrom(WorkingCopy);
  List listBefore;
  listBefore.CopyFrom(Items());
  bool applying = false;
  try {
    bool apply = !ctrl;
    bool taken = false;
    if (control == element_ids::kFrom || control == element_ids::kTo || control == element_ids::kPreviewCombo) {
      SectionCombo& combo =
          control == element_ids::kFrom ? From : control == element_ids::kTo ? To : Preview;
      taken = PickNearestStation(combo, pick.point.x);
      // The view changes with the preview combo; no element to apply then
      // on the edge pages, while the sheetings page applies as for the range.
      if (control == element_ids::kPreviewCombo && Traits::kUndoKind != UndoKind::Sheetings) apply = false;
    } else {
      taken = Traits::Take(*this, Controls, control, pick, line);
    }
    if (!taken) return false;
    // Set just before Apply, so the handler knows whether the list itself may have been touched. A
    // failure while only taking the value needs no recompute.
    applying = apply;
    if (apply) Apply();
    return true;
  } catch (const std::exception& e) {
    Controls = controlsBefore;
    Preview = previewBefore;
    From = fromBefore;
    To = toBefore;
    WorkingCopy.CopyFrom(workingBefore);
    LogTrace(std::string(Traits::kPageName) + "::OnPickPoint(): " + e.what());
    if (applying) {
      Items().CopyFrom(listBefore);
      // The stations may hold a half-made pass: computed again from the old list.
      try {
        Items().ApplyAll(false);
      } catch (const std::exception& again) {
        LogTrace(std::string(Traits::kPageName) + "::OnPickPoint(): " + again.what());
      }
    }
    return false;
  }
}

// The template's members are defined in this source file, so other files can link only against the
// kinds instantiated here; a new Traits type needs its own line.
template class ElementListPage<SheetingTraits>;
template class ElementListPage<LeadingEdgeTraits>;
template class ElementListPage<TrailingEdgeTraits>;

}  // namespace wing_wizard
