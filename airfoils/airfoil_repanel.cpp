// Node redistribution of an airfoil contour: nodes gather where the contour
// is strongly curved, a little at the trailing edge, and every corner of the
// buffer contour stays a node.

#include <algorithm>
#include <cmath>
#include <vector>

#include "airfoils/airfoil_geometry_engine.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

// Newton works on a finer row of N = 3n - 2 nodes and every third one is kept: n = 100 gives N =
// 298, with node i at fine index 3i - 2.
constexpr int kFinePerPanel = 3;
constexpr double kEndSpacing = 1.0010000000000001 - 1.0;
constexpr int kMaxNewtonPasses = 20;
constexpr double kConvergence = 0.001;

}  // namespace

// Spaces the nodes so that interval length times (1 + a * curvature) is equal on both sides of a
// node, then reads x and y off the buffer's splines. Fewer than two buffer points empty the
// current airfoil; the other refusals leave it untouched.
bool CAirfoilGeometryEngine::PanGen() {
  AirfoilContour& b = buffer_;
  const int nb = b.n;
  if (nb < 2) {
    platform::ShowWarning(platform::LoadText(platform::text_id::kPanGenBufferAirfoilNotAvailable).c_str());
    current_.n = 0;
    return false;
  }
  const int n = NodeCount;
  if (n < kMinPanelNodes || n > kMaxPanelNodes) {
    platform::ShowWarning(
        platform::text::StrFormat(platform::LoadText(platform::text_id::kPanGenDNodesRequestedTheContour).c_str(), n,
                                  kMinPanelNodes, kMaxPanelNodes));
    return false;
  }
  if (!SplineContour(b)) {
    platform::ShowWarning(platform::LoadText(platform::text_id::kPanGenBufferAirfoilNotAvailable).c_str());
    return false;
  }
  // Every buffer corner becomes one more node: the result must still fit.
  int corners = 0;
  for (int i = 1; i <= nb - 1; ++i) {
    // A corner is stored as two points with the same arc length.
    if (b.s[i] == b.s[i + 1]) ++corners;
  }
  if (n + corners > kCurrentCapacity) {
    platform::ShowWarning(platform::text::StrFormat(
        platform::LoadText(platform::text_id::kPanGenDNodesAndDCorners).c_str(), n, corners, kCurrentCapacity));
    return false;
  }

  const double* sb = b.s.data();
  const double* xb = b.x.data();
  const double* yb = b.y.data();
  const double* xbp = b.xp.data();
  const double* ybp = b.yp.data();
  auto curvatureAt = [&](double t) { return SplineCurvature(t, xb, xbp, yb, ybp, sb, nb); };

  // 1-2: normalised curvature of the buffer.
  const double L = (sb[nb] - sb[1]) / 2.0;
  std::vector<double> c(nb + 2, 0.0), cp(nb + 2, 0.0);
  // Arrays count from 1; the factor L makes the curvature independent of the airfoil's size.
  for (int i = 1; i <= nb; ++i) c[i] = std::fabs(curvatureAt(sb[i])) * L;

  // 3-5: leading edge, its corner, the chord.
  const double sle = FindLeadingEdge(b);
  const double cle = std::fabs(curvatureAt(sle)) * L;
  int ile = 0;
  for (int i = 1; i <= nb - 1; ++i) {
    if (sb[i] == sle && sle == sb[i + 1]) {
      ile = i;
      break;
    }
  }
  const double xle = SplineValue(sle, xb, xbp, sb, nb);
  const double yle = SplineValue(sle, yb, ybp, sb, nb);
  const double xte = 0.5 * (xb[1] + xb[nb]);
  const double yte = 0.5 * (yb[1] + yb[nb]);
  const double q = (xte - xle) * (xte - xle) + (yte - yle) * (yte - yle);

  // 6-8: mean leading-edge curvature, trailing-edge value, smoothing length.
  double cavg = 0.0;
  // Seven samples within L / max(cle, 20) of the leading edge: cle = 40 reaches L/40 to either
  // side.
  for (int k = -3; k <= 3; ++k) {
    cavg += std::fabs(curvatureAt(sle + (k / 3.0) * L / std::max(cle, 20.0))) * L;
  }
  cavg /= 7.0;
  if (ile != 0) cavg = 10.0;
  const double a = 6.0 * CurvatureAttraction;
  const double cte = cavg * TrailingEdgeRatio;
  c[1] = c[nb] = cte;
  // Smoothing length in units of L: cavg = 50 and n = 100 give max(0.02, 0.005) = 0.02.
  const double m = std::max(1.0 / std::max(cavg, 20.0), 0.25 / static_cast<double>(n / 2));
  const double M = (m * L) * (m * L);

  // 9: smoothing system.
  std::vector<double> w1(nb + 2, 0.0), w2(nb + 2, 1.0), w3(nb + 2, 0.0);
  // An identity row: the solver returns c[i] as it went in.
  auto fixRow = [&](int i) {
    w1[i] = 0.0;
    w2[i] = 1.0;
    w3[i] = 0.0;
  };
  fixRow(1);
  fixRow(nb);
  for (int i = 2; i <= nb - 1; ++i) {
    const double dsm = sb[i] - sb[i - 1];
    const double dsp = sb[i + 1] - sb[i];
    const double dso = (sb[i + 1] - sb[i - 1]) / 2.0;
    // At a corner one interval has no length; fixing both points avoids a division by zero and
    // keeps the smoothing from crossing the corner.
    if (dsm == 0.0 || dsp == 0.0) {
      fixRow(i);
      continue;
    }
    // The three weights add up to 1, so a constant curvature passes through unchanged.
    w1[i] = -M / dsm / dso;
    w2[i] = M * (1.0 / dsp + 1.0 / dsm) / dso + 1.0;
    w3[i] = -M / dsp / dso;
  }

  // 10: the leading edge acts as a node of curvature cle.
  for (int i = 2; i <= nb - 1; ++i) {
    if (sb[i] == sle || i == ile || i == ile + 1) {
      fixRow(i);
      c[i] = cle;
      continue;
    }
    // The leading edge lies between two points: its known value cle moves to the right-hand side
    // of both rows, and their spacings are measured to sle instead of to the point beyond it.
    if (sb[i - 1] < sle && sle < sb[i]) {
      if (i - 1 >= 2 && sb[i - 1] > sb[i - 2]) {
        const double dsm = sb[i - 1] - sb[i - 2];
        const double dsp = sle - sb[i - 1];
        const double dso = (sle - sb[i - 2]) / 2.0;
        w1[i - 1] = -M / dsm / dso;
        w2[i - 1] = M * (1.0 / dsp + 1.0 / dsm) / dso + 1.0;
        w3[i - 1] = 0.0;
        c[i - 1] += M * cle / (dso * dsp);
      }
      if (sb[i + 1] > sb[i]) {
        const double dsm = sb[i] - sle;
        const double dsp = sb[i + 1] - sb[i];
        const double dso = (sb[i + 1] - sle) / 2.0;
        w1[i] = 0.0;
        w2[i] = M * (1.0 / dsp + 1.0 / dsm) / dso + 1.0;
        w3[i] = -M / dsp / dso;
        c[i] += M * cle / (dso * dsm);
      }
      break;
    }
  }

  // 11: refined stretches.
  if (q > 0.0) {
    for (int i = 2; i <= nb - 1; ++i) {
      // Projection on the chord: 0 at the leading edge, 1 at the trailing edge. Rows fixed here
      // override the smoothing and the leading-edge rows above.
      const double xoc = ((xb[i] - xle) * (xte - xle) + (yb[i] - yle) * (yte - yle)) / q;
      const bool upper = sb[i] < sle;
      const bool refine = upper ? (UpperRefineFrom < xoc && xoc < UpperRefineTo)
                                : (LowerRefineFrom < xoc && xoc < LowerRefineTo);
      if (refine) {
        fixRow(i);
        c[i] = cle * RefinementRatio;
      }
    }
  }

  // 12-13: solve, normalise, spline.
  bool solved;
  if (ile != 0) {
    // With a corner at the leading edge the two sides are separate systems; pointers shifted by
    // ile let the second one count from 1 too.
    solved = SolveTridiagonal(w2.data(), w1.data(), w3.data(), c.data(), ile) &&
             SolveTridiagonal(w2.data() + ile, w1.data() + ile, w3.data() + ile, c.data() + ile, nb - ile);
  } else {
    solved = SolveTridiagonal(w2.data(), w1.data(), w3.data(), c.data(), nb);
  }
  double cmax = 0.0;
  for (int i = 1; i <= nb; ++i) cmax = std::max(cmax, std::fabs(c[i]));
  if (!solved || !(cmax > 0.0) || !std::isfinite(cmax)) {
    // Without a usable solution a constant value leads to evenly spaced nodes.
    for (int i = 1; i <= nb; ++i) c[i] = 1.0;
  } else {
    for (int i = 1; i <= nb; ++i) c[i] /= cmax;
  }
  SplineSegments(c.data(), cp.data(), sb, nb);

  // 14: initial fine nodes.
  const double e = kEndSpacing;
  const int N = kFinePerPanel * n - 2;
  std::vector<double> t(N + 2, 0.0), d(N + 2, 0.0), r1(N + 2), r2(N + 2), r3(N + 2);
  int N1 = 0;
  if (ile == 0) {
    // Of the N - 1 intervals the two at the ends are only e long: N = 298 gives 295 + 0.002 units.
    const double ds = (sb[nb] - sb[1]) / ((N - 3) + 2.0 * e);
    for (int i = 2; i <= N - 1; ++i) t[i] = sb[1] + ds * ((i - 2) + e);
  } else {
    // The corner splits the nodes in proportion; each side keeps at least one panel.
    const int nf = std::clamp((n * ile) / nb, 2, n - 1);
    // N1 has the form 3i - 2, so the corner is among the nodes kept: n = 100, ile = 60, nb = 121
    // give nf = 49 and N1 = 145.
    N1 = kFinePerPanel * nf - 2;
    const double d1 = (sle - sb[1]) / ((N1 - 2) + e);
    for (int i = 2; i <= N1; ++i) t[i] = sb[1] + d1 * ((i - 2) + e);
    const int N2 = N - N1 + 1;
    const double d2 = (sb[nb] - sle) / ((N2 - 2) + e);
    for (int i = 2; i <= N2 - 1; ++i) t[N1 + i - 1] = sle + d2 * ((i - 2) + e);
    t[N1] = sle;  // exactly on the corner, whatever the rounding above
  }
  t[1] = sb[1];
  t[N] = sb[nb];

  // 15: Newton iteration on the node positions.
  auto C = [&](double x) { return SplineValue(x, c.data(), cp.data(), sb, nb); };
  auto Cd = [&](double x) { return SplineDeriv(x, c.data(), cp.data(), sb, nb); };
  for (int pass = 0; pass < kMaxNewtonPasses; ++pass) {
    double c1 = C(t[1]), c2 = C(t[2]);
    double c1d = Cd(t[1]), c2d = Cd(t[2]);
    double cm = std::sqrt(c1 * c1 + c2 * c2);
    double cm1 = cm == 0.0 ? 0.0 : c1d * c1 / cm;
    double cm2 = cm == 0.0 ? 0.0 : c2d * c2 / cm;
    for (int i = 2; i <= N - 1; ++i) {
      const double dsm = t[i] - t[i - 1];
      const double dsp = t[i] - t[i + 1];
      const double c3 = C(t[i + 1]);
      const double c3d = Cd(t[i + 1]);
      const double cpv = std::sqrt(c3 * c3 + c2 * c2);
      const double cp2 = cpv == 0.0 ? 0.0 : c2d * c2 / cpv;
      const double cp3 = cpv == 0.0 ? 0.0 : c3d * c3 / cpv;
      // Weights of the intervals before and after node i. At balance both intervals have the same
      // length times weight, so fm = 3 and fp = 1 make the left one a third of the right one.
      const double fm = a * cm + 1.0;
      const double fp = a * cpv + 1.0;
      r1[i] = -fm + a * dsm * cm1;
      r2[i] = fp + fm + a * (dsp * cp2 + dsm * cm2);
      r3[i] = -fp + a * dsp * cp3;
      d[i] = -(dsp * fp + dsm * fm);
      c1 = c2;
      c2 = c3;
      c1d = c2d;
      c2d = c3d;
      cm = cpv;
      cm1 = cp2;
      cm2 = cp3;
    }
    // The ends do not move. Rows 2 and N - 1 replace the balance built above with the rule that
    // the end interval is e times its neighbour.
    r1[1] = 0.0, r2[1] = 1.0, r3[1] = 0.0, d[1] = 0.0;
    r1[N] = 0.0, r2[N] = 1.0, r3[N] = 0.0, d[N] = 0.0;
    r1[2] = -1.0, r2[2] = 1.0 + e, r3[2] = -e;
    d[2] = -((t[2] - t[1]) + e * (t[2] - t[3]));
    r1[N - 1] = -e, r2[N - 1] = 1.0 + e, r3[N - 1] = -1.0;
    d[N - 1] = -((t[N - 1] - t[N]) + e * (t[N - 1] - t[N - 2]));
    if (ile != 0) {
      r1[N1] = 0.0, r2[N1] = 1.0, r3[N1] = 0.0;
      d[N1] = sle - t[N1];
    }
    if (!SolveTridiagonal(r2.data(), r1.data(), r3.data(), d.data(), N)) break;
    double f = 1.0;
    double dmax = 0.0;
    // Shortens the step so that no interval grows beyond 4 times or shrinks below a fifth, which
    // keeps the nodes in order. For ds = 0.01 and dd = -0.02 the ratio is -1, so f becomes 0.4 and
    // the interval 0.002.
    for (int i = 1; i <= N - 1; ++i) {
      const double ds = t[i + 1] - t[i];
      const double dd = d[i + 1] - d[i];
      if (ds != 0.0 && dd != 0.0) {
        const double ratio = 1.0 + f * dd / ds;
        if (ratio > 4.0) f = 3.0 * ds / dd;
        if (ratio < 0.2) f = -0.8 * ds / dd;
      }
      dmax = std::max(dmax, std::fabs(d[i]));
    }
    // Tested before any node moves, so a bad step leaves the last finite positions in use.
    bool finite = true;
    for (int i = 2; i <= N - 1; ++i) finite = finite && std::isfinite(t[i] + f * d[i]);
    if (!finite) break;
    for (int i = 2; i <= N - 1; ++i) t[i] += f * d[i];
    if (dmax < kConvergence) break;
  }

  // 16-17: the new contour, with every buffer corner as a node.
  std::vector<double> nx(kCurrentCapacity + 2), ny(kCurrentCapacity + 2), ns(kCurrentCapacity + 2);
  int count = n;
  for (int i = 1; i <= n; ++i) {
    ns[i] = t[kFinePerPanel * i - 2];
    nx[i] = SplineValue(ns[i], xb, xbp, sb, nb);
    ny[i] = SplineValue(ns[i], yb, ybp, sb, nb);
  }
  auto place = [&](int j, double at) {
    ns[j] = at;
    nx[j] = SplineValue(at, xb, xbp, sb, nb);
    ny[j] = SplineValue(at, yb, ybp, sb, nb);
  };
  for (int i = 1; i <= nb - 1; ++i) {
    if (sb[i] != sb[i + 1]) continue;
    // j becomes the first node past the corner; a corner at the very end finds none, and the last
    // node already sits there.
    int j = 1;
    while (j <= count && !(ns[j] > sb[i])) ++j;
    if (j > count) continue;
    for (int k = count; k >= j; --k) {
      ns[k + 1] = ns[k];
      nx[k + 1] = nx[k];
      ny[k + 1] = ny[k];
    }
    ++count;
    ns[j] = sb[i];
    nx[j] = xb[i];
    ny[j] = yb[i];
    // The neighbours move to the middle of their gaps, except the first and last node: a corner at
    // 0.52 among 0.40, 0.50, 0.60, 0.70 moves 0.50 to 0.46 and 0.60 to 0.61.
    if (j >= 3) place(j - 1, 0.5 * (ns[j - 2] + ns[j]));
    if (count >= j + 2) place(j + 1, 0.5 * (ns[j] + ns[j + 2]));
  }

  // 18: the current airfoil.
  AirfoilContour& cur = current_;
  cur.n = count;
  for (int i = 1; i <= count; ++i) {
    cur.x[i] = nx[i];
    cur.y[i] = ny[i];
  }
  SplineContour(cur);
  return true;
}
