/*
 * Edits and evaluates B-splines one knot window at a time. Clamping, extraction and unwrapping all
 * rest on KnotInsertRow, repeated until a parameter has enough multiplicity for the curve point
 * there to be a pole. Evaluation is a chain of separate stages: SplineDerivativesAt gives rows for
 * the poles as stored, RationalDerivatives divides out the weight, and OffsetDerivatives adds the
 * normal, which is itself built on the speed. The normal and offset stages need input rows one
 * order higher than they return. No state is kept between calls; results go to the caller's arrays
 * or into the spline.
 */
#include "geometry/kernel/geo_spline_record.h"

#include <cmath>
#include <cstring>

#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_work_buffer.h"
#include "geometry/kernel/geo_knots.h"
#include "geometry/kernel/geo_tolerance.h"

double* SplinePoles(const GeoSpline* spline) { return spline->poles; }
int SplinePoleCount(const GeoSpline* spline) { return spline->n; }
int SplineOrder(const GeoSpline* spline) { return spline->order; }
void SetSplineOffset(GeoSpline* spline, double d) { spline->offset = d; }

void SplineParamRange(const GeoSpline* spline, GeoParam* start, GeoParam* end) {
  int k = spline->order, n = spline->n;
  if (start) *start = {spline->knots[k - 1], k - 1, 0};
  if (end) *end = {spline->knots[n], n - 1, 0};
}

// A parameter within GeoEps of the end knot counts as lying on it, not inside.
bool SplineStartInside(const GeoSpline* spline, double t) { return t > spline->knots[spline->order - 1] + GeoEps; }

bool SplineEndInside(const GeoSpline* spline, double t) { return t < spline->knots[spline->n] - GeoEps; }

bool SplineRangeInside(const GeoSpline* spline, double start, double end) {
  return SplineStartInside(spline, start) && SplineEndInside(spline, end);
}

bool LocateKnotSpan(int n, int k, const double* knots, GeoParam* param) {
  double t = param->t;
  if (t < knots[k - 1] || t > knots[n]) return false;
  // Any hint is accepted, as it is first brought into k - 1 to n - 1. The walk up passes repeated
  // knots: with k = 4, n = 6 and knots 0 0 0 0 1 1 2 2 2 2, t = 1 moves from span 3 past the empty
  // span 4 to span 5.
  int span = param->span;
  if (span < k - 1) span = k - 1;
  if (span > n - 1) span = n - 1;
  while (span < n - 1 && t >= knots[span + 1]) ++span;
  while (span >= k && t < knots[span]) --span;
  param->span = span;
  return true;
}

bool SplineLocateSpan(const GeoSpline* spline, GeoParam* param) {
  return LocateKnotSpan(spline->n, spline->order, spline->knots, param);
}

void SetSplinePoles(const GeoPoint* points, GeoSpline* spline) {
  for (int i = 0; i < spline->n; ++i) {
    spline->poles[3 * i] = points[i].x;
    spline->poles[3 * i + 1] = points[i].y;
    // With weight 1 the Cartesian coordinates serve unchanged as x*w and y*w.
    spline->poles[3 * i + 2] = 1.0;
  }
}

void SetSplineKnots(const double* knots, GeoSpline* spline) {
  if (knots)
    std::memcpy(spline->knots, knots, sizeof(double) * static_cast<std::size_t>(spline->n + spline->order));
  else
    UniformKnotsShifted(spline->n, spline->order, spline->knots);
}

// ---- knot insertion ----

void KnotInsertRow(const double* poles, int k, const double* knots, int dims, double x, double* out) {
  // Computed from the last row down so that out may overlap poles.
  GeoWorkBuffer<64> buffer(static_cast<std::size_t>(k) * dims);
  double* src = buffer.data();
  // Rows are blended from this copy, so writing to out cannot spoil a pole that is still needed.
  std::memcpy(src, poles, sizeof(double) * k * dims);
  // The outer poles pass through unchanged; only the k - 1 rows between them are blended.
  for (int d = 0; d < dims; ++d) out[k * dims + d] = src[(k - 1) * dims + d];
  for (int i = k - 1; i >= 1; --i) {
    // For k = 4, knots 0 to 7 in unit steps and x = 3, alpha is 0, 1/3 and 2/3 for i = 3, 2 and 1.
    // If the two knots coincide there is nothing to divide by, and one of the two poles is taken
    // whole.
    double denom = knots[i + k - 1] - knots[i];
    double alpha = denom > 0 ? (x - knots[i]) / denom : (x > knots[i] ? 1.0 : 0.0);
    for (int d = 0; d < dims; ++d)
      out[i * dims + d] = (1 - alpha) * src[(i - 1) * dims + d] + alpha * src[i * dims + d];
  }
  for (int d = 0; d < dims; ++d) out[d] = src[d];
}

