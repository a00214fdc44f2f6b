/*
 * Offsets polylines of lines and arcs, and plain chains of points, by a signed distance, positive
 * to the right of travel. Each chunk is walked in runs: a run offsets segment after segment into
 * one piece, joining them by arcs on the outer side of a turn and by trimming on the inner. When a
 * join fails, the run returns where it stopped and a new piece starts there. Point chains are
 * mitred instead.
 */
#include "geometry/kernel/geo_offset_polyline.h"

#include <cmath>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_bulge_intersect.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {

// Reads v[i + 1], so i must not be the last vertex.
GeoArc SegmentOf(const GeoVertex* v, int i) { return GeoArc{v[i].x, v[i].y, v[i].bulge, v[i + 1].x, v[i + 1].y, 0}; }

GeoPoint VertexPoint(const GeoVertex& v) { return {v.x, v.y}; }

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

void OffsetFirstPoint(const GeoArc& segment, double d, GeoPoint* point) {
  GeoPoint p, t, u{0, 0};
  SegPointAndTangent(segment, 0, &p, &t);
  NormalizeVector(t, &u);
  *point = {p.x + d * u.y, p.y - d * u.x};
}

// Nothing is written until every test has passed, so any code but kTrimDone leaves both arrays
// unchanged. Both segments are copied first, which lets a closing piece be passed as ea and eb at
// once.
int TrimOffsetSegments(GeoVertexArray* ea, int ia, GeoVertexArray* eb, int ib) {
  GeoArc A = SegmentOf(ea->verts, ia), B = SegmentOf(eb->verts, ib);
  double t1[2], t2[2];
  GeoPoint pts[2];
  int orders[2];
  int n = IntersectBulgeSegments(A, B, t1, t2, pts, orders);
  if (n <= 0) return kTrimNoCrossing;
  int pick = 0;
  if (n == 2) {
    // Of two crossings the one further along A is taken, provided it comes first on B. With t1 =
    // {0.2, 0.8} and t2 = {0.7, 0.1} the second is picked: A keeps 0 to 0.8, B 0.1 to 1.
    int hi = t1[1] > t1[0] ? 1 : 0, lo = 1 - hi;
    if (t2[hi] < t2[lo])
      pick = hi;
    else
      return kTrimWrongOrder;
  }
  double uA = t1[pick], uB = t2[pick];
  if (uA <= GeoEps) return kTrimEarlierVanishes;
  if (uB >= 1 - GeoEps) return kTrimLaterVanishes;
  GeoArc a2, b2;
  SubSeg(A, 0, uA, &a2);
  SubSeg(B, uB, 1, &b2);
  // The crossing becomes the shared vertex of both parts.
  GeoPoint x = pts[pick];
  ea->verts[ia].bulge = a2.bulge;
  ea->verts[ia + 1].x = x.x;
  ea->verts[ia + 1].y = x.y;
  eb->verts[ib].x = x.x;
  eb->verts[ib].y = x.y;
  eb->verts[ib].bulge = b2.bulge;
  return kTrimDone;
}

int OffsetVertexRun(const GeoVertex* V, int m, double d, GeoVertexArray* piece) {
  if (m < 2) return m;
  GeoPoint first;
  OffsetFirstPoint(SegmentOf(V, 0), d, &first);
  piece->count = 0;
  if (!AppendVertex(piece, first, 0)) return 0;
  const double d2 = d * d;
  for (int i = 0; i + 1 < m; ++i) {
    GeoArc S;
    if (!OffsetArcSegment(SegmentOf(V, i), d, &S)) continue;
    const GeoPoint Vi = VertexPoint(V[i]);
    if (i > 0) {
      if (piece->count < 2) {
        // Every segment so far was skipped: start the piece at this one.
        piece->verts[0] = GeoVertex{S.x0, S.y0, 0};
      } else {
        const GeoVertex& lv = piece->verts[piece->count - 1];
        GeoPoint a{lv.x - Vi.x, lv.y - Vi.y}, b{S.x0 - Vi.x, S.y0 - Vi.y};
        // Both vectors normally have length |d|, making r the sine of the turn. East then north
        // with d = 1 gives a = (0, -1), b = (1, 0), r = 1: the sign of d, so an arc. With d = -1,
        // r is still 1 and the segments are trimmed.
        double r = CrossProduct(a, b) / d2;
        bool join = false;
        if (std::fabs(r) > GeoEps) {
          if (Sign(r) != Sign(d)) {
            GeoVertexArray tmp{nullptr, 2, 2};
            GeoVertex sv[2] = {{S.x0, S.y0, S.bulge}, {S.x1, S.y1, 0}};
            tmp.verts = sv;
            int code = TrimOffsetSegments(piece, piece->count - 2, &tmp, 0);
            // Nothing of segment i is usable here, so the next run starts past it; after the other
            // failures segment i opens the new piece.
            if (code == kTrimWrongOrder || code == kTrimLaterVanishes) return i + 1;
            if (code != kTrimDone) return i;
            S = SegmentOf(sv, 0);
          } else {
            join = true;
          }
        } else if (DotProduct(a, b) <= 0) {
          GeoVertexArray tmp{nullptr, 2, 2};
          GeoVertex sv[2] = {{S.x0, S.y0, S.bulge}, {S.x1, S.y1, 0}};
          tmp.verts = sv;
          if (TrimOffsetSegments(piece, piece->count - 2, &tmp, 0) == kTrimDone)
            S = SegmentOf(sv, 0);
          else
            join = true;
        }
        if (join) {
          if (!AppendTangentArc(piece, {S.x0, S.y0})) return i + 1;
          if (!AppendArcSegment(piece, &S)) return i + 1;
          continue;
        }
      }
    }
    if (!AppendArcSegment(piece, &S)) return i;
  }
  const GeoVertex &v0 = V[0], &vl = V[m - 1];
  // Only a run that returns to its own first vertex, with at least two segments in the piece, has
  // a closing joint.
  if (std::fabs(v0.x - vl.x) > GeoAbsTol || std::fabs(v0.y - vl.y) > GeoAbsTol || piece->count < 3) return m;
  const GeoPoint P0 = VertexPoint(v0);
  const GeoVertex &L = piece->verts[piece->count - 1], &F = piece->verts[0];
  double r = CrossProduct({L.x - P0.x, L.y - P0.y}, {F.x - P0.x, F.y - P0.y}) / d2;
  if (std::fabs(r) <= GeoEps) return m;
  if (Sign(r) != Sign(d)) {
    if (TrimOffsetSegments(piece, piece->count - 2, piece, 0) == kTrimDone) {
      // The closing vertex must repeat the moved first vertex exactly.
      piece->verts[piece->count - 1].x = piece->verts[0].x;
      piece->verts[piece->count - 1].y = piece->verts[0].y;
    }
  } else {
    AppendArcAboutCentre(piece, P0, VertexPoint(F));
  }
  return m;
}

