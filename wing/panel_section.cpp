/*
 * Turns an airfoil into the cross-section of one rib and cuts it down in steps to the finished rib
 * faces. The surfaces are point lists of equal length, sampled from an airfoil or blended from two
 * other sections; curves and a closed region are made from them. The Apply methods then form a
 * chain in which one step cuts the result of the step before, from sheeting to holes, so their
 * order is fixed. Two results are kept, index 0 for the bay before the rib and 1 for the bay after
 * it. A rib leaning out of the vertical has a parallel chain: BuildTilted fixes its plane and the
 * stations it reaches, and the Merge methods cut with shapes lofted between stations.
 */
#include "wing/panel_section.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "airfoils/airfoil.h"
#include "drawing/entity_offset.h"
#include "drawing/entity_transforms.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/region_booleans.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/matrix3d.h"
#include "platform/byte_stream.h"
#include "wing/entity_geometry.h"
#include "wing/project_options.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"

namespace {

constexpr double kTinyValue = 1e-7;  // angles and values that must be non-zero
constexpr int kRepanelNodes = 270;
// Below this many points per surface the re-panelled airfoil is refined by
// a spline through the whole outline.
constexpr int kFewSurfacePoints = 30;
constexpr int kRefinedSurfacePoints = 100;
constexpr int kRibFillColour = 40;
constexpr int kNoseTemplateFillColour = 83;

// Read anew at each call, so a changed drawing tolerance takes effect at once.
double Toll() { return drawing::CurrentLinearTolerance(); }

// Leaves the bounds out of date; callers refresh them with UpdateBounds or SimplifyAndFit. An
// empty list gives an empty entity.
void MakePolyline(CQvxCurve& entity, const CPointArray& points) {
  entity.Reset(false, false);
  if (points.IsEmpty()) return;
  entity.StartPolylineReserve(points[0], points.GetSize());
  for (int i = 1; i < points.GetSize(); ++i) entity.AddVertexReserved(points[i].x, points[i].y);
}

// The vertices of an entity's curve flattened into straight segments (arcs
// and splines included).
bool PolylineVertices(const CQvxCurve& entity, CPointArray& out) {
  out.RemoveAll();
  CQvxCurve flat;
  return flat.SetPolylineCurve(entity.Tessellate()) && flat.GetVertexPoints(out) && out.GetSize() >= 2;
}

// n points dividing a polyline into n - 1 parts of equal length, both ends included.
bool DivideByArcLength(const CPointArray& path, int n, CPointArray& out) {
  // Appends to out without clearing it, which lets callers collect several runs. A path 10 long
  // with n = 5 gives points at 0, 2.5, 5, 7.5 and 10.
  if (path.GetSize() < 2 || n < 2) return false;
  std::vector<double> at(static_cast<size_t>(path.GetSize()), 0.0);
  for (int i = 1; i < path.GetSize(); ++i)
    at[i] = at[i - 1] + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  const double total = at.back();
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(total > 0.0)) return false;
  int seg = 1;
  for (int k = 0; k < n; ++k) {
    // The last point is copied rather than computed, so rounding cannot miss the end of the path.
    if (k == n - 1) {
      out.AddPoint(path[path.GetSize() - 1].x, path[path.GetSize() - 1].y);
      break;
    }
    const double d = total * k / (n - 1);
    while (seg < path.GetSize() - 1 && at[seg] < d) ++seg;
    const double len = at[seg] - at[seg - 1];
    // Two equal vertices in a row make a segment of no length; its start is taken instead of
    // dividing by zero.
    const double t = len > 0.0 ? (d - at[seg - 1]) / len : 0.0;
    out.AddPoint(path[seg - 1].x + t * (path[seg].x - path[seg - 1].x),
                 path[seg - 1].y + t * (path[seg].y - path[seg - 1].y));
  }
  return true;
}

// n points of equal arc length along the spline through the points.
bool SampleSpline(const CPointArray& points, int n, CPointArray& out) {
  // Equal spacing is measured along the flattened spline, so it is as exact as the tessellation.
  CQvxCurve spline;
  CPointArray path;
  return spline.MakeSplineFromPoints(points) && PolylineVertices(spline, path) && DivideByArcLength(path, n, out);
}

// Compares neighbours in the list, so a point that returns to an earlier place counts again.
// Callers use it to refuse a run with no real extent before a spline is fitted.
int CountDistinct(const CPointArray& points) {
  int n = points.IsEmpty() ? 0 : 1;
  for (int i = 1; i < points.GetSize(); ++i)
    if (std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y) >= Toll()) ++n;
  return n;
}

// The refinement of an airfoil with too few points: one spline over the
// whole outline, cut at its single crossing with the chord line.
void RefineFewPoints(CPointArray& upper, CPointArray& lower) {
  // Both lists start at the nose, so the upper one is walked backwards to run from trailing edge
  // to nose and on along the lower one. A shared nose point goes in once, as a doubled point would
  // disturb the spline.
  CPointArray loop;
  for (int i = upper.GetSize() - 1; i >= 0; --i) loop.AddPoint(upper[i].x, upper[i].y);
  for (int i = 0; i < lower.GetSize(); ++i) {
    if (i == 0 && std::fabs(lower[0].x - upper[0].x) + std::fabs(lower[0].y - upper[0].y) < Toll()) continue;
    loop.AddPoint(lower[i].x, lower[i].y);
  }
  CQvxCurve spline;
  CPointArray path;
  if (!spline.MakeSplineFromPoints(loop) || !PolylineVertices(spline, path)) return;
  // The crossing with the chord line nearest to the nose splits the outline.
  int crossings = 0, at = -1;
  double t = 0.0;
  for (int i = 1; i < path.GetSize(); ++i) {
    const double y0 = path[i - 1].y, y1 = path[i].y;
    const double x0 = path[i - 1].x, x1 = path[i].x;
    // A y of exactly 0 counts as below the line, so a vertex lying on it is not counted twice.
    if ((y0 > 0.0) == (y1 > 0.0) || y0 == y1) continue;
    // Share of the segment up to the chord line: from y = 0.3 to y = -0.1 it is 0.3 / 0.4 = 0.75.
    const double u = y0 / (y0 - y1);
    const double x = x0 + u * (x1 - x0);
    if (x < -100.0 || x > 100.0) continue;
    ++crossings;
    at = i;
    t = u;
  }
  // With no crossing or several the nose is not certain, and the two lists stay as they came.
  if (crossings != 1) return;
  const CPoint2D split(path[at - 1].x + t * (path[at].x - path[at - 1].x), 0.0);
  CPointArray front, back;
  for (int i = 0; i < at; ++i) front.AddPoint(path[i].x, path[i].y);
  front.AddPoint(split.x, split.y);
  back.AddPoint(split.x, split.y);
  for (int i = at; i < path.GetSize(); ++i) back.AddPoint(path[i].x, path[i].y);
  // The front part runs from the trailing edge to the nose, and is turned round so that the new
  // upper list starts at the nose again.
  CPointArray reversed;
  for (int i = front.GetSize() - 1; i >= 0; --i) reversed.AddPoint(front[i].x, front[i].y);
  CPointArray newUpper, newLower;
  // Both halves must succeed before either list is replaced, so upper and lower stay a matching
  // pair.
  if (!DivideByArcLength(reversed, kRefinedSurfacePoints, newUpper) ||
      !DivideByArcLength(back, kRefinedSurfacePoints, newLower))
    return;
  upper.Copy(newUpper);
  lower.Copy(newLower);
}

// The region of largest area in a list; null when there is none.
CQvxCurve* LargestRegion(const CQvxCurves& list) {
  // The result points into the list and is valid as long as the list keeps that entity. Of two
  // equal areas the earlier one wins.
  CQvxCurve* best = nullptr;
  for (int i = 0; i < list.GetCount(); ++i) {
    CQvxCurve* e = list.GetAt(i);
    if (e->GetKind() == drawing::kKindRegion && (!best || e->GetArea() > best->GetArea())) best = e;
  }
  return best;
}

int CountRegions(const CQvxCurves& list) {
  int n = 0;
  for (int i = 0; i < list.GetCount(); ++i) n += list.GetAt(i)->GetKind() == drawing::kKindRegion;
  return n;
}

// Points are thinned at half the tolerance before arcs are fitted at the full one, and the bounds
// come last because both steps change the curve.
void SimplifyAndFit(CQvxCurve& entity) {
  entity.SimplifyPolyline(Toll() * 0.5);
  entity.FitArcs(Toll());
  entity.UpdateBounds();
}

}  // namespace

SectionListPair::SectionListPair()
    : lists_{CQvxCurves(CQvxCurves::ChildTag{}), CQvxCurves(CQvxCurves::ChildTag{})} {}

void SectionListPair::RemoveAll() {
  lists_[0].RemoveAll();
  lists_[1].RemoveAll();
}

// A list is emptied before it is refilled, so the source must be another pair.
void SectionListPair::CopyFrom(const SectionListPair& other) {
  for (int s = 0; s < 2; ++s) {
    lists_[s].RemoveAll();
    for (int i = 0; i < other.lists_[s].GetCount(); ++i) lists_[s].AddCopy(*other.lists_[s].GetAt(i), nullptr, -999);
  }
}

CPanelSection::CPanelSection() = default;
CPanelSection::CPanelSection(const CPanelSection& other) { CopyFrom(other); }
CPanelSection& CPanelSection::operator=(const CPanelSection& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}
CPanelSection::~CPanelSection() = default;

// Clears the surfaces, their curves and the two outlines. Position, chord, angles and the lists of
// cuts stay, so a section can be placed first and given its shape afterwards.
void CPanelSection::ResetOutline() {
  Valid = 0;
  Upper.RemoveAll();
  Lower.RemoveAll();
  UpperBase.RemoveAll();
  LowerBase.RemoveAll();
  UpperCurve.Reset(false, false);
  LowerCurve.Reset(false, false);
  Outline.Reset(false, false);
  TiltedOutline.Reset(false, false);
}

namespace {
void CopyPair(SectionEntityPair& to, const SectionEntityPair& from) {
  to[0].CopyFrom(from[0]);
  to[1].CopyFrom(from[1]);
}
}  // namespace

