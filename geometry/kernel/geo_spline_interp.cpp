/*
 * Builds cubic splines through m points, as n poles and n + 4 knots, with n = m + 2 for open and m
 * + 3 for closed curves. Point j sits at knots[3 + j], so each interior point gives one equation
 * in three neighbouring poles. Open curves add a derivative condition at each end and solve a
 * tridiagonal system. Closed ones join smoothly at the first point, which adds two corner entries
 * and calls for the cyclic solver. Knots come first, then end conditions, then the solve; the
 * outermost poles are recovered last.
 */
#include "geometry/kernel/geo_spline_interp.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_knots.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {
GeoPoint Add(const GeoPoint& a, const GeoPoint& b) { return {a.x + b.x, a.y + b.y}; }
GeoPoint Sub(const GeoPoint& a, const GeoPoint& b) { return {a.x - b.x, a.y - b.y}; }
GeoPoint Scale(const GeoPoint& a, double s) { return {a.x * s, a.y * s}; }

// Fills knots[4 .. 3 + chords] from the chord lengths (or their roots), scales
// them to end at the chord count and clamps both ends.
bool ChordKnots(const GeoPoint* points, int m, bool closed, bool centripetal, double* knots) {
  // A closed curve has one more chord, from the last point back to the first, which the modulo
  // below picks up.
  const int chords = closed ? m : m - 1;
  const int n = chords + 3;
  for (int i = 0; i < 4; ++i) knots[i] = 0;
  for (int c = 0; c < chords; ++c) {
    double len = PointDistance(points[c], points[(c + 1) % m]);
    // Coinciding neighbours would give a zero knot interval and later divisions by zero. In a
    // closed curve this also rejects a last point that repeats the first.
    if (len <= GeoEps) return false;
    knots[4 + c] = knots[3 + c] + (centripetal ? std::sqrt(len) : len);
  }
  // n - 3 is the chord count. Three points with chords 1 and 3 give knots 1 and 4, scaled by 2 / 4
  // to 0.5 and 2, so the average interval is 1.
  double scale = (n - 3) / knots[n];
  for (int i = 4; i <= n; ++i) knots[i] *= scale;
  for (int i = n + 1; i <= n + 3; ++i) knots[i] = knots[n];
  return true;
}

// Type 0 spaces knots by the roots of the chord lengths, type 3 by the lengths themselves; types 1
// and 2 ignore the distances. Type 4, knots supplied by the caller, is handled before this point
// and fails here.
bool Knots(const GeoPoint* points, int m, int type, bool closed, double* knots) {
  const int n = closed ? m + 3 : m + 2;
  switch (type) {
    case 0:
    case 3:
      return ChordKnots(points, m, closed, type == 0, knots);
    case 1:
      UniformKnotsShifted(n, 4, knots);
      return true;
    case 2:
      UniformClampedKnots(n, 4, knots);
      return true;
    default:
      return false;
  }
}

// Values of the three cubic basis functions that are non-zero at knots[j + 3].
void BasisAtKnot(const double* t, int j, double* lower, double* diag, double* upper) {
  *lower = (t[j + 4] - t[j + 3]) * (t[j + 4] - t[j + 3]) / ((t[j + 4] - t[j + 1]) * (t[j + 4] - t[j + 2]));
  *upper = (t[j + 3] - t[j + 2]) * (t[j + 3] - t[j + 2]) / ((t[j + 5] - t[j + 2]) * (t[j + 4] - t[j + 2]));
  *diag = 1 - *lower - *upper;
}
}  // namespace

bool ComputeInterpolationKnots(const GeoPoint* points, int m, int knotType, double* knots) {
  return Knots(points, m, knotType, false, knots);
}

bool ComputeClosedInterpolationKnots(const GeoPoint* points, int m, int knotType, double* knots) {
  return Knots(points, m, knotType, true, knots);
}

// Derivative at a of the parabola through A, B and C at parameters a, b and c. For values 0, 1, 4
// at 0, 1, 2 it gives 1 * 2 - 4 * 1/2 = 0, the slope of t^2 at 0. Descending parameters work as
// well, since the signs cancel.
bool ThreePointDerivative(const GeoPoint& A, const GeoPoint& B, const GeoPoint& C, double a, double b, double c,
                          GeoPoint* out) {
  if (std::fabs(b - a) <= GeoEps || std::fabs(c - b) <= GeoEps) return false;
  *out = Sub(Scale(Sub(B, A), (c - a) / ((b - a) * (c - b))), Scale(Sub(C, A), (b - a) / ((c - b) * (c - a))));
  return true;
}

