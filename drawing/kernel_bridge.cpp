/*
 * Builds, queries and evaluates kernel curves for the drawing code: arcs, polylines, ellipses and
 * splines, plus a small affine matrix with its stream format. Builders fill a geometry record and
 * pass it to one helper that sets the parameter range and bounds. A curve's range may cover part
 * of its geometry, so the polyline functions work from start and end rather than from the vertex
 * array alone. Arcs use the parameters 0 to 1, and a full circle continues to 2 over the second
 * half. Failed allocations and unsuitable input come back as null or false.
 */
#include "drawing/kernel_bridge.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_eval.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace drawing::kernel_bridge {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Brings an angle into the range from 0 up to, but not including, a full turn. The remainder keeps
// the sign of its input, so -90 degrees becomes 270.
double NormaliseAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  // Adding a full turn to a tiny negative angle can round to exactly a full turn, which has to
  // read as 0.
  if (a >= kTwoPi) a = 0.0;
  return a;
}

// The curve takes the geometry pointer over, so callers release theirs in the call. The end span
// is the last one that begins before t1: an end of 4.0 gives span 3, 1.0 gives 0, and the lower
// limit keeps an end of 0 from giving -1.
GeoCurvePtr CurveWith(int32_t kind, void* geom, double t0, double t1) {
  GeoCurvePtr curve = NewCurveRecord();
  if (!curve) return nullptr;
  curve->kind = kind;
  curve->geom = geom;
  MakeGeoParam(t0, static_cast<int32_t>(t0), 0, &curve->start);
  MakeGeoParam(t1, std::max(0, static_cast<int32_t>(std::ceil(t1)) - 1), 0, &curve->end);
  UpdateCurveBounds(curve.get());
  return curve;
}

// Poles are stored multiplied by their weight, so x and y must be divided by the third value.
GeoPoint SplinePole(const GeoSpline* s, int i) {
  const double* p = s->poles + 3 * i;
  return {p[0] / p[2], p[1] / p[2]};
}

}  // namespace

GeoCurvePtr NewArc(const GeoPoint& c, double radius, double startAngle, double sweep) {
  GeoArcPtr arc = AllocArcGeom();
  if (!arc) return nullptr;
  const GeoPoint s{c.x + radius * std::cos(startAngle), c.y + radius * std::sin(startAngle)};
  double end = 1.0;
  // A single bulge cannot describe a closed circle, because the tangent of a quarter of the sweep
  // grows without limit there. Sweeps beyond a full turn also end up as one circle, and the sign
  // of the bulge keeps the direction.
  if (std::fabs(sweep) >= kTwoPi - 1e-12) {
    // A full turn: the half circle from the start, run on over its complement.
    const GeoPoint e{2 * c.x - s.x, 2 * c.y - s.y};
    *arc = {s.x, s.y, sweep > 0 ? 1.0 : -1.0, e.x, e.y, 0};
    end = 2.0;
  } else {
    // The bulge is the tangent of a quarter of the sweep: a quarter circle gives tan(22.5
    // degrees), about 0.414, and a negative sweep gives a negative bulge.
    const double a = startAngle + sweep;
    *arc = {s.x, s.y, std::tan(sweep / 4.0), c.x + radius * std::cos(a), c.y + radius * std::sin(a), 0};
  }
  return CurveWith(GeoKindArc, arc.release(), 0.0, end);
}

// A point is an arc record whose two ends coincide and whose point flag is set. The arc queries
// test that flag before they look for a centre.
GeoCurvePtr NewPointCurve(const GeoPoint& p) {
  GeoArcPtr arc = AllocArcGeom();
  if (!arc) return nullptr;
  *arc = {p.x, p.y, 0.0, p.x, p.y, 1};
  return CurveWith(GeoKindArc, arc.release(), 0.0, 1.0);
}

// The array belongs to the curve, so the pointer must not outlive it. Null means no curve or one
// that is not a polyline.
GeoVertexArray* PolylineVertices(const GeoCurve* curve) {
  GeoPolyline* poly = curve ? CurvePolyline(curve) : nullptr;
  return poly ? &poly->first : nullptr;
}

