#include "drawing/region_build.h"

#include <algorithm>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"

namespace {

// The outline as an entity the region entity's own constructor reads: a full
// circle keeps its arcs, other non-polyline curves are flattened.
bool OutlineSource(CQvxCurve& source, GeoCurvePtr curve) {
  if (curve->kind == GeoKindArc) {
    source.SetCurve(std::move(curve));
    source.SetKind(drawing::kKindCircle);
    return true;
  }
  if (curve->kind != GeoKindPolyline) curve = drawing::FlattenCurve(curve.get(), drawing::CurrentLinearTolerance());
  return curve && source.SetPolylineCurve(std::move(curve));
}

}  // namespace

bool drawing::MakeRegionFromOutline(CQvxCurve& entity, GeoCurvePtr outline) {
  if (!outline || !::IsCurveClosed(outline.get())) return false;
  CQvxCurve source(-1);
  if (!OutlineSource(source, std::move(outline))) return false;
  CQvxCurve made(-1);
  if (!made.MakeRegion(source, false, false, 0)) return false;
  // A fresh region: no loops, flags or payload of what the entity was before.
  entity.Reset(false, false);
  entity.SetKind(kKindRegion);
  entity.SetCurve(made.DetachCurve());
  entity.SetPayload(std::make_unique<CRegionData>());
  entity.SetChanged(true);
  return true;
}

bool drawing::AddRegionLoopCurve(CQvxCurve& region, GeoCurvePtr loop) {
  if (!region.GetRegionData() || !loop) return false;
  CQvxCurve source(-1);
  if (!OutlineSource(source, std::move(loop))) return false;
  source.CopyStyle(region);
  return region.AddRegionLoop(source, false, false, 0);
}

void drawing::AddFilledPolygon(CQvxCurves& collection, std::span<const CPoint2D> points, int layer, int16_t fill,
                               uint8_t transparency) {
  if (points.empty()) return;
  CQvxCurve outline;
  outline.StartPolyline(points[0]);
  for (size_t i = 1; i < points.size(); ++i) outline.AddVertex(points[i]);
  CQvxCurve* target = collection.AddNew(nullptr);
  if (target->MakeRegion(outline, false, false, 0)) {
    target->SetRegionFillColor(fill);
    target->SetRegionTransparency(transparency);
  } else {
    target->CopyFrom(outline);
  }
  target->SetLayer(static_cast<int16_t>(layer));
}

namespace {

// GetCurveStartPoint (atEnd false) or GetCurveEndPoint; an arc within its
// stored sweep by the very formula they reach, without their dispatch.
bool ContourCurveEnd(const GeoCurve* curve, bool atEnd, GeoPoint* p) {
  const double t = atEnd ? curve->end.t : curve->start.t;
  if (curve->kind == GeoKindArc && curve->geom && t >= 0 && t <= 1) {
    const GeoArc* arc = static_cast<const GeoArc*>(curve->geom);
    if (!arc->isPoint) {
      SegPointAndTangent(*arc, t, p, nullptr);
      return true;
    }
  }
  return atEnd ? ::GetCurveEndPoint(curve, p) : ::GetCurveStartPoint(curve, p);
}

// GetCurveMidPoint of an arc within its stored sweep, by the formula it
// reaches, stored ends at 0 and 1 as there.
bool ContourArcMiddle(const GeoCurve* curve, GeoPoint* p) {
  const auto* arc = static_cast<const GeoArc*>(curve->geom);
  const double a = curve->start.t, b = curve->end.t;
  if (!arc || arc->isPoint || !(a >= 0 && a <= 1 && b >= 0 && b <= 1)) return ::GetCurveMidPoint(curve, p);
  const double t = (a + b) / 2;
  if (t == 0 || t == 1)
    *p = t == 0 ? GeoPoint{arc->x0, arc->y0} : GeoPoint{arc->x1, arc->y1};
  else
    SegPointAndTangent(*arc, t, p, nullptr);
  return true;
}

// Appends an edge's curve to the polyline, in the edge's direction; the
// polyline's box is left to the caller, for the whole curve at once.
// A line with its record, or an arc the formula reads: both ends are always
// found, so only the one appended need be worked out.
bool EndsAlwaysFound(const GeoCurve* curve) {
  if (!curve->geom) return false;
  if (curve->kind == GeoKindLine) return true;
  return curve->kind == GeoKindArc && !static_cast<const GeoArc*>(curve->geom)->isPoint && curve->start.t >= 0 &&
         curve->start.t <= 1 && curve->end.t >= 0 && curve->end.t <= 1;
}

bool AppendEdgeCurve(GeoCurve*& polyline, const GeoCurve* curve, int sense, int capacity = 10) {
  GeoPoint start{}, end{};
  if (polyline && EndsAlwaysFound(curve)) {
    ContourCurveEnd(curve, sense >= 0, &end);
  } else {
    if (!ContourCurveEnd(curve, false, &start) || !ContourCurveEnd(curve, true, &end)) return false;
    if (sense < 0) std::swap(start, end);
  }
  if (!polyline) {
    GeoCurvePtr fresh = NewPolylineWithCapacity(start, capacity);
    if (!fresh) return false;
    polyline = fresh.release();
  }
  switch (curve->kind) {
    case GeoKindLine:
      return PolylineAddPoint(polyline, end) != nullptr;
    case GeoKindArc: {
      GeoPoint via{};
      if (!ContourArcMiddle(curve, &via)) return false;
      return PolylineAddArcLeavingBounds(polyline, via, end) != nullptr;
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

GeoCurvePtr drawing::ContourToPolylineLeavingBounds(const GeoContour* contour) {
  if (!contour || !contour->edges) return nullptr;
  GeoCurve* polyline = nullptr;
  bool ok = true;
  // Room for a vertex per edge at once: the array then never grows on the way.
  const int capacity = std::max(10, contour->edges->count + 1);
  for (void* d : GeoListRange(contour->edges)) {
    const GeoEdge* edge = static_cast<const GeoEdge*>(d);
    if (!(ok = edge->curve && AppendEdgeCurve(polyline, edge->curve, edge->sense, capacity))) break;
  }
  GeoCurvePtr out(polyline);
  if (!ok) return nullptr;
  return out;
}

GeoCurvePtr drawing::ContourToPolyline(const GeoContour* contour) {
  GeoCurvePtr out = ContourToPolylineLeavingBounds(contour);
  if (out) UpdateCurveBounds(out.get());
  return out;
}