// Component of chord along v, so the length of v does not matter: chord (3, 4) and v (2, 0) give a
// factor of 6 / 4 = 1.5 and the result (3, 0).
bool ProjectOnDirection(const GeoPoint& chord, const GeoPoint& v, GeoPoint* out) {
  double vv = DotProduct(v, v);
  if (std::fabs(v.x) + std::fabs(v.y) <= GeoEps || vv <= 0) return false;
  *out = Scale(v, DotProduct(chord, v) / vv);
  return true;
}

// Type 0 estimates the derivative from the points, type 1 takes v as the full derivative including
// its length, and type 2 takes only the direction of v and sizes it by the first chord. With two
// points no parabola exists, so the chord serves; chord-length knots then span exactly 1.
bool StartTangentCondition(const GeoPoint* q, int m, const double* t, const GeoPoint& v, int type, GeoPoint* d) {
  switch (type) {
    case 0:
      if (m == 2) {
        *d = Sub(q[1], q[0]);
        return true;
      }
      return ThreePointDerivative(q[0], q[1], q[2], t[3], t[4], t[5], d);
    case 1:
      *d = v;
      return true;
    case 2:
      return ProjectOnDirection(Sub(q[1], q[0]), v, d);
    default:
      return false;
  }
}

bool EndTangentCondition(const GeoPoint* q, int m, const double* t, const GeoPoint& v, int type, GeoPoint* d) {
  const int n = m + 2;
  switch (type) {
    case 0:
      if (m == 2) {
        *d = Sub(q[1], q[0]);
        return true;
      }
      // Runs backwards from the last point with descending knots, yet the result still points
      // forward along the curve, as SolveClampedCubic expects.
      return ThreePointDerivative(q[m - 1], q[m - 2], q[m - 3], t[n], t[n - 1], t[n - 2], d);
    case 1:
      *d = v;
      return true;
    case 2:
      return ProjectOnDirection(Sub(q[m - 1], q[m - 2]), v, d);
    default:
      return false;
  }
}

// LU elimination without row exchanges, so a pivot near zero fails even where swapping rows could
// help. lower[0] is not read, nor is the last entry of upper. Diagonal 2, 2 with off-diagonals 1,
// 1 gives factor 0.5 and pivots 2 and 1.5.
bool FactorTridiagonal(const double* diag, const double* lower, const double* upper, int size, double* pivot,
                       double* factor) {
  if (size < 1) return false;
  pivot[0] = diag[0];
  factor[0] = 0;
  if (std::fabs(pivot[0]) <= GeoEps) return false;
  for (int i = 1; i < size; ++i) {
    factor[i] = lower[i] / pivot[i - 1];
    pivot[i] = diag[i] - factor[i] * upper[i - 1];
    if (std::fabs(pivot[i]) <= GeoEps) return false;
  }
  return true;
}

void SubstituteTridiagonal(const double* upper, const double* pivot, const double* factor, const double* rhs, int size,
                           int dims, double* x) {
  // In place in x, so that x may be rhs itself.
  for (int c = 0; c < dims; ++c) x[c] = rhs[c];
  // Forward sweep. Row i of rhs is read before x overwrites it, and the earlier rows are needed
  // only in their new form, which is why aliasing works.
  for (int i = 1; i < size; ++i)
    for (int c = 0; c < dims; ++c) x[i * dims + c] = rhs[i * dims + c] - factor[i] * x[(i - 1) * dims + c];
  for (int c = 0; c < dims; ++c) x[(size - 1) * dims + c] /= pivot[size - 1];
  // Back substitution. With pivots 2 and 1.5, factor 0.5 and rhs 3, 3, the sweep leaves 3 and 1.5,
  // then x[1] = 1 and x[0] = (3 - 1) / 2 = 1.
  for (int i = size - 2; i >= 0; --i)
    for (int c = 0; c < dims; ++c) x[i * dims + c] = (x[i * dims + c] - upper[i] * x[(i + 1) * dims + c]) / pivot[i];
}

