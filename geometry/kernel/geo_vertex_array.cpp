/*
 * Stores a run of line and arc segments as a growable array of vertices and measures, searches,
 * converts and transforms it. Segment i goes from vertex i to vertex i + 1 with the bulge of
 * vertex i, and a parameter's whole part picks the segment while its fraction gives the place on
 * it. Functions taking an offset treat it as the parameter of the array's first vertex, so a chunk
 * can be addressed in the parameters of a longer polyline. Single-segment geometry is left to the
 * Seg functions. Growth goes through Reserve, and allocation failure comes back as false or null.
 */
#include "geometry/kernel/geo_vertex_array.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_tolerance.h"

namespace {
// Reads vertex i + 1, so i may be at most count - 2. The bulge of the last vertex belongs to no
// segment and is not read here.
GeoArc SegmentAt(const GeoVertexArray* array, int i) {
  const GeoVertex& a = array->verts[i];
  const GeoVertex& b = array->verts[i + 1];
  return GeoArc{a.x, a.y, a.bulge, b.x, b.y, 0};
}

int SegmentCount(const GeoVertexArray* array) { return array->count > 1 ? array->count - 1 : 0; }

// Segment index of a range end, kept on an existing segment.
int SegmentOfParam(const GeoVertexArray* array, double t) {
  // With 3 vertices, t = 2 truncates to 2 and is pulled back to segment 1, the last one. The array
  // needs at least two vertices, or the upper clamp yields a negative index.
  int i = static_cast<int>(std::trunc(t));
  if (i < 0) i = 0;
  if (i > array->count - 2) i = array->count - 2;
  return i;
}

// Only ever enlarges. The record is updated after GrowBlock succeeds, so on failure its pointer,
// count and capacity stay as they were.
bool Reserve(GeoVertexArray* array, int capacity) {
  if (capacity <= array->capacity) return true;
  void* grown = GrowBlock(array->verts, sizeof(GeoVertex) * static_cast<std::size_t>(array->capacity),
                          sizeof(GeoVertex) * static_cast<std::size_t>(capacity));
  if (!grown) return false;
  array->verts = static_cast<GeoVertex*>(grown);
  array->capacity = capacity;
  return true;
}
}  // namespace

void GeoVertexArrayDeleter::operator()(GeoVertexArray* array) const { FreeVertexArray(array); }

// Overwrites verts without freeing it, so the array must not own storage yet. count is clamped to
// 0..capacity.
bool InitVertexArrayAnyCount(GeoVertexArray* array, int capacity, int count) {
  array->verts = nullptr;
  array->capacity = 0;
  array->count = 0;
  if (capacity > 0) {
    // Small arrays are records: a drawing's many short polylines lie together.
    array->verts = static_cast<GeoVertex*>(AllocRecordBlock(sizeof(GeoVertex) * static_cast<std::size_t>(capacity)));
    if (!array->verts) return false;
    array->capacity = capacity;
  }
  array->count = count < 0 ? 0 : (count > array->capacity ? array->capacity : count);
  // The counted vertices are the caller's to write; the spare ones start zeroed.
  for (int i = array->count; i < array->capacity; ++i) array->verts[i] = GeoVertex{0, 0, 0};
  return true;
}

bool NewVertexArrayStorage(GeoVertexArray* array, int capacity) { return InitVertexArray(array, capacity, 0); }

GeoVertexArrayPtr NewVertexArray(int capacity) {
  auto* array = static_cast<GeoVertexArray*>(AllocBlock(sizeof(GeoVertexArray)));
  if (!array) return nullptr;
  *array = GeoVertexArray{nullptr, 0, 0};
  // Ownership is taken before the storage is allocated, so a failure there still releases the
  // record. The record is emptied first because the deleter reads its verts pointer.
  GeoVertexArrayPtr owner(array);
  if (!NewVertexArrayStorage(array, capacity)) return nullptr;
  return owner;
}

