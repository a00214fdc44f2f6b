#include "geometry/kernel/geo_bulge.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_roots.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

void BulgeHalfAngle(double bulge, double* s, double* c) {
  *s = 2 * bulge / (bulge * bulge + 1);
  *c = 1 - *s * bulge;
}

bool BulgeIsStraight(double bulge) { return std::fabs(4 * bulge) <= GeoEps; }

double BulgeToSweep(double bulge) { return 4 * std::atan(bulge); }

double ArcParamAngleTan(double b, double t1, double t2) {
  double e = 2 * t2 - 1, f = 2 * t1 - 1, bb = b * b;
  return b * (e - f) / (std::sqrt((bb * e * e + 1) * (bb * f * f + 1)) + bb * e * f + 1);
}

GeoPoint SegStart(const GeoArc& arc) { return {arc.x0, arc.y0}; }
GeoPoint SegEnd(const GeoArc& arc) { return {arc.x1, arc.y1}; }

namespace {
// SegPointAndTangent's point from the half-angle values the caller has.
inline GeoPoint HalfAnglePoint(const GeoArc& arc, double s, double c, double t) {
  double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  double e = 2 * t * (1 - t), g = (1 - t) * (1 - t), f = t * t;
  double D = g + e * c + f;
  return {(e * (c * (arc.x0 + arc.x1) + s * dy) / 2 + g * arc.x0 + f * arc.x1) / D,
          (e * (c * (arc.y0 + arc.y1) - s * dx) / 2 + g * arc.y0 + f * arc.y1) / D};
}
}  // namespace

namespace {
// Past this bulge c = 1 - s*b keeps too few bits of 1 + c, on which the far
// side of a nearly whole circle hangs: c rounds to -1 and the point halfway
// becomes infinite. Up to the limit b*b stays finite.
constexpr double kLargeBulge = 0x1p16, kLargeBulgeLimit = 0x1p511;
// Past this one the extremes lie so near t = 1/2 that no parameter reaches
// them closely: the bounds take them from the circle instead.
constexpr double kHugeBulge = 0x1p32;
inline bool LargeBulge(double b) { return std::fabs(b) > kLargeBulge && std::fabs(b) < kLargeBulgeLimit; }

// The same rational point for a large bulge, written in u = 1 - 2t with
// numerator and denominator over b*b so that nothing cancels:
// P = M + (-u (q^2 + 1) d + (1 - u^2) q n) / (2 (q^2 + u^2)), q = 1/b,
// n = (dy, -dx). dP/dt is -2 dP/du.
void LargeBulgePoint(const GeoArc& arc, double t, GeoPoint* point, GeoPoint* tangent) {
  const double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  const double q = 1 / arc.bulge, u = 1 - 2 * t, qq = q * q;
  const double den = qq + u * u, along = -u * (qq + 1), across = (1 - u) * (1 + u) * q;
  if (point)
    *point = {(arc.x0 + arc.x1) / 2 + (along * dx + across * dy) / (2 * den),
              (arc.y0 + arc.y1) / 2 + (along * dy - across * dx) / (2 * den)};
  if (tangent) {
    const double nx = along * dx + across * dy, ny = along * dy - across * dx;
    const double dAlong = -(qq + 1), dAcross = -2 * u * q, dDen = 2 * u;
    // Over den twice: den * den could underflow.
    tangent->x = -((dAlong * dx + dAcross * dy) - nx * dDen / den) / den;
    tangent->y = -((dAlong * dy - dAcross * dx) - ny * dDen / den) / den;
  }
}
}  // namespace

void SegPointAndTangent(const GeoArc& arc, double t, GeoPoint* point, GeoPoint* tangent) {
  if (LargeBulge(arc.bulge)) {
    LargeBulgePoint(arc, t, point, tangent);
    return;
  }
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  if (point) *point = HalfAnglePoint(arc, s, c, t);
  if (tangent) {
    double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
    double e = 2 * t * (1 - t), g = (1 - t) * (1 - t), f = t * t;
    double D = g + e * c + f;
    double E = e + c * (g + f);
    tangent->x = (-dy * s * (2 * t - 1) + dx * E) / (D * D);
    tangent->y = (dx * s * (2 * t - 1) + dy * E) / (D * D);
  }
}