bool SolveTridiagonalSystem(const double* diag, const double* lower, const double* upper, const double* rhs, int size,
                            int dims, double* x) {
  // One block holds both the pivots and the factors. A size below 1 allocates nothing and is
  // refused by the factorisation before the pointers are used.
  std::vector<double> work(2 * static_cast<std::size_t>(size > 0 ? size : 0));
  double* pivot = work.data();
  double* factor = pivot + size;
  if (!FactorTridiagonal(diag, lower, upper, size, pivot, factor)) return false;
  SubstituteTridiagonal(upper, pivot, factor, rhs, size, dims, x);
  return true;
}

// cornerTop is the entry in row 0, last column; cornerBottom the one in the last row, column 0.
// Elimination fills only the last column and last row, so these are stored as vectors and the cost
// stays linear in size.
bool FactorCyclicTridiagonal(const double* diag, const double* lower, const double* upper, double cornerTop,
                             double cornerBottom, int size, GeoCyclicFactors* f) {
  if (size < 1) return false;
  f->diag.assign(diag, diag + size);
  f->upper.assign(upper, upper + size);
  f->column.assign(static_cast<std::size_t>(size), 0.0);
  f->down.assign(static_cast<std::size_t>(size), 0.0);
  f->across.assign(static_cast<std::size_t>(size), 0.0);
  if (size < 2) {
    // With one unknown both corners fall on the single diagonal entry.
    f->diag[0] += cornerTop + cornerBottom;
    return std::fabs(f->diag[0]) > GeoEps;
  }
  const int last = size - 1;
  std::vector<double>& d = f->diag;
  std::vector<double>& u = f->upper;
  std::vector<double>& col = f->column;
  // Rows 0 .. last-1 keep their diagonal, upper entry and the entry in the
  // last column; the last row keeps its entries in the columns before it.
  std::vector<double> row(static_cast<std::size_t>(size), 0.0);
  col[0] = cornerTop;
  // The entry above the last diagonal belongs to the last column, so it moves there and is cleared
  // in u. For size 2 it shares its place with cornerTop, hence the addition; the last row does the
  // same with lower and cornerBottom.
  col[last - 1] += u[last - 1];
  u[last - 1] = 0;
  row[0] = cornerBottom;
  row[last - 1] += lower[last];
  for (int i = 0; i < last; ++i) {
    if (std::fabs(d[i]) <= GeoEps) return false;
    // Row last - 1 has no ordinary row beneath it; its effect on the last row goes through across
    // alone.
    if (i + 1 < last) {
      f->down[i + 1] = lower[i + 1] / d[i];
      d[i + 1] -= f->down[i + 1] * u[i];
      col[i + 1] -= f->down[i + 1] * col[i];
    }
    f->across[i] = row[i] / d[i];
    if (i + 1 < last) row[i + 1] -= f->across[i] * u[i];
    d[last] -= f->across[i] * col[i];
  }
  return std::fabs(d[last]) > GeoEps;
}

// Replays the stored elimination on the right-hand side. The last unknown is solved first because
// every other row refers to it through column.
void SubstituteCyclicTridiagonal(const GeoCyclicFactors& f, const double* rhs, int size, int dims, double* x) {
  for (int i = 0; i < size * dims; ++i) x[i] = rhs[i];
  if (size < 2) {
    for (int c = 0; c < dims; ++c) x[c] /= f.diag[0];
    return;
  }
  const int last = size - 1;
  for (int i = 0; i < last; ++i)
    for (int c = 0; c < dims; ++c) {
      if (i + 1 < last) x[(i + 1) * dims + c] -= f.down[i + 1] * x[i * dims + c];
      x[last * dims + c] -= f.across[i] * x[i * dims + c];
    }
  for (int c = 0; c < dims; ++c) x[last * dims + c] /= f.diag[last];
  for (int i = last - 1; i >= 0; --i)
    for (int c = 0; c < dims; ++c) {
      double next = i + 1 < last ? f.upper[i] * x[(i + 1) * dims + c] : 0.0;
      x[i * dims + c] = (x[i * dims + c] - next - f.column[i] * x[last * dims + c]) / f.diag[i];
    }
}

bool SolveCyclicTridiagonalSystem(const double* diag, const double* lower, const double* upper, double cornerTop,
                                  double cornerBottom, const double* rhs, int size, int dims, double* x) {
  GeoCyclicFactors factors;
  if (!FactorCyclicTridiagonal(diag, lower, upper, cornerTop, cornerBottom, size, &factors)) return false;
  SubstituteCyclicTridiagonal(factors, rhs, size, dims, x);
  return true;
}

