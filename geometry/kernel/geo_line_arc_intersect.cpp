/*
 * Intersects infinite lines and whole circles in closed form, and finds the ends of the common
 * part of two arcs on one circle. The work is staged: a meet step computes candidate points into a
 * small struct, and a finish step adds the missing circle parameters and writes the parallel
 * output arrays. A caller may stop between the stages, but for two circles the first arc's
 * parameters must be filled in before finishing. Point arcs and straight arcs take a separate path
 * through the segment solver. Circle parameters run from 0 to 2, and both ends of that range are
 * the same point.
 */
#include "geometry/kernel/geo_line_arc_intersect.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_bulge_intersect.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {
void SetFlag(std::uint8_t* flags, int i, bool on) {
  if (flags) flags[i] = on ? 1 : 0;
}

bool SameXY(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.x - b.x) <= GeoAbsTol && std::fabs(a.y - b.y) <= GeoAbsTol;
}

// Mean of two circle parameters; across the seam the one below 1/2 is kept.
double MeanCircleParam(double a, double b) {
  // Plain averaging would land on the far side of the circle: 0.01 and 1.99 are neighbours, yet
  // their mean is 1.
  if (a < 0.5 && b > 1.5) return a;
  if (b < 0.5 && a > 1.5) return b;
  return (a + b) / 2;
}

int PointArcPath(const GeoArc& a1, const GeoArc& a2, double* t1, double* t2, GeoPoint* points, int* orders,
                 std::uint8_t* flags) {
  // Each circle is treated as the arc (parameters 0 to 1) plus its complement (1 to 2), and every
  // available pairing is solved on its own. A negative result for the two arcs themselves is
  // returned at once; an arc without a complement skips its pairings.
  GeoArc c1 = a1, c2 = a2;
  const bool has1 = ComplementArc(a1, &c1), has2 = ComplementArc(a2, &c2);
  int n = 0;
  auto solve = [&](const GeoArc& x, bool xComplement, const GeoArc& y, bool yComplement) {
    double u1[2], u2[2];
    GeoPoint p[2];
    int o[2];
    int m = IntersectBulgeSegments(x, y, u1, u2, p, o);
    if (m < 0) return m;
    for (int i = 0; i < m && n < 4; ++i) {
      double s1 = u1[i], s2 = u2[i];
      if (xComplement) {
        // The complement shares its end points with the arc, which already reports them, so hits
        // at its ends are dropped. An inner one moves up by 1: 0.25 on the complement is 1.25 on
        // the circle.
        if (!(s1 > GeoEps && s1 < 1 - GeoEps)) continue;
        s1 += 1;
      }
      if (yComplement) {
        if (!(s2 > GeoEps && s2 < 1 - GeoEps)) continue;
        s2 += 1;
      }
      t1[n] = s1;
      t2[n] = s2;
      points[n] = p[i];
      orders[n] = o[i];
      SetFlag(flags, n, false);
      ++n;
    }
    return 0;
  };
  int first = solve(a1, false, a2, false);
  if (first < 0) return first;
  if (has1) solve(c1, true, a2, false);
  if (has2) solve(a1, false, c2, true);
  if (has1 && has2) solve(c1, true, c2, true);
  return n;
}
}  // namespace

void MeetLineCircle(const GeoLine& line, const GeoArc& arc, LineCircleMeet* meet) {
  meet->n = 0;
  // A straight arc has no circle to meet, so n stays 0.
  if (BulgeIsStraight(arc.bulge) && !arc.isPoint) return;
  GeoPoint centre;
  SegCentre(arc, &centre);
  const double r = SegRadius(arc);
  if (r < 0) return;
  const GeoPoint d{line.x1 - line.x0, line.y1 - line.y0};
  const double len = VectorLength(d);
  const GeoPoint foot = LinePointAt(line, LineParamOfPoint(line, centre));
  const double dist = PointDistance(foot, centre);
  // Positive when the line cuts the circle, negative when it passes outside. A miss of up to
  // GeoAbsTol still counts and yields a touch at the foot of the perpendicular.
  const double g = r - dist;
  if (g < -GeoAbsTol || len <= 0) return;
  // Half the chord as a multiple of d, which is not a unit vector. For r = 5, dist = 3 and len = 2
  // the half chord is 4 and e is 2.
  const double e = g > 0 ? std::sqrt(r * r - dist * dist) / len : 0.0;
  const GeoPoint c1{foot.x + e * d.x, foot.y + e * d.y}, c2{foot.x - e * d.x, foot.y - e * d.y};
  auto add = [&](const GeoPoint& p, int order, bool nearTangent) {
    const int n = meet->n++;
    meet->points[n] = p;
    meet->tLine[n] = LineParamOfPoint(line, p);
    meet->orders[n] = order;
    meet->nearTangent[n] = nearTangent;
  };
  // A chord no longer than GeoAbsTol becomes one touching hit at its middle.
  if (PointDistance(c1, c2) > GeoAbsTol) {
    add(c1, 1, g < GeoAbsTol);
    add(c2, 1, g < GeoAbsTol);
  } else {
    GeoPoint m;
    MidPoint(c1, c2, &m);
    add(m, 2, false);
  }
}

