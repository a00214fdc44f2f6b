/*
 * Turns a B-spline into a polyline in three stages: MakePolylineFromSplinePoints checks the input
 * and lifts the points to homogeneous poles, InsertKnot refines poles and knots together until the
 * spline falls apart into Bezier pieces, and FlattenBezierPiece halves each piece and appends
 * vertices to the entity. Weights are checked to be positive on entry and afterwards only
 * averaged, so Project can divide by them at every stage.
 */
#include "drawing/spline_polygons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_knots.h"

using namespace drawing;

namespace {

constexpr int kMostDegree = 8;
// Deeper halves count as flat: a piece gives at most 2^7 chords.
constexpr int kMostHalvings = 7;

// Homogeneous poles (x w, y w, w), three doubles each.
using Poles = std::vector<double>;

CPoint2D Project(const double* pole) { return CPoint2D(pole[0] / pole[2], pole[1] / pole[2]); }

// Boehm insertion of u, with u in [knots[k], knots[k + 1]].
void InsertKnot(Poles& poles, std::vector<double>& knots, int p, int k, double u) {
  // Only the poles k - p + 1 to k are blended; the others are copied, the later ones shifted by
  // one. With p = 2, knots 0 0 0 1 2 2 2 and a second 1 inserted at k = 3, P0 P1 P2 P3 become P0,
  // P1, (P1 + P2) / 2, P2, P3.
  const int n = static_cast<int>(poles.size() / 3);
  Poles out(static_cast<size_t>(3 * (n + 1)));
  for (int i = 0; i <= n; ++i) {
    double* q = &out[static_cast<size_t>(3 * i)];
    if (i <= k - p) {
      std::copy_n(&poles[static_cast<size_t>(3 * i)], 3, q);
    } else if (i > k) {
      std::copy_n(&poles[static_cast<size_t>(3 * (i - 1))], 3, q);
    } else {
      const double span = knots[static_cast<size_t>(i + p)] - knots[static_cast<size_t>(i)];
      // A zero span would divide by zero; the ratio 0 takes the previous pole unblended.
      const double a = span > 0 ? (u - knots[static_cast<size_t>(i)]) / span : 0.0;
      for (int c = 0; c < 3; ++c)
        q[c] = (1 - a) * poles[static_cast<size_t>(3 * (i - 1) + c)] + a * poles[static_cast<size_t>(3 * i + c)];
    }
  }
  knots.insert(knots.begin() + k + 1, u);
  poles = std::move(out);
}

// Distance measure of the flatness test: |dx| + |dy| to the chord a-b.
double DistanceToChord(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  // Clamped, so a pole beyond an end of the chord counts as off it. The sum returned below is
  // never less than the true distance: an offset of (3, 4) measures 7, not 5, which errs towards
  // more halving.
  t = std::clamp(t, 0.0, 1.0);
  return std::fabs(p.x - (a.x + t * dx)) + std::fabs(p.y - (a.y + t * dy));
}

void AppendVertex(CQvxCurve& entity, const CPoint2D& p) {
  if (!entity.GetCurve())
    entity.StartPolyline(p);
  else
    entity.AddVertex(p);  // skips a repeat of the last vertex
}

// Halves the piece in homogeneous coordinates at every level, so that each
// vertex it appends lies on the rational curve.
void FlattenBezierPiece(CQvxCurve& entity, const double* poles, int q, double tol, int depth) {
  const int k = q + 1;
  AppendVertex(entity, Project(poles));
  // Both halves share the joint pole: 0 to q is the first, q to 2q the second. The buffer must
  // outlive the recursive calls, which get pointers into it.
  std::vector<double> halves(static_cast<size_t>(3 * (2 * k - 1)));
  SplitBezierHalf(poles, k, 3, halves.data());
  const double* s = halves.data();
  bool flat = true;
  if (depth < kMostHalvings) {
    const CPoint2D a = Project(s), b = Project(s + 3 * 2 * q);
    for (int i = 1; i < 2 * q && flat; ++i) flat = DistanceToChord(Project(s + 3 * i), a, b) <= tol;
  }
  if (!flat) FlattenBezierPiece(entity, s, q, tol, depth + 1);
  // Appended between the two recursions to keep the vertices in curve order; a flat piece gains
  // this middle vertex too.
  AppendVertex(entity, Project(s + 3 * q));
  if (!flat) FlattenBezierPiece(entity, s + 3 * q, q, tol, depth + 1);
  AppendVertex(entity, Project(poles + 3 * q));
}

}  // namespace

