/*
 * Builds parallel copies of entities and puts them into the caller's collection, leaving the
 * source unchanged. Lines and curve kinds are brought to polyline form and offset by the kernel,
 * with cleaned input and other tolerances tried on failure; construction lines, rays and circles
 * are computed directly. Regions become kernel polygons, are offset at several tolerances and
 * checked against a predicted area before they turn back into entities. A second route offsets
 * each path on its own and keeps the longest piece. The kernel tolerance is shared state, so the
 * contour and region routes hold a ScopedGeoTolerance while they change it.
 */
#include "drawing/entity_offset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/entity_list_operations.h"
#include "drawing/linear_tolerance.h"
#include "drawing/region_booleans.h"
#include "drawing/polyline_pieces.h"
#include "drawing/region_build.h"
#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_offset_contour.h"
#include "geometry/kernel/geo_offset_curve.h"
#include "geometry/kernel/geo_offset_options.h"
#include "geometry/kernel/geo_tolerance.h"

using namespace drawing;

namespace {

// Decides coincident points and zero lengths throughout the entity operations.
constexpr double kCoincident = 1e-7;
// The model size every offset here runs at, with the relative tolerances tried in turn.
constexpr double kOffsetModelSize = 10;
// The first entry serves the plain attempt and the clean-ups; the others are tried in this order
// only after those fail.
constexpr double kCurveTolerances[] = {1e-6, 1e-7, 1e-8, 1e-5};
constexpr double kRegionTolerances[] = {1e-6, 1e-7, 1e-8, 1e-9, 1e-5, 1e-4};
// Largest angle between an arc and the straight segment it joins that the
// tangent-arc remedy perturbs.
constexpr double kTangentArcAngle = 0.016;
// Slack over the expected area change a region offset may show and still be taken.
constexpr double kAreaSlack = 1.05;

// Lets a unique_ptr hand the options back to the kernel's own release function instead of using
// delete.
struct OptionsDeleter {
  void operator()(OffsetOptions* o) const { FreeOffsetOptions(o); }
};

// Changes the kernel's shared tolerance, so a caller needs a ScopedGeoTolerance in place first.
void SetKernelTolerance(double eps) {
  SetToleranceScale(kOffsetModelSize);
  SetLinearTolerance(eps);
}

// The offset contours of a polyline curve; null when the kernel gave none.
GeoContourListPtr OffsetCurveOnce(const GeoCurve* curve, double d) {
  GeoContourPtr contour(ChainCurveSegments(nullptr, curve));
  if (!contour) return nullptr;
  GeoContourListPtr result(OffsetContour(contour.get(), d, nullptr, nullptr));
  // An empty list counts as a failure, because the retry loops of the caller test only for null.
  if (!result || result->count == 0) return nullptr;
  return result;
}

// Ranks region results when none passes the area check. A null list measures 0.
double ClosedPerimeter(const GeoList* regions) {
  double sum = 0;
  if (!regions) return 0;
  for (void* r : GeoListRange(regions))
    for (void* c : GeoListRange(static_cast<GeoRegion*>(r)->contours)) {
      const GeoContour* contour = static_cast<GeoContour*>(c);
      if (contour->closed) sum += GetContourLength(contour, nullptr, nullptr);
    }
  return sum;
}

// The signed areas are summed before the absolute value is taken, so a hole running against its
// outer contour is subtracted: 100 and -20 give 80.
double NetArea(const GeoList* regions) {
  double sum = 0;
  for (void* r : GeoListRange(regions))
    for (void* c : GeoListRange(static_cast<GeoRegion*>(r)->contours)) {
      const GeoContour* contour = static_cast<GeoContour*>(c);
      if (contour->closed) sum += ContourSignedArea(contour);
    }
  return std::fabs(sum);
}

struct RegionMeasure {
  double area = 0;      // of the source
  double expected = 0;  // change of area the offset should bring
  double width = 0, height = 0;
};

// Tells whether a result fits the prediction. Growing a 10 by 10 square by 1 predicts 40 + pi, so
// areas between 100 and about 145.3 pass.
bool Plausible(const RegionMeasure& m, const GeoList* result, double d) {
  const bool empty = !result || result->count == 0;
  if (d > 0) {
    if (empty) return false;
    const double a1 = NetArea(result);
    return a1 > m.area && a1 < m.area + kAreaSlack * m.expected;
  }
  // Shrinking may leave nothing only if the source is narrower than twice the distance in one
  // direction: a 10 by 4 box vanishes at d = -3, but an empty result at d = -1 is refused.
  if (empty) return m.width < 2 * std::fabs(d) - kCoincident || m.height < 2 * std::fabs(d) - kCoincident;
  const double a1 = NetArea(result);
  return a1 < m.area && a1 > m.area - kAreaSlack * m.expected;
}

// The polyline form of a curve kind's display curve: arcs held as kernel arcs
// keep their arc, splines and ellipses are tessellated. Null when none.
const GeoCurve* PolylineForm(const CQvxCurve& entity, GeoCurvePtr& holder) {
  const GeoCurve* curve = entity.GetDisplayCurveOrTemporary(holder);
  if (!curve || curve->kind == GeoKindPolyline) return curve;
  GeoCurvePtr flat = entity.Tessellate(curve);
  // An arc is rebuilt from its start, middle and end, which replaces the tessellated form and lets
  // the offset stay an arc.
  if (curve->kind == GeoKindArc) {
    GeoPoint s{}, m{}, e{};
    if (::GetCurveStartPoint(curve, &s) && ::GetCurveMidPoint(curve, &m) && ::GetCurveEndPoint(curve, &e)) {
      flat = NewPolylineFromXY(s.x, s.y);
      if (flat) PolylineAddArc(flat.get(), m, e);
    }
  }
  // The holder may own the curve being read, so it is replaced only after the last use of that
  // curve. The returned pointer lives as long as the holder.
  holder = std::move(flat);
  return holder.get();
}

// The kinds that take the general polyline route; lines, circles, construction lines, rays and
// regions have cases of their own in Offset.
bool IsCurveKind(int kind) {
  switch (kind) {
    case kKindArc: case kKindPolyline: case kKindSpline: case kKindEllipse: case kKindEllipticalArc:
    case kKindSmartShape: case kKindText: case kKindRichText: case kKindRaster: case kKindAttribute:
      return true;
    default:
      return false;
  }
}

GeoCurvePtr LinePolyline(const CQvxCurve& line) {
  CPoint2D s, e;
  if (!line.GetEndPoint(0, s) || !line.GetEndPoint(1, e)) return nullptr;
  GeoCurvePtr curve = NewPolylineFromXY(s.x, s.y);
  if (!curve || !PolylineAddXY(curve.get(), e.x, e.y)) return nullptr;
  return curve;
}

}  // namespace