// The copy constructor and the assignment both go through here, so a new member has to be added to
// this list or copies will lack it. The owner is copied too, which leaves the copy attached to the
// same panel.
void CPanelSection::CopyFrom(const CPanelSection& o) {
  if (this == &o) return;
  VerticalAngle = o.VerticalAngle;
  Fraction = o.Fraction;
  PositionMM = o.PositionMM;
  ChordMM = o.ChordMM;
  Upper.Copy(o.Upper);
  Lower.Copy(o.Lower);
  UpperBase.Copy(o.UpperBase);
  LowerBase.Copy(o.LowerBase);
  TEThicknessMM = o.TEThicknessMM;
  WashoutPivot = o.WashoutPivot;
  PlanLEY = o.PlanLEY;
  ElevationMM = o.ElevationMM;
  WashoutAngle = o.WashoutAngle;
  DihedralAngle = o.DihedralAngle;
  Valid = o.Valid;
  UpperTop = o.UpperTop;
  LowerBottom = o.LowerBottom;
  MaxThicknessX = o.MaxThicknessX;
  IsTilted = o.IsTilted;
  FirstStation = o.FirstStation;
  LastStation = o.LastStation;
  PlaneNormal = o.PlaneNormal;
  PlaneOrigin = o.PlaneOrigin;
  for (int i = 0; i < 4; ++i) SheetingThicknessMM[i] = o.SheetingThicknessMM[i];
  UpperCurve.CopyFrom(o.UpperCurve);
  LowerCurve.CopyFrom(o.LowerCurve);
  MeanLine.CopyFrom(o.MeanLine);
  Outline.CopyFrom(o.Outline);
  TiltedOutline.CopyFrom(o.TiltedOutline);
  CopyPair(UpperSheetingPiece, o.UpperSheetingPiece);
  CopyPair(LowerSheetingPiece, o.LowerSheetingPiece);
  CopyPair(UpperSheetingBand, o.UpperSheetingBand);
  CopyPair(LowerSheetingBand, o.LowerSheetingBand);
  CopyPair(SheetedOutline, o.SheetedOutline);
  CopyPair(TiltedSheetedOutline, o.TiltedSheetedOutline);
  LEPieces.CopyFrom(o.LEPieces);
  LECuts.CopyFrom(o.LECuts);
  CopyPair(LEOutline, o.LEOutline);
  CopyPair(TiltedLEOutline, o.TiltedLEOutline);
  TEPieces.CopyFrom(o.TEPieces);
  TECuts.CopyFrom(o.TECuts);
  CopyPair(TEOutline, o.TEOutline);
  CopyPair(TiltedTEOutline, o.TiltedTEOutline);
  SparPieces.CopyFrom(o.SparPieces);
  SparCuts.CopyFrom(o.SparCuts);
  SparOutlines.CopyFrom(o.SparOutlines);
  TiltedSparOutlines.CopyFrom(o.TiltedSparOutlines);
  SlotPieces.CopyFrom(o.SlotPieces);
  SlotCuts.CopyFrom(o.SlotCuts);
  SlotExtras[0].CopyFrom(o.SlotExtras[0]);
  SlotExtras[1].CopyFrom(o.SlotExtras[1]);
  SlotOutlines.CopyFrom(o.SlotOutlines);
  TiltedSlotOutlines.CopyFrom(o.TiltedSlotOutlines);
  HoleOutlines.CopyFrom(o.HoleOutlines);
  TiltedHoleOutlines.CopyFrom(o.TiltedHoleOutlines);
  LoftPoints.Copy(o.LoftPoints);
  SparePoints[0].Copy(o.SparePoints[0]);
  SparePoints[1].Copy(o.SparePoints[1]);
  NoseTemplate.CopyFrom(o.NoseTemplate);
  CustomRibOutlines.CopyFrom(o.CustomRibOutlines);
  Upper3D = o.Upper3D;
  Lower3D = o.Lower3D;
  Mid3D = o.Mid3D;
  owner = o.owner;
}
// Builds the two surfaces in millimetres from an airfoil given in percent of the chord. The result
// is 1 without a Valid shape when the airfoil has no name; such a section is blended later from
// its neighbours.
int CPanelSection::BuildAirfoilOutline(const CAirfoil& source, double chord, double fraction) {
  if (!owner) return 0;
  // Stored before the airfoil is looked at, because a section without an airfoil still needs its
  // chord and place for the later blend.
  Fraction = fraction;
  ChordMM = chord;
  PositionMM = fraction * owner->LunghezzaMM;
  if (source.Nome.empty()) return 1;
  if (source.XYSup.GetSize() < 2 || source.XYInf.GetSize() < 2) return 0;
  // The panel keeps its airfoil as stored; the section works on a re-panelled copy.
  CAirfoil airfoil(source);
  airfoil.Repanel(kRepanelNodes, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f);
  CPointArray upper(airfoil.XYSup), lower(airfoil.XYInf);
  if (upper.IsEmpty() || lower.IsEmpty()) return 0;
  CPoint2D& lastUp = *upper.GetLast();
  CPoint2D& lastLow = *lower.GetLast();
  // Surfaces that cross at the trailing edge are brought together at their mean height: 0.1 above
  // and -0.1 below swapped round both become 0. Without this the thickness would be negative
  // there.
  if (lastUp.y - lastLow.y < 0.0) lastUp.y = lastLow.y = (lastUp.y + lastLow.y) / 2.0;
  if (upper.GetSize() < kFewSurfacePoints || lower.GetSize() < kFewSurfacePoints) RefineFewPoints(upper, lower);
  // Percent to millimetres: a 250 mm chord gives a scale of 2.5, so x = 40 becomes 100 mm. The
  // split position stays in percent, as BuildSurface compares it with the unscaled source.
  const int up = BuildSurface(Upper, upper, ChordMM * 0.01, airfoil.MaxSpessoreSuCorda);
  const int low = BuildSurface(Lower, lower, ChordMM * 0.01, airfoil.MaxSpessoreSuCorda);
  Valid = up && low;
  UpperBase.Copy(Upper);
  LowerBase.Copy(Lower);
  return Valid;
}

// Fills dest with exactly GetOutlinePointCount points or returns 0. The fixed number is what lets
// InterpolateSection pair the points of two sections by index.
int CPanelSection::BuildSurface(CPointArray& dest, const CPointArray& source, double scale, double splitX) {
  dest.RemoveAll();
  const CProjectOptions* options = GetOptions();
  if (source.GetSize() < 2 || !options) return 0;
  // GetOptions gave a result, so owner and owner->owner are both set here.
  const int n = owner->owner->GetOutlinePointCount();
  if (options->RibsInterpolationType == 0) {
    CPointArray scaled;
    for (int i = 0; i < source.GetSize(); ++i) scaled.AddPoint(source[i].x * scale, source[i].y * scale);
    SampleSpline(scaled, n, dest);
    return dest.GetSize() == n;
  }
  // Match lobes: the maximum-thickness position falls on the same index at every section.
  const bool ascending = source.GetLast()->x > source[0].x;
  CPointArray front, back;
  int i = 0;
  for (; i < source.GetSize(); ++i) {
    const double x = source[i].x;
    if (ascending ? x > splitX : x < splitX) break;
    front.AddPoint(x * scale, source[i].y * scale);
  }
  if (front.IsEmpty()) return 0;
  // The back part starts at the last front point, so the two splines share it and leave no gap.
  back.AddPoint(front.GetLast()->x, front.GetLast()->y);
  for (; i < source.GetSize(); ++i) back.AddPoint(source[i].x * scale, source[i].y * scale);
  if (CountDistinct(front) < 2 || CountDistinct(back) < 2) return 0;
  CPointArray frontPoints, backPoints;
  // The shared point is dropped once when the parts are joined, so the number must be even: n =
  // 100 gives 50 + 51 - 1 = 100, while 101 would also give 100 and fail the final check.
  if (!SampleSpline(front, n / 2, frontPoints) || !SampleSpline(back, n / 2 + 1, backPoints)) return 0;
  dest.Copy(frontPoints);
  for (int k = 1; k < backPoints.GetSize(); ++k) dest.AddPoint(backPoints[k].x, backPoints[k].y);
  return dest.GetSize() == n;
}

// Derives the curves, the mean line and the reference points from Upper and Lower. Points are
// paired by index, so both lists need the same length. Failing input is refused before a curve is
// touched.
int CPanelSection::BuildSurfaceCurves() {
  const int n = Upper.GetSize();
  if (n == 0 || n != Lower.GetSize()) return 0;
  // Points that are no number or lie far off have no highest or lowest
  // point; refused before anything is built from them.
  const CPoint2D* top = Upper.GetHighestPoint();
  const CPoint2D* bottom = Lower.GetLowestPoint();
  if (!top || !bottom) return 0;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(Upper[i].x) || !std::isfinite(Upper[i].y) || !std::isfinite(Lower[i].x) ||
        !std::isfinite(Lower[i].y))
      return 0;
  CPointArray mid;
  for (int i = 0; i < n; ++i) mid.AddPoint((Upper[i].x + Lower[i].x) / 2.0, (Upper[i].y + Lower[i].y) / 2.0);
  MakePolyline(UpperCurve, Upper);
  MakePolyline(LowerCurve, Lower);
  MakePolyline(MeanLine, mid);
  SimplifyAndFit(UpperCurve);
  SimplifyAndFit(LowerCurve);
  SimplifyAndFit(MeanLine);
  // Taken from the sampled points, not from the simplified curves, which may lie off them by the
  // tolerance.
  UpperTop = *top;
  LowerBottom = *bottom;
  MaxThicknessX = 0.0;
  double thickest = 0.0;
  // Thickness is the vertical gap of an index pair, and its x is the middle of the two. The first
  // of several equal maxima wins, and a section without positive thickness keeps 0.
  for (int i = 0; i < n; ++i) {
    const double t = Upper[i].y - Lower[i].y;
    if (t > thickest) {
      thickest = t;
      MaxThicknessX = (Upper[i].x + Lower[i].x) / 2.0;
    }
  }
  return 1;
}

