// Lines, arcs, circles, rectangles, sectors and blend splines from a few
// given points and values, with one set of rules for degenerate input.

#include <cmath>
#include <numbers>

#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_build.h"

using namespace drawing;

namespace {

// Lengths below this count as zero, and so do angles in radians, so one constant guards both the
// distance and the sweep tests.
constexpr double kTiny = 1e-7;

double Dist(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }
// The result lies in [-pi, pi]. Two coinciding points give 0, which looks like a real direction,
// so the arc builders compare distances with kTiny before they use it.
double Dir(const CPoint2D& from, const CPoint2D& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// Counter-clockwise sweep from start to end about centre, in [0, 2 pi].
double CcwSweep(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end) {
  // The raw difference lies between -2 pi and 2 pi because atan2 jumps at pi. With start at 170
  // degrees and end at -170 degrees it is -340 degrees, and one added turn gives the real sweep of
  // 20 degrees.
  double s = Dir(centre, end) - Dir(centre, start);
  NormalizeAngle(s, 0.0);
  return s;
}

// Results are optional for the callers: a null pointer means the value is not wanted.
void Put(double* out, double value) {
  if (out) *out = value;
}

}  // namespace

// Adds or takes whole turns until the angle lies in [start, start + 2 pi]; both limits stay as
// they are, so a full turn is not folded to zero. With start 0, -pi/2 becomes 3 pi/2. Beyond 100
// either way the angle is set to 0 rather than stepped down.
void drawing::NormalizeAngle(double& angle, double start) {
  if (angle < -100 || angle > 100) {
    angle = 0;
    return;
  }
  while (angle > start + 2 * std::numbers::pi) angle -= 2 * std::numbers::pi;
  while (angle < start) angle += 2 * std::numbers::pi;
}

// The same stepping for a range of free width: with low 0 and high 360, 370 becomes 10. Values
// beyond 1000 either way become 0.
void drawing::NormalizeIntoRange(double& value, double low, double high) {
  if (value < -1000 || value > 1000) {
    value = 0;
    return;
  }
  const double span = std::fabs(high - low);
  // With a zero span the loops below would add nothing and never end.
  if (span <= 0) return;
  while (value > high) value -= span;
  while (value < low) value += span;
}

// The chord is written before the segment is examined, so it is set even when the result is false.
// The segment is read back only when radius or sweep is wanted.
bool CQvxCurve::MakeArcThrough3Points(const CPoint2D& start, const CPoint2D& through, const CPoint2D& end,
                                      double* chord, double* radius, double* sweep) {
  Reset(false, false);
  kind_ = kKindArc;
  AddArcThrough3Points(start, through, end);
  Put(chord, Dist(start, end));
  if (!radius && !sweep) return true;
  CPathSegment seg;
  // A straight segment has no radius or sweep to report, so the entity is cleared again.
  if (!GetSegment(seg, 0, true) || !seg.arc || std::fabs(seg.sweep) < kTiny) {
    Reset(false, false);
    return false;
  }
  Put(radius, seg.radius);
  Put(sweep, seg.sweep);
  return true;
}

// The radius comes from start alone; end gives only the direction in which the arc stops, so it
// need not lie at the same distance from the centre.
bool CQvxCurve::MakeArcFromStartCentreEndDirected(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end,
                                                  int direction, double* radius, double* sweep, double* chord) {
  Reset(false, false);
  const double r = Dist(start, centre);
  if (r < kTiny || Dist(end, centre) < kTiny) return false;
  const double s = CcwSweep(start, centre, end);
  // When start and end lie in the same direction, the sweep could be nothing or a full turn, so
  // neither is built.
  if (s < kTiny || s > 2 * std::numbers::pi - kTiny) return false;
  // The same two directions bound two arcs. For a counter-clockwise sweep of pi/2, a positive
  // direction makes pi/2 and any other makes -3 pi/2, the way round the other side.
  const double made = direction > 0 ? s : -(2 * std::numbers::pi - s);
  if (!MakeArcEntity(centre, r, Dir(centre, start), made, direction > 0 ? 1 : -1)) return false;
  Put(radius, r);
  Put(sweep, s);
  Put(chord, Dist(start, end));
  return true;
}

bool CQvxCurve::MakeArcFromStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end,
                                          double* radius, double* sweep, double* chord) {
  return MakeArcFromStartCentreEndDirected(start, centre, end, 1, radius, sweep, chord);
}