bool drawing::ContourToPolylineEntity(const GeoContour* contour, CQvxCurve& target) {
  // Its box once the entity has its last vertices (UpdateBounds below).
  GeoCurvePtr curve = ContourToPolylineLeavingBounds(contour);
  if (!curve) return false;
  // Reset only now, so a contour that cannot be converted leaves the target untouched.
  target.Reset(false, false);
  target.SetKind(kKindPolyline);
  target.SetCurve(std::move(curve));
  // Closing and removing duplicates can both change the vertices, so the bounds come after them.
  if (contour->closed && !target.IsClosed()) target.CloseOutline(true);
  target.RemoveDuplicateVertices();
  target.UpdateBounds();
  target.SetChanged(true);
  return true;
}

// Appends one polyline entity for each contour the kernel returns and reports whether at least one
// was added.
bool drawing::OffsetPolylineCurve(CQvxCurves& out, double d, const GeoCurve* curve) {
  if (!curve || curve->kind != GeoKindPolyline) return false;
  CQvxCurve probe;
  probe.SetKind(kKindPolyline);
  probe.SetCurve(CopyCurve(curve));
  if (probe.GetSegmentCount() < 1) return false;
  const CRectD b = probe.GetExtents();
  const double tol = CurrentLinearTolerance();
  // Only an extent below the tolerance in both directions is refused; a horizontal or vertical
  // line is flat in one and still passes.
  if (std::fabs(b.right - b.left) < tol && std::fabs(b.bottom - b.top) < tol) return false;

  // Taken before the first tolerance change, so that it covers all attempts below.
  ScopedGeoTolerance keep;
  SetKernelTolerance(kCurveTolerances[0]);
  GeoContourListPtr result = OffsetCurveOnce(curve, d);
  // Clean-ups of the input first, each on a fresh copy; then other tolerances.
  for (int remedy = 0; !result && remedy < 3; ++remedy) {
    CQvxCurve copy;
    copy.SetKind(kKindPolyline);
    copy.SetCurve(CopyCurve(curve));
    const bool changed = remedy == 0   ? copy.SimplifyPolyline(tol)
                         : remedy == 1 ? copy.RemoveSpikes(tol)
                                       : copy.PerturbTangentArcs(kTangentArcAngle, copy.GetCurve());
    // A clean-up that changed nothing would only repeat the attempt that has just failed.
    if (changed) result = OffsetCurveOnce(copy.GetCurve(), d);
  }
  for (size_t i = 1; !result && i < std::size(kCurveTolerances); ++i) {
    // These attempts go back to the curve as given, without the clean-ups.
    SetKernelTolerance(kCurveTolerances[i]);
    result = OffsetCurveOnce(curve, d);
  }
  if (!result) return false;
  bool any = false;
  for (void* c : GeoListRange(result.get())) {
    CQvxCurve* e = out.GetAt(out.AddNew());
    if (ContourToPolylineEntity(static_cast<GeoContour*>(c), *e))
      any = true;
    else
      out.RemoveLast();
  }
  return any;
}