void SegConicPoles(const GeoArc& arc, double* poles) {
  poles[0] = arc.x0;
  poles[1] = arc.y0;
  poles[2] = 1.0;
  SegApexPole(arc, poles + 3);
  poles[6] = arc.x1;
  poles[7] = arc.y1;
  poles[8] = 1.0;
}

void SegApexPole(const GeoArc& arc, double* pole) {
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  double mx = (arc.x0 + arc.x1) / 2, my = (arc.y0 + arc.y1) / 2;
  pole[0] = c * mx + (s / 2) * (arc.y1 - arc.y0);
  pole[1] = c * my - (s / 2) * (arc.x1 - arc.x0);
  pole[2] = c;
}

bool SegDerivatives(const GeoArc& arc, double t, int n, double* out) {
  if (n <= 1) {
    GeoPoint p, d;
    SegPointAndTangent(arc, t, &p, n == 1 ? &d : nullptr);
    out[0] = p.x;
    out[1] = p.y;
    if (n == 1) {
      out[2] = d.x;
      out[3] = d.y;
    }
    return true;
  }
  double poles[9];
  SegConicPoles(arc, poles);
  double coeff[9];
  for (int d = 0; d < 3; ++d) {
    coeff[d] = poles[d];
    coeff[3 + d] = 2 * (poles[3 + d] - poles[d]);
    coeff[6 + d] = poles[d] - 2 * poles[3 + d] + poles[6 + d];
  }
  // Small orders use the stack; a larger table that cannot be allocated
  // fails the call instead of throwing.
  double local[3 * 9];
  double* rows = local;
  if (n + 1 > 9) {
    rows = static_cast<double*>(AllocBlock(sizeof(double) * 3 * static_cast<std::size_t>(n + 1)));
    if (!rows) return false;
  }
  ConicPowerDerivatives(coeff, t, n, rows);
  bool ok = RationalDerivatives(rows, n, out);
  if (rows != local) FreeBlock(rows);
  return ok;
}

void SegStartTangent(const GeoArc& arc, GeoPoint* out) {
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  *out = {c * dx + s * dy, c * dy - s * dx};
}

void SegEndTangent(const GeoArc& arc, GeoPoint* out) {
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  *out = {c * dx - s * dy, c * dy + s * dx};
}

void SegCentre(const GeoArc& arc, GeoPoint* out) {
  double b = arc.bulge;
  if (BulgeIsStraight(b)) {
    *out = SegEnd(arc);
    return;
  }
  double k = (1 - b * b) / (4 * b);
  *out = {(arc.x0 + arc.x1) / 2 - k * (arc.y1 - arc.y0), (arc.y0 + arc.y1) / 2 + k * (arc.x1 - arc.x0)};
}

namespace {
double Chord(const GeoArc& arc) { return GeoHypot(arc.x1 - arc.x0, arc.y1 - arc.y0); }
}  // namespace

double SegRadius(const GeoArc& arc) {
  double b = arc.bulge;
  if (BulgeIsStraight(b)) return -1.0;
  return Chord(arc) * (b * b + 1) / (4 * std::fabs(b));
}

double SegLength(const GeoArc& arc) {
  double b = arc.bulge, chord = Chord(arc);
  if (BulgeIsStraight(b)) return chord;
  return chord * std::atan(b) * (b * b + 1) / b;
}

double SegCurvature(const GeoArc& arc) {
  double chord = Chord(arc);
  if (chord <= GeoAbsTol) return 0.0;
  double b = arc.bulge;
  return 4 * b / (chord * (b * b + 1));
}

double SegSweep(const GeoArc& arc, double t0, double t1) {
  double b = arc.bulge;
  bool fromStart = std::fabs(t0) <= GeoEps;
  if (fromStart && std::fabs(t1 - 1) <= GeoEps) return std::fabs(BulgeToSweep(b));
  if (fromStart && std::fabs(t1 - 2) <= GeoEps) return 2 * std::numbers::pi;
  if (t1 > 1) {
    // Only circles reach past 1; their complement shares the bulge.
    if (t0 >= 1) return std::fabs(BulgeToSweep(ArcParamAngleTan(b, t0 - 1, t1 - 1)));
    return std::fabs(BulgeToSweep(ArcParamAngleTan(b, t0, 1)) + BulgeToSweep(ArcParamAngleTan(b, 0, t1 - 1)));
  }
  return std::fabs(BulgeToSweep(ArcParamAngleTan(b, t0, t1)));
}