// Lists the segments inside the curve's range, cutting the first and last where the range begins
// or ends within them. Fewer than two vertices give an empty list.
std::vector<PolylinePiece> PolylinePieces(const GeoCurve* curve) {
  std::vector<PolylinePiece> out;
  const GeoVertexArray* v = PolylineVertices(curve);
  if (!v || v->count < 2) return out;
  const int last = v->count - 2;
  const int first = std::clamp(curve->start.span, 0, last);
  // The lower limit of first - 1 lets a range that ends before it starts produce no pieces.
  const int end = std::clamp(curve->end.span, first - 1, last);
  for (int i = first; i <= end; ++i) {
    const GeoArc seg{v->verts[i].x, v->verts[i].y, v->verts[i].bulge, v->verts[i + 1].x, v->verts[i + 1].y, 0};
    // Only the spans holding the range ends are cut. A start of 2.25 in span 2 gives a local start
    // of 0.25, and the spans after it begin at 0.
    const double t0 = i == curve->start.span ? std::clamp(curve->start.t - i, 0.0, 1.0) : 0.0;
    const double t1 = i == curve->end.span ? std::clamp(curve->end.t - i, 0.0, 1.0) : 1.0;
    // A whole segment keeps its stored bulge unchanged, which avoids rounding from a needless
    // recomputation.
    if (t0 <= 0.0 && t1 >= 1.0) {
      out.push_back({SegStart(seg), SegEnd(seg), seg.bulge});
      continue;
    }
    // A cut that leaves practically nothing would add a piece of zero length.
    if (t1 - t0 <= GeoEps) continue;
    const bool straight = BulgeIsStraight(seg.bulge);
    // The shorter arc needs a smaller bulge than the stored one. Its size is computed for the kept
    // part and its sign taken from the original, so the arc still bends the same way.
    const double bulge = straight ? 0.0 : std::copysign(std::fabs(ArcParamAngleTan(seg.bulge, t0, t1)), seg.bulge);
    out.push_back({ArcPointAt(seg, t0), ArcPointAt(seg, t1), bulge});
  }
  return out;
}

// With five vertices the full range is 0 to 4, so a start above 0 or an end below 4 counts as
// trimmed, apart from rounding.
bool IsTrimmedPolyline(const GeoCurve* curve) {
  const GeoVertexArray* v = PolylineVertices(curve);
  if (!v || v->count < 2) return false;
  return curve->start.t > 1e-12 || curve->end.t < v->count - 1 - 1e-12;
}

// Takes the first start and then only the ends, so pieces must join: a gap between two of them
// would be bridged by the next segment. The capacity covers n pieces and their n + 1 vertices.
GeoCurvePtr PolylineFromPieces(const std::vector<PolylinePiece>& pieces) {
  if (pieces.empty()) return nullptr;
  GeoCurvePtr curve = NewPolylineWithCapacity(pieces.front().s, static_cast<int>(pieces.size()) + 1);
  if (!curve) return nullptr;
  for (const PolylinePiece& p : pieces)
    if (!PolylineAppend(curve.get(), p.e, p.bulge)) return nullptr;
  UpdateCurveBounds(curve.get());
  return curve;
}

// An untrimmed curve is passed straight through. A trimmed one is rebuilt from its pieces and its
// user word copied over; null comes back when the range holds no pieces.
GeoCurvePtr UntrimmedPolyline(GeoCurvePtr curve) {
  if (!IsTrimmedPolyline(curve.get())) return curve;
  GeoCurvePtr plain = PolylineFromPieces(PolylinePieces(curve.get()));
  if (plain) CopyUserWord(curve.get(), plain.get());
  return plain;
}