// The unknowns are p[1] .. p[m]; the two outer poles follow from them afterwards. Needs m >= 2 and
// non-zero first and last intervals. p is written only once the system is solved.
bool SolveClampedCubic(const GeoPoint* q, int m, const double* t, const GeoPoint& d0, const GeoPoint& d1,
                       GeoPoint* p) {
  const int n = m + 2, size = n - 2;
  std::vector<double> diag(size), lower(size, 0.0), upper(size, 0.0);
  std::vector<GeoPoint> rhs(size), x(size);
  double c = (t[5] - t[3]) / (t[5] - t[2]);
  diag[0] = c;
  upper[0] = 1 - c;
  // The right side is the second Bezier pole of the first span, q[0] plus a third of the interval
  // times d0. The row expresses it through p[1] and p[2]; with clamped knots c is 1 and it is p[1]
  // itself.
  rhs[0] = Add(q[0], Scale(d0, (t[4] - t[3]) / 3));
  for (int j = 1; j <= n - 4; ++j) {
    BasisAtKnot(t, j, &lower[j], &diag[j], &upper[j]);
    rhs[j] = q[j];
  }
  double e = (t[n] - t[n - 2]) / (t[n + 1] - t[n - 2]);
  lower[size - 1] = 1 - e;
  diag[size - 1] = e;
  upper[size - 1] = 0;
  rhs[size - 1] = Sub(q[m - 1], Scale(d1, (t[n] - t[n - 1]) / 3));
  // The points are passed as a flat array, two doubles per row, which relies on GeoPoint being
  // exactly x followed by y.
  if (!SolveTridiagonalSystem(diag.data(), lower.data(), upper.data(), &rhs[0].x, size, 2, &x[0].x)) return false;
  for (int i = 0; i < size; ++i) p[i + 1] = x[i];
  const GeoPoint& p1 = p[1];
  // Extrapolates p[0] so that the curve starts at q[0] with derivative d0. For clamped knots the
  // ratio is 1 and the d0 term vanishes, leaving p[0] = q[0].
  p[0] = Add(p1, Scale(Sub(Sub(q[0], p1), Scale(d0, (t[3] - t[2]) / 3)), (t[4] - t[1]) / (t[4] - t[3])));
  const GeoPoint& pl = p[n - 2];
  p[n - 1] =
      Add(pl, Scale(Add(Sub(q[m - 1], pl), Scale(d1, (t[n + 1] - t[n]) / 3)), (t[n + 2] - t[n - 1]) / (t[n] - t[n - 1])));
  return true;
}

// Expects both ends clamped, so that the curve starts and ends on its outer poles. Equal first
// derivatives at the joint express p[n - 2] through p[1], which leaves m unknowns, p[1] .. p[n -
// 3].
bool SolveClosedCubic(const GeoPoint* q, int m, const double* t, GeoPoint* p) {
  const int n = m + 3, size = n - 3;
  std::vector<double> diag(size), lower(size, 0.0), upper(size, 0.0);
  std::vector<GeoPoint> rhs(size), x(size);
  const double e = 1 / (t[4] - t[3]), g = 1 / (t[n] - t[n - 2]), h = 1 / (t[n] - t[n - 1]);
  const double L = (g + e) * (h + e);
  // Row 0 demands equal second derivatives at the joint, with p[n - 2] already replaced. Its
  // coefficients sum to 1, from which diag[0] follows.
  upper[0] = -(e / (t[5] - t[3])) / L;
  const double cornerTop = h * g / L;
  diag[0] = 1 - upper[0] - cornerTop;
  rhs[0] = q[0];
  for (int j = 1; j <= n - 5; ++j) {
    BasisAtKnot(t, j, &lower[j], &diag[j], &upper[j]);
    rhs[j] = q[j];
  }
  const double f = (1 / (t[n] - t[n - 3])) / h, gamma = g / h, rho = e / h;
  lower[size - 1] = f * gamma;
  diag[size - 1] = gamma * (2 - gamma - f);
  upper[size - 1] = 0;
  const double cornerBottom = -(1 - gamma) * (1 - gamma) * rho;
  // The last point's equation also involves p[n - 2], with weight (1 - gamma)^2. Substituting it
  // sends one share to p[1] as cornerBottom and the other to q[0] on this side. With unit
  // intervals gamma is 0.5 and rho is 1, giving -0.25 and 0.5.
  rhs[size - 1] = Sub(q[m - 1], Scale(q[0], (1 - gamma) * (1 - gamma) * (rho + 1)));
  if (!SolveCyclicTridiagonalSystem(diag.data(), lower.data(), upper.data(), cornerTop, cornerBottom, &rhs[0].x, size,
                                    2, &x[0].x))
    return false;
  p[0] = p[n - 1] = q[0];
  for (int i = 0; i < size; ++i) p[i + 1] = x[i];
  p[n - 2] = Add(q[0], Scale(Sub(q[0], p[1]), rho));
  return true;
}

