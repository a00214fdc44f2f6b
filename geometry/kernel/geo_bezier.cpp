/*
 * Evaluates, splits and clips Bezier spans by repeated linear interpolation, and edits arrays of
 * homogeneous poles. Span derivatives are first taken in homogeneous form, then divided down to
 * Cartesian pairs and, for an offset span, passed on to the offset step; a cubic with unit weights
 * takes a direct route. End points skip evaluation and come from the end pole plus a direction
 * read off the control polygon. Nothing is kept between calls: callers own the arrays, and working
 * space is local to each call.
 */
#include "geometry/kernel/geo_bezier.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_work_buffer.h"

void SplitBezierAt(const double* poles, int k, int d, double t, double* out) {
  // The poles are copied first because out is written while they are still needed, so out may
  // overlap them.
  GeoWorkBuffer<64> buffer(static_cast<std::size_t>(k) * d);
  double* src = buffer.data();
  std::memcpy(src, poles, sizeof(double) * k * d);
  // The poles go to the even slots, and each level overwrites slots of the level before last.
  // Scalar poles 0, 4, 0 at t = 0.5 start as 0 _ 4 _ 0, become 0 2 4 2 0, then 0 2 2 2 0; the
  // middle slot k - 1 is the split point, shared by both halves.
  for (int i = 0; i < k; ++i)
    for (int c = 0; c < d; ++c) out[2 * i * d + c] = src[i * d + c];
  // Level j fills the slots between, narrowing by one slot at each end.
  for (int j = 1; j < k; ++j)
    for (int s = j; s <= 2 * (k - 1) - j; s += 2)
      for (int c = 0; c < d; ++c) out[s * d + c] = (1 - t) * out[(s - 1) * d + c] + t * out[(s + 1) * d + c];
}

void SplitBezierHalf(const double* poles, int k, int d, double* out) { SplitBezierAt(poles, k, d, 0.5, out); }

void BezierLeftPart(const double* poles, int k, int d, double t, double* out) {
  if (out != poles) std::memmove(out, poles, sizeof(double) * k * d);
  // j runs downwards so that out[j - 1] still holds the previous level when it is read. Pole j is
  // final after level j.
  for (int level = 1; level < k; ++level)
    for (int j = k - 1; j >= level; --j)
      for (int c = 0; c < d; ++c) out[j * d + c] = (1 - t) * out[(j - 1) * d + c] + t * out[j * d + c];
}

void BezierRightPart(const double* poles, int k, int d, double t, double* out) {
  if (out != poles) std::memmove(out, poles, sizeof(double) * k * d);
  // The mirror case of BezierLeftPart: j runs upwards, because here the neighbour still to be read
  // is out[j + 1].
  for (int level = 1; level < k; ++level)
    for (int j = 0; j < k - level; ++j)
      for (int c = 0; c < d; ++c) out[j * d + c] = (1 - t) * out[j * d + c] + t * out[(j + 1) * d + c];
}

void ClipBezier(double* poles, int k, int d, double a, double b) {
  if (a > 0) BezierRightPart(poles, k, d, a, poles);
  // After the first cut the span covers [a, 1], so b has to be rescaled: a = 0.25, b = 0.75 gives
  // 0.5 / 0.75 = 2/3. At a = 1 the divisor would be zero, and the first cut has already collapsed
  // every pole onto the last one.
  if (a < 1) BezierLeftPart(poles, k, d, (b - a) / (1 - a), poles);
}

void DeCasteljauDerivativeTable(double* table, int k, int d, double t, int /*m*/) {
  // Level 0 is expected in table[0 .. k*d); level j starts at j*k*d.
  for (int j = 1; j < k; ++j) {
    // Each level keeps the full stride of k points though it fills fewer, so BezierDerivatives can
    // find a level by its index alone.
    const double* prev = table + static_cast<std::size_t>(j - 1) * k * d;
    double* cur = table + static_cast<std::size_t>(j) * k * d;
    for (int i = 0; i < k - j; ++i)
      for (int c = 0; c < d; ++c) cur[i * d + c] = (1 - t) * prev[i * d + c] + t * prev[(i + 1) * d + c];
  }
}

