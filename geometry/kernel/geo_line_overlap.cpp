/*
 * Finds the ends of the common part of two collinear segments, each a parameter range on a line,
 * and supplies the duplicate check and the sort that the arc overlap shares. The ends of the first
 * segment are projected onto the second; if that gives fewer than two results, the second's ends
 * are tried on the first. Collinearity is a precondition: unless both ranges are single points,
 * parameters are compared and the distance between the lines is not measured.
 */
#include "geometry/kernel/geo_line_overlap.h"

#include <cmath>
#include <utility>

#include "geometry/kernel/geo_tolerance.h"

namespace {
bool HasLength(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.x - b.x) > GeoAbsTol || std::fabs(a.y - b.y) > GeoAbsTol;
}

bool InRange(double t, double from, double to) {
  // A range may run backwards, so its ends are ordered before the test.
  double lo = from < to ? from : to, hi = from < to ? to : from;
  return t >= lo - GeoEps && t <= hi + GeoEps;
}

struct Results {
  double* t1;
  double* t2;
  GeoPoint* points;
  int* orders;
  int n = 0;
  // Does not check for room; the overlap below holds at most two results at a time.
  void Add(double a, double b, const GeoPoint& p, int order) {
    t1[n] = a;
    t2[n] = b;
    points[n] = p;
    orders[n] = order;
    ++n;
  }
  int Finish() { return SortHitArrays(t1, t2, points, orders, n); }
};
}  // namespace

int OverlapLineGeoms(const GeoLine& l1, double from1, double to1, const GeoLine& l2, double from2, double to2,
                     double* t1, double* t2, GeoPoint* points, int* orders) {
  Results out{t1, t2, points, orders};
  GeoPoint R = LinePointAt(l1, from1), S = LinePointAt(l1, to1);
  GeoPoint U = LinePointAt(l2, from2), V = LinePointAt(l2, to2);
  bool length1 = HasLength(R, S), length2 = HasLength(U, V);

  if (length1 && length2) {
    // The larger component is used because the other may be zero or mere rounding, and its sign
    // would then say nothing about direction.
    bool alongX = std::fabs(S.x - R.x) >= std::fabs(S.y - R.y);
    double ds = alongX ? S.x - R.x : S.y - R.y;
    double dv = alongX ? V.x - U.x : V.y - U.y;
    bool sameDirection = (ds > 0) == (dv > 0);
    auto nearParam = [](double a, double b) { return std::fabs(a - b) <= GeoEps; };

    double p = LineParamOfPoint(l2, R);
    // With L1 from x = 0 to 2 and L2 from 1 to 3, both over 0 to 1, only S lies on L2 and gives
    // (1, 0.5). U then adds (0.5, 0), and sorting puts it first.
    if (InRange(p, from2, to2)) out.Add(from1, p, R, -2);
    p = LineParamOfPoint(l2, S);
    if (InRange(p, from2, to2)) out.Add(to1, p, S, -2);

    // An end of L2 adds a result; when it coincides with the first one the
    // lines only touch there.
    auto tryEnd = [&](const GeoPoint& end, double own, bool touchAtL1End) -> bool {
      double q = LineParamOfPoint(l1, end);
      if (!InRange(q, from1, to1)) return false;
      out.Add(q, own, end, -2);
      if (out.n < 2) return false;
      // Two distinct parameters on L1 bound a real common part, so the search ends. Otherwise both
      // results are one point: the second is dropped, and the first becomes a contact (-1) if it
      // sits at the end of L1 where segments running this way can touch.
      if (std::fabs(out.t1[1] - out.t1[0]) > GeoEps) return true;
      double l1Point = touchAtL1End ? to1 : from1;
      out.n = 1;
      if (nearParam(out.t1[0], l1Point)) {
        out.orders[0] = -1;
        return true;
      }
      return false;
    };
    if (out.n < 2 && tryEnd(U, from2, sameDirection)) return out.Finish();
    if (out.n < 2 && tryEnd(V, to2, !sameDirection)) return out.Finish();
    if (out.n == 1 && sameDirection) out.orders[0] = -1;
    return out.Finish();
  }
  // A segment without length is tested as a point and gives at most one result, of order -2.
  if (length1) {
    double q = LineParamOfPoint(l1, U);
    if (InRange(q, from1, to1)) out.Add(q, from2, U, -2);
    return out.Finish();
  }
  if (!length2) {
    if (std::fabs(R.x - U.x) <= GeoAbsTol && std::fabs(R.y - U.y) <= GeoAbsTol) out.Add(from1, from2, R, -2);
    return out.Finish();
  }
  double q = LineParamOfPoint(l2, R);
  if (InRange(q, from2, to2)) out.Add(from1, q, R, -2);
  return out.Finish();
}

bool OverlapEndCheck(const double* t1, const double* t2, int n, double c1, double c2, int order) {
  // Only end contacts are checked for repeats; overlap ends always pass.
  if (order != -1) return true;
  auto same = [](double a, double b) {
    double d = std::fabs(a - b);
    // The difference of 2 serves circle parameters, where 0 and 2 are one point.
    return d <= GeoEps || std::fabs(d - 2) <= GeoEps;
  };
  for (int i = 0; i < n; ++i)
    if (same(t1[i], c1) && same(t2[i], c2)) return false;
  return true;
}

int SortHitArrays(double* t1, double* t2, GeoPoint* points, int* orders, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (t1[j] < t1[i]) {
        std::swap(t1[i], t1[j]);
        std::swap(t2[i], t2[j]);
        std::swap(points[i], points[j]);
        std::swap(orders[i], orders[j]);
      }
  return n;
}