// Cleans a copy of the region, outline and loops, and turns it into kernel polygons. The caller
// owns the returned list; null means that no list could be made.
GeoList* drawing::RegionOffsetSources(const CQvxCurve& region) {
  CQvxCurve clean;
  clean.CopyFrom(region);
  clean.SimplifyRegion(CurrentLinearTolerance());
  clean.RemoveRegionSpikes(kCoincident);
  clean.SnapClosure();
  if (CRegionData* data = clean.GetRegionData())
    for (auto& loop : data->loops)
      if (loop) loop->SnapClosure();

  GeoRegionListPtr sources(NewGeoList().release());
  if (!sources) return nullptr;
  CQvxCurves scratch(CQvxCurves::ScratchTag{}, 1);
  scratch.Append(&clean, false);
  RegionsToPolygons(scratch, sources.get());
  return sources.release();
}

// Positive d grows the regions, negative d shrinks them. The caller owns the result, which is not
// certain to have passed the area check: if no tolerance satisfies it, the best attempt is
// returned.
GeoList* drawing::OffsetKernelRegions(const GeoList* sources, double d, bool withOption) {
  RegionMeasure m;
  // Starts inside out, so the first edge sets all four sides.
  GeoBox box{1e300, 1e300, -1e300, -1e300};
  for (void* r : GeoListRange(sources)) {
    bool outer = true;
    for (void* c : GeoListRange(static_cast<GeoRegion*>(r)->contours)) {
      const GeoContour* contour = static_cast<GeoContour*>(c);
      if (!contour->closed) continue;
      // The first closed contour of a region is taken as its outer one, and it alone feeds the
      // box.
      if (outer)
        for (void* e : GeoListRange(contour->edges))
          if (const GeoCurve* curve = static_cast<GeoEdge*>(e)->curve) {
            box.xmin = std::min(box.xmin, curve->bounds.xmin), box.ymin = std::min(box.ymin, curve->bounds.ymin);
            box.xmax = std::max(box.xmax, curve->bounds.xmax), box.ymax = std::max(box.ymax, curve->bounds.ymax);
          }
      m.area += ContourSignedArea(contour);
      const double p = GetContourLength(contour, nullptr, nullptr), ed = outer ? d : -d;
      // Perimeter times distance, plus pi d^2 for rounded corners when growing and minus it when
      // shrinking. Holes take the opposite sign of d, yet their change counts the same way: a 4 by
      // 4 hole shrinking by 1 adds 16 - pi to the net area.
      m.expected += p * std::fabs(ed) + (ed > 0 ? 1 : -1) * std::numbers::pi * ed * ed;
      outer = false;
    }
  }
  m.area = std::fabs(m.area);
  m.expected = std::fabs(m.expected);
  m.width = box.xmax > box.xmin ? box.xmax - box.xmin : 0;
  m.height = box.ymax > box.ymin ? box.ymax - box.ymin : 0;

  std::unique_ptr<OffsetOptions, OptionsDeleter> options(withOption ? SetOffsetCornerStyle(nullptr, 1) : nullptr);
  ScopedGeoTolerance keep;
  GeoRegionListPtr best;
  for (double eps : kRegionTolerances) {
    SetKernelTolerance(eps);
    GeoRegionListPtr result(NewGeoList().release());
    if (!result) return nullptr;
    for (void* r : GeoListRange(sources))
      OffsetRegion(static_cast<GeoRegion*>(r), d, options.get(), result.get());
    if (Plausible(m, result.get(), d)) return result.release();
    // The longest total perimeter wins among the rejected results, and a tie goes to the later
    // tolerance.
    if (!best || ClosedPerimeter(result.get()) >= ClosedPerimeter(best.get())) best = std::move(result);
  }
  return best.release();
}

