/*
 * Answers geometric questions about an edge or contour by turning them into curve queries, and
 * makes the in-place changes that belong with them: reversal, bounds, curve replacement and
 * splitting. A curve runs by its own parameter, and an edge's sense says whether the contour
 * follows it forwards or backwards, so the start, end and tangent queries swap or negate here, and
 * the contour queries build on them. The closed flag is stored on the contour: the orientation
 * code trusts it as it stands, while stepping past either end of the edge list recomputes it.
 */
#include "geometry/kernel/geo_contour_query.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "geometry/kernel/geo_contour_curve_measure.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_list_ops.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

bool HasCurve(const GeoEdge* edge) { return edge && edge->curve; }

bool HasEdges(const GeoContour* c) { return c && c->edges && c->edges->count > 0; }

// Negates both components and keeps the length, so (2, 1) becomes (-2, -1) for sense -1. A sense
// of 0 counts as forward, as in the parameter functions below.
void FlipTangent(const GeoEdge* edge, GeoPoint* tangent) {
  if (tangent && edge->sense < 0) {
    tangent->x = -tangent->x;
    tangent->y = -tangent->y;
  }
}

}  // namespace

// Both functions read the curve unchecked, so callers test for one first. With a curve range of 0
// to 1 and sense -1, the edge starts at 1 and ends at 0.
GeoParam EdgeStartParam(const GeoEdge* edge) { return edge->sense >= 0 ? edge->curve->start : edge->curve->end; }
GeoParam EdgeEndParam(const GeoEdge* edge) { return edge->sense >= 0 ? edge->curve->end : edge->curve->start; }

bool EdgePointAt(const GeoEdge* edge, const GeoParam& param, GeoPoint* point) {
  if (!HasCurve(edge)) return false;
  return GetCurvePoint(edge->curve, param, point);
}

bool EdgeTangentAt(const GeoEdge* edge, const GeoParam& param, GeoPoint* tangent) {
  return EdgePointAndTangentAt(edge, param, nullptr, tangent);
}

// Works in locals, so either output may be null and a failed evaluation leaves both untouched.
bool EdgePointAndTangentAt(const GeoEdge* edge, const GeoParam& param, GeoPoint* point, GeoPoint* tangent) {
  if (!HasCurve(edge)) return false;
  GeoPoint p{}, t{};
  if (!GetCurvePointAndTangent(edge->curve, param, &p, &t)) return false;
  FlipTangent(edge, &t);
  if (point) *point = p;
  if (tangent) *tangent = t;
  return true;
}

// A line's ends in place (as GetCurvePoint evaluates them): asked of every edge.
bool EdgeStartPoint(const GeoEdge* edge, GeoPoint* point) {
  if (LineEdgePoint(edge, false, point)) return true;
  return HasCurve(edge) && EdgePointAt(edge, EdgeStartParam(edge), point);
}
bool EdgeStartTangent(const GeoEdge* edge, GeoPoint* tangent) {
  return HasCurve(edge) && EdgeTangentAt(edge, EdgeStartParam(edge), tangent);
}
bool EdgeStartPointAndTangent(const GeoEdge* edge, GeoPoint* point, GeoPoint* tangent) {
  return HasCurve(edge) && EdgePointAndTangentAt(edge, EdgeStartParam(edge), point, tangent);
}
bool EdgeEndPoint(const GeoEdge* edge, GeoPoint* point) {
  if (LineEdgePoint(edge, true, point)) return true;
  return HasCurve(edge) && EdgePointAt(edge, EdgeEndParam(edge), point);
}
bool EdgeEndTangent(const GeoEdge* edge, GeoPoint* tangent) {
  return HasCurve(edge) && EdgeTangentAt(edge, EdgeEndParam(edge), tangent);
}
bool EdgeEndPointAndTangent(const GeoEdge* edge, GeoPoint* point, GeoPoint* tangent) {
  return HasCurve(edge) && EdgePointAndTangentAt(edge, EdgeEndParam(edge), point, tangent);
}

bool EdgeMidPoint(const GeoEdge* edge, GeoPoint* point) {
  return HasCurve(edge) && GetCurveMidPointAndTangent(edge->curve, edge->sense, point, nullptr);
}