int SegDirection(const GeoArc& arc) { return arc.bulge > 0 ? 1 : -1; }

double SegBulge(const GeoArc& arc) { return arc.bulge; }

void SegEnds(const GeoArc& arc, GeoPoint* start, GeoPoint* end, double* bulge) {
  if (start) *start = SegStart(arc);
  if (end) *end = SegEnd(arc);
  if (bulge) *bulge = arc.bulge;
}

void SubSeg(const GeoArc& arc, double t0, double t1, GeoArc* out) {
  GeoPoint p0, p1;
  SegPointAndTangent(arc, t0, &p0, nullptr);
  SegPointAndTangent(arc, t1, &p1, nullptr);
  double b = ArcParamAngleTan(arc.bulge, t0, t1);
  out->x0 = p0.x;
  out->y0 = p0.y;
  out->bulge = b;
  out->x1 = p1.x;
  out->y1 = p1.y;
}

void ReverseSeg(const GeoArc& arc, GeoArc* out) {
  GeoArc src = arc;
  out->x0 = src.x1;
  out->y0 = src.y1;
  out->bulge = -src.bulge;
  out->x1 = src.x0;
  out->y1 = src.y0;
}

bool ComplementArc(const GeoArc& arc, GeoArc* out) {
  if (BulgeIsStraight(arc.bulge)) return false;
  GeoArc src = arc;
  out->x0 = src.x1;
  out->y0 = src.y1;
  out->bulge = 1 / src.bulge;
  out->x1 = src.x0;
  out->y1 = src.y0;
  return true;
}

int SegBezierPoles(const GeoArc& arc, bool wholeCircle, double* poles) {
  double conic[9];
  SegConicPoles(arc, conic);
  if (wholeCircle) {
    SplitBezierHalf(conic, 3, 3, poles);
    GeoArc rest = arc;
    if (!ComplementArc(arc, &rest)) return 5;
    double other[9];
    SegConicPoles(rest, other);
    SplitBezierHalf(other, 3, 3, poles + 12);  // its first pole is the shared one
    return 9;
  }
  if (std::fabs(arc.bulge) <= 1 - GeoEps) {
    std::memcpy(poles, conic, sizeof conic);
    return 3;
  }
  SplitBezierHalf(conic, 3, 3, poles);
  return 5;
}

bool SegParamOfPoint(const GeoArc& arc, const GeoPoint& q, double* tOut, GeoPoint* projected) {
  double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  // A chord without length defines no frame.
  if (std::fabs(dx) <= GeoAbsTol && std::fabs(dy) <= GeoAbsTol) return false;
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  double u, v;
  PointInSegmentFrame(SegStart(arc), SegEnd(arc), q, &u, &v);
  double beta = c * u - s * v;
  double h = u - 0.5;
  double disc = beta * beta - 2 * beta * h * c + h * h;
  if (disc < -GeoEps) return false;
  double root = disc <= GeoEps ? 0.0 : std::sqrt(disc);
  double delta = beta - h + root;
  double t;
  if (std::fabs(delta) > GeoEps) {
    t = beta / delta;
  } else {
    GeoPoint centre;
    SegCentre(arc, &centre);
    bool onCentre = std::fabs(q.x - centre.x) <= GeoAbsTol && std::fabs(q.y - centre.y) <= GeoAbsTol;
    if (std::fabs(beta) > GeoEps || onCentre) {
      if (tOut) *tOut = 0.5;
      return false;
    }
    t = 1 / (1 - c);
  }
  if (tOut) *tOut = t;
  if (t < -GeoEps || t > 1 + GeoEps) return false;
  if (projected) SegPointAndTangent(arc, t, projected, nullptr);
  return true;
}

bool SegContainsPoint(const GeoArc& arc, const GeoPoint& point, double tol, double* t, double* distance) {
  GeoPoint foot;
  double u;
  if (!SegParamOfPoint(arc, point, &u, &foot)) return false;
  if (t) *t = u;
  if (distance) *distance = PointDistance(point, foot);
  return PointDistanceL1(point, foot) <= tol;
}