bool GrowVertexArray(GeoVertexArray* array, int k) {
  // The sum is formed in 64 bits so it cannot wrap. With 40 of 40 vertices used and k = 1, needed
  // is 41 and the new capacity max(51, 60) = 60; at 10 of 10 it is max(21, 15) = 21.
  const long long needed = static_cast<long long>(array->count) + k;
  if (needed <= array->capacity) return true;
  // Half as much again, so appending point by point costs amortised constant
  // time; small arrays still get ten spare slots.
  long long capacity = std::max(needed + 10, array->capacity + array->capacity / 2LL);
  if (capacity > std::numeric_limits<std::int32_t>::max()) capacity = std::numeric_limits<std::int32_t>::max();
  if (needed > capacity) return false;
  return Reserve(array, static_cast<int>(capacity));
}

// Frees the vertices but not the record, which is left as a valid empty array that can be filled
// again.
void FreeVertexStorage(GeoVertexArray* array) {
  if (!array) return;
  FreeBlock(array->verts);
  array->verts = nullptr;
  array->count = 0;
  array->capacity = 0;
}

void FreeVertexArray(GeoVertexArray* array) {
  if (!array) return;
  FreeVertexStorage(array);
  FreeBlock(array);
}

// Replaces the target's vertices but keeps any larger capacity it has. Copying an array onto
// itself succeeds at once, which the in-place transforms rely on.
bool CopyVertexArrayInto(const GeoVertexArray* source, GeoVertexArray* target) {
  if (source == target) return true;
  if (!Reserve(target, source->count)) return false;
  if (source->count > 0)
    std::memcpy(target->verts, source->verts, sizeof(GeoVertex) * static_cast<std::size_t>(source->count));
  target->count = source->count;
  return true;
}

GeoVertexArrayPtr CopyVertexArrayNew(const GeoVertexArray* source) {
  if (!source) return nullptr;
  // Sized by capacity rather than count, so the copy has the same spare room for appending.
  GeoVertexArrayPtr copy = NewVertexArray(source->capacity);
  if (!copy || !CopyVertexArrayInto(source, copy.get())) return nullptr;
  return copy;
}

bool VertexArrayFromPoints(const GeoPoint* points, int n, GeoVertexArray* array) {
  if (n < 0 || !Reserve(array, n)) return false;
  for (int i = 0; i < n; ++i) array->verts[i] = GeoVertex{points[i].x, points[i].y, 0.0};
  array->count = n;
  return true;
}

// Moves the position only; the bulge of the first segment stays, so an arc there keeps its sweep
// while its chord changes.
void SetFirstVertex(GeoVertexArray* array, const GeoPoint& point) {
  if (array->count < 1) return;
  array->verts[0].x = point.x;
  array->verts[0].y = point.y;
}

int GetVertexCount(const GeoVertexArray* array) { return array->count; }

int GetVertexCapacity(const GeoVertexArray* array) { return array->capacity; }

bool AppendVertex(GeoVertexArray* array, const GeoPoint& point, double bulge) {
  if (!GrowVertexArray(array, 1)) return false;
  // A bulge belongs to the vertex where its segment starts, so it goes to the former last vertex.
  // On an empty array there is no such vertex and the bulge is dropped.
  if (array->count > 0) array->verts[array->count - 1].bulge = bulge;
  array->verts[array->count] = GeoVertex{point.x, point.y, 0.0};
  ++array->count;
  return true;
}

bool AppendLineSegment(GeoVertexArray* array, const GeoPoint& point) { return AppendVertex(array, point, 0.0); }

bool AppendArcSegment(GeoVertexArray* array, const GeoArc* arc) {
  // A null arc adds nothing and counts as success. Otherwise only the end and bulge are used: the
  // arc is taken to start at the last vertex, which is not checked.
  if (!arc) return true;
  return AppendVertex(array, SegEnd(*arc), arc->bulge);
}

namespace {
GeoPoint LastVertex(const GeoVertexArray* array) {
  const GeoVertex& v = array->verts[array->count - 1];
  return {v.x, v.y};
}
}  // namespace

bool AppendArcThroughPoint(GeoVertexArray* array, const GeoPoint& via, const GeoPoint& end) {
  if (array->count < 1) return false;
  GeoArc arc;
  ArcThroughPoint(LastVertex(array), via, end, &arc);
  return AppendArcSegment(array, &arc);
}

