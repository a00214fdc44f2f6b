/*
 * Creates, copies, joins and frees edge, contour and region records. Edges come from one file-wide
 * pool, contours and regions from separate blocks, so a record must go back through the free
 * function of its own type, which also frees what it owns. A function that takes over a curve,
 * edge or list does so only when it succeeds; after a null result the caller still owns it.
 * Contours carry a box and a closed flag that follow the edge list, except that
 * ContourAddCurveLeavingClosed updates only the box.
 */
#include "geometry/kernel/geo_contour.h"

#include <cmath>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

GeoPool edgePool{0};

// The test is per axis: a gap of exactly GeoAbsTol in both x and y still meets, though the
// distance is about 1.41 times that.
bool EndsMeet(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.x - b.x) <= GeoAbsTol && std::fabs(a.y - b.y) <= GeoAbsTol;
}

}  // namespace

int GeoEdgePoolLive() { return edgePool.live; }

GeoEdge* NewEdge(GeoContour* owner, GeoCurve* curve, int sense) {
  auto* edge = static_cast<GeoEdge*>(PoolAllocRecord(&edgePool, sizeof(GeoEdge)));
  if (!edge) return nullptr;
  *edge = GeoEdge{};
  edge->owner = owner;
  edge->curve = curve;
  edge->sense = sense;
  return edge;
}

GeoEdge* CopyEdge(const GeoEdge* edge) {
  if (!edge) return nullptr;
  GeoCurvePtr curve;
  if (edge->curve) {
    curve = CopyCurve(edge->curve);
    if (!curve) return nullptr;
  }
  GeoEdge* copy = NewEdge(edge->owner, curve.get(), edge->sense);
  if (!copy) return nullptr;
  // Until the new edge holds the curve the smart pointer keeps it, so a failed NewEdge above frees
  // the copied curve.
  curve.release();
  copy->origin = edge->origin ? edge->origin : const_cast<GeoEdge*>(edge);
  copy->flags = edge->flags;
  copy->joint = edge->joint;
  for (int i = 0; i < 4; ++i) copy->jointData[i] = edge->jointData[i];
  return copy;
}

void EdgeTrimRange(const GeoEdge* edge, const GeoParam* from, const GeoParam* to, GeoParam* s, GeoParam* e) {
  if (edge->sense >= 0) {
    if (from) *s = *from;
    if (to) *e = *to;
  } else {
    // With sense -1, from at 0.8 and to at 0.3 give the curve range 0.3 .. 0.8, so s stays below
    // e.
    if (from) *e = *from;
    if (to) *s = *to;
  }
}

GeoEdge* CopyEdgeTrimmed(const GeoEdge* edge, const GeoParam* from, const GeoParam* to) {
  GeoEdge* copy = CopyEdge(edge);
  if (!copy || !copy->curve) return copy;
  GeoCurve* c = copy->curve;
  GeoParam s = c->start, e = c->end;
  EdgeTrimRange(edge, from, to, &s, &e);
  // Also catches a range given against the direction of travel: on a forward edge, from 0.8 and to
  // 0.3 leave -0.5.
  if (e.t - s.t <= GeoEps) {
    FreeEdge(copy);
    return nullptr;
  }
  // An untrimmed copy keeps the bounds it was copied with.
  if (s.t == c->start.t && s.span == c->start.span && s.flag == c->start.flag && e.t == c->end.t &&
      e.span == c->end.span && e.flag == c->end.flag)
    return copy;
  c->start = s;
  c->end = e;
  UpdateCurveBounds(c);
  return copy;
}

void FreeEdge(GeoEdge* edge) {
  if (!edge) return;
  FreeCurve(edge->curve);
  PoolFreeRecord(&edgePool, edge, sizeof(GeoEdge));
}

