#include "geometry/kernel/geo_chain.h"

#include <cmath>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

GeoNode* FindNearestCurveEnd(const GeoList* curves, const GeoPoint& cs, const GeoPoint& ce, GeoPoint* curveStart,
                             GeoPoint* curveEnd, double* distance, int* code) {
  if (!curves) return nullptr;
  GeoNode* best = nullptr;
  double bestD = 0;
  int bestCode = -1;
  GeoPoint bestS{}, bestE{};
  for (GeoNode* n = curves->head; n; n = n->next) {
    auto* curve = static_cast<GeoCurve*>(n->data);
    GeoPoint s{}, e{};
    if (!GetCurveStartPoint(curve, &s) || !GetCurveEndPoint(curve, &e)) continue;
    const double d[4] = {PointDistance(ce, s), PointDistance(ce, e), PointDistance(cs, s), PointDistance(cs, e)};
    const int codes[4] = {10, 11, 0, 1};
    double m = d[0];
    int c = codes[0];
    for (int i = 1; i < 4; ++i)
      if (d[i] < m) {
        m = d[i];
        c = codes[i];
      }
    if (!best || m < bestD) {
      best = n;
      bestD = m;
      bestCode = c;
      bestS = s;
      bestE = e;
    }
  }
  if (!best) return nullptr;
  if (curveStart) *curveStart = bestS;
  if (curveEnd) *curveEnd = bestE;
  if (distance) *distance = bestD;
  if (code) *code = bestCode;
  return best;
}

GeoEdge* AttachCurveToChain(GeoContour* contour, GeoCurve* curve, GeoPoint* cs, GeoPoint* ce,
                            const GeoPoint* curveStart, const GeoPoint* curveEnd, int code, double tol) {
  if (!contour || !curve) return nullptr;
  double eff = std::fmax(tol, GeoAbsTol);
  GeoPoint S{}, E{};
  if (curveStart) S = *curveStart; else if (!GetCurveStartPoint(curve, &S)) return nullptr;
  if (curveEnd) E = *curveEnd; else if (!GetCurveEndPoint(curve, &E)) return nullptr;
  bool empty = !contour->edges || contour->edges->count == 0;
  int sense = 1;
  bool atEnd = true;
  if (empty) {
    *cs = S;
    *ce = E;
  } else {
    if (code == -1) {
      if (PointDistance(*ce, S) <= eff) code = 10;
      else if (PointDistance(*ce, E) <= eff) code = 11;
      else if (PointDistance(*cs, S) <= eff) code = 0;
      else if (PointDistance(*cs, E) <= eff) code = 1;
      else return nullptr;
    }
    switch (code) {
      case 10: sense = 1; atEnd = true; *ce = E; break;
      case 11: sense = -1; atEnd = true; *ce = S; break;
      case 0: sense = -1; atEnd = false; *cs = E; break;
      case 1: sense = 1; atEnd = false; *cs = S; break;
      default: return nullptr;
    }
  }
  GeoEdge* edge = ContourAddCurve(contour, curve, sense, 0, atEnd);
  if (!edge) return nullptr;
  contour->closed = PointDistance(*cs, *ce) <= eff ? 1 : 0;
  return edge;
}

bool GrowChain(GeoContour* contour, GeoList* curves, GeoCurve* startCurve, double tol) {
  if (!contour || !curves) return false;
  GeoPoint cs{}, ce{};
  bool empty = !contour->edges || contour->edges->count == 0;
  if (!empty) {
    if (!ContourStartPoint(contour, &cs) || !ContourEndPoint(contour, &ce)) return false;
    if (startCurve && AttachCurveToChain(contour, startCurve, &cs, &ce, nullptr, nullptr, -1, tol))
      ListRemoveData(curves, startCurve);
  } else {
    GeoCurve* first = startCurve ? startCurve : static_cast<GeoCurve*>(ListFirstData(curves));
    if (!first) return false;
    if (!AttachCurveToChain(contour, first, &cs, &ce, nullptr, nullptr, -1, tol)) return false;
    ListRemoveData(curves, first);
  }
  for (;;) {
    if (PointDistance(cs, ce) <= tol) return true;
    if (curves->count == 0) return true;
    GeoPoint s{}, e{};
    double d = 0;
    int code = -1;
    GeoNode* node = FindNearestCurveEnd(curves, cs, ce, &s, &e, &d, &code);
    if (!node || d > tol) return true;
    auto* curve = static_cast<GeoCurve*>(node->data);
    if (!AttachCurveToChain(contour, curve, &cs, &ce, &s, &e, code, tol)) return true;
    ListRemoveNode(curves, node);
  }
}

GeoContour* BuildChain(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, double tol) {
  GeoListPtr edges = NewGeoList();
  if (!edges) return nullptr;
  GeoContour* c = NewContour(owner, edges.release());
  if (!c) return nullptr;
  GrowChain(c, curves, startCurve, tol);
  if (!c->edges || c->edges->count == 0) {
    FreeContour(c);
    return nullptr;
  }
  NormalizeContour(c, tol);
  return c;
}

void DissolveContour(GeoContour* contour, GeoList* curves) {
  if (!contour) return;
  if (contour->edges) {
    for (void* d : GeoListRange(contour->edges)) {
      auto* edge = static_cast<GeoEdge*>(d);
      if (edge->curve && curves && ListAppend(curves, edge->curve)) edge->curve = nullptr;
    }
  }
  FreeContour(contour);
}

GeoList* ChainCurves(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, bool keepOpen, double tol) {
  GeoListPtr result = NewGeoList();
  if (!result) return nullptr;
  if (!curves) return result.release();
  SplitForChaining(curves);
  GeoListPtr open = NewGeoList();
  if (!open) return nullptr;
  bool firstPass = true;
  while (curves->count > 0) {
    GeoContour* c = BuildChain(owner, curves, firstPass ? startCurve : nullptr, tol);
    firstPass = false;
    if (!c) {
      // Nothing could be placed: drop the unusable first curve so the loop ends.
      auto* bad = static_cast<GeoCurve*>(ListFirstData(curves));
      ListRemoveHead(curves);
      FreeCurve(bad);
      continue;
    }
    ListAppend(c->closed ? result.get() : open.get(), c);
  }
  if (keepOpen) {
    for (void* d : GeoListRange(open.get())) DissolveContour(static_cast<GeoContour*>(d), curves);
  } else {
    ListConcat(result.get(), open.get());
  }
  return result.release();
}

GeoContour* ChainCurveSegments(GeoRegion* owner, const GeoCurve* polyline) {
  GeoList* pieces = ExplodePolyline(polyline, nullptr);
  if (!pieces) return nullptr;
  GeoContour* c = BuildChain(owner, pieces, nullptr, 10 * GeoAbsTol);
  FreeGeoList(pieces, FreeCurveData);
  return c;
}