// The cleaned sources are freed on return; the result passes to the caller.
GeoList* drawing::ComputeRegionOffset(const CQvxCurve& region, double d, bool withOption) {
  GeoRegionListPtr sources(RegionOffsetSources(region));
  return sources ? OffsetKernelRegions(sources.get(), d, withOption) : nullptr;
}

bool drawing::OffsetRegion(const CQvxCurve& region, CQvxCurves& out, double d, bool withOption) {
  if (region.GetKind() != kKindRegion) return false;
  // With no real distance the region itself is copied and the kernel is not used.
  if (std::fabs(d) < kCoincident) {
    out.AddCopy(region, nullptr, -998);
    return true;
  }
  GeoRegionListPtr result(ComputeRegionOffset(region, d, withOption));
  if (!result) return false;
  // Marks where the new entities begin, so that those already in the collection keep their own
  // layer, colour and fill.
  const int first = out.GetCount();
  AddPolygonsAsRegions(out, result.get());
  const CRegionData* source = region.GetRegionData();
  for (int i = first; i < out.GetCount(); ++i) {
    CQvxCurve* e = out.GetAt(i);
    e->SetLayer(region.GetLayer());
    e->SetColor(region.GetColor());
    if (CRegionData* data = e->GetRegionData(); data && source) {
      data->fillColour = source->fillColour;
      data->transparency = source->transparency;
      data->hatchStyle = source->hatchStyle;
      data->hatchAngle = source->hatchAngle;
      data->hatchScale = source->hatchScale;
    }
  }
  // True says that the offset ran, not that a region was added: one that shrinks away leaves an
  // empty result.
  return true;
}

bool drawing::Offset(const CQvxCurve& entity, CQvxCurves& out, double distance, bool clearFirst) {
  if (clearFirst) out.RemoveAll();
  switch (entity.GetKind()) {
    case kKindLine: {
      GeoCurvePtr line = LinePolyline(entity);
      return line && OffsetPolylineCurve(out, distance, line.get());
    }
    case kKindConstructionLine:
    case kKindRay: {
      CPoint2D p0, p1;
      if (!entity.GetEndPoint(0, p0) || !entity.GetEndPoint(1, p1)) return false;
      // Two coincident points give no direction to move across.
      if (std::fabs(p1.x - p0.x) <= kCoincident && std::fabs(p1.y - p0.y) <= kCoincident) return false;
      // This normal points left of the direction and is subtracted below, so a positive distance
      // moves right: (0,0) to (1,0) with distance 2 ends at y = -2.
      const double a = std::atan2(p1.y - p0.y, p1.x - p0.x) + std::numbers::pi / 2;
      const double nx = std::cos(a) * distance, ny = std::sin(a) * distance;
      CQvxCurve* copy = out.GetAt(out.AddCopy(entity, nullptr, -998));
      copy->SetAsLine(CPoint2D(p0.x - nx, p0.y - ny), CPoint2D(p1.x - nx, p1.y - ny));
      return true;
    }
    case kKindCircle: {
      CPoint2D centre;
      GeoPoint c{};
      double radius = 0;
      if (!QueryArcCurve(entity.GetCurve(), &c, &radius, nullptr, nullptr, nullptr)) return false;
      centre = CPoint2D(c.x, c.y);
      // Shrinking by the radius or more leaves no circle: radius 5 with distance -5 is refused.
      if (!(radius + distance > kCoincident)) return false;
      CQvxCurve* circle = out.GetAt(out.AddNew());
      if (circle->MakeCircleChecked(centre, radius + distance)) return true;
      out.RemoveLast();
      return false;
    }
    case kKindRegion:
      // The sign is turned because the region offset grows on positive values, while a positive
      // distance here shrinks the region.
      return OffsetRegion(entity, out, -distance, false);
    default:
      if (!IsCurveKind(entity.GetKind())) return false;
      GeoCurvePtr holder;
      // The holder keeps a temporary polyline alive during the call; a null one is refused there.
      return OffsetPolylineCurve(out, distance, PolylineForm(entity, holder));
  }
}

