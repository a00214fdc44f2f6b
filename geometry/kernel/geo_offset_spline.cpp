/*
 * Splits a parameter range of a spline into the stretches where its offset has no cusp. The
 * splitter walks the curvature extrema while tracking whether the current stretch is regular, and
 * hands each bracket with a sign change to the bisection. That tries Newton from the midpoint and
 * halves the bracket when Newton fails. Base curvature is tested with the whole distance c + e,
 * curvature at the present offset c with e alone.
 */
#include "geometry/kernel/geo_offset_spline.h"

#include <cmath>

#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"

namespace {

bool Curvature(const OffsetSplineData& s, double offset, GeoParam p, double* k) {
  return GetSplineCurvature(s.poles, s.n, s.order, s.knots, offset, &p, k);
}

// Base curvature and its derivative by t; false where the speed vanishes.
bool CurvatureAndSlope(const OffsetSplineData& s, double t, int span, double* kappa, double* slope) {
  GeoParam p{t, span, 0};
  double r[8];
  if (!GetSplineDerivatives(s.poles, s.n, s.order, s.knots, 0, &p, 3, r)) return false;
  double x1 = r[2], y1 = r[3], x2 = r[4], y2 = r[5], x3 = r[6], y3 = r[7];
  double v = x1 * x1 + y1 * y1;
  if (v <= GeoAbsTol) return false;
  double v32 = v * std::sqrt(v);
  *kappa = (x1 * y2 - y1 * x2) / v32;
  *slope = (x1 * y3 - y1 * x3) / v32 - 3 * (x1 * x2 + y1 * y2) * *kappa / v;
  return true;
}

}  // namespace

bool AppendParamInterval(GeoList* list, const GeoParam& start, const GeoParam& end) {
  auto* iv = static_cast<GeoParamInterval*>(AllocBlock(sizeof(GeoParamInterval)));
  if (!iv) return false;
  iv->start = {start.t, start.span, 0};
  iv->end = {end.t, end.span, 0};
  // The list holds the block only once the append succeeds; until then it must be freed here or it
  // would leak.
  if (!ListAppend(list, iv)) {
    FreeBlock(iv);
    return false;
  }
  return true;
}

bool FindOffsetCuspNewton(const OffsetSplineData& s, double c, double e, const GeoParam& lower,
                          const GeoParam& upper, const GeoParam& from, GeoParam* result) {
  const double D = c + e;
  double t = from.t, step = 1, lastG = 0, slope = 0;
  GeoParam p = from;
  for (int it = 0; it < 10 && std::fabs(step) > 1e-7; ++it) {
    double kappa;
    if (!CurvatureAndSlope(s, t, p.span, &kappa, &slope)) return false;
    double g = 1 + D * kappa;
    // The residual may not grow from one iterate to the next: growth means Newton is diverging,
    // and the bisection then narrows the bracket instead.
    if (it > 0 && std::fabs(g) > std::fabs(lastG)) return false;
    lastG = g;
    if (std::fabs(slope) <= GeoAbsTol) return false;
    // With D = -2, kappa = 0.6 and slope = 0.1, g is -0.2 and the step is 1; moving t back by 1
    // brings kappa to about 0.5, where 1 + D * kappa is 0.
    step = std::fabs(D) > GeoAbsTol ? g / (D * slope) : kappa / slope;
    double next = t - step;
    if (next < lower.t || next > upper.t) {
      // Out of the bracket: give up at once or late, else halve towards the bound.
      if (it == 0 || it >= 3) return false;
      next = ((next < lower.t ? lower.t : upper.t) + t) / 2;
    }
    t = next;
    p.t = t;
    // The span must follow t, since the next evaluation reads both.
    LocateKnotSpan(s.n, s.order, s.knots, &p);
  }
  if (std::fabs(step) > 1e-7) return false;
  // Step onto the side where the new offset is still regular.
  double move = std::fabs(step) > 0 ? std::fabs(step) : 1e-9;
  // e * curvature grows with t when e * slope is positive, so the regular side then lies ahead,
  // otherwise behind.
  bool forward = e * slope > 0;
  for (int m = 0;; ++m) {
    double kc;
    if (!Curvature(s, c, p, &kc)) return false;
    if (1 + e * kc >= 0) break;
    if (m >= kOffsetCuspMaxMoves) return false;
    p.t += forward ? move : -move;
    if (p.t < lower.t || p.t > upper.t) return false;
    LocateKnotSpan(s.n, s.order, s.knots, &p);
  }
  *result = p;
  return true;
}

