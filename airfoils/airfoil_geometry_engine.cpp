/*
 * Fits cubic splines through airfoil contours, measures their geometry and reshapes them. A
 * contour is held in 1-based arrays with arc length s as parameter, and runs from the trailing
 * edge over the upper side, round the nose and back along the lower side. SplineContour turns raw
 * x and y into s, slopes and the leading edge; the measuring and editing methods rely on those
 * being up to date. The edits change buffer_ and finish by splining and measuring it again, while
 * abcopy carries buffer_ over to current_. GetCamber fills shared camber and thickness arrays, and
 * GetMax then finds their peaks.
 */
#include "airfoils/airfoil_geometry_engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

// Interval i (2 .. n) with s(i-1) <= t < s(i); the last interval beyond it.
int FindInterval(double t, const double* s, int n) {
  // Bisection that keeps s[lo] <= t < s[hi] for t inside the range. On a repeated knot it settles
  // to the right: with knots 0, 1, 1, 2 and t = 1 it gives interval 4, the piece after the break.
  // A t before the first knot gives interval 2, so the callers extrapolate there.
  int lo = 1;
  int hi = n;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (t < s[mid]) hi = mid;
    else lo = mid;
  }
  return hi;
}

// One cubic piece in the form the evaluators share: u runs from 0 to 1 over the interval, v0 and
// v1 are the end values, and c1 and c2 say how far each end slope, times ds, departs from the
// straight rise v1 - v0. Both are zero on a straight line.
struct Local {
  double ds, u, c1, c2, v0, v1;
  bool flat;
};

// The local form on interval i (as FindInterval gives it).
Local EvaluateIn(int i, double t, const double* v, const double* vp, const double* s) {
  Local l{};
  l.ds = s[i] - s[i - 1];
  l.v0 = v[i - 1];
  l.v1 = v[i];
  // Coincident knots have no length to divide by, so the piece is marked flat: its value is v1 and
  // its derivatives are zero.
  if (l.ds == 0.0) {
    l.flat = true;
    return l;
  }
  l.u = (t - s[i - 1]) / l.ds;
  l.c1 = l.ds * vp[i - 1] - l.v1 + l.v0;
  l.c2 = l.ds * vp[i] - l.v1 + l.v0;
  return l;
}

// Needs at least two knots for an interval; a single point evaluates to its own value everywhere
// and an empty spline to zero, both flat.
Local Evaluate(double t, const double* v, const double* vp, const double* s, int n) {
  if (n < 2) {
    Local l{};
    l.flat = true;
    l.v1 = l.v0 = n == 1 ? v[1] : 0.0;
    return l;
  }
  return EvaluateIn(FindInterval(t, s, n), t, v, vp, s);
}

double ValueOf(const Local& l) {
  if (l.flat) return l.v1;
  const double u = l.u;
  // Linear interpolation plus a cubic correction that vanishes at u = 0 and u = 1, so the spline
  // passes through its points whatever the slopes are.
  return u * l.v1 + (1.0 - u) * l.v0 + (u - u * u) * ((1.0 - u) * l.c1 - u * l.c2);
}

double DerivOf(const Local& l) {
  if (l.flat) return 0.0;
  const double u = l.u;
  // At u = 0 this reduces to (v1 - v0 + c1) / ds, which is the stored slope vp[i - 1]; at u = 1
  // the c1 term drops out and vp[i] remains.
  return (l.v1 - l.v0 + (1.0 - 4.0 * u + 3.0 * u * u) * l.c1 + u * (3.0 * u - 2.0) * l.c2) / l.ds;
}

void Warn(const std::string& text) { platform::ShowWarning(text); }

}  // namespace

// Elimination without pivoting on rows 1 to n: b lies below the diagonal a, c above it, and d is
// the right-hand side that becomes the solution. The arrays a, c and d are overwritten, also when
// a zero pivot makes it return false, so callers pass scratch copies.
bool SolveTridiagonal(double* a, const double* b, double* c, double* d, int n) {
  if (n < 1) return false;
  for (int k = 2; k <= n; ++k) {
    const int km = k - 1;
    if (a[km] == 0.0) return false;
    c[km] /= a[km];
    d[km] /= a[km];
    a[k] -= b[k] * c[km];
    d[k] -= b[k] * d[km];
  }
  if (a[n] == 0.0) return false;
  d[n] /= a[n];
  // Back substitution: row n is already solved, and each earlier row needs the one after it, hence
  // the descending order.
  for (int k = n - 1; k >= 1; --k) d[k] -= c[k] * d[k + 1];
  return true;
}

double SplineValue(double t, const double* v, const double* vp, const double* s, int n) {
  return ValueOf(Evaluate(t, v, vp, s, n));
}

double SplineDeriv(double t, const double* v, const double* vp, const double* s, int n) {
  return DerivOf(Evaluate(t, v, vp, s, n));
}

// Gives point and tangent in one call. The caller keeps interval between calls as a hint; any
// starting value is allowed, since one that does not hold t leads to a neighbour or to a full
// search.
void SplinePointAndTangent(double t, const double* x, const double* xp, const double* y, const double* yp,
                           const double* s, int n, int& interval, double& px, double& py, double& dx, double& dy) {
  if (n < 2) {
    const Local lx = Evaluate(t, x, xp, s, n), ly = Evaluate(t, y, yp, s, n);
    px = ValueOf(lx);
    py = ValueOf(ly);
    dx = dy = 0.0;
    return;
  }
  // Successive calls mostly stay on one interval or move to the next; the
  // check gives what the search would give on knots in ascending order.
  auto holds = [&](int i) { return i >= 2 && i <= n && (i == 2 || s[i - 1] <= t) && (i == n || t < s[i]); };
  if (!holds(interval)) {
    if (holds(interval + 1)) ++interval;
    else if (holds(interval - 1)) --interval;
    else interval = FindInterval(t, s, n);
  }
  const Local lx = EvaluateIn(interval, t, x, xp, s), ly = EvaluateIn(interval, t, y, yp, s);
  px = ValueOf(lx);
  py = ValueOf(ly);
  dx = DerivOf(lx);
  dy = DerivOf(ly);
}