// Offsets the curve in one pass, without the retries, and adds at most one entity. Returns true
// even when no piece was kept.
bool drawing::OffsetCurveLongest(CQvxCurves& out, double distance, const GeoCurve* curve) {
  if (!curve || curve->kind != GeoKindPolyline || !PolylineVertices(curve) || PolylineVertices(curve)->count < 2) return false;
  GeoOwningListPtr<FreeCurveData> results(NewGeoList().release());
  if (!results) return false;
  OffsetCurve(curve, distance, results.get());
  CQvxCurve* kept = nullptr;
  for (void* r : GeoListRange(results.get())) {
    const GeoCurve* piece = static_cast<const GeoCurve*>(r);
    if (!piece || piece->kind != GeoKindPolyline) continue;
    if (!kept) {
      kept = out.GetAt(out.AddNew());
      kept->SetPolylineCurve(piece);
      // A longer piece replaces the curve of this same entity, so nothing is added to the
      // collection after it and the pointer stays good.
      kept->UpdateBounds();
    } else if (GetCurveLength(piece) > kept->GetLength()) {
      kept->SetPolylineCurve(piece);
      kept->UpdateBounds();
    }
  }
  return true;
}

// Offsets the outline and the loops of a region as separate paths, giving polylines instead of a
// region.
bool drawing::OffsetOriented(const CQvxCurve& entity, CQvxCurves& out, double distance, bool clearFirst) {
  if (clearFirst) out.RemoveAll();
  switch (entity.GetKind()) {
    case kKindLine: {
      GeoCurvePtr line = LinePolyline(entity);
      return line && OffsetCurveLongest(out, distance, line.get());
    }
    case kKindRegion: {
      const CRegionData* data = entity.GetRegionData();
      const GeoCurve* outline = entity.GetDisplayCurve();
      bool ok = data && OffsetCurveLongest(out, distance, outline);
      // A loop turning the outline's way lies the other side of its own path.
      const bool clockwise = CQvxCurve::IsClockwise(outline);
      for (size_t i = 0; ok && i < data->loops.size(); ++i) {
        const GeoCurve* loop = data->loops[i] ? data->loops[i]->GetDisplayCurve() : nullptr;
        // A loop without a curve makes this false and ends the walk; the polylines added before it
        // stay in the collection.
        ok = OffsetCurveLongest(out, CQvxCurve::IsClockwise(loop) == clockwise ? -distance : distance, loop);
      }
      return ok;
    }
    default:
      // The collection was already cleared above if that was asked for, so Offset must not clear
      // it again.
      if (!IsCurveKind(entity.GetKind())) return Offset(entity, out, distance, false);
      GeoCurvePtr holder;
      return OffsetCurveLongest(out, distance, PolylineForm(entity, holder));
  }
}

// Returns the offset region's outlines and loops as separate entities. Unlike Offset, it passes
// the distance on with its sign kept, so positive values grow the region.
bool drawing::OffsetRegionLoops(const CQvxCurve& region, CQvxCurves& out, double distance, bool withOption) {
  const CRegionData* data = region.GetRegionData();
  if (!data) return false;
  auto addPolyline = [&out](const CQvxCurve* style, const GeoCurve* curve) {
    if (!curve) return;
    CQvxCurve* e = out.GetAt(out.AddNew());
    if (style) {
      e->CopyFrom(*style);
      // The source is copied for its properties; its geometry is dropped before the polyline is
      // set.
      e->Reset(false, false);
    }
    e->SetPolylineCurve(curve);
    e->UpdateBounds();
  };
  if (std::fabs(distance) < kCoincident) {
    addPolyline(&region, region.GetDisplayCurve());
    for (const auto& loop : data->loops)
      if (loop) addPolyline(&region, loop->GetDisplayCurve());
    return true;
  }
  GeoRegionListPtr result(ComputeRegionOffset(region, distance, withOption));
  if (!result) return false;
  // The offset regions are only an intermediate step, so they are gathered here and just their
  // paths reach the caller.
  CQvxCurves scratch(CQvxCurves::ChildTag{}, out);
  AddPolygonsAsRegions(scratch, result.get());
  for (int i = 0; i < scratch.GetCount(); ++i) {
    CQvxCurve& r = *scratch.GetAt(i);
    SortRegionLoops(r, AreaOrder::Descending);
    const CRegionData* rd = r.GetRegionData();
    if (!rd) continue;
    for (const auto& loop : rd->loops)
      if (loop) out.AddCopy(*loop, nullptr, -998);
    // Each region's loops are added before its outline, the loops in descending order of area.
    addPolyline(nullptr, r.GetDisplayCurve());
  }
  return true;
}