// The position is filled before the point is evaluated, so it is meaningful only when the result
// is true. Without a position the work falls to EdgeMidPoint.
bool EdgeMidPosition(GeoEdge* edge, GeoPoint* point, GeoContourPos* position) {
  if (!HasCurve(edge)) return false;
  if (!position) return EdgeMidPoint(edge, point);
  GeoParam mid{};
  if (!GetCurveMidParam(edge->curve, &mid)) return false;
  position->edge = edge;
  position->pos = mid;
  if (point) return GetCurvePoint(edge->curve, mid, point);
  return true;
}

bool IsEdgeCurveClosed(const GeoEdge* edge) { return HasCurve(edge) && IsCurveClosed(edge->curve); }

// The bounds are given in the edge's direction and a null one leaves that end alone. For sense -1,
// passing only an end moves the curve's start parameter.
void SetEdgeRange(GeoEdge* edge, const GeoParam* start, const GeoParam* end) {
  if (!HasCurve(edge)) return;
  const GeoParam* s = edge->sense >= 0 ? start : end;
  const GeoParam* e = edge->sense >= 0 ? end : start;
  if (s) SetCurveStartParam(edge->curve, *s);
  if (e) SetCurveEndParam(edge->curve, *e);
}

GeoEdge* FirstEdge(const GeoContour* c) { return HasEdges(c) ? EdgeOf(c->edges->head) : nullptr; }
GeoEdge* LastEdge(const GeoContour* c) { return HasEdges(c) ? EdgeOf(c->edges->tail) : nullptr; }

// One matching bit is enough to pass an edge over: with bits 6, an edge with flags 2 is skipped
// and one with flags 1 is returned. With bits 0 the first edge is returned.
GeoEdge* FirstEdgeWithout(const GeoContour* c, std::int32_t bits) {
  if (!HasEdges(c)) return nullptr;
  for (GeoNode* n = c->edges->head; n; n = n->next)
    if ((EdgeOf(n)->flags & bits) == 0) return EdgeOf(n);
  return nullptr;
}

GeoEdge* LastEdgeWithout(const GeoContour* c, std::int32_t bits) {
  if (!HasEdges(c)) return nullptr;
  for (GeoNode* n = c->edges->tail; n; n = n->prev)
    if ((EdgeOf(n)->flags & bits) == 0) return EdgeOf(n);
  return nullptr;
}

bool ContourStartPoint(const GeoContour* c, GeoPoint* point) { return EdgeStartPoint(FirstEdge(c), point); }
// An empty contour hands on a null edge, which the edge query answers with false.
bool ContourStartPointAndTangent(const GeoContour* c, GeoPoint* point, GeoPoint* tangent) {
  return EdgeStartPointAndTangent(FirstEdge(c), point, tangent);
}
bool ContourEndPoint(const GeoContour* c, GeoPoint* point) { return EdgeEndPoint(LastEdge(c), point); }
bool ContourEndPointAndTangent(const GeoContour* c, GeoPoint* point, GeoPoint* tangent) {
  return EdgeEndPointAndTangent(LastEdge(c), point, tangent);
}

// The gap is compared per axis, not as a distance: ends 0.9 GeoAbsTol apart in both x and y still
// count as closed.
int UpdateClosedFlag(GeoContour* c) {
  if (!c) return 0;
  GeoPoint s{}, e{};
  // Cleared first, so a contour whose ends cannot be read counts as open.
  c->closed = 0;
  if (ContourStartPoint(c, &s) && ContourEndPoint(c, &e))
    c->closed = (std::fabs(s.x - e.x) <= GeoAbsTol && std::fabs(s.y - e.y) <= GeoAbsTol) ? 1 : 0;
  return c->closed;
}

namespace {
GeoNode* NodeOfEdge(const GeoEdge* edge) {
  if (!edge || !edge->owner || !edge->owner->edges) return nullptr;
  return ListFindData(edge->owner->edges, edge);
}
}  // namespace