// The weights s are at least 1, so these blends extrapolate; the curve keeps its shape while its
// end poles move. For knots -2, -1, 0, 1, 2 at the start, X = 2 p0 - p1, Y = 1.5 p1 - 0.5 p2 and
// the new p0 is 3 X - 2 Y.
void ReinsertEndKnots(int n, const double* t, bool start, bool end, GeoPoint* p) {
  // Blends that move the end poles from knots clamped at the end to the given ones.
  auto blend = [](const GeoPoint& a, const GeoPoint& b, double s) { return Add(Scale(a, s), Scale(b, 1 - s)); };
  auto redo = [&](GeoPoint* p0, GeoPoint* p1, const GeoPoint& p2, double t1, double t2, double t3, double t4,
                  double t5) {
    GeoPoint X = blend(*p0, *p1, (t4 - t2) / (t4 - t3));
    GeoPoint Y = blend(*p1, p2, (t5 - t2) / (t5 - t3));
    *p0 = blend(X, Y, (t4 - t1) / (t4 - t3));
    *p1 = Y;
  };
  if (start) redo(&p[0], &p[1], p[2], t[1], t[2], t[3], t[4], t[5]);
  // The same steps mirrored: every knot difference changes sign, so the ratios hold.
  if (end) redo(&p[n - 1], &p[n - 2], p[n - 3], t[n + 2], t[n + 1], t[n], t[n - 1], t[n - 2]);
}

// Borrows the caller's knot array: the outer knots are clamped for the solve and put back even
// when it fails. They must be restored before ReinsertEndKnots, which reads the original values.
bool SolveClosedCubicWithEnds(const GeoPoint* q, int m, double* t, GeoPoint* p) {
  const int n = m + 3;
  const double s1 = t[1], s2 = t[2], e1 = t[n + 1], e2 = t[n + 2];
  const bool start = t[3] - t[1] > GeoEps, end = t[n + 2] - t[n] > GeoEps;
  if (start) t[1] = t[2] = t[3];
  if (end) t[n + 1] = t[n + 2] = t[n];
  bool ok = SolveClosedCubic(q, m, t, p);
  t[1] = s1;
  t[2] = s2;
  t[n + 1] = e1;
  t[n + 2] = e2;
  if (ok) ReinsertEndKnots(n, t, start, end, p);
  return ok;
}

// With knot type 4 knots is input, otherwise output. poles needs room for m + 2 points and knots
// for m + 6 values. A failure leaves poles untouched, though knots may already be filled.
bool InterpolateOpenCubic(const GeoPoint* points, int m, int knotType, const GeoPoint& startVector, int startCondition,
                          const GeoPoint& endVector, int endCondition, GeoPoint* poles, double* knots) {
  if (!points || m < 2) return false;
  if (knotType != 4 && !ComputeInterpolationKnots(points, m, knotType, knots)) return false;
  GeoPoint d0, d1;
  if (!StartTangentCondition(points, m, knots, startVector, startCondition, &d0)) return false;
  if (!EndTangentCondition(points, m, knots, endVector, endCondition, &d1)) return false;
  return SolveClampedCubic(points, m, knots, d0, d1, poles);
}

bool InterpolateClosedCubic(const GeoPoint* points, int m, int knotType, GeoPoint* poles, double* knots) {
  if (!points || m < 3 || knotType == 4) return false;
  if (!ComputeClosedInterpolationKnots(points, m, knotType, knots)) return false;
  return SolveClosedCubicWithEnds(points, m, knots, poles);
}
