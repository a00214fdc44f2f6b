/*
 * Moves the values of leading and trailing edge elements between the project and the page's edit
 * fields, and ties those fields to the drawing. Show copies an element into EdgeFields, and Read
 * copies the fields back with limits applied. Pickable decides whether a viewer pick may feed an
 * edit, Take writes the pick into the fields, and Mark and Line go the other way, from the fields
 * to the point, segment or angle to draw. Take and Mark are inverses, so a changed sign or
 * reference point in one has to be changed in the other. The page supplies the view, the side and
 * the stations; the code itself holds just the constant range lists.
 */
#include "wing_wizard/edge_pages_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/string_table.h"
#include "platform/text.h"
#include "project/progetto.h"
#include "drawing/entity_list_operations.h"
#include "wing/station.h"
#include "wing/wing_size_limits.h"

namespace wing_wizard {

// No edge piece outgrows the thickest wing the largest chord gives (20 %);
// over 100 mm is unusual.
constexpr double kMaxEdgePieceMM = 0.2 * wing_limits::kMaxWingChordMM, kUsualEdgePieceMM = 100.0;

// Returns a reference to a list built on the first call and kept for the whole run, so callers may
// hold on to it. The leading list is the trailing one plus the two offsets along the chord.
const std::vector<platform::FieldRange>& EdgePageRanges(bool leading) {
  // An angle means something within a half turn; the page then keeps it
  // within 45 degrees.
  constexpr double kMaxEdgeAngleDeg = 90.0;
  constexpr platform::ValueRange kSize{0.0, kMaxEdgePieceMM, kUsualEdgePieceMM};
  // Static because the lambda below captures nothing, yet copying the range into the list binds it
  // by reference; a plain local constant would not compile there.
  static constexpr platform::ValueRange kAlongChord{-wing_limits::kMaxWingChordMM, wing_limits::kMaxWingChordMM,
                                                    wing_limits::kUsualWingChordMM};
  constexpr platform::ValueRange kOverChord{-kMaxEdgePieceMM, kMaxEdgePieceMM, kUsualEdgePieceMM};
  // With an infinite usual limit no angle within the range counts as unusual.
  constexpr platform::ValueRange kAngle{-kMaxEdgeAngleDeg, kMaxEdgeAngleDeg,
                                        std::numeric_limits<double>::infinity()};
  static const std::vector<platform::FieldRange> trailing = {
      {edge_ids::kSize0, kSize},     {edge_ids::kSize1, kSize},     {edge_ids::kThickness, kSize},
      {edge_ids::kDy0, kOverChord},  {edge_ids::kDy1, kOverChord},  {edge_ids::kAngle0, kAngle},
      {edge_ids::kAngle1, kAngle},
  };
  // Copies the trailing list, so it has to be initialised after it.
  static const std::vector<platform::FieldRange> leadingRanges = [] {
    std::vector<platform::FieldRange> r = trailing;
    r.push_back({edge_ids::kDx0, kAlongChord});
    r.push_back({edge_ids::kDx1, kAlongChord});
    return r;
  }();
  return leading ? leadingRanges : trailing;
}

namespace {

using namespace edge_ids;

// Rounds halves away from zero: 12.346 becomes 12.35.
double TwoDecimals(double v) { return std::round(v * 100.0) / 100.0; }

// Infinity and NaN also give the least value, not just numbers that are too small.
double AtLeast(double v, double least) { return std::isfinite(v) && v >= least ? v : least; }

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Finite runs first because std::clamp hands a NaN straight back; a non-finite entry thus becomes
// angle 0. The limit is applied in radians.
double AngleFromDegrees(double degrees) {
  return std::clamp(Finite(degrees) * kRadiansPerDegreeExact, -kMaxEdgeAngle, kMaxEdgeAngle);
}

// A picked line's angle as the angle edit shows it.
double EdgeAngleFromPick(double radians, double offsetDegrees, double sign) {
  // Sign and offset go in before the folding, and the clamp comes last: a line that folds to 60
  // degrees is taken as 45 rather than refused.
  const double degrees = NormalizeIntoHalfTurn(sign * radians * kDegreesPerRadian + offsetDegrees);
  return TwoDecimals(std::clamp(degrees, -45.0, 45.0));
}

// The side (0 root, 1 tip) an edit of a root / tip pair belongs to, or -1.
int SideOf(int control, int root, int tip) { return control == root ? 0 : control == tip ? 1 : -1; }

// Returns a reference so that callers can assign through it. A side other than 1, -1 included,
// means the root, so callers check for a missing side first.
double& SideValue(double& root, double& tip, int side) { return side == 1 ? tip : root; }

// The range station of the side (the first for 0, the last for 1).
const CCentina* RangeStation(const ElementPageCore& page, int side) {
  // Both pointers start as null and are handed on unchecked, so callers test the result before
  // using it.
  const CCentina *first = nullptr, *last = nullptr;
  page.ReadRangeCombos(first, last);
  return side == 1 ? last : first;
}

// Where the marks of a side go in the section: the centre of the selected
// element's piece at the side's range station (bay 0 first), else the
// fields' own point.
CPoint2D EdgeMarkPoint(const ElementPageCore& page, int side, const CPoint2D& fallback, bool leading) {
  const CCentina* station = RangeStation(page, side);
  if (!station || page.SelectedLink < 0) return fallback;
  for (int bay = 0; bay < 2; ++bay) {
    const CQvxCurves& pieces = leading ? station->Section.LEPieces[bay] : station->Section.TEPieces[bay];
    if (const CQvxCurve* e = drawing::FindByLink(pieces, page.SelectedLink)) {
      const CRectD box = e->GetExtents();
      return {(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
    }
  }
  return fallback;
}

// Lengths are copied as they are, while angles go from radians to degrees and are rounded. Showing
// an element and reading it back can therefore shift an angle by up to 0.005 degrees.
void ShowShared(const CEdgeElement& e, EdgeFields& f) {
  f.name = e.Nome;
  f.sign = e.Sigla;
  f.tapered = e.TAPERED;
  f.extended = e.EXTENDED;
  f.placement = e.TipoPos;
  f.size0 = e.SizeMM0;
  f.size1 = e.SizeMM1;
  f.thickness = e.ThicknessMM;
  f.dy0 = e.dyMM0;
  f.dy1 = e.dyMM1;
  f.angle0 = TwoDecimals(e.Angle0 * kDegreesPerRadian);
  f.angle1 = TwoDecimals(e.Angle1 * kDegreesPerRadian);
}

// The counterpart of ShowShared, and the place where typed values get their limits: sizes and
// thickness are raised to their least, heights that are not finite become 0, and flags are stored
// as 0 or 1.
void ReadShared(const EdgeFields& f, CEdgeElement& e) {
  e.Nome = f.name;
  e.Sigla = f.sign;
  e.TAPERED = f.tapered ? 1 : 0;
  e.EXTENDED = f.extended ? 1 : 0;
  e.TipoPos = std::clamp(f.placement, 0, 2);
  e.SizeMM0 = AtLeast(f.size0, kMinEdgeSizeMM);
  e.SizeMM1 = AtLeast(f.size1, kMinEdgeSizeMM);
  e.ThicknessMM = AtLeast(f.thickness, kMinEdgeThicknessMM);
  e.dyMM0 = Finite(f.dy0);
  e.dyMM1 = Finite(f.dy1);
  e.Angle0 = AngleFromDegrees(f.angle0);
  e.Angle1 = AngleFromDegrees(f.angle1);
  // Has to follow the size lines so that the tip gets the root size with its limit applied.
  // Untapered with 8 and 12 typed, both ends are stored as 8; the field itself still holds 12.
  if (!e.TAPERED) e.SizeMM1 = e.SizeMM0;
}

// Clears the flag in the fields, so it stays off when extending becomes possible again, until it
// is set anew.
void UpdateShared(ElementPageCore& page, EdgeFields& f) {
  if (!page.ExtendAllowed()) f.extended = 0;
}

// The loaded text is itself the format string, so it must hold one integer conversion that takes a
// long.
std::string Numbered(int text, int number) {
  return platform::text::StrFormat(platform::LoadText(text).c_str(), static_cast<long>(number));
}

}  // namespace

// Derives what the controls show and enable from the fields alone. Pickable uses the same layout,
// so a change here also changes which edits accept a pick.
EdgeLayout LeadingEdgeLayout(const EdgeFields& f, bool extendAllowed) {
  EdgeLayout l;
  const auto type = static_cast<LeadingEdgeType>(f.type);
  l.sizeLabelText = type == LeadingEdgeType::VNotch  ? platform::text_id::kSquareSizeRootTip
                    : type == LeadingEdgeType::Round ? platform::text_id::kDiameterRootTip
                                                     : platform::text_id::kWidthRootTip;
  l.thicknessShown = type == LeadingEdgeType::Strip;
  l.largeClipShown = type == LeadingEdgeType::Round || type == LeadingEdgeType::Strip;
  l.heightShown = type != LeadingEdgeType::Stock;
  l.angleShown = type != LeadingEdgeType::Round;
  l.heightAndAngleEnabled = f.placement == static_cast<int>(LeadingEdgePlacement::Free);
  l.tipSizeEnabled = f.tapered != 0;
  l.extendEnabled = extendAllowed;
  return l;
}

// Leaves the size label and the large clip at the defaults of EdgeLayout, since no trailing edge
// type changes them.
EdgeLayout TrailingEdgeLayout(const EdgeFields& f, bool extendAllowed) {
  EdgeLayout l;
  const bool strip = f.type == static_cast<int>(TrailingEdgeType::Strip);
  l.thicknessShown = strip;
  l.heightShown = strip;
  l.angleShown = true;
  l.heightAndAngleEnabled = f.placement == static_cast<int>(TrailingEdgePlacement::Free);
  l.tipSizeEnabled = f.tapered != 0;
  l.extendEnabled = extendAllowed;
  return l;
}

// The x from which a trailing edge's size is measured forward: the nominal chord, or the rightmost
// point of the actual outline. With a chord of 200 and a size of 30, the edge starts at x = 170.
double TEReferenceX(const CCentina& station, int sizeMode) {
  if (sizeMode == static_cast<int>(TrailingEdgeSizeMode::FromChord)) return station.Section.ChordMM;
  return station.Section.Outline.GetExtents().right;
}

// ---- leading edges ------------------------------------------------------------

CLeadingEdges& LeadingEdgeTraits::ListOf(CProgetto& project) { return project.LeadingEdges; }

// Resets every option first, so earlier settings in the caller's record are lost.
void LeadingEdgeTraits::SetPreviewOptions(PreviewOptionFlags& options) {
  options = PreviewOptionFlags();
  options.ShowSheetings = 0;
  options.ShowLeadingEdges = 1;
  options.ShowRealCutsIn3D = 0;
}

void LeadingEdgeTraits::NameNew(CLeadingEdge& e, int number) {
  e.Nome = Numbered(platform::text_id::kLeadingEdgeNameFormat, number);
  e.Sigla = platform::text::StrFormat("#%li", static_cast<long>(number));
}

void LeadingEdgeTraits::Show(const CLeadingEdge& e, EdgeFields& f) {
  ShowShared(e, f);
  f.largeClip = e.LARGE_CLIP;
  f.type = e.TipoLE;
  f.dx0 = e.dxMM0;
  f.dx1 = e.dxMM1;
}

void LeadingEdgeTraits::Read(const EdgeFields& f, CLeadingEdge& e) {
  ReadShared(f, e);
  e.LARGE_CLIP = f.largeClip ? 1 : 0;
  e.TipoLE = std::clamp(f.type, 0, 3);
  e.dxMM0 = Finite(f.dx0);
  e.dxMM1 = Finite(f.dx1);
}

void LeadingEdgeTraits::UpdateFields(ElementPageCore& page, EdgeFields& f) { UpdateShared(page, f); }

// A point pick sets a position and a line pick sets a length or an angle. The planform accepts
// both root and tip edits, while the section accepts those of the side it is showing, plus the
// thickness.
bool LeadingEdgeTraits::Pickable(const ElementPageCore& page, const EdgeFields& f, int control, bool line) {
  // The extend permission has no bearing on picking, so false will do here.
  const EdgeLayout l = LeadingEdgeLayout(f, false);
  const int dx = SideOf(control, kDx0, kDx1), dy = SideOf(control, kDy0, kDy1);
  const int size = SideOf(control, kSize0, kSize1), angle = SideOf(control, kAngle0, kAngle1);
  if (size == 1 && !l.tipSizeEnabled) return false;
  if (page.PlanformShown()) {
    // The offset is measured from the station's leading edge point, so without a station there is
    // nothing to measure from. A size needs just the length of the line.
    if (!line) return dx >= 0 && RangeStation(page, dx) != nullptr;
    return size >= 0 && f.type != static_cast<int>(LeadingEdgeType::VNotch);
  }
  const int side = page.SectionPickSide();
  // Has to come before the comparisons below: SideOf gives -1 for an edit of another pair, which
  // would match a side of -1.
  if (side < 0) return false;
  if (!line) return dx == side || (dy == side && l.heightShown && l.heightAndAngleEnabled);
  if (control == kThickness) return l.thicknessShown;
  return size == side || (angle == side && l.angleShown && l.heightAndAngleEnabled);
}

// Changes the page's fields, not the element, and returns false when the control has no use for
// the pick. It does not repeat the side and placement checks of Pickable.
bool LeadingEdgeTraits::Take(ElementPageCore& page, EdgeFields& f, int control, const ViewerPick& pick,
                             bool line) {
  const int dx = SideOf(control, kDx0, kDx1), dy = SideOf(control, kDy0, kDy1);
  const int size = SideOf(control, kSize0, kSize1), angle = SideOf(control, kAngle0, kAngle1);
  if (page.PlanformShown()) {
    if (!line && dx >= 0) {
      const CCentina* station = RangeStation(page, dx);
      if (!station) return false;
      // Offsets grow toward smaller y in the planform: with the leading edge at y = 100, a pick at
      // y = 92 gives 8. Mark undoes this with 100 - 8.
      SideValue(f.dx0, f.dx1, dx) = station->PuntoLE.y - pick.point.y;
      return true;
    }
    if (line && size >= 0) {
      SideValue(f.size0, f.size1, size) = pick.length;
      // Runs after the new size is stored, and for the root alone.
      if (size == 0) f.RootSizeTyped();
      return true;
    }
    return false;
  }
  if (!line) {
    if (dx >= 0) SideValue(f.dx0, f.dx1, dx) = pick.point.x;
    else if (dy >= 0) SideValue(f.dy0, f.dy1, dy) = pick.point.y;
    else return false;
    return true;
  }
  if (control == kThickness) {
    f.thickness = pick.length;
  } else if (size >= 0) {
    SideValue(f.size0, f.size1, size) = pick.length;
    if (size == 0) f.RootSizeTyped();
  } else if (angle >= 0) {
    // A stock angle is measured from the vertical, so a line picked at -90 degrees gives 0. Line
    // draws it with a base of 90 degrees, the same direction half a turn away.
    const double offset = f.type == static_cast<int>(LeadingEdgeType::Stock) ? 90.0 : 0.0;
    SideValue(f.angle0, f.angle1, angle) = EdgeAngleFromPick(pick.angle, offset, 1.0);
  } else {
    return false;
  }
  return true;
}

// Asking Pickable for a point keeps the marks to the edits that accept a point pick at that
// moment.
bool LeadingEdgeTraits::Mark(const ElementPageCore& page, const EdgeFields& f, int control, CPoint2D& at) {
  if (!Pickable(page, f, control, false)) return false;
  const int dx = SideOf(control, kDx0, kDx1), dy = SideOf(control, kDy0, kDy1);
  if (page.PlanformShown()) {
    const CCentina* station = dx >= 0 ? RangeStation(page, dx) : nullptr;
    if (!station) return false;
    at = {station->GetSpanPosition(false), station->PuntoLE.y - (dx == 1 ? f.dx1 : f.dx0)};
    return true;
  }
  if (dx >= 0) {
    at = {dx == 1 ? f.dx1 : f.dx0, 0.0};
    return true;
  }
  if (dy < 0) return false;
  const double size = dy == 1 ? f.size1 : f.size0, dist = dy == 1 ? f.dx1 : f.dx0;
  // The height comes from the field, so the mark follows the edit, while x is the centre of the
  // drawn piece. Without a piece, a size of 10 and an offset of 4 put it at x = 9.
  at = {EdgeMarkPoint(page, dy, {size / 2.0 + dist, 0.0}, true).x, dy == 1 ? f.dy1 : f.dy0};
  return true;
}

namespace {

// A segment of the length through p at the angle (degrees).
void SegmentThrough(const CPoint2D& p, double length, double degrees, LineMark& m) {
  // Extends half the length each way from p: 10 mm at 90 degrees through (5, 0) runs from (5, -5)
  // to (5, 5).
  const double r = degrees * kRadiansPerDegreeExact, hx = std::cos(r) * length / 2.0, hy = std::sin(r) * length / 2.0;
  m.a = {p.x - hx, p.y - hy};
  m.b = {p.x + hx, p.y + hy};
}

}  // namespace

// Unlike Mark it does not ask Pickable; a false result means the control has no line in this view.
bool LeadingEdgeTraits::Line(const ElementPageCore& page, const EdgeFields& f, int control, LineMark& m) {
  const int size = SideOf(control, kSize0, kSize1), angle = SideOf(control, kAngle0, kAngle1);
  // The thickness has no root and tip pair, so it takes the side shown in the section. Any side
  // but 1 reads the root values.
  const int side = size >= 0 ? size : angle >= 0 ? angle : page.SectionPickSide();
  const double sizeMM = side == 1 ? f.size1 : f.size0, dx = side == 1 ? f.dx1 : f.dx0;
  const double dy = side == 1 ? f.dy1 : f.dy0, degrees = side == 1 ? f.angle1 : f.angle0;
  const auto type = static_cast<LeadingEdgeType>(f.type);
  if (page.PlanformShown()) {
    const CCentina* station = size >= 0 ? RangeStation(page, size) : nullptr;
    if (!station) return false;
    // The planform shows sizes alone. With the leading edge at y = 100, an offset of 5 and a size
    // of 10, the segment runs from y = 95 to 85.
    const double x = station->GetSpanPosition(false), y = station->PuntoLE.y - dx;
    m.a = {x, y};
    m.b = {x, y - sizeMM};
    return true;
  }
  const CPoint2D mark = EdgeMarkPoint(page, side, {sizeMM / 2.0 + dx, dy}, true);
  if (angle >= 0) {
    m.angle = true;
    // For stock the angle turns about the rear end of the size on the chord line: offset 2 and
    // size 10 give (12, 0). The other types turn about the piece's centre.
    m.a = type == LeadingEdgeType::Stock ? CPoint2D{dx + sizeMM, 0.0} : mark;
    m.baseDegrees = type == LeadingEdgeType::Stock ? 90.0 : 0.0;
    m.angleDegrees = degrees;
    return true;
  }
  if (control == kThickness) {
    // The thickness is drawn at right angles to the strip's own direction.
    SegmentThrough(mark, f.thickness, degrees + 90.0, m);
    return true;
  }
  if (size < 0) return false;
  switch (type) {
    case LeadingEdgeType::Stock:
      m.a = {dx, 0.0};
      m.b = {dx + sizeMM, 0.0};
      break;
    case LeadingEdgeType::VNotch: SegmentThrough(mark, sizeMM, degrees + 45.0, m); break;
    case LeadingEdgeType::Round: SegmentThrough(mark, sizeMM, 0.0, m); break;
    case LeadingEdgeType::Strip: SegmentThrough(mark, sizeMM, degrees, m); break;
  }
  return true;
}

// ---- trailing edges -----------------------------------------------------------

CTrailingEdges& TrailingEdgeTraits::ListOf(CProgetto& project) { return project.TrailingEdges; }

// Leading edges are switched on as well, so both edges appear in this preview.
void TrailingEdgeTraits::SetPreviewOptions(PreviewOptionFlags& options) {
  options = PreviewOptionFlags();
  options.ShowSheetings = 0;
  options.ShowLeadingEdges = 1;
  options.ShowTrailingEdges = 1;
  options.ShowRealCutsIn3D = 0;
}

void TrailingEdgeTraits::NameNew(CTrailingEdge& e, int number) {
  e.Nome = Numbered(platform::text_id::kTrailingEdgeNameFormat, number);
  e.Sigla = platform::text::StrFormat("#%li", static_cast<long>(number));
}

void TrailingEdgeTraits::Show(const CTrailingEdge& e, EdgeFields& f) {
  ShowShared(e, f);
  f.type = e.TipoTE;
  f.sizeMode = e.ModoSize;
}

// ReadShared does the common part; type and size mode are forced to 0 or 1, so an unselected -1 is
// stored as 0.
void TrailingEdgeTraits::Read(const EdgeFields& f, CTrailingEdge& e) {
  ReadShared(f, e);
  e.TipoTE = std::clamp(f.type, 0, 1);
  e.ModoSize = std::clamp(f.sizeMode, 0, 1);
}

void TrailingEdgeTraits::UpdateFields(ElementPageCore& page, EdgeFields& f) { UpdateShared(page, f); }

// Here a size is picked as a point, because it is the distance from that point to the reference x.
// Lines serve the thickness and the angles, and in the section alone.
bool TrailingEdgeTraits::Pickable(const ElementPageCore& page, const EdgeFields& f, int control, bool line) {
  const EdgeLayout l = TrailingEdgeLayout(f, false);
  const int dy = SideOf(control, kDy0, kDy1);
  const int size = SideOf(control, kSize0, kSize1), angle = SideOf(control, kAngle0, kAngle1);
  if (size == 1 && !l.tipSizeEnabled) return false;
  if (page.PlanformShown()) return !line && size >= 0 && RangeStation(page, size) != nullptr;
  const int side = page.SectionPickSide();
  if (side < 0) return false;
  if (!line) return size == side || (dy == side && l.heightShown && l.heightAndAngleEnabled);
  if (control == kThickness) return l.thicknessShown;
  // Needs no angleShown test, since the trailing layout sets it for both types.
  return angle == side && l.heightAndAngleEnabled;
}

// Size and height share one mark in the section, at the front of the edge and at the typed height.
// The planform measures at the side's range station, the section at the previewed one.
bool TrailingEdgeTraits::Mark(const ElementPageCore& page, const EdgeFields& f, int control, CPoint2D& at) {
  if (!Pickable(page, f, control, false)) return false;
  const int size = SideOf(control, kSize0, kSize1), dy = SideOf(control, kDy0, kDy1);
  const int side = size >= 0 ? size : dy;
  if (side < 0) return false;
  const double sizeMM = side == 1 ? f.size1 : f.size0, height = side == 1 ? f.dy1 : f.dy0;
  if (page.PlanformShown()) {
    const CCentina* station = RangeStation(page, side);
    if (!station) return false;
    // With the leading edge at y = 100, a chord of 200 and a size of 30 this gives y = -70, which
    // Take turns back into 30.
    at = {station->GetSpanPosition(false), sizeMM + station->PuntoLE.y - TEReferenceX(*station, f.sizeMode)};
    return true;
  }
  const CCentina* shown = page.PreviewStation();
  if (!shown) return false;
  at = {TEReferenceX(*shown, f.sizeMode) - sizeMM, height};
  return true;
}

// Serves the thickness and the angles; sizes return false because they are marked as points.
bool TrailingEdgeTraits::Line(const ElementPageCore& page, const EdgeFields& f, int control, LineMark& m) {
  const CCentina* shown = page.PreviewStation();
  const int side = page.SectionPickSide();
  if (!shown || side < 0) return false;
  const double sizeMM = side == 1 ? f.size1 : f.size0, dy = side == 1 ? f.dy1 : f.dy0;
  const double degrees = side == 1 ? f.angle1 : f.angle0;
  const bool strip = f.type == static_cast<int>(TrailingEdgeType::Strip);
  const CPoint2D at{TEReferenceX(*shown, f.sizeMode) - sizeMM, dy};
  if (control == kThickness) {
    // A strip lies at minus its angle, so 90 degrees more runs across it; for stock the thickness
    // segment lies along minus the angle itself.
    SegmentThrough(EdgeMarkPoint(page, side, {0.0, dy}, false), f.thickness, (strip ? 90.0 : 0.0) - degrees, m);
    return true;
  }
  if (SideOf(control, kAngle0, kAngle1) < 0) return false;
  m.angle = true;
  m.a = at;
  m.baseDegrees = strip ? 0.0 : 90.0;
  // Trailing angles count the opposite way to leading ones, hence the minus here and the sign of
  // -1 in Take.
  m.angleDegrees = -degrees;
  return true;
}

// Both views store a size as the reference x less the picked x. In the planform that x is first
// worked out as the distance from the leading edge point.
bool TrailingEdgeTraits::Take(ElementPageCore& page, EdgeFields& f, int control, const ViewerPick& pick,
                              bool line) {
  const int dy = SideOf(control, kDy0, kDy1);
  const int size = SideOf(control, kSize0, kSize1), angle = SideOf(control, kAngle0, kAngle1);
  if (page.PlanformShown()) {
    const CCentina* station = size >= 0 ? RangeStation(page, size) : nullptr;
    if (line || !station) return false;
    SideValue(f.size0, f.size1, size) = TEReferenceX(*station, f.sizeMode) - (station->PuntoLE.y - pick.point.y);
    if (size == 0) f.RootSizeTyped();
    return true;
  }
  const CCentina* shown = page.PreviewStation();
  if (!shown) return false;
  if (!line) {
    if (size >= 0) {
      SideValue(f.size0, f.size1, size) = TEReferenceX(*shown, f.sizeMode) - pick.point.x;
      if (size == 0) f.RootSizeTyped();
    } else if (dy >= 0) {
      SideValue(f.dy0, f.dy1, dy) = pick.point.y;
    } else {
      return false;
    }
    return true;
  }
  if (control == kThickness) {
    f.thickness = pick.length;
  } else if (angle >= 0) {
    // Matches the base of 90 degrees in Line: a stock line picked at -80 degrees gives 80 - 90 =
    // -10, drawn at 90 + 10 = 100 degrees, the same direction.
    const double offset = f.type == static_cast<int>(TrailingEdgeType::Stock) ? -90.0 : 0.0;
    SideValue(f.angle0, f.angle1, angle) = EdgeAngleFromPick(pick.angle, offset, -1.0);
  } else {
    return false;
  }
  return true;
}

}  // namespace wing_wizard