double SplineDeriv2(double t, const double* v, const double* vp, const double* s, int n) {
  const Local l = Evaluate(t, v, vp, s, n);
  if (l.flat) return 0.0;
  const double u = l.u;
  // Second derivative with respect to s. It is linear in u, and the two divisions by ds convert
  // from u back to s.
  return ((6.0 * u - 4.0) * l.c1 + (6.0 * u - 2.0) * l.c2) / (l.ds * l.ds);
}

double SplineCurvature(double t, const double* x, const double* xp, const double* y, const double* yp,
                       const double* s, int n) {
  const Local lx = Evaluate(t, x, xp, s, n);
  if (lx.flat) return 0.0;
  const double dx = SplineDeriv(t, x, xp, s, n);
  const double dy = SplineDeriv(t, y, yp, s, n);
  const double ddx = SplineDeriv2(t, x, xp, s, n);
  const double ddy = SplineDeriv2(t, y, yp, s, n);
  // The floor on the tangent length keeps the cube below from being a division by nearly zero
  // where the tangent almost vanishes.
  const double w = std::max(std::sqrt(dx * dx + dy * dy), 0.001 * lx.ds);
  // The sign is kept: a contour that turns anticlockwise, as one going from the upper side round
  // the nose to the lower side does, has positive curvature.
  return (dx * ddy - dy * ddx) / (w * w * w);
}

// Slopes without a linear system: each inner point takes the mean of the slopes on its two sides
// and the ends take the one they have. Values 0, 1, 4 at s = 0, 1, 2 give 1, 2, 3.
void SplineAveragedSlopes(const double* v, double* vp, const double* s, int n) {
  if (n < 1) return;
  if (n == 1) {
    vp[1] = 0.0;
    return;
  }
  bool start = true;
  double before = 0.0;
  for (int i = 1; i <= n - 1; ++i) {
    const double ds = s[i + 1] - s[i];
    // A doubled knot ends the run: its first point keeps the slope from the left, and start makes
    // its second point take the slope to the right alone, so a corner is not averaged away.
    if (std::fabs(ds) < 1e-10) {
      vp[i] = before;
      start = true;
    } else {
      const double slope = (v[i + 1] - v[i]) / ds;
      vp[i] = start ? slope : 0.5 * (before + slope);
      start = false;
      before = slope;
    }
  }
  vp[n] = before;
}

// Two slots more than the capacity: slot 0 goes unused because points count from 1, and one slot
// is spare past the last point.
AirfoilContour::AirfoilContour(int cap)
    : capacity(cap), x(cap + 2), y(cap + 2), s(cap + 2), xp(cap + 2), yp(cap + 2) {}

void AirfoilContour::Clear() {
  n = 0;
  std::fill(x.begin(), x.end(), 0.0);
  std::fill(y.begin(), y.end(), 0.0);
  std::fill(s.begin(), s.end(), 0.0);
  std::fill(xp.begin(), xp.end(), 0.0);
  std::fill(yp.begin(), yp.end(), 0.0);
  sle = xle = yle = xte = yte = chord = 0.0;
  hasNose = false;
  xnose = ynose = 0.0;
}

CAirfoilGeometryEngine::CAirfoilGeometryEngine()
    : buffer_(kBufferCapacity), current_(kCurrentCapacity) {
  RestoreDefaults();
  Initialise();
}

// Resets just the settings; contours, measurements and the flap state stay as they are.
void CAirfoilGeometryEngine::RestoreDefaults() {
  NodeCount = 140;
  CurvatureAttraction = 1.0;
  TrailingEdgeRatio = 0.15;
  RefinementRatio = 0.2;
  UpperRefineFrom = UpperRefineTo = 1.0;
  LowerRefineFrom = LowerRefineTo = 1.0;
}

void CAirfoilGeometryEngine::Initialise() {
  buffer_.Clear();
  current_.Clear();
  geometry_ = Geometry{};
  camberCount = thicknessCount = 0;
  // GetCamber adds the leftmost point in slot n + 1, so these arrays must be longer than the
  // contour they are filled from.
  xCamber.assign(kBufferCapacity + 3, 0.0);
  yCamber.assign(kBufferCapacity + 3, 0.0);
  xThickness.assign(kBufferCapacity + 3, 0.0);
  yThickness.assign(kBufferCapacity + 3, 0.0);
  FlapHingeX = 1.0;
  FlapHingeY = 0.0;
  FlapOn = FlapHingeInside = false;
  FlapDeflection = 0.0;
  RestoreDefaults();
}

// Sums the straight distances between neighbours. Coincident neighbours get equal s, which
// SplineSegments reads as a corner: (0,0), (3,4), (3,4) give 0, 5, 5.
void CAirfoilGeometryEngine::ArcLength(const double* x, const double* y, double* s, int n) {
  if (n < 1) return;
  s[1] = 0.0;
  for (int i = 2; i <= n; ++i) s[i] = s[i - 1] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
}