// Wraps from the last edge to the first only when the ends meet, and that test rewrites the
// owner's closed flag although the edge is const. A contour of one closed edge gives that same
// edge. An edge without an owner, or not in its owner's list, has no neighbour.
GeoEdge* NextEdge(const GeoEdge* edge) {
  GeoNode* node = NodeOfEdge(edge);
  if (!node) return nullptr;
  if (node->next) return EdgeOf(node->next);
  return UpdateClosedFlag(edge->owner) ? FirstEdge(edge->owner) : nullptr;
}

GeoEdge* PreviousEdge(const GeoEdge* edge) {
  GeoNode* node = NodeOfEdge(edge);
  if (!node) return nullptr;
  if (node->prev) return EdgeOf(node->prev);
  return UpdateClosedFlag(edge->owner) ? LastEdge(edge->owner) : nullptr;
}

bool ContourTestPoint(const GeoContour* c, GeoPoint* point, GeoContourPos* position) {
  if (!HasEdges(c)) return false;
  for (void* d : GeoListRange(c->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    if (edge->curve) {
      // Kept in a local so that a failed evaluation does not change the caller's position. Only
      // the first edge with a curve is tried.
      GeoContourPos local{};
      if (!EdgeMidPosition(edge, point, &local)) return false;
      if (position) *position = local;
      return true;
    }
  }
  GeoEdge* first = FirstEdge(c);
  // No edge has a curve: the position still names the first edge, but the result stays false.
  if (position) *position = {first, GeoParam{}};
  return false;
}

// Starts from the contour's start point and lets each edge raise it. The result is 0, with the
// position untouched, when there is no readable start.
double RightmostPointOfContour(const GeoContour* c, GeoContourPos* position) {
  GeoEdge* first = FirstEdge(c);
  GeoPoint s{};
  if (!first || !EdgeStartPoint(first, &s)) return 0;
  double best = s.x;
  GeoContourPos pos{first, EdgeStartParam(first)};
  for (void* d : GeoListRange(c->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    // An edge whose box ends left of the best so far cannot improve it: with best 10, a box
    // reaching 8 is skipped. This relies on the curves' bounds being current, since a box too
    // small would hide the true maximum.
    if (!edge->curve || edge->curve->bounds.xmax < best) continue;
    GeoParam p{};
    if (CurveMaxX(edge->curve, edge->curve->start, edge->curve->end, &best, &p)) pos = {edge, p};
  }
  if (position) *position = pos;
  return best;
}

// Reads the stored closed flag without checking the ends, so UpdateClosedFlag must have run after
// any change to them. An area of -5 gives 1, and one within GeoAbsTol of zero gives 2.
int ContourOrientation(const GeoContour* c) {
  if (!c || !c->closed) return 2;
  double area = ContourSignedArea(c);
  if (std::fabs(area) <= GeoAbsTol) return 2;
  return area > 0 ? 0 : 1;
}

void ReverseEdgeList(GeoList* edges) {
  if (!edges || edges->count == 0) return;
  // The joint sits at an edge's end, so after reversal each edge takes the
  // joint of the edge that now follows it, its old predecessor (the first
  // edge the old last one's); left and right turns swap. One walk relinks
  // the nodes, flips the senses and hands the joints on.
  auto swapTurn = [](std::int32_t j) { return j == 1 ? 3 : (j == 3 ? 1 : j); };
  const GeoEdge* last = EdgeOf(edges->tail);
  // Edges A, B, C with joints a, b, c become C, B, A with joints b, a, c. The walk starts at A,
  // which therefore needs the tail's joint c before anything is overwritten.
  std::int32_t joint = last->joint;
  // The four words moved as one block.
  struct JointData {
    std::int32_t v[4];
  };
  static_assert(sizeof(JointData) == sizeof(last->jointData));
  JointData data;
  std::memcpy(&data, last->jointData, sizeof data);
  const bool relink = edges->count > 1;
  for (GeoNode* n = edges->head; n;) {
    // Read before the swap below, after which the node's next points back to where the walk came
    // from.
    GeoNode* next = n->next;
    GeoEdge* e = EdgeOf(n);
    e->sense = -e->sense;
    const std::int32_t ownJoint = e->joint;
    e->joint = swapTurn(joint);
    joint = ownJoint;
    JointData own;
    std::memcpy(&own, e->jointData, sizeof own);
    std::memcpy(e->jointData, &data, sizeof data);
    data = own;
    if (relink) std::swap(n->prev, n->next);
    n = next;
  }
  if (relink) std::swap(edges->head, edges->tail);
}

// The curves themselves do not move, so the contour's bounds and closed flag remain valid.
void ReverseContour(GeoContour* c) {
  if (!c) return;
  ReverseEdgeList(c->edges);
  if (c->splitPoints) ReverseGeoList(c->splitPoints);
}

void SetContourOrientation(GeoContour* c, bool counterClockwise) {
  if (!c || !c->closed) return;
  if ((ContourOrientation(c) == 0) != counterClockwise) {
    if (!counterClockwise && ContourOrientation(c) != 0) return;
    ReverseContour(c);
  }
}

// Edges without a curve add nothing, and if none has one the old box stays. The curves' own bounds
// must already be up to date.
void UpdateContourBounds(GeoContour* c) {
  if (!HasEdges(c)) return;
  // Gathered in a local box: stores to the contour would have to be reread
  // after every edge (the compiler cannot tell them from the curves' boxes).
  bool first = true;
  GeoBox box{};
  for (void* d : GeoListRange(c->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    if (!edge->curve) continue;
    if (first)
      box = edge->curve->bounds;
    else
      BoxUnionInPlace(&box, edge->curve->bounds);
    first = false;
  }
  if (!first) c->bounds = box;
}

// The edge takes ownership of the new curve and its old one is freed, so the two must not be the
// same object. The sense is left alone: a caller whose new curve runs in the edge's direction must
// reset it, as MergeEdgePair does.
void ReplaceEdgeCurve(GeoEdge* edge, GeoCurve* curve) {
  if (!edge) return;
  if (edge->curve && curve) CopyUserWord(edge->curve, curve);
  FreeCurve(edge->curve);
  edge->curve = curve;
}

// These tests must stay in step with the branches of SplitForChaining, which repeats them. A full
// circle is an arc whose parameter runs from 0 to 2.
bool SplitsForChaining(const GeoCurve* curve) {
  return curve && ((curve->kind == GeoKindArc && std::fabs(curve->start.t) <= GeoAbsTol &&
                    std::fabs(curve->end.t - 2) <= GeoAbsTol) ||
                   curve->kind == GeoKindPolyline);
}

bool SplitForChaining(GeoList* curves) {
  if (!curves) return false;
  bool changed = false;
  GeoNode* node = curves->head;
  while (node) {
    // Taken before the list changes, so the walk goes on past the inserted pieces even when the
    // current node is removed.
    GeoNode* next = node->next;
    auto* curve = static_cast<GeoCurve*>(node->data);
    if (curve && curve->kind == GeoKindArc && std::fabs(curve->start.t) <= GeoAbsTol &&
        std::fabs(curve->end.t - 2) <= GeoAbsTol) {
      // The second half is made before the circle is cut back to 0 to 1, so if it cannot be made
      // the circle stays whole.
      GeoCurvePtr other = ComplementArcCurve(curve);
      if (other) {
        SetCurveEndValue(curve, 1);
        if (ListInsertAfter(curves, node, other.get())) other.release();
        changed = true;
      }
    } else if (curve && curve->kind == GeoKindPolyline) {
      // Rounding up counts a partly used last segment: from span 0, an end of 2.5 gives 3
      // segments. Taking off GeoEps first keeps an end just past 3 from counting a fourth.
      int segments = static_cast<int>(std::ceil(curve->end.t - GeoEps)) - curve->start.span;
      for (int i = 0; i < segments; ++i) {
        GeoCurvePtr seg = GetPolylineSegmentCurve(curve, i);
        // Inserting each piece before the polyline's node keeps them in its order. Ownership
        // passes to the list only when the insertion succeeds; otherwise the pointer frees the
        // piece.
        if (seg && ListInsertBefore(curves, node, seg.get())) seg.release();
      }
      // The polyline goes last because every segment is read from it.
      ListRemoveNode(curves, node);
      FreeCurve(curve);
      changed = true;
    }
    node = next;
  }
  return changed;
}
