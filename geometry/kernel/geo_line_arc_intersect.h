#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_types.h"

// Closed-form intersections of lines (infinite) and arcs (whole circles,
// parameters 0 .. 2). Outputs are parallel arrays: t on the first geometry,
// t on the second, the point, the order (1 crossing, 2 touching) and a flag
// byte (1 for a pair found close to tangency; flags may be null). The driver
// clips to the curves' ranges afterwards.

// 1, 0 (parallel) or -1 (collinear); room for one. Inline: the pairs of
// lines of every offset and boolean come here, most of them once each.
inline int IntersectLineLine(const GeoLine& l1, const GeoLine& l2, double* t1, double* t2, GeoPoint* points,
                             int* orders, std::uint8_t* flags) {
  if (flags) flags[0] = 0;
  const GeoPoint d1{l1.x1 - l1.x0, l1.y1 - l1.y0}, d2{l2.x1 - l2.x0, l2.y1 - l2.y0};
  const GeoPoint u{l2.x0 - l1.x0, l2.y0 - l1.y0};
  const double m = d1.x * d2.y - d1.y * d2.x;
  const double r = std::fabs(d1.x) + std::fabs(d1.y), s = std::fabs(d2.x) + std::fabs(d2.y);
  const double w = d1.y * u.x - d1.x * u.y;
  if (std::fabs(m) <= GeoAbsTol * std::min(r, s)) return r * GeoAbsTol >= std::fabs(w) ? -1 : 0;
  t1[0] = (d2.y * u.x - d2.x * u.y) / m;
  t2[0] = w / m;
  points[0] = {l1.x0 + t1[0] * d1.x, l1.y0 + t1[0] * d1.y};
  orders[0] = 1;
  return 1;
}
// 0, 1 or 2; the line's parameters first. Room for two.
int IntersectLineArc(const GeoLine& line, const GeoArc& arc, double* tLine, double* tArc, GeoPoint* points,
                     int* orders, std::uint8_t* flags);
// IntersectLineArc in two halves, for a caller that can rule a pair out on
// the line's parameters before paying for the circle's: the meeting points
// with their line parameters, orders and flags (0, 1 or 2 of them), then
// the circle parameters of those points.
struct LineCircleMeet {
  GeoPoint points[2];
  double tLine[2];
  int orders[2];
  bool nearTangent[2];
  int n;
};
void MeetLineCircle(const GeoLine& line, const GeoArc& arc, LineCircleMeet* meet);
int FinishLineArc(const GeoArc& arc, const LineCircleMeet& meet, double* tLine, double* tArc, GeoPoint* points,
                  int* orders, std::uint8_t* flags);
// IntersectArcArc in the same way for two plain arcs (neither a point nor
// straight, centres apart): the two candidate points with their parameters
// on the first arc, then the rest. MeetArcCircles is false when the pair is
// not of that sort: ask IntersectArcArc.
struct ArcCircleMeet {
  GeoPoint cand[2];
  double u1[2];
  GeoPoint f1[2];
  bool on1[2];    // the parameter on the first arc was found
  bool near;      // the circles are close to tangent
  bool crossing;  // they cross, centres well apart: the candidates lie on both circles
  double r1, r2;
};
bool MeetArcCircles(const GeoArc& a1, const GeoArc& a2, ArcCircleMeet* meet);
// MeetArcCircles up to the candidates, without the first arc's parameters;
// MeetArcParams adds them.
bool MeetCircles(const GeoArc& a1, const GeoArc& a2, ArcCircleMeet* meet);
void MeetArcParams(const GeoArc& a1, ArcCircleMeet* meet);
int FinishArcArc(const GeoArc& a2, const ArcCircleMeet& meet, double* t1, double* t2, GeoPoint* points, int* orders,
                 std::uint8_t* flags);
// 0 .. 2, or -1 for one circle; a point arc goes through the segment solver
// half by half (up to four). Room for four.
int IntersectArcArc(const GeoArc& a1, const GeoArc& a2, double* t1, double* t2, GeoPoint* points, int* orders,
                    std::uint8_t* flags);
// Ends of the common part of two arcs of one circle over the ranges
// from1..to1 and from2..to2 (0 .. 2): order -2 for an end of a common part,
// -1 for a single end contact; sorted by t1. Room for four.
int OverlapArcGeoms(const GeoArc& a1, double from1, double to1, const GeoArc& a2, double from2, double to2,
                    double* t1, double* t2, GeoPoint* points, int* orders);