int FinishLineArc(const GeoArc& arc, const LineCircleMeet& meet, double* tLine, double* tArc, GeoPoint* points,
                  int* orders, std::uint8_t* flags) {
  for (int n = 0; n < meet.n; ++n) {
    const GeoPoint& p = meet.points[n];
    tLine[n] = meet.tLine[n];
    GeoPoint f;
    double t = 0;
    // The hit is kept with parameter 0 when the arc gives none, so the output has as many entries
    // as meet.
    if (!ArcParamOfPoint(arc, 0, 2, p, &t, &f)) t = 0;
    tArc[n] = t;
    points[n] = p;
    orders[n] = meet.orders[n];
    SetFlag(flags, n, meet.nearTangent[n]);
  }
  return meet.n;
}

int IntersectLineArc(const GeoLine& line, const GeoArc& arc, double* tLine, double* tArc, GeoPoint* points,
                     int* orders, std::uint8_t* flags) {
  LineCircleMeet meet;
  MeetLineCircle(line, arc, &meet);
  return FinishLineArc(arc, meet, tLine, tArc, points, orders, flags);
}

bool MeetArcCircles(const GeoArc& a1, const GeoArc& a2, ArcCircleMeet* meet) {
  if (!MeetCircles(a1, a2, meet)) return false;
  MeetArcParams(a1, meet);
  return true;
}

void MeetArcParams(const GeoArc& a1, ArcCircleMeet* meet) {
  // Fills on1, u1 and f1 over the full circle range. FinishArcArc skips a candidate whose on1 is
  // false, so this has to run between MeetCircles and it.
  for (int i = 0; i < 2; ++i) meet->on1[i] = ArcParamOfPoint(a1, 0, 2, meet->cand[i], &meet->u1[i], &meet->f1[i]);
}

bool MeetCircles(const GeoArc& a1, const GeoArc& a2, ArcCircleMeet* meet) {
  if (a1.isPoint || a2.isPoint || BulgeIsStraight(a1.bulge) || BulgeIsStraight(a2.bulge)) return false;
  GeoPoint c1, c2;
  SegCentre(a1, &c1);
  SegCentre(a2, &c2);
  const double r1 = SegRadius(a1), r2 = SegRadius(a2);
  const GeoPoint D{c2.x - c1.x, c2.y - c1.y};
  // Coinciding centres give no direction for D, and L is a divisor below.
  if (std::fabs(D.x) <= GeoAbsTol && std::fabs(D.y) <= GeoAbsTol) return false;
  const double L2 = D.x * D.x + D.y * D.y, L = std::sqrt(L2);
  // h and k as fractions of L. Taken from r1 - h·L = (r2² - (L - r1)²) / 2L
  // rather than from r1²/L² - h², which cancels badly for a nearly straight
  // arc (huge radius) and loses its crossings with small circles.
  const double d = L - r1;
  // gap is how far the common chord lies inside the first circle, measured along the line of
  // centres, and a is its distance from c1. For r1 = r2 = 5 and L = 6, d is 1, gap 2 and a 3; k2
  // is then 2 * 8 = 16, a half chord of 4.
  const double gap = (r2 - d) * (r2 + d) / (2 * L);
  const double a = r1 - gap;
  const double h = a / L;
  const double k2 = gap * (r1 + a);
  // Circles that do not reach each other give k2 below zero, and both candidates then fall on M.
  // No miss is reported here: FinishArcArc finds out by comparing the feet on the two circles.
  const double k = k2 <= 0 ? 0.0 : std::sqrt(k2) / L;
  const GeoPoint M{c1.x + h * D.x, c1.y + h * D.y};
  meet->cand[0] = {M.x - k * D.y, M.y + k * D.x};
  meet->cand[1] = {M.x + k * D.y, M.y - k * D.x};
  meet->on1[0] = meet->on1[1] = false;
  // Centres well apart: the candidates are not spoilt by a small L.
  meet->crossing = k2 > 0 && L >= 1e-3 * std::max(r1, r2);
  meet->r1 = r1;
  meet->r2 = r2;
  // Close to touching from outside (L near r1 + r2) or with one circle inside the other (L near
  // the difference of the radii).
  meet->near = std::fabs(L - r1 - r2) <= GeoAbsTol || std::fabs(L - r1 + r2) <= GeoAbsTol ||
               std::fabs(r1 + L - r2) <= GeoAbsTol;
  return true;
}