void FreeEdgeData(void* edge) { FreeEdge(static_cast<GeoEdge*>(edge)); }
void FreeContourData(void* contour) { FreeContour(static_cast<GeoContour*>(contour)); }
void FreeRegionData(void* region) { FreeRegion(static_cast<GeoRegion*>(region)); }

// Closed depends only on the start of the first edge and the end of the last; gaps between edges
// inside the list are not looked at. An empty or null list gives an open contour with a zero box.
GeoContour* NewContour(GeoRegion* owner, GeoList* edges) {
  auto* c = static_cast<GeoContour*>(AllocRecordBlock(sizeof(GeoContour)));
  if (!c) return nullptr;
  *c = GeoContour{};
  c->owner = owner;
  c->edges = edges;
  c->bounds = GeoBox{0, 0, 0, 0};
  if (!edges || edges->count == 0) return c;
  GeoPoint s{}, e{};
  if (EdgeStartPoint(EdgeOf(edges->head), &s) && EdgeEndPoint(EdgeOf(edges->tail), &e))
    c->closed = EndsMeet(s, e) ? 1 : 0;
  // Starting from a point of the contour keeps the origin out of the box: a union with the zero
  // box would stretch a contour near (100, 100) down to (0, 0).
  BoxFromPoint(&c->bounds, s);
  for (void* d : GeoListRange(edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    if (edge->curve) BoxUnionInPlace(&c->bounds, edge->curve->bounds);
    edge->owner = c;
  }
  return c;
}

void FreeContour(GeoContour* contour) {
  if (!contour) return;
  FreeGeoList(contour->edges, FreeEdgeData);
  FreeGeoList(contour->splitPoints, FreeBlock);
  FreeSizedBlock(contour, sizeof(GeoContour));
}

// The closed flag is worked out anew, so a part of a closed contour can come out open. The copy
// has no owner and no split points. last is looked for only from first onwards; if it comes
// earlier, the copy runs to the end of the list.
GeoContour* CopyContour(const GeoContour* contour, const GeoEdge* first, const GeoEdge* last) {
  if (!contour) return nullptr;
  GeoListPtr list = NewGeoList();
  if (!list) return nullptr;
  bool copying = first == nullptr;
  if (contour->edges) {
    for (void* d : GeoListRange(contour->edges)) {
      auto* edge = static_cast<GeoEdge*>(d);
      if (edge == first) copying = true;
      if (!copying) continue;
      GeoEdge* copy = CopyEdge(edge);
      if (!copy || !ListAppend(list.get(), copy)) {
        FreeEdge(copy);
        FreeGeoList(list.release(), FreeEdgeData);
        return nullptr;
      }
      if (edge == last) break;
    }
  }
  GeoContour* c = NewContour(nullptr, list.get());
  if (!c) {
    FreeGeoList(list.release(), FreeEdgeData);
    return nullptr;
  }
  list.release();
  c->flags = contour->flags;
  c->origin = contour->origin ? contour->origin : const_cast<GeoContour*>(contour);
  return c;
}

GeoContour* AppendContour(GeoContour* a, GeoContour* b) {
  if (!a || !b) return a;
  bool bHas = b->edges && b->edges->count > 0;
  // Has to run before the lists are joined, while the last edge of a is still the one that meets
  // b.
  if (a->edges && a->edges->count > 0 && bHas) JoinEdgePair(LastEdge(a), FirstEdge(b));
  if (!a->edges) {
    if (!bHas) return a;
    a->edges = NewGeoList().release();
    if (!a->edges) return a;
  }
  bool aWasEmpty = a->edges->count == 0;
  // An empty contour may still have the zero box, which the union below would count as a real
  // place at the origin.
  if (aWasEmpty && bHas && FirstEdge(b)->curve) a->bounds = FirstEdge(b)->curve->bounds;
  if (bHas) {
    for (void* d : GeoListRange(b->edges)) static_cast<GeoEdge*>(d)->owner = a;
    ListConcat(a->edges, b->edges);
    BoxUnionInPlace(&a->bounds, b->bounds);
  }
  UpdateClosedFlag(a);
  return a;
}

GeoEdge* ContourAddCurve(GeoContour* contour, GeoCurve* curve, int sense, int joint, bool atEnd) {
  GeoEdge* edge = ContourAddCurveLeavingClosed(contour, curve, sense, joint, atEnd);
  if (edge) UpdateClosedFlag(contour);
  return edge;
}

GeoEdge* ContourAddCurveLeavingClosed(GeoContour* contour, GeoCurve* curve, int sense, int joint, bool atEnd) {
  if (!contour || !curve) return nullptr;
  if (!contour->edges) {
    contour->edges = NewGeoList().release();
    if (!contour->edges) return nullptr;
  }
  if (contour->edges->count > 0)
    BoxUnionInPlace(&contour->bounds, curve->bounds);
  else
    contour->bounds = curve->bounds;
  GeoEdge* edge = NewEdge(contour, curve, sense);
  if (!edge) return nullptr;
  edge->joint = joint;
  if (!ListAdd(contour->edges, edge, !atEnd)) {
    // Detached first, since FreeEdge would otherwise free the curve, which still belongs to the
    // caller.
    edge->curve = nullptr;
    FreeEdge(edge);
    return nullptr;
  }
  return edge;
}

// Takes a finished edge with its sense and joint. The edge must not stay in another contour's
// list, or both contours would free it.
GeoNode* ContourInsertEdge(GeoContour* contour, GeoEdge* edge, bool atFront) {
  if (!contour || !edge) return nullptr;
  if (!contour->edges) {
    contour->edges = NewGeoList().release();
    if (!contour->edges) return nullptr;
  }
  if (edge->curve) {
    if (contour->edges->count > 0)
      BoxUnionInPlace(&contour->bounds, edge->curve->bounds);
    else
      contour->bounds = edge->curve->bounds;
  }
  edge->owner = contour;
  GeoNode* node = ListAdd(contour->edges, edge, atFront);
  if (node) UpdateClosedFlag(contour);
  return node;
}

GeoRegion* NewRegion(GeoList* contours) {
  auto* r = static_cast<GeoRegion*>(AllocRecordBlock(sizeof(GeoRegion)));
  if (!r) return nullptr;
  *r = GeoRegion{};
  r->contours = contours;
  for (void* d : GeoListRange(contours)) static_cast<GeoContour*>(d)->owner = r;
  return r;
}

GeoRegion* NewRegionFromContour(GeoContour* contour) {
  GeoListPtr list = NewGeoList();
  if (!list || !ListAppend(list.get(), contour)) return nullptr;
  GeoRegion* r = NewRegion(list.get());
  if (!r) return nullptr;
  list.release();
  return r;
}

void FreeRegion(GeoRegion* region) {
  if (!region) return;
  FreeGeoList(region->contours, FreeContourData);
  FreeSizedBlock(region, sizeof(GeoRegion));
}

// CopyContour leaves each copy without an owner, and NewRegion then sets it. If one copy fails,
// those already made are freed and the result is null.
GeoRegion* CopyRegion(const GeoRegion* region) {
  if (!region) return nullptr;
  GeoListPtr list = NewGeoList();
  if (!list) return nullptr;
  for (void* d : GeoListRange(region->contours)) {
    GeoContour* copy = CopyContour(static_cast<GeoContour*>(d), nullptr, nullptr);
    if (!copy || !ListAppend(list.get(), copy)) {
      FreeContour(copy);
      FreeGeoList(list.release(), FreeContourData);
      return nullptr;
    }
  }
  GeoRegion* r = NewRegion(list.get());
  if (!r) {
    FreeGeoList(list.release(), FreeContourData);
    return nullptr;
  }
  list.release();
  r->user = region->user;
  r->origin = region->origin ? region->origin : const_cast<GeoRegion*>(region);
  return r;
}