// Walks the upper surface from the trailing edge to the nose and the lower one back, then closes
// the loop at the trailing edge. The result is the region that the sheeting cuts start from.
int CPanelSection::BuildClosedOutline() {
  const int n = Upper.GetSize();
  if (n == 0 || n != Lower.GetSize()) return 0;
  CPointArray loop;
  for (int i = n - 1; i >= 0; --i) loop.AddPoint(Upper[i].x, Upper[i].y);
  for (int i = 0; i < n; ++i) {
    // When both surfaces start at the same nose point it is entered once, so the loop has no side
    // of zero length.
    if (i == 0 && std::fabs(Lower[0].x - Upper[0].x) + std::fabs(Lower[0].y - Upper[0].y) < Toll()) continue;
    loop.AddPoint(Lower[i].x, Lower[i].y);
  }
  CQvxCurve path;
  MakePolyline(path, loop);
  path.ClosePolyline();
  SimplifyAndFit(path);
  Outline.Reset(false, false);
  if (!Outline.MakeRegion(path, true, false, 0)) return 0;
  Outline.OrientRegion();
  Outline.SetRegionFillColor(kRibFillColour);
  Outline.SetRegionTransparency(0);
  Outline.UpdateBounds();
  return Outline.GetKind() == drawing::kKindRegion;
}

// Used for a root that continues the previous panel's tip. A source that is not Valid counts as
// success and copies nothing, since the missing shape is filled in later.
int CPanelSection::CopyShapeFrom(const CPanelSection& other) {
  if (!other.Valid || &other == this) return 1;
  CPannello* mine = owner;
  CopyFrom(other);
  // CopyFrom also brought the other section's panel, so the own one is put back; position and
  // fraction become 0 because the copy sits at the start of this panel.
  owner = mine;
  Fraction = 0.0;
  PositionMM = 0.0;
  return 1;
}

CWingRecords* CPanelSection::GetProject() const {
  return owner && owner->owner ? owner->owner->GetProject() : nullptr;
}

CProjectOptions* CPanelSection::GetOptions() const {
  return owner && owner->owner ? owner->owner->GetOptions() : nullptr;
}

// Adds the start of the panel, which makes sections of different panels comparable along one span
// axis.
double CPanelSection::GetSpanPosition() const { return (owner ? owner->xInizioMM : 0.0) + PositionMM; }

// Needs this section's chord and position set beforehand, and two Valid sections with equal point
// counts. The surfaces are blended along the span first, then scaled in height to the thickness
// rule of the panel. On refusal Valid is cleared and the old points remain.
int CPanelSection::InterpolateSection(const CPanelSection* before, const CPanelSection* after) {
  if (!before || !after || !before->Valid || !after->Valid || !owner || !owner->owner ||
      before->Upper.GetSize() != after->Upper.GetSize() || before->Lower.GetSize() != after->Lower.GetSize()) {
    Valid = 0;
    return 0;
  }
  BlendSurfaces(*before, *after);
  const double m = SpanFraction(*before, *after);
  double f = m;
  // Case 1 keeps the thickness the blend produced, case 2 runs it linearly with the span, and the
  // default runs it with the chord. For chords 200 to 100 and thicknesses 24 to 8, a chord of 170
  // gives f = -30 / -100 = 0.3 and 0.3 * 8 + 0.7 * 24 = 19.2, wherever the section stands along
  // the span.
  switch (owner->PanelThicknessTransition) {
    case 1:
      break;
    case 2:
      SetMaxThickness(m * after->GetMaxThickness() + (1.0 - m) * before->GetMaxThickness());
      break;
    default: {
      // Two equal end chords give no chord fraction: the span decides.
      const double dc = after->ChordMM - before->ChordMM;
      if (std::fabs(dc) >= Toll()) f = (ChordMM - before->ChordMM) / dc;
      SetMaxThickness(f * after->GetMaxThickness() + (1.0 - f) * before->GetMaxThickness());
      break;
    }
  }
  Valid = 1;
  return 1;
}

// Gives 0 at the first section and 1 at the second. Two sections at one place would divide by
// zero, so they share the weight equally; a section outside the two gets a value outside 0 to 1.
double CPanelSection::SpanFraction(const CPanelSection& before, const CPanelSection& after) const {
  const double span = after.GetSpanPosition() - before.GetSpanPosition();
  if (std::fabs(span) < kTinyValue) return 0.5;
  return (GetSpanPosition() - before.GetSpanPosition()) / span;
}

// The x values are stretched so that the result has this section's own chord, which differs from
// the blended one where an edge is curved. Chords 200 and 100 at half span blend to 150; with a
// real chord of 180, g is 1.2 and a point at x = 50 moves to 60. Heights are not stretched here,
// as InterpolateSection deals with thickness afterwards.
int CPanelSection::BlendSurfaces(const CPanelSection& before, const CPanelSection& after) {
  if (!owner || !before.owner || !after.owner) return 0;
  const double m = SpanFraction(before, after), o = 1.0 - m;
  const double blended = o * before.ChordMM + m * after.ChordMM;
  const double g = std::fabs(blended) < kTinyValue ? 1.0 : ChordMM / blended;
  auto blend = [&](CPointArray& dest, const CPointArray& a, const CPointArray& b) {
    // Collected apart and copied at the end, so dest may be one of the two inputs.
    CPointArray out;
    for (int i = 0; i < a.GetSize() && i < b.GetSize(); ++i)
      out.AddPoint(g * (o * a[i].x + m * b[i].x), o * a[i].y + m * b[i].y);
    dest.Copy(out);
  };
  blend(Upper, before.Upper, after.Upper);
  blend(Lower, before.Lower, after.Lower);
  return 1;
}

// Returns -1 when the lists differ in length or are empty, and then leaves index unwritten. Of
// equal maxima the first is reported.
double CPanelSection::GetMaxThickness(int* index) const {
  if (Upper.GetSize() != Lower.GetSize()) return -1.0;
  double best = -1.0;
  for (int i = 0; i < Upper.GetSize(); ++i) {
    const double t = Upper[i].y - Lower[i].y;
    if (t > best) {
      best = t;
      if (index) *index = i;
    }
  }
  return best;
}

// Scales the heights of both surfaces about y = 0, so the camber grows with the thickness: from 20
// to 24 the factor is 1.2. The x values stay. A section without thickness cannot be scaled and
// gives 0.
int CPanelSection::SetMaxThickness(double t) {
  if (Upper.IsEmpty() || Upper.GetSize() != Lower.GetSize()) return 0;
  const double current = GetMaxThickness();
  if (current < kTinyValue) return 0;
  if (std::fabs(current - t) < Toll()) return 1;
  const double k = t / current;
  for (int i = 0; i < Upper.GetSize(); ++i) {
    Upper[i].y *= k;
    Lower[i].y *= k;
  }
  return 1;
}

// Opens or closes the trailing edge to t by moving both surfaces by the same amount in opposite
// directions, which keeps the mean line. Surfaces that already cross there are refused.
int CPanelSection::SetTEThickness(double t) {
  const int n = Upper.GetSize();
  if (n == 0 || n != Lower.GetSize()) return 0;
  const double gap = Upper[n - 1].y - Lower[n - 1].y;
  if (gap < -kTinyValue) return 0;
  if (std::fabs(gap - t) < Toll()) return 1;
  // The front two thirds keep their shape; the rest opens quadratically.
  const int e = static_cast<int>(n * 0.66);
  // Half of the change goes to each surface: a gap of 1 with t = 2 gives f = 0.5.
  const double f = (t - gap) / 2.0;
  for (int i = e; i < n; ++i) {
    // Runs from 0 at index e to 1 at the last point. With n = 100, e is 66 and the last point has
    // 33 / 33 = 1, while index 82 has 16 / 33 and moves by about 0.24 of f. The squared share
    // starts with no slope, so no kink appears at e. A single point takes the full change.
    const double g = n - e - 1 > 0 ? static_cast<double>(i - e) / (n - e - 1) : 1.0;
    Upper[i].y += g * g * f;
    Lower[i].y -= g * g * f;
  }
  return 1;
}

// Height of the turned chord line at x, zero at the pivot. With the pivot at 50 and a washout of
// 0.02, x = 200 gives 0.02 * 150 = 3.
double CPanelSection::ChordRiseAt(double x) const { return std::sin(WashoutAngle) * (x - WashoutPivot.x); }
double CPanelSection::ChordHeightAt(double x) const {
  return ChordRiseAt(x) * std::cos(DihedralAngle) + ElevationMM;
}
// Where the mean line has no point at x, the height of the chord line is used, so callers still
// get a usable value beyond nose and trailing edge.
double CPanelSection::MeanLineHeightAt(double x) const {
  CPoint2D p;
  if (!CElementGeometry::PointAtX(MeanLine, x, p)) return ChordHeightAt(x);
  return ChordHeightAt(x) + std::cos(DihedralAngle) * p.y;
}
// Needs BuildSurfaceCurves first. Returns 0 when either surface has no point at x, which cannot be
// told apart from a closed section.
double CPanelSection::ThicknessAt(double x) const {
  CPoint2D up, low;
  if (!CElementGeometry::PointAtX(UpperCurve, x, up) || !CElementGeometry::PointAtX(LowerCurve, x, low)) return 0.0;
  return up.y - low.y;
}
double CPanelSection::MeanLineYAt(double x) const {
  CPoint2D p;
  return CElementGeometry::PointAtX(MeanLine, x, p) ? p.y : 0.0;
}
double CPanelSection::MeanLineAngleAt(double x) const {
  CPoint2D p;
  double angle = 0.0;
  if (!CElementGeometry::PointAtX(MeanLine, x, p) || !CElementGeometry::TangentAngleAt(MeanLine, p, angle, true))
    return 0.0;
  return angle;
}