bool CQvxCurve::MakeFromBSpline(const CPointArray& points, std::span<const double> weights,
                                std::span<const double> knots, int degree, int flags) {
  return MakePolylineFromSplinePoints(*this, points, weights, knots, degree, flags);
}

bool drawing::MakePolylineFromSplinePoints(CQvxCurve& entity, const CPointArray& points,
                                           std::span<const double> weights, std::span<const double> knots,
                                           int degree, int flags) {
  entity.Reset(false, false);
  const int n = points.GetSize();
  const int p = degree;
  if (p < 1 || p > kMostDegree || n < p + 1) return false;
  const bool rational = flags & kSplineFlagRational;

  Poles poles(static_cast<size_t>(3 * n));
  for (int i = 0; i < n; ++i) {
    const double w = rational && i < static_cast<int>(weights.size()) ? weights[static_cast<size_t>(i)] : 1.0;
    // Written as a negation so that a NaN weight is refused too.
    if (!(w > 0) || !std::isfinite(w)) return false;
    poles[static_cast<size_t>(3 * i)] = points[i].x * w;
    poles[static_cast<size_t>(3 * i + 1)] = points[i].y * w;
    poles[static_cast<size_t>(3 * i + 2)] = w;
  }
  std::vector<double> u(static_cast<size_t>(n + p + 1));
  if (knots.empty()) {
    UniformClampedKnots(n, p + 1, u.data());
  } else {
    if (knots.size() != u.size()) return false;
    std::copy(knots.begin(), knots.end(), u.begin());
    for (size_t i = 0; i < u.size(); ++i)
      if (!std::isfinite(u[i]) || (i > 0 && u[i] < u[i - 1])) return false;
    if (!(u[static_cast<size_t>(p)] < u[static_cast<size_t>(n)])) return false;  // an empty domain
  }

  // Every knot of the domain, its ends included, raised to multiplicity p:
  // then each non-empty span's p + 1 poles are the Bezier poles of that span.
  const double first = u[static_cast<size_t>(p)], last = u[static_cast<size_t>(n)];
  std::vector<double> values;
  for (double v : u)
    if (v >= first && v <= last && (values.empty() || v != values.back())) values.push_back(v);
  for (double v : values) {
    for (;;) {
      // Exact comparison is enough because v was taken out of u itself.
      const auto multiplicity = std::count(u.begin(), u.end(), v);
      if (multiplicity >= p) break;
      const int count = static_cast<int>(poles.size() / 3);
      int k = p;
      while (k + 1 < count && u[static_cast<size_t>(k + 1)] <= v) ++k;
      InsertKnot(poles, u, p, k, v);
    }
  }

  const double tol = CurrentLinearTolerance();
  const int count = static_cast<int>(poles.size() / 3);
  // In the degree 2 example above, knots 0 0 0 1 1 2 2 2 give pieces at m = 2 (poles 0 to 2) and m
  // = 4 (poles 2 to 4), while m = 3 is an empty span. The tests against first and last drop spans
  // outside the domain, which an unclamped vector has.
  for (int m = p; m < count; ++m)
    if (u[static_cast<size_t>(m)] < u[static_cast<size_t>(m + 1)] && u[static_cast<size_t>(m)] >= first &&
        u[static_cast<size_t>(m + 1)] <= last)
      FlattenBezierPiece(entity, &poles[static_cast<size_t>(3 * (m - p))], p, tol, 0);
  if (!entity.GetCurve()) {
    entity.Reset(false, false);
    return false;
  }
  entity.SetKind(kKindPolyline);
  entity.UpdateBounds();
  entity.SetChanged(true);
  return true;
}