bool CQvxCurve::MakeMinorArcFromStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end) {
  Reset(false, false);
  if (Dist(start, centre) < kTiny || Dist(end, centre) < kTiny) return false;
  const double s = CcwSweep(start, centre, end);
  // Takes the shorter way round: a counter-clockwise sweep of 3 pi/2 is made clockwise as -pi/2.
  // At exactly pi the arc runs clockwise.
  return MakeArcFromStartCentreEndDirected(start, centre, end, s < std::numbers::pi ? 1 : -1);
}

// The sign of sweep gives the direction. No end point is given, so the chord is measured to the
// computed one: start (1, 0) about (0, 0) with a sweep of pi/2 ends at (0, 1), chord about 1.414.
bool CQvxCurve::MakeArcFromStartCentreSweep(const CPoint2D& start, const CPoint2D& centre, double sweep,
                                            double* radius, double* outSweep, double* chord) {
  Reset(false, false);
  const double r = Dist(start, centre);
  if (r < kTiny || std::fabs(sweep) < kTiny) return false;
  const double a = Dir(centre, start);
  if (!MakeArcEntity(centre, r, a, sweep, sweep > 0 ? 1 : -1)) return false;
  Put(radius, r);
  Put(outSweep, sweep);
  Put(chord, Dist(start, CPoint2D(centre.x + r * std::cos(a + sweep), centre.y + r * std::sin(a + sweep))));
  return true;
}