namespace {
// Window state for repeated insertion: k poles and 2k knots.
struct Window {
  int k;
  int dims;
  // One buffer: k poles, 2k knots and a row of k + 1 poles.
  GeoWorkBuffer<128> storage;
  struct View {
    double* p;
    double* data() { return p; }
    double& operator[](std::size_t i) { return p[i]; }
  };
  // These point into storage, which has to be declared before them: members are initialised in
  // declaration order.
  View poles, knots, row;

  Window(const double* p, int k_, const double* kn, int dims_)
      : k(k_), dims(dims_), storage(static_cast<std::size_t>(2 * k_ + 1) * dims_ + 2 * k_),
        poles{storage.data()}, knots{storage.data() + static_cast<std::size_t>(k_) * dims_},
        row{storage.data() + static_cast<std::size_t>(k_) * dims_ + 2 * k_} {
    std::memcpy(poles.p, p, sizeof(double) * k * dims);
    // Only knots[1 .. 2k-2] are read; the outer two are copied as duplicates.
    for (int i = 1; i <= 2 * k - 2; ++i) knots[i] = kn[i];
    knots[0] = knots[1];
    knots[2 * k - 1] = knots[2 * k - 2];
  }

  void ClampAtStart() {
    double a = knots[k - 1];
    int mult = 0;
    // Knots already equal to a need no insertion. For k = 4 with single knots the count is 1 and
    // two insertions follow, after which knots[1] to knots[3] all equal a.
    for (int i = k - 1; i >= 1 && std::fabs(knots[i] - a) <= GeoEps; --i) ++mult;
    for (; mult < k - 1; ++mult) {
      KnotInsertRow(poles.data(), k, knots.data(), dims, a, row.data());
      // Row 0 acts only before a, so it is dropped and the window keeps k poles. The lower knots
      // move down in step, while knots[k] and those above stay in place.
      std::memcpy(poles.data(), row.data() + dims, sizeof(double) * k * dims);
      for (int i = 0; i < k - 1; ++i) knots[i] = knots[i + 1];
      knots[k - 1] = a;
    }
  }

  void ClampAtEnd() {
    double b = knots[k];
    int mult = 0;
    for (int i = k; i <= 2 * k - 2 && std::fabs(knots[i] - b) <= GeoEps; ++i) ++mult;
    for (; mult < k - 1; ++mult) {
      KnotInsertRow(poles.data(), k, knots.data(), dims, b, row.data());
      // The mirror case: the last row is dropped, and the knots above the span move up to make
      // room for b.
      std::memcpy(poles.data(), row.data(), sizeof(double) * k * dims);
      for (int i = 2 * k - 1; i > k; --i) knots[i] = knots[i - 1];
      knots[k] = b;
    }
  }
};
}  // namespace

void ClampStart(const double* poles, int k, const double* knots, int dims, double* out) {
  // Only the window's own knots are raised. A caller that stores the new poles must also adjust
  // its knot array, as ClampAtStartParam does.
  Window w(poles, k, knots, dims);
  w.ClampAtStart();
  std::memcpy(out, w.poles.data(), sizeof(double) * k * dims);
}

void ClampEnd(const double* poles, int k, const double* knots, int dims, double* out) {
  Window w(poles, k, knots, dims);
  w.ClampAtEnd();
  std::memcpy(out, w.poles.data(), sizeof(double) * k * dims);
}

void ClampBothEnds(const double* poles, int k, const double* knots, int dims, double* out) {
  Window w(poles, k, knots, dims);
  w.ClampAtStart();
  // Runs on the window left by the first clamp, so its insertions already see the raised start
  // knots; clamping two separate copies would not give one consistent set of poles.
  w.ClampAtEnd();
  std::memcpy(out, w.poles.data(), sizeof(double) * k * dims);
}

