#pragma once

#include <cmath>
#include <memory>

#include "geometry/kernel/geo_types.h"

// Points, vectors, boxes and affine maps of the curve kernel. Results go to
// an output argument unless a number is returned.

// sqrt(x*x + y*y): a plain square root where the squares are safe (every
// model size), the library's careful hypot only where they would overflow
// or lose all precision. Lengths are measured by the thousand in an offset.
inline double GeoHypot(double x, double y) {
  const double s = x * x + y * y;
  if (s < 1e300 && s > 1e-280) return std::sqrt(s);
  // Equal points, as at every joint made exact: hypot gives +0 there too.
  if (x == 0 && y == 0) return 0;
  return std::hypot(x, y);
}

// std::fmin / std::fmax without the library call: the number wins over a NaN
// as there, ties may give either zero. Written to compile without branches.
inline double GeoMin(double a, double b) {
  const double m = b < a ? b : a;
  return a == a ? m : b;
}
inline double GeoMax(double a, double b) {
  const double m = b > a ? b : a;
  return a == a ? m : b;
}

// Both coordinates within tol: the cheap test whether two points meet.
inline bool PointsNear(const GeoPoint& a, const GeoPoint& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// Inline, as the walks over thousands of edges ask them at every joint.
inline void CopyPoint(const GeoPoint& p, GeoPoint* out) { *out = p; }
inline void SubtractPoints(const GeoPoint& a, const GeoPoint& b, GeoPoint* out) { *out = {a.x - b.x, a.y - b.y}; }
inline void NegateVector(const GeoPoint& v, GeoPoint* out) { *out = {-v.x, -v.y}; }
inline void MidPoint(const GeoPoint& a, const GeoPoint& b, GeoPoint* out) { *out = {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
inline void PointAlongVector(const GeoPoint& p, const GeoPoint& v, double s, GeoPoint* out) {  // p + s*v
  *out = {p.x + s * v.x, p.y + s * v.y};
}
inline double DotProduct(const GeoPoint& a, const GeoPoint& b) { return a.x * b.x + a.y * b.y; }
inline double CrossProduct(const GeoPoint& a, const GeoPoint& b) { return a.x * b.y - a.y * b.x; }
inline double VectorLength(const GeoPoint& v) { return GeoHypot(v.x, v.y); }
inline double PointDistance(const GeoPoint& a, const GeoPoint& b) { return GeoHypot(a.x - b.x, a.y - b.y); }
inline double PointDistanceSquared(const GeoPoint& a, const GeoPoint& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}
inline double PointDistanceL1(const GeoPoint& a, const GeoPoint& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }
// Unit vector; false (out untouched) when |x| + |y| <= GeoEps.
bool NormalizeVector(const GeoPoint& v, GeoPoint* out);
// v / (|x| + |y|); false when that sum <= GeoAbsTol.
bool NormalizeVectorL1(const GeoPoint& v, GeoPoint* out);
// Direction of (dx, dy) in [0, 2*pi); note the argument order.
double VectorAngle(double dy, double dx);
double VectorDirection(const GeoPoint& v);
void RotateVector(const GeoPoint& v, double angle, GeoPoint* out);
void RotateVectorCS(const GeoPoint& v, double cosA, double sinA, GeoPoint* out);
void RotatePoint(const GeoPoint& p, const GeoPoint& centre, double angle, GeoPoint* out);
void RotatePointCS(const GeoPoint& p, const GeoPoint& centre, double cosA, double sinA, GeoPoint* out);
void ReflectPoint(const GeoPoint& p, const GeoPoint& linePoint, const GeoPoint& unitNormal, GeoPoint* out);
void ReflectVector(const GeoPoint& v, const GeoPoint& unitNormal, GeoPoint* out);
// Parameter of the foot of q on the line p0 -> p1 (p0 != p1); the foot when asked.
double ProjectPointOnSegment(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& q, GeoPoint* foot);
// 1 right of the direction, 0 on the line (within GeoAbsTol), -1 left.
int SideOfLine(const GeoPoint& q, const GeoPoint& linePoint, const GeoPoint& direction);
// q in the frame of p0 -> p1, in units of the chord length (across > 0 left).
void PointInSegmentFrame(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& q, double* along, double* across);

inline void BoxFromPoint(GeoBox* box, const GeoPoint& p) { *box = {p.x, p.y, p.x, p.y}; }
inline void BoxAddPoint(GeoBox* box, const GeoPoint& p) {
  if (p.x < box->xmin)
    box->xmin = p.x;
  else if (p.x > box->xmax)
    box->xmax = p.x;
  if (p.y < box->ymin)
    box->ymin = p.y;
  else if (p.y > box->ymax)
    box->ymax = p.y;
}
void BoxOfPoints(const GeoPoint* points, int n, GeoBox* box);
// Box of n poles (x*w, y*w, w); false when any weight is at most GeoEps.
bool BoxOfWeightedPoints(const double* poles, int n, GeoBox* box);
inline void CopyBox(const GeoBox& from, GeoBox* to) { *to = from; }
inline void BoxUnion(const GeoBox& a, const GeoBox& b, GeoBox* out) {
  *out = {GeoMin(a.xmin, b.xmin), GeoMin(a.ymin, b.ymin), GeoMax(a.xmax, b.xmax), GeoMax(a.ymax, b.ymax)};
}
inline void BoxUnionInPlace(GeoBox* a, const GeoBox& b) { BoxUnion(*a, b, a); }
void InflateBox(GeoBox* box, double d);
// Centred on centre, or on the origin when centre is null.
void BoxAroundPoint(GeoBox* box, const GeoPoint* centre, double width, double height);
inline void BoxCentre(const GeoBox& box, GeoPoint* out) { *out = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}; }
// Touching boxes overlap.
bool BoxesOverlapTol(const GeoBox& a, const GeoBox& b, double tol);
bool BoxesOverlap(const GeoBox& a, const GeoBox& b);
bool BoxesOverlapGrown(const GeoBox& a, const GeoBox& b, double d);
double LineSizeL1(const GeoLine* line);

// Image of (x, y) is (a*x + b*y + c, d*x + e*y + f).
struct GeoAffine {
  double a;
  double b;
  double c;
  double d;
  double e;
  double f;
};

struct GeoAffineDeleter {
  void operator()(GeoAffine* m) const;
};
using GeoAffinePtr = std::unique_ptr<GeoAffine, GeoAffineDeleter>;

GeoAffinePtr NewIdentityAffine();
void MakeScaleAffine(const GeoPoint& point, double sx, double sy, GeoAffine* out);
void AffineApplyPoint(const GeoPoint& p, const GeoAffine& m, GeoPoint* out);
// pole and out are (x*w, y*w, w); w is kept. They may be the same array.
void AffineApplyWeighted(const double* pole, const GeoAffine& m, double* out);
double AffineDeterminant(const GeoAffine& m);
bool AffinePreservesOrientation(const GeoAffine& m);
// A similarity, possibly with reflection.
bool IsConformal(const GeoAffine& m);

void CopyDoubles(const double* from, int n, double* to);
void ZeroDoubles(double* array, int n);