// Solves for the slopes that make the second derivative continuous at inner points. An end code of
// 998 or more asks for zero second derivative at that end, -998 or less for zero third derivative,
// and anything between is the end slope itself. On failure vp is left untouched.
bool CAirfoilGeometryEngine::splind(const double* v, double* vp, const double* s, int n, double startCode,
                                    double endCode) {
  if (n > kMaxSplinePoints || n < 1) return false;
  if (n == 1) {
    vp[1] = 0.0;
    return true;
  }
  std::vector<double> a(n + 1), b(n + 1), c(n + 1), d(n + 1);
  for (int i = 2; i <= n - 1; ++i) {
    const double dsm = s[i] - s[i - 1];
    const double dsp = s[i + 1] - s[i];
    // A repeated knot would divide by zero below; SplineSegments cuts the data there before
    // calling.
    if (dsm == 0.0 || dsp == 0.0) return false;
    b[i] = dsp;
    a[i] = 2.0 * (dsm + dsp);
    c[i] = dsm;
    // Example with s = 0, 1, 2 and v = 0, 1, 4: the row reads vp1 + 4 vp2 + vp3 = 12, which the
    // parabola's true slopes 0, 2, 4 satisfy.
    d[i] = 3.0 * ((v[i + 1] - v[i]) * dsm / dsp + (v[i] - v[i - 1]) * dsp / dsm);
  }
  const double ds1 = s[2] - s[1];
  const double dsn = s[n] - s[n - 1];
  if (ds1 == 0.0 || dsn == 0.0) return false;
  if (startCode >= 998.0) {
    a[1] = 2.0;
    c[1] = 1.0;
    d[1] = 3.0 * (v[2] - v[1]) / ds1;
  } else if (startCode > -998.0) {
    a[1] = 1.0;
    c[1] = 0.0;
    d[1] = startCode;
  } else {
    a[1] = 1.0;
    c[1] = 1.0;
    d[1] = 2.0 * (v[2] - v[1]) / ds1;
  }
  // With two points and zero third derivative asked at both ends, the two rows would be the same
  // equation and the system singular. Switching the end to zero second derivative gives the
  // straight line through both points.
  if (endCode >= 998.0 || (n == 2 && startCode <= -998.0 && endCode <= -998.0)) {
    b[n] = 1.0;
    a[n] = 2.0;
    d[n] = 3.0 * (v[n] - v[n - 1]) / dsn;
  } else if (endCode > -998.0) {
    a[n] = 1.0;
    b[n] = 0.0;
    d[n] = endCode;
  } else {
    b[n] = 1.0;
    a[n] = 1.0;
    d[n] = 2.0 * (v[n] - v[n - 1]) / dsn;
  }
  if (!SolveTridiagonal(a.data(), b.data(), c.data(), d.data(), n)) return false;
  // Checked before the first write to vp, so overflow or NaN in the input does not leave half a
  // result behind.
  for (int i = 1; i <= n; ++i) {
    if (!std::isfinite(d[i])) return false;
  }
  for (int i = 1; i <= n; ++i) vp[i] = d[i];
  return true;
}

// Splines each run between repeated knots on its own, so the slope may jump there: s = 0, 1, 1, 2
// is solved as points 1 to 2 and 3 to 4. A repeated knot at either end is refused. A run of a
// single point, as in a tripled knot, gets slope zero.
bool CAirfoilGeometryEngine::SplineSegments(const double* v, double* vp, const double* s, int n) {
  if (n < 2) return false;
  if (s[1] == s[2] || s[n] == s[n - 1]) return false;
  // Solved into a copy so that a refused piece leaves vp as it was. The arrays
  // are 1-based: slot 0 may not exist, so it is neither read nor written.
  std::vector<double> out(n + 1, 0.0);
  std::copy(vp + 1, vp + n + 1, out.begin() + 1);
  int first = 1;
  for (int i = 1; i <= n; ++i) {
    // Testing i == n first keeps s[n + 1] from being read.
    const bool cut = i == n || s[i] == s[i + 1];
    if (!cut) continue;
    const int count = i - first + 1;
    // Each pointer is moved by first - 1 so that slot 1, as splind counts, is the first point of
    // the run.
    if (!splind(v + first - 1, out.data() + first - 1, s + first - 1, count, -999.0, -999.0)) return false;
    first = i + 1;
  }
  std::copy(out.begin() + 1, out.end(), vp + 1);
  return true;
}

// The steps build on each other: arc length, then slopes, then the leading edge, which is found by
// evaluating the spline. When splining is refused, the leading edge, trailing edge and chord keep
// their former values although s is already new.
bool CAirfoilGeometryEngine::SplineContour(AirfoilContour& c) {
  if (c.n < 2) return false;
  ArcLength(c.x.data(), c.y.data(), c.s.data(), c.n);
  if (!SplineSegments(c.x.data(), c.xp.data(), c.s.data(), c.n)) return false;
  if (!SplineSegments(c.y.data(), c.yp.data(), c.s.data(), c.n)) return false;
  c.xte = 0.5 * (c.x[1] + c.x[c.n]);
  c.yte = 0.5 * (c.y[1] + c.y[c.n]);
  c.sle = FindLeadingEdge(c);
  c.xle = SplineValue(c.sle, c.x.data(), c.xp.data(), c.s.data(), c.n);
  c.yle = SplineValue(c.sle, c.y.data(), c.yp.data(), c.s.data(), c.n);
  c.chord = std::hypot(c.xte - c.xle, c.yte - c.yle);
  return true;
}