bool AppendTangentArc(GeoVertexArray* array, const GeoPoint& end) {
  GeoArc last;
  // The tangent comes from the last segment, so an array with fewer than two vertices fails here.
  if (!GetLastSegment(array, &last)) return false;
  GeoPoint t;
  SegEndTangent(last, &t);
  GeoArc arc;
  ArcTangentAtStart(LastVertex(array), t, end, &arc);
  return AppendArcSegment(array, &arc);
}

bool AppendArcAboutCentre(GeoVertexArray* array, const GeoPoint& centre, const GeoPoint& end) {
  GeoArc last;
  if (!GetLastSegment(array, &last)) return false;
  GeoPoint t;
  SegEndTangent(last, &t);
  GeoPoint start = LastVertex(array);
  GeoArc ccw, cw;
  ArcAboutCentre(start, end, centre, 1, &ccw);
  ArcAboutCentre(start, end, centre, -1, &cw);
  GeoPoint a, b, ua{0, 0}, ub{0, 0};
  SegEndTangent(ccw, &a);
  SegStartTangent(cw, &b);
  NormalizeVector(a, &ua);
  NormalizeVector(b, &ub);
  return AppendArcSegment(array, DotProduct(ub, t) >= DotProduct(ua, t) ? &cw : &ccw);
}

// The result tells whether any vertex is left, not whether one was removed: taking away the only
// vertex returns false.
bool RemoveLastVertex(GeoVertexArray* array) {
  if (array->count <= 0) return false;
  --array->count;
  // The segment that started at this vertex is gone, so its bulge must not carry over.
  if (array->count > 0) array->verts[array->count - 1].bulge = 0.0;
  return array->count > 0;
}

bool SplitVertexArrayParam(const GeoVertexArray* array, double t, int* segment, double* u) {
  if (array->count < 2) {
    *segment = 0;
    *u = 0.0;
    return false;
  }
  // Subtracting GeoEps gives a joint to the segment before it: with 4 vertices, t = 2 yields
  // segment 1 and u = 1. Truncation turns slightly negative values into 0, hence the separate t <
  // 0 test below.
  int i = static_cast<int>(std::trunc(t - GeoEps));
  if (i < 0 || t < 0) {
    *segment = 0;
    *u = 0.0;
    return true;
  }
  // Callers clamp to the range; a parameter beyond it stays on the last segment.
  if (i > array->count - 2) i = array->count - 2;
  double local = t - i;
  *segment = i;
  *u = local > 1 ? 1.0 : local;
  return true;
}

// On a miss, k is reduced by this array's segment count, so a caller can pass it on to the next
// chunk. With 4 vertices, k = 5 becomes 2.
bool GetVertexArraySegment(const GeoVertexArray* array, int* k, GeoArc* out) {
  int segments = SegmentCount(array);
  if (*k >= 0 && *k < segments) {
    *out = SegmentAt(array, *k);
    return true;
  }
  *k -= segments;
  return false;
}

bool GetLastSegment(const GeoVertexArray* array, GeoArc* out) {
  if (array->count < 2) return false;
  *out = SegmentAt(array, array->count - 2);
  return true;
}

bool GetVertexArrayDerivatives(const GeoVertexArray* array, double t, int n, double* out) {
  if (array->count < 1) return false;
  // A single vertex is a constant point: its position is returned for any t, with zero
  // derivatives. Row j sits at out[2 * j], so out needs 2 * (n + 1) doubles.
  if (array->count == 1) {
    out[0] = array->verts[0].x;
    out[1] = array->verts[0].y;
    for (int j = 1; j <= n; ++j) out[2 * j] = out[2 * j + 1] = 0.0;
    return true;
  }
  int i;
  double u;
  SplitVertexArrayParam(array, t, &i, &u);
  return SegDerivatives(SegmentAt(array, i), u, n, out);
}

bool EvaluateVertexArray(const GeoVertexArray* array, double t, GeoPoint* point, GeoPoint* tangent) {
  // Two rows of two: the point, then the first derivative. The tangent is handed out without
  // normalising and is zero for a single vertex.
  double rows[4];
  if (!GetVertexArrayDerivatives(array, t, 1, rows)) return false;
  if (point) *point = {rows[0], rows[1]};
  if (tangent) *tangent = {rows[2], rows[3]};
  return true;
}