bool PolylineAppend(GeoCurve* curve, const GeoPoint& point, double bulge) {
  GeoVertexArray* v = PolylineVertices(curve);
  if (!v) return false;
  if (v->count >= v->capacity && !GrowVertexArray(v, 1)) return false;
  // A curve over all its vertices only widens by the new segment: recomputing
  // the box over every vertex per point made long outlines quadratic.
  const bool whole = v->count > 0 && curve->start.t <= 0 && curve->end.t >= v->count - 1;
  // Each vertex stores the bulge of the segment that leaves it, so the new bulge goes to the old
  // last vertex and the new one starts at 0.
  if (v->count > 0) v->verts[v->count - 1].bulge = bulge;
  v->verts[v->count] = {point.x, point.y, 0.0};
  ++v->count;
  // The range now reaches the new vertex, so appending to a curve with a trimmed end brings the
  // cut-off part back. Such a curve takes the full bounds update below.
  curve->end.t = v->count - 1;
  curve->end.span = std::max(0, v->count - 2);
  if (whole && v->count > 1) {
    const GeoVertex& a = v->verts[v->count - 2];
    SegBoundsAdd(GeoArc{a.x, a.y, a.bulge, point.x, point.y, 0}, 0, 1, &curve->bounds);
  } else {
    UpdateCurveBounds(curve);
  }
  return true;
}