void ClampAtStartParam(int k, int dims, const GeoParam& param, double* poles, double* knots, double* work) {
  // Work supplied by the caller must hold k + 1 rows; without it the scratch buffer takes its
  // place.
  GeoWorkBuffer<64> scratch(work ? 0 : static_cast<std::size_t>(k + 1) * dims);
  if (!work) work = scratch.data();
  // The first insertion makes param.t the start of the span, and ClampStart then raises its
  // multiplicity. param.t must lie within the first window's span. Each insertion adds a pole and
  // dropping row 0 removes one, so the array keeps its length.
  KnotInsertRow(poles, k, knots, dims, param.t, work);
  std::memcpy(poles, work + dims, sizeof(double) * k * dims);
  for (int i = 0; i < k - 1; ++i) knots[i] = knots[i + 1];
  knots[k - 1] = param.t;
  ClampStart(poles, k, knots, dims, poles);
  // Sets all k start knots, including knots[0], which the insertions do not read.
  for (int i = 0; i < k; ++i) knots[i] = param.t;
}

void ClampAtEndParam(int k, int dims, double t, double* poles, int n, double* knots, double* work) {
  GeoWorkBuffer<64> scratch(work ? 0 : static_cast<std::size_t>(k + 1) * dims);
  if (!work) work = scratch.data();
  double* windowPoles = poles + static_cast<std::size_t>(n - k) * dims;
  double* windowKnots = knots + (n - k);
  // At most k rounds: each one raises the multiplicity of t at the end.
  for (int round = 0; round < k && knots[n + k - 1] > t + GeoEps; ++round) {
    KnotInsertRow(windowPoles, k, windowKnots, dims, t, work);
    std::memcpy(windowPoles, work, sizeof(double) * k * dims);
    for (int i = n + k - 1; i > n; --i) knots[i] = knots[i - 1];
    knots[n] = t;
  }
  for (int i = n; i < n + k; ++i) knots[i] = t;
}

void ExtractSplinePart(const double* poles, int k, const double* knots, int dims, const GeoParam* from,
                       const double* toT, double* outPoles, int outN, double* outKnots) {
  int first = from ? from->span - k + 1 : 0;
  std::memcpy(outPoles, poles + static_cast<std::size_t>(first) * dims, sizeof(double) * outN * dims);
  std::memcpy(outKnots, knots + first, sizeof(double) * (outN + k));
  GeoWorkBuffer<64> work(static_cast<std::size_t>(k + 1) * dims);
  // The start goes first. When outN equals k both ends share one window, and the end clamp then
  // works on the poles and knots that the start clamp left.
  if (from) ClampAtStartParam(k, dims, *from, outPoles, outKnots, work.data());
  if (toT) ClampAtEndParam(k, dims, *toT, outPoles, outN, outKnots, work.data());
}

GeoSplinePtr ExtractSubSpline(const GeoSpline* spline, const GeoParam& from, const GeoParam& to) {
  if (!spline || from.t + GeoEps >= to.t) return nullptr;
  int k = spline->order;
  // Copies, so that the caller's span hints are not changed by the search.
  GeoParam a = from, b = to;
  if (!SplineLocateSpan(spline, &a) || !SplineLocateSpan(spline, &b)) return nullptr;
  // Spans a.span to b.span need k poles plus one for each further span. If b lies on the first
  // knot of its span, that span adds nothing: for k = 4, a in span 3 and b at the start of span 5,
  // 6 becomes 5.
  int count = b.span + k - a.span;
  if (std::fabs(b.t - spline->knots[b.span]) <= GeoEps) --count;
  if (count < k) return nullptr;
  GeoSplinePtr part = NewSplineGeom(count, k);
  if (!part) return nullptr;
  part->offset = spline->offset;
  ExtractSplinePart(spline->poles, k, spline->knots, 3, &a, &b.t, part->poles, count, part->knots);
  return part;
}

