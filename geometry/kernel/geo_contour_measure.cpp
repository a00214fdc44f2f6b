#include "geometry/kernel/geo_contour_measure.h"

#include <cmath>

#include "geometry/kernel/geo_contour_curve_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

double GetEdgeLength(GeoEdge* edge, const GeoParam* from, const GeoParam* to) {
  if (!edge || !edge->curve) return 0;
  if (!from && !to) return GetCurveLength(edge->curve);
  GeoCurve* c = edge->curve;
  GeoParam s = c->start, e = c->end;
  GeoBox box = c->bounds;
  SetEdgeRange(edge, from, to);
  double length = GetCurveLength(c);
  c->start = s;
  c->end = e;
  c->bounds = box;
  return length;
}

double GetContourLength(const GeoContour* contour, const GeoContourPos* from, const GeoContourPos* to) {
  if (!contour || !contour->edges) return 0;
  double sum = 0;
  bool counting = from == nullptr;
  for (void* d : GeoListRange(contour->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    bool isFrom = from && from->edge == edge;
    bool isTo = to && to->edge == edge;
    if (isFrom) counting = true;
    if (!counting) {
      if (isTo) return 0;  // `to` lies before `from`
      continue;
    }
    sum += GetEdgeLength(edge, isFrom ? &from->pos : nullptr, isTo ? &to->pos : nullptr);
    if (isTo) break;
  }
  return sum;
}

GeoParam EdgeNormaliseParam(const GeoEdge* edge, const GeoParam& param) {
  GeoParam p = param;
  if (edge && edge->curve) NormaliseCurveParam(edge->curve, &p);
  return p;
}

bool EdgeCurvature(const GeoEdge* edge, const GeoParam& param, double* out) {
  return edge && edge->curve && GetCurveCurvature(edge->curve, param, out);
}

bool NearestPointOnEdge(const GeoEdge* edge, const GeoPoint& point, GeoParam* param, GeoPoint* foot) {
  return edge && edge->curve && NearestPointOnCurve(edge->curve, point, param, foot);
}

namespace {

// The box of the edges beyond the reach (squared) of p: the test that
// passes an edge over, its x gap alone first.
[[gnu::always_inline]] inline bool BoxBeyondReach(const GeoBox& b, const GeoPoint& p, double reach2) {
  double gx = b.xmin - p.x > p.x - b.xmax ? b.xmin - p.x : p.x - b.xmax;
  // The x gap alone, when it reaches: adding the y gap's square only
  // grows the sum.
  if (gx > 0 && gx * gx > reach2) return true;
  double gy = b.ymin - p.y > p.y - b.ymax ? b.ymin - p.y : p.y - b.ymax;
  if (gx > 0 || gy > 0) {
    double dx = gx > 0 ? gx : 0.0, dy = gy > 0 ? gy : 0.0;
    if (dx * dx + dy * dy > reach2) return true;
  }
  return false;
}

// NearestPointOnContour over the edges walk(visit, beyond) hands to visit in
// list order; walk may pass over edges only where beyond(box) holds of a box
// that holds each of their boxes: each of them would be passed over.
template <class Walk>
bool NearestPointAlong(const GeoPoint& p, bool withEnds, Walk walk, GeoContourPos* position, GeoPoint* foot) {
  bool found = false;
  double bestD = 0, bestR = 0;
  GeoContourPos bestPos{};
  GeoPoint bestPoint{};
  // The reach of the best so far, squared, for the box test below: it
  // changes only with bestD.
  const double slack = 1e-9 * (1 + std::fabs(p.x) + std::fabs(p.y));
  double reach2 = 0;
  auto consider = [&](GeoEdge* edge, const GeoParam& param, const GeoPoint& q) {
    double d = PointDistance(p, q);
    if (found && d > bestD + GeoAbsTol) return;  // before the tangent, which costs more
    GeoPoint t{};
    if (!EdgeTangentAt(edge, param, &t)) return;
    GeoPoint unit{};
    if (!NormalizeVector(t, &unit)) unit = {0, 0};
    GeoPoint pq{p.x - q.x, p.y - q.y};
    double r = DotProduct(pq, unit);
    if (!found || d < bestD - GeoAbsTol || std::fabs(r) < std::fabs(bestR)) {
      found = true;
      bestD = d;
      const double reach = bestD + 2 * GeoAbsTol + slack;
      reach2 = reach * reach;
      bestR = r;
      bestPos = {edge, param};
      bestPoint = q;
    }
  };
  // Every point of an edge lies in its box: a box beyond the reach of the
  // best so far (with a margin for rounding) has nothing to offer. The
  // reach changes only as an edge is measured.
  auto beyond = [&](const GeoBox& b) __attribute__((always_inline)) { return found && BoxBeyondReach(b, p, reach2); };
  walk(
      [&](GeoEdge* edge) __attribute__((always_inline)) {
        if (!edge->curve) return;
        if (beyond(edge->curve->bounds)) return;
        GeoParam param{};
        GeoPoint q{};
        if (NearestPointOnCurve(edge->curve, p, &param, &q)) consider(edge, param, q);
        if (withEnds) {
          GeoParam s = EdgeStartParam(edge), e = EdgeEndParam(edge);
          if (EdgePointAt(edge, s, &q)) consider(edge, s, q);
          if (EdgePointAt(edge, e, &q)) consider(edge, e, q);
        }
      },
      beyond);
  if (!found) return false;
  if (position) *position = bestPos;
  if (foot) *foot = bestPoint;
  return true;
}

}  // namespace

bool NearestPointOnContour(const GeoContour* contour, const GeoPoint& p, bool withEnds, GeoContourPos* position,
                           GeoPoint* foot) {
  if (!contour || !contour->edges) return false;
  auto walk = [&](auto visit, auto) __attribute__((always_inline)) {
    for (void* d : GeoListRange(contour->edges)) visit(static_cast<GeoEdge*>(d));
  };
  return NearestPointAlong(p, withEnds, walk, position, foot);
}

bool NearestPointOnStretches(const GeoContour* contour, std::span<const GeoEdgeStretch> stretches, const GeoPoint& p,
                             bool withEnds, GeoContourPos* position, GeoPoint* foot) {
  if (!contour || !contour->edges) return false;
  auto walk = [&](auto visit, auto beyond) __attribute__((always_inline)) {
    for (const GeoEdgeStretch& s : stretches) {
      // A stretch's box holds each of its edges' boxes: beyond reach, so is
      // each of them.
      if (!s.any || beyond(s.box)) continue;
      GeoNode* n = s.first;
      for (int k = 0; k < s.count; ++k, n = n->next) visit(EdgeOf(n));
    }
  };
  return NearestPointAlong(p, withEnds, walk, position, foot);
}

GeoNode* NearestContourInList(const GeoList* contours, const GeoPoint& p, bool withEnds, GeoContourPos* position,
                              GeoPoint* foot) {
  if (!contours) return nullptr;
  GeoNode* best = nullptr;
  double bestD = 0;
  GeoContourPos bestPos{};
  GeoPoint bestPoint{};
  for (GeoNode* n = contours->head; n; n = n->next) {
    GeoContourPos pos{};
    GeoPoint q{};
    if (!NearestPointOnContour(ContourOf(n), p, withEnds, &pos, &q)) continue;
    double d = PointDistance(p, q);
    if (!best || d < bestD) {
      best = n;
      bestD = d;
      bestPos = pos;
      bestPoint = q;
    }
  }
  if (best) {
    if (position) *position = bestPos;
    if (foot) *foot = bestPoint;
  }
  return best;
}

GeoNode* NearestContourOfRegion(const GeoRegion* region, const GeoPoint& p, bool withEnds, GeoContourPos* position,
                                GeoPoint* foot) {
  if (!region) return nullptr;
  return NearestContourInList(region->contours, p, withEnds, position, foot);
}

double EdgeSignedArea(const GeoEdge* edge, const GeoPoint& reference) {
  if (!edge || !edge->curve) return 0;
  double a = CurveAreaTerm(edge->curve, edge->curve->start, edge->curve->end, &reference);
  return edge->sense < 0 ? -a : a;
}

double ContourSignedArea(const GeoContour* contour) {
  if (!contour || !contour->edges) return 0;
  GeoPoint centre{};
  BoxCentre(contour->bounds, &centre);
  double sum = 0;
  for (void* d : GeoListRange(contour->edges)) sum += EdgeSignedArea(static_cast<GeoEdge*>(d), centre);
  return sum;
}

double ContourListSignedArea(const GeoList* contours) {
  double sum = 0;
  for (void* d : GeoListRange(contours)) sum += ContourSignedArea(static_cast<GeoContour*>(d));
  return sum;
}

bool ChordSides::PartEnds(const GeoEdge* edge, GeoPoint* a, GeoPoint* e) {
  return EdgeStartPoint(edge, a) && EdgeEndPoint(edge, e);
}

int ChordSides::Side() const {
  if (undecided_) return -1;
  // The arcs' segments take at most arcs from the chords' area; the
  // rounding of either sum stays far below the rest of the margin.
  const double margin = arcs_ + GeoAbsTol + 1e-9 * spread_ + 1e-9 * arcs_;
  if (chords_ - margin > GeoAbsTol) return 0;
  if (-chords_ - margin > GeoAbsTol) return 1;
  return -1;
}