// Builds a full ellipse as a rational quadratic spline of four quarter pieces, exact rather than
// approximated. It starts at the end of the first radius.
GeoCurvePtr NewEllipseCurve(const GeoPoint& c, double r1, double r2, double rotation) {
  GeoSplinePtr s = NewSplineGeom(9, 3);
  if (!s) return nullptr;
  // The two semi-axes as vectors: a lies along the rotation and b is perpendicular to it.
  const GeoPoint a{r1 * std::cos(rotation), r1 * std::sin(rotation)};
  const GeoPoint b{-r2 * std::sin(rotation), r2 * std::cos(rotation)};
  // The weight of a corner pole is the cosine of half a quarter turn, about 0.707, which makes the
  // piece an exact ellipse quarter.
  const double w = std::sqrt(0.5);
  // The factors walk round the enclosing box, with even poles on the ellipse and odd poles at the
  // corners. With radii 4 and 2, no rotation and the centre at the origin, pole 1 is (4, 2),
  // stored as about (2.83, 1.41, 0.71).
  const double sa[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
  const double sb[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
  for (int i = 0; i < 9; ++i) {
    const double wi = (i % 2) ? w : 1.0;
    s->poles[3 * i] = (c.x + sa[i] * a.x + sb[i] * b.x) * wi;
    s->poles[3 * i + 1] = (c.y + sa[i] * a.y + sb[i] * b.y) * wi;
    s->poles[3 * i + 2] = wi;
  }
  // Nine poles of order 3 need twelve knots. Each quarter spans one unit, so the parameter runs
  // from 0 to 4.
  const double knots[12] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  std::copy(knots, knots + 12, s->knots);
  return CurveWith(GeoKindConic, s.release(), 0.0, 4.0);
}

// Recognises a conic by the pole layout of NewEllipseCurve. Poles 0 and 4 are opposite ends of one
// axis, so their middle is the centre, and pole 2 lies on the other axis. Any of the outputs may
// be null.
bool QueryEllipse(const GeoCurve* curve, GeoPoint* centre, double* r1, double* r2, double* rotation) {
  const GeoSpline* s = curve ? CurveSpline(curve) : nullptr;
  if (!s || curve->kind != GeoKindConic || s->n != 9 || s->order != 3) return false;
  const GeoPoint p0 = SplinePole(s, 0), p2 = SplinePole(s, 2), p4 = SplinePole(s, 4);
  const GeoPoint c{(p0.x + p4.x) / 2, (p0.y + p4.y) / 2};
  if (centre) *centre = c;
  if (r1) *r1 = std::hypot(p0.x - c.x, p0.y - c.y);
  if (r2) *r2 = std::hypot(p2.x - c.x, p2.y - c.y);
  if (rotation) *rotation = NormaliseAngle(std::atan2(p0.y - c.y, p0.x - c.x));
  return true;
}

// Runs a cubic through the points by giving each a tangent and turning every gap into a Bezier
// piece. Closed input must not repeat its first point, since the closing piece is added here.
GeoCurvePtr NewSplineThroughPoints(const std::vector<GeoPoint>& pts, bool closed, const GeoPoint* t0,
                                   const GeoPoint* t1) {
  const int m = static_cast<int>(pts.size());
  if (m < 2) return nullptr;
  const int pieces = closed ? m : m - 1;
  std::vector<GeoPoint> tan(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) {
    const GeoPoint& prev = (i > 0) ? pts[i - 1] : (closed ? pts[m - 1] : pts[0]);
    const GeoPoint& next = (i < m - 1) ? pts[i + 1] : (closed ? pts[0] : pts[m - 1]);
    // Inner points take half the vector between their neighbours; the ends of an open curve have
    // one neighbour and take the whole step. For x values 0, 3 and 9 the tangents are 3, 4.5 and
    // 6.
    const double f = (!closed && (i == 0 || i == m - 1)) ? 1.0 : 0.5;
    tan[i] = {(next.x - prev.x) * f, (next.y - prev.y) * f};
  }
  // The given end tangents replace the estimated ones, and are ignored for a closed curve.
  if (!closed && t0) tan[0] = *t0;
  if (!closed && t1) tan[m - 1] = *t1;
  // Neighbouring pieces share a pole. Four points of an open curve make three pieces, ten poles
  // and fourteen knots.
  const int n = 3 * pieces + 1;
  GeoSplinePtr s = NewSplineGeom(n, 4);
  if (!s) return nullptr;
  auto setPole = [&](int i, double x, double y) {
    s->poles[3 * i] = x;
    s->poles[3 * i + 1] = y;
    s->poles[3 * i + 2] = 1.0;
  };
  for (int k = 0; k < pieces; ++k) {
    const GeoPoint& a = pts[k];
    const GeoPoint& b = pts[(k + 1) % m];
    const GeoPoint& ta = tan[k];
    const GeoPoint& tb = tan[(k + 1) % m];
    setPole(3 * k, a.x, a.y);
    // The inner poles lie a third of the tangent away from the ends, which gives each piece those
    // tangents at its joints.
    setPole(3 * k + 1, a.x + ta.x / 3, a.y + ta.y / 3);
    setPole(3 * k + 2, b.x - tb.x / 3, b.y - tb.y / 3);
  }
  // The loop writes the first three poles of each piece, so the final one is set here; a closed
  // curve returns to its first point.
  setPole(n - 1, pts[closed ? 0 : m - 1].x, pts[closed ? 0 : m - 1].y);
  // Knots: clamped ends, triple interior knots (C1 joints).
  int j = 0;
  for (int i = 0; i < 4; ++i) s->knots[j++] = 0.0;
  for (int k = 1; k < pieces; ++k)
    for (int i = 0; i < 3; ++i) s->knots[j++] = k;
  for (int i = 0; i < 4; ++i) s->knots[j++] = pieces;
  return CurveWith(GeoKindSpline, s.release(), 0.0, pieces);
}

// Reports an arc as centre, radius, start angle and signed sweep. A point gives its own position
// with radius, angle and sweep 0 and direction 1. Any output may be null.
bool QueryArc(const GeoCurve* curve, GeoPoint* centre, double* radius, double* startAngle, double* sweep,
              int* direction) {
  const GeoArc* arc = curve ? CurveArc(curve) : nullptr;
  if (!arc || curve->kind != GeoKindArc) return false;
  GeoPoint c{arc->x0, arc->y0};
  double r = 0.0, sw = 0.0;
  if (!arc->isPoint) {
    SegCentre(*arc, &c);
    r = std::hypot(arc->x0 - c.x, arc->y0 - c.y);
    sw = BulgeToSweep(arc->bulge);
    // The stored bulge of a circle describes half of it, so an end parameter beyond 1 is what
    // marks the full turn.
    if (curve->end.t > 1.0 + 1e-12) sw = (sw >= 0 ? kTwoPi : -kTwoPi);
  }
  if (centre) *centre = c;
  if (radius) *radius = r;
  if (startAngle) *startAngle = arc->isPoint ? 0.0 : NormaliseAngle(std::atan2(arc->y0 - c.y, arc->x0 - c.x));
  if (sweep) *sweep = sw;
  if (direction) *direction = sw < 0 ? -1 : 1;
  return true;
}

namespace {

bool PolylineSegment(const GeoVertexArray* v, int i, GeoArc* out) {
  if (!v || i < 0 || i + 1 >= v->count) return false;
  *out = {v->verts[i].x, v->verts[i].y, v->verts[i].bulge, v->verts[i + 1].x, v->verts[i + 1].y, 0};
  return true;
}

// The arc record of a kind 1 curve over [0, 1], and for a circle's second
// half the complement; t is made local.
bool ArcPiece(const GeoCurve* curve, double& t, GeoArc* out) {
  // A parameter of 1.5 on a circle becomes 0.5 on the complementary half. The caller's t is
  // changed, so it must be used together with the returned arc.
  const GeoArc* a = CurveArc(curve);
  if (!a || a->isPoint) return false;
  *out = *a;
  if (t > 1.0) {
    if (!ComplementArc(*a, out)) return false;
    t -= 1.0;
  }
  return true;
}

}  // namespace

// Evaluates lines, arcs and polylines; other kinds return false, as does a parameter outside the
// curve's range by more than rounding.
bool GetCurvePoint(const GeoCurve* curve, double t, GeoPoint* point) {
  if (!curve || !curve->geom || t < curve->start.t - 1e-12 || t > curve->end.t + 1e-12) return false;
  GeoArc seg{};
  switch (curve->kind) {
    case GeoKindLine: {
      const GeoLine* l = CurveLine(curve);
      *point = {(1 - t) * l->x0 + t * l->x1, (1 - t) * l->y0 + t * l->y1};
      return true;
    }
    case GeoKindArc:
      if (CurveArc(curve)->isPoint) {
        *point = {CurveArc(curve)->x0, CurveArc(curve)->y0};
        return true;
      }
      if (!ArcPiece(curve, t, &seg)) return false;
      SegPointAndTangent(seg, t, point, nullptr);
      return true;
    case GeoKindPolyline: {
      const GeoVertexArray* v = PolylineVertices(curve);
      if (v->count == 1) {
        *point = {v->verts[0].x, v->verts[0].y};
        return true;
      }
      // The last vertex belongs to the segment before it: with three vertices, t = 2 gives segment
      // 1 at local parameter 1.
      const int i = std::clamp(static_cast<int>(std::floor(t)), 0, v->count - 2);
      if (!PolylineSegment(v, i, &seg)) return false;
      SegPointAndTangent(seg, t - i, point, nullptr);
      return true;
    }
    default:
      return false;
  }
}

// Finds the closest point and its parameter. Lines are projected, arcs searched numerically, and
// polylines passed to the vertex array search.
bool NearestPointOnCurve(const GeoCurve* curve, const GeoPoint& p, double* t, GeoPoint* foot) {
  if (!curve || !curve->geom) return false;
  switch (curve->kind) {
    case GeoKindLine: {
      const GeoLine* l = CurveLine(curve);
      const double dx = l->x1 - l->x0, dy = l->y1 - l->y0, len2 = dx * dx + dy * dy;
      // A line of zero length would divide by zero, so its start is taken.
      double u = len2 > 0 ? ((p.x - l->x0) * dx + (p.y - l->y0) * dy) / len2 : 0.0;
      // A projection beyond an end of the segment moves to that end.
      u = std::clamp(u, 0.0, 1.0);
      *t = u;
      *foot = {l->x0 + u * dx, l->y0 + u * dy};
      return true;
    }
    case GeoKindArc: {
      GeoPoint c{};
      double r = 0, start = 0, sweep = 0;
      QueryArc(curve, &c, &r, &start, &sweep, nullptr);
      if (r <= 0) {
        *t = 0;
        *foot = c;
        return true;
      }
      // Sample the sweep finely, then take the better of the samples and ends.
      double bestT = 0, best = 1e300;
      // The samples find the right region first, because the distance around an arc can have more
      // than one minimum. A circle is sampled in parameter steps of 2/256.
      const int n = 256;
      for (int i = 0; i <= n; ++i) {
        const double ti = curve->end.t * i / n;
        GeoPoint q{};
        if (!GetCurvePoint(curve, ti, &q)) continue;
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        if (d < best) {
          best = d;
          bestT = ti;
        }
      }
      // The minimum lies within one step on either side of the best sample, held to the arc's
      // range.
      double lo = std::max(0.0, bestT - curve->end.t / n), hi = std::min(curve->end.t, bestT + curve->end.t / n);
      // Each round drops the third next to the farther test point. After 60 rounds the interval is
      // under a ten-billionth of its first width.
      for (int k = 0; k < 60; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        GeoPoint q1{}, q2{};
        GetCurvePoint(curve, m1, &q1);
        GetCurvePoint(curve, m2, &q2);
        if (std::hypot(q1.x - p.x, q1.y - p.y) < std::hypot(q2.x - p.x, q2.y - p.y)) {
          hi = m2;
        } else {
          lo = m1;
        }
      }
      *t = (lo + hi) / 2;
      return GetCurvePoint(curve, *t, foot);
    }
    case GeoKindPolyline: {
      const GeoVertexArray* v = PolylineVertices(curve);
      if (v->count == 1) {
        *t = 0;
        *foot = {v->verts[0].x, v->verts[0].y};
        return true;
      }
      // Within the curve's own range: a trimmed copy keeps the whole array.
      const double t0 = std::clamp(curve->start.t, 0.0, v->count - 1.0);
      // The end is kept at or after the start, so the search does not get a reversed range.
      const double t1 = std::clamp(curve->end.t, t0, v->count - 1.0);
      return NearestPointOnVertexArray(v, t0, t1, 0.0, p, t, foot);
    }
    default:
      return false;
  }
}

GeoCurvePtr NewArcThrough3Points(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c) {
  // This is twice the signed area of the triangle. Near zero the points lie on a line or coincide,
  // and no circle passes through them.
  const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::fabs(cross) <= GeoAbsTol * GeoAbsTol) return nullptr;
  GeoArcPtr arc = AllocArcGeom();
  if (!arc) return nullptr;
  ArcThroughPoint(a, b, c, arc.get());
  arc->isPoint = 0;
  return CurveWith(GeoKindArc, arc.release(), 0.0, 1.0);
}

// Small differences count as identity, so Write stores such a matrix as an exact one and the
// differences are lost.
bool Matrix2D::IsIdentity() const {
  constexpr double e = 1e-7;
  return std::fabs(m11 - 1) < e && std::fabs(m12) < e && std::fabs(dx) < e && std::fabs(m21) < e &&
         std::fabs(m22 - 1) < e && std::fabs(dy) < e;
}

// An identity takes one byte; any other matrix takes a 0 byte and six doubles, 49 bytes in all, in
// the row order that Read expects.
void Matrix2D::Write(platform::ByteWriter& out) const {
  if (IsIdentity()) {
    out.WriteU8(1);
    return;
  }
  out.WriteU8(0);
  for (double v : {m11, m12, dx, m21, m22, dy}) out.WriteF64(v);
}

bool Matrix2D::Read(platform::ByteReader& in) {
  uint8_t identity = 0;
  if (!in.ReadU8(identity)) return false;
  if (identity == 1) {
    *this = Matrix2D{};
    return true;
  }
  double v[6];
  for (double& d : v) {
    // A value that is not finite also marks the reader as failed. The values are collected first,
    // so this matrix is unchanged unless all six are good.
    if (!in.ReadF64(d) || !std::isfinite(d)) {
      in.Fail();
      return false;
    }
  }
  *this = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return true;
}

}  // namespace drawing::kernel_bridge