// A line or arc has one curvature along its whole length, so the position u within the segment is
// not needed.
double GetVertexArrayCurvature(const GeoVertexArray* array, double t) {
  int i;
  double u;
  if (!SplitVertexArrayParam(array, t, &i, &u)) return 0.0;
  return SegCurvature(SegmentAt(array, i));
}

double GetVertexArrayLength(const GeoVertexArray* array, double t0, double t1, double offset) {
  if (array->count < 2) return 0.0;
  t0 -= offset;
  t1 -= offset;
  // For t0 = 0.5 and t1 = 2.25 the length is the second half of segment 0, all of segment 1 and
  // the first quarter of segment 2. Only the start index is clamped; i1 may equal count - 1, which
  // means the range runs to the end of the array.
  int i0 = SegmentOfParam(array, t0), i1 = static_cast<int>(std::trunc(t1));
  GeoArc part;
  if (i1 <= i0) {
    SubSeg(SegmentAt(array, i0), t0 - i0, t1 - i0, &part);
    return SegLength(part);
  }
  SubSeg(SegmentAt(array, i0), t0 - i0, 1, &part);
  double length = SegLength(part);
  for (int i = i0 + 1; i < i1 && i <= array->count - 2; ++i) length += SegLength(SegmentAt(array, i));
  // Nothing is left to add when t1 is the end of the array or lies within GeoEps of a joint.
  if (i1 <= array->count - 2 && t1 - i1 > GeoEps) {
    SubSeg(SegmentAt(array, i1), 0, t1 - i1, &part);
    length += SegLength(part);
  }
  return length;
}

// Works in two ways. With bestDistance null it stops at the first segment within tol of the point.
// Otherwise it scans every segment for the nearest foot and reports its distance and parameter
// even when that is beyond tol and the result is false. If no foot falls in the range, neither
// output is written.
bool VertexArrayContainsPoint(const GeoVertexArray* array, double t0, double t1, double offset, const GeoPoint& point,
                              double tol, double* t, double* bestDistance) {
  bool found = false;
  double best = 0.0;
  for (int i = 0; i + 1 < array->count; ++i) {
    GeoArc seg = SegmentAt(array, i);
    double u, dist;
    bool within = SegContainsPoint(seg, point, tol, &u, &dist);
    if (!bestDistance && !within) continue;
    if (bestDistance) {
      GeoPoint foot;
      if (!SegParamOfPoint(seg, point, &u, &foot)) continue;
      dist = PointDistance(point, foot);
    }
    double param = offset + i + u;
    // A foot outside t0..t1 is dropped, not moved to the range end, so the ends themselves are not
    // candidates unless a foot falls there.
    if (param < t0 - GeoEps || param > t1 + GeoEps) continue;
    if (!bestDistance) {
      if (t) *t = param;
      return true;
    }
    if (!found || dist < best) {
      found = true;
      best = dist;
      if (t) *t = param;
    }
  }
  if (!bestDistance || !found) return false;
  *bestDistance = best;
  return best <= tol;
}

bool NearestPointOnVertexArray(const GeoVertexArray* array, double t0, double t1, double offset,
                               const GeoPoint& point, double* t, GeoPoint* nearest) {
  bool found = false;
  double best = 0.0;
  for (int i = 0; i + 1 < array->count; ++i) {
    const GeoVertex& a = array->verts[i];
    const GeoVertex& b = array->verts[i + 1];
    // A segment no nearer than the best so far cannot win: a straight or
    // minor arc segment lies in the disc on its chord, its feet (taken a
    // little past its ends) within a margin of it.
    if (found && std::fabs(a.bulge) <= 1) {
      const double cx = b.x - a.x, cy = b.y - a.y;
      const double mx = point.x - 0.5 * (a.x + b.x), my = point.y - 0.5 * (a.y + b.y);
      // The distance to the chord's midpoint less half the chord bounds the segment's distance
      // from below. For a chord from (0,0) to (2,0) and the point (1,10) the bound is 10 - 1 = 9,
      // so with a best of 5 the segment is skipped.
      const double halfChord = 0.5 * std::sqrt(cx * cx + cy * cy), toMiddle = std::sqrt(mx * mx + my * my);
      const double margin = 8 * (GeoEps + 1e-12) * halfChord + 1e-12 * (toMiddle + halfChord) + 1e-300;
      if (toMiddle - halfChord - margin > best) continue;
    }
    double u;
    GeoPoint foot;
    if (!SegParamOfPoint(SegmentAt(array, i), point, &u, &foot)) continue;
    double param = offset + i + u;
    if (param < t0 - GeoEps || param > t1 + GeoEps) continue;
    double dist = PointDistance(point, foot);
    // The strict comparison keeps the earlier segment on a tie, as at a joint shared by two
    // segments.
    if (!found || dist < best) {
      found = true;
      best = dist;
      if (t) *t = param;
      if (nearest) *nearest = foot;
    }
  }
  return found;
}

