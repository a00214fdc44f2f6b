#pragma once
// The element list page design that the sheetings, leading-edge and
// trailing-edge pages share: the project's list of one element kind, a
// working copy of one element that the settings controls edit, add / apply /
// remove / remove all (each recomputes the list at once and pushes one undo
// snapshot), undo and redo of the list, the range and preview combos, and the
// values taken by picking in the preview. Plain C++: the page widgets show
// and feed this state.

#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "wing/preview_options.h"
#include "wing/section_pickers.h"
#include "wing_geometry/project_undo.h"

class CCentina;
class CProgetto;
class CRangeElement;

namespace wing_wizard {

inline constexpr int kPageUndoSteps = 50;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kRadiansPerDegreeExact = 0.017453292519943295;
inline constexpr double kMaxEdgeAngle = 0.785398163397448;  // 45 degrees
// Closer half wings count as touching.
inline constexpr double kHalfWingGapTolerance = 1e-7;

// The control ids the element pages share.
namespace element_ids {
inline constexpr int kList = 1000;
inline constexpr int kApply = 1002;
inline constexpr int kSliderTransparency = 1008;
inline constexpr int kPlaceholder = 1010;
inline constexpr int kSliderLabel = 1011;
inline constexpr int kUndo = 1025;
inline constexpr int kRedo = 1026;
inline constexpr int kRemove = 1066;
inline constexpr int kRemoveAll = 1067;
inline constexpr int kAdd = 1104;
inline constexpr int kName = 1106;
inline constexpr int kSign = 1107;
inline constexpr int kPreviewCombo = 1373;
inline constexpr int k3DPreview = 1374;
inline constexpr int kFrom = 1381;
inline constexpr int kTo = 1382;
inline constexpr int kPreviewOptions = 1611;
}  // namespace element_ids

// What the viewer measured: the point of a point pick, the angle (radians)
// and length of a line pick, in the coordinates of the view shown.
struct ViewerPick {
  CPoint2D point;
  double angle = 0.0;
  double length = 0.0;
};

// The help mark of a line pick: a segment a-b, or an angle mark at a from
// a reference direction (degrees) to the current angle (degrees).
struct LineMark {
  bool angle = false;
  CPoint2D a, b;
  double baseDegrees = 0.0, angleDegrees = 0.0;
};

// "Remove All" asks this first (Yes and No).
bool ConfirmRemoveAll();
// Brings an angle in degrees into -90 to +90 by half turns.
double NormalizeIntoHalfTurn(double degrees);

// The combos, preview options and selection every element page holds.
class ElementPageCore {
 public:
  explicit ElementPageCore(CProgetto& project) : project_(project) {}
  virtual ~ElementPageCore() = default;
  ElementPageCore(const ElementPageCore&) = delete;
  ElementPageCore& operator=(const ElementPageCore&) = delete;

  CProgetto& Project() const { return project_; }

  SectionCombo Preview;  // the planform item first
  SectionCombo From, To;
  PreviewOptionFlags Options;
  int SelectedRow = -1;
  // The Id of the selected element (its entities' link in the sections), -1 for none.
  int32_t SelectedLink = -1;

  // On activation; the preview keeps its item while it still exists, the
  // range combos select their first item (the working copy then shows).
  void FillCombos();
  bool PlanformShown() const;
  // The station the preview combo shows; null for the planform or nothing.
  CCentina* PreviewStation() const;
  void RangeToCombos(const CRangeElement& range);
  // From nothing selected: panel 0 station 0; to nothing: the last body
  // panel's last station. The ids follow the indexes.
  void RangeFromCombos(CRangeElement& range) const;
  // The stations the two combos designate, null where unresolved.
  void ReadRangeCombos(const CCentina*& first, const CCentina*& last) const;
  void SetWholeWing(CRangeElement& range) const;
  // Which side's edits take a pick in the section shown: 1 when it is the
  // range's last station, else 0 when the first, else -1.
  int SectionPickSide() const;
  // Selects the item of the station nearest to span x; false when none.
  bool PickNearestStation(SectionCombo& combo, double x);
  // "Extend to wing center": half wings apart and the range from the root.
  bool ExtendAllowed() const;
  // In the planform: the mark of a range station (its span position, the
  // middle of its chord); false for other controls.
  bool RangeMark(int control, CPoint2D& at) const;

 protected:
  CProgetto& project_;
};

// One page of the design over a kind described by Traits (see
// sheetings_page_logic.h and edge_pages_logic.h).
template <class Traits>
class ElementListPage : public ElementPageCore {
 public:
  using Element = typename Traits::Element;
  using List = typename Traits::List;
  using Fields = typename Traits::Fields;

  explicit ElementListPage(CProgetto& project) : ElementPageCore(project) { Traits::SetPreviewOptions(Options); }

  Element WorkingCopy;
  // What the settings controls show, in millimetres and degrees.
  Fields Controls;
  CProgettoUndo History{kPageUndoSteps};

  List& Items() const { return Traits::ListOf(project_); }
  int Count() const { return Items().GetSize(); }
  std::vector<std::string> RowTexts() const;
  Element* Selected() const;

  // The first showing: the generated name and sign, the whole wing.
  void Init();
  void Activate();
  void RefreshList();
  // Loads the element of the row into the working copy and the controls.
  void Select(int row);
  void WorkingCopyToControls();
  void ControlsToWorkingCopy();
  // The rules between the fields (the extension to the centre).
  void UpdateControls() { Traits::UpdateFields(*this, Controls); }

  bool CanApply() const { return Selected() != nullptr; }
  bool CanRemove() const { return Selected() != nullptr; }
  bool CanRemoveAll() const { return Count() > 0; }
  bool CanUndo() const { return History.CanUndo(); }
  bool CanRedo() const { return History.CanRedo(); }
  // Differs from the state in which the page was entered, as far as the history knows.
  bool IsChanged() const { return History.HasChanges(); }

  void Add();
  void Apply();
  void Remove();
  // After the question; false when the answer was not Yes.
  bool RemoveAll();
  void Undo();
  void Redo();
  // After a dialog changed the list's elements in place: applied, one
  // snapshot, the list refilled.
  void ListEdited();

  // Whether the control takes a pick (point or line) in the view shown.
  bool Pickable(int control, bool line) const;
  // Show mode: where the help mark of the focused control goes, in the
  // coordinates of the view shown; false when it has none here.
  bool MarkPoint(int control, CPoint2D& at) const;
  bool MarkLine(int control, LineMark& mark) const;
  // Take mode: the value from the pick into the control, then, unless Ctrl
  // is held, applied. A failure restores the controls, the working copy and
  // the list as they were and goes to the trace log; false then, and when
  // the control takes no pick here.
  bool TakePick(int control, const ViewerPick& pick, bool line, bool ctrl);

 private:
  void PushUndo() { History.Push(Traits::kUndoKind, &Items()); }
  void ApplyList() { Items().ApplyAll(true); }
};

}  // namespace wing_wizard