namespace {

void MarkRibPiece(CQvxCurve& e) {
  e.SetRegionFillColor(kRibFillColour);
  e.SetRegionTransparency(0);
}

// Regions only: other entities a kind may leave in a cut list take no part.
void CollectRegions(const CQvxCurves& from, CQvxCurves& into) {
  for (int i = 0; i < from.GetCount(); ++i)
    if (from.GetAt(i)->GetKind() == drawing::kKindRegion) into.AddCopy(*from.GetAt(i), nullptr, -999);
}

// A plain polyline curve: one vertex array, its whole range. Such a curve
// is all in its stored record; other curves are never taken as the same.
bool PlainPolylineCurve(const GeoCurve* curve) {
  const GeoPolyline* p = CurvePolyline(curve);
  return p && (!p->more || !ListFirstData(p->more)) && !drawing::IsTrimmedPolyline(curve);
}

// Values are compared as raw bytes later, so 0.0 and -0.0 count as different. That costs a second
// cut but cannot give a wrong match.
void AppendCutInputBytes(std::vector<uint8_t>& bytes, const void* data, size_t size) {
  const auto* b = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), b, b + size);
}

void AppendCutInputPoints(std::vector<uint8_t>& bytes, const CPointArray& points) {
  for (int i = 0; i < points.GetSize(); ++i) {
    const CPoint2D& p = points[i];
    // Written member by member, so padding bytes in the point structure do not enter the
    // comparison.
    for (const double v : {p.x, p.y}) AppendCutInputBytes(bytes, &v, sizeof v);
    for (const int32_t v : {static_cast<int32_t>(p.pen), p.tag, p.classWord, p.tag2, p.reference})
      AppendCutInputBytes(bytes, &v, sizeof v);
  }
}

// Everything of a region a cut reads or a copy carries, but its id: the
// stored record and the curves' ranges, for a source also the flags and the
// working values that copies keep (a cutter gives only its outline to the
// pieces). False for a region that is not all plain polylines.
bool CutInputRecord(const CQvxCurve& e, bool cutter, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (e.GetKind() != drawing::kKindRegion || !PlainPolylineCurve(e.GetCurve())) return false;
  const CRegionData* region = e.GetRegionData();
  if (region)
    for (const auto& loop : region->loops)
      if (!loop || !PlainPolylineCurve(loop->GetCurve())) return false;
  platform::ByteWriter record;
  if (!e.Write(record, true)) return false;
  const std::vector<uint8_t>& stored = record.Buffer();
  constexpr size_t kIdBytes = sizeof(int32_t);  // the record begins with the id
  if (stored.size() < kIdBytes) return false;
  bytes.assign(stored.begin() + kIdBytes, stored.end());
  const auto range = [&](const GeoCurve* c) {
    for (const GeoParam* q : {&c->start, &c->end}) {
      AppendCutInputBytes(bytes, &q->t, sizeof q->t);
      AppendCutInputBytes(bytes, &q->span, sizeof q->span);
      AppendCutInputBytes(bytes, &q->flag, sizeof q->flag);
    }
  };
  range(e.GetCurve());
  if (region)
    for (const auto& loop : region->loops) range(loop->GetCurve());
  if (cutter) return true;
  // The kIndexed bit is left out, so that two regions differing in nothing else still compare
  // equal.
  const uint16_t flags = static_cast<uint16_t>(e.GetFlags() & ~CQvxCurve::kIndexed);
  AppendCutInputBytes(bytes, &flags, sizeof flags);
  if (const CEntityWork* w = e.FindWork()) {
    // Marks that working values follow, which keeps a region with them apart from one without.
    const uint8_t has = 1;
    AppendCutInputBytes(bytes, &has, 1);
    for (const double v : {w->referencePoint.x, w->referencePoint.y, w->workValue1, w->labelHeight, w->workValue3})
      AppendCutInputBytes(bytes, &v, sizeof v);
    for (const int32_t v : {static_cast<int32_t>(w->pointColour), w->panelKey, w->stationKey, w->elementValue,
                            w->linkKey, w->handleIndex, w->penStyle, w->penWidth, w->partLink, w->workInts[0],
                            w->workInts[1], w->workInts[2], w->workInts[3], w->workInts[4]})
      AppendCutInputBytes(bytes, &v, sizeof v);
    // The length goes before the text, so the text cannot run into the points that follow it.
    const auto labelSize = static_cast<uint64_t>(w->labelText.size());
    AppendCutInputBytes(bytes, &labelSize, sizeof labelSize);
    AppendCutInputBytes(bytes, w->labelText.data(), w->labelText.size());
    AppendCutInputPoints(bytes, w->sourcePoints);
  }
  return true;
}

// The regions of a list, each as CutInputRecord gives it, with its length
// first so that no two lists run together.
// Cuts take only their regions; sources are all copied when nothing cuts
// them, so a source list with anything else is never taken as the same.
bool CutInputListRecord(const CQvxCurves& list, bool cuts, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::vector<uint8_t> one;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CQvxCurve& e = *list.GetAt(i);
    if (cuts && e.GetKind() != drawing::kKindRegion) continue;
    if (!CutInputRecord(e, cuts, one)) return false;
    const auto size = static_cast<uint64_t>(one.size());
    AppendCutInputBytes(bytes, &size, sizeof size);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return true;
}

// Whether a side's cut has the very inputs of the other side's: the
// section's two sides are mostly cut alike, and the copy of one side's
// result is then the other's.
bool SameCutInputs(const CQvxCurve& source0, const CQvxCurves& cuts0, const CQvxCurve& source1,
                   const CQvxCurves& cuts1) {
  // Sources are compared before the buffers are filled again with the cuts, and the first
  // difference ends the work. A false result means no more than that sameness was not shown; the
  // side is then cut in the normal way.
  std::vector<uint8_t> a, b;
  return CutInputRecord(source0, false, a) && CutInputRecord(source1, false, b) && a == b &&
         CutInputListRecord(cuts0, true, a) && CutInputListRecord(cuts1, true, b) && a == b;
}

bool SameCutInputs(const CQvxCurves& sources0, const CQvxCurves& cuts0, const CQvxCurves& sources1,
                   const CQvxCurves& cuts1) {
  std::vector<uint8_t> a, b;
  return CutInputListRecord(sources0, false, a) && CutInputListRecord(sources1, false, b) && a == b &&
         CutInputListRecord(cuts0, true, a) && CutInputListRecord(cuts1, true, b) && a == b;
}

// target = source minus the cuts (the largest piece), or a plain copy without cuts.
int CutEntity(const CQvxCurve& source, const CQvxCurves& cuts, CQvxCurve& target) {
  // The target is cleared before the source is read, so the two must be different entities. After
  // a failure the target stays empty.
  target.Reset(false, false);
  if (source.GetKind() != drawing::kKindRegion) return 0;
  CQvxCurves cutters(CQvxCurves::ChildTag{});
  CollectRegions(cuts, cutters);
  if (cutters.GetCount() == 0) {
    target.CopyFrom(source);
  } else {
    CQvxCurve work;
    work.CopyFrom(source);
    CQvxCurves pieces(CQvxCurves::ChildTag{});
    if (!drawing::SubtractFromEntity(pieces, work, cutters)) return 0;
    // A cut can split the rib face; this variant has one entity as its target and drops the
    // smaller pieces.
    const CQvxCurve* largest = LargestRegion(pieces);
    if (!largest) return 0;
    target.CopyFrom(*largest);
  }
  MarkRibPiece(target);
  target.OrientRegion();
  return 1;
}

// target = every source piece minus the cuts, keeping pieces of at least
// the wing options' smallest area; plain copies without cuts.
int CutListIntoPieces(const CQvxCurves& sources, const CQvxCurves& cuts, CQvxCurves& target) {
  // Target must not be one of the inputs, as it is emptied first. Pieces below the smallest area
  // are dropped silently, and the result is 1 even when no piece is left.
  target.RemoveAll();
  CQvxCurves cutters(CQvxCurves::ChildTag{});
  CollectRegions(cuts, cutters);
  if (cutters.GetCount() == 0) {
    for (int i = 0; i < sources.GetCount(); ++i) target.AddCopy(*sources.GetAt(i), nullptr, -999);
  } else {
    CQvxCurves from(CQvxCurves::ChildTag{}), pieces(CQvxCurves::ChildTag{});
    // Other entities are left out when something is cut, whereas the branch without cutters copies
    // the list as it stands.
    CollectRegions(sources, from);
    if (!drawing::SubtractRegions(pieces, from, cutters)) return 0;
    const double smallest = CurrentWingSettings().AreaMinimaDopoClipMMQ;
    for (int i = 0; i < pieces.GetCount(); ++i) {
      const CQvxCurve& piece = *pieces.GetAt(i);
      if (piece.GetKind() == drawing::kKindRegion && piece.GetArea() >= smallest) target.AddCopy(piece, nullptr, -999);
    }
  }
  for (int i = 0; i < target.GetCount(); ++i) MarkRibPiece(*target.GetAt(i));
  return 1;
}

}  // namespace

namespace {

// Both sides' cuts; the second side takes a copy of the first's result when
// its inputs are the very same.
int CutBothSides(const CQvxCurve* const sources[2], const CQvxCurves* const cuts[2], CQvxCurve* const targets[2]) {
  const int first = CutEntity(*sources[0], *cuts[0], *targets[0]);
  if (first && SameCutInputs(*sources[0], *cuts[0], *sources[1], *cuts[1])) {
    targets[1]->Reset(false, false);
    targets[1]->CopyFrom(*targets[0]);
    return first;
  }
  // The plain & lets the second side be cut even when the first has failed, so one bad side does
  // not leave the other without a result.
  return first & CutEntity(*sources[1], *cuts[1], *targets[1]);
}

int CutBothSideLists(const CQvxCurves* const sources[2], const CQvxCurves* const cuts[2],
                     CQvxCurves* const targets[2]) {
  // A failed first side is not copied: the second side is then cut from its own inputs.
  const int first = CutListIntoPieces(*sources[0], *cuts[0], *targets[0]);
  if (first && SameCutInputs(*sources[0], *cuts[0], *sources[1], *cuts[1])) {
    targets[1]->RemoveAll();
    for (int i = 0; i < targets[0]->GetCount(); ++i) targets[1]->AddCopy(*targets[0]->GetAt(i), nullptr, -999);
    return first;
  }
  return first & CutListIntoPieces(*sources[1], *cuts[1], *targets[1]);
}

}  // namespace

