#include "drawing/region_build.h"

#include <algorithm>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"

bool drawing::MakeRegionFromOutline(CQvxCurve& entity, GeoCurvePtr outline) {
  if (!outline || !::IsCurveClosed(outline.get())) return false;
  entity.Reset(false, false);
  entity.SetKind(kKindRegion);
  entity.SetCurve(std::move(outline));
  entity.SetPayload(std::make_unique<CRegionData>());
  entity.SetChanged(true);
  return true;
}

bool drawing::AddRegionLoopCurve(CQvxCurve& region, GeoCurvePtr loop) {
  CRegionData* data = region.GetRegionData();
  if (!data || !loop) return false;
  auto entity = CQvxCurve::ConstructTemp();
  entity->SetKind(kKindPolyline);
  entity->SetCurve(std::move(loop));
  entity->CopyStyle(region);
  data->loops.push_back(std::move(entity));
  region.InvalidateCaches();
  return true;
}

namespace {

// Appends an edge's curve to the polyline, in the edge's direction.
bool AppendEdgeCurve(GeoCurve*& polyline, const GeoCurve* curve, int sense) {
  GeoPoint start{}, end{};
  if (!::GetCurveStartPoint(curve, &start) || !::GetCurveEndPoint(curve, &end)) return false;
  if (sense < 0) std::swap(start, end);
  if (!polyline) {
    GeoCurvePtr fresh = NewPolylineAt(start);
    if (!fresh) return false;
    polyline = fresh.release();
  }
  switch (curve->kind) {
    case GeoKindLine:
      return PolylineAddPoint(polyline, end) != nullptr;
    case GeoKindArc: {
      GeoPoint via{};
      if (!::GetCurveMidPoint(curve, &via)) return false;
      return PolylineAddArc(polyline, via, end) != nullptr;
    }
    case GeoKindPolyline: {
      std::vector<GeoCurvePtr> segments;
      for (const drawing::PolylinePiece& p : drawing::PolylinePieces(curve)) {
        (void)p;
        segments.push_back(GetPolylineSegmentCurve(curve, static_cast<int>(segments.size())));
        if (!segments.back()) return false;
      }
      if (sense < 0) std::reverse(segments.begin(), segments.end());
      for (const GeoCurvePtr& s : segments)
        if (!AppendEdgeCurve(polyline, s.get(), sense)) return false;
      return true;
    }
    default: {
      GeoCurvePtr flat = drawing::FlattenCurve(curve, drawing::CurrentLinearTolerance());
      if (!flat) return false;
      std::vector<drawing::PolylinePiece> pieces = drawing::PolylinePieces(flat.get());
      if (sense < 0) std::reverse(pieces.begin(), pieces.end());
      for (const drawing::PolylinePiece& p : pieces)
        if (!PolylineAddPoint(polyline, sense < 0 ? p.s : p.e)) return false;
      return true;
    }
  }
}

}  // namespace

GeoCurvePtr drawing::ContourToPolyline(const GeoContour* contour) {
  if (!contour || !contour->edges) return nullptr;
  GeoCurve* polyline = nullptr;
  bool ok = true;
  for (void* d : GeoListRange(contour->edges)) {
    const GeoEdge* edge = static_cast<const GeoEdge*>(d);
    if (!(ok = edge->curve && AppendEdgeCurve(polyline, edge->curve, edge->sense))) break;
  }
  GeoCurvePtr out(polyline);
  if (!ok) return nullptr;
  if (out) UpdateCurveBounds(out.get());
  return out;
}