// Finds the s where the tangent is perpendicular to the line from the trailing edge's midpoint.
// Fewer than four points give the middle one, so the result is usable but rough.
double CAirfoilGeometryEngine::FindLeadingEdge(const AirfoilContour& c) {
  const int n = c.n;
  const double* x = c.x.data();
  const double* y = c.y.data();
  const double* s = c.s.data();
  if (n < 4) return n >= 1 ? s[(n + 1) / 2] : 0.0;
  const double xte = 0.5 * (x[1] + x[n]);
  const double yte = 0.5 * (y[1] + y[n]);
  const double eps = 1e-5 * (s[n] - s[1]);
  int i = 3;
  for (; i <= n - 2; ++i) {
    // Positive while the contour still moves away from the trailing edge; the first negative value
    // marks the turn and gives Newton's starting point.
    const double dot = (x[i + 1] - x[i]) * (x[i] - xte) + (y[i + 1] - y[i]) * (y[i] - yte);
    if (dot < 0.0) break;
  }
  if (i > n - 2) i = n - 1;
  double sle = s[i];
  // A doubled point here is a sharp leading edge: the slope jumps, so there is no smooth zero to
  // search for and the corner itself is the answer.
  if (s[i] == s[i - 1]) return sle;
  for (int iter = 0; iter < 50; ++iter) {
    const double xl = SplineValue(sle, x, c.xp.data(), s, n);
    const double yl = SplineValue(sle, y, c.yp.data(), s, n);
    const double dx = SplineDeriv(sle, x, c.xp.data(), s, n);
    const double dy = SplineDeriv(sle, y, c.yp.data(), s, n);
    const double ddx = SplineDeriv2(sle, x, c.xp.data(), s, n);
    const double ddy = SplineDeriv2(sle, y, c.yp.data(), s, n);
    const double xc = xl - xte;
    const double yc = yl - yte;
    const double res = xc * dx + yc * dy;
    // Derivative of res along s, by the product rule: the tangent's squared length plus the offset
    // times the second derivative.
    const double resd = dx * dx + dy * dy + xc * ddx + yc * ddy;
    if (resd == 0.0 || !std::isfinite(resd)) break;
    const double limit = 0.02 * std::fabs(xc + yc);
    const double step = std::clamp(-res / resd, -limit, limit);
    sle += step;
    if (std::fabs(step) < eps) return sle;
  }
  // Newton gave up or ran out of rounds, so the nearest contour point from the scan is used
  // instead of a stray value.
  return s[i];
}

// Finds where dx/ds is zero, so unlike FindLeadingEdge the result depends on how the section is
// tilted. The scan stops at the first step that moves right, and Newton refines from there with
// steps of at most 1% of the contour length.
double CAirfoilGeometryEngine::FindLeftmostPoint(const AirfoilContour& c) {
  const int n = c.n;
  const double* x = c.x.data();
  const double* s = c.s.data();
  if (n < 4) return n >= 1 ? s[(n + 1) / 2] : 0.0;
  const double length = s[n] - s[1];
  const double eps = 1e-5 * length;
  int i = 3;
  for (; i <= n - 2; ++i) {
    if (x[i + 1] - x[i] > 0.0) break;
  }
  if (i > n - 2) i = n - 1;
  double sl = s[i];
  if (std::fabs(s[i] - s[i - 1]) < 1e-6) return sl;
  for (int iter = 0; iter < 50; ++iter) {
    const double dx = SplineDeriv(sl, x, c.xp.data(), s, n);
    const double ddx = SplineDeriv2(sl, x, c.xp.data(), s, n);
    if (ddx == 0.0) break;
    const double limit = 0.01 * std::fabs(length);
    const double step = std::clamp(-dx / ddx, -limit, limit);
    sl += step;
    if (std::fabs(step) < eps) return sl;
  }
  return s[i];
}

double CAirfoilGeometryEngine::FindOppositePoint(const AirfoilContour& c, double si) {
  const int n = c.n;
  const double* x = c.x.data();
  const double* y = c.y.data();
  const double* s = c.s.data();
  const double sle = c.sle;
  const double length = s[n] - s[1];
  const double xle = SplineValue(sle, x, c.xp.data(), s, n);
  const double yle = SplineValue(sle, y, c.yp.data(), s, n);
  const double xte = 0.5 * (x[1] + x[n]);
  const double yte = 0.5 * (y[1] + y[n]);
  const double chord = std::hypot(xte - xle, yte - yle);
  if (chord <= 0.0 || length <= 0.0) return sle;
  const double dxc = (xte - xle) / chord;
  const double dyc = (yte - yle) / chord;
  const double sEnd = si >= sle ? s[n] : s[1];
  const double sOther = si >= sle ? s[1] : s[n];
  if (sEnd == sle) return sle;
  // The first guess lies the same fraction of the way to the other end. With sle = 1.0, an end at
  // 2.1 and si = 0.5, f is 0.5 and the guess 1.55.
  const double f = (si - sle) / (sEnd - sle);
  const double first = sle + f * (sOther - sle);
  if (std::fabs(f) <= 1e-5) return sle;
  const double xi = SplineValue(si, x, c.xp.data(), s, n);
  const double yi = SplineValue(si, y, c.yp.data(), s, n);
  const double xbar = (xi - xle) * dxc + (yi - yle) * dyc;
  double sopp = first;
  for (int iter = 0; iter < 12; ++iter) {
    const double xo = SplineValue(sopp, x, c.xp.data(), s, n);
    const double yo = SplineValue(sopp, y, c.yp.data(), s, n);
    const double res = (xo - xle) * dxc + (yo - yle) * dyc - xbar;
    if (std::fabs(res) / length < 1e-5) return sopp;
    const double resd = SplineDeriv(sopp, x, c.xp.data(), s, n) * dxc + SplineDeriv(sopp, y, c.yp.data(), s, n) * dyc;
    if (resd == 0.0) return sopp;
    const double step = -res / resd;
    sopp += step;
    if (std::fabs(step) / length < 1e-5) return sopp;
  }
  // No convergence in 12 rounds: the proportional guess is returned, as the last iterate may have
  // wandered off the contour.
  return first;
}