// Start of the chain: both sides are cut from the same Outline, the one with its upper and lower
// sheeting bands for that side. A side without bands gets a plain copy, so the next step finds a
// region either way.
int CPanelSection::ApplySheetings() {
  CQvxCurves bands[2] = {CQvxCurves(CQvxCurves::ChildTag{}), CQvxCurves(CQvxCurves::ChildTag{})};
  for (int s = 0; s < 2; ++s)
    for (const CQvxCurve* band : {&UpperSheetingBand[s], &LowerSheetingBand[s]})
      if (band->GetKind() == drawing::kKindRegion) bands[s].AddCopy(*band, nullptr, -999);
  const CQvxCurve* sources[2] = {&Outline, &Outline};
  const CQvxCurves* cuts[2] = {&bands[0], &bands[1]};
  CQvxCurve* targets[2] = {&SheetedOutline[0], &SheetedOutline[1]};
  return CutBothSides(sources, cuts, targets);
}

int CPanelSection::ApplyLE() {
  const CQvxCurve* sources[2] = {&SheetedOutline[0], &SheetedOutline[1]};
  const CQvxCurves* cuts[2] = {&LECuts[0], &LECuts[1]};
  CQvxCurve* targets[2] = {&LEOutline[0], &LEOutline[1]};
  return CutBothSides(sources, cuts, targets);
}

int CPanelSection::ApplyTE() {
  const CQvxCurve* sources[2] = {&LEOutline[0], &LEOutline[1]};
  const CQvxCurves* cuts[2] = {&TECuts[0], &TECuts[1]};
  CQvxCurve* targets[2] = {&TEOutline[0], &TEOutline[1]};
  return CutBothSides(sources, cuts, targets);
}

// From here on a side is a list, because a spar can divide the rib into several pieces that must
// be kept. The tilted spar outlines are cleared, since they would no longer match the new cut.
int CPanelSection::ApplySpars() {
  CQvxCurves source[2] = {CQvxCurves(CQvxCurves::ChildTag{}), CQvxCurves(CQvxCurves::ChildTag{})};
  for (int s = 0; s < 2; ++s) {
    TiltedSparOutlines[s].RemoveAll();
    if (TEOutline[s].GetKind() == drawing::kKindRegion) source[s].AddCopy(TEOutline[s], nullptr, -999);
  }
  const CQvxCurves* sources[2] = {&source[0], &source[1]};
  const CQvxCurves* cuts[2] = {&SparCuts[0], &SparCuts[1]};
  CQvxCurves* targets[2] = {&SparOutlines[0], &SparOutlines[1]};
  return CutBothSideLists(sources, cuts, targets);
}

// Reads SparOutlines, so ApplySpars must have run. The tilted results of this step are dropped for
// the same reason as there.
int CPanelSection::ApplySlots() {
  for (int s = 0; s < 2; ++s) TiltedSlotOutlines[s].RemoveAll();
  const CQvxCurves* sources[2] = {&SparOutlines[0], &SparOutlines[1]};
  const CQvxCurves* cuts[2] = {&SlotCuts[0], &SlotCuts[1]};
  CQvxCurves* targets[2] = {&SlotOutlines[0], &SlotOutlines[1]};
  return CutBothSideLists(sources, cuts, targets);
}

// Last step of the chain for one side. A null list means no holes and gives plain copies of the
// slot outlines. When the cut fails the uncut slot outlines are kept and 0 is returned, so the rib
// stays drawable without its holes.
int CPanelSection::ApplyHoles(int side, const CQvxCurves* holes) {
  if (side < 0 || side > 1) return 0;
  HoleOutlines[side].RemoveAll();
  TiltedHoleOutlines[side].RemoveAll();
  const CQvxCurves none(CQvxCurves::ChildTag{});
  if (!CutListIntoPieces(SlotOutlines[side], holes ? *holes : none, HoleOutlines[side])) {
    HoleOutlines[side].RemoveAll();
    for (int i = 0; i < SlotOutlines[side].GetCount(); ++i)
      HoleOutlines[side].AddCopy(*SlotOutlines[side].GetAt(i), nullptr, -999);
    return 0;
  }
  return 1;
}

// Pieces are judged by their bounding boxes.
int CPanelSection::CutListIntoList(const CQvxCurves& sources, const CQvxCurves& cuts, CQvxCurves& target) {
  // Differs from CutListIntoPieces in two ways: having no cutter counts as a failure, and after a
  // failure the target holds copies of the sources instead of nothing. The box is at least as
  // large as the piece, so a thin slanted sliver may pass here and be dropped there.
  target.RemoveAll();
  CQvxCurves cutters(CQvxCurves::ChildTag{});
  CollectRegions(cuts, cutters);
  int ok = 1;
  if (cutters.GetCount() > 0) {
    CQvxCurves from(CQvxCurves::ChildTag{}), pieces(CQvxCurves::ChildTag{});
    CollectRegions(sources, from);
    const double smallest = CurrentWingSettings().AreaMinimaDopoClipMMQ;
    if (drawing::SubtractRegions(pieces, from, cutters)) {
      for (int i = 0; i < pieces.GetCount(); ++i) {
        const CRectD box = pieces.GetAt(i)->GetExtents();
        if (box.Width() * box.Height() >= smallest) target.AddCopy(*pieces.GetAt(i), nullptr, -999);
      }
    } else {
      ok = 0;
    }
  } else {
    ok = 0;
  }
  if (!ok)
    for (int i = 0; i < sources.GetCount(); ++i) target.AddCopy(*sources.GetAt(i), nullptr, -999);
  for (int i = 0; i < target.GetCount(); ++i) MarkRibPiece(*target.GetAt(i));
  return ok;
}

// The first station has no bay before it and the last none after it. With 5 stations, station 0
// has side 1, station 4 has side 0, and the others have both.
bool CPanelSection::HasBaySide(int stationIndex, int side) const {
  if (side == 0) return stationIndex > 0;
  return owner && stationIndex + 1 < owner->Centine.GetSize();
}

// Begins the tilted chain by lofting the sheeted outlines of the stations in range, so BuildTilted
// and the ApplySheetings of those stations must come first. IsTilted is 0 during the work and set
// again at the end; after a failure it stays 0, and MergeTiltedRibHoles passes over the rib.
int CPanelSection::MergeSheetings(int /*panelIndex*/, int /*stationIndex*/) {
  IsTilted = 0;
  for (int s = 0; s < 2; ++s)
    if (!BuildTiltedOutlineFrom(1, s, TiltedSheetedOutline[s])) return 0;
  IsTilted = 1;
  return 1;
}

// Cuts the tilted sheeted outlines with the shapes collected in the rib's plane; a null pair gives
// plain copies. A side without a bay is skipped and keeps what it held.
int CPanelSection::MergeLE(int /*panelIndex*/, int stationIndex, const SectionListPair* collected) {
  IsTilted = 0;
  for (int s = 0; s < 2; ++s) {
    if (!HasBaySide(stationIndex, s)) continue;
    const CQvxCurves none(CQvxCurves::ChildTag{});
    if (!CutEntity(TiltedSheetedOutline[s], collected ? (*collected)[s] : none, TiltedLEOutline[s])) return 0;
  }
  IsTilted = 1;
  return 1;
}

// Continues from the outlines of MergeLE, so it must run after it.
int CPanelSection::MergeTE(int /*panelIndex*/, int stationIndex, const SectionListPair* collected) {
  IsTilted = 0;
  for (int s = 0; s < 2; ++s) {
    if (!HasBaySide(stationIndex, s)) continue;
    const CQvxCurves none(CQvxCurves::ChildTag{});
    if (!CutEntity(TiltedLEOutline[s], collected ? (*collected)[s] : none, TiltedTEOutline[s])) return 0;
  }
  IsTilted = 1;
  return 1;
}

// The single region of MergeTE becomes a list here, as in ApplySpars.
int CPanelSection::MergeSpars(int /*panelIndex*/, int stationIndex, const SectionListPair* collected) {
  IsTilted = 0;
  for (int s = 0; s < 2; ++s) {
    if (!HasBaySide(stationIndex, s)) continue;
    CQvxCurves source(CQvxCurves::ChildTag{});
    if (TiltedTEOutline[s].GetKind() == drawing::kKindRegion) source.AddCopy(TiltedTEOutline[s], nullptr, -999);
    // CutListIntoList reports a failure when it has nothing to cut with, so an empty collection
    // takes the plain copying branch instead.
    if (collected && (*collected)[s].GetCount() > 0) {
      if (!CutListIntoList(source, (*collected)[s], TiltedSparOutlines[s])) return 0;
    } else {
      CutListIntoPieces(source, CQvxCurves(CQvxCurves::ChildTag{}), TiltedSparOutlines[s]);
    }
  }
  IsTilted = 1;
  return 1;
}

int CPanelSection::MergeSlots(int /*panelIndex*/, int stationIndex, const SectionListPair* collected) {
  IsTilted = 0;
  for (int s = 0; s < 2; ++s) {
    if (!HasBaySide(stationIndex, s)) continue;
    if (collected && (*collected)[s].GetCount() > 0) {
      if (!CutListIntoList(TiltedSparOutlines[s], (*collected)[s], TiltedSlotOutlines[s])) return 0;
    } else {
      CutListIntoPieces(TiltedSparOutlines[s], CQvxCurves(CQvxCurves::ChildTag{}), TiltedSlotOutlines[s]);
    }
  }
  IsTilted = 1;
  return 1;
}

// Ends the tilted chain and reads the lists left by MergeSlots. The target is emptied before the
// cut, so a failure cannot leave holes from an earlier run.
int CPanelSection::MergeHoles(int /*panelIndex*/, int stationIndex, const SectionListPair* collected) {
  IsTilted = 0;
  for (int s = 0; s < 2; ++s) {
    if (!HasBaySide(stationIndex, s)) continue;
    TiltedHoleOutlines[s].RemoveAll();
    if (collected && (*collected)[s].GetCount() > 0) {
      if (!CutListIntoList(TiltedSlotOutlines[s], (*collected)[s], TiltedHoleOutlines[s])) return 0;
    } else {
      CutListIntoPieces(TiltedSlotOutlines[s], CQvxCurves(CQvxCurves::ChildTag{}), TiltedHoleOutlines[s]);
    }
  }
  IsTilted = 1;
  return 1;
}