void BezierDerivatives(const double* poles, int k, int d, double t, int m, double* out) {
  // One block holds the k levels and, behind them, k points of scratch for the differences.
  GeoWorkBuffer<256> buffer(static_cast<std::size_t>(k) * k * d + static_cast<std::size_t>(k) * d);
  double* table = buffer.data();
  double* diff = table + static_cast<std::size_t>(k) * k * d;
  std::memcpy(table, poles, sizeof(double) * k * d);
  DeCasteljauDerivativeTable(table, k, d, t, m);
  // The degree is k - 1, so higher orders have no level to read and are zeroed at the end.
  int top = m < k - 1 ? m : k - 1;
  for (int j = 0; j <= top; ++j) {
    // j-th forward difference of the j + 1 points of level k - 1 - j.
    const double* level = table + static_cast<std::size_t>(k - 1 - j) * k * d;
    std::memcpy(diff, level, sizeof(double) * (j + 1) * d);
    for (int r = 0; r < j; ++r)
      for (int i = 0; i < j - r; ++i)
        for (int c = 0; c < d; ++c) diff[i * d + c] = diff[(i + 1) * d + c] - diff[i * d + c];
    double factor = 1;
    // The factor is (k - 1)(k - 2)...(k - j): for k = 4 and j = 2 it is 3 * 2 = 6.
    for (int i = 1; i <= j; ++i) factor *= k - i;
    for (int c = 0; c < d; ++c) out[j * d + c] = factor * diff[c];
  }
  for (int j = top + 1; j <= m; ++j)
    for (int c = 0; c < d; ++c) out[j * d + c] = 0.0;
}

// Here m and n count coefficients, so the degrees are m - 1 and n - 1. The binomial quotient
// converts each product of two basis functions into the basis of the summed degree. out is cleared
// before a and b are read and must not overlap them.
void MultiplyBernstein(const double* a, int m, const double* b, int n, double* out) {
  int size = m + n - 1;
  auto C = [](int r, int c) { return BinomialCoefficient(r, c); };
  for (int i = 0; i < size; ++i) out[i] = 0.0;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) out[i + j] += C(m - 1, i) * C(n - 1, j) / C(m + n - 2, i + j) * a[i] * b[j];
}