// Orders the points by x with y carried along, then drops points closer than tolerance to the one
// before and lowers n. GetMax splines over x, where equal values would act as breaks, hence the
// thinning.
void CAirfoilGeometryEngine::SortWithTolerance(double tolerance, double* x, double* y, int& n) {
  for (int pass = 0; pass < 1234; ++pass) {
    bool swapped = false;
    for (int i = 1; i < n; ++i) {
      if (x[i + 1] < x[i]) {
        std::swap(x[i], x[i + 1]);
        std::swap(y[i], y[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  bool removed = true;
  while (removed) {
    removed = false;
    for (int i = 2; i <= n;) {
      // After a removal i stays put, because the point shifted into its place must be compared
      // with the same predecessor.
      if (std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]) < tolerance) {
        for (int k = i; k < n; ++k) {
          x[k] = x[k + 1];
          y[k] = y[k + 1];
        }
        --n;
        removed = true;
      } else {
        ++i;
      }
    }
  }
}

void CAirfoilGeometryEngine::GetCamber() { GetCamber(buffer_); }

void CAirfoilGeometryEngine::GetCamber(const AirfoilContour& c) {
  const int n = c.n;
  camberCount = thicknessCount = 0;
  if (n < 4) return;
  const double* x = c.x.data();
  const double* y = c.y.data();
  const double* s = c.s.data();
  const double sl = FindLeftmostPoint(c);
  const double xl = SplineValue(sl, x, c.xp.data(), s, n);
  const double yl = SplineValue(sl, y, c.yp.data(), s, n);
  for (int i = 1; i <= n; ++i) {
    const double so = FindOppositePoint(c, s[i]);
    const double xo = SplineValue(so, x, c.xp.data(), s, n);
    const double yo = SplineValue(so, y, c.yp.data(), s, n);
    xCamber[i] = 0.5 * (x[i] + xo);
    yCamber[i] = 0.5 * (y[i] + yo);
    xThickness[i] = 0.5 * (x[i] + xo);
    yThickness[i] = 0.5 * std::fabs(y[i] - yo);
  }
  // The leftmost point closes both curves at the front, with zero thickness.
  xCamber[n + 1] = xl;
  yCamber[n + 1] = yl;
  xThickness[n + 1] = xl;
  yThickness[n + 1] = 0.0;
  camberCount = thicknessCount = n + 1;
  const double tolerance = 0.001 * (s[n] - s[1]);
  SortWithTolerance(tolerance, xCamber.data(), yCamber.data(), camberCount);
  SortWithTolerance(tolerance, xThickness.data(), yThickness.data(), thicknessCount);
  // Camber is the mean line's height above the chord line (leading edge to
  // trailing edge), not above the leftmost point, which on a cambered
  // section lies above the chord.
  for (int i = 1; i <= camberCount; ++i) yCamber[i] -= ChordLineY(c, xCamber[i]);
}

// The chord starts at the given nose point when the contour has one, otherwise at the leading edge
// found on the spline.
void CAirfoilGeometryEngine::ChordStart(const AirfoilContour& c, double& x, double& y) {
  x = c.hasNose ? c.xnose : c.xle;
  y = c.hasNose ? c.ynose : c.yle;
}

double CAirfoilGeometryEngine::ChordLineY(const AirfoilContour& c, double x) {
  double x0, y0;
  ChordStart(c, x0, y0);
  const double run = c.xte - x0;
  // An upright chord has no height as a function of x; the start's height stands in for it.
  if (std::fabs(run) < 1e-12) return y0;
  return y0 + (x - x0) * (c.yte - y0) / run;
}

// Finds the extreme by magnitude but returns it with its sign, so a section with negative camber
// yields a negative yMax. Needs x ascending. A single point is its own maximum; no points return
// false with zeros.
bool CAirfoilGeometryEngine::GetMax(const double* x, const double* y, int n, double& xMax, double& yMax) {
  xMax = yMax = 0.0;
  if (n < 2) {
    if (n == 1) {
      xMax = x[1];
      yMax = y[1];
    }
    return n == 1;
  }
  std::vector<double> yp(n + 1, 0.0);
  if (!SplineSegments(y, yp.data(), x, n)) return false;
  int best = 1;
  double xEst = x[1];
  double halfWidth = 0.5 * std::fabs(x[2] - x[1]);
  for (int i = 2; i <= n; ++i) {
    if (std::fabs(y[i]) > std::fabs(y[best])) {
      best = i;
      // The start is the middle of the interval before the largest point. With x = 0, 0.2, 0.4, 1
      // and the peak at 0.4, xEst is 0.3, halfWidth 0.4, and a step may be at most 0.2.
      xEst = 0.5 * (x[i] + x[i - 1]);
      halfWidth = i < n ? 0.5 * std::fabs(x[i + 1] - x[i - 1]) : 0.5 * std::fabs(x[i] - x[i - 1]);
    }
  }
  const double range = x[n] - x[1];
  double xm = xEst;
  bool converged = false;
  for (int iter = 0; iter < 10; ++iter) {
    const double d1 = SplineDeriv(xm, y, yp.data(), x, n);
    const double d2 = SplineDeriv2(xm, y, yp.data(), x, n);
    // An almost straight curve has no distinct peak; stopping here also keeps d2 from dividing by
    // zero below.
    if (std::fabs(d2 * range) < 1e-6) {
      converged = true;
      break;
    }
    const double limit = 0.5 * halfWidth;
    const double step = std::clamp(-d1 / d2, -limit, limit);
    xm += step;
    if (std::fabs(step) < 1e-5 * range) {
      converged = true;
      break;
    }
  }
  if (!converged) xm = xEst;
  xMax = xm;
  yMax = SplineValue(xm, y, yp.data(), x, n);
  return true;
}

// Clears the results first, so a contour with too few points reports zeros rather than the
// previous section's figures. The leading edge is refreshed before GetCamber, whose partner search
// starts from b.sle.
void CAirfoilGeometryEngine::GeometryParameters() {
  AirfoilContour& b = buffer_;
  geometry_ = Geometry{};
  if (b.n < 4) return;
  b.sle = FindLeadingEdge(b);
  b.xle = SplineValue(b.sle, b.x.data(), b.xp.data(), b.s.data(), b.n);
  b.yle = SplineValue(b.sle, b.y.data(), b.yp.data(), b.s.data(), b.n);
  b.xte = 0.5 * (b.x[1] + b.x[b.n]);
  b.yte = 0.5 * (b.y[1] + b.y[b.n]);
  b.chord = std::hypot(b.xte - b.xle, b.yte - b.yle);
  geometry_.chord = b.chord;
  const double curv = SplineCurvature(b.sle, b.x.data(), b.xp.data(), b.y.data(), b.yp.data(), b.s.data(), b.n);
  // The radius is the inverse curvature, so 50 gives 0.02; a nearly flat nose reports 0 instead of
  // a huge radius.
  geometry_.leRadius = std::fabs(curv) > 0.001 * (b.s[b.n] - b.s[1]) ? 1.0 / curv : 0.0;
  GetCamber(b);
  double x = 0.0, y = 0.0;
  if (GetMax(xThickness.data(), yThickness.data(), thicknessCount, x, y)) {
    // The stored curve holds half thicknesses, hence the factor 2.
    geometry_.thickness = 2.0 * y;
    geometry_.thicknessX = x;
  }
  if (GetMax(xCamber.data(), yCamber.data(), camberCount, x, y)) {
    geometry_.camber = y;
    geometry_.camberX = x;
  }
}

bool CAirfoilGeometryEngine::abcopy() {
  const AirfoilContour& b = buffer_;
  if (b.n < 2) {
    Warn(platform::LoadText(platform::text_id::kAbcopyBufferAirfoilNotAvailable));
    return false;
  }
  // Refused before current_ is touched, so the previous section stays in place.
  if (b.n > kMaxCopyPoints) {
    Warn(platform::text::StrFormat(platform::LoadText(platform::text_id::kMaxPanelNodesLine).c_str(), kMaxCopyPoints) +
         "\r\n" + platform::text::StrFormat(platform::LoadText(platform::text_id::kBufferPointsLine).c_str(), b.n) +
         "\r\n" + platform::LoadText(platform::text_id::kAirfoilCannotBeSet) + "\r\n" +
         platform::LoadText(platform::text_id::kTryPaneAtTopLevel));
    return false;
  }
  AirfoilContour& c = current_;
  int n = 0;
  for (int i = 1; i <= b.n; ++i) {
    // Compares with the last point kept, so a whole run of identical points shrinks to one. The
    // corners that doubled points marked in buffer_ are therefore splined smoothly in current_.
    if (n > 0 && b.x[i] == c.x[n] && b.y[i] == c.y[n]) continue;
    ++n;
    c.x[n] = b.x[i];
    c.y[n] = b.y[i];
  }
  c.n = n;
  SplineContour(c);
  return true;
}

// Returns 1 when the buffer was splined, measured and copied to current_, and 0 otherwise.
int CAirfoilGeometryEngine::SetBufferGeometry() {
  if (buffer_.n < 3) return 0;
  if (!SplineContour(buffer_)) return 0;
  GeometryParameters();
  return abcopy() ? 1 : 0;
}

// Every edit moves points, which makes arc length, slopes and leading edge stale. current_ is not
// updated here; that takes abcopy.
void CAirfoilGeometryEngine::Remeasure() {
  if (SplineContour(buffer_)) GeometryParameters();
}

void CAirfoilGeometryEngine::SetThicknessCamber(double camber, double thickness) {
  AirfoilContour& b = buffer_;
  if (b.n < 4) return;
  GetCamber(b);
  double xt = 0.0, yt = 0.0, xc = 0.0, yc = 0.0;
  const bool haveThickness = GetMax(xThickness.data(), yThickness.data(), thicknessCount, xt, yt);
  const bool haveCamber = GetMax(xCamber.data(), yCamber.data(), camberCount, xc, yc);
  // A zero maximum cannot be scaled: that quantity is left as it is.
  const double camberFactor = haveCamber && std::fabs(yc) > 1e-12 ? camber / yc : 1.0;
  // yt is a half thickness: a wanted 0.10 with yt = 0.06 gives 0.10 / 0.12, about 0.83.
  const double thicknessFactor = haveThickness && std::fabs(yt) > 1e-12 ? thickness / (2.0 * yt) : 1.0;
  double x0, y0;
  ChordStart(b, x0, y0);
  const double chord = std::hypot(b.xte - x0, b.yte - y0);
  if (chord <= 0.0) return;
  const double dxc = (b.xte - x0) / chord;
  const double dyc = (b.yte - y0) / chord;
  // New positions are collected apart from the contour, because the partner search for later
  // points must still see the old shape.
  std::vector<double> along(b.n + 1), across(b.n + 1);
  for (int i = 1; i <= b.n; ++i) {
    const double so = FindOppositePoint(b, b.s[i]);
    const double xo = SplineValue(so, b.x.data(), b.xp.data(), b.s.data(), b.n);
    const double yo = SplineValue(so, b.y.data(), b.yp.data(), b.s.data(), b.n);
    // In the chord frame from the leading edge, so the mean line's height
    // scaled is the camber measured above.
    const double x = b.x[i] - x0, y = b.y[i] - y0;
    const double xo2 = xo - x0, yo2 = yo - y0;
    // a and bb are the pair's mean along and across the chord, c and d half its difference. With a
    // level chord, y = 0.06, partner -0.04, camber factor 1.5 and thickness factor 0.8, the new
    // height is 0.015 + 0.04 = 0.055.
    const double a = ((x + xo2) * dxc + (y + yo2) * dyc) / 2.0;
    const double bb = camberFactor * ((y + yo2) * dxc - (x + xo2) * dyc) / 2.0;
    const double c = ((x - xo2) * dxc + (y - yo2) * dyc) / 2.0;
    const double d = thicknessFactor * ((y - yo2) * dxc - (x - xo2) * dyc) / 2.0;
    along[i] = a + c;
    across[i] = bb + d;
  }
  // The nose's partner lies across the nose, so scaling moves the nose off
  // the chord line, which would move the chord the camber is measured from.
  // The nose is put back, blended out over the front tenth of the chord so
  // the section behind it keeps the scaled camber.
  const int nose = NoseIndex(b);
  const double noseOffset = nose > 0 ? across[nose] : 0.0;
  for (int i = 1; i <= b.n; ++i) {
    // u falls from 1 at the chord's start to 0 at a tenth of the chord; squared, it also ends with
    // zero slope and leaves no kink. At the nose point along is 0 and u is 1, so it lands on its
    // old coordinates exactly and NoseIndex still finds it.
    const double u = std::clamp(1.0 - along[i] / (0.1 * chord), 0.0, 1.0);
    const double h = across[i] - noseOffset * u * u;
    b.x[i] = x0 + along[i] * dxc - h * dyc;
    b.y[i] = y0 + h * dxc + along[i] * dyc;
  }
  Remeasure();
}

// Shifts the maxima along x by stretching the camber and thickness curves, then rebuilds y from
// them at unchanged x. A position of zero or less leaves that curve alone. A tilted chord brings a
// warning but does not stop the work.
void CAirfoilGeometryEngine::MoveMaxima(double camberPosition, double thicknessPosition) {
  AirfoilContour& b = buffer_;
  if (b.n < 4) return;
  const double angle = std::atan2(b.yle - b.yte, b.xte - b.xle) / kDegree;
  if (std::fabs(angle) > 1.0) {
    Warn(std::string(platform::LoadText(platform::text_id::kWarningHighDoesNotWorkWell)) +
         platform::text::StrFormat(platform::LoadText(platform::text_id::kCurrentChordlineAngle52fProceeding).c_str(),
                                   angle));
  }
  const double sl = FindLeftmostPoint(b);
  GetCamber(b);
  double xt = 0.0, yt = 0.0, xc = 0.0, yc = 0.0;
  const bool haveThickness = GetMax(xThickness.data(), yThickness.data(), thicknessCount, xt, yt);
  const bool haveCamber = GetMax(xCamber.data(), yCamber.data(), camberCount, xc, yc);

  // Maps x so that the old maximum lands on the new position, ends fixed.
  auto remap = [](double* xs, int count, double oldX, double newX) {
    if (count < 2) return;
    // Three knots in 1-based arrays: front, old maximum, rear. Moving 0.3 to 0.4 on a curve from 0
    // to 1 gives slopes of about 1.33, 1.10 and 0.86. The old maximum must lie strictly between
    // the ends, or the curve is left unchanged.
    const double from[4] = {0.0, xs[1], oldX, xs[count]};
    const double to[4] = {0.0, xs[1], newX, xs[count]};
    if (!(from[1] < from[2] && from[2] < from[3])) return;
    double slopes[4] = {0.0, 0.0, 0.0, 0.0};
    SplineAveragedSlopes(to, slopes, from, 3);
    for (int i = 1; i <= count; ++i) xs[i] = SplineValue(xs[i], to, slopes, from, 3);
  };
  if (thicknessPosition > 0.0 && haveThickness) remap(xThickness.data(), thicknessCount, xt, thicknessPosition);
  if (camberPosition > 0.0 && haveCamber) remap(xCamber.data(), camberCount, xc, camberPosition);

  std::vector<double> ct(camberCount + 1, 0.0), tt(thicknessCount + 1, 0.0);
  if (!SplineSegments(yCamber.data(), ct.data(), xCamber.data(), camberCount)) return;
  if (!SplineSegments(yThickness.data(), tt.data(), xThickness.data(), thicknessCount)) return;
  // Looked up before y changes, since NoseIndex matches the coordinates exactly.
  const int nose = NoseIndex(b);
  for (int i = 1; i <= b.n; ++i) {
    const double x = b.x[i];
    const double cam = SplineValue(x, yCamber.data(), ct.data(), xCamber.data(), camberCount);
    const double thk = SplineValue(x, yThickness.data(), tt.data(), xThickness.data(), thicknessCount);
    const double base = ChordLineY(b, x);
    // b.s and sl still describe the old contour, so the choice of side is unaffected by points
    // already rewritten.
    b.y[i] = b.s[i] <= sl ? base + cam + thk : base + cam - thk;
  }
  // As in SetThicknessCamber: the nose back on the chord line, blended out
  // over the front tenth of the chord.
  if (nose > 0 && b.xte - b.xnose > 0.0) {
    const double offset = b.y[nose] - b.ynose;
    for (int i = 1; i <= b.n; ++i) {
      const double u = std::clamp(1.0 - (b.x[i] - b.xnose) / (0.1 * (b.xte - b.xnose)), 0.0, 1.0);
      b.y[i] -= offset * u * u;
    }
    // Set outright because the subtraction above may round, and NoseIndex compares without
    // tolerance.
    b.y[nose] = b.ynose;
  }
  Remeasure();
}

// Returns 0 when there is no given nose or no point matches it; as points count from 1, 0 cannot
// be mistaken for one.
int CAirfoilGeometryEngine::NoseIndex(const AirfoilContour& c) {
  for (int i = 1; i <= c.n && c.hasNose; ++i) {
    if (c.x[i] == c.xnose && c.y[i] == c.ynose) return i;
  }
  return 0;
}

// Opens or closes the trailing edge to the wanted gap by moving the two sides apart equally. From
// 0.002 to 0.010, each end point moves 0.004. A blend of 0 moves just the end points, and 1
// spreads the change linearly back to the leading edge.
void CAirfoilGeometryEngine::SetTrailingEdgeGap(double gap, double blend) {
  AirfoilContour& b = buffer_;
  if (b.n < 4) return;
  const int n = b.n;
  const double dx = b.x[1] - b.x[n];
  const double dy = b.y[1] - b.y[n];
  const double g = std::hypot(dx, dy);
  const double xt = b.xte - b.xle;
  const double yt = b.yte - b.yle;
  const double q = xt * xt + yt * yt;
  if (q <= 0.0) return;
  double ux, uy;
  // A gap of rounding size has no direction of its own: use the end tangents.
  if (g > 1e-7 * std::sqrt(q)) {
    ux = dx / g;
    uy = dy / g;
  } else {
    // The averaged end tangents point downstream; turned by a quarter they point from the lower
    // side to the upper, the same sense as dx and dy above.
    ux = -(b.yp[n] - b.yp[1]) / 2.0;
    uy = (b.xp[n] - b.xp[1]) / 2.0;
  }
  blend = std::clamp(blend, 0.0, 1.0);
  const double dg = gap - g;
  for (int i = 1; i <= n; ++i) {
    const double xoc = ((b.x[i] - b.xle) * xt + (b.y[i] - b.yle) * yt) / q;
    double w;
    // With blend 0.5, halfway along the chord, w is exp(-0.5), about 0.61, so the offset there is
    // about 0.15 dg. Zero blend is kept out of this branch because of the division.
    if (blend != 0.0) w = std::exp(-std::min((1.0 / blend - 1.0) * (1.0 - xoc), 15.0));
    else w = (i == 1 || i == n) ? 1.0 : 0.0;
    const double offset = w * xoc * dg / 2.0;
    const double sign = b.s[i] <= b.sle ? 1.0 : -1.0;
    b.x[i] += sign * offset * ux;
    b.y[i] += sign * offset * uy;
  }
  Remeasure();
}

void CAirfoilGeometryEngine::SetLeadingEdgeRadius(double radius, double blend) {
  const AirfoilContour& c = current_;
  if (c.n < 4) return;
  const double curv = SplineCurvature(c.sle, c.x.data(), c.xp.data(), c.y.data(), c.yp.data(), c.s.data(), c.n);
  // The wanted radius over the present one: curvature 50 and radius 0.03 give 1.5. The curvature
  // is that of current_ while buffer_ is scaled, so the result matches the request when both hold
  // the same shape.
  const double factor = radius * curv;
  ScaleLeadingEdge(factor, blend > 0.001 ? blend : 0.001);
}

void CAirfoilGeometryEngine::ScaleLeadingEdge(double factor, double blend) {
  AirfoilContour& b = buffer_;
  if (b.n < 4 || b.chord <= 0.0) return;
  const double dxc = (b.xte - b.xle) / b.chord;
  const double dyc = (b.yte - b.yle) / b.chord;
  // Near a round nose the thickness grows with the square root of the radius, so the thickness
  // there is scaled by the root of factor. The mean line stays as it is.
  const double k = 1.0 - std::sqrt(std::fabs(factor));
  std::vector<double> nx(b.n + 1), ny(b.n + 1);
  for (int i = 1; i <= b.n; ++i) {
    const double so = FindOppositePoint(b, b.s[i]);
    const double xo = SplineValue(so, b.x.data(), b.xp.data(), b.s.data(), b.n);
    const double yo = SplineValue(so, b.y.data(), b.yp.data(), b.s.data(), b.n);
    const double xbar = (b.x[i] - b.xle) * dxc + (b.y[i] - b.yle) * dyc;
    const double ybar = (b.y[i] - b.yle) * dxc - (b.x[i] - b.xle) * dyc;
    const double ybarOpp = (yo - b.yle) * dxc - (xo - b.xle) * dyc;
    const double t = std::min(xbar / b.chord / blend, 15.0);
    // The thickness multiplier is 1 - k exp(-t). For factor 4, k is -1: twice the thickness at the
    // nose, about 1.37 times at the blend distance, and almost unchanged far behind.
    const double ybarNew = ((1.0 - std::exp(-t) * k) * (ybar - ybarOpp) + (ybar + ybarOpp)) / 2.0;
    nx[i] = b.xle + xbar * dxc - ybarNew * dyc;
    ny[i] = b.yle + xbar * dyc + ybarNew * dxc;
  }
  // Copied back after the loop, since each partner search above needs the whole unscaled contour.
  for (int i = 1; i <= b.n; ++i) {
    b.x[i] = nx[i];
    b.y[i] = ny[i];
  }
  Remeasure();
}
