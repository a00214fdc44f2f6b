/*
 * Cuts and intersects the regions of entity collections by way of kernel polygons, and makes
 * regions from selected outlines. Entities are first turned into lists of oriented polygons, the
 * kernel combines these into a list of pieces, and the pieces are appended to the result
 * collection as new entities. The variants for a single entity wrap it in a borrowing scratch
 * collection and take the same path.
 */
#include "drawing/region_booleans.h"

#include <algorithm>
#include <cmath>

#include "drawing/linear_tolerance.h"
#include "drawing/region_build.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_region_nest.h"

using namespace drawing;

namespace {

// Points closer than this are one point when outlines are chained.
constexpr double kChainTolerance = 1e-7;

// The ends of each interval may come in either order. 0..10 and 8..15 give 10 - 8 = 2; 0..10 and
// 12..15 give 10 - 12 = -2, so a gap is negative and mere touching is 0.
double OverlapSize(double a0, double a1, double b0, double b1) {
  return std::min(std::max(a0, a1), std::max(b0, b1)) - std::max(std::min(a0, a1), std::min(b0, b1));
}

}  // namespace

void drawing::RegionsToPolygons(const CQvxCurves& collection, GeoList* polygons) {
  if (!polygons) return;
  for (int i = 0; i < collection.GetCount(); ++i) {
    const CQvxCurve* entity = collection.GetAt(i);
    if (entity->IsErased() || entity->GetKind() != kKindRegion || !entity->GetDisplayCurve()) continue;
    // Each region gets a list of its own, so outlines of neighbouring regions are never chained
    // together.
    GeoOwningListPtr<FreeCurveData> curves(NewGeoList().release());
    if (!curves) continue;
    auto add = [&](const GeoCurve* curve) {
      if (GeoCurvePtr copy = curve ? CopyCurve(curve) : nullptr) ListAppend(curves.get(), copy.release());
    };
    add(entity->GetDisplayCurve());
    if (const CRegionData* region = entity->GetRegionData())
      for (const auto& loop : region->loops)
        if (loop) add(loop->GetDisplayCurve());
    SplitForChaining(curves.get());
    BuildOrientedContours(curves.get(), nullptr, kChainTolerance, polygons);
  }
}

// The first contour of a polygon becomes the region's outline and the later ones its loops. The
// new entities get no style here; a caller that wants one has to look at what was added from the
// old count on.
void drawing::AddPolygonsAsRegions(CQvxCurves& result, const GeoList* polygons) {
  if (!polygons) return;
  for (void* d : GeoListRange(polygons)) {
    const GeoRegion* polygon = static_cast<const GeoRegion*>(d);
    std::vector<GeoCurvePtr> contours;
    for (void* c : GeoListRange(polygon->contours))
      if (GeoCurvePtr curve = ContourToPolyline(static_cast<const GeoContour*>(c))) contours.push_back(std::move(curve));
    if (contours.empty()) continue;
    auto asPolyline = [&](GeoCurvePtr curve) {
      CQvxCurve* e = result.GetAt(result.AddNew());
      e->SetKind(kKindPolyline);
      e->SetCurve(std::move(curve));
    };
    CQvxCurve* region = result.GetAt(result.AddNew());
    if (!MakeRegionFromOutline(*region, std::move(contours.front()))) {
      // The region entity is still the last one here, so it has to go before any polyline is added
      // behind it.
      result.RemoveLast();
      for (GeoCurvePtr& c : contours) asPolyline(std::move(c));
      continue;
    }
    for (size_t i = 1; i < contours.size(); ++i) {
      // Only a closed contour can bound a loop; an open one is kept as a separate polyline. Adding
      // it leaves the region pointer valid, since the collection holds pointers to its entities.
      if (::IsCurveClosed(contours[i].get()))
        AddRegionLoopCurve(*region, std::move(contours[i]));
      else
        asPolyline(std::move(contours[i]));
    }
  }
}

bool drawing::SubtractRegions(CQvxCurves& result, CQvxCurves& sources, CQvxCurves& cutters) {
  const CRectD e = sources.GetExtents(false);
  cutters.GetExtents(false);
  const double tol = CurrentLinearTolerance();
  CQvxCurves overlapping(CQvxCurves::ScratchTag{}, std::max(cutters.GetCount(), 1));
  for (int i = 0; i < cutters.GetCount(); ++i) {
    CQvxCurve* cutter = cutters.GetAt(i);
    const CRectD c = cutter->GetExtents();
    // Both overlaps must exceed the tolerance, so a cutter that only touches is left out: sources
    // over 0..10 and a cutter over 10..20 overlap by 0. The box is that of all sources together,
    // so a cutter that passes may still miss each single one.
    if (OverlapSize(e.left, e.right, c.left, c.right) > tol && OverlapSize(e.top, e.bottom, c.top, c.bottom) > tol)
      overlapping.Append(cutter, false);
  }
  if (overlapping.GetCount() == 0) {
    // With nothing to cut, the entities are copied as they are, without being rebuilt from
    // polygons.
    result.Merge(sources, false, nullptr, false);
    return true;
  }
  GeoRegionListPtr sourcePolygons(NewGeoList().release());
  GeoRegionListPtr cutterPolygons(NewGeoList().release());
  GeoRegionListPtr pieces(NewGeoList().release());
  // False means only that a list could not be made, and result is then untouched. A subtraction
  // that leaves nothing still returns true.
  if (!sourcePolygons || !cutterPolygons || !pieces) return false;
  RegionsToPolygons(sources, sourcePolygons.get());
  RegionsToPolygons(overlapping, cutterPolygons.get());
  for (void* d : GeoListRange(sourcePolygons.get()))
    SubtractRegionList(static_cast<const GeoRegion*>(d), cutterPolygons.get(), pieces.get());
  AddPolygonsAsRegions(result, pieces.get());
  return true;
}