namespace {
// first chooses between starting the box and extending it, so the bounds of several chunks can
// gather in one box. An empty array returns false and leaves the box alone.
bool VertexArrayBounds(const GeoVertexArray* array, double t0, double t1, double offset, GeoBox* box, bool first) {
  if (array->count < 1) return false;
  if (array->count == 1) {
    GeoPoint p{array->verts[0].x, array->verts[0].y};
    if (first)
      BoxFromPoint(box, p);
    else
      BoxAddPoint(box, p);
    return true;
  }
  t0 -= offset;
  t1 -= offset;
  int i0 = SegmentOfParam(array, t0);
  GeoArc seg = SegmentAt(array, i0);
  double end0 = t1 <= i0 + 1 ? t1 - i0 : 1.0;
  if (first)
    SegBoundsInit(seg, t0 - i0, end0, box);
  else
    SegBoundsAdd(seg, t0 - i0, end0, box);
  if (t1 <= i0 + 1) return true;
  // Covers the segments after i0, each cut to its share of the range: for 0.5..2.25 segment 1 is
  // whole and segment 2 runs from 0 to 0.25. Segment i0 can come round again, but with the same
  // share, so the box does not change.
  for (int j = 1; j <= array->count - 2; ++j) {
    if (t0 - j > 1 || t1 - j < 0) continue;
    SegBoundsAdd(SegmentAt(array, j), std::fmax(t0 - j, 0.0), std::fmin(t1 - j, 1.0), box);
  }
  return true;
}
}  // namespace

bool VertexArrayBoundsFirst(const GeoVertexArray* array, double t0, double t1, double offset, GeoBox* box) {
  return VertexArrayBounds(array, t0, t1, offset, box, true);
}

bool VertexArrayBoundsMore(const GeoVertexArray* array, double t0, double t1, double offset, GeoBox* box) {
  return VertexArrayBounds(array, t0, t1, offset, box, false);
}

// ---- conversion to spline poles ----

int SegmentToBezierPoints(const GeoArc& segment, double* poles) { return SegBezierPoles(segment, false, poles); }

namespace {
// Calls fn(segment) for every segment of every chunk in order.
template <typename Fn>
void ForEachPolylineSegment(const GeoPolyline* polyline, Fn fn) {
  // Each further chunk repeats the last vertex of the one before, so walking the chunks one by one
  // neither skips nor doubles a segment.
  auto walk = [&](const GeoVertexArray* array) {
    for (int i = 0; i + 1 < array->count; ++i) fn(SegmentAt(array, i));
  };
  walk(&polyline->first);
  for (void* chunk : GeoListRange(polyline->more)) walk(static_cast<const GeoVertexArray*>(chunk));
}

// Bulge 1 is a half turn, which one quadratic rational piece with finite poles and positive
// weights cannot describe. Such arcs count as two pieces with 5 poles instead of 3, and this test
// has to agree with the count SegmentToBezierPoints returns.
bool IsSplitSegment(const GeoArc& seg) { return std::fabs(seg.bulge) > 1 - GeoEps; }
}  // namespace

int PolylineSplinePoleCount(const GeoPolyline* polyline) {
  // One starting pole, then 2 or 4 new ones per segment because the joint pole is shared: a line
  // followed by an arc of three quarters of a turn gives 1 + 2 + 4 = 7.
  int poles = 1;
  ForEachPolylineSegment(polyline, [&](const GeoArc& seg) { poles += IsSplitSegment(seg) ? 4 : 2; });
  return poles;
}