void CubicBezierDerivatives(const double* poles, double t, int m, double* out) {
  GeoPoint p[4];
  // The weights are not read, so the caller must have checked that they are 1, as
  // GetSpanDerivatives does.
  for (int i = 0; i < 4; ++i) p[i] = {poles[3 * i], poles[3 * i + 1]};
  auto lerp = [t](const GeoPoint& a, const GeoPoint& b) { return GeoPoint{(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y}; };
  GeoPoint s0 = lerp(p[0], p[1]), s1 = lerp(p[1], p[2]), s2 = lerp(p[2], p[3]);
  GeoPoint r0 = lerp(s0, s1), r1 = lerp(s1, s2);
  GeoPoint pt = lerp(r0, r1);
  out[0] = pt.x;
  out[1] = pt.y;
  if (m >= 1) {
    out[2] = 3 * (r1.x - r0.x);
    out[3] = 3 * (r1.y - r0.y);
  }
  if (m >= 2) {
    out[4] = 6 * (s2.x - 2 * s1.x + s0.x);
    out[5] = 6 * (s2.y - 2 * s1.y + s0.y);
  }
  if (m >= 3) {
    // Six times the third difference of the poles, which does not depend on t: x values 0, 0, 0, 1
    // describe t^3 and give 6.
    out[6] = 6 * (p[3].x - p[0].x - 3 * (p[2].x - p[1].x));
    out[7] = 6 * (p[3].y - p[0].y - 3 * (p[2].y - p[1].y));
  }
  for (int j = 4; j <= m; ++j) out[2 * j] = out[2 * j + 1] = 0.0;
}

bool GetSpanDerivatives(const double* poles, int k, double offset, double t, int m, double* out) {
  // Room for m + 2 homogeneous triples followed by m + 2 Cartesian pairs.
  GeoWorkBuffer<5 * 16> buffer(static_cast<std::size_t>(5) * (m + 2));
  double* homogeneous = buffer.data();
  if (std::fabs(offset) > GeoAbsTol) {
    double* cartesian = homogeneous + 3 * (m + 2);
    // The offset point already depends on the tangent, so m orders of the offset span need m + 1
    // orders of the base span.
    BezierDerivatives(poles, k, 3, t, m + 1, homogeneous);
    if (!RationalDerivatives(homogeneous, m + 1, cartesian)) return false;
    return OffsetDerivatives(cartesian, offset, m, out);
  }
  if (k == 4) {
    bool polynomial = true;
    // Weights within GeoAbsTol of 1 count as polynomial, which avoids the rational division.
    for (int i = 0; i < 4; ++i) polynomial = polynomial && std::fabs(poles[3 * i + 2] - 1) <= GeoAbsTol;
    if (polynomial) {
      CubicBezierDerivatives(poles, t, m, out);
      return true;
    }
  }
  BezierDerivatives(poles, k, 3, t, m, homogeneous);
  return RationalDerivatives(homogeneous, m, out);
}

bool GetSpanPoint(const double* poles, int k, double offset, double t, GeoPoint* out) {
  double row[2];
  if (!GetSpanDerivatives(poles, k, offset, t, 0, row)) return false;
  *out = {row[0], row[1]};
  return true;
}

bool SpanStartDirection(const double* poles, int k, GeoPoint* out) {
  double x0 = poles[0], y0 = poles[1], w0 = poles[2];
  for (int i = 1; i < k; ++i) {
    const double* p = poles + 3 * i;
    // This is the Cartesian difference from the first pole times both weights, found without
    // dividing. The result is therefore not of unit length. Poles coinciding with the first are
    // passed over: (0,0,1), (0,0,1), (2,0,1) gives (2, 0).
    GeoPoint d{p[0] * w0 - p[2] * x0, p[1] * w0 - p[2] * y0};
    if (std::fabs(d.x) > GeoAbsTol || std::fabs(d.y) > GeoAbsTol) {
      *out = d;
      return true;
    }
  }
  return false;
}

bool SpanEndDirection(const double* poles, int k, GeoPoint* out) {
  const double* last = poles + 3 * (k - 1);
  for (int i = k - 2; i >= 0; --i) {
    const double* p = poles + 3 * i;
    // Taken as last minus earlier pole, so the vector still points along increasing t.
    GeoPoint d{last[0] * p[2] - p[0] * last[2], last[1] * p[2] - p[1] * last[2]};
    if (std::fabs(d.x) > GeoAbsTol || std::fabs(d.y) > GeoAbsTol) {
      *out = d;
      return true;
    }
  }
  return false;
}

namespace {
bool EndPoint(const double* pole, double offset, double threshold, bool (*direction)(const double*, int, GeoPoint*),
              const double* poles, int k, GeoPoint* out, GeoPoint* dirOut) {
  // Checked ahead of the division by the weight below.
  if (pole[2] <= GeoEps) return false;
  GeoPoint p{pole[0] / pole[2], pole[1] / pole[2]};
  GeoPoint d{0, 0};
  bool haveDirection = false;
  // The direction is looked up only when needed, so a span collapsed to one point still yields its
  // end point if there is no offset and no direction is asked for; otherwise the call fails.
  if (std::fabs(offset) > threshold || dirOut) {
    if (!direction(poles, k, &d)) return false;
    haveDirection = true;
  }
  if (std::fabs(offset) > threshold && haveDirection) {
    double len = VectorLength(d);
    // (d.y, -d.x) points to the right of travel: d = (2, 0) with offset 1 lowers y by 1. A
    // direction that was found has a component above GeoAbsTol, so len is not zero.
    p.x += offset / len * d.y;
    p.y -= offset / len * d.x;
  }
  *out = p;
  if (dirOut) *dirOut = d;
  return true;
}
}  // namespace

bool SpanStartPoint(const double* poles, int k, double offset, GeoPoint* out) {
  return EndPoint(poles, offset, GeoEps, SpanStartDirection, poles, k, out, nullptr);
}

bool SpanEndPoint(const double* poles, int k, double offset, GeoPoint* out) {
  return EndPoint(poles + 3 * (k - 1), offset, GeoAbsTol, SpanEndDirection, poles, k, out, nullptr);
}

bool SpanStartPointAndDirection(const double* poles, int k, double offset, GeoPoint* point, GeoPoint* direction) {
  return EndPoint(poles, offset, GeoAbsTol, SpanStartDirection, poles, k, point, direction);
}

// ---- pole arrays ----

void ControlPointsFromPoints(const GeoPoint* points, int n, double* poles) {
  for (int i = 0; i < n; ++i) {
    poles[3 * i] = points[i].x;
    poles[3 * i + 1] = points[i].y;
    poles[3 * i + 2] = 1.0;
  }
}

void TranslateControlPoints(double* poles, int n, const GeoPoint& o) {
  for (int i = 0; i < n; ++i) {
    double* p = poles + 3 * i;
    // Coordinates are stored times the weight, so the shift is too: pole (4, 2, 2) is the point
    // (2, 1), and o = (1, 0) makes it (2, 2, 2), the point (1, 1).
    p[0] -= p[2] * o.x;
    p[1] -= p[2] * o.y;
  }
}

void RotateControlPoints(double* poles, int n, const GeoPoint& c, double cosA, double sinA) {
  for (int i = 0; i < n; ++i) {
    double* p = poles + 3 * i;
    double w = p[2];
    // Both differences are taken before either coordinate is overwritten.
    double rx = p[0] - w * c.x, ry = p[1] - w * c.y;
    p[0] = w * c.x + cosA * rx - sinA * ry;
    p[1] = w * c.y + sinA * rx + cosA * ry;
  }
}

void TransformControlPoints(double* poles, int n, const GeoAffine& m) {
  // Source and destination are the same pole, so AffineApplyWeighted has to work in place.
  for (int i = 0; i < n; ++i) AffineApplyWeighted(poles + 3 * i, m, poles + 3 * i);
}

void MirrorControlPoint(double* p, const GeoPoint& l, const GeoPoint& nrm) {
  // Minus twice the weighted signed distance to the line, which is right only for a unit normal.
  // With l at the origin and nrm = (1, 0), pole (6, 0, 2) gets beta = -12 and x = -6, so the
  // point's x goes from 3 to -3.
  double beta = -2 * ((p[0] - p[2] * l.x) * nrm.x + (p[1] - p[2] * l.y) * nrm.y);
  p[0] += beta * nrm.x;
  p[1] += beta * nrm.y;
}

void MirrorControlPoints(double* poles, int n, const GeoPoint& l, const GeoPoint& nrm) {
  for (int i = 0; i < n; ++i) MirrorControlPoint(poles + 3 * i, l, nrm);
}

bool ControlPointsEqual(const double* a, const double* b) {
  // Cross-multiplied to compare positions without dividing: (2, 2, 2) and (1, 1, 1) are equal
  // although their weights differ. The tolerance thus applies to the difference scaled by both
  // weights.
  return std::fabs(a[0] * b[2] - a[2] * b[0]) <= GeoAbsTol && std::fabs(a[1] * b[2] - a[2] * b[1]) <= GeoAbsTol;
}

bool PolesFinite(const double* poles, int n) {
  for (int i = 0; i < 3 * n; ++i)
    if (!std::isfinite(poles[i])) return false;
  return true;
}

void OrderPair(double* a, double* b) {
  if (*a > *b) std::swap(*a, *b);
}

void VectorAdd(const double* a, const double* b, int n, double* c) {
  for (int i = 0; i < n; ++i) c[i] = a[i] + b[i];
}

void VectorScale(const double* a, double s, int n, double* c) {
  for (int i = 0; i < n; ++i) c[i] = s * a[i];
}

void VectorAxpy(const double* a, double s, const double* b, int n, double* c) {
  // Each element reads just its own index before writing, so c may be a or b; VectorAxpyInPlace
  // relies on this.
  for (int i = 0; i < n; ++i) c[i] = s * b[i] + a[i];
}

void VectorAxpyInPlace(double* a, double s, const double* b, int n) { VectorAxpy(a, s, b, n, a); }

void VectorDifferences(const double* a, int n, double* c) {
  // Ascending order lets c be a itself, since a[i + 1] is read before it is overwritten. With n
  // below 2 nothing is written.
  for (int i = 0; i + 1 < n; ++i) c[i] = a[i + 1] - a[i];
}

bool VectorsEqualWithin(const double* a, const double* b, int n, double tol) {
  for (int i = 0; i < n; ++i)
    if (std::fabs(a[i] - b[i]) > tol) return false;
  return true;
}