bool drawing::SubtractFromEntity(CQvxCurves& result, CQvxCurve& entity, CQvxCurves& cutters) {
  CQvxCurves scratch(CQvxCurves::ScratchTag{}, 1);
  // The scratch list borrows the entity, which stays the caller's.
  scratch.Append(&entity, false);
  return SubtractRegions(result, scratch, cutters);
}

bool drawing::IntersectRegions(CQvxCurves& result, const CQvxCurves& sources, const CQvxCurves& cutters) {
  GeoRegionListPtr sourcePolygons(NewGeoList().release());
  GeoRegionListPtr cutterPolygons(NewGeoList().release());
  GeoRegionListPtr pieces(NewGeoList().release());
  if (!sourcePolygons || !cutterPolygons || !pieces) return false;
  RegionsToPolygons(sources, sourcePolygons.get());
  RegionsToPolygons(cutters, cutterPolygons.get());
  // Every source meets every cutter, so 2 sources and 3 cutters take 6 calls. There is no box test
  // beforehand, and pieces of different pairs are not united afterwards.
  for (void* s : GeoListRange(sourcePolygons.get()))
    for (void* c : GeoListRange(cutterPolygons.get()))
      IntersectTwoRegions(static_cast<const GeoRegion*>(s), static_cast<const GeoRegion*>(c), pieces.get());
  AddPolygonsAsRegions(result, pieces.get());
  return true;
}

bool drawing::IntersectWithEntity(CQvxCurves& result, const CQvxCurves& sources, CQvxCurve& cutter) {
  CQvxCurves scratch(CQvxCurves::ScratchTag{}, 1);
  scratch.Append(&cutter, false);
  return IntersectRegions(result, sources, scratch);
}

namespace {

bool IsOutlineKind(int kind) {
  return kind == kKindCircle || kind == kKindPolyline || kind == kKindSpline || kind == kKindEllipse ||
         kind == kKindSmartShape;
}

}  // namespace

// All outlines go into one list, unlike in RegionsToPolygons, so contours of different entities
// can end up in the same polygon. usedIds and sources grow in step, only once a copy has been
// made.
drawing::OutlineRegions drawing::RegionsFromSelectedOutlines(const CQvxCurves& collection, CQvxCurves& result) {
  OutlineRegions out;
  GeoOwningListPtr<FreeCurveData> curves(NewGeoList().release());
  GeoRegionListPtr polygons(NewGeoList().release());
  if (!curves || !polygons) return out;
  std::vector<const CQvxCurve*> sources;
  for (int i = 0; i < collection.GetCount(); ++i) {
    const CQvxCurve* e = collection.GetAt(i);
    if (e->IsErased() || !e->IsSelected() || e->GetKind() <= 0) continue;
    // Regions and print areas are passed over without counting as refused.
    if (e->GetKind() == kKindRegion || e->GetKind() == kKindPrintArea) continue;
    // Keeps a temporary display curve alive until it has been copied below.
    GeoCurvePtr holder;
    const GeoCurve* shown = IsOutlineKind(e->GetKind()) && e->IsSimpleClosedOutline()
                                ? e->GetDisplayCurveOrTemporary(holder)
                                : nullptr;
    GeoCurvePtr copy = shown ? CopyCurve(shown) : nullptr;
    if (!copy) {
      ++out.refused;
      continue;
    }
    ListAppend(curves.get(), copy.release());
    out.usedIds.push_back(e->GetId());
    sources.push_back(e);
  }
  // Past this point sources is not empty, which sources.front() relies on.
  if (out.usedIds.empty()) return out;
  SplitForChaining(curves.get());
  BuildOrientedContours(curves.get(), nullptr, kChainTolerance, polygons.get());
  // result may already hold entities; only those added from here on are styled and counted.
  const int first = result.GetCount();
  AddPolygonsAsRegions(result, polygons.get());
  // Each region takes the style of the outline it was made of: the one
  // whose box is its own, else the first one taken.
  for (int i = first; i < result.GetCount(); ++i) {
    CQvxCurve& made = *result.GetAt(i);
    const CRectD box = made.GetExtents();
    const CQvxCurve* style = sources.front();
    for (const CQvxCurve* s : sources) {
      const CRectD b = s->GetExtents();
      const double tol = std::max(CurrentLinearTolerance(), kChainTolerance);
      // All four sides must agree. A region made from a 0..100 square with a 40..60 hole has the
      // box 0..100, so it takes the square's style, not the hole's; among equal boxes the first in
      // collection order wins.
      if (std::fabs(b.left - box.left) <= tol && std::fabs(b.right - box.right) <= tol &&
          std::fabs(b.top - box.top) <= tol && std::fabs(b.bottom - box.bottom) <= tol) {
        style = s;
        break;
      }
    }
    made.CopyStyle(*style);
    // Polylines left over from contours are styled too, but do not count as made.
    if (made.GetKind() == kKindRegion) ++out.made;
  }
  return out;
}