bool UnwrapClosedSpline(GeoSpline* spline) {
  int n = spline->n, k = spline->order;
  if (n < k) return false;
  // Closes the pole row by repeating the first k - 1 poles at its end; the knots outside the
  // domain are then laid out in unit steps from its two ends.
  for (int i = 0; i < k - 1; ++i)
    for (int d = 0; d < 3; ++d) spline->poles[3 * (n - k + 1 + i) + d] = spline->poles[3 * i + d];
  for (int i = k - 2; i >= 0; --i) spline->knots[i] = spline->knots[i + 1] - 1;
  for (int i = n + 1; i < n + k; ++i) spline->knots[i] = spline->knots[i - 1] + 1;
  GeoParam from{spline->knots[k - 1], k - 1, 0};
  GeoParam to{spline->knots[n], n - 1, 0};
  GeoSplinePtr part = ExtractSubSpline(spline, from, to);
  // The count comes out as (n - 1) + k - (k - 1) = n unless a repeated knot at either end of the
  // domain shortens it. On false the poles and knots written above stay changed.
  if (!part || part->n != n) return false;
  std::memcpy(spline->poles, part->poles, sizeof(double) * 3 * n);
  std::memcpy(spline->knots, part->knots, sizeof(double) * (n + k));
  return true;
}

// ---- derivatives ----

void SplineDerivativesAt(const double* poles, int k, const double* knots, int dims, double t, int m, double* out) {
  int p = k - 1;
  // Derivatives above the degree are zero and are filled in after the loop.
  int top = m < p ? m : p;
  GeoWorkBuffer<128> buffer(static_cast<std::size_t>(2) * k * dims);
  double* ctrl = buffer.data();
  double* level = ctrl + static_cast<std::size_t>(k) * dims;
  std::memcpy(ctrl, poles, sizeof(double) * k * dims);
  for (int j = 0; j <= top; ++j) {
    if (j > 0) {
      // Control points of the j-th derivative: scaled differences.
      for (int i = 0; i <= p - j; ++i) {
        // ctrl still holds the points of derivative j - 1. Going upwards, row i reads row i + 1
        // before it is overwritten, so the differences can be formed in place.
        double dist = knots[i + p + 1] - knots[i + j];
        double div = dist <= GeoEps ? 1.0 : dist;
        for (int d = 0; d < dims; ++d)
          ctrl[i * dims + d] = (p - j + 1) * (ctrl[(i + 1) * dims + d] - ctrl[i * dims + d]) / div;
      }
    }
    // De Boor evaluation of degree q = p - j over the knots shifted by j.
    int q = p - j;
    // Evaluation overwrites its points, while ctrl is needed for the next derivative. For k = 2,
    // poles 10 and 14, span 0 to 2 and t = 0.5, the value is 0.75 * 10 + 0.25 * 14 = 11 and the
    // derivative (14 - 10) / 2 = 2.
    std::memcpy(level, ctrl, sizeof(double) * (q + 1) * dims);
    for (int r = 1; r <= q; ++r) {
      // Downwards, because row i needs row i - 1 from the previous round.
      for (int i = q; i >= r; --i) {
        double f = knots[i + j], g = knots[i + j + q + 1 - r];
        double alpha = std::fabs(g - f) <= GeoEps ? 0.5 : (t - f) / (g - f);
        for (int d = 0; d < dims; ++d)
          level[i * dims + d] = (1 - alpha) * level[(i - 1) * dims + d] + alpha * level[i * dims + d];
      }
    }
    for (int d = 0; d < dims; ++d) out[j * dims + d] = level[q * dims + d];
  }
  for (int j = top + 1; j <= m; ++j)
    for (int d = 0; d < dims; ++d) out[j * dims + d] = 0.0;
}

namespace {
double Binom(int n, int k) { return BinomialCoefficient(n, k); }
}  // namespace

bool RationalDerivatives(const double* rows, int m, double* out) {
  double w = rows[2];
  if (std::fabs(w) <= GeoEps) return false;
  for (int j = 0; j <= m; ++j) {
    double x = rows[3 * j], y = rows[3 * j + 1];
    for (int i = 1; i <= j; ++i) {
      // Solves the product rule for (x*w) for its highest term, using the lower rows already in
      // out, so out must not overlap rows. With w = 2, w' = 1, x*w = 6 and (x*w)' = 7, x is 3 and
      // x' is (7 - 1 * 3) / 2 = 2.
      double b = Binom(j, i) * rows[3 * i + 2];
      x -= b * out[2 * (j - i)];
      y -= b * out[2 * (j - i) + 1];
    }
    out[2 * j] = x / w;
    out[2 * j + 1] = y / w;
  }
  return true;
}