bool CQvxCurve::MakeArcFromChordAndAngle(const CPoint2D& p1, const CPoint2D& p2, double angle, double* radius,
                                         double* outAngle, double* chord) {
  Reset(false, false);
  const double c = Dist(p1, p2);
  if (c < kTiny) return false;
  // Half the chord, the radius and half the angle form a right triangle. A chord of 2 with pi/2
  // gives 1 / sin(pi/4), about 1.414. A negative angle gives a negative radius, which is also what
  // the caller receives; angle 0 divides by zero and is refused by the next test.
  const double r = (c / 2) / std::sin(angle / 2);
  if (!std::isfinite(r)) return false;
  // Two circles of radius |r| about the chord's ends.
  const double h2 = r * r - c * c / 4;
  if (h2 < -kTiny) return false;
  // In a half circle the centre lies on the chord and rounding can push h2 just below zero, so it
  // is clamped before the root.
  const double h = std::sqrt(std::max(h2, 0.0));
  const CPoint2D mid((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
  const double nx = -(p2.y - p1.y) / c, ny = (p2.x - p1.x) / c;
  Put(radius, r);
  Put(outAngle, angle);
  Put(chord, c);
  CPoint2D centre(mid.x + h * nx, mid.y + h * ny);
  // Both candidate centres see the chord under the same angle but from opposite sides. The one
  // kept is that from which p1 to p2 turns by the signed angle; the difference of two directions
  // may be a full turn off, hence three comparisons. For (0, 0), (2, 0) and pi/2 the first centre
  // (1, 1) fits; for 3 pi/2 the second, (1, -1), does. With h near zero the two coincide.
  if (h > kTiny) {
    const double d = Dir(centre, p2) - Dir(centre, p1) - angle;
    const bool first = std::fabs(d) < kTiny || std::fabs(d - 2 * std::numbers::pi) < kTiny || std::fabs(d + 2 * std::numbers::pi) < kTiny;
    if (!first) centre = CPoint2D(mid.x - h * nx, mid.y - h * ny);
  }
  // The builder called here runs counter-clockwise, so a negative angle is made by swapping the
  // ends.
  return angle > 0 ? MakeArcFromStartCentreEnd(p1, centre, p2) : MakeArcFromStartCentreEnd(p2, centre, p1);
}

// The unnamed direction has no effect: the sign of sweep alone decides which way the arc runs.
bool CQvxCurve::MakeArcEntity(const CPoint2D& centre, double radius, double startAngle, double sweep,
                              int /*direction*/) {
  // Reset is skipped when the entity holds nothing that it would have to clear.
  if (curve_ || payload_ || extras_ || erased_ != 0 || kind_ != 0 || flags_ != 0) Reset(false, false);
  kind_ = kKindArc;
  // An arc is its centre, radius and angles: it keeps no source points, as
  // when it is read from a drawing file, and its two vertices need no room
  // for more (a drawing holds many arcs).
  AppendArc(centre, radius, startAngle, sweep, false, false, 2);
  // Its first segment must be bulged, as its segment record would tell.
  const GeoVertexArray* v = PolylineVertices(curve_.get());
  // An arc so flat that its bulge counts as straight is kept as a polyline; the result is still
  // true, so callers who need an arc must look at the kind.
  if (!v || v->count < 2 || BulgeIsStraight(v->verts[0].bulge)) kind_ = kKindPolyline;
  return true;
}

bool CQvxCurve::MakeCircleChecked(const CPoint2D& centre, double radius, double* outRadius) {
  Reset(false, false);
  // Written as a negated comparison so that a NaN radius is refused too: each comparison with NaN
  // is false.
  if (!(radius >= kTiny)) return false;
  Put(outRadius, radius);
  return MakeCircle(centre, radius);
}

void CQvxCurve::StartPolyline(const CPoint2D& point) {
  Reset(false, false);
  kind_ = kKindPolyline;
  AddVertex(point);
  Work().sourcePoints.AddPoint(point.x, point.y);
}

void CQvxCurve::StartPolylineReserve(const CPoint2D& point, int n) {
  Reset(false, false);
  kind_ = kKindPolyline;
  // Room for one vertex more than asked, and for two when n is zero or negative. The curve is
  // assigned directly here, so GeometryChanged has to be called by hand.
  curve_ = NewPolylineWithCapacity(GeoPoint{point.x, point.y}, std::max(n, 1) + 1);
  GeometryChanged();
  Work().sourcePoints.AddPoint(point.x, point.y);
}

// Takes ownership of the curve. A null curve gives false, with the previous geometry already
// cleared.
bool CQvxCurve::SetPolylineCurve(GeoCurvePtr curve) {
  Reset(false, false);
  kind_ = kKindPolyline;
  if (!curve) return false;
  SetCurve(std::move(curve));
  return true;
}

// Leaves the caller's curve alone by handing over a copy. The copy is made before the other
// overload resets the entity, so the pointer may even be this entity's own curve.
bool CQvxCurve::SetPolylineCurve(const GeoCurve* curve) { return SetPolylineCurve(curve ? CopyCurve(curve) : nullptr); }

bool CQvxCurve::MakeSegment(const CPoint2D& start, const CPoint2D& end, int kind) {
  // A new entity, as a file read makes by the thousand, has nothing to reset.
  if (curve_ || payload_ || extras_ || erased_ != 0 || kind_ != 0 || flags_ != 0) Reset(false, false);
  // The length is never below the larger difference: most segments are told
  // long enough without the root (a NaN difference is left to it).
  const double dx = std::fabs(end.x - start.x), dy = std::fabs(end.y - start.y);
  const bool longAxis = (dx >= kTiny && !std::isnan(dy)) || (dy >= kTiny && !std::isnan(dx));
  if (longAxis || Dist(start, end) >= kTiny) {
    kind_ = static_cast<int16_t>(kind);
    // SetAsLine without its clearing: Reset left no geometry.
    curve_ = ::NewLine(GeoPoint{start.x, start.y}, GeoPoint{end.x, end.y});
    GeometryChanged();
    return curve_ != nullptr;
  }
  // A segment shorter than kTiny becomes a point entity whatever kind was asked for, instead of
  // failing.
  return MakePoint(CPoint2D(start.x, end.y), 0, 0, 5.0, "", 0.0);
}

// Width and height may be negative; the rectangle then extends left of or below the corner. The
// values e and f cut the corners, each side losing e at one end and f at the other.
bool CQvxCurve::MakeRectangle(const CPoint2D& corner, double w, double h, double e, double f) {
  Reset(false, false);
  const double tol = CurrentLinearTolerance();
  if (std::fabs(w) < tol || std::fabs(h) < tol) return false;
  // The signs keep the cuts pointing into the rectangle when w or h is negative.
  const double g = w < 0 ? -1 : 1, m = h < 0 ? -1 : 1;
  const double x = corner.x, y = corner.y, X = x + w, Y = y + h;
  std::vector<CPoint2D> points;
  // Both cuts must fit on each side, otherwise the plain rectangle is made. From (0, 0) with w 10,
  // h 6, e 2 and f 1 the outline is (2, 0), (9, 0), (10, 2), (10, 5), (8, 6), (1, 6), (0, 4), (0,
  // 1) and back to (2, 0).
  if (std::fabs(w) >= e + f && std::fabs(h) >= e + f && e >= tol && f >= tol) {
    points = {{x + e * g, y}, {X - f * g, y}, {X, y + e * m}, {X, Y - f * m},     {X - e * g, Y},
              {x + f * g, Y}, {x, Y - e * m}, {x, y + f * m}, {x + e * g, y}};
  } else {
    points = {{x, y}, {X, y}, {X, Y}, {x, Y}, {x, y}};
  }
  StartPolylineReserve(points[0], static_cast<int>(points.size()));
  // The first point is already in the polyline; the last repeats it and closes the outline.
  for (size_t i = 1; i < points.size(); ++i) AddVertex(points[i]);
  return true;
}

bool CQvxCurve::MakeLineThrough(const CPoint2D& p1, const CPoint2D& p2, double extra) {
  Reset(false, false);
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double l = std::hypot(dx, dy);
  if (l < kTiny) return false;
  // The half length is at least the distance between the points when extra is not negative, so p2
  // lies on the line although both ends are measured from p1. For (0, 0), (3, 4) and extra 1 it is
  // 17, giving ends (10.2, 13.6) and (-10.2, -13.6).
  const double h = std::fabs(dx) + std::fabs(dy) + 10 * extra;
  kind_ = kKindLine;
  return SetAsLine(CPoint2D(p1.x + h * dx / l, p1.y + h * dy / l), CPoint2D(p1.x - h * dx / l, p1.y - h * dy / l));
}

bool CQvxCurve::MakeLineAtAngle(const CPoint2D& centre, double angle, double halfLength) {
  Reset(false, false);
  kind_ = kKindLine;
  const double cx = halfLength * std::cos(angle), cy = halfLength * std::sin(angle);
  return SetAsLine(CPoint2D(centre.x + cx, centre.y + cy), CPoint2D(centre.x - cx, centre.y - cy));
}

bool CQvxCurve::MakeLinePolar(const CPoint2D& start, double angle, double length) {
  Reset(false, false);
  kind_ = kKindLine;
  return SetAsLine(start, CPoint2D(start.x + length * std::cos(angle), start.y + length * std::sin(angle)));
}

// Runs from the centre out to the arc's start, along the arc and back to the centre, so the
// outline is closed.
bool CQvxCurve::MakeSector(const CPoint2D& centre, double radius, double startAngle, double sweep) {
  StartPolyline(centre);
  AddVertex(CPoint2D(centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle)));
  AddArc(centre, radius, startAngle, sweep, false);
  AddVertex(centre);
  return true;
}

// Places one spline end on each of two lines, leg1 and leg2 away from their common corner p. When
// q lies at the given corner, that corner is used as it stands.
bool CQvxCurve::MakeSplineCorner(const CPoint2D& a, const CPoint2D& corner, const CPoint2D& c, const CPoint2D& q,
                                 double leg1, double leg2) {
  Reset(false, false);
  CPoint2D p = corner;
  if (Dist(q, corner) > CurrentLinearTolerance()) {
    // The corner where the line a-corner meets the line c-q.
    const double d1x = corner.x - a.x, d1y = corner.y - a.y, d2x = q.x - c.x, d2y = q.y - c.y;
    const double den = d1x * d2y - d1y * d2x;
    // Parallel lines have no common corner. The determinant is a product of two lengths, hence the
    // squared limit.
    if (std::fabs(den) < kTiny * kTiny) return false;
    // Position of the crossing along a-corner. With a (0, 0), corner (1, 0), c (5, 5) and q (5,
    // 1), den is -4 and t is 5, so p becomes (5, 0).
    const double t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / den;
    p = CPoint2D(a.x + t * d1x, a.y + t * d1y);
  }
  const double la = Dist(p, a), lc = Dist(p, c);
  // A leg longer than its line would put the spline's end beyond a or c.
  if (la < leg1 || lc < leg2 || la < kTiny || lc < kTiny) return false;
  const CPoint2D u1((a.x - p.x) / la, (a.y - p.y) / la), u2((c.x - p.x) / lc, (c.y - p.y) / lc);
  CPointArray ends;
  ends.AddPoint(p.x + leg1 * u1.x, p.y + leg1 * u1.y);
  ends.AddPoint(p.x + leg2 * u2.x, p.y + leg2 * u2.y);
  // The first vector points towards p and the second away from it, so that the curve follows a to
  // p to c. With p (0, 0), a (10, 0), c (0, 10) and legs 2 and 3 the ends are (2, 0) and (0, 3),
  // the vectors (-4, 0) and (0, 6).
  return MakeSpline(ends, CPoint2D(-2 * leg1 * u1.x, -2 * leg1 * u1.y), CPoint2D(2 * leg2 * u2.x, 2 * leg2 * u2.y));
}

std::unique_ptr<CQvxCurve> CQvxCurve::ConstructTemp() { return std::make_unique<CQvxCurve>(-1); }
