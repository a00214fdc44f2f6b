/*
 * Provides vector products, collinearity tests, the angle at a corner and the intersection of two
 * segments for 3D points. The small helpers at the top carry the larger tests. The intersection
 * drops one axis to solve crossing segments in two dimensions and goes back to space for parallel
 * ones.
 */
#include "geometry/geometry3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
CPoint3D Sub(const CPoint3D& a, const CPoint3D& b) { return CPoint3D(a.x - b.x, a.y - b.y, a.z - b.z); }
double Dot(const CPoint3D& a, const CPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
CPoint3D CrossOf(const CPoint3D& a, const CPoint3D& b) {
  return CPoint3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
CPoint3D Along(const CPoint3D& o, const CPoint3D& d, double t) {
  return CPoint3D(o.x + t * d.x, o.y + t * d.y, o.z + t * d.z);
}
double Component(const CPoint3D& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
// Ties go to x, then y. For a non-zero vector the chosen component is never zero, so it can serve
// as a divisor.
int DominantAxis(const CPoint3D& v) {
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  if (ax >= ay && ax >= az) return 0;
  return ay >= az ? 1 : 2;
}

constexpr double kLineTol = 1e-7;

// Distance of r from the line through o along d (d not zero) within kLineTol.
bool OnLine(const CPoint3D& r, const CPoint3D& o, const CPoint3D& d) {
  // The cross product's length is the distance times the length of d, so scaling the tolerance by
  // that length saves a division.
  return CGeometry3D::Length3D(CrossOf(d, Sub(r, o))) <= kLineTol * CGeometry3D::Length3D(d);
}

// r (on the line of a-b) within the segment a-b, along its widest axis.
bool WithinSegment(const CPoint3D& r, const CPoint3D& a, const CPoint3D& b) {
  // One coordinate is enough for a point on the line, but it must be one that varies: on a
  // vertical segment, x would accept any height.
  const int axis = DominantAxis(Sub(b, a));
  const double v = Component(r, axis), e0 = Component(a, axis), e1 = Component(b, axis);
  return v >= std::min(e0, e1) && v <= std::max(e0, e1);
}
}  // namespace

void CGeometry3D::Cross3D(CPoint3D& out, const CPoint3D& a, const CPoint3D& b) { out = CrossOf(a, b); }

void CGeometry3D::Normalize3D(CPoint3D& v) {
  const double len = Length3D(v);
  // Shorter vectors are left as they are, so the result isn't of unit length in that case.
  if (len < 1e-10) return;
  v.x /= len;
  v.y /= len;
  v.z /= len;
}

double CGeometry3D::Length3D(const CPoint3D& v) { return std::sqrt(Dot(v, v)); }

bool CGeometry3D::IsCollinearBeyond(const CPoint3D& a, const CPoint3D& b, const CPoint3D& p, double tolerance) {
  // True when p lies on the line past a, seen from b. With b at 0 and a at 1, p = 2 passes, p =
  // 0.5 fails the last test and p = -1 the second.
  const CPoint3D u = Sub(a, b), v = Sub(a, p), w = Sub(p, b);
  return Length3D(CrossOf(u, w)) <= tolerance && Dot(u, w) >= -tolerance && Dot(v, w) <= tolerance;
}

bool CGeometry3D::CollinearBeyondWithCross(const CPoint3D& b, const CPoint3D& a, const CPoint3D& c,
                                           double& crossLength) {
  // The same test for c past b, seen from a, but the cross length is only handed back: true alone
  // doesn't mean the points are in line.
  const CPoint3D u = Sub(b, a), v = Sub(b, c), w = Sub(c, a);
  crossLength = Length3D(CrossOf(u, w));
  return Dot(u, w) >= -1e-9 && Dot(v, w) <= 1e-9;
}

bool CGeometry3D::IsRedundantVertex(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c) {
  if (a.ManhattanDistance(b) < 0.1 || b.ManhattanDistance(c) < 0.1 || a.ManhattanDistance(c) < 0.1) return false;
  double cross = 0;
  // With c past b on one line, b lies between its neighbours and adds nothing to the outline.
  return CollinearBeyondWithCross(b, a, c, cross) && cross < 1e-7;
}

double CGeometry3D::InteriorAngle(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d,
                                  double nx, double ny, double nz) {
  CPoint3D u = Sub(b, a), v = Sub(d, c);
  Normalize3D(u);
  Normalize3D(v);
  // Rounding can push the dot product just past ±1.
  const double angle = std::acos(std::clamp(Dot(u, v), -1.0, 1.0));
  // Along +x then +y with the normal on +z is a left turn and gives pi/2; the opposite turn gives
  // 3pi/2, and going straight on gives pi.
  const bool left = Dot(CrossOf(u, v), CPoint3D(nx, ny, nz)) > 0;
  return left ? std::numbers::pi - angle : std::numbers::pi + angle;
}

// The plane number is the axis left out. Planes 0 and 1 give the negated cross component and plane
// 2 the plain one, so only ratios taken within one plane are meaningful.
double CGeometry3D::Cross2D(const CPoint3D& u, const CPoint3D& v, int plane) {
  switch (plane) {
    case 0: return v.y * u.z - u.y * v.z;
    case 1: return v.z * u.x - u.z * v.x;
    case 2: return v.y * u.x - u.y * v.x;
    default: return 0.0;
  }
}

bool CGeometry3D::InSegmentRange(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b) {
  if (a.x != b.x) return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
  return p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

int CGeometry3D::IntersectSegments3D(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& q0, const CPoint3D& q1,
                                     CPoint3D& first, CPoint3D& second) {
  const CPoint3D d1 = Sub(p1, p0), d2 = Sub(q1, q0), d3 = Sub(p0, q0);
  const CPoint3D c = CrossOf(d1, d2);
  const double cx = std::fabs(c.x), cy = std::fabs(c.y), cz = std::fabs(c.z);
  const double m = std::max({cx, cy, cz}) - 1e-7;
  // Leaving out the axis with the largest cross component keeps den as far from zero as possible;
  // the 1e-7 taken off settles near ties in favour of x, then y.
  const int plane = cx > m ? 0 : (cy > m ? 1 : 2);

  const double den = Cross2D(d1, d2, plane);
  if (std::fabs(den) >= 1e-7) {
    // For p from (0,0) to (4,0) and q from (1,-1) to (1,1), den is 8, t = 2/8 and u = 4/8, which
    // meet at x = 1.
    const double t = Cross2D(d2, d3, plane) / den;
    const double u = Cross2D(d1, d3, plane) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return 0;
    first = Along(p0, d1, t);
    return u == 1 ? 2 : 1;
  }

  // Parallel: only segments on one line can share points. This is tested in
  // space, since parallel segments project to points in the chosen plane.
  const bool d1Zero = Dot(d1, d1) == 0, d2Zero = Dot(d2, d2) == 0;
  if (d1Zero && d2Zero) {
    if (p0.ManhattanDistance(q0) > 1e-7) return 0;
    first = CPoint3D(p0.x, p0.y, p0.z);
    return 1;
  }
  // The second segment has length here, as OnLine requires, because two points have already been
  // dealt with.
  if (d1Zero) {
    if (!OnLine(p0, q0, d2) || !WithinSegment(p0, q0, q1)) return 0;
    first = CPoint3D(p0.x, p0.y, p0.z);
    return 1;
  }
  if (d2Zero) {
    if (!OnLine(q0, p0, d1) || !WithinSegment(q0, p0, p1)) return 0;
    first = CPoint3D(q0.x, q0.y, q0.z);
    return 2;
  }
  if (!OnLine(q0, p0, d1) || !OnLine(q1, p0, d1)) return 0;
  // Parameters of p0 and p1 along the second segment, on its widest axis.
  const int axis = DominantAxis(d2);
  const double s0 = Component(d3, axis) / Component(d2, axis);
  const double s1 = Component(Sub(p1, q0), axis) / Component(d2, axis);
  // Clipping to 0..1 leaves the shared stretch: with q from 0 to 10 and p from 4 to 14, 0.4 and
  // 1.4 become 0.4 and 1, so the ends are 4 and 10.
  double lo = std::min(s0, s1), hi = std::max(s0, s1);
  if (lo > 1 || hi < 0) return 0;
  lo = std::max(lo, 0.0);
  hi = std::min(hi, 1.0);
  first = Along(q0, d2, lo);
  if (lo == hi) return 1;
  second = Along(q0, d2, hi);
  return 2;
}