void ConicPowerDerivatives(const double* c, double t, int m, double* out) {
  for (int d = 0; d < 3; ++d) {
    double c0 = c[d], c1 = c[3 + d], c2 = c[6 + d];
    out[d] = c0 + c1 * t + c2 * t * t;
    if (m >= 1) out[3 + d] = c1 + 2 * c2 * t;
    if (m >= 2) out[6 + d] = 2 * c2;
    for (int j = 3; j <= m; ++j) out[3 * j + d] = 0.0;
  }
}

bool SpeedDerivatives(const double* first, const double* binomials, int m, double* out) {
  int stride = m + 1;
  auto binom = [&](int n, int k) { return binomials ? binomials[n * stride + k] : BinomialCoefficient(n, k); };
  auto dot = [&](int a, int b) { return first[2 * a] * first[2 * b] + first[2 * a + 1] * first[2 * b + 1]; };
  double s = std::sqrt(dot(0, 0));
  if (s <= GeoEps) return false;
  out[0] = s;
  for (int j = 1; j <= m; ++j) {
    // Differentiates s * s = C' . C' j times. The terms i = 0 and i = j both hold the unknown,
    // hence the division by 2 * s. For C' = (3, 4) and C'' = (1, 0), s is 5 and s' is 6 / 10 =
    // 0.6.
    double sum = 0;
    for (int i = 0; i <= j; ++i) sum += binom(j, i) * dot(i, j - i);
    for (int i = 1; i <= j - 1; ++i) sum -= binom(j, i) * out[i] * out[j - i];
    out[j] = sum / (2 * s);
  }
  return true;
}

bool UnitNormalDerivatives(const double* rows, int m, double* out) {
  GeoWorkBuffer<16> speed(static_cast<std::size_t>(m + 1));
  // Skips the row of C, as the speed starts from C'; rows must therefore hold m + 2 rows.
  if (!SpeedDerivatives(rows + 2, nullptr, m, speed.data())) return false;
  double s = speed[0];
  for (int j = 0; j <= m; ++j) {
    // Q = N * s = (C'.y, -C'.x); Leibniz gives N^(j).
    double qx = rows[2 * (j + 1) + 1], qy = -rows[2 * (j + 1)];
    // Continuing with C' = (3, 4), C'' = (1, 0) and s' = 0.6: N is (0.8, -0.6), and N' is (0 -
    // 0.48, -1 + 0.36) / 5 = (-0.096, -0.128), at right angles to N.
    for (int i = 0; i < j; ++i) {
      double b = Binom(j, i) * speed[j - i];
      qx -= b * out[2 * i];
      qy -= b * out[2 * i + 1];
    }
    out[2 * j] = qx / s;
    out[2 * j + 1] = qy / s;
  }
  return true;
}

bool OffsetDerivatives(const double* rows, double d, int m, double* out) {
  GeoWorkBuffer<32> normal(static_cast<std::size_t>(2 * (m + 1)));
  if (!UnitNormalDerivatives(rows, m, normal.data())) return false;
  // d is constant along the curve, so it scales each derivative of the normal unchanged.
  for (int j = 0; j <= m; ++j) {
    out[2 * j] = rows[2 * j] + d * normal[2 * j];
    out[2 * j + 1] = rows[2 * j + 1] + d * normal[2 * j + 1];
  }
  return true;
}

bool CurvatureFromDerivatives(const double* r, double* out) {
  double x = r[0], y = r[1], w = r[2];
  double x1 = r[3], y1 = r[4], w1 = r[5];
  double x2 = r[6], y2 = r[7], w2 = r[8];
  // h and l are the Cartesian first derivative times w * w, which avoids dividing by the weight.
  // In the cross product with the second derivative the terms in w1 cancel. For rows (0, 0, 1),
  // (1, 0, 0) and (0, 2, 0) the result is 2, positive for a left turn.
  double h = x1 * w - w1 * x;
  double l = w * y1 - w1 * y;
  double mm = GeoHypot(h, l);
  if (mm <= GeoEps) return false;
  *out = w * (((w * y2 - y * w2) * h - (w * x2 - x * w2) * l) * w) / (mm * mm * mm);
  return true;
}

void BinomialTable(int m, double* table) {
  // Each row is summed from the one above, so the rows must be filled in order; for m = 4 the last
  // is 1 3 3 1.
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) table[i * m + j] = j > i ? 0.0 : (j == 0 || j == i ? 1.0 : table[(i - 1) * m + j - 1] + table[(i - 1) * m + j]);
}