int FinishArcArc(const GeoArc& a2, const ArcCircleMeet& meet, double* t1, double* t2, GeoPoint* points, int* orders,
                 std::uint8_t* flags) {
  int n = 0;
  for (int i = 0; i < 2; ++i) {
    double u2;
    GeoPoint f2;
    // A candidate counts when its nearest points on both circles agree within GeoAbsTol, which
    // throws out the candidates of circles that do not meet.
    if (!meet.on1[i] || !ArcParamOfPoint(a2, 0, 2, meet.cand[i], &u2, &f2) || !SameXY(meet.f1[i], f2)) continue;
    t1[n] = meet.u1[i];
    t2[n] = u2;
    MidPoint(meet.f1[i], f2, &points[n]);
    orders[n] = 1;
    SetFlag(flags, n, false);
    ++n;
  }
  // Two hits at one place are a single touch of order 2. The means need both entries, so they are
  // taken before the count drops to 1.
  if (n == 2 && SameXY(points[0], points[1])) {
    MidPoint(points[0], points[1], &points[0]);
    t1[0] = MeanCircleParam(t1[0], t1[1]);
    t2[0] = MeanCircleParam(t2[0], t2[1]);
    orders[0] = 2;
    SetFlag(flags, 0, false);
    return 1;
  }
  if (n == 2 && flags) flags[0] = flags[1] = meet.near ? 1 : 0;
  return n;
}

int IntersectArcArc(const GeoArc& a1, const GeoArc& a2, double* t1, double* t2, GeoPoint* points, int* orders,
                    std::uint8_t* flags) {
  // MeetArcCircles is also false for these arcs, so they must leave first; a false result below
  // then means coinciding centres.
  if (a1.isPoint || a2.isPoint || BulgeIsStraight(a1.bulge) || BulgeIsStraight(a2.bulge))
    return PointArcPath(a1, a2, t1, t2, points, orders, flags);
  ArcCircleMeet meet;
  if (!MeetArcCircles(a1, a2, &meet)) {
    // Centres together: one circle, or none in common.
    return std::fabs(SegRadius(a1) - SegRadius(a2)) <= GeoAbsTol ? -1 : 0;
  }
  return FinishArcArc(a2, meet, t1, t2, points, orders, flags);
}

// Projects the ends of each range onto the other arc and records those that lie on it, then
// settles which contacts bound a common part. The arcs are expected to share a circle, as when
// IntersectArcArc returns -1.
int OverlapArcGeoms(const GeoArc& a1, double from1, double to1, const GeoArc& a2, double from2, double to2,
                    double* t1, double* t2, GeoPoint* points, int* orders) {
  auto full = [](double a, double b) { return a <= GeoEps && b >= 2 - GeoEps; };
  const bool full1 = full(from1, to1), full2 = full(from2, to2), anyFull = full1 || full2;
  auto interior = [](double t, double a, double b) { return std::fabs(t - a) > GeoEps && std::fabs(t - b) > GeoEps; };
  int n = 0;
  auto add = [&](double u1, double u2, const GeoPoint& p, int order) {
    if (n >= 4 || !OverlapEndCheck(t1, t2, n, u1, u2, order)) return;
    t1[n] = u1;
    t2[n] = u2;
    points[n] = p;
    orders[n] = order;
    ++n;
  };
  for (double u : {from1, to1}) {
    const GeoPoint p = ArcPointAt(a1, u);
    double t;
    GeoPoint foot;
    // An end strictly inside the other range, or any end when one range is a full circle, bounds a
    // common part (-2). An end meeting an end is a mere contact (-1) for now.
    if (ArcParamOfPoint(a2, from2, to2, p, &t, &foot) && SameXY(p, foot))
      add(u, t, p, anyFull || interior(t, from2, to2) ? -2 : -1);
  }
  // For two full circles the ends 0 and 2 of the first have already given both results, and the
  // second's ends would repeat the same seam.
  if (!(full1 && full2 && n == 2)) {
    for (double u : {from2, to2}) {
      const GeoPoint p = ArcPointAt(a2, u);
      double t;
      GeoPoint foot;
      if (ArcParamOfPoint(a1, from1, to1, p, &t, &foot) && SameXY(p, foot))
        add(t, u, p, anyFull || interior(t, from1, to1) ? -2 : -1);
    }
  }
  // Two contacts at the two ends of both ranges are a whole common part;
  // an arc touching its complement at both ends is not.
  auto same = [](double a, double b) {
    const double d = std::fabs(a - b);
    // A difference of 2 is one full turn, hence the same point.
    return d <= GeoEps || std::fabs(d - 2) <= GeoEps;
  };
  auto endsPair = [&](int i, int j) {
    return same(t1[i], from1) && same(t2[i], from2) && same(t1[j], to1) && same(t2[j], to2);
  };
  // Equal arcs over 0 to 1 give (0, 0) and (1, 1), both recorded as -1, and are raised to -2 here.
  if (n == 2 && orders[0] == -1 && orders[1] == -1 && (endsPair(0, 1) || endsPair(1, 0)))
    orders[0] = orders[1] = -2;
  return SortHitArrays(t1, t2, points, orders, n);
}