namespace {

bool Bisect(const OffsetSplineData& s, double c, double e, const GeoParam& L, const GeoParam& U, GeoParam* result,
            int depth) {
  if (depth > kOffsetCuspMaxDepth || U.t - L.t <= GeoEps) return false;
  // The mean span is only a first guess, settled by LocateKnotSpan.
  GeoParam M{(L.t + U.t) / 2, (L.span + U.span) / 2, 0};
  LocateKnotSpan(s.n, s.order, s.knots, &M);
  if (FindOffsetCuspNewton(s, c, e, L, U, M, result)) return true;
  double km, kl;
  if (!Curvature(s, c, M, &km) || !Curvature(s, c, L, &kl))
    return Bisect(s, c, e, L, M, result, depth + 1) || Bisect(s, c, e, M, U, result, depth + 1);
  // Differing signs at the lower end and the middle put the change in the lower half; equal signs
  // leave the upper half.
  if ((1 + e * km > 0) != (1 + e * kl > 0)) return Bisect(s, c, e, L, M, result, depth + 1);
  return Bisect(s, c, e, M, U, result, depth + 1);
}

}  // namespace

bool FindOffsetCuspBisect(const OffsetSplineData& s, double c, double e, const GeoParam& lower,
                          const GeoParam& upper, GeoParam* result) {
  return Bisect(s, c, e, lower, upper, result, 0);
}

int SplitOffsetSplineAtCusps(const OffsetSplineData& s, double c, double e, const GeoExtremum* extrema,
                             int extremumCount, const GeoParam& start, const GeoParam& end, GeoList* list) {
  const double D = c + e;
  int added = 0;
  auto h = [&](const GeoParam& p, double fallback) {
    double k;
    return Curvature(s, 0, p, &k) ? 1 + D * k : fallback;
  };
  bool valid = h(start, 1) >= 0;
  // from is where the open regular stretch began; prev is the last point passed and the lower end
  // of the next bracket.
  GeoParam from = start, prev = start;
  for (int i = 0; i < extremumCount; ++i) {
    const GeoExtremum& x = extrema[i];
    if (x.t < start.t) continue;
    if (x.t > end.t) break;
    GeoParam rec{x.t, x.span, 0};
    double hv = 1 + D * x.curvature;
    // The GeoEps margin keeps an extremum that merely touches zero from counting as a sign change.
    // For D = -2, curvature rising from 0.25 to 1 takes the value from 0.5 to -1, so a cusp is
    // sought between.
    if ((valid && hv < -GeoEps) || (!valid && hv > GeoEps)) {
      GeoParam cusp;
      if (FindOffsetCuspBisect(s, c, e, prev, rec, &cusp)) {
        if (valid) {
          if (AppendParamInterval(list, from, cusp)) ++added;
        } else {
          from = cusp;
        }
        valid = !valid;
      }
    }
    prev = rec;
  }
  // No extremum follows prev within the range, so one last sign change at most is expected before
  // end. An end without a curvature counts as regular.
  double g = h(end, 1);
  GeoParam cusp;
  if (valid) {
    GeoParam to = end;
    if (g <= 0 && FindOffsetCuspBisect(s, c, e, prev, end, &cusp)) to = cusp;
    // If no cusp is found the stretch runs to end; one no longer than GeoEps is dropped.
    if (to.t - from.t > GeoEps && AppendParamInterval(list, from, to)) ++added;
  } else if (g > 0 && FindOffsetCuspBisect(s, c, e, prev, end, &cusp)) {
    if (end.t - cusp.t > GeoEps && AppendParamInterval(list, cusp, end)) ++added;
  }
  return added;
}
