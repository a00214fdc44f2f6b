#pragma once

#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_vector.h"

// Putting contours right: exact joints, merged and dropped tiny edges,
// greedy chaining of loose edges, closing nearly closed ends.

// A contour's box gathered during a walk that settles its edges one by one,
// instead of by a second scan: an edge is added once final, the first one
// (which a closing joint may still move) joins last in SetOn. Unions keep
// the first of equal bounds, so the grouping gives the same box as
// UpdateContourBounds' scan in edge order.
struct ContourBox {
  bool any = false;
  // No NaN in rest: then BoxUnion is the plain comparisons, and keeps it so.
  bool plain = false;
  GeoBox rest{};
  void Add(const GeoEdge* e) {
    if (!e->curve) return;
    const GeoBox& b = e->curve->bounds;
    if (plain) {
      rest.xmin = b.xmin < rest.xmin ? b.xmin : rest.xmin;
      rest.ymin = b.ymin < rest.ymin ? b.ymin : rest.ymin;
      rest.xmax = b.xmax > rest.xmax ? b.xmax : rest.xmax;
      rest.ymax = b.ymax > rest.ymax ? b.ymax : rest.ymax;
    } else if (any) {
      BoxUnionInPlace(&rest, b);
    } else {
      rest = b;
      plain = rest.xmin == rest.xmin && rest.ymin == rest.ymin && rest.xmax == rest.xmax && rest.ymax == rest.ymax;
    }
    any = true;
  }
  // The contour's box: its first edge's and the rest.
  void SetOn(GeoContour* contour, const GeoEdge* head) const {
    if (const GeoCurve* c = head->curve) {
      GeoBox box = c->bounds;
      if (any) BoxUnionInPlace(&box, rest);
      contour->bounds = box;
    } else if (any) {
      contour->bounds = rest;
    }
  }
};

// Largest gap found between consecutive edges; 0 when already normalised.
double NormalizeContour(GeoContour* contour, double tol);
double JoinContourEdges(GeoList* edges, double tol);
// EdgeEndPoint (atEnd) or EdgeStartPoint of a line edge, evaluated in place
// as GetCurvePoint does; false, with p untouched, for anything else.
inline bool LineEdgePoint(const GeoEdge* x, bool atEnd, GeoPoint* p) {
  const GeoCurve* c = x ? x->curve : nullptr;
  if (!c || c->kind != GeoKindLine || !c->geom) return false;
  const GeoLine* l = static_cast<const GeoLine*>(c->geom);
  const double t = (x->sense >= 0) == atEnd ? c->end.t : c->start.t;
  if (t == 0)
    *p = {l->x0, l->y0};
  else if (t == 1)
    *p = {l->x1, l->y1};
  else
    *p = {(1 - t) * l->x0 + t * l->x1, (1 - t) * l->y0 + t * l->y1};
  return true;
}
// The point at which an edge meets its neighbour as the joints are made
// exact: a line's or a whole arc's own end coordinates, else the curve
// evaluated there; false without a curve.
[[gnu::always_inline]] inline bool EdgeJointPoint(const GeoEdge* edge, bool atEnd, GeoPoint* p) {
  if (LineEdgePoint(edge, atEnd, p)) return true;
  const GeoCurve* c = edge ? edge->curve : nullptr;
  if (!c) return false;
  const double t = (edge->sense >= 0) == atEnd ? c->end.t : c->start.t;
  if ((t == 0 || t == 1) && c->geom && c->kind == GeoKindArc && !static_cast<const GeoArc*>(c->geom)->isPoint) {
    const GeoArc* a = static_cast<const GeoArc*>(c->geom);
    *p = t == 0 ? GeoPoint{a->x0, a->y0} : GeoPoint{a->x1, a->y1};
    return true;
  }
  return atEnd ? EdgeEndPoint(edge, p) : EdgeStartPoint(edge, p);
}
// Gap between a's end and b's start before they were made to meet.
double JoinEdgePair(GeoEdge* a, GeoEdge* b);
void MergeContourEdges(GeoList* edges, double tol);
// MergeContourEdges, then every joint whose ends differ joined with
// JoinCurveEnds (the closing one of a closed contour too) and the contour's
// box made over its curves, in one walk. With touched, the nodes whose joint
// with the next edge a join may have left a rounding apart are appended in
// list order: both edges of every joint whose ends differed (the one before
// for the joint behind it, whose far end may have moved). With sides, every
// edge that stays is added to it once its joints are made. Every edge that
// stays is the contour's own after. boxKnown: the contour's box covers its
// edges already and only grows by the curves the joins move (a box the
// merges and moves shrink stays as it was, a rounding larger).
void MergeAndJoinExactly(GeoContour* contour, double tol, std::vector<GeoNode*>* touched = nullptr,
                         ChordSides* sides = nullptr, bool boxKnown = false);
bool CanMergeEdges(GeoEdge* a, GeoEdge* b, double tol);
bool MergeEdgePair(GeoEdge* a, GeoEdge* b);
bool IsEdgeDegenerate(GeoEdge* edge, double tol);
// Moves the chain grown from the first loose edge to out; true when loose is empty then.
bool ChainEdgesGreedy(GeoList* loose, double tol, GeoList* out);
bool CloseContourEnds(GeoContour* contour, double tol);
bool TrimEndsToIntersection(GeoEdge* last, GeoEdge* first, const GeoPoint& start, const GeoPoint& end, double tol);