// Axes are x along the span, y in the plan and z up. The plane contains the y direction; an angle
// of 0 gives the normal (1, 0, 0), an upright rib. The origin lies on the LE at height 0 and is
// the zero point for the outline coordinates of BuildOutlineInPlane.
void CPanelSection::SetTiltPlane(int stationIndex) {
  PlaneNormal = CPoint3D(std::cos(VerticalAngle), 0.0, std::sin(VerticalAngle));
  double leY = PlanLEY;
  if (owner && stationIndex >= 0 && stationIndex < owner->Centine.GetSize())
    leY = owner->Centine.items[stationIndex]->PuntoLE.y;
  PlaneOrigin = CPoint3D(GetSpanPosition(), leY, 0.0);
}

// Finds the stations that enclose the rib's lean, given in span order. With stations at 0, 100,
// 200 and 300, a rib at 200 and a reach of 30, the range is 1 to 3. With a reach of 0 it shrinks
// to 2 to 2, and the result is 0: an upright rib needs no lofting.
int CPanelSection::FindTiltedRange(double reach) {
  FirstStation = 0;
  LastStation = -1;
  if (!owner) return 0;
  const double toll = Toll();
  const auto& stations = owner->Centine.items;
  for (int j = 0; j < static_cast<int>(stations.size()); ++j) {
    const double at = stations[j]->Section.PositionMM;
    // Overwritten until the stations pass the inner limit, so the last one before it remains.
    if (at < (PositionMM - reach) + toll) FirstStation = j;
    LastStation = j;
    if (at > (PositionMM + reach) - toll) break;
  }
  return LastStation != -1 && FirstStation != LastStation;
}

// Needs the Outline of this rib and the surface curves of the stations around it. Plane and range
// must be set before the outline is lofted, as the lofting reads both.
int CPanelSection::BuildTilted(int /*panelIndex*/, int stationIndex) {
  IsTilted = 0;
  SetTiltPlane(stationIndex);
  const CRectD box = Outline.GetExtents();
  const double h = box.Height();
  // The span the leaning rib covers over its height: 30 mm high at 20 degrees gives 10.9 mm.
  const double w = std::fabs(h * std::tan(VerticalAngle));
  if (!FindTiltedRange(w)) return 0;
  if (!BuildTiltedOutlineFrom(0, 0, TiltedOutline)) return 0;
  IsTilted = 1;
  return 1;
}

namespace {

// A station's section point in 3D: span, planform y, height.
CPoint3D StationPoint(const CCentina& station, const CPoint2D& p) {
  // The chord runs towards smaller y from the LE; BuildOutlineInPlane undoes this with
  // PlaneOrigin.y - y.
  return CPoint3D(station.PuntoLE.x, station.PuntoLE.y - p.x, p.y);
}

// Equal arc points of an entity's polyline form, turned about a pivot.
bool AddLoftHalf(const CQvxCurve& entity, int count, bool reversed, const CPoint2D& pivot, double angle,
                 CPointArray& out) {
  // Appends count points to out, so two calls make one full turn of the outline. Reversing lets
  // the lower surface run from trailing edge to nose and continue the upper one.
  CPointArray path, points;
  if (!PolylineVertices(entity, path)) return false;
  if (reversed) {
    CPointArray r;
    for (int i = path.GetSize() - 1; i >= 0; --i) r.AddPoint(path[i].x, path[i].y);
    path.Copy(r);
  }
  if (!DivideByArcLength(path, count, points)) return false;
  const double c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i < points.GetSize(); ++i) {
    const double dx = points[i].x - pivot.x, dy = points[i].y - pivot.y;
    out.AddPoint(pivot.x + c * dx - s * dy, pivot.y + s * dx + c * dy);
  }
  return true;
}

}  // namespace

// Samples the same number of points on the stations in range, joins equal indices of neighbours by
// straight lines and cuts these with the rib's plane. Hits are gathered in index order, so they
// already go round the outline. Kind 0 uses the bare surfaces, another kind the sheeted outline of
// the given side.
int CPanelSection::BuildTiltedOutlineFrom(int kind, int side, CQvxCurve& target) {
  if (FirstStation == LastStation || !owner) return 0;
  auto& stations = owner->Centine.items;
  if (FirstStation < 0 || LastStation >= static_cast<int>(stations.size())) return 0;
  const int n = CurrentWingSettings().NumPuntiInterpAngled;
  const int half = n / 2;
  bool ok = true;
  for (int j = FirstStation; j <= LastStation && ok; ++j) {
    CPanelSection& s = stations[j]->Section;
    // LoftPoints is scratch space in the neighbouring stations, shared with CollectLoftedShape; it
    // is cleared again after use.
    s.LoftPoints.RemoveAll();
    // A station is turned by its washout relative to this rib, so the result comes out in this
    // rib's own unturned position.
    const double turn = s.WashoutAngle - WashoutAngle;
    if (kind == 0) {
      ok = AddLoftHalf(s.UpperCurve, half, false, s.WashoutPivot, turn, s.LoftPoints) &&
           AddLoftHalf(s.LowerCurve, half, true, s.WashoutPivot, turn, s.LoftPoints);
    } else {
      CQvxCurve first, second;
      ok = CElementGeometry::SplitOutlineAtNose(s.SheetedOutline[side], first, second) &&
           AddLoftHalf(first, half, false, s.WashoutPivot, turn, s.LoftPoints) &&
           AddLoftHalf(second, half, false, s.WashoutPivot, turn, s.LoftPoints);
    }
  }
  CPoint3DArray found;
  for (int k = 0; k < n && ok; ++k) {
    for (int j = FirstStation; j < LastStation; ++j) {
      const CPanelSection& a = stations[j]->Section;
      const CPanelSection& b = stations[j + 1]->Section;
      if (a.LoftPoints.GetSize() < k + 1 || b.LoftPoints.GetSize() < k + 1) continue;
      CPoint3D hit;
      // Lines end at inner stations but may run on past the outer ends of the range, as the rib
      // can lean beyond the first or last station. For a range of 1 to 3, the bay 1 to 2 may be
      // hit before station 1, and the bay 2 to 3 beyond station 3.
      if (IntersectSegment(StationPoint(*stations[j], a.LoftPoints[k]), StationPoint(*stations[j + 1], b.LoftPoints[k]),
                           j != FirstStation, j + 1 != LastStation, hit)) {
        found.Add(hit);
        break;
      }
    }
  }
  for (int j = FirstStation; j <= LastStation; ++j) stations[j]->Section.LoftPoints.RemoveAll();
  // Fewer than three points enclose no area.
  if (!ok || found.GetSize() <= 2) return 0;
  return BuildOutlineInPlane(found, target);
}

namespace {

// A circle by a tenth of the loft points, a short straight outline by its
// vertices, anything else by half of them.
constexpr int kLongestVertexOutline = 7;

// With 100 loft points a circle gets 10 and a long outline 50. The vertices of a short straight
// outline are taken as they are, so its corners stay sharp; equal shapes on two stations therefore
// give lists that match by index.
void SampleForLoft(const CQvxCurve& entity, CPointArray& out) {
  out.RemoveAll();
  const int n = CurrentWingSettings().NumPuntiInterpAngled;
  if (entity.GetKind() == drawing::kKindCircle) {
    CPointArray path;
    if (PolylineVertices(entity, path)) DivideByArcLength(path, n / 10, out);
    return;
  }
  if (CQvxCurve::HasOnlyStraightSegments(entity.GetCurve()) && entity.GetSegmentCount() <= kLongestVertexOutline) {
    entity.GetVertexPoints(out);
    return;
  }
  CPointArray path;
  if (PolylineVertices(entity, path)) DivideByArcLength(path, n / 2, out);
}

}  // namespace

// Lofts one shape, such as a hole, between two stations and adds its outline in this rib's plane
// to collected. When either shape is missing nothing is added. Both stations' LoftPoints serve as
// scratch space, which is why the stations are not const.
void CPanelSection::CollectLoftedShape(const CQvxCurve* first, CCentina& firstStation, const CQvxCurve* second,
                                       CCentina& secondStation, CQvxCurves& collected) const {
  CPointArray& a = firstStation.Section.LoftPoints;
  CPointArray& b = secondStation.Section.LoftPoints;
  a.RemoveAll();
  b.RemoveAll();
  if (first) SampleForLoft(*first, a);
  if (second) SampleForLoft(*second, b);
  if (!a.IsEmpty() && !b.IsEmpty()) {
    CPoint3DArray found;
    // Lines are not limited to the bay, since a leaning rib may pass its ends. A surplus of points
    // on one side has no partner and is ignored.
    for (int k = 0; k < std::min(a.GetSize(), b.GetSize()); ++k) {
      CPoint3D hit;
      if (IntersectSegment(StationPoint(firstStation, a[k]), StationPoint(secondStation, b[k]), false, false, hit))
        found.Add(hit);
    }
    CQvxCurve outline;
    if (BuildOutlineInPlane(found, outline)) collected.AddCopy(outline, nullptr, -999);
  }
  a.RemoveAll();
  b.RemoveAll();
}

// Turns points of the tilted plane into flat outline coordinates. Heights are stretched to the
// length along the rib: z = 20 at 30 degrees gives 20 / 0.866 = 23.1. A rib lying flat has a
// cosine of 0 and no such length, so it is refused.
int CPanelSection::BuildOutlineInPlane(const CPoint3DArray& points, CQvxCurve& target) const {
  const double c = std::cos(VerticalAngle);
  if (points.GetSize() <= 2 || std::fabs(c) < kTinyValue) return 0;
  CPointArray plane;
  for (int i = 0; i < points.GetSize(); ++i) plane.AddPoint(PlaneOrigin.y - points[i].y, points[i].z / c);
  CQvxCurve path;
  MakePolyline(path, plane);
  // Lofted lines can cross near nose and trailing edge; these loops must go before the path is
  // closed and made a region.
  path.RemoveSelfLoops();
  path.ClosePolyline();
  path.UpdateBounds();
  // Outlines of up to five points are taken for plain polygons and keep their corners; arcs could
  // round them off.
  if (plane.GetSize() > 5) path.FitArcs(Toll());
  target.Reset(false, false);
  if (!target.MakeRegion(path, false, false, 0)) return 0;
  target.UpdateBounds();
  return 1;
}