namespace {
// Up to this eps a derivative whose coefficients share one sign, none small,
// has no root near [0, 1]; coarser tolerances leave that to the solver.
constexpr double kOneSignEps = 1e-6;

// The derivative of coordinate axis in Bernstein form, b0 b1 b2, from the
// half-angle values.
struct AxisDerivative {
  double b0, b1, b2;
};
inline AxisDerivative AxisCoefficients(const GeoArc& arc, double s, double c, int axis) {
  GeoPoint d{arc.x1 - arc.x0, arc.y1 - arc.y0};
  GeoPoint nrm{-d.y, d.x};
  double di = axis == 0 ? d.x : d.y, ni = axis == 0 ? nrm.x : nrm.y;
  return {c * di - s * ni, di, c * di + s * ni};
}

// Coefficients of one sign, none small beside the others, keep the
// derivative away from zero well past [-GeoEps, 1 + GeoEps]: no root to
// look for. That is most arcs of an offset, which turn by a few degrees.
inline bool NoAxisRoot(const AxisDerivative& k) {
  const double b0 = k.b0, b1 = k.b1, b2 = k.b2;
  double f = std::fabs(b0) + std::fabs(b1) + std::fabs(b2), least = 1e-3 * f;
  bool oneSign = (b0 > 0 && b1 > 0 && b2 > 0) || (b0 < 0 && b1 < 0 && b2 < 0);
  return oneSign && GeoEps <= kOneSignEps && std::fabs(b0) >= least && std::fabs(b1) >= least &&
         std::fabs(b2) >= least;
}

// A chord at right angles to the axis (its coordinate difference zero)
// gives b1 = 0 and b0 = -b2, its arc turning on that axis halfway. There
// SolveBernsteinQuadratic's steps come to the one root 1/2 exactly: its
// coefficients over their sum 2|b2| are -+1/2, 0 and +-1/2, so the
// quadratic's are 0, +-1 and -+1/2, over their sum 3/2 those are 0, +-fl(2/3)
// and -+fl(1/3), and the linear root fl(1/3) / fl(2/3) is 1/2, fl(2/3) being
// twice fl(1/3). That holds while 2|b2| is finite and above GeoAbsTol, 1/2
// is above 10 GeoEps and fl(2/3) above GeoAbsTol, which this asks.
inline bool OnlyMidRoot(const AxisDerivative& k) {
  const double m = std::fabs(k.b2);
  return k.b1 == 0 && k.b0 == -k.b2 && m > 0 && m < 0x1p1022 && 2 * m > GeoAbsTol && GeoEps < 0.05 &&
         GeoAbsTol < 0.5;
}

// The derivative roots of one axis for a large bulge, whose half-angle
// values have lost the bits the solver would need. Over (b*b + 1) the
// derivative is di (1 - w^2) - 2 ni w in w = b u, u = 1 - 2t: its roots
// have product -1, one taken without cancellation.
int LargeBulgeAxisRoots(const GeoArc& arc, int axis, double* roots) {
  const double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  const double di = axis == 0 ? dx : dy, ni = axis == 0 ? -dy : dx;
  if (di == 0) {
    if (ni == 0) return 0;
    roots[0] = 0.5;
    return 1;
  }
  const double h = -(ni + std::copysign(GeoHypot(ni, di), ni));
  const double w[2] = {h / di, -di / h};
  int count = 0;
  for (double wi : w) roots[count++] = 0.5 - wi / (2 * arc.bulge);
  if (roots[0] > roots[1]) std::swap(roots[0], roots[1]);
  return count;
}

// Up to a huge bulge the bounds take the large-bulge roots.
inline bool BoundsTakeLargeBulgeRoots(double bulge) { return LargeBulge(bulge) && std::fabs(bulge) <= kHugeBulge; }

// Derivative roots of one axis from the half-angle values; shared so that
// the bounds below find exactly the roots SegAxisExtremes reports.
int AxisExtremes(const GeoArc& arc, double s, double c, int axis, bool large, double* roots) {
  const AxisDerivative k = AxisCoefficients(arc, s, c, axis);
  if (NoAxisRoot(k)) return 0;
  if (OnlyMidRoot(k)) {
    roots[0] = 0.5;
    return 1;
  }
  const double b0 = k.b0, b1 = k.b1, b2 = k.b2;
  double found[2];
  int mults[2];
  int count = large ? LargeBulgeAxisRoots(arc, axis, found) : SolveBernsteinQuadratic(b0, b1, b2, found, mults);
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (found[i] >= -GeoEps && found[i] <= 1 + GeoEps) roots[kept++] = found[i];
  return kept;
}

// SegPointAndTangent's point; at t 0 and 1 that is the stored end, which is
// read instead unless a coordinate is zero (whose sign the formula decides).
[[gnu::always_inline]] inline GeoPoint BoundsPoint(const GeoArc& arc, double t) {
  if (t == 0 && arc.x0 != 0 && arc.y0 != 0) return {arc.x0, arc.y0};
  if (t == 1 && arc.x1 != 0 && arc.y1 != 0) return {arc.x1, arc.y1};
  GeoPoint p;
  SegPointAndTangent(arc, t, &p, nullptr);
  return p;
}

// AddExtremes for a large bulge, which turns far within GeoEps of t: its
// part takes no slack. Out of line, off the ordinary arcs' way.
[[gnu::noinline]] void AddLargeBulgeExtremes(const GeoArc& arc, double t0, double t1, double s, double c,
                                             GeoBox* box) {
  const bool largeRoots = BoundsTakeLargeBulgeRoots(arc.bulge);
  for (int axis = 0; axis < 2; ++axis) {
    double roots[2];
    const int count = AxisExtremes(arc, s, c, axis, largeRoots, roots);
    for (int i = 0; i < count; ++i) {
      if (roots[i] < t0 || roots[i] > t1) continue;
      GeoPoint p;
      LargeBulgePoint(arc, roots[i], &p, nullptr);
      BoxAddPoint(box, p);
    }
  }
}

// The extremes of both axes within [t0, t1], in the order SegBoundsAdd adds them.
void AddExtremes(const GeoArc& arc, double t0, double t1, double s, double c, GeoBox* box) {
  if (LargeBulge(arc.bulge)) {
    AddLargeBulgeExtremes(arc, t0, t1, s, c, box);
    return;
  }
  for (int axis = 0; axis < 2; ++axis) {
    double roots[2];
    const int count = AxisExtremes(arc, s, c, axis, false, roots);
    for (int i = 0; i < count; ++i) {
      if (roots[i] < t0 - GeoEps || roots[i] > t1 + GeoEps) continue;
      BoxAddPoint(box, HalfAnglePoint(arc, s, c, roots[i]));
    }
  }
}

inline bool HugeBulge(double b) { return std::fabs(b) > kHugeBulge && std::fabs(b) < kLargeBulgeLimit; }

// The circle's points furthest along each axis that lie on the part
// [t0, t1] of a huge-bulge arc: those on the side of the part's chord that
// its middle lies on. The ends are the caller's.
void AddCircleExtremes(const GeoArc& arc, double t0, double t1, GeoBox* box) {
  GeoPoint p0, p1, mid;
  SegPointAndTangent(arc, t0, &p0, nullptr);
  SegPointAndTangent(arc, t1, &p1, nullptr);
  SegPointAndTangent(arc, (t0 + t1) / 2, &mid, nullptr);
  const double b = arc.bulge, dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
  // SegCentre and SegRadius, with b*b kept out of products that could overflow.
  const double k = (1 / b - b) / 4, r = GeoHypot(dx, dy) * (std::fabs(b) / 4 + 1 / (4 * std::fabs(b)));
  const GeoPoint centre{(arc.x0 + arc.x1) / 2 - k * dy, (arc.y0 + arc.y1) / 2 + k * dx};
  const GeoPoint chord{p1.x - p0.x, p1.y - p0.y};
  auto side = [&](const GeoPoint& q) { return chord.x * (q.y - p0.y) - chord.y * (q.x - p0.x); };
  const double midSide = side(mid);
  BoxAddPoint(box, mid);
  // A part whose middle lies within the points' rounding of its chord is
  // straight as far as doubles tell: its ends and middle are its box.
  const GeoPoint m{(arc.x0 + arc.x1) / 2, (arc.y0 + arc.y1) / 2};
  double scale = std::fabs(m.x) + std::fabs(m.y);
  for (const GeoPoint& p : {p0, p1, mid}) scale = std::fmax(scale, std::fabs(p.x - m.x) + std::fabs(p.y - m.y));
  const double noise = 0x1p-46 * scale * (std::fabs(chord.x) + std::fabs(chord.y));
  if (!(std::fabs(midSide) > noise) || !std::isfinite(r)) return;
  const GeoPoint extremes[4] = {
      {centre.x + r, centre.y}, {centre.x, centre.y + r}, {centre.x - r, centre.y}, {centre.x, centre.y - r}};
  for (const GeoPoint& q : extremes)
    if ((side(q) > 0) == (midSide > 0) && side(q) != 0) BoxAddPoint(box, q);
}

// The points SegBoundsAdd adds after the one at t0, in the same order.
void AddEndAndExtremes(const GeoArc& arc, double t0, double t1, GeoBox* box) {
  BoxAddPoint(box, BoundsPoint(arc, t1));
  if (SegBoundsAreEnds(arc)) return;
  if (HugeBulge(arc.bulge)) {
    AddCircleExtremes(arc, t0, t1, box);
    return;
  }
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  AddExtremes(arc, t0, t1, s, c, box);
}

// NoAxisRoot of both axes without the half-angle values, for an arc of
// |b| <= 1/8 whose chord (dx, dy) keeps 4|b||dy| < |dx| and 4|b||dx| < |dy|.
// Then |s| <= 2|b| and c >= 0.96 put b0 and b2 of axis x within
// [0.45, 1.51] times dx (likewise for y), however they round: one sign, none
// near the 1e-3 share of their sum. Chords between 1e-250 and 1e250 keep
// the products clear of underflow and overflow; NaN fails every test.
inline bool ChordClearOfAxes(const GeoArc& arc) {
  const double dx = std::fabs(arc.x1 - arc.x0), dy = std::fabs(arc.y1 - arc.y0), k = 4 * std::fabs(arc.bulge);
  return k <= 0.5 && k * dy < dx && k * dx < dy && dx > 1e-250 && dy > 1e-250 && dx < 1e250 && dy < 1e250 &&
         GeoEps <= kOneSignEps;
}

// AddExtremes over the whole arc, out of SegBoundsWhole's way.
[[gnu::noinline]] void AddWholeExtremes(const GeoArc& arc, double s, double c, GeoBox* box) {
  AddExtremes(arc, 0, 1, s, c, box);
}
}  // namespace