// The result counts from first, not from the start of the chunk.
int OffsetVertexArrayFrom(const GeoVertexArray* chunk, int first, double d, GeoVertexArray* piece) {
  return OffsetVertexRun(chunk->verts + first, chunk->count - first, d, piece);
}

int OffsetVertexArrayToList(const GeoVertexArray* chunk, double d, GeoList* list) {
  int added = 0;
  // The last vertex starts no segment, so a run from it would be empty.
  for (int s = 0; s + 1 < chunk->count;) {
    GeoPolylinePtr piece = NewPolylineGeom(3 * (chunk->count - s) / 2 + 2, 0);
    if (!piece) break;
    int r = OffsetVertexArrayFrom(chunk, s, d, &piece->first);
    s += r > 0 ? r : 1;  // a run must advance
    if (piece->first.count < 2) continue;
    if (!ListAppend(list, piece.get())) break;
    // Released only once the list holds it; on the break above, the pointer still frees the piece.
    piece.release();
    ++added;
  }
  return added;
}

GeoList* OffsetPolylineToList(const GeoPolyline* polyline, double d) {
  GeoList* list = NewGeoList().release();
  if (!list || !polyline) return list;
  OffsetVertexArrayToList(&polyline->first, d, list);
  for (void* c : GeoListRange(polyline->more)) OffsetVertexArrayToList(static_cast<GeoVertexArray*>(c), d, list);
  return list;
}

// a and b are unit directions. The mitre is where the two offset lines cross: p at the origin, a =
// (1, 0), b = (0, 1) and d = 2 give h = 1 and the point (2, -2).
bool OffsetChainVertex(const GeoPoint& p, const GeoPoint* a, const GeoPoint* b, double d, GeoPoint* out) {
  if (a && b) {
    double h = CrossProduct(*a, *b);
    if (std::fabs(h) > GeoEps) {
      *out = {p.x + (d / h) * (a->x - b->x), p.y + (d / h) * (a->y - b->y)};
      return true;
    }
    // Opposite directions put the parallel offset lines on different sides, so they never meet.
    if (DotProduct(*a, *b) < 0) return false;
    *out = {p.x + d * a->y, p.y - d * a->x};
    return true;
  }
  const GeoPoint* v = a ? a : b;
  if (!v) return false;
  *out = {p.x + d * v->y, p.y - d * v->x};
  return true;
}

// out needs room for n points; the third value of each pole is not read.
int OffsetPointChain(const double* poles, int n, double d, GeoPoint* out) {
  auto P = [&](int i) { return GeoPoint{poles[3 * i], poles[3 * i + 1]}; };
  if (n < 2) return 0;
  GeoPoint q;
  GeoPoint leg{P(1).x - P(0).x, P(1).y - P(0).y};
  if (!NormalizeVector(leg, &q)) return 0;
  OffsetChainVertex(P(0), nullptr, &q, d, &out[0]);
  for (int i = 1; i + 1 < n; ++i) {
    GeoPoint in = q;
    GeoPoint next;
    GeoPoint l{P(i + 1).x - P(i).x, P(i + 1).y - P(i).y};
    // A leg of no length keeps the previous direction: its vertex is offset
    // along the incoming one.
    bool degenerate = !NormalizeVector(l, &next);
    if (!degenerate) q = next;
    if (degenerate || !OffsetChainVertex(P(i), &in, &q, d, &out[i])) {
      OffsetChainVertex(P(i), &in, nullptr, d, &out[i]);
      if (!degenerate) return i;
    }
    GeoPoint step{out[i].x - out[i - 1].x, out[i].y - out[i - 1].y};
    if (std::fabs(step.x) <= GeoEps && std::fabs(step.y) <= GeoEps) return i;
    // The leg was too short for its mitres. From (0, 0) to (1, 0), then south with d = 2, the
    // points are (0, -2) and (-1, -2): the step runs against the leg.
    if (DotProduct(step, in) < 0) return i;
  }
  OffsetChainVertex(P(n - 1), &q, nullptr, d, &out[n - 1]);
  return n;
}