namespace {

constexpr double kSegmentGive = 0.001;  // segment parameters this far outside still count

// Solves for t on p1 + t * (p2 - p1). For an upright plane at x = 150 and points at 100 and 200, t
// is 50 / 100 = 0.5. A line parallel to the plane has no single hit. The limits apply to one end
// at a time, and out is written only on success.
bool CutWithPlane(const CPoint3D& origin, const CPoint3D& normal, const CPoint3D& p1, const CPoint3D& p2,
                  bool lowerLimit, bool upperLimit, CPoint3D& out) {
  const CPoint3D d(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
  const double s = normal.x * d.x + normal.y * d.y + normal.z * d.z;
  if (std::fabs(s) < kTinyValue) return false;
  const double t =
      -(normal.x * (p1.x - origin.x) + normal.y * (p1.y - origin.y) + normal.z * (p1.z - origin.z)) / s;
  if ((lowerLimit && t < -kSegmentGive) || (upperLimit && t > 1.0 + kSegmentGive)) return false;
  out = CPoint3D(p1.x + t * d.x, p1.y + t * d.y, p1.z + t * d.z);
  return true;
}

}  // namespace

bool CPanelSection::IntersectSegment(const CPoint3D& p1, const CPoint3D& p2, bool lowerLimit, bool upperLimit,
                                     CPoint3D& out) const {
  return CutWithPlane(PlaneOrigin, PlaneNormal, p1, p2, lowerLimit, upperLimit, out);
}

// Cuts with an upright plane through the same origin, leaving the rib's lean out of account.
bool CPanelSection::IntersectSegmentSpanPlane(const CPoint3D& p1, const CPoint3D& p2, bool lowerLimit,
                                              bool upperLimit, CPoint3D& out) const {
  return CutWithPlane(PlaneOrigin, CPoint3D(1.0, 0.0, 0.0), p1, p2, lowerLimit, upperLimit, out);
}

namespace {

// Corners are rounded only from this radius up; below it the offsets only add noise.
constexpr double kSmallestCornerRadiusMM = 0.5;

}  // namespace

// Fills the strip between two open curves with one region and adds it to collection. A missing
// curve means there is nothing to fill and counts as success. The inputs are copied, so they keep
// their own form and direction.
int CPanelSection::AddRegionBetween(const CQvxCurve* outer, const CQvxCurve* inner, CQvxCurves& collection,
                                    int element, bool transparent) {
  constexpr int16_t kCapFill = 4;
  constexpr uint8_t kCapTransparency = 90;
  if (!outer || !inner || !outer->GetCurve() || !inner->GetCurve()) return 1;
  CQvxCurve joined(-1), back(-1);
  joined.CopyFrom(*outer);
  back.CopyFrom(*inner);
  if (!joined.ConvertToPolyline() || !back.ConvertToPolyline()) return 0;
  // Both curves run the same way along the chord; the inner one is walked
  // back so that the outline goes round once instead of crossing itself.
  CPoint2D outerEnd, innerStart, innerEnd;
  // If the outer end lies nearer to the inner end than to the inner start, the inner curve is
  // reversed; otherwise it already continues from there.
  if (joined.GetEndPoint(1, outerEnd) && back.GetEndPoint(0, innerStart) && back.GetEndPoint(1, innerEnd) &&
      std::hypot(outerEnd.x - innerEnd.x, outerEnd.y - innerEnd.y) <
          std::hypot(outerEnd.x - innerStart.x, outerEnd.y - innerStart.y))
    back.ReverseEntity();
  if (!joined.GetCurve() || !back.GetCurve() || !drawing::AppendCurve(back.GetCurve(), joined.GetCurve())) return 0;
  CPoint2D start;
  if (!joined.IsClosed() && joined.GetEndPoint(0, start)) joined.AddVertex(start);
  joined.UpdateBounds();
  CQvxCurve* region = collection.AddNew(nullptr);
  // Curves that touch or cross can prevent a region, so a second try follows without the loops. If
  // that fails too, the new entry is removed again, and the collection holds no empty entity.
  if (!region->MakeRegion(joined, false, false, 0)) {
    joined.RemoveSelfLoops();
    if (!region->MakeRegion(joined, false, false, 0)) {
      collection.RemoveLast();
      return 0;
    }
  }
  region->Work().linkKey = element;
  region->SetRegionFillColor(kCapFill);
  if (transparent) region->SetRegionTransparency(kCapTransparency);
  return 1;
}

// Makes a block round the front of the rib and subtracts the rib from it, which leaves a template
// that fits over the nose. It reads MaxThicknessX, MeanLine and Outline, so both must be built
// before: the surface curves and the closed outline.
int CPanelSection::BuildNoseTemplate(const CProjectOptions& options) {
  NoseTemplate.Reset(false, false);
  const CRectD box = Outline.GetExtents();
  const double h = box.Height();
  // The lengths are shares of the distance to the thickest point: 0.5 with a MaxThicknessX of 60
  // reaches 30 mm back.
  const double lu = options.NTUpperLengthPerc * MaxThicknessX;
  const double ll = options.NTLowerLengthPerc * MaxThicknessX;
  const double hu = h * options.NTUpperHeightPerc;
  const double hl = h * options.NTLowerHeightPerc;
  const double front = options.NTFrontLengthPerc * ChordMM;
  const double yU = box.top + hu, yL = box.bottom - hl;
  CPointArray points;
  points.AddPoint(-front, yL);
  points.AddPoint(ll, yL);
  if (std::fabs(lu - ll) > Toll()) {
    // The step between the two lengths follows the mean line.
    for (double x : {ll, lu}) {
      CPoint2D hit;
      // The acos(0) is a right angle, so the line stands upright at x. Going up to the mean line
      // at ll, along to lu and up again gives the block two lengths. A miss leaves its corner out.
      if (CElementGeometry::LineHit(MeanLine, CPoint2D(x, yL), std::acos(0.0), hit)) points.AddPoint(hit.x, hit.y);
    }
  }
  points.AddPoint(lu, yU);
  points.AddPoint(-front, yU);
  points.AddPoint(-front, yL);
  CQvxCurve path, block;
  MakePolyline(path, points);
  path.UpdateBounds();
  if (!block.MakeRegion(path, false, false, 0)) return 0;
  block.OrientRegion();
  CQvxCurves cutters(CQvxCurves::ChildTag{}), pieces(CQvxCurves::ChildTag{});
  cutters.AddCopy(Outline, nullptr, -999);
  if (!drawing::SubtractFromEntity(pieces, block, cutters)) return 0;
  const CQvxCurve* shape = LargestRegion(pieces);
  if (!shape) return 0;
  NoseTemplate.CopyFrom(*shape);
  if (options.NTRoundCorners) {
    // The radius is held to half the smaller margin, since the shrinking below would otherwise use
    // up the strip. Margins of 8 and 6 with a wanted radius of 5 give 3.
    const double r = std::min(std::min(hu, hl) / 2.0, options.NTRoundCornerRadiusMM);
    if (r > kSmallestCornerRadiusMM) {
      CQvxCurves inner(CQvxCurves::ChildTag{}), outer(CQvxCurves::ChildTag{});
      // Shrinking by r and growing by r again rounds the outer corners. If either step gives no
      // region or several, the unrounded template is kept.
      if (drawing::OffsetRegion(NoseTemplate, inner, -r, false) && CountRegions(inner) == 1 &&
          drawing::OffsetRegion(*LargestRegion(inner), outer, r, false) && CountRegions(outer) == 1)
        NoseTemplate.CopyFrom(*LargestRegion(outer));
    }
  }
  NoseTemplate.SetRegionFillColor(kNoseTemplateFillColour);
  NoseTemplate.UpdateBounds();
  return 1;
}
// Draws the section's reference lines: chord, mean line and a mark at the thickest point. A
// negative chord marks a section with nothing to draw.
void CPanelSection::AddDrawing(CQvxCurves& list) const {
  if (ChordMM < 0.0) return;
  constexpr int kReferenceViewTag = 2;
  constexpr double kReferenceMarkReach = 1.2;
  const auto tag = [](CQvxCurve* e, int colour) {
    e->SetColor(colour);
    SetEntityRole(*e, kReferenceViewTag);
  };
  CQvxCurve* chord = list.AddNew(nullptr);
  chord->MakeSegment({0.0, WashoutPivot.y}, {ChordMM, WashoutPivot.y}, drawing::kKindLine);
  tag(chord, 1);
  if (MeanLine.GetKind() != 0) tag(list.GetAt(list.AddCopy(MeanLine, nullptr, 0)), 5);
  const CRectD box = Outline.GetExtents();
  CQvxCurve* mark = list.AddNew(nullptr);
  // The mark reaches a fifth beyond the outline: with the outline from -10 to 20 it runs from -12
  // to 24.
  mark->MakeSegment({MaxThicknessX, kReferenceMarkReach * box.top}, {MaxThicknessX, kReferenceMarkReach * box.bottom},
                    drawing::kKindLine);
  tag(mark, 1);
}

// Shows the effect of washout and elevation by drawing the chord unturned and again in its final
// place, with the pivot, the mean line and guide lines.
void CPanelSection::AddWashoutPreview(CQvxCurves& list) const {
  if (ChordMM < 0.0) return;
  constexpr int kReferenceViewTag = 2;
  // The pivot's dot, as a share of the chord.
  constexpr double kPivotDotShare = 0.005;
  const auto tag = [](CQvxCurve* e, int colour) {
    e->SetColor(colour);
    SetEntityRole(*e, kReferenceViewTag);
    return e;
  };
  const auto segment = [&](const CPoint2D& from, const CPoint2D& to, int colour) {
    CQvxCurve* e = list.AddNew(nullptr);
    e->MakeSegment(from, to, drawing::kKindLine);
    return tag(e, colour);
  };
  segment({0.0, 0.0}, {ChordMM, 0.0}, 5);
  CQvxCurve circle;
  // The dot is drawn at the raised pivot, where the turned chord passes after its own lift.
  if (circle.MakeCircle({WashoutPivot.x, WashoutPivot.y + ElevationMM}, kPivotDotShare * ChordMM)) {
    CQvxCurve* dot = list.AddNew(nullptr);
    if (dot->MakeRegion(circle, false, false, 0))
      dot->SetRegionFillColor(1);
    else
      dot->CopyFrom(circle);
    tag(dot, 1);
  }
  CQvxCurve* turned = segment({0.0, 0.0}, {ChordMM, 0.0}, 1);
  // The turn comes before the lift because the pivot is given in coordinates without elevation.
  if (std::fabs(WashoutAngle) > kTinyValue) drawing::RotateEntity(*turned, WashoutPivot, WashoutAngle);
  if (std::fabs(ElevationMM) > kTinyValue) drawing::TranslateEntity(*turned, 0.0, ElevationMM);
  if (MeanLine.GetKind() != 0) {
    CQvxCurve* mean = list.GetAt(list.AddCopy(MeanLine, nullptr, 0));
    PlaceEntity(*mean, false, true);
    tag(mean, 5);
  }
  // Without a visible elevation these guides would fall on the lines already drawn.
  if (std::fabs(ElevationMM) > CurrentWingSettings().TollMM) {
    segment({WashoutPivot.x, 0.0}, {WashoutPivot.x, ElevationMM}, 1);
    segment({0.0, ElevationMM}, {ChordMM, ElevationMM}, 3);
  }
}

// Turns about the pivot in the section's own coordinates and shifts afterwards; the other order
// would turn about the wrong point. Steps with negligible amounts are left out.
void CPanelSection::PlaceEntity(CQvxCurve& entity, bool shiftToLE, bool raise) const {
  if (std::fabs(WashoutAngle) > kTinyValue) drawing::RotateEntity(entity, WashoutPivot, WashoutAngle);
  const double dx = shiftToLE ? -PlanLEY : 0.0, dy = raise ? ElevationMM : 0.0;
  if (std::fabs(dx) > kTinyValue || std::fabs(dy) > kTinyValue) drawing::TranslateEntity(entity, dx, dy);
}

// Thins a row that starts at the nose, keeping it dense there: the first tenth in full, then one
// point in 2, 3 and 4 towards the end. For n = 100 these are 11 + 5 + 7 + 14 points plus the last,
// 38 in total. The choice depends on n alone, so upper and lower rows of equal length stay paired.
void Thin3DRow(CPoint3DArray& row) {
  const int n = row.GetSize();
  if (n < 10) return;
  std::vector<bool> keep(static_cast<size_t>(n), false);
  const int a = n / 10, b = n / 5, c = static_cast<int>(0.4 * n);
  for (int i = 0; i <= a; ++i) keep[i] = true;
  for (int i = b; i > a; i -= 2) keep[i] = true;
  for (int i = c; i > b; i -= 3) keep[i] = true;
  for (int i = n - 5; i > c; i -= 4) keep[i] = true;
  keep[n - 1] = true;
  CPoint3DArray thinned;
  for (int i = 0; i < n; ++i)
    if (keep[i]) thinned.Add(row[i]);
  row = thinned;
}

// Places the base surfaces in 3D with x along the chord, y along the span and z up. Shear, turn,
// lift and shift are added to one placement in that order; the turn must precede the lift, as its
// pivot is given without elevation.
int CPanelSection::Build3DPoints(const CCentina& station, const CPoint3D& offset, bool shear, bool turn, bool raise,
                                 bool shearByTilt) {
  const CProjectOptions* options = GetOptions();
  // Decides which shear is used: with a distance between the half wings it follows the rib's own
  // lean, and without one the panel's dihedral.
  const bool apart = options && options->DistanzaFraSemialiMM >= kTinyValue;
  CMatrix3D placement;
  if (shear) {
    if (apart && shearByTilt) {
      if (std::fabs(VerticalAngle) > kTinyValue) placement.ShearYZ(-VerticalAngle, false);
    } else if (!apart && owner && std::fabs(owner->DiedroAngolo) > kTinyValue) {
      placement.ShearYZ(owner->DiedroAngolo, false);
    }
  }
  if (turn) {
    placement.RotateYAbout(-WashoutAngle, CPoint3D(WashoutPivot.x, 0.0, WashoutPivot.y), false);
    placement.RotateX(DihedralAngle, false);
  }
  if (raise) placement.Translate(0.0, 0.0, ElevationMM, false);
  placement.Translate(offset.x - PlanLEY, station.GetSpanPosition(true) + offset.y, offset.z, false);
  auto build = [&](CPoint3DArray& row, const CPointArray& from) {
    row.RemoveAll();
    if (from.IsEmpty()) return;
    for (int i = 0; i < from.GetSize(); ++i) row.AddXYZ(from[i].x, 0.0, from[i].y);
    Thin3DRow(row);
    // Added after the thinning so that it is not removed, and before the transformation so that it
    // moves with the row. It brings the row down to the chord line at the trailing edge.
    row.AddXYZ(from.GetLast()->x, 0.0, 0.0);
    row.Transform(placement);
  };
  build(Upper3D, UpperBase);
  build(Lower3D, LowerBase);
  Mid3D.RemoveAll();
  // The middle row needs pairs, so rows of different length give a failure and leave Mid3D empty.
  if (Upper3D.GetSize() != Lower3D.GetSize()) return 0;
  for (int i = 0; i < Upper3D.GetSize(); ++i) {
    CPoint3D mid;
    mid.SetMidpoint(Upper3D[i], Lower3D[i]);
    Mid3D.Add(mid);
  }
  return Upper3D.IsEmpty() ? 0 : 1;
}

// ---- the section's lightening holes ------------------------------------------------

namespace {

void CopyList(const CQvxCurves& from, CQvxCurves& to) {
  to.RemoveAll();
  for (int i = 0; i < from.GetCount(); ++i) to.AddCopy(*from.GetAt(i), nullptr, -999);
}

CCentina& StationAt(CPannello& panel, int index) { return *panel.Centine.items[static_cast<size_t>(index)]; }

}  // namespace

// Builds the holes of one side of the station, gathers their outlines and hands them to the other
// ApplyHoles. The slot outlines must be ready, as they serve both as the limit for the holes and
// as the material that is cut.
int CPanelSection::ApplyHoles(CCentina& station, int side) {
  if (side < 0 || side > 1) return 0;
  try {
    CRibAlleggs& record = station.Alleggs[side];
    CQvxCurves gathered(CQvxCurves::ChildTag{});
    const double smallest = CurrentWingSettings().AreaMinimaSingoloAlleggAutoMMQ;
    for (const auto& hole : record.holes.items) {
      // A hole without a container of its own lies in this rib face and
      // keeps its wall from the face's edges, spars and slots included.
      const bool borrowed = !hole->containerList && !hole->containerEntity;
      // Given back on every exit, a throw included: the hole must not keep this face.
      struct Lend {
        CShape& hole;
        bool on;
        ~Lend() {
          if (on) hole.containerList = nullptr;
        }
      } lend{*hole, borrowed};
      if (borrowed) hole->containerList = &SlotOutlines[side];
      // Must run while the rib face is lent, since the outline is fitted to its container.
      hole->BuildOutline();
      // The area limit applies to automatic holes; those set by hand are kept at their size.
      if (record.AUTO) hole->RemoveSmallOutlines(smallest);
      for (const auto& outline : hole->outlines)
        if (outline) gathered.AddCopy(*outline, nullptr, -999);
    }
    return ApplyHoles(side, gathered.GetCount() > 0 ? &gathered : nullptr);
  } catch (const std::exception&) {
    // A throw can come from the middle of the work, so the side is reset to its state without
    // holes.
    CopyList(SlotOutlines[side], HoleOutlines[side]);
    TiltedHoleOutlines[side].RemoveAll();
    return 0;
  }
}

// Lofts the holes of the two ribs that bound a bay. For station 3, side 0 pairs stations 2 and 3,
// and side 1 pairs 3 and 4. The hole outlines of both stations must be built before.
void CPanelSection::CollectHoles(CPannello& panel, int stationIndex, SectionListPair& collected) const {
  for (int side = 0; side < 2; ++side) {
    collected[side].RemoveAll();
    if (!HasBaySide(stationIndex, side)) continue;
    CCentina& first = StationAt(panel, stationIndex + (side == 0 ? -1 : 0));
    CCentina& second = StationAt(panel, stationIndex + (side == 0 ? 0 : 1));
    // Within the bay, the first rib shows its side 1 and the second its side 0.
    const CShapes& a = first.Alleggs[1].holes;
    const CShapes& b = second.Alleggs[0].holes;
    for (int i = 0; i < std::min(a.GetSize(), b.GetSize()); ++i) {
      const CShape& ha = *a.items[static_cast<size_t>(i)];
      const CShape& hb = *b.items[static_cast<size_t>(i)];
      // Holes are paired by index, and the first outline stands for the hole. One without an
      // outline, for example after small ones were removed, has no partner and is left out.
      if (ha.outlines.empty() || hb.outlines.empty()) continue;
      CollectLoftedShape(ha.outlines.front().get(), first, hb.outlines.front().get(), second, collected[side]);
    }
  }
}

// Runs after the holes of the stations are built, because a tilted rib takes its holes from its
// neighbours. Ribs whose tilted chain failed earlier have IsTilted at 0 and are skipped.
int MergeTiltedRibHoles(CPannelli& panels) {
  int ok = 1;
  for (int i = 0; i <= panels.LastBodyPanelIndex(); ++i) {
    CPannello& panel = *panels.items[static_cast<size_t>(i)];
    for (int j = 0; j < panel.Centine.GetSize(); ++j) {
      CPanelSection& s = StationAt(panel, j).Section;
      if (!s.IsTilted) continue;
      SectionListPair collected;
      s.CollectHoles(panel, j, collected);
      // MergeHoles stands before ok, so a failure at one rib does not keep the later ones from
      // being merged.
      ok = s.MergeHoles(i, j, &collected) && ok;
    }
  }
  return ok;
}