// Writes a quadratic spline with double knots at the joints and returns its pole count. Two lines
// give knots 0 0 0 1 1 2 2 2, which is 5 poles + 3. The caller provides room for 3 doubles per
// pole and for the pole count + 3 knots.
int VertexArrayToSplinePoints(const GeoPolyline* polyline, double* poles, double* knots) {
  int pole = 0, knot = 0, index = 0;
  knots[knot++] = 0.0;
  bool any = false;
  ForEachPolylineSegment(polyline, [&](const GeoArc& seg) {
    double bezier[27];
    int count = SegmentToBezierPoints(seg, bezier);
    // Consecutive segments share their joint pole.
    std::memcpy(poles + 3 * pole, bezier, sizeof(double) * 3 * count);
    pole += count - 1;
    knots[knot++] = index;
    knots[knot++] = index;
    // Five poles mean two pieces, which meet at a double knot halfway through the segment's
    // parameter span.
    if (count == 5) {
      knots[knot++] = index + 0.5;
      knots[knot++] = index + 0.5;
    }
    ++index;
    any = true;
  });
  // Without segments, a lone vertex becomes one pole of weight 1 with four zero knots; an empty
  // polyline returns 0.
  if (!any) {
    const GeoVertexArray& first = polyline->first;
    if (first.count < 1) return 0;
    poles[0] = first.verts[0].x;
    poles[1] = first.verts[0].y;
    poles[2] = 1.0;
  }
  for (int i = 0; i < 3; ++i) knots[knot++] = index;
  return pole + 1;
}

// ---- transforms ----

namespace {
// Copies first and then edits the target in place, so source and target may be the same array. If
// the copy fails, fn is not called.
template <typename Fn>
bool MapVertices(const GeoVertexArray* source, GeoVertexArray* target, Fn fn) {
  if (!CopyVertexArrayInto(source, target)) return false;
  for (int i = 0; i < target->count; ++i) fn(target->verts[i]);
  return true;
}
}  // namespace

// Bulges stay as copied, since a rotation changes neither the sweep of an arc nor its sense.
bool RotateVertexArray(const GeoVertexArray* source, const GeoPoint& centre, double cosA, double sinA,
                       GeoVertexArray* target) {
  return MapVertices(source, target, [&](GeoVertex& v) {
    GeoPoint p;
    RotatePointCS({v.x, v.y}, centre, cosA, sinA, &p);
    v.x = p.x;
    v.y = p.y;
  });
}

bool TransformVertexArray(const GeoVertexArray* source, const GeoAffine& m, GeoVertexArray* target) {
  // A bulge encodes only sweep and sense, so a similarity keeps its size and a reflection flips
  // its sign. Under a map that fails IsConformal a circular arc would become elliptic, and only
  // the vertices are then mapped exactly.
  bool keep = AffinePreservesOrientation(m);
  return MapVertices(source, target, [&](GeoVertex& v) {
    GeoPoint p;
    AffineApplyPoint({v.x, v.y}, m, &p);
    v.x = p.x;
    v.y = p.y;
    if (!keep) v.bulge = -v.bulge;
  });
}

bool TranslateVertexArray(const GeoVertexArray* source, const GeoPoint& d, GeoVertexArray* target) {
  return MapVertices(source, target, [&](GeoVertex& v) {
    v.x += d.x;
    v.y += d.y;
  });
}

// c stays fixed: with a = 2 and c = (1,1), the vertex (3,1) goes to (5,1). A negative a amounts to
// a half turn plus scaling, which keeps the sense of arcs, so bulges need no change.
bool ScaleVertexArray(const GeoVertexArray* source, double a, const GeoPoint& c, GeoVertexArray* target) {
  return MapVertices(source, target, [&](GeoVertex& v) {
    v.x = a * v.x + (1 - a) * c.x;
    v.y = a * v.y + (1 - a) * c.y;
  });
}

bool MirrorVertexArray(const GeoVertexArray* source, const GeoPoint& linePoint, const GeoPoint& unitNormal,
                       GeoVertexArray* target) {
  return MapVertices(source, target, [&](GeoVertex& v) {
    GeoPoint p;
    ReflectPoint({v.x, v.y}, linePoint, unitNormal, &p);
    v.x = p.x;
    v.y = p.y;
    // Mirroring turns counter-clockwise arcs into clockwise ones, so without the sign change each
    // arc would bend to the wrong side of its chord.
    v.bulge = -v.bulge;
  });
}