// A straight segment turns nowhere: AxisExtremes would find no root either
// (its three coefficients are the chord's own coordinate).
bool SegBoundsAreEnds(const GeoArc& arc) {
  return arc.bulge == 0 && GeoEps <= kOneSignEps && std::isfinite(arc.x1 - arc.x0) && std::isfinite(arc.y1 - arc.y0);
}

int SegAxisExtremes(const GeoArc& arc, int axis, double* roots) {
  double s, c;
  BulgeHalfAngle(arc.bulge, &s, &c);
  return AxisExtremes(arc, s, c, axis, BoundsTakeLargeBulgeRoots(arc.bulge), roots);
}

void SegBoundsAdd(const GeoArc& arc, double t0, double t1, GeoBox* box) {
  BoxAddPoint(box, BoundsPoint(arc, t0));
  AddEndAndExtremes(arc, t0, t1, box);
}

void SegBoundsInit(const GeoArc& arc, double t0, double t1, GeoBox* box) {
  // Adding the start point again would change nothing.
  BoxFromPoint(box, BoundsPoint(arc, t0));
  AddEndAndExtremes(arc, t0, t1, box);
}

void SegBoundsWhole(const GeoArc& arc, GeoBox* box) {
  const GeoPoint p = BoundsPoint(arc, 0), q = BoundsPoint(arc, 1);
  GeoBox b{p.x, p.y, p.x, p.y};
  BoxAddPoint(&b, q);
  if (HugeBulge(arc.bulge)) {
    AddCircleExtremes(arc, 0, 1, &b);
  } else if (!SegBoundsAreEnds(arc) && !ChordClearOfAxes(arc)) {
    double s, c;
    BulgeHalfAngle(arc.bulge, &s, &c);
    // Either axis turning within the arc: the general way looks at both.
    if (!NoAxisRoot(AxisCoefficients(arc, s, c, 0)) || !NoAxisRoot(AxisCoefficients(arc, s, c, 1)))
      AddWholeExtremes(arc, s, c, &b);
  }
  *box = b;
}

bool QuerySeg(const GeoArc& arc, GeoSegQuery* out) {
  out->end = SegEnd(arc);
  if (BulgeIsStraight(arc.bulge)) return false;
  SegCentre(arc, &out->centre);
  out->radius = SegRadius(arc);
  if (out->radius < 0) return false;
  out->startAngle = VectorDirection({arc.x0 - out->centre.x, arc.y0 - out->centre.y});
  out->sweep = BulgeToSweep(arc.bulge);
  out->direction = SegDirection(arc);
  return true;
}
